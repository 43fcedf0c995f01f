// The data tree of the current canvas: texts, pictures and item data of every part of a trial,
// the added trials, the marker-set choice, and the trees' selection following the canvas.
#include <wx/choice.h>
#include <wx/ffile.h>

#include <cmath>
#include <cstring>

#include "DataPanesSupport.h"
#include "ModelTrial.h"
#include "model/gl/C3DModel.h"

namespace apptest {
namespace {

std::vector<std::string> Labels(const std::string& prefix, int count) {
  std::vector<std::string> labels;
  for (int i = 0; i < count; ++i) labels.push_back(prefix + std::to_string(i));
  return labels;
}

void Touch(const std::string& path) {
  wxFFile file(path, "wb");
  ASSERT_TRUE(file.IsOpened());
}

class DataTree : public DataPanes {};

// Computed points leave the markers and form their groups; empty groups are not shown.
TEST_F(DataTree, ComputedPointsHaveTheirGroupAndLeaveTheMarkers) {
  std::vector<std::string> labels = Labels("M", 30);
  for (const std::string& angle : Labels("A", 10)) labels.push_back(angle);
  const std::string path = WriteTrial("walk.c3d", labels, 0, 20, 100);
  myGLCanvas* canvas = AddCanvas(path);
  for (int i = 0; i < 10; ++i)
    Trial(canvas)->AddAngle(("A" + std::to_string(i)).c_str(), "deg", nullptr);
  Rebuild(canvas);

  EXPECT_EQ(Children(), (std::vector<std::string>{"walk"}));
  const wxDataViewItem root = Path({"walk"});
  EXPECT_EQ(Children(root), (std::vector<std::string>{"Marker [30] [100Hz]", "Angle [10]"}));
  EXPECT_TRUE(Tree()->IsExpanded(root));
  const wxDataViewItem markers = Path({"walk", "Marker [30] [100Hz]"});
  EXPECT_FALSE(Tree()->IsExpanded(markers));
  ASSERT_EQ(Tree()->GetChildCount(markers), 30);
  const wxDataViewItem m7 = Tree()->GetNthChild(markers, 7);
  EXPECT_EQ(Text(m7), "M7 [8]");
  EXPECT_EQ(DataText(m7), "0 7 M7 [8]|M7 [8]|" + path);
  EXPECT_EQ(Picture(m7), 9);
  EXPECT_EQ(Picture(markers), 1);
  EXPECT_EQ(Picture(root), 0);

  const wxDataViewItem angles = Path({"walk", "Angle [10]"});
  EXPECT_EQ(Picture(angles), 3);
  const wxDataViewItem a3 = Child(angles, "A3");
  // An angle knows its point by label, and its trial by file as every item does.
  EXPECT_EQ(DataText(a3), "6 33 A3|" + path + "|" + path);
  EXPECT_EQ(Picture(a3), -1);

  // A marker asked for opens the markers.
  Rebuild(canvas, 0);
  EXPECT_TRUE(Tree()->IsExpanded(Path({"walk", "Marker [30] [100Hz]"})));
}

// Subjects group their markers by prefix, which is cut off; a longer name sharing the prefix
// is another subject's, and a label of no subject is left out.
TEST_F(DataTree, SubjectPrefixesGroupTheMarkers) {
  const std::string path =
      WriteTrial("two.c3d", {"Sub1:LASI", "Sub10:RASI", "Sub1:RASI", "Sub10:LASI", "Loose"});
  myGLCanvas* canvas = AddCanvas(path);
  TDataFile* trial = Trial(canvas);
  trial->usesPrefixes = true;
  trial->subjectsUsed = 2;
  delete trial->subjectNames;
  trial->subjectNames = new TLabelList;
  trial->subjectNames->Add(TLabelItem(1, "Sub1"));
  trial->subjectNames->Add(TLabelItem(2, "Sub10"));
  Rebuild(canvas);

  EXPECT_EQ(Children(Path({"two"})),
            (std::vector<std::string>{"Marker [5] [100Hz]", "Subjects [2]"}));
  EXPECT_EQ(Children(Path({"two", "Marker [5] [100Hz]"})),
            (std::vector<std::string>{"Sub1", "Sub10"}));
  const wxDataViewItem first = Path({"two", "Marker [5] [100Hz]", "Sub1"});
  EXPECT_EQ(Children(first), (std::vector<std::string>{"LASI [1]", "RASI [3]"}));
  EXPECT_EQ(DataText(Child(first, "RASI [3]")), "0 2 Sub1:RASI|Sub1:RASI|" + path);
  EXPECT_EQ(Children(Path({"two", "Marker [5] [100Hz]", "Sub10"})),
            (std::vector<std::string>{"RASI [2]", "LASI [4]"}));
  const wxDataViewItem subjects = Path({"two", "Subjects [2]"});
  EXPECT_EQ(DataText(Child(subjects, "Sub10")), "11 1 Sub10|Sub10|" + path);
  EXPECT_EQ(Picture(Child(subjects, "Sub10")), 10);

  // One subject: the markers are listed directly, with their whole labels.
  trial->subjectsUsed = 1;
  Rebuild(canvas);
  EXPECT_EQ(Children(Path({"two", "Marker [5] [100Hz]"}))[4], "Loose [5]");
}

// A plate's channels sit under it, numbered, and leave the analog channels.
TEST_F(DataTree, PlateChannelsLeaveTheAnalogData) {
  const std::string path = WriteTrial("plate.c3d", {}, 9);
  myGLCanvas* canvas = AddCanvas(path);
  TDataFile* trial = Trial(canvas);
  const char* names[] = {"FX1", "FY1", "FZ1", "MX1", "MY1", "MZ1"};
  for (int c = 0; c < 6; ++c) trial->SetChannelInfo(names[c], c + 2, "N", nullptr);
  const int channels[6] = {3, 4, 5, 6, 7, 8};  // 1-based
  const double corners[12] = {0, 0, 0, 500, 0, 0, 500, 400, 0, 0, 400, 0};
  ASSERT_TRUE(trial->AddPlate(2, channels, corners, nullptr));
  Rebuild(canvas);

  const wxDataViewItem root = Path({"plate"});
  EXPECT_EQ(Children(root),
            (std::vector<std::string>{"Marker [5] [100Hz]", "Force Plate [1] [200Hz]",
                                      "Analog Data [3] [200Hz]"}));
  const wxDataViewItem plate = Path({"plate", "Force Plate [1] [200Hz]", "Forcce plate 1"});
  EXPECT_EQ(DataText(plate), "12 0 Forcce plate 1|Forcce plate 1|" + path);
  EXPECT_EQ(Picture(plate), 10);
  EXPECT_EQ(Children(plate), (std::vector<std::string>{"FX1 [3]", "FY1 [4]", "FZ1 [5]", "MX1 [6]",
                                                       "MY1 [7]", "MZ1 [8]"}));
  EXPECT_EQ(DataText(Child(plate, "FX1 [3]")), "1 2 FX1|FX1|" + path);
  EXPECT_EQ(Picture(Child(plate, "FX1 [3]")), 13);
  const wxDataViewItem analog = Path({"plate", "Analog Data [3] [200Hz]"});
  EXPECT_EQ(Children(analog), (std::vector<std::string>{"C1", "C2", "C9"}));
  EXPECT_EQ(DataText(Child(analog, "C9")), "2 8 C9|C9|" + path);
  EXPECT_EQ(Picture(Child(analog, "C9")), 12);
}

// A rate that is no number (a damaged header gives -nan) is unknown in the tree and in the
// trial's description in the status bar; the groups show as for any trial.
TEST_F(DataTree, ARateThatIsNoNumberIsUnknown) {
  const std::string path = WriteTrial("damaged.c3d", {}, 2);
  myGLCanvas* canvas = AddCanvas(path);
  TDataFile* trial = Trial(canvas);
  trial->pointRate = -std::nanf("");
  trial->analogRate = -std::nanf("");
  shapeC3D* motion = MyFrame::GetMotion(canvas);
  motion->Rebuild(true);
  Rebuild(canvas);
  EXPECT_EQ(Children(Path({"damaged"})),
            (std::vector<std::string>{"Marker [5] [? Hz]", "Analog Data [2] [? Hz]"}));
  const std::string info = motion->GetInfo().utf8_string();
  EXPECT_NE(info.find("- rate unknown"), std::string::npos) << info;
  EXPECT_NE(info.find("duration :? (s)"), std::string::npos) << info;
  EXPECT_EQ(info.find("nan"), std::string::npos) << info;
}

// Events show their frame and a picture by context and icon; an added trial brings no events,
// movies or display list and stays closed.
TEST_F(DataTree, EventPicturesAndAnAddedTrial) {
  const std::string path = WriteTrial("main.c3d", {}, 0, 40);
  const std::string other = WriteTrial("other.c3d", Labels("Q", 14), 0, 40);
  myGLCanvas* canvas = AddCanvas(path);
  ASSERT_TRUE(canvas->AddShape(wxString::FromUTF8(other), 0));
  TDataFile* trial = Trial(canvas);
  struct {
    int frame;
    const char* name;
    int context, icon;
  } const events[] = {{2, "L1", 0, 1}, {4, "R2", 1, 2},  {6, "G0", 2, 0},
                      {8, "X2", 3, 2}, {10, "X3", 3, 3}, {12, "L9", 0, 9},
                      {13, "Lm", 0, -1}};
  for (const auto& e : events)
    ASSERT_TRUE(trial->AddExtendedEvent(e.frame, e.name, 0, e.icon, true));
  // The contexts by index (the fourth a context missing from the list).
  for (int i = 0; i < 7; ++i) {
    const int context = events[i].context;
    if (context < 3)
      trial->extEvents->items[i]->SetContext(trial->contextLabels->items[context]->GetName(),
                                             context);
    else
      trial->extEvents->items[i]->SetContext("Elsewhere", -1);
  }
  ASSERT_TRUE(trial->AddEvent(14, "HS"));
  ASSERT_TRUE(Added(canvas, 0)->data->AddExtendedEvent(3, "Hidden", 0, 0, true));
  Rebuild(canvas);

  EXPECT_EQ(Children(), (std::vector<std::string>{"main", "other"}));
  const wxDataViewItem list = Path({"main", "Events [8]"});
  EXPECT_EQ(Picture(list), 18);
  EXPECT_EQ(Children(list), (std::vector<std::string>{"L1 [3]", "R2 [5]", "G0 [7]", "X2 [9]",
                                                      "X3 [11]", "L9 [13]", "Lm [14]",
                                                      "HS [15]"}));
  // An icon id below 0 (from a file) shows no picture rather than the one before the nine.
  const int pictures[] = {20, 24, 25, 27, -1, -1, -1, 25};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Picture(Tree()->GetNthChild(list, k)), pictures[k]) << k;
  EXPECT_EQ(DataText(Child(list, "R2 [5]")), "13 1 R2|R2|" + path);

  const wxDataViewItem added = Path({"other"});
  EXPECT_EQ(Children(added), (std::vector<std::string>{"Marker [14] [100Hz]"}));
  EXPECT_FALSE(Tree()->IsExpanded(added));
}

// The folder's skeleton files, then its marker sets, then its DFN files; the trial's own set
// is chosen.
TEST_F(DataTree, MarkerSetChoiceListsTheFolderAndChoosesTheTrialsSet) {
  const std::string path = WriteTrial("walk.c3d");
  Touch(scratch + "/data/walk.mkr");
  Touch(scratch + "/data/walk.vsk");
  Touch(scratch + "/data/notes.txt");
  myGLCanvas* canvas = AddCanvas(path);
  owned_text::ReplaceText(Trial(canvas)->markerSetPath, (scratch + "/data/walk.mkr").c_str());
  Rebuild(canvas);
  wxChoice* choice = frame->m_markerSetChoice;
  ASSERT_EQ(choice->GetCount(), 2u);
  EXPECT_EQ(choice->GetString(0), "walk.vsk");
  EXPECT_EQ(choice->GetString(1), "walk.mkr");
  EXPECT_EQ(choice->GetSelection(), 1);

  // No canvas: the tree and both choices are emptied.
  frame->UpdateDataTree(nullptr, -1);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(choice->GetCount(), 0u);
  EXPECT_EQ(frame->m_modelChoice->GetCount(), 0u);
  EXPECT_EQ(frame->m_treeCanvas, nullptr);
}

// The tree is rebuilt only when asked for: the canvas it shows already is left as it is.
TEST_F(DataTree, TheShownCanvasIsNotRebuilt) {
  myGLCanvas* canvas = AddCanvas(WriteTrial("walk.c3d"));
  Rebuild(canvas);
  Tree()->AppendItem(wxDataViewItem(), "kept");
  frame->UpdateDataTree(canvas, -1);
  EXPECT_EQ(Children(), (std::vector<std::string>{"walk", "kept"}));
  Rebuild(canvas);
  EXPECT_EQ(Children(), (std::vector<std::string>{"walk"}));
}

// Marker 12 of an added trial selects its own item, not the main trial's marker 12, and its
// drawing page follows.
TEST_F(DataTree, SelectionFollowsTheCanvasPerTrial) {
  const std::string path = WriteTrial("main.c3d", Labels("M", 14));
  const std::string other = WriteTrial("other.c3d", Labels("Q", 14));
  myGLCanvas* canvas = AddCanvas(path);
  ASSERT_TRUE(canvas->AddShape(wxString::FromUTF8(other), 0));
  Rebuild(canvas);
  Added(canvas, 0)->Select(1, 13, false);
  frame->UpdateTreeSelection(-1);
  EXPECT_EQ(SelectedData(), (std::vector<std::string>{"0 12 Q12 [13]|Q12 [13]|" + other}));
  EXPECT_EQ(Value("marker_name"), "Q12");
  EXPECT_EQ(frame->m_dataPage.fileName, other);

  // Two markers of the main trial and the added one's: all three.
  Motion(canvas)->Select(1, 3, false);
  Motion(canvas)->Select(2, 1, false);
  frame->UpdateTreeSelection(-1);
  EXPECT_EQ(SelectedData().size(), 3u);
  // A marker named: only that one of each trial.
  frame->UpdateTreeSelection(2);
  EXPECT_EQ(SelectedData(),
            (std::vector<std::string>{"0 2 M2 [3]|M2 [3]|" + path, "0 2 Q2 [3]|Q2 [3]|" + other}));
}

// A large marker group gets its leaves when it is opened, or when a marker selected in the view
// is looked for in it: the same leaves, in the same order, as a small group has at once.
TEST_F(DataTree, LargeMarkerGroupsAreFilledWhenOpenedOrSearched) {
  const std::string path = WriteTrial("big.c3d", Labels("M", 1500), 0, 2, 100);
  myGLCanvas* canvas = AddCanvas(path);
  Rebuild(canvas);
  const wxDataViewItem markers = Path({"big", "Marker [1500] [100Hz]"});
  EXPECT_FALSE(Tree()->IsExpanded(markers));
  ASSERT_EQ(Tree()->GetChildCount(markers), 1);  // a placeholder of no data
  EXPECT_EQ(DataText(Tree()->GetNthChild(markers, 0)), "<none>");

  Tree()->Expand(markers);
  ASSERT_EQ(Tree()->GetChildCount(markers), 1500);
  EXPECT_EQ(DataText(Tree()->GetNthChild(markers, 0)), "0 0 M0 [1]|M0 [1]|" + path);
  EXPECT_EQ(DataText(Tree()->GetNthChild(markers, 1234)), "0 1234 M1234 [1235]|M1234 [1235]|" + path);
  EXPECT_EQ(Picture(Tree()->GetNthChild(markers, 1499)), 9);

  // Rebuilt closed, then a marker selected in the view: found through the unopened group.
  Rebuild(canvas);
  Motion(canvas)->Select(1, 1300, false);
  frame->UpdateTreeSelection(-1);
  EXPECT_EQ(SelectedData(), (std::vector<std::string>{"0 1299 M1299 [1300]|M1299 [1300]|" + path}));
  // A marker asked for opens the group with its leaves.
  Rebuild(canvas, 0);
  EXPECT_EQ(Tree()->GetChildCount(Path({"big", "Marker [1500] [100Hz]"})), 1500);
}

// Every large group, not only the markers, is one placeholder until it is opened, and then holds
// what a small group holds at once: the texts in order, item data and pictures. A marker looked
// for fills only the group that holds it, not the other trial's group of the same number.
TEST_F(DataTree, EveryLargeGroupIsFilledWhenOpenedWithTheLeavesOfASmallOne) {
  constexpr int kMany = 1001;
  std::vector<std::string> labels = Labels("M", kMany);
  for (const std::string& angle : Labels("A", kMany)) labels.push_back(angle);
  const std::string path = WriteTrial("big.c3d", labels, kMany, 2);
  const std::string other = WriteTrial("other.c3d", Labels("Q", kMany), 0, 2);
  myGLCanvas* canvas = AddCanvas(path);
  ASSERT_TRUE(canvas->AddShape(wxString::FromUTF8(other), 0));
  for (int i = 0; i < kMany; ++i)
    Trial(canvas)->AddAngle(("A" + std::to_string(i)).c_str(), "deg", nullptr);
  Rebuild(canvas);
  const std::string markersTitle = "Marker [" + std::to_string(kMany) + "] [100Hz]";
  const std::string angleTitle = "Angle [" + std::to_string(kMany) + "]";
  const std::string analogTitle = "Analog Data [" + std::to_string(kMany) + "] [200Hz]";
  EXPECT_EQ(Children(Path({"big"})),
            (std::vector<std::string>{markersTitle, angleTitle, analogTitle}));

  // Looked for in the added trial; the main trial's marker 1000 stays unmade (checked below).
  Added(canvas, 0)->Select(1, 1001, false);
  frame->UpdateTreeSelection(-1);
  EXPECT_EQ(SelectedData(), (std::vector<std::string>{"0 1000 Q1000 [1001]|Q1000 [1001]|" + other}));

  const struct {
    std::vector<std::string> path;
    int index;  // a leaf checked beside the first and last
    std::string data;
    int picture;
  } groups[] = {
      {{"big", markersTitle}, 517, "0 517 M517 [518]|M517 [518]|" + path, 9},
      {{"big", angleTitle}, 517, "6 1518 A517|" + path + "|" + path, -1},
      {{"big", analogTitle}, 517, "2 517 C518|C518|" + path, 12},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(group.path.back());
    const wxDataViewItem item = Path(group.path);
    EXPECT_FALSE(Tree()->IsExpanded(item));
    ASSERT_EQ(Tree()->GetChildCount(item), 1);  // the placeholder of no data
    EXPECT_EQ(DataText(Tree()->GetNthChild(item, 0)), "<none>");
    Tree()->Expand(item);
    ASSERT_EQ(Tree()->GetChildCount(item), kMany);
    const wxDataViewItem leaf = Tree()->GetNthChild(item, group.index);
    EXPECT_EQ(DataText(leaf), group.data);
    EXPECT_EQ(Picture(leaf), group.picture);
    EXPECT_FALSE(Tree()->IsContainer(leaf));
  }
  // The texts in the order of the trial, as a small group lists them.
  const std::vector<std::string> angles = Children(Path({"big", angleTitle}));
  EXPECT_EQ(angles, Labels("A", kMany));
  std::vector<std::string> channels;
  for (int c = 0; c < kMany; ++c) channels.push_back("C" + std::to_string(c + 1));
  EXPECT_EQ(Children(Path({"big", analogTitle})), channels);
  EXPECT_EQ(Children(Path({"big", markersTitle}))[kMany - 1], "M1000 [1001]");
}

// A selected joint selects the joint's item, never the segment with the same number.
TEST_F(DataTree, ASelectedJointSelectsTheJointItem) {
  const std::string path = scratch + "/leg.c3d";
  ASSERT_TRUE(trial_test::WriteModelTrial(path));
  trial_test::WriteModelFile(scratch + "/leg.kv4");
  myGLCanvas* canvas = AddCanvas(path);
  ASSERT_TRUE(Motion(canvas)->RunModelFile(scratch + "/leg.kv4"));
  C3DModel* model = Motion(canvas)->GetModel();
  ASSERT_TRUE(model && model->JointCount > 0);
  ASSERT_TRUE(Motion(canvas)->FillTree(frame->m_modelTree));
  model->SetJointSelection(0, 1);
  frame->UpdateTreeSelection(-1);
  wxDataViewItemArray selection;
  frame->m_modelTree->GetSelections(selection);
  ASSERT_EQ(selection.size(), 1u);
  auto* data = dynamic_cast<My3DItemData*>(frame->m_modelTree->GetItemData(selection[0]));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->type, My3DItemData::kModelJoint);
  EXPECT_EQ(data->index, 0);
}

// The published sample opened as the user does.
TEST_F(DataTree, PublishedSampleOpened) {
  const std::filesystem::path original =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(original)) GTEST_SKIP() << "no sample data at " << original;
  const std::string path = scratch + "/Eb015pi.c3d";
  std::filesystem::copy_file(original, path);
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path), 0));
  EXPECT_EQ(Children(Path({"Eb015pi"})),
            (std::vector<std::string>{"Marker [26] [50Hz]", "Force Plate [2] [200Hz]",
                                      "Analog Data [4] [200Hz]", "Events [3]"}));
}

}  // namespace
}  // namespace apptest
