// A write-back into a trial with a body model runs the model again when it uses the edited
// marker, so that the model's results follow the edit.
#include <memory>

#include "CurveTestSupport.h"
#include "ModelTrial.h"
#include "model/gl/C3DModel.h"
#include "plot/curves/MarkerCurve.h"

using namespace curve_test;

namespace {

double SegmentZ(C3DModel* model, int segment) {
  char title[256] = "";
  std::unique_ptr<Matrix2D> position(
      model->GetSegmentLinearKinematics(segment, 0, 0, title, nullptr, nullptr));
  return position ? position->Get(2, 0) : -1;
}

TEST(CurveModel, AnEditedMarkerOfTheModelRunsItAgain) {
  motionview_test::Scratch folder;
  const std::string trialPath = folder.File("segments.c3d");
  const std::string modelPath = folder.File("segments.kv4");
  ASSERT_TRUE(trial_test::WriteModelTrial(trialPath));
  trial_test::WriteModelFile(modelPath);
  CurrentTrialSettings().modelAutoLoad = false;
  shapeC3D source;
  ASSERT_TRUE(source.Load(trialPath));
  ASSERT_TRUE(source.RunModelFile(modelPath));
  ASSERT_NE(source.GetModel(), nullptr);
  const double before = SegmentZ(source.GetModel(), 0);
  ASSERT_GT(before, 0);

  // S0A, the first marker of the first segment, 1 mm higher.
  MyMarkerCurve z(&source, 0, 2, 1, false, 0);
  z.SetUnit(1);
  EditData on(true);
  ASSERT_TRUE(z.AddOffsetY(1.0, true));  // the span of a constant curve is 1
  EXPECT_EQ(source.data->points->Get(2, 0), 501);
  EXPECT_NE(SegmentZ(source.GetModel(), 0), before);
}

}  // namespace
