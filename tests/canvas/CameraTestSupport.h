// What the camera tests read back: the stored values (through the text form, the one place the
// camera shows its extents and flags), the GL matrices, and a GL fixture with a fresh camera.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cmath>
#include <sstream>

#include "GLTestContext.h"
#include "canvas/GLCamera.h"

namespace cameratest {

struct Fields {
  double eye[3], centre[3];
  int perspective;
  double lens, cmin, cmax, znear, zfar;
  int orbital, showCamera, showField;
};

inline Fields FieldsOf(wxGLCamera& camera) {
  std::stringstream text;
  camera.WriteText(text);
  Fields f{};
  text >> f.eye[0] >> f.eye[1] >> f.eye[2] >> f.centre[0] >> f.centre[1] >> f.centre[2] >>
      f.perspective >> f.lens >> f.cmin >> f.cmax >> f.znear >> f.zfar >> f.orbital >>
      f.showCamera >> f.showField;
  EXPECT_FALSE(text.fail()) << "the text form has fewer fields than expected";
  return f;
}

using Matrix = std::array<double, 16>;  // column-major, as GL gives it

inline Matrix GetMatrix(GLenum which) {
  Matrix m;
  glGetDoublev(which, m.data());
  return m;
}

// Column-major product a * b.
inline Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
  return out;
}

// GL keeps its matrices in single precision: the default tolerance is relative to float
// rounding. A tolerance of 0 asks for the exact matrix.
inline void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, double tol = -1) {
  for (int i = 0; i < 16; ++i) {
    const double t = tol >= 0 ? tol : 1e-6 * std::fmax(1.0, std::fabs(expected[i]));
    EXPECT_NEAR(actual[i], expected[i], t)
        << "element " << i << " (column " << i / 4 << ", row " << i % 4 << ")";
  }
}

inline void ExpectEye(wxGLCamera& camera, double x, double y, double z, double tol = 1e-9) {
  double ex, ey, ez;
  camera.GetEyeDouble(&ex, &ey, &ez);
  EXPECT_NEAR(ex, x, tol);
  EXPECT_NEAR(ey, y, tol);
  EXPECT_NEAR(ez, z, tol);
}

inline void ExpectCentre(wxGLCamera& camera, double x, double y, double z, double tol = 1e-9) {
  double cx, cy, cz;
  camera.GetCenterDouble(&cx, &cy, &cz);
  EXPECT_NEAR(cx, x, tol);
  EXPECT_NEAR(cy, y, tol);
  EXPECT_NEAR(cz, z, tol);
}

// A recognisable matrix to see whether an operation loaded one.
inline const Matrix& Sentinel() {
  static const Matrix m{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0.5, 0.25, 0.125, 1};
  return m;
}

inline void LoadSentinels() {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(Sentinel().data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(Sentinel().data());
}

class CameraTest : public gltest::GLTest {
 protected:
  void SetUp() override {
    gltest::GLTest::SetUp();
    saved_ = CameraSettings();
  }
  void TearDown() override {
    CameraSettings() = saved_;
    gltest::GLTest::TearDown();
  }
  wxGLCamera camera;

 private:
  GLCameraSettings saved_;
};

}  // namespace cameratest
