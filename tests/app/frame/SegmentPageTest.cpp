// The segment and centre-of-mass pages of the model grid, with the rows of their 3D objects.
#include <wx/propgrid/advprops.h>

#include "ModelPagesSupport.h"
#include "app/model/ModelChoices.h"
#include "model/gl/ModelObject.h"
#include "app/settings/FittedSpinEditor.h"

namespace apptest {
namespace {

class SegmentPage : public ModelPages {
 protected:
  // The rows before the 3D object's.
  std::vector<std::string> OwnLayout() {
    std::vector<std::string> rows = Layout();
    rows.erase(std::find(rows.begin(), rows.end(), "/3D_seg_properties"), rows.end());
    return rows;
  }
  static constexpr const char* kObjectRows[] = {
      "/3D_seg_properties",         "3D_seg_properties/Name_seg",   "3D_seg_properties/Show_body",
      "3D_seg_properties/body_force", "3D_seg_properties/body_torque", "/Seg_Size",
      "Seg_Size/body_Sx",           "Seg_Size/body_Sy",             "Seg_Size/body_Sz",
      "Seg_Size/body_color",        "Seg_Size/body_transparency",   "/Seg_offset",
      "Seg_offset/body_Dx",         "Seg_offset/body_Dy",           "Seg_offset/body_Dz",
      "Seg_offset/body_Ux",         "Seg_offset/body_Uy",           "Seg_offset/body_Uz",
      "Seg_offset/Shape_type"};
  std::vector<std::string> ObjectLayout() {
    std::vector<std::string> rows = Layout();
    rows.erase(rows.begin(), std::find(rows.begin(), rows.end(), "/3D_seg_properties"));
    return rows;
  }
};

// A segment of a free model: its markers first, the additional mass and the contact channels
// collapsed, then its object; every row a check box where it is a switch.
TEST_F(SegmentPage, AFreeSegmentShowsItsRowsShadedAndItsObject) {
  myGLCanvas* canvas = OpenLeg();
  TModelBody* shank = Model(canvas)->Bodies[1];
  shank->P3 = 0;  // no axis marker
  shank->AddOffsetX = 0.25;
  shank->P3Axis = 2;
  frame->CurrentJointIndex = 0;  // as a joint page leaves it
  frame->FillSegmentPage(1);
  EXPECT_EQ(frame->CurrentSegmentIndex, 1);
  EXPECT_EQ(frame->CurrentJointIndex, -1);

  EXPECT_EQ(OwnLayout(),
            (std::vector<std::string>{
                "/model", "model/P1", "model/P2", "model/P3", "model/Mass", "model/CG",
                "model/Ixx", "model/Iyy", "model/Izz", "model/MainAxis", "model/LatAxis",
                "/Additional_mass", "Additional_mass/addMass", "Additional_mass/addX",
                "Additional_mass/addY", "Additional_mass/addZ", "Additional_mass/addIxx",
                "Additional_mass/addIyy", "Additional_mass/addIzz", "/contact", "contact/Fx",
                "contact/Fy", "contact/Fz", "contact/Mx", "contact/My", "contact/Mz"}));
  EXPECT_EQ(ObjectLayout(), std::vector<std::string>(std::begin(kObjectRows), std::end(kObjectRows)));
  EXPECT_EQ(Label("model"), "Segment Properties");
  EXPECT_EQ(Label("P1"), "Start marker");
  EXPECT_EQ(Label("Mass"), "Relative Mass");
  EXPECT_EQ(Label("addX"), "CGx offset)");
  EXPECT_EQ(Label("addY"), "CGy offset)");
  EXPECT_EQ(Label("addZ"), "CGz offset");
  EXPECT_EQ(Label("contact"), "Add force and torque");

  EXPECT_EQ(Value("P1"), "S1A");
  EXPECT_EQ(Value("P2"), "S1B");
  EXPECT_EQ(Value("P3"), "<none>");
  EXPECT_EQ(Entries("P3").size(), 9u);
  EXPECT_EQ(Entries("P3")[8], "S2C=8");
  EXPECT_EQ(Value("addX"), "0.25");
  EXPECT_EQ(Value("LatAxis"), "Z");
  // Without analog data each contact row offers only "none", where a missing channel shows.
  EXPECT_EQ(Entries("Fz"), std::vector<std::string>{"none=0"});
  EXPECT_EQ(Value("Fz"), "none");

  const struct {
    const char* category;
    const char* row;
    wxColour colour;
    bool collapsed;
  } looks[] = {{"model", "P1", {255, 255, 200}, false},
               {"Additional_mass", "addIzz", {255, 255, 180}, true},
               {"contact", "Mz", {255, 255, 170}, true},
               {"3D_seg_properties", "body_torque", {255, 255, 170}, false}};
  for (const auto& look : looks) {
    EXPECT_EQ(Background(look.row), look.colour) << look.row;
    EXPECT_EQ(Collapsed(look.category), look.collapsed) << look.category;
  }
  // Size and Offsets are the object's own top-level categories, in the grid's own colour.
  for (const char* plain : {"body_Sx", "body_transparency", "body_Dx", "Shape_type"})
    EXPECT_EQ(Background(plain), DefaultBackground(plain)) << plain;
  for (const std::string& row : Layout()) EXPECT_TRUE(CheckBox(row.substr(row.find('/') + 1))) << row;

  // Picked again after the user opened them, the categories come back collapsed.
  Page()->Expand("Additional_mass");
  Page()->Expand("contact");
  frame->FillSegmentPage(1);
  EXPECT_TRUE(Collapsed("Additional_mass"));
  EXPECT_TRUE(Collapsed("contact"));
}

// The segment-type row by model type: none for free models, the table types named Seg_winter
// for Winter and Chandler, the Hanavan types with their own collapsed category.
TEST_F(SegmentPage, TheSegmentTypeRowFollowsTheModelType) {
  myGLCanvas* canvas = OpenLeg();
  C3DModel* model = Model(canvas);
  const struct {
    int type;
    int segmentType;
    const char* row;
    size_t entries;
    const char* shown;
  } cases[] = {{0, 5, nullptr, 0, ""},          {1, 5, nullptr, 0, ""},
               {2, 6, "Seg_winter", 8, "Shank"}, {3, 9, "Seg_winter", 8, "<none>"},
               {3, -1, "Seg_winter", 8, "<none>"}, {4, 9, "Seg_hanavan", 10, "Foot"}};
  for (const auto& c : cases) {
    model->Type = c.type;
    model->Bodies[0]->ModelSegment = c.segmentType;
    frame->FillSegmentPage(0);
    const std::vector<std::string> rows = Layout();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1], c.row ? std::string("model/") + c.row : "model/P1") << c.type;
    EXPECT_EQ(Shows("Seg_winter") + Shows("Seg_hanavan"), c.row != nullptr) << c.type;
    EXPECT_EQ(Shows("hanavan"), c.type == 4) << c.type;
    if (!c.row) continue;
    EXPECT_EQ(Label(c.row), "Segment type");
    EXPECT_EQ(Entries(c.row).size(), c.entries) << c.type;
    EXPECT_EQ(Value(c.row), c.shown) << c.type;
  }
  // The Hanavan page: the solid's dimensions collapsed before the object.
  model->Bodies[0]->Long = 0.42;
  frame->FillSegmentPage(0);
  EXPECT_EQ(Entries("Seg_hanavan")[1], "Upper Trunk=1");
  EXPECT_EQ(Parent("R2"), "hanavan");
  EXPECT_EQ(Value("Length"), "0.42");
  EXPECT_TRUE(Collapsed("hanavan"));
  EXPECT_EQ(Background("Left"), wxColour(255, 255, 200));
}

// The centre-of-mass item (index = segment count) shows an empty category and the model's own
// centre-of-mass object, computed or not; any other index empties the grid.
TEST_F(SegmentPage, TheCentreOfMassItemAndIndicesOutsideTheModel) {
  myGLCanvas* canvas = OpenLeg();
  C3DModel* model = Model(canvas);
  model->ComObject.ObjectName = "CoM";
  for (bool computed : {true, false}) {
    model->ComApplied = computed;
    frame->FillSegmentPage(3);
    std::vector<std::string> expected = {"/model"};
    expected.insert(expected.end(), std::begin(kObjectRows), std::end(kObjectRows));
    EXPECT_EQ(Layout(), expected) << computed;
    EXPECT_EQ(Label("model"), "CoM Properties");
    EXPECT_EQ(Value("Name_seg"), "CoM");
    EXPECT_FALSE(Collapsed("3D_seg_properties"));
    EXPECT_EQ(Background("Name_seg"), wxColour(255, 255, 170));
  }
  for (int index : {-1, 4, 255}) {
    frame->CurrentJointIndex = 0;
    frame->FillSegmentPage(index);
    EXPECT_EQ(Page()->GetRoot()->GetChildCount(), 0u) << index;
    EXPECT_EQ(frame->CurrentSegmentIndex, index);
    EXPECT_EQ(frame->CurrentJointIndex, -1);
  }
  // A trial without model: the grid kept, the indices set all the same.
  frame->FillSegmentPage(0);
  Motion(canvas)->DeleteModel();
  frame->CurrentJointIndex = 1;
  frame->FillSegmentPage(2);
  EXPECT_EQ(Label("model"), "Segment Properties");
  EXPECT_EQ(frame->CurrentSegmentIndex, 2);
  EXPECT_EQ(frame->CurrentJointIndex, -1);
}

// The rebuilt model page replaces a segment page.
TEST_F(SegmentPage, TheModelPageReplacesIt) {
  OpenLeg();
  frame->FillSegmentPage(0);
  ASSERT_TRUE(Shows("P1"));
  frame->FillModelPage();
  EXPECT_FALSE(Shows("P1"));
  EXPECT_TRUE(Shows("Model_type"));
}

// The contact channels: "none" = 0 then the labelled channels by 1-based number; a channel
// without label is left out, and a segment pointing at it shows no choice.
TEST_F(SegmentPage, ContactChannelsListTheLabelledChannels) {
  myGLCanvas* canvas = OpenLegWithPlates();
  TModelBody* thigh = Model(canvas)->Bodies[0];
  const int stored[6] = {0, 12, -1, 11, 4, 5};
  std::copy(stored, stored + 6, thigh->CF);
  frame->FillSegmentPage(0);
  std::vector<std::string> entries = {"none=0"};
  for (int c = 1; c <= 12; ++c) entries.push_back("C" + std::to_string(c) + "=" + std::to_string(c));
  EXPECT_EQ(Entries("Fx"), entries);
  EXPECT_EQ(Value("Fx"), "C1");
  EXPECT_EQ(Value("Fy"), "<none>");  // the unlabelled channel 13
  EXPECT_EQ(Value("Fz"), "none");
  EXPECT_EQ(Value("Mx"), "C12");
  EXPECT_EQ(Value("My"), "C5");
}

// A trial whose second channel gives no label and whose third is written in Latin-1.
struct GappyTrial : TDataFile {
  GappyTrial() : TDataFile(1, 2, 100, 3, 1, 3) {
    SetChannelInfo("Fx", 0, "N", "");
    SetChannelInfo("F\xfc", 2, "N", "");
  }
  bool GetChannelLabel(char* out, int channel) override {
    return channel != 2 && TDataFile::GetChannelLabel(out, channel);
  }
};

TEST_F(SegmentPage, ChannelsAfterAnUnlabelledOneKeepTheirNumbers) {
  GappyTrial trial;
  const wxPGChoices oneBased = ChannelChoices(&trial, 0, 0);
  const wxPGChoices zeroBased = ChannelChoices(&trial, -1, -1);
  ASSERT_EQ(oneBased.GetCount(), 3u);
  ASSERT_EQ(zeroBased.GetCount(), 3u);
  EXPECT_EQ(oneBased.GetLabel(2), wxString::FromUTF8("F\xc3\xbc"));
  EXPECT_EQ(oneBased.GetValue(2), 3);
  EXPECT_EQ(zeroBased.GetValue(0), -1);
  EXPECT_EQ(zeroBased.GetValue(2), 2);
}

// The object rows: colour channels truncated to bytes, transparency below full opacity, the
// rotations edited with the spin control, the torque switch off on a loaded model.
TEST_F(SegmentPage, ObjectRowsShowTheObjectsLook) {
  myGLCanvas* canvas = OpenLeg();
  TModelObject* object = Model(canvas)->GetSegmentObject(2);
  ASSERT_TRUE(object);
  const struct {
    float rgb[3];
    float alpha;
    wxColour shown;
    const char* transparent;
  } cases[] = {{{0.5f, 1.0f, 0.0f}, 0.99f, {127, 255, 0}, "True"},
               {{1.0f, 0.0f, 0.5f}, 1.0f, {255, 0, 127}, "False"},
               {{0.0f, 0.0f, 0.0f}, 0.0f, {0, 0, 0}, "True"}};
  for (const auto& c : cases) {
    std::copy(c.rgb, c.rgb + 3, object->Colour);
    object->Colour[3] = c.alpha;
    frame->FillSegmentPage(2);
    EXPECT_EQ(ColourValue("body_color"), c.shown) << c.alpha;
    EXPECT_EQ(ColourValue("body_color").Alpha(), 255);
    EXPECT_EQ(Value("body_transparency"), c.transparent) << c.alpha;
  }
  EXPECT_EQ(Value("body_torque"), "False");
  EXPECT_EQ(Value("Name_seg"), object->ObjectName.utf8_string());
  for (const char* spin : {"body_Ux", "body_Uy", "body_Uz"})
    EXPECT_EQ(Row(spin)->GetEditorClass(), FittedSpinEditor()) << spin;
  EXPECT_NE(Row("body_Dx")->GetEditorClass(), FittedSpinEditor());
  object->Type = kModelShapeFile;
  object->Size[0] = 0.125f;
  frame->FillSegmentPage(2);
  EXPECT_EQ(Value("Shape_type"), "User shape");
  EXPECT_EQ(Value("body_Sx"), "0.125");
  EXPECT_EQ(Entries("Shape_type"), (std::vector<std::string>{"Sphere=0", "Cylinder=1", "Box=2",
                                                             "Bone=3", "User shape=4"}));
}

}  // namespace
}  // namespace apptest
