// Navigation: zoom, lens, viewport, orbit, dolly, pan, zoom towards a point, placement and axis
// moves, each case worked out by hand or in closed form.
#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CameraTestSupport.h"

using namespace cameratest;

namespace {

// The eye at polar angle theta (from +Z) and azimuth phi around centre c at distance rho.
TVector3D Spherical(const TVector3D& c, double rho, double theta, double phi) {
  return TVector3D(c.x + rho * std::sin(theta) * std::cos(phi),
                   c.y + rho * std::sin(theta) * std::sin(phi), c.z + rho * std::cos(theta));
}

void ExpectFinite(wxGLCamera& camera) {
  double v[6];
  camera.GetEyeDouble(&v[0], &v[1], &v[2]);
  camera.GetCenterDouble(&v[3], &v[4], &v[5]);
  for (double x : v) EXPECT_TRUE(std::isfinite(x));
}

struct NavigationCase {
  std::string name;
  std::function<void(wxGLCamera&)> run;  // acts on a Reset camera with a 200 x 100 viewport
};

const std::vector<NavigationCase>& Cases() {
  static const std::vector<NavigationCase> cases = {
      {"zoom in stops at lens 0.01",
       [](wxGLCamera& c) {
         c.SetLens(0.0105);
         c.ZoomIn();
         EXPECT_DOUBLE_EQ(c.GetLens(), 0.01);
         c.ZoomIn();
         EXPECT_DOUBLE_EQ(c.GetLens(), 0.01);
         // extents grow by span / zoom factor = 20 / 250 each time
         const Fields f = FieldsOf(c);
         EXPECT_DOUBLE_EQ(f.cmin, -10.16);
         EXPECT_DOUBLE_EQ(f.cmax, 10.16);
       }},
      {"zoom out stops at lens 179",
       [](wxGLCamera& c) {
         c.SetLens(175);
         c.ZoomOut();
         EXPECT_EQ(c.GetLens(), 179);
         EXPECT_DOUBLE_EQ(FieldsOf(c).cmax, 9.92);
       }},
      {"a zoom increment of 0 becomes 0.05 and stays",
       [](wxGLCamera& c) {
         CameraSettings().zoomIncrement = 0;
         c.ZoomIn();
         EXPECT_DOUBLE_EQ(c.GetLens(), 45 / 1.05);
         EXPECT_EQ(CameraSettings().zoomIncrement, 0.05);
       }},
      {"a negative zoom increment becomes 0.05 and stays",
       [](wxGLCamera& c) {
         CameraSettings().zoomIncrement = -2;
         c.ZoomOut();
         EXPECT_DOUBLE_EQ(c.GetLens(), 45 * 1.05);
         EXPECT_EQ(CameraSettings().zoomIncrement, 0.05);
       }},
      {"a lens of 0 or -5 changes nothing and loads no matrix",
       [](wxGLCamera& c) {
         for (double lens : {0.0, -5.0}) {
           LoadSentinels();
           c.SetLens(lens);
           EXPECT_EQ(c.GetLens(), 45);
           ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX), Sentinel(), 0);
         }
       }},
      {"a viewport of height 0 keeps the aspect and sets the pixel scale",
       [](wxGLCamera& c) {
         c.SetPerspective(false);
         c.SetViewport(400, 0);
         GLint viewport[4];
         glGetIntegerv(GL_VIEWPORT, viewport);
         EXPECT_EQ(viewport[2], 400);
         EXPECT_EQ(viewport[3], 0);
         // aspect still 2: the orthographic box is twice as wide as high
         const Matrix p = GetMatrix(GL_PROJECTION_MATRIX);
         EXPECT_NEAR(p[5] / p[0], 2, 1e-12);
         // pixel scale 20 x 5 / 400 x 2 = 0.5: a pan of 200 units moves the eye 0.5
         c.Pan(200, 0);
         ExpectEye(c, -0.5, -5, 0);
       }},
      {"a viewport of width 0 keeps the pixel scale",
       [](wxGLCamera& c) {
         c.SetPerspective(false);
         c.SetViewport(0, 100);  // the scale of the 200 x 100 viewport stays: 20 x 5 / 200 x 2
         c.Pan(200, 0);
         ExpectEye(c, -1, -5, 0);
         ExpectFinite(c);
       }},
      {"an orbit below the pole floor is raised to 0.017 first",
       [](wxGLCamera& c) {
         c.SetEye(0, 0, 5);  // straight above the centre
         c.Orbit(0, 0);
         const TVector3D e = Spherical(TVector3D(), 5, 0.017, 0);
         ExpectEye(c, e.x, e.y, e.z);
         ExpectCentre(c, 0, 0, 0);
       }},
      {"an orbit across the +Z pole is mirrored back to the same side",
       [](wxGLCamera& c) {
         c.SetCenter(1, 2, 3);
         const TVector3D start = Spherical(TVector3D(1, 2, 3), 4, 0.3, 0.5);
         c.SetEye(start.x, start.y, start.z);
         c.Orbit(0.25, -0.5);  // theta 0.3 - 0.5 = -0.2 becomes 0.2
         const TVector3D e = Spherical(TVector3D(1, 2, 3), 4, 0.2, 0.75);
         ExpectEye(c, e.x, e.y, e.z);
         ExpectCentre(c, 1, 2, 3);
       }},
      {"an orbit past pi crosses the -Z pole to the opposite azimuth",
       [](wxGLCamera& c) {
         c.SetCenter(1, 2, 3);
         const TVector3D start = Spherical(TVector3D(1, 2, 3), 4, 2.9, 0.5);
         c.SetEye(start.x, start.y, start.z);
         c.Orbit(0, 0.5);  // theta 3.4: polar angle 2 pi - 3.4 on the other side
         const TVector3D e = Spherical(TVector3D(1, 2, 3), 4, 2 * M_PI - 3.4, 0.5 + M_PI);
         ExpectEye(c, e.x, e.y, e.z);
         ExpectCentre(c, 1, 2, 3);
       }},
      {"after a dolly onto the centre, orbit and pan move nothing",
       [](wxGLCamera& c) {
         c.SetCenter(1, 2, 3);
         c.Dolly(1);
         ExpectEye(c, 1, 2, 3);
         c.Orbit(0.4, 0.3);
         c.Pan(50, -30);
         ExpectEye(c, 1, 2, 3);
         ExpectCentre(c, 1, 2, 3);
         ExpectFinite(c);
         EXPECT_EQ(c.GetDescription(),
                   "E : 1.000  2.000  3.000 - C : 1.000  2.000  3.000  L : 0.000");
       }},
      {"a dolly moves the eye by a fraction of the view vector",
       [](wxGLCamera& c) {
         c.Dolly(0.25);
         ExpectEye(c, 0, -3.75, 0);
       }},
      {"zoom towards with step 0 latches until a view update",
       [](wxGLCamera& c) {
         TVector3D direction(0, 3, 4);
         c.ZoomTowards(direction, 0);
         ExpectEye(c, 0, -5, 0);
         direction.Set(0, 3, 4);
         c.ZoomTowards(direction, 1);
         ExpectEye(c, 0, -5, 0);
         EXPECT_EQ(direction.Length(), 0);  // the step taken is written back
         c.SetEye(0, -5, 0);                // a view update
         direction.Set(0, 3, 4);
         c.ZoomTowards(direction, 2);
         ExpectEye(c, 0, -5 + 1.2, 1.6);
         // a negative step turns the following steps round
         direction.Set(0, 0, 1);
         c.ZoomTowards(direction, -1);
         direction.Set(0, 0, 1);
         c.ZoomTowards(direction, 1);
         ExpectEye(c, 0, -3.8, -0.4);
       }},
      {"placing the centre without keeping the eye after Reset puts the eye on it",
       [](wxGLCamera& c) {
         c.PlaceCenter(1, 2, 3, false);
         ExpectEye(c, 1, 2, 3);
         ExpectCentre(c, 1, 2, 3);
       }},
      {"placing the centre keeps the recorded eye offset",
       [](wxGLCamera& c) {
         c.PlaceCenter(1, 0, 0, true);  // offset (0, -5, 0) - (1, 0, 0)
         ExpectEye(c, 0, -5, 0);
         c.PlaceCenter(2, 2, 2, false);
         ExpectEye(c, 1, -3, 2);
       }},
      {"a pan in perspective by hand",
       [](wxGLCamera& c) {
         // pixel scale 20 x 5 / 200 x 2 = 1; dx = 100 / 200 x 45 x 0.25 / 45 = 0.125 along
         // right (1, 0, 0), dy = 50 / 200 x 0.25 = 0.0625 along the true up (0, 0, 1)
         c.Pan(100, 50);
         ExpectEye(c, -0.125, -5, 0.0625);
         ExpectCentre(c, -0.125, 0, 0.0625);
       }},
      {"axis moves step by extent / move factor",
       [](wxGLCamera& c) {
         c.MovePlusX(true);  // 20 / 200
         ExpectEye(c, 0.1, -5, 0);
         ExpectCentre(c, 0.1, 0, 0);
         c.MoveMinusZ(false);
         c.MoveMinusZ(false);
         c.MovePlusY(false);
         ExpectEye(c, 0.1, -4.9, -0.2);
         ExpectCentre(c, 0.1, 0, 0);
       }},
      {"extending the extents widens the depth range with a margin",
       [](wxGLCamera& c) {
         c.ExtendExtents(-50, 40);  // margin 5 x 90
         const Fields f = FieldsOf(c);
         EXPECT_EQ(f.cmin, -50);
         EXPECT_EQ(f.cmax, 40);
         EXPECT_EQ(f.znear, -500);
         EXPECT_EQ(f.zfar, 490);
       }},
  };
  return cases;
}

}  // namespace

TEST_F(CameraTest, NavigationCases) {
  for (const NavigationCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    CameraSettings() = GLCameraSettings();
    wxGLCamera fresh;
    fresh.SetViewport(200, 100);
    c.run(fresh);
  }
}

TEST_F(CameraTest, RotateOrbitsInOrbitalModeAndTurnsTheSceneInFreeMode) {
  // Orbital: Rotate(a, b) is Orbit(-b, -a).
  wxGLCamera orbit;
  orbit.SetEye(0, -4, 3);  // theta = acos(3 / 5), phi = -pi / 2
  orbit.Rotate(0.1, 0.2);
  const TVector3D e = Spherical(TVector3D(), 5, std::acos(0.6) - 0.1, -M_PI / 2 - 0.2);
  ExpectEye(orbit, e.x, e.y, e.z);
  // RotateAxis: axis 2 turns the azimuth, the others the polar angle.
  wxGLCamera axis;
  axis.SetEye(0, -4, 3);
  axis.RotateAxis(2, 0.3);
  axis.RotateAxis(1, 0.2);
  const TVector3D a = Spherical(TVector3D(), 5, std::acos(0.6) + 0.2, -M_PI / 2 + 0.3);
  ExpectEye(axis, a.x, a.y, a.z);

  // Free: the rotation is turned about the reference X, then Z, after what it holds.
  camera.SetOrbital(false);
  camera.Rotate(0.3, 0.5);
  camera.ApplyView();
  const Matrix withTurn = GetMatrix(GL_MODELVIEW_MATRIX);
  camera.ResetOrientation();
  ExpectEye(camera, 0, -5, 0);  // free mode keeps the eye
  camera.ApplyView();
  const Matrix plain = GetMatrix(GL_MODELVIEW_MATRIX);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(plain.data());
  glRotated(0.5 * 180 / M_PI, 0, 0, 1);
  glRotated(0.3 * 180 / M_PI, 1, 0, 0);
  ExpectMatrixNear(withTurn, GetMatrix(GL_MODELVIEW_MATRIX));
}
