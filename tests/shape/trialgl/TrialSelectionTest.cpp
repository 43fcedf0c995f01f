// Selecting, highlighting and dragging the markers of a trial and the parts of its body model
// by the ids of picking, and the edits on selected markers.
#include <gtest/gtest.h>

#include "TrialDrawSupport.h"
#include "model/gl/C3DModel.h"
#include "shape/StickStructure.h"

namespace {

using namespace trialdraw_test;

// The body model's objects make display lists: the context is current.
using TrialSelection = gltest::GLTest;

// Marker p at frame f: (100 p + f, 10, 20) mm; marker 3 is missing at frame 2 (all three
// equal to the invalid value 0) and its X alone is 0 at frame 3.
double Sample(int p, int f, int d) {
  if (p == 3 && f == 2) return 0;
  if (p == 3 && f == 3 && d == 0) return 0;
  return d == 0 ? 100.0 * p + f : d == 1 ? 10.0 : 20.0;
}

std::unique_ptr<shapeC3D> MakeSelectionTrial() {
  return MakeTrial(6, 8, Sample);
}

// A body model of two segments with their objects, owned by the trial.
void GiveModel(shapeC3D& trial) {
  trial.model = new C3DModel;
  trial.model->SegmentCount = 2;
  trial.model->CreateObjects();
}

std::vector<int> Ints(const wxArrayInt& array) {
  return std::vector<int>(array.begin(), array.end());
}

TEST_F(TrialSelection, SelectHighlightAndListByPickId) {
  shapeC3D empty;  // no marker records: nothing happens
  empty.Select(0, -1, false);
  empty.Select(1, 100000, true);
  EXPECT_EQ(empty.IsSelected(1), 0);
  EXPECT_EQ(empty.GetSelectionCount(), 0);

  auto trial = MakeSelectionTrial();
  trial->Select(1, 100001, true);  // no body model: nothing
  trial->Select(2, 3, true);
  EXPECT_EQ(trial->IsSelected(3), 2);
  EXPECT_TRUE(trial->markers[2].editable);
  for (int id : {0, 7, -1, 100000}) EXPECT_EQ(trial->IsSelected(id), 0) << id;
  trial->Select(0, 3, false);
  EXPECT_EQ(trial->IsSelected(3), 0);

  // Markers 5 then 2 (ids 6 and 3), then model segment 1.
  GiveModel(*trial);
  trial->Select(1, 6, false);
  trial->Select(2, 3, true);
  wxArrayInt selection;
  trial->GetSelection(selection);
  EXPECT_EQ(Ints(selection), (std::vector<int>{5, 2}));
  trial->Select(3, 100001, false);
  trial->GetSelection(selection);
  EXPECT_EQ(Ints(selection), (std::vector<int>{5, 2, 100001}));
  // The parts follow in their own order of selection, after the markers.
  trial->Select(4, 100000, false);
  trial->GetSelection(selection);
  EXPECT_EQ(Ints(selection), (std::vector<int>{5, 2, 100001, 100000}));
  EXPECT_EQ(trial->GetSelectionCount(), 2) << "model parts are not counted";
  EXPECT_EQ(trial->GetMaxSelectionOrder(), 4);
  EXPECT_EQ(trial->MapPickId(100001), 2);
  EXPECT_EQ(trial->MapPickId(4), 4);
  wxArrayInt markers, orders;
  wxArrayString files;
  trial->SetFileName("walk.c3d");
  markers.Add(99);
  EXPECT_EQ(trial->GetSelectedMarkers(markers, orders, true, &files), 2);
  EXPECT_EQ(Ints(markers), (std::vector<int>{2, 5}));
  EXPECT_EQ(Ints(orders), (std::vector<int>{2, 1}));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1], trial->GetFileName());
  EXPECT_EQ(trial->GetSelectedMarkers(markers, orders, false, nullptr), 2);
  EXPECT_EQ(markers.size(), 4u);

  // Clearing takes markers and model parts.
  trial->Select(0, -1, false);
  EXPECT_EQ(trial->GetSelectionCount(), 0);
  EXPECT_FALSE(trial->markers[2].editable);
  EXPECT_EQ(trial->model->CountSelectedObjects(), 0);
  trial->GetSelection(selection);
  EXPECT_TRUE(selection.IsEmpty());

  // Orders 1 and 3: the order above the count is not listed.
  trial->Select(1, 2, false);
  trial->Select(3, 5, false);
  trial->GetSelection(selection);
  EXPECT_EQ(Ints(selection), (std::vector<int>{1, -1}));

  trial->Highlight(true, 2);
  trial->Highlight(true, 4);
  trial->Highlight(true, 99);
  EXPECT_TRUE(trial->IsHighlighted(2));
  EXPECT_FALSE(trial->IsHighlighted(99));
  trial->Highlight(true, -1);  // clears, whatever on says
  for (int id = 1; id <= 6; ++id) EXPECT_FALSE(trial->IsHighlighted(id));
}

TEST_F(TrialSelection, DraggingMovesEditableMarkersOverTheRange) {
  auto trial = MakeSelectionTrial();
  trial->SetFirstFrame(1);
  trial->SetLastFrame(5);
  trial->Select(1, 4, true);   // marker 3
  trial->Select(2, 2, false);  // marker 1, not editable
  auto x = [&](int m, int f) { return trial->data->points->Get(3 * m, f); };
  struct Case {
    double dx, dy;
    int handle;
    double moved;  // added to X over the range
    bool modified;
  };
  const Case cases[] = {
      {3, 4, 0, -5, true},  // dy turns to -4: one negative, the distance 5 negated
      {3, -4, 0, 5, true},  {-3, -4, 0, -5, true}, {3, 4, 4, 0, true},  // a rotation handle
      {3, 4, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " on " << c.handle);
    trial->SetModified(false);
    trial->DragSelection(c.dx, c.dy, c.handle);
    EXPECT_EQ(trial->IsModified(), c.modified);
    for (int f = 0; f < 8; ++f) {
      SCOPED_TRACE(f);
      const bool inRange = f >= 1 && f <= 5;
      if (f == 2) {
        EXPECT_EQ(x(3, f), 0) << "a missing sample stays missing";
      } else {
        const double base = f == 3 ? 0 : 300 + f;  // X 0 of a present sample still moves
        EXPECT_DOUBLE_EQ(x(3, f), base + (inRange ? c.moved : 0));
      }
      EXPECT_DOUBLE_EQ(x(1, f), 100 + f);
      EXPECT_DOUBLE_EQ(trial->data->points->Get(3 * 3 + 1, f), f == 2 ? 0 : 10);
    }
    trial->OffsetMarker(3, -c.moved, 0);  // back to the start
  }
  trial->OffsetMarker(3, 7, 1);
  EXPECT_DOUBLE_EQ(trial->data->points->Get(3 * 3 + 1, 4), 17);
  trial->OffsetMarker(3, 7, 3);  // no such axis
  trial->OffsetMarker(6, 7, 0);  // no such marker
  EXPECT_DOUBLE_EQ(trial->data->points->Get(3 * 3 + 1, 4), 17);

  // Model parts being edited get the drag too.
  GiveModel(*trial);
  trial->Select(1, 100000, true);
  TModelObject* segment = trial->model->GetSegmentObject(0);
  ASSERT_NE(segment, nullptr);
  const double before = segment->Dep[0];
  trial->DragSelection(3, 4, 0);
  EXPECT_NE(segment->Dep[0], before);
}

TEST_F(TrialSelection, ValidityCentroidAndLinks) {
  auto trial = MakeSelectionTrial();
  struct Case {
    int marker, frame;
    bool valid;
  };
  const Case cases[] = {{3, 2, false}, {3, 3, true},  {0, 0, true},  {-1, 0, false},
                        {6, 0, false}, {0, 8, false}, {0, -1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(trial->IsMarkerValid(c.marker, c.frame), c.valid) << c.marker << " @ " << c.frame;

  float out[3] = {9, 9, 9};
  EXPECT_FALSE(trial->GetSelectionCentroid(out));
  EXPECT_EQ(out[0] + out[1] + out[2], 0);

  // At frame 2 marker 3 is missing: the centre is that of marker 1 alone.
  GoToFrame(*trial, 2);
  trial->Select(1, 2, false);
  trial->Select(2, 4, false);
  ASSERT_TRUE(trial->GetSelectionCentroid(out));
  EXPECT_FLOAT_EQ(out[0], 0.102f);
  EXPECT_FLOAT_EQ(out[1], 0.010f);
  EXPECT_FLOAT_EQ(out[2], 0.020f);
  GoToFrame(*trial, 4);
  ASSERT_TRUE(trial->GetSelectionCentroid(out));
  EXPECT_FLOAT_EQ(out[0], (0.104f + 0.304f) / 2);
  // Only missing samples selected: as with no selection.
  GoToFrame(*trial, 2);
  trial->Select(0, 2, false);
  EXPECT_FALSE(trial->GetSelectionCentroid(out));

  // Links: a structure is made when there is none, and grows after.
  ASSERT_EQ(trial->structure, nullptr);
  wxArrayInt chain;
  for (int m : {0, 2, 4}) chain.Add(m);
  trial->AppendLinks(chain, true);
  ASSERT_NE(trial->structure, nullptr);
  EXPECT_EQ(trial->structure->GetSegmentCount(), 1);
  EXPECT_STREQ(trial->structure->SegmentString(0).c_str(), "1-3-5");
  EXPECT_EQ(trial->structure->markerStyles, trial->markers);
  wxArrayInt lone;
  lone.Add(5);
  trial->AppendLinks(lone, false);
  EXPECT_EQ(trial->structure->GetSegmentCount(), 2);
  EXPECT_TRUE(trial->structure->HasPoint(6));
  EXPECT_TRUE(trial->showOtherMarkers);
}

}  // namespace
