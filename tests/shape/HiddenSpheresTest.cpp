// Which spheres are certainly hidden behind nearer ones: decided for spheres whose every
// possible pixel a nearer sphere fills, never for one that shows a pixel, and never under a
// state in which a nearer fragment does not simply replace a farther one.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <vector>

#include "GLTestContext.h"
#include "shape/HiddenSpheres.h"

namespace {

using HiddenSpheresTest = gltest::GLTest;

// A sphere of radius 1 at the front (32 pixels a unit orthographically, the eye on +z) and
// spheres behind it: in its middle, half out beside its rim, clear of it, and one at its own
// depth. Fractions are of the full sphere's mesh (GLU's 10 slices and 15 stacks hold a ball of
// about 0.95 of their radius).
std::vector<HiddenSpheres::Sphere> Scene() {
  return {
      {{0, 0, 2}, 1, 0.95},           // 0: the front sphere
      {{0.1, 0.2, -1}, 0.3, 0.95},    // 1: behind its middle
      {{0.9, 0, -1}, 0.3, 0.95},      // 2: behind its rim, half out
      {{2.5, 0, -1}, 0.3, 0.95},      // 3: beside it
      {{0.4, -0.3, 1.5}, 0.3, 0.95},  // 4: in the front sphere, nearer than its far side
      {{0, 0.1, -1}, 0.3, 0},         // 5: an open mesh behind the middle: it hides nothing
      {{-0.1, 0, -2}, 0.05, 0.95},    // 6: a tiny one behind 5 and the front sphere
      {{0, -0.1, 2}, 0.2, 0.95},      // 7: inside the front sphere, about its centre
  };
}

// With faces culled each sphere shows its outside, or, where the faces towards the eye are
// culled, its far half seen from within: the front sphere then hides only what lies behind its
// far side, and the sphere inside it shows. A mirroring model-view or projection turns every
// face round on the screen, so that culling the back faces takes the near halves; both
// mirroring, the faces turn as they did.
TEST_F(HiddenSpheresTest, OnlySpheresBehindNearerOnesAreHidden) {
  struct Case {
    const char* what;
    bool perspective;
    std::vector<bool> drawn;
    std::vector<bool> hidden;
    GLenum culled = 0;  // none
    bool mirrored = false;            // by the model-view
    bool projectionMirrored = false;  // in y, orthographic; in x, in perspective
  };
  const std::vector<bool> all(8, true);
  std::vector<bool> noFront = all;
  noFront[0] = false;
  const std::vector<bool> outsides = {false, true, false, false, false, true, true, true};
  const std::vector<bool> insides = {false, true, false, false, false, true, true, false};
  const Case cases[] = {
      {"orthographic", false, all, outsides},
      {"perspective", true, all, outsides},
      // Without the front sphere drawn, nothing hides 1 or 5; 6 is behind 5, which is open.
      {"front sphere not drawn", false, noFront, std::vector<bool>(8, false)},
      {"back faces culled", false, all, outsides, GL_BACK},
      {"back faces culled, in perspective", true, all, outsides, GL_BACK},
      {"front faces culled", false, all, insides, GL_FRONT},
      {"front faces culled, in perspective", true, all, insides, GL_FRONT},
      {"back faces culled, mirrored", true, all, insides, GL_BACK, true},
      {"back faces culled, mirrored by the projection", true, all, insides, GL_BACK, false, true},
      {"front faces culled, mirrored by the projection", false, all, outsides, GL_FRONT, false,
       true},
      {"back faces culled, mirrored by both", true, all, outsides, GL_BACK, true, true},
  };
  for (const Case& c : cases) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (c.perspective)
      gluPerspective(30, 1, 1, 40);
    else
      glOrtho(-4, 4, -4, 4, -10, 10);
    if (c.projectionMirrored) glScaled(c.perspective ? -1 : 1, c.perspective ? 1 : -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (c.perspective) glTranslated(0, 0, -12);  // about 40 pixels a unit at the middle
    if (c.mirrored) glScaled(-1, 1, 1);
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glEnable(GL_DEPTH_TEST);
    if (c.culled) {
      glEnable(GL_CULL_FACE);
      glCullFace(c.culled);
    }
    HiddenSpheres hidden;
    EXPECT_TRUE(hidden.Begin()) << c.what;
    std::vector<bool> found;
    hidden.Find(Scene(), c.drawn, &found);
    EXPECT_EQ(found, c.hidden) << c.what;
    glPopAttrib();
  }
}

// A nearer fragment does not simply replace a farther one: nothing is left out.
TEST_F(HiddenSpheresTest, NoneIsHiddenUnderAStateThatShowsWhatIsBehind) {
  struct Case {
    const char* what;
    void (*set)();
  };
  const Case cases[] = {
      {"no depth test", [] { glDisable(GL_DEPTH_TEST); }},
      {"blending", [] { glEnable(GL_BLEND); }},
      {"depth writes off", [] { glDepthMask(GL_FALSE); }},
      {"farther wins", [] { glDepthFunc(GL_GREATER); }},
      {"outlines", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }},
      {"every face culled",
       [] {
         glEnable(GL_CULL_FACE);
         glCullFace(GL_FRONT_AND_BACK);
       }},
      {"scissor", [] { glEnable(GL_SCISSOR_TEST); }},
      {"clip plane", [] { glEnable(GL_CLIP_PLANE0); }},
      {"stretched model-view", [] { glScaled(1, 2, 1); }},
      {"sheared projection",
       [] {
         glMatrixMode(GL_PROJECTION);
         const GLdouble shear[16] = {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
         glMultMatrixd(shear);
         glMatrixMode(GL_MODELVIEW);
       }},
  };
  for (const Case& c : cases) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -4, 4, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    c.set();
    HiddenSpheres hidden;
    hidden.Begin();
    std::vector<bool> found;
    hidden.Find(Scene(), std::vector<bool>(8, true), &found);
    EXPECT_EQ(found, std::vector<bool>(8, false)) << c.what;
    glPopAttrib();
  }
}

}  // namespace
