/*
 * Checks the reading of skeleton files at two levels: the parsed object with its markers, sticks
 * and parameters, and ReadVskFile, which applies a skeleton to a trial. The builders below produce
 * the XML, a scratch folder holds it, and the tests compare labels, samples, stick text and styles
 * with results worked out by hand. Stick text uses 1-based point numbers in the order the points
 * have after the read, so the new order must be known before the expected text can be.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "C3DFile/skeleton/Skeleton.h"
#include "C3DFile/skeleton/Structure.h"
#include "MarkerSetFixture.h"

using marker_set_test::Sample;
using marker_set_test::ScratchFolder;
using marker_set_test::Trial;

namespace {

// A skeleton document around the given markers and sticks elements.
std::string Skeleton(const std::string& markers, const std::string& sticks) {
  // Both lists go in unescaped, so callers pass whole elements, one after another.
  return "<?xml version=\"1.0\"?>\n<KinematicModel><MarkerSet><Markers>" + markers +
         "</Markers><Sticks>" + sticks + "</Sticks></MarkerSet></KinematicModel>\n";
}

// The defaults serve tests that look only at names and order; colour and radius matter where
// styles are checked.
std::string Marker(const std::string& name, const std::string& rgb = "0 0 0",
                   const std::string& radius = "10") {
  return "<Marker NAME=\"" + name + "\" RGB=\"" + rgb + "\" RADIUS=\"" + radius + "\"/>";
}

// A stick names its ends by marker, not by number. The reader has to look both names up among the
// trial's points to write the stick text.
std::string Stick(const std::string& a, const std::string& b, const std::string& rgb) {
  return "<Stick MARKER1=\"" + a + "\" MARKER2=\"" + b + "\" RGB=\"" + rgb + "\"/>";
}

// Every sample of point p now comes from point origins[p] of the fresh trial.
void ExpectDataFrom(Trial& t, const std::vector<int>& origins) {
  // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loops from
  // reading rows the matrix lacks.
  ASSERT_EQ(t.data.GetNumPoints(), int(origins.size()));
  // Each point takes three rows, with frames as columns. With origins {1, 0, 2}, rows 0 to 2 must
  // hold what point 1 had in rows 3 to 5.
  for (int p = 0; p < int(origins.size()); ++p)
    for (int f = 0; f < 2; ++f)
      for (int d = 0; d < 3; ++d)
        EXPECT_EQ(t.data.points->Get(p * 3 + d, f), Sample(origins[p], f, d)) << p;
}

}  // namespace

// The model element sits below an outer one, after an unrelated sibling, and its tags mix upper
// and lower case. A child of the markers list counts as a marker whatever its tag, so Anything
// becomes the second one.
TEST(SkeletonFile, RecordsWithAnyCaseAndShortOrLongLists) {
  ScratchFolder dir;
  const std::string path = dir.Write(
      "s.vsk",
      "<Outer><Other/><kinematicmodel>"
      "<markerset><markers>"
      "<Marker name=\"LASI\" position=\"1.5 2 3 4\" rgb=\"255 128\" radius=\"12.5\" "
      "covariance=\"1 2 3 4 5 6 7 8 9 10\" segment=\"pelvis\"/>"
      "<Anything NAME=\"RASI\" STATUS=\"required\"/>"
      "</markers><STICKS><Stick MARKER1=\"LASI\" marker2=\"RASI\" RGB=\"1 2 3\"/></STICKS>"
      "</markerset>"
      "<Parameters><StaticParameter NAME=\"Mass\" VALUE=\"72.5\" PRIOR=\"x\" HIDDEN=\"1\"/>"
      "<Parameter NAME=\"Knee\" SD=\"0.25\" READONLY=\"0\" REQUIRED=\"2\" QUANTITY=\"Length\"/>"
      "</Parameters></kinematicmodel></Outer>");
  VskSkeleton s(path.c_str());
  ASSERT_TRUE(s.loaded);
  ASSERT_EQ(s.GetMarkerCount(), 2);
  const VskMarker& lasi = s.markers[0];
  EXPECT_STREQ(lasi.name, "LASI");
  EXPECT_EQ(std::vector<float>(lasi.position, lasi.position + 3), (std::vector<float>{1.5, 2, 3}));
  // A list that is too short is filled with zeros: "255 128" gives 255, 128, 0.
  EXPECT_EQ(std::vector<int>(lasi.colour, lasi.colour + 3), (std::vector<int>{255, 128, 0}));
  EXPECT_FLOAT_EQ(lasi.radius, 12.5f);
  EXPECT_EQ(lasi.covariance[8], 9.0f);
  EXPECT_STREQ(lasi.segment, "pelvis");
  // An attribute missing from the file reads as the word None, so callers cannot test for an empty
  // text.
  EXPECT_STREQ(lasi.status, "None");
  EXPECT_STREQ(s.markers[1].status, "required");
  EXPECT_STREQ(s.markers[1].segment, "None");
  // The lookup ignores case and returns a pointer into the skeleton's own markers, usable only
  // while the skeleton lives.
  EXPECT_EQ(s.FindMarker("rasi"), &s.markers[1]);
  EXPECT_EQ(s.FindMarker("LKNE"), nullptr);

  ASSERT_EQ(s.GetStickCount(), 1);
  EXPECT_STREQ(s.sticks[0].marker2, "RASI");
  EXPECT_EQ(s.sticks[0].colour[2], 3);

  ASSERT_EQ(s.GetParameterCount(), 2);
  EXPECT_TRUE(s.parameters[0].isStatic);
  EXPECT_FLOAT_EQ(s.parameters[0].value, 72.5f);
  // PRIOR="x" is not a number; it reads as 0 and does not fail the load.
  EXPECT_EQ(s.parameters[0].prior, 0.0f);
  EXPECT_TRUE(s.parameters[0].hidden);
  EXPECT_FALSE(s.parameters[1].isStatic);
  EXPECT_FLOAT_EQ(s.parameters[1].sd, 0.25f);
  EXPECT_FALSE(s.parameters[1].readOnly);
  // A flag need not be 1 to be set: 2 counts as true, 0 as false.
  EXPECT_TRUE(s.parameters[1].required);
  EXPECT_STREQ(s.parameters[1].quantity, "Length");
}

TEST(SkeletonFile, LongTextsAreCutAndMissingSectionsAreEmpty) {
  ScratchFolder dir;
  const std::string name(600, 'M');
  VskSkeleton s(dir.Write("s.vsk", "<KinematicModel><MarkerSet><Markers><M NAME=\"" + name +
                                       "\"/></Markers></MarkerSet></KinematicModel>")
                    .c_str());
  ASSERT_TRUE(s.loaded);
  // Of 600 letters 511 are kept, and the load still succeeds.
  EXPECT_EQ(std::string(s.markers[0].name), name.substr(0, 511));
  EXPECT_EQ(s.GetStickCount(), 0);
  EXPECT_EQ(s.GetParameterCount(), 0);
}

TEST(SkeletonFile, NotASkeleton) {
  ScratchFolder dir;
  // In turn: no file, tags that do not nest, well-formed XML without the model element, and a file
  // of no bytes.
  const std::string cases[] = {
      dir.File("absent.vsk"),
      dir.Write("broken.vsk", "<KinematicModel><MarkerSet></KinematicModel>"),
      dir.Write("other.vsk", "<Subject><Markers/></Subject>"),
      dir.Write("empty.vsk", ""),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(VskSkeleton(path.c_str()).loaded);
    Trial t({"A", "B"});
    // Filled in beforehand, so that the check after the failed read can tell text left alone from
    // text cleared or rewritten.
    strcpy(t.structureText, "1-2");
    EXPECT_FALSE(t.Files().ReadVskFile(path.c_str(), nullptr));
    EXPECT_STREQ(t.data.errorText, "Not a Vicon Skeletton File");
    EXPECT_STREQ(t.structureText, "1-2");
    EXPECT_EQ(t.markerSetPath, nullptr);
    EXPECT_EQ(t.Labels(), (std::vector<std::string>{"A", "B"}));
  }
}

TEST(SkeletonFile, RelabelsReordersAndBuildsSticks) {
  ScratchFolder dir;
  const std::string path =
      dir.Write("s.vsk", Skeleton(Marker("b") + Marker("A") + Marker("Z"),
                                  Stick("A", "b", "1 2 3") + Stick("A", "Z", "0 0 0")));
  Trial t({"A", "B", "C"});
  // Each label as its file had it, with a subject's prefix: it follows its point where the
  // point keeps its label, and goes where the point is renamed.
  for (int p = 0; p < 3; ++p)
    t.data.pointLabels->items[p]->SetNameAsRead(("Bob:" + t.Labels()[size_t(p)]).c_str());
  ASSERT_TRUE(t.Files().ReadVskFile(path.c_str(), nullptr));
  // Marker b matches point B despite the case and comes first, A follows, Z matches nothing, and
  // C, which no marker names, goes last.
  EXPECT_EQ(t.Labels(), (std::vector<std::string>{"b", "A", "C"}));  // the skeleton's names
  ExpectDataFrom(t, {1, 0, 2});
  EXPECT_STREQ(t.data.pointLabels->items[0]->GetNameAsRead(), "");
  EXPECT_STREQ(t.data.pointLabels->items[1]->GetNameAsRead(), "Bob:A");
  EXPECT_STREQ(t.data.pointLabels->items[2]->GetNameAsRead(), "Bob:C");
  // A is now point 2 and b point 1, so the stick from A to b reads 2-1.
  EXPECT_STREQ(t.structureText, "2-1");  // the stick to the unknown Z is left out
  EXPECT_STREQ(t.markerSetPath, path.c_str());

  Trial plain({"A", "B", "C"});
  // With false, names and order stay as they were and only the sticks are taken over: A is still
  // point 1 and B point 2.
  ASSERT_TRUE(plain.Files(false).ReadVskFile(path.c_str(), nullptr));
  EXPECT_EQ(plain.Labels(), (std::vector<std::string>{"A", "B", "C"}));
  ExpectDataFrom(plain, {0, 1, 2});
  EXPECT_STREQ(plain.structureText, "1-2");
}

TEST(SkeletonFile, EveryPointKeepsItsDataWhenLabelsRepeat) {
  // Two trial points share a label and two skeleton markers name the same point: each point
  // is still placed exactly once.
  ScratchFolder dir;
  const std::string path =
      dir.Write("s.vsk", Skeleton(Marker("B") + Marker("A") + Marker("a"), ""));
  Trial t({"A", "A", "B"});
  ASSERT_TRUE(t.Files().ReadVskFile(path.c_str(), nullptr));
  // Marker B places the third point and marker A the first. Marker a names that first point again
  // and adds nothing, so the second A follows as a leftover with its own label.
  EXPECT_EQ(t.Labels(), (std::vector<std::string>{"B", "A", "A"}));
  ExpectDataFrom(t, {2, 0, 1});
}

TEST(SkeletonFile, GivesTheStructureColoursAndPointStyles) {
  ScratchFolder dir;
  // The third stick repeats the first pair: its segment is dropped and its colour goes to the
  // segment after it, as colours follow sticks by position.
  const std::string path =
      dir.Write("s.vsk", Skeleton(Marker("B", "10 20 30", "5") + Marker("A", "40 50 60", "7"),
                                  Stick("A", "B", "255 0 0") + Stick("B", "A", "0 255 0") +
                                      Stick("A", "B", "9 9 9") + Stick("B", "C", "0 0 255")));
  Trial t({"A", "B", "C"});
  TStructure s(nullptr, 0, 0.0f);
  ASSERT_TRUE(t.Files().ReadVskFile(path.c_str(), &s));
  // The order is now B, A, C. C is no skeleton marker but is still found as trial point 3, giving
  // 1-3. The text keeps the repeated 2-1 although the structure drops it.
  EXPECT_STREQ(t.structureText, "2-1,1-2,2-1,1-3");
  ASSERT_EQ(s.GetSegmentCount(), 3);
  EXPECT_EQ(s.GetSegment(0)->colour[0], 255);
  EXPECT_EQ(s.GetSegment(1)->colour[1], 255);
  EXPECT_EQ(s.GetSegment(2)->colour[0], 9);
  EXPECT_TRUE(s.HasPointStyles());
  // Point 1 is now B, point 2 A: each takes its own marker's style, in the first segment
  // that holds it.
  TSegment* first = s.GetSegment(0);  // 2-1
  // Styles are indexed by place in the segment, not by point number: place 0 of 2-1 is point 2,
  // marker A, with colour 40 and radius 7.
  EXPECT_EQ(first->styles[0].colour[0], 40);
  EXPECT_FLOAT_EQ(first->styles[0].radius, 7.0f);
  EXPECT_EQ(first->styles[1].colour[0], 10);
  EXPECT_FLOAT_EQ(first->styles[1].radius, 5.0f);
}
