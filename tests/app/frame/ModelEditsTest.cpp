// Edits on the body-model pages of the model grid, made as the user makes them, read back from
// the model: what each row writes, what it refuses, when the model is marked out of date and
// re-run, the plate that overrides a contact joint's hand edits, and user shapes.
#include <wx/testing.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "ChoiceAnswers.h"
#include "ModelCommandsSupport.h"
#include "PropertyEditTable.h"
#include "model/gl/C3DModel.h"
#include "shape/ShapeVP.h"

namespace apptest {
namespace {

std::string Num(double v) {
  return wxString::Format("%g", v).utf8_string();
}
wxVariant ColourVariant(const wxColour& colour) {
  wxVariant v;
  v << colour;
  return v;
}

// A cube of side 2 as an OBJ object of that name, its vertices numbered from first.
std::string CubeObject(const std::string& name, int first) {
  std::string s = "g " + name + "\n";
  for (int i = 0; i < 8; ++i)
    s += "v " + std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
         std::to_string(i & 4 ? 1 : -1) + "\n";
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (const auto& f : faces) {
    s += "f";
    for (int k : f) s += " " + std::to_string(first + k);
    s += "\n";
  }
  return s;
}

class ModelEdits : public ModelCommandsTest {
 protected:
  wxPropertyGrid* Grid() { return frame->m_modelGrid; }
  void Edit(const char* name, const wxVariant& value) {
    ASSERT_TRUE(Grid()->GetPropertyByName(name)) << name;
    Grid()->ChangePropertyValue(name, value);
  }
  std::string Shown(const char* name) {
    const wxPGProperty* row = Grid()->GetPropertyByName(name);
    return row ? row->GetValueAsString().utf8_string() : "<no row>";
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The leg with its model computed and up to date, its tree filled.
  myGLCanvas* OpenRunLeg() {
    myGLCanvas* canvas = OpenLeg();
    Motion(canvas)->FillTree(ModelTree());
    EXPECT_FALSE(Model(canvas)->NeedsRun);
    return canvas;
  }
};

// Every number and switch of the model page reaches the model; the checks refuse what would
// break the computation; computing rows mark the model, display rows never do.
TEST_F(ModelEdits, ModelPageRowsAndTheirMarks) {
  myGLCanvas* canvas = OpenRunLeg();
  C3DModel* m = Model(canvas);
  frame->FillModelPage();
  m->TotalMass = 70;
  auto marked = [m](std::string value) { return value + (m->NeedsRun ? " marked" : ""); };
  auto number = [&](double* field) { return [&, field] { return marked(Num(*field)); }; };
  auto flag = [&](bool* field) { return [&, field] { return marked(*field ? "on" : "off"); }; };
  const std::vector<PropertyEdit> rows = {
      {"Invalid", wxVariant(-9.5), number(&m->Invalid), "-9.5 marked"},
      {"Divide", wxVariant(100.0), number(&m->Divide), "100 marked"},
      {"Divide", wxVariant(0.0), number(&m->Divide), "100"},
      {"Divide", wxVariant(std::nan("")), number(&m->Divide), "100"},
      {"FZseuil", wxVariant(25.0), number(&m->FZseuil), "25 marked"},
      {"FzThreshold", wxVariant(0.0), number(&m->FZseuil), "25"},
      {"FzThreshold", wxVariant(-3.0), number(&m->FZseuil), "25"},
      {"FzThreshold", wxVariant(12.0), number(&m->FZseuil), "12 marked"},
      {"CutOff", wxVariant(6.0), number(&m->Coupure), "6 marked"},
      {"Total_mass", wxVariant(-70.0), number(&m->TotalMass), "70 marked"},
      {"Total_mass", wxVariant(0.0), number(&m->TotalMass), "70"},
      {"Total_mass", wxVariant(std::nan("")), number(&m->TotalMass), "70"},
      {"Total_mass", wxVariant(81.5), number(&m->TotalMass), "81.5 marked"},
      {"IsLabel", wxVariant(false), flag(&m->IsLabel), "off marked"},
      {"SplineOn", wxVariant(true), flag(&m->SplineOn), "on marked"},
      {"Diff2", wxVariant(true), flag(&m->Diff2), "on marked"},
      {"AvgOn", wxVariant(true), flag(&m->AvgOn), "on marked"},
      {"InverseReaction", wxVariant(true), flag(&m->InverseReaction), "on marked"},
      {"Deg", wxVariant(!m->Degre), flag(&m->Degre), std::string(m->Degre ? "off" : "on") + " marked"},
      {"CheckMarker", wxVariant(false), flag(&m->checkmarker), "off marked"},
      {"CheckCoM", wxVariant(!m->checkcom), flag(&m->checkcom),
       std::string(m->checkcom ? "off" : "on") + " marked"},
      {"CheckContact", wxVariant(true), flag(&m->checkcontact), "on marked"},
      {"ContactDistance", wxVariant(0.02), number(&m->contactdistance), "0.02 marked"},
      {"angle_type", wxVariant(13L), [&] { return marked(std::to_string(m->AngleType)); }, "13"},
      {"ShowSeg", wxVariant(false), flag(&m->ShowSeg), "off"},
      {"ShowJoint", wxVariant(false), flag(&m->ShowJoint), "off"},
      {"AutoScale", wxVariant(true), flag(&m->AutoScale), "on"},
      {"Force_div", wxVariant(300.0), number(&Force_div), "300"},
      {"Acceleration_div", wxVariant(2.5), number(&Acceleration_div), "2.5"},
      {"torque_color", ColourVariant(wxColour(255, 0, 51)),
       [&] { return marked(Num(torque_color[0]) + "," + Num(torque_color[1]) + "," +
                           Num(torque_color[2])); },
       "1,0,0.2"},
  };
  ApplyEdits(Grid(), rows, [m] { m->NeedsRun = false; });
  Force_div = 600;
  Acceleration_div = 10;
  torque_color[0] = torque_color[1] = 1, torque_color[2] = 0;

  // Without a model the edit is dropped.
  Motion(canvas)->DeleteModel();
  Grid()->ChangePropertyValue("Invalid", wxVariant(1.0));
  EXPECT_FALSE(Model(canvas));
}

// "When different": the stored value entered again neither marks nor runs. The first mark
// refills the tree once; while the model is out of date and auto-run is on, any edit runs it,
// display rows too; once it is up to date they run nothing.
TEST_F(ModelEdits, MarksAndAutomaticRuns) {
  myGLCanvas* canvas = OpenRunLeg();
  C3DModel* m = Model(canvas);
  frame->FillModelPage();
  frame->m_auto_run_model = true;
  CountTreeFills();
  Edit("Invalid", wxVariant(m->Invalid));
  Edit("SplineOn", wxVariant(m->SplineOn));
  Edit("ShowSeg", wxVariant(false));
  EXPECT_FALSE(m->NeedsRun);
  EXPECT_EQ(treeClears, 0) << "nothing ran";

  frame->m_auto_run_model = false;
  Edit("CutOff", wxVariant(5.0));
  Edit("Invalid", wxVariant(std::nan("")));  // NaN differs from everything
  EXPECT_TRUE(std::isnan(m->Invalid));
  EXPECT_TRUE(m->NeedsRun);
  EXPECT_EQ(treeClears, 1) << "the first mark refills the tree, the second does not";
  Edit("Invalid", wxVariant(0.0));

  frame->m_auto_run_model = true;
  Edit("ShowJoint", wxVariant(false));
  EXPECT_FALSE(Model(canvas)->NeedsRun) << "a display row ran the out-of-date model";
  EXPECT_EQ(treeClears, 2);
  EXPECT_DOUBLE_EQ(Model(canvas)->Coupure, 5.0) << "the run kept the edit";
  Edit("ShowJoint", wxVariant(true));
  EXPECT_EQ(treeClears, 2);
  frame->m_auto_run_model = false;
}

// The segment page's rows on the leg with plates and channels; the markers' names follow the
// marker rows while the model finds markers by name.
TEST_F(ModelEdits, SegmentPageRows) {
  myGLCanvas* canvas = OpenLegWithPlates();
  C3DModel* m = Model(canvas);
  frame->FillSegmentPage(1);
  TModelBody* b = m->Bodies[1];
  auto marked = [m](std::string value) { return value + (m->NeedsRun ? " marked" : ""); };
  auto number = [&](double* field) { return [&, field] { return marked(Num(*field)); }; };
  auto marker1 = [&] { return marked(std::to_string(b->P1) + " " + b->Name1); };
  const std::vector<PropertyEdit> rows = {
      {"P1", wxVariant(4L), marker1, "5 S1B marked"},
      {"P1", wxVariant(-1L), marker1, "5 S1B"},
      {"P3", wxVariant(0L), [&] { return marked(std::to_string(b->P3) + " " + b->Name3); },
       "1 S0A marked"},
      {"Mass", wxVariant(0.0), number(&b->Mass), "0.1"},
      {"Mass", wxVariant(0.25), number(&b->Mass), "0.25 marked"},
      {"CG", wxVariant(-0.4), number(&b->CG), "0.5"},
      {"CG", wxVariant(0.4), number(&b->CG), "0.4 marked"},
      {"Izz", wxVariant(0.03), number(&b->Izz), "0.03 marked"},
      {"addMass", wxVariant(-2.0), number(&b->AddMass), "0"},
      {"addMass", wxVariant(2.0), number(&b->AddMass), "2 marked"},
      {"addIyy", wxVariant(0.5), number(&b->AddIyy), "0.5 marked"},
      {"addY", wxVariant(-0.05), number(&b->AddOffsetY), "-0.05 marked"},
      {"LatAxis", wxVariant(2L), [&] { return marked(std::to_string(b->P3Axis)); }, "2 marked"},
      // Channel k of the page is channel index k - 1; 0 is none.
      {"Fx", wxVariant(3L), [&] { return marked(std::to_string(b->CF[0])); }, "2 marked"},
      {"Mz", wxVariant(0L), [&] { return marked(std::to_string(b->CF[5])); }, "-1 marked"},
  };
  ApplyEdits(Grid(), rows, [m] { m->NeedsRun = false; });

  m->IsLabel = false;
  Edit("P2", wxVariant(7L));
  EXPECT_EQ(b->P2, 8);
  EXPECT_STREQ(b->Name2, "S1B") << "names are kept while markers go by number";
}

// The joint page: channels are stored as offered; "Main" places the joint on no marker.
TEST_F(ModelEdits, JointPageRows) {
  myGLCanvas* canvas = OpenLegWithPlates();
  C3DModel* m = Model(canvas);
  TModelJoint* j = m->Joints[1];
  j->Distal = -1, j->Proximal = 2, j->PF = 0;
  frame->FillJointPage(1);
  auto marked = [m](std::string value) { return value + (m->NeedsRun ? " marked" : ""); };
  auto whole = [&](int* field) { return [&, field] { return marked(std::to_string(*field)); }; };
  const std::vector<PropertyEdit> rows = {
      {"proximal", wxVariant(0L), whole(&j->Proximal), "0 marked"},
      {"joint_position", wxVariant(4L), [&] { return marked(std::to_string(j->Position) + " " + j->BaseName); },
       "4 S1B marked"},
      {"joint_position", wxVariant(-1L), [&] { return marked(std::to_string(j->Position) + " " + j->BaseName); },
       "-1  marked"},
      {"Fx", wxVariant(3L), whole(&j->Channels[0]), "3 marked"},
      {"Yp", wxVariant(-1L), whole(&j->Channels[7]), "-1 marked"},
      {"delta_z", wxVariant(12.5), [&] { return marked(Num(j->Delta[2])); }, "12.5 marked"},
      {"local_position", wxVariant(2L), whole(&j->Local), "3 marked"},
      {"joint_axis", wxVariant(3L), whole(&j->Type), "3 marked"},
  };
  ApplyEdits(Grid(), rows, [m] { m->NeedsRun = false; });
}

// A contact joint with a plate takes the plate's channels and moment point back after every
// edit: plate 1 of the leg reads channels 1 to 6 and, with its corners and origin at 0, refers
// its moments to the laboratory origin.
TEST_F(ModelEdits, PlateOverridesContactEdits) {
  myGLCanvas* canvas = OpenLegWithPlates();
  TModelJoint* j = Model(canvas)->Joints[1];
  j->Distal = -1, j->Proximal = 2, j->PF = 1;
  frame->FillJointPage(1);
  Edit("Fx", wxVariant(9L));
  Edit("delta_x", wxVariant(40.0));
  Edit("delta_h", wxVariant(3.0));
  EXPECT_EQ(std::vector<int>(j->Channels, j->Channels + 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(std::vector<double>(j->Delta, j->Delta + 4), (std::vector<double>{0, 0, 0, 0}));
  Edit("force_plate", wxVariant(0L));
  Edit("delta_x", wxVariant(40.0));
  EXPECT_EQ(j->Delta[0], 40) << "without a plate the hand edit stays";
}

// The segment type brings the table's parameters (Winter's thigh 10 % of the body mass, its
// centre of mass at 43.3 % from the proximal end; the shank 4.65 %) and the page shows them.
TEST_F(ModelEdits, SegmentTypeRebuildsThePage) {
  myGLCanvas* canvas = OpenRunLeg();
  Model(canvas)->Type = 2;
  frame->FillSegmentPage(0);
  const struct {
    long type;
    double mass, cg;
  } cases[] = {{5, 0.1, 0.433}, {6, 0.0465, 0.433}};
  for (const auto& c : cases) {
    Edit("Seg_winter", wxVariant(c.type));
    EXPECT_DOUBLE_EQ(Grid()->GetPropertyByName("Mass")->GetValue().GetDouble(), c.mass);
    EXPECT_DOUBLE_EQ(Grid()->GetPropertyByName("CG")->GetValue().GetDouble(), c.cg);
    EXPECT_EQ(Grid()->GetPropertyByName("Seg_winter")->GetValue().GetLong(), c.type);
    EXPECT_EQ(frame->CurrentSegmentIndex, 0);
  }
  EXPECT_TRUE(Model(canvas)->NeedsRun);
}

// The Hanavan type runs the install folder's script; each missing piece says so and leaves a
// free model: a missing script as an error, a run that left no measurements in the Log page.
TEST_F(ModelEdits, HanavanTypeFollowsTheScript) {
  myGLCanvas* canvas = OpenRunLeg();
  frame->FillModelPage();
  const std::string script = install + "/Hanavan.zlt";
  const struct {
    bool script, runs;
    const char* message;
    bool inLogPage;
  } cases[] = {{false, true, "Unable to load hanavan database !", false},
               {true, true, "Unable to find hanavan database !", true},
               {true, false, nullptr, false}};
  // Measurements an earlier test left would pass for this run's.
  const std::string result = frame->m_userDir.utf8_string() + "/currentModel.hb";
  for (const auto& c : cases) {
    std::remove(result.c_str());
    if (c.script) std::ofstream(script) << "// measurements\n";
    int runs = 0;
    ModelScriptRun() = [&](MyFrame&, const wxString&, myGLCanvas* on) {
      EXPECT_EQ(on, canvas);
      ++runs;
      return c.runs;
    };
    Model(canvas)->Type = 2;
    CapturedLog().clear();
    frame->m_logText->Clear();
    Edit("Model_type", wxVariant(4L));
    EXPECT_EQ(Model(canvas)->Type, 0);
    EXPECT_EQ(runs, c.script ? 1 : 0);
    if (c.message) {
      EXPECT_TRUE(c.inLogPage ? InLogPage(c.message) : Logged(c.message)) << c.message;
    }
    if (c.inLogPage) {
      EXPECT_TRUE(CapturedLog().empty()) << CapturedLog().front();
    }
    EXPECT_TRUE(Model(canvas)->NeedsRun);
    EXPECT_EQ(Shown("Model_type"), "");  // type 0 matches none of the four choices
  }
  // The measurements bring the subject's body mass, which the page shows at once.
  ModelScriptRun() = [&](MyFrame&, const wxString&, myGLCanvas*) {
    WriteMeasurements(result, 72.5);
    return true;
  };
  Edit("Model_type", wxVariant(4L));
  EXPECT_EQ(Model(canvas)->Type, 4);
  EXPECT_EQ(Shown("Model_type"), "Hanavan");
  EXPECT_EQ(Shown("Total_mass"), "72.5");
  Edit("Model_type", wxVariant(3L));
  EXPECT_EQ(Model(canvas)->Type, 3);
}

// The 3D object's rows on the centre of mass's page and on a joint's: sizes never negative,
// colours in 0..1, the name shown in the tree; none of them marks the model.
TEST_F(ModelEdits, ObjectRows) {
  myGLCanvas* canvas = OpenRunLeg();
  C3DModel* m = Model(canvas);
  for (int page : {0, 1}) {
    if (page == 0)
      frame->FillSegmentPage(m->SegmentCount);
    else
      frame->FillJointPage(0);
    TModelObject* o = page == 0 ? &m->ComObject : m->GetJointObject(0);
    ASSERT_TRUE(o);
    SCOPED_TRACE(page);
    auto size = [o](int k) { return [o, k] { return Num(o->Size[k]); }; };
    const std::vector<PropertyEdit> rows = {
        {"body_Sx", wxVariant(-0.1), size(0), Num(o->Size[0])},
        {"body_Sx", wxVariant(0.0), size(0), "0"},
        {"body_Sz", wxVariant(0.3), size(2), "0.3"},
        {"body_color", ColourVariant(wxColour(51, 102, 255)),
         [o] { return Num(o->Colour[0]) + "," + Num(o->Colour[1]) + "," + Num(o->Colour[2]); },
         "0.2,0.4,1"},
        {"body_transparency", wxVariant(true), [o] { return Num(o->Colour[3]); }, "0.85"},
        {"body_transparency", wxVariant(false), [o] { return Num(o->Colour[3]); }, "1"},
        {"body_Dy", wxVariant(-0.25), [o] { return Num(o->Dep[1]); }, "-0.25"},
        {"body_Uz", wxVariant(30.0), [o] { return Num(o->Rot[2]); }, "30"},
        {"body_torque", wxVariant(true), [o] { return o->TorqueArrow ? "on" : "off"; }, "on"},
        {"Shape_type", wxVariant(2L), [o] { return std::to_string(o->Type); }, "2"},
    };
    ApplyEdits(Grid(), rows);
    EXPECT_FALSE(m->NeedsRun);
  }
  frame->FillSegmentPage(2);
  Edit("Name_seg", wxVariant(wxString("Pied")));
  const std::vector<std::string> texts = TreeTexts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.find("Pied") != std::string::npos; }));
}

// "User shape": a cancelled chooser keeps the type; a chosen OBJ becomes the object's mesh at
// its length, refitted when the length changes; a file the object cannot read is reported and
// still makes a user shape.
TEST_F(ModelEdits, UserShapeFromTheChooser) {
  myGLCanvas* canvas = OpenRunLeg();
  frame->FillSegmentPage(0);
  TModelObject* o = Model(canvas)->GetSegmentObject(0);
  o->Type = 1;
  files = {""};
  Edit("Shape_type", wxVariant(4L));
  EXPECT_EQ(o->Type, 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].folder, install + "/meshes");

  const float length = o->Size[2];
  files = {Write("cube.obj", CubeObject("cube", 1))};
  Edit("Shape_type", wxVariant(4L));
  EXPECT_EQ(o->Type, 4);
  ASSERT_TRUE(o->Shape);
  EXPECT_FLOAT_EQ(o->Shape->GetTargetSize(), length);
  Edit("body_Sz", wxVariant(0.8));
  EXPECT_FLOAT_EQ(o->Shape->GetTargetSize(), 0.8f);
  // The cube's side, centred: its corners at half the new size.
  EXPECT_NEAR(o->Shape->GetVertices()[0], -0.4, 1e-5);

  const std::string dxf = Write(
      "face.dxf", "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                  "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n");
  o->Type = 0;
  files = {dxf};
  CapturedLog().clear();
  Edit("Shape_type", wxVariant(4L));
  EXPECT_TRUE(Logged("Error loading " + dxf));
  EXPECT_EQ(o->Type, 4);
}

}  // namespace
}  // namespace apptest
