// Model-result curves over a trial of three rigid segments (Thigh, Shank, Foot) with two joints:
// each code reads the getter it names, the joint and orientation quantities name themselves,
// unusable selections load nothing, and stepping wraps over segments and joints.
#include <gtest/gtest.h>

#include <memory>

#include "ModelTrial.h"
#include "PlotPageSupport.h"
#include "model/gl/C3DModel.h"
#include "plot/curves/ModelCurve.h"

using namespace plotpage_test;

namespace {

// Loads a generated trial, runs a model on it, and checks curves built from that model against
// matrices asked of the same model directly. SetUp writes both files to a scratch folder and loads
// the trial before the model run, because the curves read what that run leaves in the shape. Tests
// build curves through Curve and compare samples through ExpectRow, so most expected numbers come
// from the model and only names are literals. The model is shared state within a test: its Degre
// and AngleType must be set before a curve is built, since loading happens in the constructor.
class ModelCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(trial_test::WriteModelTrial(folder.File("leg.c3d")));
    trial_test::WriteModelFile(folder.File("leg.kv4"));
    ASSERT_TRUE(shape.Load(folder.File("leg.c3d")));
    ASSERT_TRUE(shape.RunModelFile(folder.File("leg.kv4")));
    model = shape.GetModel();
    ASSERT_NE(model, nullptr);
    // The tests rely on these counts: index 2 is the last segment and 1 the last joint for the
    // wrapping steps, while joint 2 and segment 7 must not exist.
    ASSERT_EQ(model->SegmentCount, 3);
    ASSERT_EQ(model->JointCount, 2);
  }
  // A selector that the quantity does not use is passed as -1, as in Curve(-1, -1, 0, 9, 0) for an
  // angle of joint 0.
  std::unique_ptr<MyModelCurve> Curve(int segment, int second, int joint, int code, int component) {
    return std::make_unique<MyModelCurve>(&shape, segment, second, joint, code, component);
  }
  // The curve's samples against one row of a matrix the test asked the model for itself.
  static void ExpectRow(MyModelCurve& curve, Matrix2D* expected, int row) {
    // Takes over the caller's matrix, so it is freed even when an ASSERT below returns early; that
    // return leaves only this helper, and the calling test goes on.
    std::unique_ptr<Matrix2D> owned(expected);
    ASSERT_NE(owned, nullptr);
    ASSERT_EQ(curve.GetCount(), owned->cols);
    for (int i = 0; i < owned->cols; ++i)
      ASSERT_DOUBLE_EQ(curve.GetY(i), owned->Get(row, i)) << "sample " << i;
  }

  // Declared before shape, so it is destroyed after the shape that was loaded from its files.
  Scratch folder;
  shapeC3D shape;
  C3DModel* model = nullptr;
};

TEST_F(ModelCurves, JointQuantitiesNameThemselvesAfterTheJoint) {
  const std::string knee = model->GetJointName(0).utf8_string();
  ASSERT_FALSE(knee.empty());
  // Labels for component 3 carry no axis letter, and their trailing blanks, as in "V ", are part
  // of the expected text.
  struct Case {
    int code, component;
    bool degrees;
    const char* label;
    const char* title;  // after the joint's name and one blank
  } cases[] = {
      {9, 0, true, "Theta x", " Angular Position (deg)"},
      {9, 2, false, "Theta z", " Angular Position (rad)"},
      {10, 1, true, "Om y", " Angular Velocity (deg/s)"},
      {11, 3, false, "Om'  ", " Angular Acceleration (rad/s/s)"},
      {3, 0, false, "Px", " Position (m)"},
      {4, 3, false, "V ", " Velocity (m/s)"},
      {5, 2, false, "Az", " Acceleration (m/s/s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.component);
    model->Degre = c.degrees;
    auto curve = Curve(-1, -1, 0, c.code, c.component);
    EXPECT_EQ(curve->GetLabel().utf8_string(), c.label);
    // Each title literal starts with a blank of its own, so two blanks stand between the joint's
    // name and the quantity.
    EXPECT_EQ(curve->GetQuantityTitle().utf8_string(), knee + " " + c.title);
    EXPECT_EQ(curve->GetTypeName(), "model_graph");
    EXPECT_EQ(curve->GetFileName(), shape.GetFileName());
    EXPECT_DOUBLE_EQ(curve->GetTimeStep(), 1.0 / 100);
    // Both getters take an order from 0 to 2: code 4 asks for linear order 1 (velocity), and code
    // 11 for angular order 2 (acceleration).
    Matrix2D* expected = c.code <= 5 ? model->GetJointLinearKinematics(0, c.code - 3)
                                     : model->GetJointAngularKinematics(0, c.code - 9);
    ExpectRow(*curve, expected, c.component);
  }
}

TEST_F(ModelCurves, OrientationIsNamedByTheModelsNotation) {
  struct Case {
    int angleType, component;
    const char* label;
    const char* title;
  } cases[] = {
      {13, 0, "w", "Shank Quaternion"}, {13, 3, "z", "Shank Quaternion"},
      {0, 2, "e3", "Shank Euler XYZ"},  {11, 0, "e1", "Shank Euler ZYZ"},
      {12, 3, "a", "Shank Angle axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angleType);
    // The same component changes its name with this setting: component 3 is "z" under 13 but "a"
    // under 12. The matrix compared below is read under the same setting.
    model->AngleType = c.angleType;
    auto curve = Curve(1, -1, -1, kModelSegmentOrientation, c.component);
    EXPECT_EQ(curve->GetLabel().utf8_string(), c.label);
    EXPECT_EQ(curve->GetQuantityTitle().utf8_string(), c.title);
    ExpectRow(*curve, model->GetSegmentOrientation(shape.data, 1), c.component);
  }
}

TEST_F(ModelCurves, SegmentQuantitiesTakeTheModelsTitleAndLabel) {
  char title[256] = {}, label[256] = {};
  // Only the slot of the component under test, 1, gets a buffer; the other slots stay null.
  char* labels[4] = {nullptr, label, nullptr, nullptr};
  Matrix2D* expected = model->GetSegmentLinearKinematics(2, 1, 0, title, labels, nullptr);
  auto curve = Curve(2, -1, -1, 1, 1);
  EXPECT_EQ(curve->GetLabel().utf8_string(), label);
  EXPECT_EQ(curve->GetQuantityTitle().utf8_string(), title);
  EXPECT_FALSE(curve->GetQuantityTitle().empty());
  ExpectRow(*curve, expected, 1);

  // The buffers are emptied so that text left by the first call cannot satisfy the next title
  // comparison.
  title[0] = label[0] = 0;
  labels[1] = nullptr;
  labels[3] = label;
  expected = model->GetRelativeLinearKinematics(0, 2, title, labels, 0);
  auto relative = Curve(0, 2, -1, 12, 3);
  EXPECT_EQ(relative->GetQuantityTitle().utf8_string(), title);
  ExpectRow(*relative, expected, 3);
}

TEST_F(ModelCurves, UnusableSelectionsLoadNothing) {
  model->AngleType = 0;  // Euler angles: three rows
  // In order: two codes out of range, a missing segment, components 4 and -1, code 12 lacking
  // either of its segments, code 9 without a joint, component 3 of a three-row result, and a joint
  // past the last one.
  struct Case {
    int segment, second, joint, code, component;
  } cases[] = {
      {0, -1, -1, -1, 0}, {0, -1, -1, 27, 0}, {-1, -1, -1, 0, 0}, {0, -1, -1, 0, 4},
      {0, -1, -1, 0, -1}, {0, -1, -1, 12, 0}, {-1, 1, -1, 12, 0}, {0, -1, -1, 9, 0},
      {0, -1, -1, 6, 3},  {0, -1, 2, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.segment << " " << c.second << " " << c.joint << " "
                                    << c.code << " " << c.component);
    auto curve = Curve(c.segment, c.second, c.joint, c.code, c.component);
    EXPECT_EQ(curve->GetCount(), 0);
    EXPECT_TRUE(curve->GetQuantityTitle().empty());
  }
  // Without a model nothing loads either.
  shapeC3D bare;
  ASSERT_TRUE(bare.Load(folder.File("leg.c3d")));
  // Loading the trial alone creates no model; that takes the RunModelFile call made in SetUp.
  ASSERT_EQ(bare.GetModel(), nullptr);
  EXPECT_EQ(MyModelCurve(&bare, 0, -1, -1, 0, 0).GetCount(), 0);
  EXPECT_EQ(MyModelCurve(nullptr, 0, -1, -1, 0, 0).GetCount(), 0);
}

TEST_F(ModelCurves, AFailedLoadKeepsTheSamplesAndSaysWhyForLinearKinematics) {
  auto curve = Curve(1, -1, -1, 0, 2);
  ASSERT_GT(curve->GetCount(), 0);
  const double first = curve->GetY(0);
  const wxString title = curve->GetQuantityTitle();
  testing::internal::CaptureStdout();
  // The curve already holds segment 1, so this reload shows that a failure leaves the earlier
  // samples and title in place.
  curve->LoadModelResult(&shape, 7, -1, -1, 0, 2);  // no segment 7
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "Unable to calculate linear kinematics of segment #7\n");
  EXPECT_DOUBLE_EQ(curve->GetY(0), first);
  EXPECT_EQ(curve->GetQuantityTitle(), title);

  testing::internal::CaptureStdout();
  curve->LoadModelResult(&shape, 7, -1, -1, kModelSegmentForce, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the other codes fail silently
}

TEST_F(ModelCurves, StepWrapsOverSegmentsAndJointsBothWays) {
  // Starts on the last segment: +1 goes from 2 to 0, -1 back to 2, and another -1 to 1.
  auto segment = Curve(2, -1, -1, 0, 0);
  segment->Step(&shape, 1);
  EXPECT_EQ(segment->GetSelection().segment, 0);
  ExpectRow(*segment, model->GetSegmentLinearKinematics(0, 0, 0, nullptr, nullptr, nullptr), 0);
  segment->Step(&shape, -1);
  EXPECT_EQ(segment->GetSelection().segment, 2);
  segment->Step(&shape, -1);
  EXPECT_EQ(segment->GetSelection().segment, 1);

  auto joint = Curve(-1, -1, 1, 9, 0);
  joint->Step(&shape, 1);
  EXPECT_EQ(joint->GetSelection().joint, 0);
  joint->Step(&shape, -1);
  EXPECT_EQ(joint->GetSelection().joint, 1);
  // Searching backwards from position 0 can match only at the start, so this checks that the title
  // begins with the name of joint 1.
  EXPECT_EQ(joint->GetQuantityTitle().utf8_string().rfind(model->GetJointName(1).utf8_string(), 0),
            0u);

  // A relative quantity keeps its segments; stepping without a source does nothing.
  auto relative = Curve(0, 1, -1, 12, 0);
  relative->Step(&shape, 1);
  EXPECT_EQ(relative->GetSelection().segment, 0);
  EXPECT_EQ(relative->GetSelection().secondSegment, 1);
  // The segment is still 1, where the last step above left it.
  segment->Step(nullptr, 1);
  EXPECT_EQ(segment->GetSelection().segment, 1);
}

}  // namespace
