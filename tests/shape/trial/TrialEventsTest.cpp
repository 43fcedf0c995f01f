// The events of a trial as the panes ask for them: names in frame order, frames by name and by
// number, the event at a frame with its context and icon, the context labels and icons, and
// replacing an event by an extended event. Trials are C3D files written by the test with
// header and extended events, read back through the trial object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TrialFixture.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

namespace {

constexpr int kLeft = 0, kRight = 1, kGeneral = 2;  // the default context labels

struct Event {
  int frame;
  const char* name;
  int context;  // -1: a header event
  int icon;
};

// The fixture trial with these events, written as C3D and loaded.
void LoadWithEvents(shapeC3D& trial, const TrialFolder& dir, const std::vector<Event>& events) {
  const std::string path = dir.File("events.c3d");
  ASSERT_TRUE(WriteTrial(path));
  {
    TDataFile file(path.c_str(), false, false, 10);
    for (const Event& e : events) {
      if (e.context < 0)
        ASSERT_TRUE(file.AddEvent(e.frame, e.name));
      else
        ASSERT_TRUE(file.AddExtendedEvent(e.frame, e.name, e.context, e.icon, true));
    }
    ASSERT_TRUE(file.SaveAs(path.c_str(), kTypeC3D));
  }
  ASSERT_TRUE(trial.Load(path));
}

// What a call printed on the standard output.
class StdoutCapture {
 public:
  StdoutCapture() { testing::internal::CaptureStdout(); }
  std::string Text() { return testing::internal::GetCapturedStdout(); }
};

}  // namespace

TEST(TrialEvents, QueriesOverBothLists) {
  TrialFolder dir;
  shapeC3D trial;
  LoadWithEvents(trial, dir, {{10, "Ten", -1, 0}, {5, "Five", -1, 0}, {7, "Seven", kRight, 1}});

  wxArrayInt frames;
  EXPECT_EQ(Strings(trial.GetEventNames(&frames)),
            (std::vector<std::string>{"Five", "Seven", "Ten"}));
  EXPECT_EQ(std::vector<int>(frames.begin(), frames.end()), (std::vector<int>{5, 7, 10}));

  // Combined numbering: header events in list order, then the extended ones.
  struct {
    int index, frame, context, icon;
  } const at[] = {{0, 10, kGeneral, 0},
                  {1, 5, kGeneral, 0},
                  {2, 7, kRight, 1},
                  {3, -1, kGeneral, 0},
                  {-1, -1, kGeneral, 0}};
  for (const auto& c : at) {
    SCOPED_TRACE(c.index);
    int context = -5, icon = -5;
    EXPECT_EQ(trial.GetEventAt(c.index, &context, &icon), c.frame);
    EXPECT_EQ(context, c.context);
    EXPECT_EQ(icon, c.icon);
  }

  // By name (case ignored), by frame; a header event keeps the default context and icon.
  int context = -5, icon = -5;
  EXPECT_EQ(trial.GetEventFrame("ten", &context, &icon), 10);
  EXPECT_EQ(context, kGeneral);
  EXPECT_EQ(icon, 0);
  EXPECT_EQ(trial.GetEventFrame("SEVEN", &context, &icon), 7);
  EXPECT_EQ(context, kRight);
  EXPECT_EQ(icon, 1);
  EXPECT_EQ(trial.GetEventFrame("none"), -1);
  EXPECT_EQ(Str(trial.GetEventName(7, &context, &icon)), "Seven");
  EXPECT_EQ(context, kRight);
  EXPECT_EQ(Str(trial.GetEventName(5)), "Five");
  EXPECT_EQ(Str(trial.GetEventName(6)), "");
  EXPECT_EQ(Str(trial.GetEventName(-1)), "");
  int frame = -5, index = -5;
  EXPECT_TRUE(trial.FindExtendedEvent("seven", &frame, &index));
  EXPECT_EQ(frame, 7);
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(trial.FindExtendedEvent("Ten", &frame, &index));  // a header event

  // Positions count within the list where the event was found.
  EXPECT_EQ(trial.FindEventAtFrame(5), 1);
  EXPECT_EQ(trial.FindEventAtFrame(7, &context, &icon), 0);
  EXPECT_EQ(context, kRight);
  EXPECT_EQ(trial.FindEventAtFrame(8, &context, &icon), -1);
  EXPECT_EQ(context, kGeneral);

  // A context label the trial does not list.
  trial.data->extEvents->items[0]->SetContext("Sideways", -1);
  EXPECT_EQ(trial.GetEventAt(2, &context, &icon), 7);
  EXPECT_EQ(context, -1);

  // Context labels and icon captions are appended to what the list holds.
  wxArrayString labels;
  labels.push_back("kept");
  trial.GetLabelList(&labels);
  EXPECT_EQ(Strings(labels), (std::vector<std::string>{"kept", "Left", "Right", "General"}));
  wxArrayString icons;
  icons.push_back("kept");
  trial.GetEventIcons(&icons);
  EXPECT_EQ(Strings(icons), (std::vector<std::string>{"kept", "Icon #1", "Icon #2", "Icon #3"}));
}

TEST(TrialEvents, SharedFramesAndNoData) {
  // Two events at one frame appear under the first one's name; header events come first.
  shapeC3D shared;
  TrialFolder other;
  LoadWithEvents(shared, other, {{2, "A", -1, 0}, {2, "B", kLeft, 0}, {1, "C", kLeft, 0}});
  EXPECT_EQ(Strings(shared.GetEventNames()), (std::vector<std::string>{"C", "A", "A"}));

  // The first extended event's position counts within the extended list.
  shapeC3D mixed;
  TrialFolder third;
  LoadWithEvents(mixed, third,
                 {{1, "H1", -1, 0}, {2, "H2", -1, 0}, {3, "H3", -1, 0}, {6, "X", kLeft, 2}});
  int context = -5, icon = -5;
  EXPECT_EQ(mixed.FindEventAtFrame(6, &context, &icon), 0);
  EXPECT_EQ(context, kLeft);
  EXPECT_EQ(icon, 2);

  shapeC3D empty;
  wxArrayInt frames;
  EXPECT_TRUE(empty.GetEventNames(&frames).empty());
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(empty.GetEventFrame("A", &context, &icon), -1);
  EXPECT_EQ(context, kGeneral);
  EXPECT_EQ(empty.GetEventAt(0), -1);
  EXPECT_EQ(empty.FindEventAtFrame(2), -1);
  EXPECT_EQ(Str(empty.GetEventName(2)), "");
  EXPECT_FALSE(empty.FindExtendedEvent("A", nullptr, nullptr));
  EXPECT_FALSE(empty.SetEvent("A", "B", 1, 0, 0));
  wxArrayString out;
  empty.GetLabelList(&out);
  empty.GetEventIcons(&out);
  EXPECT_TRUE(out.empty());
}

TEST(TrialEvents, SetEventReplacesAddsAndKeepsWhatItCannotReplace) {
  TrialFolder dir;
  shapeC3D trial;
  // (A C3D header holds names of four characters.)
  LoadWithEvents(trial, dir, {{4, "Strk", -1, 0}, {4, "Off", kLeft, 0}, {6, "Toe", kLeft, 1}});
  ASSERT_FALSE(trial.data->IsModified());

  // An empty name changes nothing, not even the modified flag.
  EXPECT_FALSE(trial.SetEvent("", "New", 3, kLeft, 0));
  EXPECT_FALSE(trial.data->IsModified());

  // A header event becomes an extended event.
  EXPECT_TRUE(trial.SetEvent("strk", "Heel", 5, kRight, 2));
  EXPECT_TRUE(trial.data->IsModified());
  EXPECT_EQ(trial.data->GetEventCount(), 0);
  int context = -5, icon = -5;
  EXPECT_EQ(trial.GetEventFrame("Heel", &context, &icon), 5);
  EXPECT_EQ(context, kRight);
  EXPECT_EQ(icon, 2);

  // An extended event is replaced: the one of that name, not another event at its frame.
  trial.data->AddExtendedEvent(6, "Mid", kLeft, 0, true);
  EXPECT_TRUE(trial.SetEvent("Mid", "Late", 9, kGeneral, 0));
  EXPECT_EQ(trial.GetEventFrame("Toe"), 6);
  EXPECT_EQ(trial.GetEventFrame("Mid"), -1);
  EXPECT_EQ(trial.GetEventFrame("Late"), 9);

  // A name no event has: the new event is added.
  EXPECT_TRUE(trial.SetEvent("nothing", "Added", 2, kLeft, 1));
  EXPECT_EQ(trial.GetEventFrame("Added"), 2);

  // A frame outside the trial: false, said on the standard output, and the old event stays.
  trial.data->SetModified(false);
  StdoutCapture out;
  EXPECT_FALSE(trial.SetEvent("Toe", "Lost", 11, kRight, 2));
  EXPECT_EQ(out.Text(), "Error seting new events : Lost @ 11, contextId=1 , iconId=2\n");
  EXPECT_TRUE(trial.data->IsModified());
  EXPECT_EQ(trial.GetEventFrame("Toe", &context, &icon), 6);
  EXPECT_EQ(context, kLeft);
  EXPECT_EQ(icon, 1);
  EXPECT_EQ(trial.GetEventFrame("Lost"), -1);
  EXPECT_EQ(Strings(trial.GetEventNames()),
            (std::vector<std::string>{"Added", "Off", "Heel", "Toe", "Late"}));
}

// Gait trials repeat event names: given the old frame, only the event of that name at that
// frame is replaced, extended or header alike.
TEST(TrialEvents, SetEventAtAFrameLeavesTheOthersOfTheSameName) {
  TrialFolder dir;
  shapeC3D trial;
  LoadWithEvents(trial, dir,
                 {{2, "Strk", kLeft, 0}, {8, "Strk", kRight, 1}, {3, "TOff", -1, 0},
                  {7, "TOff", -1, 0}});
  EXPECT_TRUE(trial.SetEvent("Strk", "Strk", 5, kRight, 1, 8));
  EXPECT_TRUE(trial.SetEvent("toff", "Lift", 9, kGeneral, 0, 7));
  wxArrayInt frames;
  EXPECT_EQ(Strings(trial.GetEventNames(&frames)),
            (std::vector<std::string>{"Strk", "TOff", "Strk", "Lift"}));
  EXPECT_EQ(std::vector<int>(frames.begin(), frames.end()), (std::vector<int>{2, 3, 5, 9}));
  int context = -5, icon = -5;
  EXPECT_EQ(trial.FindEventAtFrame(2, &context, &icon), 0);
  EXPECT_EQ(context, kLeft);
  // No event of that name at that frame: the new one is added, nothing removed.
  EXPECT_TRUE(trial.SetEvent("Strk", "Other", 6, kLeft, 0, 4));
  EXPECT_EQ(trial.GetEventNames().size(), 5u);
}

// The three header events of the published sample, in time order at 50 frames per second.
TEST(TrialEvents, PublishedSampleEvents) {
  const std::filesystem::path original =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(original)) GTEST_SKIP() << "no sample data at " << original;
  TrialFolder dir;
  const std::string path = dir.File("Eb015pi.c3d");
  std::filesystem::copy_file(original, path);
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  wxArrayInt frames;
  const wxArrayString& names = trial.GetEventNames(&frames);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_EQ(frames.size(), 3u);
  const char* expected[3] = {"RIC", "RHS", "RTO"};
  const double seconds[3] = {2.72, 5.40, 7.32};  // the sample's documented event times
  for (int i = 0; i < 3; ++i) {
    // The header's four-character field keeps its padding blank.
    EXPECT_EQ(Str(wxString(names[i]).Trim()), expected[i]) << i;
    EXPECT_EQ(frames[i], std::lround(seconds[i] * 50)) << i;
  }
}
