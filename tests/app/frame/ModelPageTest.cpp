// The model page of the model grid and the model-file choice beside it.
#include <wx/choice.h>
#include <wx/ffile.h>

#include "ModelPagesSupport.h"

namespace apptest {
namespace {

class ModelPage : public ModelPages {};

// The rows are compared in order as parent/name, with a leading slash marking a category, so
// moving a row on the page fails the test as surely as dropping one.
TEST_F(ModelPage, ShowsTheParametersAndTheDisplayInTwoShadedCategories) {
  myGLCanvas* canvas = OpenLeg();
  C3DModel* model = Model(canvas);
  model->Type = 3;
  model->FZseuil = 12.5;
  model->Coupure = 6;
  model->AngleType = 13;
  model->IsLabel = false;
  model->checkcontact = true;
  model->TotalMass = 81.5;
  // torque_color is a global that outlives this test, so it is saved here and put back right after
  // the fill. The colour check further down still holds because it reads the grid's row, not the
  // global.
  const float savedColour[3] = {torque_color[0], torque_color[1], torque_color[2]};
  torque_color[0] = 0.5f, torque_color[1] = 1.0f, torque_color[2] = 0.0f;
  frame->FillModelPage();
  std::copy(savedColour, savedColour + 3, torque_color);

  const std::vector<std::string> layout = {
      "/model", "model/Model_type", "model/Invalid", "model/Divide", "model/FZseuil",
      "model/CutOff", "model/IsLabel", "model/SplineOn", "model/Diff2", "model/AvgOn",
      "model/InverseReaction", "model/Total_mass", "model/Deg", "model/AutoScale",
      "model/angle_type", "model/CheckMarker", "model/CheckCoM", "model/CheckContact",
      "model/ContactDistance", "model/FzThreshold", "/3D_properties", "3D_properties/ShowSeg",
      "3D_properties/ShowJoint", "3D_properties/Force_div", "3D_properties/force_color",
      "3D_properties/Torque_div", "3D_properties/torque_color", "3D_properties/Velocity_div",
      "3D_properties/velocity_color", "3D_properties/Acceleration_div",
      "3D_properties/acceleration_color"};
  EXPECT_EQ(Layout(), layout);
  EXPECT_EQ(Label("model"), "Model parameters");
  EXPECT_EQ(Label("3D_properties"), "3D properties");
  EXPECT_EQ(Label("FZseuil"), "Force threshold");
  EXPECT_EQ(Label("CutOff"), "Cut off frequency");
  EXPECT_EQ(Label("CheckCoM"), "Check center of mass");
  EXPECT_EQ(Label("acceleration_color"), "Acceleration Colour");

  EXPECT_EQ(Value("Model_type"), "Chandler");
  EXPECT_EQ(Value("FZseuil"), "12.5");
  // Two rows, FZseuil and FzThreshold, show the one field FZseuil, so both must read 12.5.
  EXPECT_EQ(Value("FzThreshold"), "12.5");
  EXPECT_EQ(Value("CutOff"), "6");
  EXPECT_EQ(Value("Total_mass"), "81.5");
  EXPECT_EQ(Value("angle_type"), "Quaternion");
  // Each entry reads label=value. AngleType 13 set above must come out as Quaternion, and value 5
  // sits at index 5.
  EXPECT_EQ(Entries("angle_type").size(), 14u);
  EXPECT_EQ(Entries("angle_type")[5], "Euler XZY=5");
  EXPECT_EQ(Value("IsLabel"), "False");
  EXPECT_EQ(Value("CheckContact"), "True");
  // Force_div is a global this test does not set, so a test that edits it has to put 600 back, as
  // ModelPageRowsAndTheirMarks does.
  EXPECT_EQ(Value("Force_div"), "600");
  // A component of 0.5 gives 0.5 * 255 = 127.5, and the expected 127 means the fraction is cut,
  // not rounded.
  EXPECT_EQ(ColourValue("torque_color"), wxColour(127, 255, 0));
  EXPECT_EQ(ColourValue("force_color"), wxColour(255, 0, 0));

  for (const std::string& row : layout) {
    // The text after the slash is the property's name for both kinds of entry: "/model" gives
    // "model" and "model/Invalid" gives "Invalid".
    const std::string name = row.substr(row.find('/') + 1);
    EXPECT_TRUE(CheckBox(name)) << name;
    if (row[0] == '/') continue;  // a category
    const bool display = row.rfind("3D_properties", 0) == 0;
    EXPECT_EQ(Background(name), display ? wxColour(255, 255, 170) : wxColour(255, 255, 200))
        << name;
  }
}

// A model of type 0 (a new free model) matches none of the four types.
TEST_F(ModelPage, AFreeModelOfTypeZeroSelectsNoModelType) {
  myGLCanvas* canvas = OpenLeg();
  Model(canvas)->Type = 0;
  frame->FillModelPage();
  EXPECT_EQ(Value("Model_type"), "<none>");
  EXPECT_EQ(Entries("Model_type"),
            (std::vector<std::string>{"Free=1", "Winter=2", "Chandler=3", "Hanavan=4"}));
}

class ModelChoice : public ModelPages {
 protected:
  // Opening with "w" creates an empty file, closed when the temporary dies. The leg folder must
  // already exist, so call this after OpenLeg. A failed assertion leaves only this helper, not the
  // calling test.
  void Touch(const std::string& file) { ASSERT_TRUE(wxFFile(scratch + "/leg/" + file, "w").IsOpened()); }
  std::vector<std::string> Listed() {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < frame->m_modelChoice->GetCount(); ++i)
      entries.push_back(frame->m_modelChoice->GetString(i).utf8_string());
    return entries;
  }
  std::string Selected() {
    const int at = frame->m_modelChoice->GetSelection();
    return at == wxNOT_FOUND ? "<none>" : frame->m_modelChoice->GetString(at).utf8_string();
  }
};

// The .kv3 files of the trial's folder, then its .kv4 files; the trial's model file selected
// by its name alone, whichever extension and whatever folder (or separator) it was stored with.
TEST_F(ModelChoice, ListsTheTrialsModelFilesAndSelectsItsOwn) {
  myGLCanvas* canvas = OpenLeg();
  for (const char* file : {"b.kv3", "a.kv4", "c.kv3", "notes.txt"}) Touch(file);
  const std::vector<std::string> listed = {"b.kv3", "c.kv3", "a.kv4", "leg.kv4"};
  const struct {
    const char* stored;
    const char* selected;
  } cases[] = {{"C:\\models\\a.kv4", "a.kv4"},
               {"/elsewhere/c.kv3", "c.kv3"},
               {"leg.kv4", "leg.kv4"},
               {"", "<none>"},
               {"gone.kv4", "<none>"}};
  for (const auto& c : cases) {
    frame->m_modelChoice->SetSelection(0);
    Trial(canvas)->SetDfnModel(c.stored);
    frame->FillModelPage();
    EXPECT_EQ(Listed(), listed) << c.stored;
    EXPECT_EQ(Selected(), c.selected) << c.stored;
  }
}

// Without a current canvas nothing changes; a canvas without a trial or a trial without
// model empties the grid, and only a trial touches the choice.
TEST_F(ModelChoice, NothingToShowLeavesWhatTheCallDoesNotOwn) {
  // Plants a row and a choice entry that no fill would produce; whether they survive tells whether
  // the call touched the grid or the choice.
  auto stale = [this] {
    Page()->Clear();
    Page()->Append(new wxStringProperty("stale", "stale"));
    frame->m_modelChoice->Clear();
    frame->m_modelChoice->Append("kept");
  };
  stale();
  frame->FillModelPage();  // no page at all
  EXPECT_TRUE(Shows("stale"));
  EXPECT_EQ(Listed(), std::vector<std::string>{"kept"});

  const std::string mesh = scratch + "/leg/box.obj";
  // OpenLeg has not run yet in this test, so the folder has to be made before the mesh can be
  // written into it.
  std::filesystem::create_directories(scratch + "/leg");
  wxFFile(mesh, "w").Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  auto* meshCanvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
  meshCanvas->ShowButtons(false);
  ASSERT_TRUE(meshCanvas->LoadShapeAndMotion(mesh, 0));
  book->AddPage(meshCanvas, "box.obj", true);
  // Planted again after the page is added, so that the checks below see only the effect of the
  // explicit fill.
  stale();
  frame->FillModelPage();
  EXPECT_FALSE(Shows("stale"));
  EXPECT_EQ(Page()->GetRoot()->GetChildCount(), 0u);
  EXPECT_EQ(Listed(), std::vector<std::string>{"kept"});

  myGLCanvas* canvas = OpenLeg();
  // Only the model in memory goes; the trial stays, so the choice is still filled from its folder
  // and "kept" gives way to leg.kv4.
  Motion(canvas)->DeleteModel();
  stale();
  frame->FillModelPage();
  EXPECT_EQ(Page()->GetRoot()->GetChildCount(), 0u);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"leg.kv4"}));
}

}  // namespace
}  // namespace apptest
