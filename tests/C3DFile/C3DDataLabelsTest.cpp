/*
 * Checks how a trial stores, finds and edits the labels, units and descriptions of its points and
 * analog channels. The first tests use the static list helpers of TC3DData on their own; the later
 * ones shape a trial with GivePoints and work through its setters and getters. A list position
 * stands for the point or channel at that position, and the lists built here normally carry ids
 * one ahead of it. Several tests rely on a unit or mark list still being null until the first
 * successful call, so the order of calls within them matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/C3DData.h"

namespace {

// A null list gives an empty vector, the same as a list without items, so tests that care about
// the difference check the pointer themselves.
std::vector<std::string> Names(const TLabelList* list) {
  std::vector<std::string> names;
  for (int i = 0; list && i < list->count; ++i) names.push_back(list->items[i]->GetName());
  return names;
}

std::vector<int> Ids(const TLabelList* list) {
  std::vector<int> ids;
  for (int i = 0; list && i < list->count; ++i) ids.push_back(list->items[i]->id);
  return ids;
}

// A trial of `count` three-dimensional points over 4 frames, labelled with `labels`.
void GivePoints(TC3DData& t, const std::vector<std::string>& labels) {
  // Each point takes three rows, so two labels give a matrix of 6 rows by 4 frames.
  t.points = new Matrix2D(int(labels.size()) * 3, 4);
  // The list is held by a raw pointer that the next line overwrites, so an earlier one has to be
  // freed first. Deleting null does nothing.
  delete t.pointLabels;
  t.pointLabels = new TLabelList;
  for (size_t i = 0; i < labels.size(); ++i)
    t.pointLabels->Add(TLabelItem(int(i) + 1, labels[i].c_str()));
}

}  // namespace

TEST(TrialLabelLists, CreateLabelList) {
  // A prefix gets the one-based number appended, so " " gives " 1", while a null prefix gives a
  // bare space without a number. Zero and negative counts give an empty list.
  const struct {
    int count;
    const char* prefix;
    std::vector<std::string> names;
  } cases[] = {
      {3, "M", {"M1", "M2", "M3"}},
      {2, " ", {" 1", " 2"}},
      {2, nullptr, {" ", " "}},
      {0, "M", {}},
      {-4, "M", {}},
  };
  for (const auto& c : cases) {
    TLabelList* list = TC3DData::CreateLabelList(c.count, c.prefix);
    EXPECT_EQ(Names(list), c.names);
    // The list is read here without a null check, so the test also requires a real list for the
    // counts 0 and -4.
    for (int i = 0; i < list->count; ++i) EXPECT_EQ(list->items[i]->id, i + 1);
    delete list;
  }
}

TEST(TrialLabelLists, FindAndGetListLabel) {
  TLabelList units;
  units.Add(TLabelItem(1, "mm"));
  // The buffer starts as "x" so that a failed lookup that empties it can be told from one that
  // leaves it untouched.
  char out[256] = "x";
  EXPECT_EQ(TC3DData::FindLabel("MM", &units), 0);
  EXPECT_EQ(TC3DData::FindLabel(nullptr, &units), -1);
  EXPECT_EQ(TC3DData::FindLabel("mm", nullptr), -1);
  EXPECT_FALSE(TC3DData::HasLabel("cm", &units));

  // With the last argument true, a list of exactly one entry answers for any index: 57 reads entry
  // 0 and 0 is returned. With false the index must exist.
  EXPECT_EQ(TC3DData::GetListLabel(&units, out, 57, true), 0);
  EXPECT_STREQ(out, "mm");
  EXPECT_EQ(TC3DData::GetListLabel(&units, out, 57, false), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(TC3DData::GetListLabel(nullptr, out, 0, true), -1);
  // A second entry ends the sharing, so from here index 2 fails although the last argument is
  // still true.
  units.Add(TLabelItem(2, "deg"));
  EXPECT_EQ(TC3DData::GetListLabel(&units, out, 1, true), 1);
  EXPECT_STREQ(out, "deg");
  EXPECT_EQ(TC3DData::GetListLabel(&units, out, 2, true), -1);
}

TEST(TrialLabelLists, SetLabelAtGrowsWithPlaceholdersAndKeepsAlignment) {
  TLabelList list;
  list.Add(TLabelItem(1, "a"));
  list.Add(TLabelItem(2, "b"));
  // Index 4 in a list of two first needs entries 2 and 3. They become single spaces with ids 3 and
  // 4, and "x" lands at position 4 with id 5.
  TC3DData::SetLabelAt("x", 4, &list);
  EXPECT_EQ(Names(&list), (std::vector<std::string>{"a", "b", " ", " ", "x"}));
  EXPECT_EQ(Ids(&list), (std::vector<int>{1, 2, 3, 4, 5}));
  TC3DData::SetLabelAt("B", 1, &list);
  EXPECT_EQ(Names(&list), (std::vector<std::string>{"a", "B", " ", " ", "x"}));

  // An item elsewhere with the same name and id must not make the entry vanish.
  TLabelList odd;
  // Entry 0 holds "y" with id 2, the same pair that writing "y" at index 1 would produce, as the
  // id is index plus one.
  odd.Add(TLabelItem(2, "y"));
  odd.Add(TLabelItem(9, "z"));
  TC3DData::SetLabelAt("y", 1, &odd);
  EXPECT_EQ(odd.count, 2);
  EXPECT_STREQ(odd.items[1]->GetName(), "y");
  // A negative index and a null list are both ignored, so the count stays at 2.
  TC3DData::SetLabelAt("q", -1, &odd);
  TC3DData::SetLabelAt("q", 0, nullptr);
  EXPECT_EQ(odd.count, 2);
}

TEST(TrialLabels, DefaultLabels) {
  TC3DData t;
  // The argument 0 takes the count from the data. Without points this leaves an empty label list,
  // but without analog data the channel list stays null.
  t.SetDefaultPointLabels(0);
  ASSERT_NE(t.pointLabels, nullptr);
  EXPECT_EQ(t.pointLabels->count, 0);
  t.SetDefaultChannelLabels(0);
  EXPECT_EQ(t.analogLabels, nullptr);

  GivePoints(t, {"a", "b"});
  t.SetDefaultPointLabels(0);
  EXPECT_EQ(Names(t.pointLabels), (std::vector<std::string>{"Marker 1", "Marker 2"}));
  t.analog = new Matrix2D(3, 10);
  t.SetDefaultChannelLabels(0);
  EXPECT_EQ(Names(t.analogLabels),
            (std::vector<std::string>{"Channel 1", "Channel 2", "Channel 3"}));
  EXPECT_EQ(Ids(t.analogLabels), (std::vector<int>{1, 2, 3}));
  // A positive argument wins over the data: one label is made although the matrix has three
  // channels, and the three older labels are replaced.
  t.SetDefaultChannelLabels(1);
  EXPECT_EQ(Names(t.analogLabels), (std::vector<std::string>{"Channel 1"}));
}

TEST(TrialLabels, ChannelGettersAreOneBasedPointGettersZeroBased) {
  TC3DData t;
  GivePoints(t, {"LASI", "RASI"});
  t.analog = new Matrix2D(2, 10);
  t.SetDefaultChannelLabels(0);
  char out[256] = "x";
  // With two channels the valid numbers are 1 and 2, so 0 and 3 fail. Channel getters return a
  // bool, while point getters return the list index they read or -1.
  EXPECT_FALSE(t.GetChannelLabel(out, 0));
  EXPECT_STREQ(out, "");
  ASSERT_TRUE(t.GetChannelLabel(out, 1));
  EXPECT_STREQ(out, "Channel 1");
  EXPECT_FALSE(t.GetChannelLabel(out, 3));
  EXPECT_FALSE(t.GetChannelUnit(out, 1));  // no unit list
  EXPECT_FALSE(t.GetChannelDescription(out, 1));
  EXPECT_EQ(t.GetPointLabel(out, 0), 0);
  EXPECT_STREQ(out, "LASI");
  EXPECT_EQ(t.GetPointLabel(out, 2), -1);
  EXPECT_EQ(t.GetPointUnit(out, 0), -1);
  EXPECT_EQ(t.GetPointDescription(out, 0), -1);

  // The null prefix gives one blank entry, which the next line overwrites at index 0 to leave a
  // list holding just "V".
  t.analogUnits = TC3DData::CreateLabelList(1, nullptr);
  TC3DData::SetLabelAt("V", 0, t.analogUnits);
  ASSERT_TRUE(t.GetChannelUnit(out, 2));  // a single unit applies to every channel
  EXPECT_STREQ(out, "V");
}

TEST(TrialLabels, UnitScale) {
  // The scale is the number of units in a metre, matched without regard to case. Unknown text such
  // as "in", or a leftover placeholder like " 2", counts as millimetres and gives 1000.
  const struct {
    const char* unit;
    double scale;
  } cases[] = {{"mm", 1000}, {"cm", 100}, {"CM", 100},  {"dm", 10},
               {"m", 1},     {"M", 1},    {"in", 1000}, {" 2", 1000}};
  for (const auto& c : cases) {
    TC3DData t;
    GivePoints(t, {"a", "b", "c"});
    t.pointUnits = TC3DData::CreateLabelList(3, " ");
    // Only index 1 gets the unit; its neighbours keep " 1" and " 3", which would scale as 1000 if
    // the wrong entry were read.
    TC3DData::SetLabelAt(c.unit, 1, t.pointUnits);
    EXPECT_EQ(t.GetUnitScale(1), c.scale) << c.unit;
  }

  TC3DData t;
  GivePoints(t, {"a", "b", "c"});
  EXPECT_EQ(t.GetUnitScale(0), 1000.0);  // no unit list
  t.pointUnits = new TLabelList;
  t.pointUnits->Add(TLabelItem(1, "cm"));
  char out[256];
  EXPECT_EQ(t.GetPointUnit(out, 2), 0);
  EXPECT_STREQ(out, "cm");
  EXPECT_EQ(t.GetUnitScale(2), 100.0);
  // The range check on the point comes before the shared unit: with three points, -1 and 3 give
  // 1000 even though the single "cm" entry serves points 0 to 2.
  EXPECT_EQ(t.GetUnitScale(-1), 1000.0);
  EXPECT_EQ(t.GetUnitScale(3), 1000.0);
}

TEST(TrialLabels, SetPointAndChannelInfo) {
  TC3DData t;
  GivePoints(t, {"a", "b", "c"});
  t.SetPointInfo("B", 1, "", nullptr);
  EXPECT_EQ(Names(t.pointLabels), (std::vector<std::string>{"a", "B", "c"}));
  EXPECT_EQ(t.pointUnits, nullptr);  // an empty unit creates nothing
  // The first real unit or description creates a full list with one placeholder per point, then
  // overwrites index 2. That keeps list positions in step with the points.
  t.SetPointInfo("C", 2, "mm", "heel");
  EXPECT_EQ(Names(t.pointUnits), (std::vector<std::string>{" 1", " 2", "mm"}));
  EXPECT_EQ(Names(t.pointDescriptions), (std::vector<std::string>{" 1", " 2", "heel"}));
  // Three points allow indices 0 to 2, so neither call may grow the label list.
  t.SetPointInfo("X", 3, "mm", nullptr);
  t.SetPointInfo("X", -1, "mm", nullptr);
  EXPECT_EQ(t.pointLabels->count, 3);
  // These setters leave the modified flag alone; a caller that needs it has to set it.
  EXPECT_FALSE(t.IsModified());

  t.analog = new Matrix2D(2, 8);
  t.SetChannelInfo("Fz", 0, "", nullptr);
  EXPECT_EQ(t.analogLabels, nullptr);  // nothing without channel labels
  t.SetDefaultChannelLabels(0);
  // For channels, empty text still creates the unit and description lists, unlike the empty point
  // unit above.
  t.SetChannelInfo("Fz", 1, "", "");
  EXPECT_EQ(Names(t.analogLabels), (std::vector<std::string>{"Channel 1", "Fz"}));
  EXPECT_EQ(Names(t.analogUnits), (std::vector<std::string>{" 1", " 2"}));  // made, not set
  EXPECT_EQ(Names(t.analogDescriptions), (std::vector<std::string>{" 1", " 2"}));
  t.SetChannelInfo("Fx", 0, "N", "force");
  EXPECT_EQ(Names(t.analogUnits), (std::vector<std::string>{"N", " 2"}));
  t.SetChannelInfo("Fy", 2, "N", nullptr);
  EXPECT_EQ(t.analogLabels->count, 2);
}

TEST(TrialLabels, ComputedPoints) {
  TC3DData t;
  GivePoints(t, {"LKneeAngle", "RHipForce", "LASI"});
  // A name that matches no point label is dropped before any list is created or counted.
  t.AddAngle("NoSuchPoint", "deg", nullptr);
  EXPECT_EQ(t.computedCount, 0);
  EXPECT_EQ(t.pointUnits, nullptr);

  // The point is found without regard to case, but the angle list keeps the spelling that was
  // passed in.
  t.AddAngle("lkneeangle", "deg", "knee");
  EXPECT_EQ(t.computedCount, 1);
  EXPECT_EQ(Names(t.angles), (std::vector<std::string>{"lkneeangle"}));
  EXPECT_EQ(Names(t.pointUnits), (std::vector<std::string>{"deg", " 2", " 3"}));
  EXPECT_EQ(Names(t.pointDescriptions), (std::vector<std::string>{"knee", " 2", " 3"}));
  EXPECT_TRUE(t.IsComputedPoint(0));
  EXPECT_FALSE(t.IsComputedPoint(2));
  EXPECT_FALSE(t.IsComputedPoint(3));

  t.AddForce("RHipForce", "N", "");  // empty description reads " "
  // A null description leaves the stored text as it was, whereas the empty one before it replaced
  // " 2" with a space.
  t.AddForce("RHipForce", nullptr, nullptr);
  // The second mark carries the next id, so it is listed (and counted) again.
  EXPECT_EQ(Ids(t.forces), (std::vector<int>{1, 2}));
  EXPECT_EQ(t.computedCount, 3);
  EXPECT_EQ(Names(t.pointDescriptions), (std::vector<std::string>{"knee", " ", " 3"}));
  EXPECT_TRUE(t.IsComputedLabel("RHIPFORCE"));

  EXPECT_TRUE(t.RemoveAngle("LKneeAngle"));
  EXPECT_FALSE(t.RemoveAngle("LKneeAngle"));
  EXPECT_FALSE(t.RemoveMoment("LASI"));  // no moments list
  EXPECT_FALSE(t.RemoveForce(nullptr));
  EXPECT_FALSE(t.IsComputedPoint(0));
  // Removing a mark does not lower computedCount: one angle and two forces were added, so it stays
  // at 3.
  EXPECT_EQ(t.computedCount, 3);

  for (auto add :
       {&TC3DData::AddMoment, &TC3DData::AddPower, &TC3DData::AddReaction, &TC3DData::AddScalar})
    (t.*add)("LASI", nullptr, nullptr);
  EXPECT_EQ(t.moments->count + t.powers->count + t.reactions->count + t.scalars->count, 4);
  EXPECT_TRUE(t.RemoveScalar("lasi"));
  EXPECT_TRUE(t.IsComputedPoint(2));  // still a moment, a power and a reaction
}

TEST(TrialLabels, StripSubjectPrefixes) {
  TC3DData t;
  // Of the non-empty pieces between colons the second is kept: "A:B:C" gives "B" and "::Bob::LKNE"
  // gives "LKNE". A label without a colon has no second piece and stays whole.
  GivePoints(t, {"Bob:RASI", "A:B:C", "Bob:LHipForce", "LASI", "::Bob::LKNE"});
  // Marking this point as a force makes it a computed point, and those keep their prefix when the
  // others are stripped.
  t.AddForce("Bob:LHipForce", nullptr, nullptr);
  t.StripSubjectPrefixes();  // usesPrefixes is false: nothing happens
  EXPECT_EQ(Names(t.pointLabels)[0], "Bob:RASI");

  t.usesPrefixes = true;
  t.subjectsUsed = 1;
  t.StripSubjectPrefixes();
  EXPECT_EQ(Names(t.pointLabels),
            (std::vector<std::string>{"RASI", "B", "Bob:LHipForce", "LASI", "LKNE"}));
  EXPECT_FALSE(t.GetUsesPrefixes());

  TC3DData u;
  GivePoints(u, {"Bob:RASI"});
  u.usesPrefixes = true;  // no subjects used
  // Without subjects no label changes, yet the call still clears usesPrefixes.
  u.StripSubjectPrefixes();
  EXPECT_EQ(Names(u.pointLabels)[0], "Bob:RASI");
  EXPECT_FALSE(u.GetUsesPrefixes());
}
