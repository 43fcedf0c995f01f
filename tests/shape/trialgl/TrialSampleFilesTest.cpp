// Published sample trials drawn end to end: every marker of a walk picked by its own name at
// its own place, and the force vector of a plate from its centre of pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "C3DFile/ForcePlateTypes.h"
#include "TrialDrawSupport.h"

namespace {

using namespace trialdraw_test;

using TrialSampleFiles = gltest::GLTest;

std::string SampleFile(const char* relative) {
  return std::string(VARODYN_SHARED_DATA) + "/c3d/" + relative;
}

TEST_F(TrialSampleFiles, EveryMarkerOfAWalkIsPickedAtItsPlace) {
  const std::string path = SampleFile("sample01/Eb015pi.c3d");
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "sample set not found: " << path;
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(wxString::FromUTF8(path)));
  ASSERT_EQ(trial.markerCount, 26);
  // A frame where every marker is present.
  int frame = -1;
  for (int f = 0; f < trial.GetFrameCount() && frame < 0; ++f) {
    bool all = true;
    for (int m = 0; m < 26 && all; ++m) all = trial.IsMarkerValid(m, f);
    if (all) frame = f;
  }
  ASSERT_GE(frame, 0);
  GoToFrame(trial, frame);
  trial.UpdatePosition();
  // The markers are drawn under the object's orientation (the trial's vertical axis up).
  TQuaternion orientation = trial.GetOrientation();
  double axis[3] = {0, 0, 1}, angle = 0;
  orientation.GetAxisAngle(&axis[0], &axis[1], &axis[2], &angle);
  auto rotated = [&](const double* v, double out[3]) {  // Rodrigues' formula
    const double c = std::cos(angle), s = std::sin(angle);
    const double d = axis[0] * v[0] + axis[1] * v[1] + axis[2] * v[2];
    const double cross[3] = {axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                             axis[0] * v[1] - axis[1] * v[0]};
    for (int k = 0; k < 3; ++k) out[k] = v[k] * c + cross[k] * s + axis[k] * d * (1 - c);
  };

  for (int m = 0; m < 26; ++m) {
    SCOPED_TRACE(m);
    char label[TC3DData::kTextSize] = {};
    trial.data->GetPointLabel(label, m);
    EXPECT_EQ(trial.GetName(m + 1).utf8_string(), label);
    // A view 8 cm wide around the marker, as a pick region would make it.
    double p[3];
    rotated(trial.markers[m].position, p);
    const auto hits = gltest::CaptureSelect([&] {
      glPushMatrix();
      glScaled(100, 100, 100);
      glTranslated(-p[0], -p[1], -p[2]);
      trial.Render(GL_SELECT, -1);
      glPopMatrix();
    });
    bool found = false;
    for (const auto& h : hits)
      found = found || (!h.names.empty() && h.names.back() == GLuint(m + 1));
    EXPECT_TRUE(found);
  }
}

TEST_F(TrialSampleFiles, ForceVectorOfAPlateFromItsCentreOfPressure) {
  const std::string path = SampleFile("sample10/TYPE-2.C3D");
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "sample set not found: " << path;
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(wxString::FromUTF8(path)));
  ASSERT_GT(trial.plateCount, 0);
  TDataFile& data = *trial.data;
  ASSERT_EQ(data.analog->GetCols(), 20 * data.points->GetCols());

  // The first frame whose force on plate 0, read at the frame's first analog sample, is above
  // the threshold.
  TPlateForces forces{};
  int frame = -1;
  for (int f = 0; f < trial.GetFrameCount() && frame < 0; ++f) {
    if (!data.GetPlateForces(0, 20 * f, &forces, 10, false)) continue;
    if (std::hypot(forces.force[0], forces.force[1], forces.force[2]) > 10) frame = f;
  }
  ASSERT_GE(frame, 0);
  for (int i = 1; i < trial.plateCount; ++i) trial.plates[i].showReaction = false;
  GoToFrame(trial, frame);
  const double* cop = nullptr;
  double copArray[3] = {forces.centreOfPressure[0], forces.centreOfPressure[1],
                        forces.centreOfPressure[2]};
  cop = copArray;
  const double tip[3] = {forces.force[0] / 600, forces.force[1] / 600, forces.force[2] / 600};
  const double length = std::hypot(tip[0], tip[1], tip[2]);
  // Around the centre of pressure, so that the arrow stays inside the capture's view.
  const auto vertices = PolygonVertices(gltest::CaptureFeedback([&] {
    glPushMatrix();
    glTranslated(-cop[0], -cop[1], -cop[2]);
    trial.DrawForceVectors();
    glPopMatrix();
  }));
  ASSERT_FALSE(vertices.empty());
  const double origin[3] = {0, 0, 0};
  float nearest = 1e9f, farthest = 0;
  for (const auto& v : vertices) {
    nearest = std::min(nearest, Distance(v, origin));
    farthest = std::max(farthest, Distance(v, tip));
    // Along the force: no vertex behind the centre of pressure or past the tip.
    const double along = (v.x * tip[0] + v.y * tip[1] + v.z * tip[2]) / length;
    EXPECT_GT(along, -1e-3);
    EXPECT_LT(along, length + 1e-3);
  }
  EXPECT_LT(nearest, 0.02);
  EXPECT_NEAR(farthest, length, 0.03);
}

}  // namespace
