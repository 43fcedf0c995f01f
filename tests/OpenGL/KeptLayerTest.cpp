// A kept first part of a frame stands for drawing it: frames that start from the copy have
// the colours and depths of the same frames drawn whole, what is drawn after it included (the
// current colour and capabilities it left, ties at equal depths with it). A picture is kept
// only for a key that came twice running and a first part that leaves the rest of the state
// as it found it, and used only where the renderer copies exactly.
#include "OpenGL/KeptLayer.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GLTestContext.h"

namespace {

using KeptLayerTest = gltest::GLTest;
using Outcome = KeptLayer::Outcome;

struct Scene {
  double turn = 0;  // the camera about the vertical, degrees
  int paths = 3;
  bool leavesSmoothing = false;  // the first part leaves line smoothing on (it starts off)
  bool leavesFogOn = false;       // the first part changes the fog's colour
};

// One path: a loop of 200 samples.
void Path(int p) {
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i < 200; ++i) {
    const double t = 0.04 * i;
    glVertex3d(1.6 * std::sin(t + p) - 0.4 * p, 1.2 * std::cos(1.3 * t) + 0.3 * p,
               0.5 * std::sin(3 * t) + 0.2 * p);
  }
  glEnd();
}

// The first part: smoothed, lit wide lines; the current colour left is the last path's.
void Paths(const Scene& scene) {
  const GLfloat colours[3][3] = {{1, 0.2f, 0.1f}, {0.1f, 1, 0.4f}, {0.3f, 0.5f, 1}};
  for (int p = 0; p < scene.paths; ++p) {
    glColor3fv(colours[p]);
    glLineWidth(p == 1 ? 3.0f : 2.0f);
    Path(p);
  }
  glLineWidth(1);
  if (scene.leavesSmoothing) glEnable(GL_LINE_SMOOTH);
  if (scene.leavesFogOn) {
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 1};
    glFogfv(GL_FOG_COLOR, grey);
  }
}

// A frame at step: the paths kept by layer, or drawn when layer is null; then a triangle
// moving across them in the colour they left, and a white copy of path 2 tying with it.
void Frame(const Scene& scene, int step, KeptLayer* layer) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, 1, 0.5, 30);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, -7, 2.5, 0, 0, 0, 0, 0, 1);
  glRotated(scene.turn, 0, 0, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  if (!scene.leavesSmoothing) glEnable(GL_LINE_SMOOTH);
  std::string key, start;
  key.append(reinterpret_cast<const char*>(&scene.paths), sizeof scene.paths);
  // The fog colour is what the first part draws from too.
  key.push_back(scene.leavesFogOn ? 'f' : '-');
  KeptLayer::AppendState(key);
  if (!layer || !layer->PutBack(key)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    KeptLayer::AppendDrawingState(start, false);
    Paths(scene);
    if (layer) layer->Keep(key, start);
  }
  const double s = 0.3 * step;
  glNormal3f(0, -1, 0.3f);
  glBegin(GL_TRIANGLES);
  glVertex3d(1 - s, -0.4, -1.2);
  glVertex3d(2 - s, 0.1, 1);
  glVertex3d(-0.5 - s, -0.2, 0.4);
  glEnd();
  glColor3f(1, 1, 1);
  glLineWidth(2);
  Path(2);
  glLineWidth(1);
}

struct Picture {
  std::vector<gltest::Rgba> colours;
  std::vector<GLuint> depths;
};

Picture Render(const Scene& scene, int step, KeptLayer* layer) {
  Picture picture;
  picture.colours = gltest::RenderPixels([&] {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    Frame(scene, step, layer);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
  });
  picture.depths = gltest::ReadDepths();
  return picture;
}

int Differing(const Picture& a, const Picture& b) {
  int differing = 0;
  for (size_t i = 0; i < a.colours.size(); ++i) {
    const gltest::Rgba &p = a.colours[i], &q = b.colours[i];
    differing += p.r != q.r || p.g != q.g || p.b != q.b || a.depths[i] != b.depths[i];
  }
  return differing;
}

void ExpectSame(const Scene& scene, int step, KeptLayer& layer, Outcome outcome) {
  SCOPED_TRACE("step " + std::to_string(step));
  const Picture kept = Render(scene, step, &layer);
  // A renderer that does not copy depth exactly is found out at the first copy: every frame
  // is drawn then.
  EXPECT_EQ(int(layer.LastOutcome()), int(layer.Available() ? outcome : Outcome::kDrawn));
  EXPECT_EQ(Differing(kept, Render(scene, step, nullptr)), 0);
}

TEST_F(KeptLayerTest, FramesFromTheKeptPictureAreTheFramesDrawnWhole) {
  Scene scene;
  Scene none = scene;
  none.paths = 0;
  ASSERT_GT(Differing(Render(scene, 0, nullptr), Render(none, 0, nullptr)), 1000);
  KeptLayer layer;
  ExpectSame(scene, 0, layer, Outcome::kDrawn);
  ExpectSame(scene, 1, layer, Outcome::kKept);
  ExpectSame(scene, 2, layer, Outcome::kPutBack);
  ExpectSame(scene, 5, layer, Outcome::kPutBack);
  // The camera turned: drawn, then kept again.
  scene.turn = 30;
  ExpectSame(scene, 6, layer, Outcome::kDrawn);
  ExpectSame(scene, 7, layer, Outcome::kKept);
  ExpectSame(scene, 8, layer, Outcome::kPutBack);
  // Another key between: the kept picture comes back with its own.
  scene.paths = 2;
  ExpectSame(scene, 9, layer, Outcome::kDrawn);
  scene.paths = 3;
  ExpectSame(scene, 10, layer, Outcome::kPutBack);
  layer.Drop();
  ExpectSame(scene, 11, layer, Outcome::kDrawn);
  ExpectSame(scene, 12, layer, Outcome::kKept);
  // Capabilities the first part turns on are turned on with the copy (the triangle and the
  // white path after it are drawn smoothed); a fog colour it changes cannot be: never kept.
  scene.leavesSmoothing = true;
  ExpectSame(scene, 13, layer, Outcome::kDrawn);
  ExpectSame(scene, 14, layer, Outcome::kKept);
  ExpectSame(scene, 15, layer, Outcome::kPutBack);
  scene.leavesFogOn = true;
  for (int step = 16; step < 19; ++step) ExpectSame(scene, step, layer, Outcome::kDrawn);
}

TEST_F(KeptLayerTest, StatesWhereACopyCannotStandForTheDrawing) {
  struct Case {
    const char* name;
    void (*set)();
  };
  const Case cases[] = {
      {"blending", [] { glEnable(GL_BLEND); }},
      {"no depth writes", [] { glDepthMask(GL_FALSE); }},
      {"no depth test", [] { glDisable(GL_DEPTH_TEST); }},
      {"scissor", [] { glEnable(GL_SCISSOR_TEST); }},
      {"stipple", [] { glEnable(GL_LINE_STIPPLE); }},
      {"texturing", [] { glEnable(GL_TEXTURE_2D); }},
      {"a clip plane", [] { glEnable(GL_CLIP_PLANE0); }},
      {"the front buffer", [] { glDrawBuffer(GL_FRONT); }},
      {"the front buffer read", [] { glReadBuffer(GL_FRONT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_DEPTH_TEST);
    ASSERT_TRUE(KeptLayer::StateAllows());
    c.set();
    EXPECT_FALSE(KeptLayer::StateAllows());
    glPopAttrib();
  }
  // Picking and display lists.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glEnable(GL_DEPTH_TEST);
  GLuint names[16];
  glSelectBuffer(16, names);
  glRenderMode(GL_SELECT);
  EXPECT_FALSE(KeptLayer::StateAllows());
  glRenderMode(GL_RENDER);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  EXPECT_FALSE(KeptLayer::StateAllows());
  glEndList();
  glDeleteLists(list, 1);
  glPopAttrib();
}

}  // namespace
