/*
 * Checks the stick structure, which turns a text such as 1-2-3,4-5 into segments of 1-based point
 * numbers, and the parser of a single segment beneath it. Tables of definitions cover parsing and
 * its error codes; further tests cover edits, renumbering, and the positions and styles that
 * segments store for their members. Recording subclasses log the drawing calls and count
 * destructions in a global, which a test must reset before relying on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/skeleton/Structure.h"

namespace {

// A null segment gives an empty list, so a failed lookup shows as a mismatch instead of a crash.
std::vector<int> Members(TSegment* segment) {
  if (!segment) return {};
  return std::vector<int>(segment->GetPoints(), segment->GetPoints() + segment->GetPointCount());
}

std::vector<std::vector<int>> AllMembers(TStructure& s) {
  std::vector<std::vector<int>> all;
  for (int i = 0; i < s.GetSegmentCount(); ++i) all.push_back(Members(s.GetSegment(i)));
  return all;
}

// GetSinglePoints returns the full number even when the buffer is too small, so the end is capped
// at 8 to stay inside it.
std::vector<int> Singles(TStructure& s) {
  int out[8];
  const int n = s.GetSinglePoints(out, 8);
  return std::vector<int>(out, out + std::min(n, 8));
}

}  // namespace

TEST(StickStructure, BuildsSegmentsLinksAndSinglePoints) {
  // In the first row the chain of three gives two links, the pair one and the lone 7 none. A lone
  // number counts as a single point only if no chain in its row holds it: 7 does, but the 2 of
  // "1-2,2" does not.
  const struct {
    const char* definition;
    std::vector<std::vector<int>> members;
    int links;
    std::vector<int> singles;
  } cases[] = {
      {"1-2-3,4-5,7", {{1, 2, 3}, {4, 5}, {7}}, 3, {7}},
      {"1-2,2", {{1, 2}, {2}}, 1, {}},
      {"1-2,3", {{1, 2}, {3}}, 1, {3}},
      {",,1-2,,3-4-", {{1, 2}, {3, 4}}, 2, {}},  // empty pieces are skipped
      {"1-2-3-1", {{1, 2, 3, 1}}, 2, {}},        // a chain may close on itself
      {"1-2,1-2", {{1, 2}}, 1, {}},              // the repeated piece is dropped
      {"10", {{10}}, 0, {10}},                   // a single number equal to maxPoint
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.definition);
    TStructure s(c.definition, 10, 0.0f);
    EXPECT_EQ(s.GetError(), 0);
    EXPECT_EQ(AllMembers(s), c.members);
    EXPECT_EQ(s.GetLinkCount(), c.links);
    EXPECT_EQ(Singles(s), c.singles);
  }
  TStructure s("1,2,3", 10, 0.0f);
  int one[1] = {0};
  EXPECT_EQ(s.GetSinglePoints(one, 1), 3);  // the full number, only `max` written
  EXPECT_EQ(one[0], 1);

  std::string many;  // more pieces than a structure holds: the first 2048 are kept
  for (int p = 1; p <= 2100; ++p) many += std::to_string(p) + ",";
  // The limit of 3000 lies above 2100, so the cut comes from the number of segments and not from
  // the point range. It is silent: the error stays 0.
  TStructure full(many.c_str(), 3000, 0.0f);
  EXPECT_EQ(full.GetError(), 0);
  ASSERT_EQ(full.GetSegmentCount(), TStructure::kMaxSegments);
  EXPECT_EQ(Members(full.GetSegment(2047)), std::vector<int>{2048});
}

TEST(StickStructure, ParseErrorsAndMessages) {
  // Result 1 is a number outside 1 to maxPoint; "x" reads as 0 and twenty digits stop at the
  // largest int, so both land there. The chain 1-2-3-1 parses with maxPoint 10 in the build test
  // but gives 2 with maxPoint 3. Result 3 comes as soon as capacity is reached: 1-2-3 with
  // capacity 3 stores all its members and still fails.
  const struct {
    const char* text;
    int maxPoint;
    int capacity;
    int result;
    std::vector<int> members;  // what stays after the parse
    std::string message;
  } cases[] = {
      {"0-1", 10, 2048, 1, {}, "Wrong point range  : 0  max :10\n"},
      {"2-11", 10, 2048, 1, {2}, "Wrong point range  : 11  max :10\n"},
      {"x", 10, 2048, 1, {}, "Wrong point range  : 0  max :10\n"},
      {"5", 5, 2048, 0, {5}, ""},
      {" 4", 5, 2048, 0, {4}, ""},  // leading blanks skipped
      {"1-2-3-1", 3, 2048, 2, {1, 2, 3}, "Wrong point value  : 1\n"},
      {"1-2-3", 10, 3, 3, {1, 2, 3}, "Point overflow : 3/3\n"},
      {"99999999999999999999", 10, 2048, 1, {}, "Wrong point range  : 2147483647  max :10\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each mode gets a fresh segment, and both must return the same code; the flag only decides
    // whether the message is printed. Google Test allows one stdout capture at a time, so each is
    // collected before the next begins.
    TSegment quiet(c.text, c.maxPoint, c.capacity, 0.0f);
    testing::internal::CaptureStdout();
    EXPECT_EQ(quiet.Parse(false), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    TSegment loud(c.text, c.maxPoint, c.capacity, 0.0f);
    testing::internal::CaptureStdout();
    EXPECT_EQ(loud.Parse(true), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(Members(&loud), c.members);
  }
}

TEST(StickStructure, FirstParseErrorStopsTheBuild) {
  // Built without a definition so that verbose can be switched on before any text is parsed.
  TStructure s(nullptr, 10, 0.0f);
  s.verbose = true;
  testing::internal::CaptureStdout();
  s.Set("1-2,1-2,0-1,3-4", 10, 0.0f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning : segment 1-2 already exists\nWrong point range  : 0  max :10\n");
  EXPECT_EQ(s.GetError(), 1);
  // The repeated 1-2 is gone, but 0-1 and 3-4 both hold a place without members: 0-1 failed, and
  // 3-4 after it was never parsed. The segment count alone therefore does not show that a build
  // succeeded.
  EXPECT_EQ(AllMembers(s), (std::vector<std::vector<int>>{{1, 2}, {}, {}}));
  s.Build();  // does nothing while an error is recorded
  EXPECT_EQ(s.GetSegmentCount(), 3);
}

TEST(StickStructure, EmptyDefinitions) {
  TStructure built("", 10, 0.0f);
  // The same text leaves a different state by route: the constructor records -1 and keeps no
  // definition, while Set below records no error and stores the text.
  EXPECT_EQ(built.GetError(), -1);
  EXPECT_EQ(built.GetSegmentCount(), 0);
  EXPECT_EQ(built.GetDefinition(), nullptr);
  built.Set("", 10, 0.0f);
  EXPECT_EQ(built.GetError(), 0);
  EXPECT_EQ(built.GetSegmentCount(), 0);
  EXPECT_STREQ(built.GetDefinition(), "");
}

TEST(StickStructure, Editing) {
  TStructure s("1-2,3-4,5-6", 10, 0.0f);
  // Indexes start at 0, so 3 is just past the last of three segments.
  EXPECT_FALSE(s.RemoveSegment(3));
  EXPECT_TRUE(s.RemoveSegment(1));
  EXPECT_STREQ(s.GetDefinition(), "1-2,5-6");
  EXPECT_EQ(AllMembers(s), (std::vector<std::vector<int>>{{1, 2}, {5, 6}}));
  // Building again from the definition gives the same segments, which shows that the removal
  // rewrote the text too.
  s.Build();
  EXPECT_EQ(AllMembers(s), (std::vector<std::vector<int>>{{1, 2}, {5, 6}}));

  EXPECT_FALSE(s.RemoveSegmentByText("3-4"));
  EXPECT_TRUE(s.RemoveSegmentByText("5-6"));
  EXPECT_TRUE(s.RemoveSegment(0));  // the last one clears the structure
  EXPECT_EQ(s.GetSegmentCount(), 0);
  EXPECT_EQ(s.GetDefinition(), nullptr);

  // After the clearing the definition is null, and the first addition must not begin with a comma.
  s.AddSegmentText("7-8");
  EXPECT_STREQ(s.GetDefinition(), "7-8");
  s.AddSegmentText("1-2-3");
  s.AddSegmentText("1-2-3");  // already there: nothing changes
  EXPECT_STREQ(s.GetDefinition(), "7-8,1-2-3");
  // The limit of 10 given to the constructor still holds, so 20 is out of range.
  s.AddSegmentText("4-20");  // fails to parse: segments kept, error recorded
  EXPECT_EQ(s.GetError(), 1);
  EXPECT_STREQ(s.GetDefinition(), "7-8,1-2-3");
  EXPECT_EQ(s.GetSegmentCount(), 2);

  // Set starts afresh and drops the error left by 4-20; Build does nothing while one is recorded.
  s.Set("1-2", 10, 0.0f);
  // The text is joined as it stands, so the caller supplies the comma.
  s.AppendDefinition(",3-4");
  EXPECT_STREQ(s.GetDefinition(), "1-2,3-4");
  EXPECT_EQ(s.GetSegmentCount(), 2);
}

TEST(StickStructure, PointRemovedRenumbersChainsOnly) {
  TStructure s("1-2-4,5", 10, 0.0f);
  s.SetPointPosition(1, 1, 1, 1);
  // With point 3 gone, 4 becomes 3 in the chain, while the lone 5 keeps its number. The definition
  // is not rewritten, so it differs from GetSegmentText, which follows the current members.
  s.OnPointRemoved(3);
  EXPECT_EQ(AllMembers(s), (std::vector<std::vector<int>>{{1, 2, 3}, {5}}));
  EXPECT_STREQ(s.GetDefinition(), "1-2-4,5");
  char text[64];
  s.GetSegmentText(text, 0);
  EXPECT_STREQ(text, "1-2-3");
  // An index past the last segment writes an empty text, so the buffer is always set.
  s.GetSegmentText(text, 5);
  EXPECT_STREQ(text, "");
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(s.GetPointPosition(&x, &y, &z, 1));
  EXPECT_EQ(x, -1.0f);  // renumbered members lost their stored positions
}

TEST(StickStructure, PositionsStylesAndMissingValue) {
  TStructure s("1-2-3-1,4", 10, 0.0f);
  float x = 9, y = 9, z = 9;
  s.SetPointPosition(1, 2, 3, 1);
  TSegment* chain = s.GetSegment(0);
  EXPECT_EQ(chain->x[0], 1.0f);
  EXPECT_EQ(chain->x[3], 1.0f);   // both places of a repeated point
  EXPECT_EQ(chain->x[1], -1.0f);  // new segments start at -1 whatever the structure says
  // Point 5 is in no segment: the answer is false and the outputs keep their 9.
  EXPECT_FALSE(s.GetPointPosition(&x, &y, &z, 5));
  EXPECT_EQ(x, 9.0f);

  // The reset hands the structure's own missing value, 0 from the constructor, down to the
  // segment, so point 1 reads 0 and no longer the -1 of a new segment.
  s.ResetPoint(1);
  ASSERT_TRUE(s.GetPointPosition(&x, &y, &z, 1));
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(chain->invalidValue, 0.0f);

  // The new missing value also reaches stored positions: point 4, which was never set, now reads
  // -5.
  s.SetInvalidValue(-5.0f);
  ASSERT_TRUE(s.GetPointPosition(&x, &y, &z, 4));
  EXPECT_EQ(z, -5.0f);

  const int red[3] = {255, 0, 0};
  EXPECT_EQ(chain->styles[1].colour[2], 0);
  EXPECT_FLOAT_EQ(chain->styles[1].radius, 0.015f);
  EXPECT_TRUE(s.SetPointStyle(2, red, 0.5f));
  EXPECT_EQ(chain->styles[1].colour[1], 0);
  EXPECT_FLOAT_EQ(chain->styles[1].radius, 0.5f);
  EXPECT_FALSE(s.SetPointStyle(7, red, 0.5f));
}

namespace {

// Records the drawing hooks; counts destructions to show the virtual destructors at work.
int destroyed = 0;

// Writes each hook as a short text: v for a vertex with its index and x, s for a single point, l
// for a line from x to x. Coordinates are cut to int, so tests should use whole numbers.
class RecordingSegment : public TSegment {
 public:
  using TSegment::TSegment;
  ~RecordingSegment() override { ++destroyed; }
  void DrawVertex(int index, float px, float, float) override {
    calls.push_back("v" + std::to_string(index) + "@" + std::to_string(int(px)));
  }
  void DrawSingle(int index) override { calls.push_back("s" + std::to_string(index)); }
  void DrawLine(float x0, float, float, float x1, float, float) override {
    calls.push_back("l" + std::to_string(int(x0)) + ">" + std::to_string(int(x1)));
  }
  std::vector<std::string> calls;
};

class RecordingStructure : public TStructure {
 public:
  using TStructure::TStructure;
  ~RecordingStructure() override { ++destroyed; }
  // The structure takes ownership of the returned segment and deletes it, as the destruction test
  // shows.
  TSegment* CreateSegment(const char* text, int max) override {
    return new RecordingSegment(text, max, kSegmentCapacity, 0.0f);
  }
};

}  // namespace

TEST(StickStructure, DrawWalk) {
  RecordingSegment chain("1-2-3-4-5", 10, 8, 0.0f);
  ASSERT_EQ(chain.Parse(false), 0);
  // Each x equals its point number, which makes the log readable.
  for (int p : {1, 2, 5}) chain.SetPointPosition(float(p), 1, 1, p);  // 3 and 4 missing
  chain.Draw();
  // The line joins the present neighbours 1 and 2. Places 2 and 3 are missing and are drawn at x
  // 2, the last position present, and no line crosses the gap to point 5.
  EXPECT_EQ(chain.calls, (std::vector<std::string>{"v0@1", "l1>2", "v2@2", "v3@2", "v4@5"}));

  RecordingSegment single("4", 10, 8, 0.0f);
  single.Parse(false);
  // A lone point goes to DrawSingle alone, even though it was given no position.
  single.Draw();
  EXPECT_EQ(single.calls, (std::vector<std::string>{"s0"}));
}

TEST(StickStructure, SubclassSegmentsAndDestruction) {
  destroyed = 0;
  // While a base constructor runs, virtual calls reach the base class's version, so CreateSegment
  // is not yet the override.
  TStructure* s = new RecordingStructure("1-2,3", 10, 0.0f);
  // The constructor builds plain segments; Set uses the subclass's factory.
  EXPECT_EQ(dynamic_cast<RecordingSegment*>(s->GetSegment(0)), nullptr);
  // The two plain segments replaced here do not touch the counter, which leaves one structure and
  // two recording segments to count.
  s->Set("1-2,3", 10, 0.0f);
  ASSERT_NE(dynamic_cast<RecordingSegment*>(s->GetSegment(0)), nullptr);
  delete s;
  EXPECT_EQ(destroyed, 3);  // the structure and both segments, through base pointers
}

TEST(StickStructure, SetTextReplacesAndReparses) {
  TSegment segment("1-2", 10, 2048, 0.0f);
  ASSERT_EQ(segment.Parse(false), 0);
  EXPECT_FALSE(segment.SetText(wxString()));  // refused: text and members stay
  EXPECT_STREQ(segment.GetText(), "1-2");
  EXPECT_EQ(Members(&segment), (std::vector<int>{1, 2}));

  EXPECT_TRUE(segment.SetText("3-4-5"));
  EXPECT_STREQ(segment.GetText(), "3-4-5");
  EXPECT_EQ(Members(&segment), (std::vector<int>{3, 4, 5}));

  // A text that does not parse is kept all the same; the answer says so.
  testing::internal::CaptureStdout();
  // 11 exceeds the limit of 10, so parsing stops there and keeps the 2 before it. The capture
  // shows that SetText prints no message.
  EXPECT_FALSE(segment.SetText("2-11"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_STREQ(segment.GetText(), "2-11");
  EXPECT_EQ(Members(&segment), (std::vector<int>{2}));
}
