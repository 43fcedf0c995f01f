// The Model menu's new, load, save, run and delete commands, the model-file choice and the
// model tree's selection, on the three-segment leg trial.
#include <wx/choice.h>
#include <wx/testing.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <fstream>

#include "ChoiceAnswers.h"
#include "ModelCommandsSupport.h"
#include "SaveDialogAnswer.h"
#include "C3DFile/geometry/Matrix2D.h"

namespace apptest {
namespace {

using ModelCommands = ModelCommandsTest;

// A trial without a model asks nothing; each type choice gives its code, and the cut-off is a
// quarter of the point rate; a rate that is no number gives no filter (0), never "nan" on the
// page.
TEST_F(ModelCommands, NewModelTypesAndCutOff) {
  struct Case {
    float rate;
    int position, type;
    double cutOff;
  } cases[] = {{100, 0, 0, 25}, {100, 1, 2, 25}, {120, 2, 3, 30}, {NAN, 1, 2, 0}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    myGLCanvas* canvas =
        AddCanvas(WriteTrial("t.c3d", {}, 0, 50, c.rate, "rate" + std::to_string(n++)));
    Motion(canvas)->showOtherMarkers = false;
    const wxString before = wxGetCwd();
    ShownBox shown;
    wxTEST_DIALOG(Command(kIdNewModel), ChooseOne(shown, c.position));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(wxGetCwd(), before);
    EXPECT_EQ(shown.title, "Model type");
    EXPECT_EQ(shown.message, "Select model type");
    EXPECT_EQ(shown.offered, (std::vector<std::string>{"Free model", "Winter model",
                                                       "Chandler model", "Hanavan model"}));
    EXPECT_EQ(shown.preselected, 0);
    C3DModel* model = Model(canvas);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Type, c.type);
    EXPECT_DOUBLE_EQ(model->Coupure, c.cutOff);
    EXPECT_EQ(Value("CutOff"), c.cutOff == 0 ? "0" : std::to_string(int(c.cutOff)));
    EXPECT_EQ(model->SegmentCount, 0);
    EXPECT_TRUE(Motion(canvas)->showOtherMarkers);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"NoName", "  Segments [0]"}));
  }
}

// With a model: No changes nothing, in the folder the command found; Yes then a cancelled type
// choice keeps the model but leaves the display switched on.
TEST_F(ModelCommands, NewModelOverAModelAsksFirst) {
  myGLCanvas* canvas = OpenLeg();
  C3DModel* model = Model(canvas);
  Motion(canvas)->showOtherMarkers = false;
  const wxString before = wxGetCwd();

  answers = {wxNO};
  wxTEST_DIALOG(Command(kIdNewModel), NoBox().Optional());
  EXPECT_EQ(questions, (std::vector<std::string>{
                           "Create a new model: A model already exists\nDelete current model?"}));
  EXPECT_EQ(wxGetCwd(), before);
  EXPECT_EQ(Model(canvas), model);
  EXPECT_EQ(model->SegmentCount, 3);
  EXPECT_FALSE(Motion(canvas)->showOtherMarkers);

  answers = {wxYES};
  ShownBox shown;
  wxTEST_DIALOG(Command(kIdNewModel), ChooseOne(shown, -1));
  EXPECT_EQ(model->SegmentCount, 3);
  EXPECT_TRUE(Motion(canvas)->showOtherMarkers);
  EXPECT_EQ(wxGetCwd(), before);

  answers = {wxYES};
  wxTEST_DIALOG(Command(kIdNewModel), ChooseOne(shown, 0));
  EXPECT_EQ(Model(canvas)->SegmentCount, 0);
}

// The Hanavan type runs Hanavan.zlt of the install folder, which leaves currentModel.hb in the
// user folder; each missing piece gives a free model. A missing script is an error; a run that
// leaves no result though no question was cancelled is a line in the Log page.
TEST_F(ModelCommands, HanavanModelFromTheScriptsMeasurements) {
  myGLCanvas* canvas = OpenBareLeg();
  const std::string script = install + "/Hanavan.zlt";
  const std::string result = frame->m_userDir.utf8_string() + "/currentModel.hb";
  enum Run { kNoScript, kNoResult, kFails, kWrites };
  struct Case {
    Run run;
    const char* message;
    bool inLogPage;
    int type;
  } cases[] = {{kNoScript, "Unable to load hanavan database !", false, 0},
               {kNoResult, "Unable to find hanavan database !", true, 0},
               {kFails, nullptr, false, 0},
               {kWrites, nullptr, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    std::remove(result.c_str());
    if (c.run == kNoScript)
      std::remove(script.c_str());
    else
      std::ofstream(script) << "// measurements\n";
    std::vector<std::string> ran;
    ModelScriptRun() = [&](MyFrame& runner, const wxString& path, myGLCanvas* on) {
      EXPECT_EQ(&runner, frame);
      EXPECT_EQ(on, canvas);
      ran.push_back(path.utf8_string());
      if (c.run == kWrites) WriteMeasurements(result, 72.5);
      return c.run != kFails;
    };
    CapturedLog().clear();
    frame->m_logText->Clear();
    if (Model(canvas)) answers = {wxYES};
    ShownBox shown;
    wxTEST_DIALOG(Command(kIdNewModel), ChooseOne(shown, 3));
    ASSERT_TRUE(Model(canvas));
    EXPECT_EQ(Model(canvas)->Type, c.type);
    EXPECT_EQ(ran, c.run == kNoScript ? std::vector<std::string>{}
                                      : std::vector<std::string>{script});
    if (c.message && c.inLogPage) {
      EXPECT_TRUE(InLogPage(c.message));
      EXPECT_TRUE(CapturedLog().empty()) << CapturedLog().front();
    } else if (c.message) {
      EXPECT_TRUE(Logged(c.message));
    } else {
      EXPECT_TRUE(CapturedLog().empty()) << CapturedLog().front();
    }
    if (c.type == 4) {
      EXPECT_DOUBLE_EQ(Model(canvas)->TotalMass, 72.5);
    }
  }
}

// A model file from another folder is named by its file name alone; the load question starts in
// the trial's folder and offers the model files; a cancelled question loads nothing.
TEST_F(ModelCommands, LoadNamesTheFileWithoutItsFolder) {
  myGLCanvas* canvas = OpenBareLeg();
  std::filesystem::create_directories(scratch + "/elsewhere");
  const std::string walk = scratch + "/elsewhere/walk.kv4";
  trial_test::WriteModelFile(walk);

  files = {""};
  Command(kIdLoadModel);
  EXPECT_FALSE(Model(canvas));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Load 3D Model");
  EXPECT_EQ(asked[0].folder, Folder(canvas));
  EXPECT_EQ(asked[0].wildcard, "model file (*.kv3;*.kv4)|*.kv4;*.kv3");
  EXPECT_TRUE(asked[0].parented);

  files = {walk};
  Command(kIdLoadModel);
  ASSERT_TRUE(Model(canvas));
  EXPECT_EQ(Model(canvas)->SegmentCount, 3);
  EXPECT_EQ(ModelStrings(canvas), "walk.kv4|walk.kv4|walk.kv4");
  EXPECT_EQ(TreeItem("Segments [3]").IsOk(), true);
  EXPECT_TRUE(Shows("Model_type"));
}

// A file that builds no segment leaves a trial without model without one, and a trial with a
// model with the very model it had (its edits included); the same through the model choice.
TEST_F(ModelCommands, AFileThatBuildsNothingKeepsWhatTheTrialHad) {
  const auto writeEmpty = [this](const std::string& dir) {
    std::ofstream(scratch + "/" + dir + "/empty.kv4") << "[Parameters]\nLinks=0\n";
    return scratch + "/" + dir + "/empty.kv4";
  };
  myGLCanvas* bare = OpenBareLeg();
  ModelTree()->AppendItem(wxDataViewItem(), "another trial's model");
  files = {writeEmpty("bare")};
  CapturedLog().clear();
  Command(kIdLoadModel);
  // Refused with the reason, not in silence.
  EXPECT_TRUE(Logged("Unable to load model : " + scratch +
                     "/bare/empty.kv4\nThe file holds no segment"));
  EXPECT_FALSE(Model(bare));
  EXPECT_TRUE(TreeTexts().empty());
  EXPECT_EQ(ModelStrings(bare), "||");

  myGLCanvas* leg = OpenLeg();
  writeEmpty("leg");
  C3DModel* model = Model(leg);
  Trial(leg)->SetDfnModel("leg.kv4");
  ASSERT_TRUE(model->AddSegment(1, 2, 3, Trial(leg), 0));  // an unsaved edit
  for (bool byChoice : {false, true}) {
    SCOPED_TRACE(byChoice);
    if (byChoice) {
      frame->FillModelPage();
      ASSERT_TRUE(frame->m_modelChoice->SetStringSelection("empty.kv4"));
      wxCommandEvent event(wxEVT_CHOICE, kIdModelChoice);
      frame->ProcessWindowEvent(event);
    } else {
      files = {scratch + "/leg/empty.kv4"};
      Command(kIdLoadModel);
    }
    EXPECT_EQ(Model(leg), model);
    EXPECT_EQ(model->SegmentCount, 4);
    EXPECT_EQ(ModelStrings(leg), "leg.kv4||");
  }
  // The choice loads a good file as the load command does.
  frame->FillModelPage();
  ASSERT_TRUE(frame->m_modelChoice->SetStringSelection("leg.kv4"));
  wxCommandEvent event(wxEVT_CHOICE, kIdModelChoice);
  frame->ProcessWindowEvent(event);
  EXPECT_EQ(Model(leg)->SegmentCount, 3);
  EXPECT_EQ(ModelStrings(leg), "leg.kv4|leg.kv4|leg.kv4");
}

// Save without a file is save-as; the chosen file is then named in full and saved to again; it
// loads back to the same segments.
TEST_F(ModelCommands, SaveWithoutAFileAsksThenWritesThere) {
  myGLCanvas* canvas = OpenBareLeg();
  Motion(canvas)->CreateModel(wxString());
  C3DModel* model = Model(canvas);
  ASSERT_TRUE(model->AddSegment(1, 2, 3, Trial(canvas), 0));
  ASSERT_TRUE(model->AddSegment(4, 5, 6, Trial(canvas), 0));
  Motion(canvas)->SetModified(false);
  const std::string walk2 = scratch + "/walk2.kv4";

  files = {walk2};
  Command(kIdSaveModel);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Save model file");
  EXPECT_EQ(asked[0].folder, Folder(canvas));
  EXPECT_EQ(asked[0].extension, ".kv4");
  EXPECT_EQ(asked[0].wildcard, "3D Model (*.kv4)|*.kv4");
  EXPECT_EQ(asked[0].flags, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  EXPECT_FALSE(asked[0].parented);
  EXPECT_EQ(ModelStrings(canvas), walk2 + "|" + walk2 + "|" + walk2);
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_EQ(TreeTexts().front(), "walk2");

  // Save again, no question: the third segment reaches the same file.
  ASSERT_TRUE(model->AddSegment(7, 8, 9, Trial(canvas), 0));
  Command(kIdSaveModel);
  EXPECT_EQ(asked.size(), 1u);
  C3DModel reloaded;
  reloaded.Divide = 1000;
  ASSERT_TRUE(reloaded.BuildModel(Trial(canvas), wxString::FromUTF8(walk2), false));
  ASSERT_EQ(reloaded.SegmentCount, 3);
  for (int s = 0; s < 3; ++s) {
    EXPECT_STREQ(reloaded.Bodies[s]->Name, model->Bodies[s]->Name);
    EXPECT_EQ(reloaded.Bodies[s]->P1, 3 * s + 1);
  }
}

// A model saved as "walkmodel" is written as walkmodel.kv4, which Load Model lists and loads.
TEST_F(ModelCommands, SaveAsWithoutAnExtensionWritesAFileLoadModelLists) {
  myGLCanvas* canvas = OpenBareLeg();
  Motion(canvas)->CreateModel(wxString());
  ASSERT_TRUE(Model(canvas)->AddSegment(1, 2, 3, Trial(canvas), 0));
  ASSERT_TRUE(Model(canvas)->AddSegment(4, 5, 6, Trial(canvas), 0));
  const ShellFileQuestion answering = ShellFilePrompt();
  ShellFilePrompt() = savedFile;  // the program's own save question
  {
    SaveDialogAnswer typed(wxString::FromUTF8(scratch + "/walkmodel"), 0);
    Command(kIdSaveModelAs);
    EXPECT_EQ(typed.asked, 1);
  }
  ShellFilePrompt() = answering;
  const std::string saved = scratch + "/walkmodel.kv4";
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_FALSE(std::filesystem::exists(scratch + "/walkmodel"));
  EXPECT_EQ(Model(canvas)->GetFileName(), wxString::FromUTF8(saved));

  Motion(canvas)->DeleteModel();
  files = {saved};
  Command(kIdLoadModel);
  ASSERT_FALSE(asked.empty());
  EXPECT_TRUE(WildcardLists(wxString::FromUTF8(asked.back().wildcard), wxString::FromUTF8(saved)));
  ASSERT_TRUE(Model(canvas));
  EXPECT_EQ(Model(canvas)->SegmentCount, 2);
}

// A file that cannot be written names nothing: the model, the trial's strings and its mark stay.
TEST_F(ModelCommands, AFailedSaveChangesNoName) {
  myGLCanvas* canvas = OpenLeg();
  const std::string before = ModelStrings(canvas);
  const wxString file = Model(canvas)->GetFileName();
  Motion(canvas)->SetModified(false);
  files = {scratch + "/missing/walk.kv4"};
  Command(kIdSaveModelAs);
  EXPECT_TRUE(Logged("Unable to create file : "));
  EXPECT_EQ(ModelStrings(canvas), before);
  EXPECT_EQ(Model(canvas)->GetFileName(), file);
  EXPECT_FALSE(Motion(canvas)->IsModified());
  EXPECT_FALSE(std::filesystem::exists(scratch + "/missing"));
}

// Run: a success refills the tree, clears the out-of-date mark and computes the segment; a
// failure says so.
TEST_F(ModelCommands, RunRefillsTheTreeOrSaysItFailed) {
  myGLCanvas* canvas = OpenBareLeg();
  Motion(canvas)->CreateModel(wxString());
  C3DModel* model = Model(canvas);
  ASSERT_TRUE(model->AddSegment(1, 2, 3, Trial(canvas), 0));
  ASSERT_TRUE(model->NeedsRun);
  Command(kIdRunModel);
  EXPECT_FALSE(model->NeedsRun);
  EXPECT_TRUE(TreeItem("Segments [1]").IsOk());
  EXPECT_TRUE(model->ComApplied);
  EXPECT_FALSE(Logged("Error running current model"));
  // The segment S0A-S0B-S0C turns about the vertical through S0A by 0.01 rad a frame, S0B
  // 400 mm above it: its centre of mass (CG 0.5) stays half-way, its angle about z, the axis of
  // its rotation and its quaternion follow the turn.
  ASSERT_TRUE(model->Kinematics);
  for (int f : {0, 7, 15}) {
    SCOPED_TRACE(f);
    const double a = 0.01 * f;
    const std::pair<int, double> rows[] = {
        {kRowCoM, 0.1},          {kRowCoM + 1, 0.2},           {kRowCoM + 2, 0.7},
        {kRowAngles, 0},         {kRowAngles + 1, 0},          {kRowAngles + 2, a},
        {kRowLength, 0.4},       {kRowAxisAngle + 3, a},       {kRowQuaternion, std::cos(a / 2)},
        {kRowQuaternion + 3, std::sin(a / 2)}};
    for (const auto& [row, value] : rows)
      EXPECT_NEAR(model->Kinematics->Get(row, f), value, 1e-6) << row;
  }

  ASSERT_TRUE(model->AddSegment(4, 5, 6, Trial(canvas), 0));
  wxRemoveFile(model->WorkFile);
  model->WorkFile = scratch + "/missing/work.kv4";
  Command(kIdRunModel);
  EXPECT_TRUE(Logged("Error running current model"));
  EXPECT_TRUE(model->NeedsRun);
  EXPECT_TRUE(TreeItem("Segments [1]").IsOk()) << "the tree is not refilled";
}

// Delete model: after Yes no model, no strings, empty tree and grid; No keeps everything. Delete
// joint model: the joints and the joint string go, the chain is closed again.
TEST_F(ModelCommands, DeleteTheModelOrItsJoints) {
  myGLCanvas* canvas = OpenLeg();
  Model(canvas)->StoreModelPath(Trial(canvas), "leg.kv4");
  frame->FillModelPage();
  answers = {wxNO};
  Command(kIdDeleteModel);
  EXPECT_TRUE(Model(canvas));

  answers = {wxYES};
  Command(kIdDeleteJointModel);
  EXPECT_EQ(questions.back(), "Model: Delete Joint model?");
  C3DModel* model = Model(canvas);
  EXPECT_EQ(model->JointCount, 0);
  EXPECT_EQ(model->SegmentCount, 3);
  EXPECT_EQ(ModelStrings(canvas), "leg.kv4||leg.kv4");
  EXPECT_FALSE(TreeItem("Joints [2]").IsOk());
  EXPECT_TRUE(TreeItem("Segments [3]").IsOk());
  model->ChainStarted = false;
  Motion(canvas)->Select(1, 1, false);
  model->SelectObject(0, 1, false);
  EXPECT_TRUE(frame->CanAddFirstJoint());

  answers = {wxYES};
  Command(kIdDeleteModel);
  EXPECT_EQ(questions.back(), "Model: Delete current model?");
  EXPECT_FALSE(Model(canvas));
  EXPECT_EQ(ModelStrings(canvas), "||");
  EXPECT_TRUE(TreeTexts().empty());
  EXPECT_EQ(Page()->GetRoot()->GetChildCount(), 0u);
  EXPECT_TRUE(answers.empty());
}

// The tree's selection becomes the model's: segment orders in the list's order, the joint's
// order of its own, and the page of the first item.
TEST_F(ModelCommands, TreeSelectionGivesOrdersAndTheFirstPage) {
  myGLCanvas* canvas = OpenLeg();
  frame->UpdateModelTree(Motion(canvas));
  C3DModel* model = Model(canvas);
  wxDataViewItemArray items;
  for (const char* text : {"Thigh [1]", "Shank [2]", "S1A [1]"}) {
    items.Add(TreeItem(text));
    ASSERT_TRUE(items.Last().IsOk()) << text << " in " << testing::PrintToString(TreeTexts());
  }
  ModelTree()->SetSelections(items);
  wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, ModelTree(), wxDataViewItem());
  event.SetId(kIdModelTree);
  frame->ProcessWindowEvent(event);
  wxArrayInt indices, orders;
  model->GetSelectedSegments(indices, orders);
  ASSERT_EQ(indices.size(), 2u);
  EXPECT_EQ(orders[indices.Index(0)], 1);
  EXPECT_EQ(orders[indices.Index(1)], 2);
  model->GetSelectedJoints(indices, orders);
  ASSERT_EQ(indices.size(), 1u);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(orders[0], 1);
  EXPECT_EQ(frame->CurrentSegmentIndex, 0);
  EXPECT_EQ(frame->CurrentJointIndex, -1);
  // Thigh's page: its start marker is the trial's first.
  EXPECT_EQ(Choice("P1"), 0);
  EXPECT_FALSE(Shows("joint_position"));
}

}  // namespace
}  // namespace apptest
