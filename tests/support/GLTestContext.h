// The GL context of the GL test suites, and helpers that capture what a drawing call sends.
//
// One GLX pbuffer context per test process (RGBA 8, depth 24, kWidth x kHeight), made on the
// display of $DISPLAY on first use and kept until the process ends: nothing is made before a test
// runs, so listing the tests needs no display. Every helper draws with the context current.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace gltest {

constexpr int kWidth = 256;
constexpr int kHeight = 256;

// Makes the test context current, creating it on the first call. False (with a line on stderr)
// when there is no display or no pbuffer configuration.
bool MakeCurrent();

// The modelview matrix and stack depth, to check that a call leaves them as it found them.
struct MatrixState {
  GLfloat matrix[16];
  GLint depth;
  static MatrixState Modelview();
  bool operator==(const MatrixState& other) const;
};

struct FeedbackVertex {
  float x, y, z;     // object coordinates (the capture's projection undone)
  float r, g, b, a;  // colour
  float s, t;        // texture coordinates
};

struct FeedbackPrimitive {
  GLenum token;  // GL_POINT_TOKEN, GL_LINE_TOKEN, GL_POLYGON_TOKEN or GL_BITMAP_TOKEN
  bool reset;    // a line that starts a new glBegin (GL_LINE_RESET_TOKEN)
  std::vector<FeedbackVertex> vertices;
};

// Runs draw in GL_FEEDBACK mode under an orthographic projection of the cube [-range, range]^3
// with the modelview matrix as the caller left it, and gives the primitives in object
// coordinates of that matrix when it is the identity.
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw,
                                               float range = 4.0f);

struct HitRecord {
  GLuint zmin, zmax;
  std::vector<GLuint> names;
};

// Runs draw in GL_SELECT mode with the name stack initialised to hold one name, 0, under the
// same projection as CaptureFeedback; gives the hit records in buffer order.
std::vector<HitRecord> CaptureSelect(const std::function<void()>& draw, float range = 4.0f);

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Sets the viewport to the whole buffer and the same orthographic projection, clears colour and
// depth to black, draws, and reads back the back buffer.
std::vector<Rgba> RenderPixels(const std::function<void()>& draw, float range = 4.0f);
// The depth buffer as it stands, row 0 at the bottom, as unsigned integers.
std::vector<GLuint> ReadDepths();
// The pixel at window position (x, y) of an image from RenderPixels (row 0 at the bottom).
Rgba PixelAt(const std::vector<Rgba>& image, int x, int y);
// The window pixel of object point (x, y, z) under the projection of RenderPixels.
void WindowOf(float range, double x, double y, double z, int* wx, int* wy);
// Writes an image from RenderPixels as a binary PPM when the environment names a folder in
// VARODYN_SCREENSHOTS (for a look by eye; nothing is checked from it).
void SaveScreenshot(const std::vector<Rgba>& image, const char* name);

// Counts of feedback primitives by token; lines count one per segment.
int CountTokens(const std::vector<FeedbackPrimitive>& primitives, GLenum token);
// Consecutive segments joined end to start and closed back to their first vertex, as a line
// loop leaves them (Mesa sends no line reset tokens).
int CountClosedLoops(const std::vector<FeedbackPrimitive>& primitives);
// The quads of a GL_QUADS drawing: Mesa feeds a quad (a, b, c, d) back as the triangles
// (a, b, d) and (b, c, d); a pair that does not fit that pattern fails the test.
std::vector<std::vector<FeedbackVertex>> Quads(const std::vector<FeedbackPrimitive>& primitives);
bool SamePoint(const FeedbackVertex& a, const FeedbackVertex& b, float tolerance = 1e-4f);

// A fixture that makes the context current and isolates each test: every GL attribute is pushed
// before and popped after, the matrices start as the identity and the viewport covers the
// buffer.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace gltest
