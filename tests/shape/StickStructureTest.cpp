// The stick structure's building and editing from marker lists; drawing is in
// StickStructureDrawTest.cpp.
#include <gtest/gtest.h>
#include <wx/log.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "shape/LinkColour.h"
#include "shape/StickStructure.h"

namespace {

// Checks that a stick structure turns definition text into segments, and that links added from
// marker lists or text leave the expected texts, colours, error code and modified mark. Each test
// sets a definition, applies an edit and reads the result back as segment texts. Marker lists
// count from 0 while the texts count from 1, so marker 2 appears as point 3. The array handed to
// GetSegmentTexts already holds an entry, so a call that appended without clearing would fail the
// comparisons.
std::vector<std::string> Texts(wxStructure& s) {
  wxArrayString out;
  out.Add("left over");
  s.GetSegmentTexts(out);
  std::vector<std::string> texts;
  for (const wxString& t : out) texts.push_back(t.ToStdString());
  return texts;
}

wxArrayInt Markers(std::initializer_list<int> list) {
  wxArrayInt out;
  for (int m : list) out.Add(m);
  return out;
}

// Copied into an array so that EXPECT_EQ compares the three values and not pointers.
std::array<int, 3> ColourOf(TSegment* segment) {
  return {segment->colour[0], segment->colour[1], segment->colour[2]};
}

// Warnings logged while it lives, with the function named by the record.
class WarningCapture : public wxLog {
 public:
  // Installing the capture returns the target it replaces, which the destructor puts back.
  // Captures must therefore end in reverse order of creation.
  WarningCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~WarningCapture() override { wxLog::SetActiveTarget(previous_); }
  std::vector<std::string> lines;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    // Other levels are dropped, so an empty list means no warning, not that nothing was logged.
    if (level != wxLOG_Warning) return;
    lines.push_back(std::string(info.filename) + " " + info.func + ": " + msg.ToStdString());
  }

 private:
  wxLog* previous_;
};

}  // namespace

TEST(StickFigureEditing, NewStructureWaitsForItsDefinition) {
  wxStructure s("1-2,3", 10, -1.0f);
  EXPECT_EQ(s.GetSegmentCount(), 0);
  EXPECT_STREQ(s.GetDefinition(), "1-2,3");
  EXPECT_FALSE(s.IsVerbose());
  EXPECT_FALSE(s.IsModified());
  s.Build();
  ASSERT_EQ(s.GetSegmentCount(), 2);
  // The static_casts to wxSegment in this file rely on this dynamic type.
  EXPECT_NE(dynamic_cast<wxSegment*>(s.GetSegment(0)), nullptr);
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"1-2", "3"}));

  // Point styles come from the first segment holding the point.
  const int rgb[3] = {10, 20, 30};
  ASSERT_TRUE(s.SetPointStyle(3, rgb, 0.5f));
  int got[3] = {0, 0, 0};
  float size = 0;
  ASSERT_TRUE(s.GetPointStyle(3, got, &size));
  EXPECT_EQ(std::vector<int>(got, got + 3), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(size, 0.5f);
  ASSERT_TRUE(s.GetPointStyle(1, got, &size));
  EXPECT_EQ(std::vector<int>(got, got + 3), (std::vector<int>{255, 255, 0}));
  // Point 9 lies within the 10 points but no segment holds it, so there is no style to return.
  EXPECT_FALSE(s.GetPointStyle(9, got, &size));

  // Every new segment forgets the marker records; ShowMarkers marks the structure modified.
  MarkerDisplay records[10];
  s.SetMarkerStyles(records);
  // The caller owns the segment CreateSegment returns. Making one is enough to clear the marker
  // records, even though it is deleted at once.
  delete s.CreateSegment("4", 10);
  EXPECT_EQ(s.markerStyles, nullptr);
  s.ShowMarkers(false);
  EXPECT_TRUE(s.IsModified());
  EXPECT_FALSE(static_cast<wxSegment*>(s.GetSegment(1))->showMarkers);
}

// With link set, the markers form one chain, and close repeats the first point at its end: 2, 3, 7
// gives 3-4-8-3. Without link, each marker not yet in a segment becomes a segment of its own:
// beside 4-5, marker 3 is point 4 and is skipped, leaving 3 and 8.
TEST(StickFigureEditing, AppendLinkArray) {
  const struct {
    const char* before;
    std::vector<int> markers;
    bool link, close;
    std::vector<std::string> after;
    bool modified;
  } cases[] = {
      {"", {2, 3, 7}, true, false, {"3-4-8"}, true},
      {"", {2, 3, 7}, true, true, {"3-4-8-3"}, true},
      {"1-2", {2, 3, 7}, true, false, {"1-2", "3-4-8"}, true},
      {"4-5", {2, 3, 7}, false, false, {"4-5", "3", "8"}, true},
      {"3,4-5,8", {2, 3, 7}, false, false, {"3", "4-5", "8"}, false},  // all linked already
      {"5-6", {5}, false, false, {"5-6", "6"}, true},  // a single marker is added anyway
      {"1-2", {}, true, false, {"1-2"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " + " << ::testing::PrintToString(c.markers)
                                      << " link " << c.link << " close " << c.close);
    wxStructure s(nullptr, 10, -1.0f);
    s.Set(c.before, 10, -1.0f);
    wxArrayInt markers;
    for (int m : c.markers) markers.Add(m);
    s.AppendLinkArray(markers, c.link, c.close);
    EXPECT_EQ(Texts(s), c.after);
    EXPECT_EQ(s.IsModified(), c.modified);
    EXPECT_EQ(s.GetError(), 0);
  }
}

// Without chain, only unlinked markers are added, whatever their order: beside 5-6, marker 4 is
// point 5 and is skipped, while marker 6 becomes 7.
TEST(StickFigureEditing, AddLinkArray) {
  const struct {
    const char* before;
    std::vector<int> markers;
    bool chain;
    std::vector<std::string> after;
  } cases[] = {
      {"", {0, 1, 2}, true, {"1-2-3"}},      {"5-6", {0, 1, 2}, true, {"5-6", "1-2-3"}},
      {"5-6", {4, 6}, false, {"5-6", "7"}},  {"5-6", {6, 4}, false, {"5-6", "7"}},
      {"5-6", {5, 6}, true, {"5-6", "6-7"}},  // a chain takes linked markers too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " + " << ::testing::PrintToString(c.markers)
                                      << " chain " << c.chain);
    wxStructure s(nullptr, 10, -1.0f);
    s.Set(c.before, 10, -1.0f);
    wxArrayInt markers;
    for (int m : c.markers) markers.Add(m);
    s.AddLinkArray(markers, c.chain);
    EXPECT_EQ(Texts(s), c.after);
    EXPECT_TRUE(s.IsModified());
  }
  // A structure given a definition but not built yet: the new links are a segment of their
  // own, not digits run into the last number of the definition.
  wxStructure waiting("1-2", 10, -1.0f);
  waiting.AddLinkArray(Markers({2, 3}), true);
  EXPECT_STREQ(waiting.GetDefinition(), "1-2,3-4");
  // Build was never called here, so the addition itself must have built both segments.
  EXPECT_EQ(Texts(waiting), (std::vector<std::string>{"1-2", "3-4"}));
}

TEST(StickFigureEditing, LinkErrorsAreLogged) {
  WarningCapture log;
  wxStructure s(nullptr, 10, -1.0f);
  s.Set("1-2", 10, -1.0f);
  // AppendLinkArray always logs: marker 20 is beyond the 10 points; nothing is added.
  testing::internal::CaptureStdout();
  s.AppendLinkArray(Markers({3, 20}), true, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrong point range  : 21  max :10\n");
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "shape/shape_c3d wxStructure::AppendLinkArray: Error adding links : 1"}));
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"1-2"}));
  // Set alone leaves the mark clear, as the empty list case of AppendLinkArray shows, so the
  // failed append set it.
  EXPECT_TRUE(s.IsModified());

  // AddLinkArray logs only when verbose; the structure keeps what the rebuild produced.
  log.lines.clear();
  // Marker 10 is point 11, one past the last valid point.
  s.AddLinkArray(Markers({10}), true);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(s.GetError(), 1);
  s.SetVerbose(true);
  testing::internal::CaptureStdout();
  // Starts again from 1-2, so that the failed addition above does not affect the texts checked
  // below.
  s.Set("1-2", 10, -1.0f);
  s.AddLinkArray(Markers({2, 10}), true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "shape/shape_c3d wxStructure::AddLinkArray: Error adding links : 1"}));
  // The added text is 3-11: point 3 is read, then 11 is out of range, so a segment with point 3
  // alone remains. AppendLinkArray, in contrast, adds nothing on an error.
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"1-2", "3"}));  // members read before the error
}

TEST(StickFigureEditing, AddSegmentTextKeepsColoursOnly) {
  wxStructure s(nullptr, 10, -1.0f);
  s.Set("1-2,3-4", 10, -1.0f);
  const int red[3] = {255, 0, 0}, green[3] = {0, 255, 0};
  s.GetSegment(0)->SetColour(red);
  s.GetSegment(1)->SetColour(green);
  auto* first = static_cast<wxSegment*>(s.GetSegment(0));
  first->name = "thigh";
  first->visible = false;
  first->modelLinks = true;
  const int style[3] = {1, 2, 3};
  s.SetPointStyle(1, style, 0.5f);

  // A duplicate and a text that does not parse change nothing.
  testing::internal::CaptureStdout();
  s.AddSegmentText("3-4");
  s.AddSegmentText("0-5");
  s.AddSegmentText(nullptr);
  // One message for three calls: only 0-5 prints, while the duplicate and the null text are
  // ignored silently.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrong point range  : 0  max :10\n");
  // The same pointer and name show that the segments were not rebuilt.
  EXPECT_EQ(s.GetSegment(0), first);
  EXPECT_EQ(first->name, "thigh");
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"1-2", "3-4"}));

  const int grey[3] = {7, 8, 9}, blue[3] = {0, 0, 255};
  SetDefaultLinkColour(grey);
  s.AddSegmentText("5-6-7");
  // The default changes right after the addition, so grey on the third segment proves that the
  // colour was taken when the segment was made. The default is shared state and stays blue after
  // this test.
  SetDefaultLinkColour(blue);
  ASSERT_EQ(Texts(s), (std::vector<std::string>{"1-2", "3-4", "5-6-7"}));
  EXPECT_STREQ(s.GetDefinition(), "1-2,3-4,5-6-7");
  EXPECT_EQ(ColourOf(s.GetSegment(0)), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(ColourOf(s.GetSegment(1)), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(ColourOf(s.GetSegment(2)), (std::array<int, 3>{7, 8, 9}));  // the default then
  // Fetched again because a successful addition rebuilds the segments, so first must not be used
  // any more. Colours are carried over, but name, visibility and model links return to their
  // defaults.
  auto* rebuilt = static_cast<wxSegment*>(s.GetSegment(0));
  EXPECT_EQ(rebuilt->name, "");
  EXPECT_TRUE(rebuilt->visible);
  EXPECT_FALSE(rebuilt->modelLinks);
  int rgb[3];
  float size;
  ASSERT_TRUE(s.GetPointStyle(1, rgb, &size));
  // The 0.5 set on point 1 is lost in the rebuild, and the size is back at its default.
  EXPECT_EQ(size, 0.015f);
}
