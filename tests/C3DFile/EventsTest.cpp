/*
 * Covers the two event lists of a TDataFile: header events, limited in number, and extended
 * events, which carry a context, description and icon. The lists are kept apart, but HasEvent
 * searches both and changes to either set the same modified flag, which the tests clear before
 * checking that a refused call leaves it alone. The first extended event also creates the default
 * context lists. ApplyEventParameters works later in the flow: it moves values held in parallel
 * arrays onto the extended events and then clears those arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"

namespace {

// A data file of one point over `frames` frames.
struct Trial : TDataFile {
  // The frame count bounds the frame check of AddExtendedEvent, and pointRate turns event times
  // into frames.
  explicit Trial(int frames = 300) {
    points = new Matrix2D(3, frames);
    pointRate = 100;
  }
};

// An event's id holds its frame. A null list gives an empty vector, so a trial without events can
// be compared too.
std::vector<int> Frames(const TLabelList* list) {
  std::vector<int> frames;
  for (int i = 0; list && i < list->count; ++i) frames.push_back(list->items[i]->id);
  return frames;
}

}  // namespace

TEST(HeaderEvents, AtMostEighteen) {
  Trial t;
  for (int i = 0; i < 18; ++i) ASSERT_TRUE(t.AddEvent(i, "RHS")) << i;
  EXPECT_TRUE(t.IsModified());
  // The limit counts events, not labels: the same label at 18 frames fills the list, and the next
  // is refused.
  EXPECT_FALSE(t.AddEvent(18, "RHS"));
  EXPECT_EQ(t.GetEventCount(), 18);
}

TEST(HeaderEvents, AddFindRemove) {
  Trial t;
  // The preset text shows whether a failed lookup writes to the caller's buffer.
  char out[256] = "untouched";
  EXPECT_EQ(t.GetEventCount(), 0);
  EXPECT_FALSE(t.GetEventLabel(out, 0));
  EXPECT_FALSE(t.RemoveEvent(5));
  EXPECT_FALSE(t.IsModified());

  EXPECT_TRUE(t.AddEvent(12, "RHS"));
  EXPECT_TRUE(t.AddEvent(12, "rhs"));  // same event: answered true, kept once
  EXPECT_EQ(t.GetEventCount(), 1);
  t.AddEvent(5, "LTO");
  // Two events may share a frame if their labels differ; only the same frame with the same label,
  // ignoring case, is a duplicate.
  t.AddEvent(5, "RTO");
  EXPECT_EQ(t.GetEventFrame("lto"), 5);
  EXPECT_EQ(t.GetEventFrame("LHS"), -1);
  // Three events are held, at positions 0 to 2, so 3 is the first position past the end.
  EXPECT_FALSE(t.GetEventLabel(out, 3));
  EXPECT_STREQ(out, "untouched");
  ASSERT_TRUE(t.GetEventLabel(out, 0));
  EXPECT_STREQ(out, "RHS");
  ASSERT_TRUE(t.GetEventLabelAt(out, 5));
  EXPECT_STREQ(out, "LTO");
  EXPECT_FALSE(t.GetEventLabelAt(out, 6));

  t.SetModified(false);
  EXPECT_FALSE(t.RemoveEvent(6));
  EXPECT_FALSE(t.IsModified());
  ASSERT_TRUE(t.RemoveEvent(5));  // the first of the two at frame 5 only
  EXPECT_TRUE(t.IsModified());
  ASSERT_TRUE(t.GetEventLabelAt(out, 5));
  EXPECT_STREQ(out, "RTO");
  EXPECT_TRUE(t.HasEvent(5, "rto"));
  EXPECT_FALSE(t.HasEvent(5, "LTO"));
  EXPECT_EQ(t.GetExtendedEventCount(), 0);
}

TEST(ExtendedEvents, FirstEventCreatesTheDefaultContexts) {
  Trial t;
  // The arguments after the label are the context index, the icon and whether to check the frame
  // against the trial.
  ASSERT_TRUE(t.AddExtendedEvent(10, "Foot Strike", 7, -1, true));
  EXPECT_EQ(t.GetExtendedEventCount(), 1);
  EXPECT_EQ(t.GetEventCount(), 0);
  EXPECT_TRUE(t.IsModified());
  const TLabelItem* e = t.extEvents->GetItem(0);
  EXPECT_STREQ(e->GetContext(), "Left");  // context 7 is out of range
  EXPECT_EQ(e->contextIndex, 0);
  EXPECT_STREQ(e->GetDescription(), "Foot Strike");
  EXPECT_EQ(e->iconId, -1);

  const char* labels[] = {"Left", "Right", "General"};
  const char* longNames[] = {"Left Side Event", "Right Side Event", "General Event"};
  ASSERT_EQ(t.contextLabels->count, 3);
  ASSERT_EQ(t.contextDescriptions->count, 3);
  ASSERT_EQ(t.contextIconIdCount, 3);
  ASSERT_EQ(t.contextColourCount, 3);
  for (int i = 0; i < 3; ++i) {
    const TLabelItem* c = t.contextLabels->GetItem(i);
    EXPECT_STREQ(c->GetName(), labels[i]);
    EXPECT_STREQ(c->GetContext(), longNames[i]);
    EXPECT_STREQ(c->GetDescription(), labels[i]);
    // Three numberings live side by side: the item's id counts from 1, contextIconIds from 0, and
    // the item's own iconId stays -1. Colours take three values per context, hence 3 * i + k.
    EXPECT_EQ(c->id, i + 1);
    EXPECT_EQ(c->iconId, -1);
    EXPECT_STREQ(t.contextDescriptions->GetItem(i)->GetName(), longNames[i]);
    EXPECT_EQ(t.contextIconIds[i], i);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(t.contextColours[3 * i + k], 0);
  }
  ASSERT_NE(t.extEventDescriptions, nullptr);
  ASSERT_NE(t.extEventContexts, nullptr);
  ASSERT_NE(t.extEventSubjects, nullptr);

  ASSERT_TRUE(t.AddExtendedEvent(20, "Foot Off", 2, 3, true));
  EXPECT_STREQ(t.extEvents->GetItem(1)->GetContext(), "General");
  EXPECT_EQ(t.extEvents->GetItem(1)->contextIndex, 2);
  // The context lookup ignores case and answers -1 for a null or unknown name.
  EXPECT_EQ(t.FindEventContext("right"), 1);
  EXPECT_EQ(t.FindEventContext(nullptr), -1);
  EXPECT_EQ(t.FindEventContext("Up"), -1);

  char out[256];
  ASSERT_TRUE(t.GetExtendedEventLabelAt(out, 20));
  EXPECT_STREQ(out, "Foot Off");
  ASSERT_TRUE(t.GetExtendedEventLabel(out, 0));
  EXPECT_STREQ(out, "Foot Strike");
  EXPECT_EQ(t.GetExtendedEventFrame("FOOT OFF"), 20);
  EXPECT_TRUE(t.HasEvent(20, "foot off"));
  ASSERT_TRUE(t.RemoveExtendedEvent(10));
  // Removal goes by frame, so once the only event at frame 10 is gone a second call finds nothing.
  EXPECT_FALSE(t.RemoveExtendedEvent(10));
  EXPECT_EQ(t.GetExtendedEventCount(), 1);
}

TEST(ExtendedEvents, FrameCheckAndContextEdgeCases) {
  Trial t(50);
  EXPECT_FALSE(t.AddExtendedEvent(-1, "E", 0, -1, true));
  EXPECT_FALSE(t.AddExtendedEvent(51, "E", 0, -1, true));
  EXPECT_FALSE(t.IsModified());
  EXPECT_TRUE(t.AddExtendedEvent(50, "E", 0, -1, true));  // the frame count itself is accepted
  // With the check off even -1 is accepted, the value that ShiftEvents and ApplyEventParameters
  // give an event outside the trial.
  EXPECT_TRUE(t.AddExtendedEvent(-1, "E", 0, -1, false));
  EXPECT_EQ(t.GetExtendedEventCount(), 2);

  // Existing context lists are kept, even an empty one: the event then has no context.
  Trial u;
  u.contextLabels = new TLabelList;
  ASSERT_TRUE(u.AddExtendedEvent(3, "E", 0, -1, true));
  EXPECT_EQ(u.contextLabels->count, 0);
  EXPECT_STREQ(u.extEvents->GetItem(0)->GetContext(), "");
  EXPECT_EQ(u.extEvents->GetItem(0)->contextIndex, -1);
  // Each list is created on its own when absent: the descriptions get their three defaults
  // although the labels stay empty.
  EXPECT_EQ(u.contextDescriptions->count, 3);

  Trial v;
  v.InitExtendedEvents();
  EXPECT_EQ(v.contextLabels->count, 3);
  v.contextLabels->Remove(2);
  v.InitExtendedEvents();  // still no events: lists that exist stay as they are
  EXPECT_EQ(v.contextLabels->count, 2);
}

TEST(Events, RemovalByListPositionTakesThatEventOnly) {
  Trial t;
  ASSERT_TRUE(t.AddEvent(5, "HS"));
  ASSERT_TRUE(t.AddEvent(5, "TO"));
  ASSERT_TRUE(t.AddExtendedEvent(5, "X", 0, -1, true));
  ASSERT_TRUE(t.AddExtendedEvent(9, "Y", 0, -1, true));
  t.SetModified(false);

  // The second of two events at one frame goes, not the first one found at that frame.
  ASSERT_TRUE(t.RemoveEventAt(1));
  ASSERT_EQ(t.events->count, 1);
  EXPECT_STREQ(t.events->GetItem(0)->GetName(), "HS");
  EXPECT_TRUE(t.IsModified());
  ASSERT_TRUE(t.RemoveExtendedEventAt(1));
  EXPECT_EQ(Frames(t.extEvents), std::vector<int>{5});
  EXPECT_EQ(Frames(t.events), std::vector<int>{5});  // the other list is left alone

  t.SetModified(false);
  // One event is left in each list, so these are the positions just before and just after it.
  for (int index : {-1, 1}) {
    EXPECT_FALSE(t.RemoveEventAt(index)) << index;
    EXPECT_FALSE(t.RemoveExtendedEventAt(index)) << index;
  }
  EXPECT_FALSE(t.IsModified());
  Trial none;
  // Without any event added, removal by position has to answer false rather than reach into a
  // list.
  EXPECT_FALSE(none.RemoveEventAt(0));
  EXPECT_FALSE(none.RemoveExtendedEventAt(0));
}

TEST(Events, ShiftEventsAppliesAFrameWindowToBothLists) {
  Trial t;
  for (int frame : {50, 100, 150, 250}) {
    t.AddEvent(frame, "H");
    t.AddExtendedEvent(frame, "X", 0, -1, true);
  }
  // Frames become relative to the window start: 100 turns into 0 and 150 into 50. Events at 50 and
  // 250 fall outside 100 to 200 and get -1, but they stay in the list, so the count remains 4.
  t.ShiftEvents(100, 200);
  EXPECT_EQ(Frames(t.events), (std::vector<int>{-1, 0, 50, -1}));
  EXPECT_EQ(Frames(t.extEvents), (std::vector<int>{-1, 0, 50, -1}));
  EXPECT_EQ(t.GetEventCount(), 4);
}

TEST(Events, ApplyEventParametersMovesTheReadValuesOntoTheEvents) {
  Trial t;
  t.extEvents = TC3DData::CreateLabelList(3, "E");
  // Two icons for three events: the third keeps -1, so the array may be shorter than the list and
  // must not be read past its count.
  t.eventIconIds = new int[2]{5, 6};
  t.eventIconIdCount = 2;
  t.ApplyEventParameters();
  EXPECT_EQ(t.extEvents->items[0]->iconId, 5);
  EXPECT_EQ(t.extEvents->items[1]->iconId, 6);
  EXPECT_EQ(t.extEvents->items[2]->iconId, -1);
  EXPECT_EQ(Frames(t.extEvents), (std::vector<int>{1, 2, 3}));  // no times: frames kept
  // The array is given up and its count set to 0 together, so a second call cannot apply the
  // values again.
  EXPECT_EQ(t.eventIconIds, nullptr);
  EXPECT_EQ(t.eventIconIdCount, 0);

  Trial u;
  u.pointRate = 200;
  // This call also supplies the extended event, context and description lists that the next lines
  // add to.
  u.CreateDefaultEventContexts();
  // Every event starts at frame 0, so the frames expected below can come only from the times.
  for (int i = 0; i < 4; ++i) u.extEvents->Add(TLabelItem(0, ("E" + std::to_string(i)).c_str()));
  u.eventGenericFlags = new char[4]{1, 0, 1, 0};
  u.eventGenericFlagCount = 4;
  // With pointRate 200 the time 0.1225 gives 24.5 + 0.5 = 25. NaN and 1e30 have no int frame and
  // must be caught before the conversion.
  u.eventTimes = new double[4]{0.0, 0.1225, std::numeric_limits<double>::quiet_NaN(), 1e30};
  u.eventTimeCount = 4;
  for (const char* c : {"Right", "general", "Elsewhere"})
    u.extEventContexts->Add(TLabelItem(u.extEventContexts->count + 1, c));
  u.extEventDescriptions->Add(TLabelItem(1, "first"));
  u.ApplyEventParameters();
  // Frames: floor(200 * t + 0.5); times that give no frame put the event outside the trial.
  EXPECT_EQ(Frames(u.extEvents), (std::vector<int>{0, 25, -1, -1}));
  const TLabelItem* const* e = u.extEvents->items;
  EXPECT_EQ(e[0]->genericFlag, 1);
  EXPECT_EQ(e[1]->genericFlag, 0);
  EXPECT_EQ(e[2]->genericFlag, 1);
  EXPECT_STREQ(e[0]->GetContext(), "Right");
  EXPECT_EQ(e[0]->contextIndex, 1);
  EXPECT_STREQ(e[1]->GetContext(), "general");
  EXPECT_EQ(e[1]->contextIndex, 2);
  EXPECT_STREQ(e[2]->GetContext(), "Elsewhere");
  // A context missing from the label list keeps its text but gets index -1, so code that indexes
  // the context arrays has to test for it.
  EXPECT_EQ(e[2]->contextIndex, -1);
  EXPECT_STREQ(e[0]->GetDescription(), "first");
  // Only the first event was given a description; the second falls back to its own label.
  EXPECT_STREQ(e[1]->GetDescription(), "E1");
  EXPECT_EQ(u.extEventContexts, nullptr);
  EXPECT_EQ(u.extEventDescriptions, nullptr);
  EXPECT_EQ(u.eventTimes, nullptr);
  EXPECT_EQ(u.eventGenericFlags, nullptr);
  EXPECT_NE(u.extEventSubjects, nullptr);  // subjects stay as read

  Trial v;  // no extended events: the scratch values wait
  v.eventTimes = new double[1]{1.0};
  v.eventTimeCount = 1;
  v.ApplyEventParameters();
  EXPECT_NE(v.eventTimes, nullptr);
}
