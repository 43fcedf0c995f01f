// The trial object's body model: names of model parts by pick number, undo snapshots kept in
// step with the trial's, and the snapshot files gone with the object.
#include <gtest/gtest.h>

#include "TrialFixture.h"
#include "model/gl/C3DModel.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

namespace {

// Undo snapshots in the temporary folder (the model also keeps its working copy there).
size_t Snapshots(const TrialFolder& dir) {
  size_t count = 0;
  for (const std::string& name : dir.TempFiles()) count += name.rfind("vd", 0) == 0;
  return count;
}

}  // namespace

TEST(TrialModel, NamesAndUndoReachTheModel) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  {
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
    trial.model = new C3DModel();
    trial.model->Bodies[0]->SetName("Thigh");
    trial.model->SegmentCount = 1;
    EXPECT_EQ(Str(trial.GetName(100000)), "Thigh");
    EXPECT_EQ(Str(trial.GetName(100001)), "walk");  // no centre of mass, no joint
    EXPECT_EQ(Str(trial.GetName(2)), "B");

    // Following the model's centre of mass (id n = 1).
    const double com[3] = {0.5, 0.25, 0.125};
    for (int k = 0; k < 3; ++k) trial.model->ComObject.Position[k] = com[k];
    trial.followMarker = 100001;
    trial.followFrozen = true;
    trial.UpdatePosition();
    EXPECT_DOUBLE_EQ(trial.followPoint.y, 0.25);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(trial.markers[0].position[k], Sample(0, 0, k) / 1000 - com[k], 1e-7) << k;

    ASSERT_TRUE(trial.PushUndo("Add segment"));
    EXPECT_TRUE(trial.modelUndoPushed);
    EXPECT_EQ(trial.model->GetUndoCount(), 1);
    EXPECT_EQ(Str(trial.model->GetUndoLabel()), "Add segment");
    EXPECT_EQ(Snapshots(dir), 2u);  // the trial's and the model's
    ASSERT_TRUE(trial.Undo());
    EXPECT_EQ(trial.model->GetUndoCount(), 0);
    EXPECT_EQ(Snapshots(dir), 0u);

    ASSERT_TRUE(trial.PushUndo("one"));
    ASSERT_TRUE(trial.PushUndo("two"));
    EXPECT_EQ(Snapshots(dir), 4u);
  }
  EXPECT_TRUE(dir.TempFiles().empty());
}

// Without a model a push keeps the trial's snapshot only, and says so.
TEST(TrialModel, PushWithoutModel) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
  trial.modelUndoPushed = true;
  ASSERT_TRUE(trial.PushUndo("edit"));
  EXPECT_FALSE(trial.modelUndoPushed);
  trial.ClearUndo();
  EXPECT_TRUE(dir.TempFiles().empty());
}

// The model hook runs after every full rebuild while models load automatically, except when
// the model comes back from its own snapshot.
TEST(TrialModel, AutomaticModelHook) {
  struct Probe : shapeC3D {
    void check_model() override { ++calls; }
    int calls = 0;
  };
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  TrialSettings& settings = CurrentTrialSettings();
  {
    Probe trial;
    ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
    EXPECT_EQ(trial.calls, 1);
    trial.Rebuild(false);
    EXPECT_EQ(trial.calls, 1);
    ASSERT_TRUE(trial.PushUndo("edit"));
    trial.modelUndoPushed = true;  // as after a push that saved a model
    ASSERT_TRUE(trial.Undo());
    EXPECT_EQ(trial.calls, 1);
    settings.modelAutoLoad = false;
    trial.Rebuild(true);
    settings.modelAutoLoad = true;
    EXPECT_EQ(trial.calls, 1);
    trial.modelUndoPushed = false;
    trial.Rebuild(true);
    EXPECT_EQ(trial.calls, 2);
  }
}
