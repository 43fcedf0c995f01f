// The camera's VRML97 viewpoints and the look-at rotation they carry.
#include <cmath>
#include <sstream>
#include <string>

#include "CameraTestSupport.h"
#include "canvas/LookAtOrientation.h"

using namespace cameratest;

namespace {

// v turned by angle about the unit axis k (Rodrigues' formula).
TVector3D Turn(const TVector3D& v, const TVector3D& k, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double kv = k.x * v.x + k.y * v.y + k.z * v.z;
  const TVector3D kxv(k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x);
  return TVector3D(v.x * c + kxv.x * s + k.x * kv * (1 - c),
                   v.y * c + kxv.y * s + k.y * kv * (1 - c),
                   v.z * c + kxv.z * s + k.z * kv * (1 - c));
}

void ExpectNear(const TVector3D& a, const TVector3D& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TVector3D Unit(TVector3D v) {
  v.Normalize(&v);
  return v;
}

}  // namespace

TEST_F(CameraTest, VrmlViewpointsForAnEyeOnThePlusXSide) {
  camera.SetEye(5, 0, 0);  // looking along -X with Z up: in the Y-up file a quarter turn about Y
  std::ostringstream out;
  camera.WriteVrmlViewpoints(out);
  const char* const expected =
      "Viewpoint {\n"
      "    position     5 0 0\n"
      "    orientation  (checked apart)\n"
      "    fieldOfView  0.785398\n"
      "    description  \"Current Position\" \n"
      "}\n"
      "\n"
      "Viewpoint {\n"
      "    position     0.001 0.001 5\n"
      "    orientation  0 1 0 0\n"
      "    fieldOfView  0.785398\n"
      "    description  \"Left View\" \n"
      "}\n"
      "\n"
      "Viewpoint {\n"
      "    position     0.001 0.001 -5\n"
      "    orientation  0 1 0 3.14159\n"
      "    fieldOfView  0.785398\n"
      "    description  \"Right View\" \n"
      "}\n"
      "\n"
      "Viewpoint {\n"
      "    position     5 0.001 -0.001\n"
      "    orientation  0 1 0 1.5708\n"
      "    fieldOfView  0.785398\n"
      "    description  \"Back View\" \n"
      "}\n"
      "\n"
      "Viewpoint {\n"
      "    position     -5 0.001 -0.001\n"
      "    orientation  0 1 0 -1.5708\n"
      "    fieldOfView  0.785398\n"
      "    description  \"Front View\" \n"
      "}\n"
      "\n";
  // The computed orientation carries rounding residues of about 1e-16 in the axis: check it by
  // value, then the rest of the text character for character.
  std::string text = out.str();
  const std::string key = "    orientation  ";
  const size_t start = text.find(key) + key.size();
  const size_t end = text.find('\n', start);
  std::istringstream numbers(text.substr(start, end - start));
  double ax = 9, ay = 9, az = 9, angle = 9;
  numbers >> ax >> ay >> az >> angle;
  EXPECT_NEAR(ax, 0, 1e-5);  // six significant digits as printed
  EXPECT_NEAR(ay, 1, 1e-5);
  EXPECT_NEAR(az, 0, 1e-5);
  EXPECT_NEAR(angle, M_PI / 2, 1e-5);
  text.replace(start, end - start, "(checked apart)");
  EXPECT_EQ(text, expected);
}

TEST_F(CameraTest, VrmlPositionIsWrittenYUp) {
  camera.SetEye(1, -5, 2);
  std::ostringstream out;
  camera.WriteVrmlViewpoints(out);
  EXPECT_NE(out.str().find("Viewpoint {\n    position     1 2 5\n"), std::string::npos)
      << out.str();
}

TEST_F(CameraTest, VrmlWritesNothingOnAFailedStreamAndNoNanWithoutAView) {
  std::ostringstream failed;
  failed.setstate(std::ios::failbit);
  camera.WriteVrmlViewpoints(failed);
  EXPECT_EQ(failed.str(), "");

  camera.Dolly(1);  // eye on the centre: no viewing direction
  std::ostringstream out;
  camera.WriteVrmlViewpoints(out);
  EXPECT_EQ(out.str().find("nan"), std::string::npos) << out.str();
  camera.SetEye(0, 0, 5);  // straight above: up along the view
  out.str("");
  camera.WriteVrmlViewpoints(out);
  EXPECT_EQ(out.str().find("nan"), std::string::npos) << out.str();
}

// The turn must carry the default view (-Z, up +Y) onto the direction to the centre and the up
// vector made perpendicular to it; checked by turning both with Rodrigues' formula.
TEST(LookAtOrientation, TurnsTheDefaultViewOntoTheLookAt) {
  struct Case {
    const char* name;
    TVector3D eye, centre, up;
  };
  const Case cases[] = {
      {"general", {1, -5, 2}, {0.5, 0, 0.25}, {0, 0, 1}},
      {"tilted up", {3, 1, -2}, {-1, 2, 0}, {0.2, 0.3, 1}},
      {"along -Z, up already aligned", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
      {"along +Z, up already aligned", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}},
      {"along -Z, up opposite", {0, 0, 5}, {0, 0, 0}, {0, -1, 0}},
      {"along -Z, up along X", {0, 0, 5}, {0, 0, 0}, {1, 0, 0}},
      {"along +X with Z up", {-4, 0, 0}, {0, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVector3D axis;
    const double angle = LookAtOrientation(c.eye, c.centre, c.up, &axis);
    ASSERT_TRUE(std::isfinite(angle));
    EXPECT_NEAR(axis.Length(), 1, 1e-9);
    TVector3D d;
    c.centre.Minus(&d, c.eye);
    d = Unit(d);
    const double ud = c.up.x * d.x + c.up.y * d.y + c.up.z * d.z;
    const TVector3D upPerp =
        Unit(TVector3D(c.up.x - ud * d.x, c.up.y - ud * d.y, c.up.z - ud * d.z));
    ExpectNear(Turn(TVector3D(0, 0, -1), axis, angle), d);
    ExpectNear(Turn(TVector3D(0, 1, 0), axis, angle), upPerp);
  }
}

TEST(LookAtOrientation, BranchesAlongZ) {
  TVector3D axis;
  // Looking down -Z with up +Y is the default view: no turn, axis X by convention.
  EXPECT_NEAR(LookAtOrientation({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, &axis), 0, 1e-12);
  ExpectNear(axis, TVector3D(1, 0, 0));
  // Looking up +Z: a half turn about Y.
  EXPECT_NEAR(LookAtOrientation({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, &axis), M_PI, 1e-12);
  ExpectNear(axis, TVector3D(0, 1, 0));
  // Up along the view has no roll: only the turn of the direction (none looking down).
  EXPECT_NEAR(LookAtOrientation({0, 0, 5}, {0, 0, 0}, {0, 0, 1}, &axis), 0, 1e-12);
  EXPECT_NEAR(LookAtOrientation({0, 0, -5}, {0, 0, 0}, {0, 0, 1}, &axis), M_PI, 1e-12);
  ExpectNear(axis, TVector3D(0, 1, 0));
  // Eye on the centre: no turn.
  EXPECT_EQ(LookAtOrientation({1, 2, 3}, {1, 2, 3}, {0, 0, 1}, &axis), 0);
}
