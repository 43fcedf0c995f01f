// New model > Hanavan model with the program's own Hanavan.zlt: its questions answered by the
// test, the measurement file it leaves, and the segment parameters the model takes from it.
#include <wx/choicdlg.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "C3DFile/C3DGroup.h"
#include "FileSizeLimit.h"
#include "ModelCommandsSupport.h"
#include "host/HostData.h"
#include "plot/page/MyPlotC3D.h"
#include "model/ModelRecords.h"
#include "model/SegmentParameters.h"

namespace apptest {
namespace {

// Which measurement each question asks for: the slots of the measurement table that the
// Hanavan solids read, by the name and unit the questions give them.
const std::map<std::string, int> kSlots = {
    {"body mass (kg)", 40},
    {"head height, chin to crown (m)", 8},
    {"upper trunk length (m)", 10},
    {"middle trunk length (m)", 11},
    {"lower trunk length (m)", 12},
    {"head girth (m)", 25},
    {"chest girth at the armpits (m)", 26},
    {"chest girth at breastbone tip (m)", 27},
    {"waist girth at the navel (m)", 28},
    {"hip girth at the hip joints (m)", 29},
    {"trunk width at the armpits (m)", 35},
    {"trunk width at breastbone tip (m)", 36},
    {"trunk width at the navel (m)", 37},
    {"trunk width at hip joints (m)", 38},
    {"upper arm length (m)", 4},
    {"forearm length (m)", 2},
    {"shank length (m)", 6},
    {"foot length (m)", 5},
    {"hand length (m)", 1},
    {"hand girth (m)", 13},
    {"wrist girth (m)", 14},
    {"elbow girth (m)", 16},
    {"arm girth at the armpit (m)", 17},
    {"thigh length (m)", 7},
    {"thigh girth at crotch (m)", 24},
    {"thigh width at crotch (m)", 34},
    {"knee girth (m)", 23},
    {"girth above ankle bones (m)", 21},
    {"girth at ankle bones (m)", 18},
    {"foot girth at the ball (m)", 19},
    {"foot girth at toe roots (m)", 20},
    {"foot width at the ball (m)", 32},
    {"foot width at toe roots (m)", 33},
};

// The slots that follow the side (the left side's are 41 further on).
bool Sided(int slot) {
  for (int s : {1, 7, 13, 14, 16, 17, 18, 19, 20, 21, 23, 24, 32, 33, 34})
    if (slot == s) return true;
  return false;
}

// A plausible adult: metres and kilograms.
std::map<int, double> Subject() {
  return {{1, 0.19},  {2, 0.26},  {4, 0.30},  {5, 0.26},  {6, 0.42},  {7, 0.43},  {8, 0.23},
          {10, 0.18}, {11, 0.20}, {12, 0.17}, {13, 0.21}, {14, 0.17}, {16, 0.26}, {17, 0.30},
          {18, 0.25}, {19, 0.24}, {20, 0.22}, {21, 0.22}, {23, 0.38}, {24, 0.56}, {25, 0.57},
          {26, 0.96}, {27, 0.90}, {28, 0.82}, {29, 0.98}, {32, 0.10}, {33, 0.09}, {34, 0.18},
          {35, 0.34}, {36, 0.30}, {37, 0.29}, {38, 0.34}, {40, 72.5}};
}

// What a box showed: its caption (a question's window title) or message (a message box), and
// the answer line a question proposed.
struct Shown {
  std::string caption, text;
  size_t logged = 0;  // the log's lines written out when the box opened
};

// Answers every box the command and the script open, in turn: the model type, then the
// script's questions and messages. A question is answered with a fixed text, or filled with the
// subject's value of the measurement its answer line names: alternately the number alone (typed
// over the proposal) and the proposal's "name (unit) = " followed by the number.
class ScriptedBoxes : public wxModalDialogHook {
 public:
  struct Answer {
    int id = wxID_OK;   // the button; wxID_CANCEL cancels a question
    std::string text;   // a fixed answer to a question
    bool fill = false;  // answer with the subject's value
  };
  std::deque<Answer> answers;
  std::vector<Shown> shown;
  std::map<int, double> right, left;  // the values of fill, by slot

  ScriptedBoxes() { Register(); }
  ~ScriptedBoxes() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog)) {
      choice->SetSelection(3);  // "Hanavan model"
      return wxID_OK;
    }
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected box " << dialog->GetTitle();
      return wxID_CANCEL;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      shown.push_back({box->GetMessage().utf8_string(), std::string(), CapturedLog().size()});
      return answer.id;
    }
    auto* question = dynamic_cast<wxTextEntryDialog*>(dialog);
    if (!question) {
      ADD_FAILURE() << "unexpected box " << dialog->GetTitle();
      return wxID_CANCEL;
    }
    const std::string caption = question->GetTitle().utf8_string();
    const std::string proposal = question->GetValue().utf8_string();
    shown.push_back({caption, proposal, CapturedLog().size()});
    if (answer.id != wxID_OK) return answer.id;
    question->SetValue(wxString::FromUTF8(answer.fill ? Filled(proposal) : answer.text));
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

 private:
  // The subject's value for the field that the proposal "[side ]name (unit) = [value]" names.
  std::string Filled(const std::string& proposal) {
    const size_t equals = proposal.find(" = ");
    if (equals == std::string::npos) {
      ADD_FAILURE() << "an answer line without its field's name: " << proposal;
      return std::string();
    }
    std::string name = proposal.substr(0, equals);
    bool leftSide = false;
    for (const char* side : {"right ", "left "}) {
      if (name.rfind(side, 0) == 0) {
        leftSide = side[0] == 'l';
        name = name.substr(std::strlen(side));
      }
    }
    const auto slot = kSlots.find(name);
    if (slot == kSlots.end()) {
      ADD_FAILURE() << "a field of unknown meaning: " << name;
      return std::string();
    }
    const std::string value = std::to_string((leftSide ? left : right).at(slot->second));
    return ++filled_ % 2 ? value : proposal.substr(0, equals + 3) + value;
  }
  int filled_ = 0;
};

// The doubles of a measurement file after its marker; empty when it has none.
std::vector<double> ReadMeasurements(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<double> values;
  double v;
  if (!in.read(reinterpret_cast<char*>(&v), 8) || v != 1234.56789) return values;
  while (in.read(reinterpret_cast<char*>(&v), 8)) values.push_back(v);
  return values;
}

class HanavanScript : public ModelCommandsTest {
 protected:
  void SetUp() override {
    ModelCommandsTest::SetUp();
    ModelScriptRun() = savedRunner;  // the program's own: the frame's script runner
    std::filesystem::copy_file(HANAVAN_SCRIPT, install + "/Hanavan.zlt");
    user = frame->m_userDir.utf8_string();
    result = user + "/currentModel.hb";
    last = user + "/lastHanavanSubject.hb";
    // The user folder outlives the frames of this program: no subject of another test.
    std::filesystem::remove(result);
    std::filesystem::remove(last);
  }

  // New model > Hanavan model with the boxes answered as given; the trial's model.
  C3DModel* NewHanavanModel(myGLCanvas* canvas, ScriptedBoxes& boxes) {
    if (Model(canvas)) answers = {wxYES};
    CapturedLog().clear();
    frame->m_logText->Clear();
    Command(kIdNewModel);
    EXPECT_TRUE(boxes.answers.empty()) << boxes.answers.size() << " answers left";
    return Model(canvas);
  }

  // Each Hanavan segment type, on a segment of each side, takes the parameters that the
  // measurements of the file give it (the solids themselves are checked in the model's suite),
  // and the sixteen segments of a body weigh its mass.
  void ExpectSegments(myGLCanvas* canvas, const std::vector<double>& H) {
    C3DModel* model = Model(canvas);
    double total = 0;
    for (bool left : {false, true}) {
      for (int type = 0; type < 10; ++type) {
        SCOPED_TRACE("type " + std::to_string(type) + (left ? " left" : " right"));
        ASSERT_TRUE(model->AddSegment(1, 2, 3, Trial(canvas), 0));
        TModelBody* body = model->Bodies[model->SegmentCount - 1];
        body->Left = left;
        model->SetSegmentParameters(body, type);
        double mass, cg, ixx, iyy, izz, r1, r2, length;
        ASSERT_TRUE(ComputeSegmentParameters(type, kHanavanModel, model->TotalMass, &mass, &cg,
                                             &ixx, &iyy, &izz, &r1, &r2, &length, H.data(),
                                             int(H.size()), left));
        EXPECT_EQ(body->Mass, mass);
        EXPECT_EQ(body->CG, cg);
        EXPECT_EQ(body->Ixx, ixx);
        EXPECT_EQ(body->Iyy, iyy);
        EXPECT_EQ(body->Izz, izz);
        EXPECT_EQ(body->Long, length);
        if (!left || type >= 4) total += body->Mass * model->TotalMass;
      }
    }
    EXPECT_NEAR(total, model->TotalMass, 1e-9 * model->TotalMass);
  }

  // The trial records its subject's body mass in that parameter, as a capture system does.
  static void RecordBodyMass(myGLCanvas* canvas, const char* group, const char* name, float mass) {
    TDataFile* trial = Trial(canvas);
    ASSERT_FALSE(trial->FindGroup(group));
    ASSERT_TRUE(trial->AddGroup(group, 60, false));
    const unsigned char one[1] = {1};
    ASSERT_TRUE(trial->FindGroup(group)->AddParam(new TC3DParam(name, 4, one, 1, &mass, 1, false)));
  }

  std::string user, result, last;
};

// The questions of one side, in order: 18 of the head, the trunk and the limb lengths, then 15
// of the arm, the leg and the foot, asked once for each side measured.
constexpr int kSharedQuestions = 18, kSideQuestions = 15;

// One side: a question for each measurement, each named with its unit in its answer line; the
// side's values used for both; 41 values, the body mass last; the next run offers them again.
TEST_F(HanavanScript, OneSideForBoth) {
  myGLCanvas* canvas = OpenBareLeg();
  ScriptedBoxes boxes;
  boxes.right = Subject();
  boxes.answers.push_back({wxID_NO});
  for (int q = 0; q < kSharedQuestions + kSideQuestions; ++q)
    boxes.answers.push_back({wxID_OK, "", true});
  C3DModel* model = NewHanavanModel(canvas, boxes);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->Type, 4);
  EXPECT_TRUE(CapturedLog().empty()) << CapturedLog().front();
  ASSERT_EQ(boxes.shown.size(), 1u + kSharedQuestions + kSideQuestions);
  EXPECT_EQ(boxes.shown[1].caption, "Hanavan model - body mass (kg)");
  EXPECT_EQ(boxes.shown[1].text, "body mass (kg) = ");  // a first subject: no value proposed
  EXPECT_EQ(boxes.shown[1 + kSharedQuestions].caption, "Hanavan model - hand length (m)");
  for (const Shown& question : boxes.shown) {
    // The whole answer line, with a value of up to 6 characters, shows in the question's
    // 300-pixel field (about 42 characters): no part of the name scrolls out of sight.
    EXPECT_LE(question.text.size() + 6, 42u) << question.text;
  }

  const std::vector<double> H = ReadMeasurements(result);
  ASSERT_EQ(H.size(), 41u);
  std::map<int, double> subject = Subject();
  for (int k = 0; k < 41; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(H[k], subject.count(k) ? subject[k] : -1.0);
  }
  EXPECT_EQ(model->HanavanSize, 41);
  EXPECT_DOUBLE_EQ(model->TotalMass, 72.5);
  ExpectSegments(canvas, H);

  // The last subject is offered again; a cancel keeps nothing of this run: the model made
  // before stays, measurements and segments.
  const int segments = model->SegmentCount;
  boxes.answers = {{wxID_NO}, {wxID_OK, "", true}, {wxID_CANCEL}};
  boxes.shown.clear();
  EXPECT_EQ(NewHanavanModel(canvas, boxes), model);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[1].text, "body mass (kg) = 72.5");
  EXPECT_EQ(boxes.shown[2].text, "head height, chin to crown (m) = 0.23");
  EXPECT_EQ(model->Type, 4);
  EXPECT_EQ(model->HanavanSize, 41);
  EXPECT_EQ(model->SegmentCount, segments);
}

// The body mass proposed is the one the trial records for its subject, before the last
// subject's; a trial that records none (or 0) proposes the last subject's.
TEST_F(HanavanScript, TheTrialsBodyMassIsProposed) {
  {
    std::ofstream earlier(last, std::ios::binary);
    const double marker = 1234.56789;
    earlier.write(reinterpret_cast<const char*>(&marker), 8);
    for (int k = 0; k < 41; ++k) {
      const double value = k == 40 ? 72.5 : 0.3;
      earlier.write(reinterpret_cast<const char*>(&value), 8);
    }
  }
  struct Case {
    const char* group;
    const char* name;
    float mass;
    const char* proposed;
  };
  const Case cases[] = {{"SUBJECT", "WEIGHT", 82.7f, "body mass (kg) = 82.7"},
                        {"PROCESSING", "Bodymass", 64.25f, "body mass (kg) = 64.25"},
                        {"SUBJECT", "WEIGHT", 0.0f, "body mass (kg) = 72.5"},
                        {nullptr, nullptr, 0.0f, "body mass (kg) = 72.5"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    myGLCanvas* canvas = OpenBareLeg("trial" + std::to_string(++n));
    if (c.group) ASSERT_NO_FATAL_FAILURE(RecordBodyMass(canvas, c.group, c.name, c.mass));
    ScriptedBoxes boxes;
    boxes.answers = {{wxID_NO}, {wxID_CANCEL}};
    NewHanavanModel(canvas, boxes);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, c.proposed);
  }
}

// With two trials open and the first one's page shown (or a plot page of its own), the
// measurements are asked for the first, whichever was opened last: its body mass is proposed,
// and it stays the trial of the scripts; neither trial gets an undo step, the data tree is left
// as it was, and the trial opened last is not touched. So from New Model and from the Model page's
// type.
TEST_F(HanavanScript, MeasuresTheTrialOfThePageShownNotTheLastOne) {
  const struct {
    const char* name;
    bool plotShown, fromModelPage;
  } cases[] = {{"New Model on its 3D page", false, false},
               {"New Model on its plot page", true, false},
               {"Model type on its 3D page", false, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    myGLCanvas* first = OpenBareLeg("first" + std::to_string(++n));
    ASSERT_NO_FATAL_FAILURE(RecordBodyMass(first, "SUBJECT", "WEIGHT", 82.7f));
    wxWindow* shown = first;
    if (c.plotShown) {
      wxArrayInt points, channels;
      points.Add(0);
      wxArrayString files;
      files.Add(first->GetFileName());
      shown = new MyPlotC3D(book, first, points, channels, files, files, 0);
      book->AddPage(shown, "Plot");
    }
    myGLCanvas* opened = OpenBareLeg("last" + std::to_string(n));
    book->SetSelection(book->GetPageIndex(shown));
    ASSERT_EQ(frame->GetCurrentCanvas(), first);
    const int firstSteps = first->GetUndoCount(), lastSteps = opened->GetUndoCount();
    myGLCanvas* treeCanvas = frame->m_treeCanvas;

    ScriptedBoxes boxes;
    boxes.answers = {{wxID_NO}, {wxID_CANCEL}};
    if (c.fromModelPage) {
      ASSERT_TRUE(Motion(first)->CreateModel(wxString()));
      frame->FillModelPage();
      ASSERT_TRUE(Shows("Model_type"));
      Page()->ChangePropertyValue("Model_type", wxVariant(4L));
    } else {
      NewHanavanModel(first, boxes);
    }
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "body mass (kg) = 82.7");
    EXPECT_EQ(first->GetUndoCount(), firstSteps);
    EXPECT_EQ(opened->GetUndoCount(), lastSteps);
    EXPECT_EQ(HostGetCurrentData(), Trial(first));
    EXPECT_EQ(frame->m_treeCanvas, treeCanvas);
    EXPECT_EQ(book->GetSelection(), book->GetPageIndex(shown));
    EXPECT_EQ(Model(first) != nullptr, c.fromModelPage);
    EXPECT_FALSE(Model(opened));
  }
}

// After a run on the page shown, the script host's current trial is that page's; once the page
// is closed a later user script works on the trial of the last page left (as every script run
// does), and with no page left on none, never on a closed page's freed trial (the sanitizers
// would say so).
TEST_F(HanavanScript, AScriptAfterTheMeasuredPageIsClosedReadsALiveTrial) {
  myGLCanvas* first = OpenBareLeg("first");
  myGLCanvas* opened = OpenBareLeg("last");
  book->SetSelection(book->GetPageIndex(first));
  ScriptedBoxes boxes;
  boxes.answers = {{wxID_NO}, {wxID_CANCEL}};
  NewHanavanModel(first, boxes);
  ASSERT_EQ(HostGetCurrentData(), Trial(first));
  answers = {wxNO, wxNO};  // whatever the close asks about keeping changes
  ASSERT_TRUE(ClosePage(book, first));
  answers.clear();
  const std::string script = scratch + "/frames.zlt";
  std::ofstream(script) << "PROCEDURE MAIN()\n  PRINT 'frames ', GetLastFrame(), ENDL;\nEND;\n";
  frame->m_logText->Clear();
  EXPECT_TRUE(frame->RunScript(script, false));
  EXPECT_EQ(HostGetCurrentData(), Trial(opened));
  EXPECT_TRUE(InLogPage("frames " + std::to_string(Trial(opened)->lastFrame)))
      << frame->m_logText->GetValue();
  // The last page closed too: no trial at all.
  answers = {wxNO, wxNO};
  ASSERT_TRUE(ClosePage(book, opened));
  answers.clear();
  frame->m_logText->Clear();
  EXPECT_TRUE(frame->RunScript(script, false));
  EXPECT_EQ(HostGetCurrentData(), nullptr);
  EXPECT_TRUE(InLogPage("frames 0")) << frame->m_logText->GetValue();
}

// Both sides: the side's own questions twice, named for their side; 82 values, each side's
// segments from its own.
TEST_F(HanavanScript, BothSides) {
  myGLCanvas* canvas = OpenBareLeg();
  ScriptedBoxes boxes;
  boxes.right = Subject();
  boxes.left = Subject();
  for (auto& [slot, value] : boxes.left)
    if (Sided(slot)) value *= 1.05;
  boxes.answers.push_back({wxID_YES});
  for (int q = 0; q < kSharedQuestions + 2 * kSideQuestions; ++q)
    boxes.answers.push_back({wxID_OK, "", true});
  C3DModel* model = NewHanavanModel(canvas, boxes);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->Type, 4);
  ASSERT_EQ(boxes.shown.size(), 1u + kSharedQuestions + 2 * kSideQuestions);
  EXPECT_EQ(boxes.shown[1 + kSharedQuestions].caption, "Hanavan model - right hand length (m)");
  EXPECT_EQ(boxes.shown[2 + kSharedQuestions].text, "left hand length (m) = ");
  for (const Shown& question : boxes.shown) EXPECT_LE(question.text.size() + 6, 42u) << question.text;

  const std::vector<double> H = ReadMeasurements(result);
  ASSERT_EQ(H.size(), 82u);
  for (int k = 0; k < 41; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(H[k], boxes.right.count(k) ? boxes.right[k] : -1.0);
    EXPECT_DOUBLE_EQ(H[41 + k], boxes.left.count(k) ? boxes.left[k] : -1.0);
  }
  EXPECT_EQ(model->HanavanSize, 82);
  EXPECT_DOUBLE_EQ(model->TotalMass, 72.5);
  ExpectSegments(canvas, H);
}

// A log that writes its messages out only when flushed, into the captured log, as the window's
// log shows them in a box only at the next idle moment.
class HeldLog : public wxLog {
 public:
  HeldLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~HeldLog() override {
    Flush();
    wxLog::SetActiveTarget(previous_);
  }
  void Flush() override {
    for (const std::string& line : held_) CapturedLog().push_back(line);
    held_.clear();
  }

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& text) override {
    held_.push_back(text.utf8_string());
  }

 private:
  wxLog* previous_;
  std::vector<std::string> held_;
};

// A cancelled question, the first one included, leaves everything as the command found it: on a
// trial without a model (which then has none, so that the next New Model asks nothing) and on
// one with a model and an undo step (its model, type and segments, its undo list, its model tree
// and page stay), from New Model and from the Model page's type. Nothing is said either, not even
// where a snapshot could not be written (a file-size limit): the run takes none. A cancel used to
// leave an empty free model and an undo step named after the script, and the page's type then
// showed none.
TEST_F(HanavanScript, ACancelLeavesTheTrialAsItWas) {
  myGLCanvas* bare = OpenBareLeg();
  myGLCanvas* leg = OpenLeg();
  C3DModel* model = Model(leg);
  ASSERT_TRUE(leg->PushUndo("Add Marker"));
  const int type = model->Type, segments = model->SegmentCount;
  std::vector<std::string> tree;
  std::string shownType;
  ScriptedBoxes boxes;
  {
    // The program's log keeps its messages for a box at the next idle moment, as the window's
    // log does.
    HeldLog held;
    FileSizeLimit limit;
    book->SetSelection(book->GetPageIndex(bare));
    boxes.answers = {{wxID_CANCEL}};  // the first question, whether both sides are measured
    EXPECT_FALSE(NewHanavanModel(bare, boxes));
    // No model, no question about one.
    boxes.answers = {{wxID_NO}, {wxID_CANCEL}};
    EXPECT_FALSE(NewHanavanModel(bare, boxes));
    EXPECT_TRUE(questions.empty());

    book->SetSelection(book->GetPageIndex(leg));
    frame->UpdateModelTree(Motion(leg));
    frame->FillModelPage();
    tree = TreeTexts();
    shownType = Value("Model_type");
    boxes.answers = {{wxID_YES}, {wxID_OK, "80"}, {wxID_CANCEL}};
    EXPECT_EQ(NewHanavanModel(leg, boxes), model);
    frame->FillModelPage();
    ASSERT_TRUE(Shows("Model_type"));
    boxes.answers = {{wxID_NO}, {wxID_CANCEL}};
    Page()->ChangePropertyValue("Model_type", wxVariant(4L));
  }
  EXPECT_EQ(boxes.shown.size(), 8u);
  EXPECT_TRUE(boxes.answers.empty());
  for (const Shown& box : boxes.shown) EXPECT_EQ(box.logged, 0u) << box.caption;
  EXPECT_TRUE(CapturedLog().empty()) << CapturedLog().front();
  EXPECT_FALSE(InLogPage("hanavan database"));
  EXPECT_FALSE(Model(bare));
  EXPECT_EQ(bare->GetUndoCount(), 0);
  EXPECT_FALSE(Motion(bare)->IsModified());
  EXPECT_EQ(Model(leg), model);
  EXPECT_EQ(model->Type, type);
  EXPECT_EQ(model->SegmentCount, segments);
  EXPECT_EQ(leg->GetUndoCount(), 1);
  EXPECT_EQ(leg->GetUndoLabel(), "Add Marker");
  EXPECT_EQ(TreeTexts(), tree);
  EXPECT_EQ(Value("Model_type"), shownType);
}

// A value that cannot be the measurement is refused with a message that names the field, and
// the question comes back with what was typed; a cancel then leaves no measurement file (not even
// an earlier subject's) and no model, without a message: a cancel is no error.
TEST_F(HanavanScript, RefusedValuesThenCancel) {
  myGLCanvas* canvas = OpenBareLeg();
  {
    std::ofstream earlier(result, std::ios::binary);
    const double marker = 1234.56789, value = 0.5;
    earlier.write(reinterpret_cast<const char*>(&marker), 8);
    for (int k = 0; k < 41; ++k) earlier.write(reinterpret_cast<const char*>(&value), 8);
  }
  ScriptedBoxes boxes;
  boxes.right = Subject();
  boxes.answers.push_back({wxID_NO});
  const struct {
    const char* answer;
    const char* message;
  } refused[] = {
      {"body mass (kg) = 0", "The value of \"body mass (kg)\" must be above 0: 0."},
      {"-70", "The value of \"body mass (kg)\" must be above 0: -70."},
      {"seventy", "The value of \"body mass (kg)\" is not a number: \"seventy\"."},
      {"70,5 kg", "The value of \"body mass (kg)\" is not a number: \"70,5 kg\"."},
      {"body mass (kg) = ", "No value was typed for \"body mass (kg)\"."},
  };
  for (const auto& r : refused) {
    boxes.answers.push_back({wxID_OK, r.answer});
    boxes.answers.push_back({wxID_OK});  // the message
  }
  boxes.answers.push_back({wxID_OK, "body mass (kg) = 70,5"});  // a decimal comma is taken
  // On to the width at the navel, whose waist girth is 0.82 m: no ellipse of that girth is 0.6 m
  // wide.
  for (int q = 1; q < 12; ++q) boxes.answers.push_back({wxID_OK, "", true});
  boxes.answers.push_back({wxID_OK, "0.6"});
  boxes.answers.push_back({wxID_OK});
  boxes.answers.push_back({wxID_CANCEL});
  EXPECT_FALSE(NewHanavanModel(canvas, boxes));
  EXPECT_FALSE(InLogPage("hanavan database"));
  EXPECT_TRUE(CapturedLog().empty()) << "a box to click away: " << CapturedLog().front();
  EXPECT_FALSE(std::filesystem::exists(result));
  EXPECT_FALSE(std::filesystem::exists(last));
  const size_t firstAfter = 1 + 2 * std::size(refused) + 1;
  ASSERT_EQ(boxes.shown.size(), firstAfter + 11 + 3);
  for (size_t i = 0; i < std::size(refused); ++i) {
    SCOPED_TRACE(refused[i].answer);
    EXPECT_EQ(boxes.shown[2 + 2 * i].caption, std::string("Hanavan model\n") + refused[i].message);
    // Offered again as typed, under the field's name.
    const std::string typed = refused[i].answer;
    EXPECT_EQ(boxes.shown[3 + 2 * i].text,
              typed.find('=') == std::string::npos ? "body mass (kg) = " + typed : typed);
  }
  EXPECT_EQ(boxes.shown[firstAfter].caption, "Hanavan model - head height, chin to crown (m)");
  EXPECT_EQ(boxes.shown[firstAfter + 11].caption, "Hanavan model - trunk width at the navel (m)");
  EXPECT_EQ(boxes.shown[firstAfter + 12].caption,
            "Hanavan model\nThe value of \"trunk width at the navel (m)\" must be below 0.522, "
            "0.637 times the waist girth at the navel (m) of 0.82: 0.6.");
  EXPECT_EQ(boxes.shown[firstAfter + 13].text, "trunk width at the navel (m) = 0.6");
}

}  // namespace
}  // namespace apptest
