// The joint page of the model grid: what each kind of joint shows, the contact group on trials
// with and without plates and analog data, and the joint's 3D object.
#include "ModelPagesSupport.h"

namespace apptest {
namespace {

class JointPage : public ModelPages {
 protected:
  // The joint's own rows, before its 3D object's.
  std::vector<std::string> OwnLayout() {
    std::vector<std::string> rows = Layout();
    rows.erase(std::find(rows.begin(), rows.end(), "/3D_seg_properties"), rows.end());
    return rows;
  }
  static void MakeJoint(TModelJoint* joint, int distal, int proximal, int position, int local) {
    joint->Distal = distal;
    joint->Proximal = proximal;
    joint->Position = position;
    joint->Local = local;
  }
};

// The kinds the structure commands make, on a trial without analog data: the contact group
// is then "Delta" alone, and the rows appended after it land in it.
TEST_F(JointPage, EachKindOfJointShowsItsRows) {
  myGLCanvas* canvas = OpenLeg();
  TModelJoint* joint = Model(canvas)->Joints[1];
  const std::vector<std::string> contact = {
      "/delta", "delta/delta_x", "delta/delta_y", "delta/delta_z", "delta/delta_h",
      "delta/local_position"};
  auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const struct {
    const char* kind;
    int distal, proximal, position, local;
    std::vector<std::string> layout;
    const char* distalShown;
    const char* proximalShown;
    const char* positionShown;
  } cases[] = {
      {"first", -1, 0, 3, 0,
       with(with({"/model", "model/proximal", "model/joint_position"}, contact),
            {"delta/joint_axis"}),
       "<missing>", "Thigh", "S1A"},
      {"between", 1, 2, 6, 0,
       {"/model", "model/distal", "model/proximal", "model/joint_position", "model/joint_axis"},
       "Shank", "Foot", "S2A"},
      {"last", 2, 2, 8, 0,
       {"/model", "model/distal", "model/proximal", "model/joint_position", "model/joint_axis"},
       "Foot", "Foot", "S2C"},
      {"node", -1, 2, -1, 0,
       with(with({"/model", "model/proximal", "model/joint_position"}, contact),
            {"delta/joint_axis"}),
       "<missing>", "Foot", "Main"},
      {"local frame", -1, 1, 4, 3,
       with(with({"/model", "model/proximal", "model/joint_position"}, contact),
            {"delta/normal_axis", "delta/joint_axis"}),
       "<missing>", "Shank", "S1B"},
  };
  for (const auto& c : cases) {
    MakeJoint(joint, c.distal, c.proximal, c.position, c.local);
    frame->FillSegmentPage(0);
    frame->FillJointPage(1);
    EXPECT_EQ(frame->CurrentJointIndex, 1);
    EXPECT_EQ(frame->CurrentSegmentIndex, -1);
    EXPECT_EQ(OwnLayout(), c.layout) << c.kind;
    EXPECT_EQ(Value("distal"), c.distalShown) << c.kind;
    EXPECT_EQ(Value("proximal"), c.proximalShown) << c.kind;
    EXPECT_EQ(Value("joint_position"), c.positionShown) << c.kind;
  }
  // The last case: the reference frame on the third marker, its normal axis.
  joint->Normal = 2;
  frame->FillJointPage(1);
  EXPECT_EQ(Value("local_position"), "S0C");
  EXPECT_EQ(Value("normal_axis"), "Z");
  EXPECT_EQ(Label("local_position"), "Reference frame origin");
  EXPECT_EQ(Entries("proximal"), (std::vector<std::string>{"Ext. contact=-1", "Thigh=0",
                                                           "Shank=1", "Foot=2"}));
  EXPECT_EQ(Entries("joint_position").front(), "Main=-1");
  EXPECT_EQ(Entries("joint_axis"), (std::vector<std::string>{"Main axis=0", "Joint axis=1",
                                                             "Distal axis=2", "Proximal axis=3"}));
  EXPECT_EQ(Label("model"), "Joint Properties");
  EXPECT_EQ(Background("joint_axis"), DefaultBackground("joint_axis"));  // in "Delta"
  EXPECT_EQ(Background("proximal"), wxColour(255, 255, 200));
}

// A joint's object shows the rows of a segment's object, under the same names.
TEST_F(JointPage, TheJointsObjectFollowsItsRows) {
  myGLCanvas* canvas = OpenLeg();
  TModelObject* object = Model(canvas)->GetJointObject(0);
  ASSERT_TRUE(object);
  object->ObjectName = "Knee";
  frame->FillJointPage(0);
  std::vector<std::string> rows = Layout();
  rows.erase(rows.begin(), std::find(rows.begin(), rows.end(), "/3D_seg_properties"));
  frame->FillSegmentPage(0);
  std::vector<std::string> segmentRows = Layout();
  segmentRows.erase(segmentRows.begin(),
                    std::find(segmentRows.begin(), segmentRows.end(), "/3D_seg_properties"));
  EXPECT_EQ(rows, segmentRows);
  frame->FillJointPage(0);
  EXPECT_EQ(Value("Name_seg"), "Knee");
  EXPECT_EQ(Background("Name_seg"), wxColour(255, 255, 170));
  EXPECT_TRUE(CheckBox("Show_body"));
}

// On a trial with two plates and analog data: the plate choice in "Joint Properties", the
// eight channels in the shaded "Contact" category, valued by 0-based channel.
TEST_F(JointPage, AContactJointOffersThePlatesAndChannels) {
  myGLCanvas* canvas = OpenLegWithPlates();
  TModelJoint* joint = Model(canvas)->Joints[0];
  MakeJoint(joint, -1, 0, 0, 0);
  joint->PF = 2;
  const int channels[8] = {0, 12, -1, 11, 4, 5, 6, 7};
  std::copy(channels, channels + 8, joint->Channels);
  frame->FillJointPage(0);
  EXPECT_EQ(OwnLayout(),
            (std::vector<std::string>{
                "/model", "model/proximal", "model/joint_position", "model/force_plate",
                "/contact", "contact/Fx", "contact/Fy", "contact/Fz", "contact/Mx", "contact/My",
                "contact/Mz", "contact/Xp", "contact/Yp", "/delta", "delta/delta_x",
                "delta/delta_y", "delta/delta_z", "delta/delta_h", "delta/local_position",
                "delta/joint_axis"}));
  EXPECT_EQ(Entries("force_plate"),
            (std::vector<std::string>{"None=0", "Force plate 1=1", "Force plate 2=2"}));
  EXPECT_EQ(Value("force_plate"), "Force plate 2");
  std::vector<std::string> entries = {"none=-1"};
  for (int c = 0; c < 12; ++c) entries.push_back("C" + std::to_string(c + 1) + "=" + std::to_string(c));
  EXPECT_EQ(Entries("Yp"), entries);
  EXPECT_EQ(Value("Fx"), "C1");
  EXPECT_EQ(Value("Fy"), "<none>");  // the unlabelled channel 13
  EXPECT_EQ(Value("Fz"), "none");
  EXPECT_EQ(Value("Mx"), "C12");
  EXPECT_EQ(Label("contact"), "Contact");
  EXPECT_EQ(Label("delta_h"), "delta H");
  EXPECT_EQ(Background("Fx"), wxColour(255, 255, 170));
  EXPECT_EQ(Background("Yp"), wxColour(255, 255, 170));
  EXPECT_EQ(Background("force_plate"), wxColour(255, 255, 200));
}

// Joints the model does not have leave the page; the selection is set all the same.
TEST_F(JointPage, AJointOutsideTheModelLeavesThePage) {
  OpenLeg();
  frame->FillSegmentPage(1);
  for (int index : {-1, 2, 256}) {
    frame->FillJointPage(index);
    EXPECT_EQ(Label("model"), "Segment Properties") << index;
    EXPECT_EQ(frame->CurrentJointIndex, index);
    EXPECT_EQ(frame->CurrentSegmentIndex, -1);
  }
}

// The published walking trial: a contact joint offers its 16 channels and 2 plates.
TEST_F(JointPage, PublishedSampleContactJoint) {
  const std::filesystem::path sample =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no sample data at " << sample;
  myGLCanvas* canvas = AddCanvas(sample.string());
  shapeC3D* object = Motion(canvas);
  ASSERT_TRUE(object->CreateModel(wxString()));
  C3DModel* model = object->GetModel();
  ASSERT_TRUE(model->AddSegment(1, 2, 3, object->data, 0));
  ASSERT_TRUE(model->AddFirstJoint(0, 0, object->data));
  frame->FillJointPage(0);
  EXPECT_EQ(Entries("force_plate"),
            (std::vector<std::string>{"None=0", "Force plate 1=1", "Force plate 2=2"}));
  const std::vector<std::string> channels = Entries("Fx");
  ASSERT_EQ(channels.size(), 17u);
  EXPECT_EQ(channels.front(), "none=-1");
  EXPECT_EQ(channels.back().substr(channels.back().find('=')), "=15");
  EXPECT_EQ(Entries("joint_position").size(), 27u);  // "Main" and the 26 markers
}

}  // namespace
}  // namespace apptest
