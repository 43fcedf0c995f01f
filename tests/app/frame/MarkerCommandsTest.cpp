// Adding and deleting markers and analog channels of the current trial.
#include <filesystem>

#include "TrialEditSupport.h"
#include "app/frame/CommandIds.h"
#include "platform/Text8.h"
#include "shape/StickStructure.h"

namespace apptest {
namespace {

class MarkerCommands : public TrialEditTest {
 protected:
  // Marker (0-based) coordinate k at frame f, as stored.
  static double Sample(TDataFile* trial, int marker, int k, int f) {
    return trial->points->Get(marker * trial->GetDimension() + k, f);
  }
  // The text of the Log page.
  std::string LogPage() const { return frame->m_logText->GetValue().utf8_string(); }
};

TEST_F(MarkerCommands, DefaultNamesCountOnFromTheTrial) {
  myGLCanvas* canvas = AddEditCanvas(12, 0);
  TDataFile* trial = Trial(canvas);
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "Knee"));
  EXPECT_EQ(shown.title, "Create a new marker");
  EXPECT_EQ(shown.message, "Enter marker name");
  EXPECT_EQ(shown.text, "Marker 13");
  ASSERT_EQ(trial->GetNumPoints(), 13);
  EXPECT_EQ(PointLabels(trial).back(), "Knee");
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Sample(trial, 12, k, 7), 0.0);
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_EQ(canvas->GetUndoLabel(), "Add Marker");
  EXPECT_TRUE(TreeShows(canvas));

  // A trial without channels gets its first one, as long as the trial's frames; the trial
  // numbers that first label.
  ForgetPanes();
  wxTEST_DIALOG(Command(kIdAddAnalogChannel), EnterName(shown, "EMG"));
  EXPECT_EQ(shown.title, "Create a new analog channel");
  EXPECT_EQ(shown.message, "Enter analog channel name");
  EXPECT_EQ(shown.text, "Channel 1");
  EXPECT_EQ(ChannelLabels(trial), std::vector<std::string>{"EMG1"});
  EXPECT_EQ(trial->analog->GetCols(), 20);
  EXPECT_EQ(canvas->GetUndoLabel(), "Add Analog Channel");
  EXPECT_TRUE(TreeShows(canvas));
}

TEST_F(MarkerCommands, AnEmptyNameOrCancelChangesNothing) {
  myGLCanvas* canvas = AddEditCanvas(3, 2);
  TDataFile* trial = Trial(canvas);
  for (const char* answer : {"", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(answer ? "empty" : "cancel");
    CapturedLog().clear();
    wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, answer));
    EXPECT_TRUE(Logged("Unable to create a new marker!"));
    CapturedLog().clear();
    wxTEST_DIALOG(Command(kIdAddAnalogChannel), EnterName(shown, answer));
    EXPECT_TRUE(CapturedLog().empty());  // silent for a channel
  }
  EXPECT_EQ(trial->GetNumPoints(), 3);
  EXPECT_EQ(trial->GetChannelCount(), 2);
  EXPECT_EQ(canvas->GetUndoCount(), 0);
  EXPECT_FALSE(Motion(canvas)->IsModified());
}

TEST_F(MarkerCommands, LongNamesAreCutToSeventyNineBytesOnACharacterBoundary) {
  myGLCanvas* canvas = AddEditCanvas(3, 1);
  std::string name;
  for (int i = 0; i < 50; ++i) name += "\xC3\xA9";  // 100 bytes of e-acute
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, name.c_str()));
  wxTEST_DIALOG(Command(kIdAddAnalogChannel), EnterName(shown, name.c_str()));
  for (const std::string& stored :
       {PointLabels(Trial(canvas)).back(), ChannelLabels(Trial(canvas)).back()}) {
    EXPECT_EQ(stored, name.substr(0, 78));
    EXPECT_TRUE(platform::IsValidUtf8(stored.c_str(), stored.size()));
  }
}

// Markers 1 and 3 selected; marker 1 is missing at frame 5. The mean is checked against the
// closed form of the samples: (100 x 0 + 10 k + f + 1 + 100 x 2 + 10 k + f + 1) / 2.
TEST_F(MarkerCommands, TwoSelectedMarkersGiveTheirMeanMissingWhereEitherIs) {
  myGLCanvas* canvas = AddEditCanvas(3, 0);
  TDataFile* trial = Trial(canvas);
  const double invalid = trial->invalidValue;
  for (int k = 0; k < 3; ++k) trial->points->Set(k, 5, invalid);
  canvas->SelectMarker(1, false, false, "");
  canvas->SelectMarker(3, true, false, "");
  // The name of an older marker: the mean still goes into the new, last one.
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "M1"));
  ASSERT_EQ(trial->GetNumPoints(), 4);
  EXPECT_EQ(PointLabels(trial), (std::vector<std::string>{"M1", "M2", "M3", "M1"}));
  for (int f = 0; f < 20; ++f)
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << "frame " << f << " axis " << k);
      EXPECT_EQ(Sample(trial, 3, k, f), f == 5 ? invalid : 100 + 10 * k + f + 1);
      if (f != 5) {
        EXPECT_EQ(Sample(trial, 0, k, f), 10 * k + f + 1);  // the older M1 kept
      }
    }
  // The new marker joins the display structure on its own.
  ASSERT_NE(Motion(canvas)->structure, nullptr);
  wxArrayString segments;
  Motion(canvas)->structure->GetSegmentTexts(segments);
  ASSERT_FALSE(segments.empty());
  EXPECT_EQ(segments.Last(), "4");

  // One selected marker: an all-zero marker, and no display entry for it.
  canvas->SelectMarker(2, false, false, "");
  const size_t entries = segments.size();
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "Lone"));
  ASSERT_EQ(trial->GetNumPoints(), 5);
  for (int f : {0, 5, 19}) EXPECT_EQ(Sample(trial, 4, 1, f), 0.0);
  Motion(canvas)->structure->GetSegmentTexts(segments);
  EXPECT_EQ(segments.size(), entries);
}

// Each chosen label is looked up again: choosing the second and third of three "A" markers
// removes the first two, so the one that remains is the last (its samples say so).
TEST_F(MarkerCommands, DeletingFindsEachChosenLabelAgain) {
  myGLCanvas* canvas = AddEditCanvas(4, 4);
  TDataFile* trial = Trial(canvas);
  for (int i : {0, 1, 3}) {
    ASSERT_TRUE(trial->RenamePoint(i, "A", nullptr, nullptr));
    trial->SetChannelInfo("A", i, nullptr, nullptr);
  }
  wxTEST_DIALOG(Command(kIdDeleteMarkers), ChooseEntries(shown, {1, 3}));
  EXPECT_EQ(shown.title, "Delete markers");
  EXPECT_EQ(shown.message, "Select one or more markers");
  EXPECT_EQ(shown.offered, (std::vector<std::string>{"A", "A", "M3", "A"}));
  EXPECT_EQ(PointLabels(trial), (std::vector<std::string>{"M3", "A"}));
  EXPECT_EQ(Sample(trial, 1, 0, 0), 301);
  EXPECT_EQ(canvas->GetUndoLabel(), "Delete Marker");
  EXPECT_TRUE(Motion(canvas)->IsModified());
  EXPECT_TRUE(TreeShows(canvas));

  wxTEST_DIALOG(Command(kIdDeleteAnalogChannels), ChooseEntries(shown, {1, 3}));
  EXPECT_EQ(shown.title, "Delete analog channels");
  EXPECT_EQ(shown.message, "Select one or more analog channel");
  EXPECT_EQ(ChannelLabels(trial), (std::vector<std::string>{"A3", "A"}));
  EXPECT_EQ(trial->analog->Get(1, 0), 4000);
  EXPECT_EQ(canvas->GetUndoLabel(), "Delete Analog Channel");
}

// A label ending in a character beyond ASCII, in UTF-8 or in Latin-1 (shown converted), is
// looked up as the trial holds it: never shortened to the label of another marker.
TEST_F(MarkerCommands, ALabelEndingBeyondAsciiDeletesThatMarkerOnly) {
  for (const char* label : {"Kn\xC3\xA9", "Kn\xE9"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(label)));
    myGLCanvas* canvas = AddEditCanvas(3, 3);
    TDataFile* trial = Trial(canvas);
    ASSERT_TRUE(trial->RenamePoint(0, "Kn", nullptr, nullptr));
    ASSERT_TRUE(trial->RenamePoint(1, label, nullptr, nullptr));
    trial->SetChannelInfo("Kn", 0, nullptr, nullptr);
    trial->SetChannelInfo(label, 1, nullptr, nullptr);
    wxTEST_DIALOG(Command(kIdDeleteMarkers), ChooseEntries(shown, {1}));
    EXPECT_EQ(shown.offered[1], "Kn\xC3\xA9");
    EXPECT_EQ(PointLabels(trial), (std::vector<std::string>{"Kn", "M3"}));
    wxTEST_DIALOG(Command(kIdDeleteAnalogChannels), ChooseEntries(shown, {1}));
    EXPECT_EQ(ChannelLabels(trial), (std::vector<std::string>{"Kn", "A3"}));
  }
}

TEST_F(MarkerCommands, TheLastMarkerOrChannelStays) {
  myGLCanvas* canvas = AddEditCanvas(2, 2);
  TDataFile* trial = Trial(canvas);
  // Everything chosen: all but the one found last go, and the trial says why on the Log page.
  wxTEST_DIALOG(Command(kIdDeleteAnalogChannels), ChooseEntries(shown, {0, 1}));
  EXPECT_EQ(ChannelLabels(trial), std::vector<std::string>{"A2"});
  wxTEST_DIALOG(Command(kIdDeleteMarkers), ChooseEntries(shown, {0, 1}));
  EXPECT_EQ(PointLabels(trial), std::vector<std::string>{"M2"});
  std::cout.flush();
  EXPECT_NE(LogPage().find("Invalid col number\n"), std::string::npos) << LogPage();

  // Only the last one chosen: nothing is removed and nothing refreshed; the undo point and the
  // modified mark remain.
  Motion(canvas)->SetModified(false);
  ForgetPanes();
  const int undo = canvas->GetUndoCount();
  wxTEST_DIALOG(Command(kIdDeleteMarkers), ChooseEntries(shown, {0}));
  EXPECT_EQ(trial->GetNumPoints(), 1);
  EXPECT_FALSE(TreeShows(canvas));
  EXPECT_EQ(canvas->GetUndoCount(), undo + 1);
  EXPECT_TRUE(Motion(canvas)->IsModified());
}

TEST_F(MarkerCommands, CancelOrAnEmptyChoiceDeletesNothing) {
  myGLCanvas* canvas = AddEditCanvas(3, 3);
  for (int id : {kIdDeleteMarkers, kIdDeleteAnalogChannels}) {
    wxTEST_DIALOG(Command(id), ChooseEntries(shown, {0}, true));
    wxTEST_DIALOG(Command(id), ChooseEntries(shown, {}));
  }
  EXPECT_EQ(Trial(canvas)->GetNumPoints(), 3);
  EXPECT_EQ(Trial(canvas)->GetChannelCount(), 3);
  EXPECT_EQ(canvas->GetUndoCount(), 0);
  EXPECT_FALSE(Motion(canvas)->IsModified());
}

// The published sample: point 0 is missing at frame 0 and present at frame 16.
TEST_F(MarkerCommands, MeanOfTwoSampleMarkersEndToEnd) {
  const std::filesystem::path sample =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample02" / "pc_real.c3d";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "no sample data at " << sample;
  myGLCanvas* canvas = AddBoundCanvas(sample.string());
  TDataFile* trial = Trial(canvas);
  const int n = trial->GetNumPoints();
  const double invalid = trial->invalidValue;
  auto missing = [&](int marker, int f) {
    for (int k = 0; k < 3; ++k)
      if (Sample(trial, marker, k, f) != invalid) return false;
    return true;
  };
  ASSERT_TRUE(missing(0, 0));
  ASSERT_FALSE(missing(0, 16));
  ASSERT_FALSE(missing(1, 16));
  canvas->SelectMarker(1, false, false, "");
  canvas->SelectMarker(2, true, false, "");
  wxTEST_DIALOG(Command(kIdAddMarker), EnterName(shown, "Mean"));
  ASSERT_EQ(trial->GetNumPoints(), n + 1);
  EXPECT_TRUE(missing(n, 0));
  for (int k = 0; k < 3; ++k)
    EXPECT_DOUBLE_EQ(Sample(trial, n, k, 16),
                     (Sample(trial, 0, k, 16) + Sample(trial, 1, k, 16)) / 2);
}

}  // namespace
}  // namespace apptest
