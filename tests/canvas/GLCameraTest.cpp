// The camera's starting state, its projection and model-view matrices against their closed
// forms, the standard views and the description line.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <functional>

#include "CameraTestSupport.h"

using namespace cameratest;

namespace {

// Lens angles are in degrees, while the camera's rotations and TurnX and TurnZ below take radians.
double Deg(double degrees) {
  return degrees / 180 * M_PI;
}

// gluPerspective's matrix written out.
Matrix PerspectiveOf(double fovyDegrees, double aspect, double zn, double zf) {
  // The cotangent of half the field of view scales y, and dividing it by the aspect narrows x. The
  // -1 in m[11] (column-major) makes clip w equal to -z. With zn 0.1 and zf 30, a point at z =
  // -0.1 gets clip z 0.1007 - 0.2007 = -0.1 and w 0.1, so depth -1, the near plane.
  const double f = 1 / std::tan(Deg(fovyDegrees) / 2);
  Matrix m{};
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (zf + zn) / (zn - zf);
  m[11] = -1;
  m[14] = 2 * zf * zn / (zn - zf);
  return m;
}

// glOrtho's matrix written out.
Matrix OrthoOf(double l, double r, double b, double t, double n, double f) {
  // m[15] = 1 keeps w at 1, so there is no division by depth. The last column moves the middle of
  // the box to the origin.
  Matrix m{};
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = 1;
  return m;
}

// The look-at matrix from its definition: rows s, u, -f and the eye carried to the origin.
Matrix LookAtOf(TVector3D e, TVector3D c, TVector3D up) {
  // Divides by the length without a check, so the eye must differ from the centre and up must not
  // be parallel to the view.
  auto unit = [](TVector3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return TVector3D(v.x / l, v.y / l, v.z / l);
  };
  auto cross = [](TVector3D a, TVector3D b) {
    return TVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  };
  auto dot = [](TVector3D a, TVector3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  const TVector3D f = unit(TVector3D(c.x - e.x, c.y - e.y, c.z - e.z));
  const TVector3D s = unit(cross(f, up));
  // s and f are perpendicular unit vectors, so u already has length 1.
  const TVector3D u = cross(s, f);
  // Each group of four is a column. For eye (0, -5, 0), centre (0, 0, 0) and up +Z, f is (0, 1,
  // 0), s is (1, 0, 0) and u is (0, 0, 1), so the last column is (0, 0, -5, 1): the centre lies 5
  // in front of the eye.
  return Matrix{s.x, u.x, -f.x, 0, s.y,        u.y,        -f.y,      0,
                s.z, u.z, -f.z, 0, -dot(s, e), -dot(u, e), dot(f, e), 1};
}

// Right-handed turns of column vectors, column-major.
Matrix TurnX(double a) {
  return Matrix{1, 0, 0, 0, 0, std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a),
                0, 0, 0, 0, 1};
}
// A positive angle takes +X towards +Y, as TurnX takes +Y towards +Z.
Matrix TurnZ(double a) {
  return Matrix{std::cos(a), std::sin(a), 0, 0, -std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0,
                0,           0,           0, 1};
}

}  // namespace

TEST_F(CameraTest, StartsInTheResetStateWithTheSharedSettings) {
  const GLCameraSettings settings;
  EXPECT_EQ(CameraSettings().zoomFactor, 250);
  EXPECT_EQ(CameraSettings().zoomIncrement, 0.05);
  EXPECT_EQ(CameraSettings().moveFactor, 200);
  EXPECT_EQ(CameraSettings().defaultLens, 45);
  EXPECT_EQ(settings.defaultLens, 45);

  // Run on the new camera and again after Reset, so both are held to one list of values.
  auto expectReset = [](wxGLCamera& c) {
    const Fields f = FieldsOf(c);
    ExpectEye(c, 0, -5, 0, 0);
    ExpectCentre(c, 0, 0, 0, 0);
    EXPECT_EQ(f.lens, 45);
    EXPECT_EQ(f.perspective, 1);
    EXPECT_EQ(f.orbital, 1);
    EXPECT_EQ(f.cmin, -10);
    EXPECT_EQ(f.cmax, 10);
    EXPECT_EQ(f.znear, -30);
    EXPECT_EQ(f.zfar, 30);
    EXPECT_EQ(f.showCamera, 0);
    EXPECT_EQ(f.showField, 0);
    EXPECT_EQ(c.GetNegZfar(), -30);
    EXPECT_EQ(c.GetViewMode(), 0);
    EXPECT_TRUE(c.IsPerspective());
    EXPECT_TRUE(c.IsOrbital());
  };
  expectReset(camera);

  // Change everything, then Reset: back to the start and neither matrix touched.
  camera.SetCenter(1, 2, 3);
  camera.SetEye(4, 5, 6);
  camera.SetLens(20);
  camera.SetPerspective(false);
  camera.SetOrbital(false);
  // Must follow SetOrbital(false): in free mode the turn goes into the stored rotation, in orbital
  // mode it would move the eye.
  camera.RotateAxis(0, 0.5);
  camera.SetExtents(-1, 2, -3, 4);
  camera.SetViewMode(3);
  std::stringstream flags("0 0 0\n0 0 0\n1 45\n-10 10 -30 30\n1\n1 1\n");
  camera.ReadText(flags);
  LoadSentinels();
  // A caller has to load the matrices itself after Reset, for instance with ApplyView, as GL still
  // holds the old ones.
  camera.Reset();
  ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX), Sentinel(), 0);
  ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), Sentinel(), 0);
  expectReset(camera);
  // The free-mode rotation is back to the identity too.
  camera.SetOrbital(false);
  camera.ApplyView();
  ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX),
                   LookAtOf(TVector3D(0, -5, 0), TVector3D(0, 0, 0), TVector3D(0, 0, 1)));
}

TEST_F(CameraTest, PerspectiveProjectionHasTheFixedNearPlaneAndFarPlaneZfar) {
  camera.SetViewport(200, 100);
  ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX), PerspectiveOf(45, 2, 0.1, 30));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 200);
  EXPECT_EQ(viewport[3], 100);

  camera.SetExtents(-2, 2, -7, 12);  // znear plays no part
  camera.SetLens(60);
  // The aspect 2 set by SetViewport is kept, and the far plane is now 12, the fourth extent.
  ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX), PerspectiveOf(60, 2, 0.1, 12));
  // The camera leaves the model-view stack selected, so matrix calls that follow a projection
  // change do not land on the projection.
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(CameraTest, OrthographicBoxIsSizedByTheLensAndTheDistance) {
  camera.SetViewport(300, 100);  // aspect 3
  camera.SetCenter(1, 2, 3);
  camera.SetEye(1, -2, 0);  // distance 5
  camera.SetPerspective(false);
  // Half the box height is the distance times the sine of half the lens: 5 x sin 22.5 = 1.913. The
  // aspect makes the half width 5.740, and the depth runs from -33.27 to 43.27, so it also takes
  // in what lies behind the eye.
  const double b = 5 * std::sin(Deg(22.5));
  ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX),
                   OrthoOf(-3 * b, 3 * b, -b, b, 5 - 20 * b, 5 + 20 * b));
  // The centre, off the origin, projects to the middle of the viewport.
  camera.ApplyView();
  const Matrix projection = GetMatrix(GL_PROJECTION_MATRIX);
  const Matrix view = GetMatrix(GL_MODELVIEW_MATRIX);
  const GLint viewport[4] = {0, 0, 300, 100};
  GLdouble x = 0, y = 0, z = 0;
  ASSERT_EQ(gluProject(1, 2, 3, view.data(), projection.data(), viewport, &x, &y, &z), GL_TRUE);
  EXPECT_NEAR(x, 150, 1e-3);  // GL keeps the matrices in single precision
  EXPECT_NEAR(y, 50, 1e-3);
  // The centre is 5 from the eye, midway between the near and far planes, so its window depth is
  // about 0.5.
  EXPECT_GT(z, 0);
  EXPECT_LT(z, 1);
}

TEST_F(CameraTest, ProjectionWithoutResetMultipliesOntoTheCurrentMatrix) {
  camera.SetViewport(200, 100);
  // Loaded after SetViewport, which loads the projection afresh and would wipe the sentinel.
  // Multiplying on the right lets a caller put a matrix such as gluPickMatrix's in front.
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(Sentinel().data());
  camera.SetProjection(false);
  ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX),
                   Multiply(Sentinel(), PerspectiveOf(45, 2, 0.1, 30)));
}

TEST_F(CameraTest, ApplyViewLoadsTheLookAtAndInFreeModeTheRotationAfterIt) {
  camera.SetCenter(1, 2, 3);
  camera.SetEye(4, -2, 5);
  const Matrix lookAt = LookAtOf(TVector3D(4, -2, 5), TVector3D(1, 2, 3), TVector3D(0, 0, 1));
  // The sentinel shows that ApplyView replaces the model-view matrix; multiplying onto it would
  // fail the check.
  LoadSentinels();
  camera.ApplyView();
  ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), lookAt);

  camera.SetOrbital(false);
  camera.RotateAxis(0, 0.3);
  camera.RotateAxis(2, -0.7);  // the later turn acts first on the scene, as glRotate
  camera.ApplyView();
  ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX),
                   Multiply(Multiply(lookAt, TurnX(0.3)), TurnZ(-0.7)));
  ExpectEye(camera, 4, -2, 5);  // a free rotation leaves eye and centre
  ExpectCentre(camera, 1, 2, 3);
}

TEST_F(CameraTest, StandardViewsPlaceTheEyeAtTheDistanceOrTurnTheSceneInFreeMode) {
  struct View {
    const char* name;
    void (wxGLCamera::*view)();
    // Top and Bottom carry 0.004 = 4 x 0.001 on y. Exactly above or below the centre the view
    // would be parallel to up (0, 0, 1), and the look-at would have no right vector.
    double eye[3];  // orbital, for centre (1, 2, 3) at distance 4
    // In free mode the two views of an opposite pair add the same turn.
    Matrix freeTurn;
  };
  const View views[] = {
      {"Top", &wxGLCamera::TopView, {1, 2.004, 7}, TurnX(M_PI / 2)},
      {"Bottom", &wxGLCamera::BottomView, {1, 2.004, -1}, TurnX(M_PI / 2)},
      {"Left", &wxGLCamera::LeftView, {-3, 2, 3}, TurnZ(M_PI)},
      {"Right", &wxGLCamera::RightView, {5, 2, 3}, TurnZ(M_PI)},
      {"Front", &wxGLCamera::FrontView, {1, 6, 3}, TurnZ(M_PI / 2)},
      {"Back", &wxGLCamera::BackView, {1, -2, 3}, TurnZ(M_PI / 2)},
  };
  const TVector3D up(0, 0, 1);
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    wxGLCamera orbital;
    orbital.SetCenter(1, 2, 3);
    orbital.SetEye(1, 2, -1);
    // An orbital view loads the projection itself, replacing the sentinel. Its aspect is 1 because
    // this camera never had a viewport set.
    LoadSentinels();
    (orbital.*v.view)();
    ExpectEye(orbital, v.eye[0], v.eye[1], v.eye[2]);
    ExpectCentre(orbital, 1, 2, 3);
    ExpectMatrixNear(GetMatrix(GL_PROJECTION_MATRIX), PerspectiveOf(45, 1, 0.1, 30));
    EXPECT_NE(orbital.GetDescription().Find("L : 4.000"), wxNOT_FOUND);

    wxGLCamera free;
    free.SetCenter(1, 2, 3);
    // Also 4 from the centre but level with it, so LookAtOf has a valid right vector for all six
    // views.
    free.SetEye(1, -2, 3);
    free.SetOrbital(false);
    (free.*v.view)();
    ExpectEye(free, 1, -2, 3);
    ExpectCentre(free, 1, 2, 3);
    const Matrix lookAt = LookAtOf(TVector3D(1, -2, 3), TVector3D(1, 2, 3), up);
    free.ApplyView();
    ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX), Multiply(lookAt, v.freeTurn));
    (free.*v.view)();  // the same view again turns further
    // Turns add up: Front twice makes half a turn, Left twice a full one, back to the plain
    // look-at.
    free.ApplyView();
    ExpectMatrixNear(GetMatrix(GL_MODELVIEW_MATRIX),
                     Multiply(Multiply(lookAt, v.freeTurn), v.freeTurn));
  }
}

TEST_F(CameraTest, ResetOrientationPutsTheEyeInFrontAtTheSameDistance) {
  camera.SetCenter(1, 2, 3);
  camera.SetEye(1, 2, 7);
  camera.ResetOrientation();
  // The distance is 7 - 3 = 4, so y becomes 2 - 4 = -2, and x and z each gain 4 x 0.001. This
  // holds in orbital mode; free mode keeps the eye.
  ExpectEye(camera, 1.004, -2, 3.004);
  ExpectCentre(camera, 1, 2, 3);
}

// The string is compared whole, so the spacing and the trailing zeros count too.
TEST_F(CameraTest, DescriptionGivesEyeCentreAndDistanceWithThreeDecimals) {
  camera.SetCenter(0.5, 0, 0.25);
  camera.SetEye(1, -5, 2);
  // distance sqrt(0.25 + 25 + 3.0625) = 5.32095
  EXPECT_EQ(camera.GetDescription(),
            "E : 1.000  -5.000  2.000 - C : 0.500  0.000  0.250  L : 5.321");
}

TEST_F(CameraTest, UnProjectTakesTheWindowPointBackToTheScene) {
  camera.SetViewport(gltest::kWidth, gltest::kHeight);
  camera.ApplyView();
  // The window centre lies on the view axis: x = 0 and z = 0 for the eye at (0, -5, 0).
  double x = 1, y = 1, z = 1;
  EXPECT_EQ(camera.UnProject(gltest::kWidth / 2, gltest::kHeight / 2, &x, &y, &z), GL_TRUE);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(z, 0, 1e-6);
  // The depth is only bounded: the point lies between the eye at y = -5 and the centre at y = 0.
  EXPECT_LT(y, 0);
  EXPECT_GT(y, -5);
}
