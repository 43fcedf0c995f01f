// The scene object base: its values, placement and time, and what Render sends: pick names,
// the body at its place, blending, boxes and the label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GLTestContext.h"
#include "OpenGL/BitmapFont.h"
#include "shape/DrawPrimitives.h"
#include "shape/Object3D.h"

namespace {

using gltest::CaptureFeedback;
using gltest::CaptureSelect;
using gltest::FeedbackPrimitive;
using gltest::FeedbackVertex;

// An object with the time fields a subclass would set.
class TimedObject : public object3D {
 public:
  void SetRateAndPeriod(double r) {
    rate = r;
    period = 1 / r;
  }
  double CurrentTime() const { return currentTime; }
};

void ExpectColour(object3D& o, float r, float g, float b, float a) {
  const float* c = o.GetColour();
  EXPECT_FLOAT_EQ(c[0], r);
  EXPECT_FLOAT_EQ(c[1], g);
  EXPECT_FLOAT_EQ(c[2], b);
  EXPECT_FLOAT_EQ(c[3], a);
}

void ExpectPosition(object3D& o, double x, double y, double z) {
  const TVector3D& p = o.GetPosition();
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

TEST(Object3D, ConstructionClearAndReset) {
  object3D o;
  EXPECT_EQ(o.GetTypeName(), "3DObject");
  EXPECT_EQ(o.kind, 0);
  EXPECT_EQ(o.GetId(), 0);
  EXPECT_TRUE(o.IsVisible());
  EXPECT_FALSE(o.IsEditable());
  EXPECT_FALSE(o.GetWireframe());
  EXPECT_TRUE(o.GetUseColour());
  EXPECT_FALSE(o.IsModified());
  EXPECT_TRUE(o.rotationHandles);
  EXPECT_FALSE(o.showLabel);
  EXPECT_EQ(o.texture, 0u);
  EXPECT_EQ(o.size[0], 1);
  EXPECT_EQ(o.GetRate(), 1.0);
  EXPECT_EQ(o.IsSelected(), 0);
  EXPECT_FALSE(o.IsReserved());
  ExpectColour(o, 0.7f, 0.7f, 0.7f, 1);
  ExpectPosition(o, 0, 0, 0);

  // Clear: everything back but wireframe, useColour and modified.
  const float red[4] = {1, 0, 0, 0.5f};
  o.SetColour(red);
  o.SetName("knee");
  o.SetId(7);
  o.kind = 3;
  o.SetWireframe(true);
  o.SetUseColour(false);
  o.SetModified(true);
  o.SetEditable(true);
  o.Select(2, 0, true);
  o.Highlight(true);
  o.SetVisible(false);
  o.Clear();
  EXPECT_EQ(o.GetName(), "");
  EXPECT_EQ(o.GetId(), 0);
  EXPECT_EQ(o.kind, 0);
  EXPECT_EQ(o.IsSelected(), 0);
  EXPECT_FALSE(o.IsHighlighted());
  EXPECT_FALSE(o.IsEditable());
  EXPECT_TRUE(o.IsVisible());
  ExpectColour(o, 0.7f, 0.7f, 0.7f, 1);
  EXPECT_TRUE(o.GetWireframe());
  EXPECT_FALSE(o.GetUseColour());
  EXPECT_TRUE(o.IsModified());

  // Reset keeps offset and setRotation.
  o.SetOffset(1, 0, 0);
  o.SetRotation(0, 0, M_PI / 2);
  o.Translate(2, 3, 4);
  o.Rotate(0, 0.3);
  o.size[1] = 5;
  o.Reset();
  ExpectPosition(o, 1, 0, 0);
  EXPECT_EQ(o.size[1], 1);
  TQuaternion expected;
  expected.SetFromAxisAngle(0, 0, 1, M_PI / 2);
  const TQuaternion& q = o.GetOrientation();
  EXPECT_NEAR(std::fabs(q.w * expected.w + q.x * expected.x + q.y * expected.y + q.z * expected.z),
              1, 1e-12);
}

TEST(Object3D, SelectHighlightAndSelection) {
  object3D o;
  o.Select(3, 99, false);
  EXPECT_EQ(o.IsSelected(5), 3);
  EXPECT_EQ(o.GetSelectionCount(), 3);
  o.Select(0, 0, false);
  EXPECT_EQ(o.IsSelected(), 0);
  wxArrayInt list;
  list.Add(4);
  o.GetSelection(list);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(o.GetMaxSelectionOrder(), 0);
  EXPECT_EQ(o.MapPickId(1234), 1234);
}

TEST(Object3D, SetTimeSnapsAndWraps) {
  TimedObject o;
  double fresh = 1.7;
  EXPECT_TRUE(o.SetTime(fresh));  // rate 1, period 0
  EXPECT_EQ(fresh, 0);

  o.SetRateAndPeriod(100);
  o.SetFirstFrame(0);
  o.SetLastFrame(200);
  const struct {
    double in;
    int frame;
    double out;
  } cases[] = {{1.234, 123, 1.23}, {2.5, 0, 0}, {-0.1, 200, 2}, {2.0, 200, 2}, {0.004, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    double t = c.in;
    EXPECT_TRUE(o.SetTime(t));
    EXPECT_EQ(o.GetCurrentFrame(), c.frame);
    EXPECT_NEAR(t, c.out, 1e-12);
    EXPECT_EQ(o.CurrentTime(), t);
  }
}

TEST(Object3D, PlacementAndOrientation) {
  object3D o;
  o.Translate(1, 2, 3);
  o.SetOffset(0.5, 0, -1);
  ExpectPosition(o, 1.5, 2, 2);
  // orientation = setRotation x rotation in the row-vector product, where the left factor acts
  // first: a quarter turn about Z (setRotation), then a quarter turn about X (rotation).
  o.SetRotation(0, 0, M_PI / 2);
  o.Rotate(0, M_PI / 2);
  TVector3D v(0, 1, 0);
  RotateByQuaternion(&v, o.GetOrientation());
  // Y goes to -X under Rz, -X stays under Rx.
  EXPECT_NEAR(v.x, -1, 1e-12);
  EXPECT_NEAR(v.y, 0, 1e-12);
  EXPECT_NEAR(v.z, 0, 1e-12);
  TVector3D x(1, 0, 0);
  RotateByQuaternion(&x, o.GetOrientation());
  EXPECT_NEAR(x.z, 1, 1e-12);  // X goes to Y under Rz, Y to Z under Rx

  const TQuaternion before = o.GetOrientation();
  o.Rotate(3, 1.0);  // no such axis
  EXPECT_EQ(o.GetOrientation().w, before.w);
  EXPECT_EQ(o.GetOrientation().z, before.z);
  ExpectPosition(o, 1.5, 2, 2);
}

using Object3DRender = gltest::GLTest;

// The name lists of the hit records, sorted (the body's record comes after its handles').
std::vector<std::vector<GLuint>> Names(object3D& o, int handle = -1) {
  std::vector<std::vector<GLuint>> out;
  for (const auto& hit : CaptureSelect([&] { o.Render(GL_SELECT, handle); })) {
    out.push_back(hit.names);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(Object3DRender, PickNames) {
  using N = std::vector<std::vector<GLuint>>;
  object3D o;
  o.kind = kObjectCube;
  o.SetId(4);
  EXPECT_EQ(Names(o), (N{{5, 5}}));
  // Selected but not editable: the arrows draw, no handle names, no rings.
  o.Select(1, 0, false);
  EXPECT_EQ(Names(o), (N{{5, 5}}));
  // Editable: move handles; rings only with rotationHandles.
  o.Select(1, 0, true);
  EXPECT_EQ(Names(o),
            (N{{5, 5}, {5, 5, 2}, {5, 5, 3}, {5, 5, 4}, {5, 5, 5}, {5, 5, 6}, {5, 5, 7}}));
  o.rotationHandles = false;
  EXPECT_EQ(Names(o), (N{{5, 5}, {5, 5, 2}, {5, 5, 3}, {5, 5, 4}}));

  // Hidden: the top name is replaced, nothing is pushed or drawn.
  o.SetVisible(false);
  GLint depth = 0;
  const auto hits = CaptureSelect([&] {
    o.Render(GL_SELECT, -1);
    glGetIntegerv(GL_NAME_STACK_DEPTH, &depth);
    glBegin(GL_POINTS);  // a hit that shows the name on the stack
    glVertex3f(0, 0, 0);
    glEnd();
  });
  EXPECT_EQ(depth, 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{5}));
}

std::vector<FeedbackVertex> Vertices(const std::vector<FeedbackPrimitive>& primitives) {
  std::vector<FeedbackVertex> out;
  for (const auto& p : primitives) {
    if (p.token == GL_POLYGON_TOKEN || p.token == GL_LINE_TOKEN) {
      out.insert(out.end(), p.vertices.begin(), p.vertices.end());
    }
  }
  return out;
}

TEST_F(Object3DRender, BodyAtItsPositionAndOrientation) {
  object3D o;
  o.kind = kObjectBox;
  o.size[0] = 1;
  o.size[1] = 2;
  o.size[2] = 0.5f;
  o.Translate(1, 0.5, 0);
  o.Rotate(2, M_PI / 2);  // a quarter turn about Z: the box's x edge now lies along y
  const float cyan[4] = {0, 1, 1, 1};
  o.SetColour(cyan);
  const auto quads = gltest::Quads(CaptureFeedback([&] { o.Render(GL_RENDER, -1); }));
  ASSERT_EQ(quads.size(), 6u);
  float lo[3] = {9, 9, 9}, hi[3] = {-9, -9, -9};
  for (const auto& q : quads) {
    for (const auto& v : q) {
      const float p[3] = {v.x, v.y, v.z};
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
      EXPECT_EQ(v.r, 0);
      EXPECT_EQ(v.g, 1);
    }
  }
  EXPECT_NEAR(lo[0], 0, 1e-5);  // x: 1 -+ 1 (the y edge, 2)
  EXPECT_NEAR(hi[0], 2, 1e-5);
  EXPECT_NEAR(lo[1], 0, 1e-5);  // y: 0.5 -+ 0.5 (the x edge, 1)
  EXPECT_NEAR(hi[1], 1, 1e-5);
  EXPECT_NEAR(lo[2], -0.25, 1e-5);
  EXPECT_NEAR(hi[2], 0.25, 1e-5);
}

// Each kind in its three forms: solid and textured send polygons, wire sends lines only (the
// teapot has no textured form and draws solid).
TEST_F(Object3DRender, KindsInTheirForms) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  for (int kind = 1; kind <= 9; ++kind) {
    for (int form = 0; form < 3; ++form) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " form " << form);
      object3D o;
      o.kind = kind;
      o.size[0] = 1;
      o.size[1] = 0.5f;
      o.size[2] = 0.25f;
      o.SetWireframe(form == 1);
      o.texture = form == 2 ? texture : 0;
      const auto p = CaptureFeedback([&] { o.Render(GL_RENDER, -1); });
      const int polygons = gltest::CountTokens(p, GL_POLYGON_TOKEN);
      const int lines = gltest::CountTokens(p, GL_LINE_TOKEN);
      if (form == 1) {
        EXPECT_EQ(polygons, 0);
        EXPECT_GT(lines, 0);
      } else {
        EXPECT_GT(polygons, 0);
        EXPECT_EQ(lines, 0);
      }
      if (form == 2 && kind != 9) {
        // Texture coordinates vary over a textured body.
        bool varied = false;
        for (const auto& v : Vertices(p)) varied |= v.s != 0 || v.t != 0;
        EXPECT_TRUE(varied);
      }
      EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
  }
  object3D none;
  EXPECT_TRUE(CaptureFeedback([&] { none.Render(GL_RENDER, -1); }).empty());
  glDeleteTextures(1, &texture);
}

// The dimensions each kind takes from size = (1, 0.5, 0.25), worked out by hand from the kind
// table: height range along z and largest distance from the z axis.
TEST_F(Object3DRender, KindsTakeTheirSizes) {
  const double sphere = std::sin(7 * M_PI / 15);  // widest of 15 stacks
  const struct {
    int kind;
    double zmin, zmax, radius;
  } cases[] = {
      {kObjectCube, -0.5, 0.5, std::hypot(0.5, 0.5)},
      {kObjectBox, -0.125, 0.125, std::hypot(0.5, 0.25)},
      {kObjectSphere, -1, 1, sphere},     // radius size.x
      {kObjectCylinder, 0, 1, 0.5},       // height x, base radius y, top radius z
      {kObjectCone, 0, 0.5, 1},           // radius x, height y
      {kObjectEllipsoid, -1, 1, -1},      // z scale x (its sides depend on where slices fall)
      {kObjectTorus, -1, 1, 1.5},         // tube radius x, ring radius y
      {kObjectPyramid, -0.5, 0.5, 0.5},   // length x, width y
      {kObjectTeapot, -0.75, 0.825, -1},  // size x; lid at (3.15 - 1.5) / 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    object3D o;
    o.kind = c.kind;
    o.size[0] = 1;
    o.size[1] = 0.5f;
    o.size[2] = 0.25f;
    const auto vertices = Vertices(CaptureFeedback([&] { o.Render(GL_RENDER, -1); }));
    ASSERT_FALSE(vertices.empty());
    float zmin = 9, zmax = -9, radius = 0;
    for (const auto& v : vertices) {
      zmin = std::min(zmin, v.z);
      zmax = std::max(zmax, v.z);
      radius = std::max(radius, std::hypot(v.x, v.y));
    }
    EXPECT_NEAR(zmin, c.zmin, 1e-4);
    EXPECT_NEAR(zmax, c.zmax, 1e-4);
    if (c.radius > 0) {
      EXPECT_NEAR(radius, c.radius, 1e-4);
    }
  }
}

TEST_F(Object3DRender, HalfAlphaBlendsWithoutDepthWrites) {
  object3D o;
  o.kind = kObjectCube;
  o.size[0] = 2;
  const float red[4] = {1, 0, 0, 0.5f};
  o.SetColour(red);
  for (bool wire : {false, true}) {
    SCOPED_TRACE(wire);
    o.SetWireframe(wire);
    GLfloat depth = 0;
    const auto image = gltest::RenderPixels([&] {
      glEnable(GL_DEPTH_TEST);
      glColor3f(0, 0, 1);  // a blue background at the back
      glBegin(GL_QUADS);
      glVertex3f(-4, -4, -3.9f);
      glVertex3f(4, -4, -3.9f);
      glVertex3f(4, 4, -3.9f);
      glVertex3f(-4, 4, -3.9f);
      glEnd();
      GLfloat background = 0;
      glReadPixels(128, 128, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &background);
      o.Render(GL_RENDER, -1);
      glReadPixels(128, 128, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
      depth -= background;
    });
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_TRUE(mask);
    const auto centre = gltest::PixelAt(image, 128, 128);
    if (!wire) {
      // Half red over blue, and the cube leaves the depth of the background.
      EXPECT_NEAR(centre.r, 128, 1);
      EXPECT_NEAR(centre.b, 127, 1);
      EXPECT_EQ(depth, 0);
    } else {
      // An edge of the wire cube: pure red, not blended.
      int x, y;
      gltest::WindowOf(4, 1, 0, 0, &x, &y);
      bool pureRed = false;
      for (int dx = -1; dx <= 1; ++dx) {
        const auto p = gltest::PixelAt(image, x + dx, y);
        pureRed |= p.r == 255 && p.b == 0;
      }
      EXPECT_TRUE(pureRed);
      EXPECT_EQ(centre.b, 255);
    }
  }
}

TEST_F(Object3DRender, BoundingBoxes) {
  object3D o;
  o.size[0] = 2;
  o.size[1] = 1;
  o.size[2] = 1;
  auto extent = [&] {
    const auto p = CaptureFeedback([&] { o.Render(GL_RENDER, -1); });
    float hi = 0;
    for (const auto& q : p) {  // the box's lines, not the handles' polygons
      if (q.token != GL_LINE_TOKEN) continue;
      for (const auto& v : q.vertices) hi = std::max(hi, v.x);
    }
    return hi;
  };
  EXPECT_EQ(extent(), 0);  // kind 0, not selected: nothing
  o.Select(1, 0, false);
  EXPECT_NEAR(extent(), 1, 1e-5);
  o.Highlight(true);
  EXPECT_NEAR(extent(), 1.05, 1e-5);
  GLint stipple = 1;
  CaptureFeedback([&] {
    o.Render(GL_RENDER, -1);
    stipple = glIsEnabled(GL_LINE_STIPPLE);
  });
  EXPECT_EQ(stipple, 0);
}

class Object3DLabel : public gltest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    const float white[4] = {1, 1, 1, 1};
    CurrentBitmapFont = CreateBitmapFont("Times", 20, white, 0, 0);
    ASSERT_NE(CurrentBitmapFont, nullptr);
  }
  void TearDown() override {
    DeleteBitmapFont(CurrentBitmapFont);
    CurrentBitmapFont = nullptr;
    GLTest::TearDown();
  }
};

TEST_F(Object3DLabel, OnlyInRenderModeAndLiteral) {
  object3D o;
  o.showLabel = true;
  auto bitmaps = [&](GLenum mode) {
    return gltest::CountTokens(CaptureFeedback([&] { o.Render(mode, -1); }), GL_BITMAP_TOKEN);
  };
  EXPECT_EQ(bitmaps(GL_RENDER), 0);  // no name
  o.SetName("a%sb%d");
  EXPECT_EQ(bitmaps(GL_RENDER), 6);  // one bitmap per character, "%" drawn as it stands
  EXPECT_EQ(bitmaps(GL_SELECT), 0);
  o.SetName(wxString::FromUTF8("G\xC3\xA9nou"));  // an accented letter is one glyph
  EXPECT_EQ(bitmaps(GL_RENDER), 5);
  o.showLabel = false;
  EXPECT_EQ(bitmaps(GL_RENDER), 0);

  // The label sits at the corner of the box (size / 2 from the position), in the object colour.
  o.showLabel = true;
  o.SetName("L");
  o.size[0] = 2;
  o.Translate(-1, -1, 0);
  const float green[4] = {0, 1, 0, 1};
  o.SetColour(green);
  const auto image = gltest::RenderPixels([&] { o.Render(GL_RENDER, -1); });
  gltest::SaveScreenshot(image, "label");
  int x0, y0;
  gltest::WindowOf(4, 0, -0.5, 0, &x0, &y0);
  int lit = 0;
  for (int y = y0; y < y0 + 20; ++y) {
    for (int x = x0; x < x0 + 20; ++x) lit += gltest::PixelAt(image, x, y).g == 255;
  }
  EXPECT_GT(lit, 5);
}

// A small scene: a labelled teapot, a selected editable box with its handles, a half-transparent
// sphere over a cone.
TEST_F(Object3DLabel, Scene) {
  object3D teapot, box, sphere, cone;
  const float yellow[4] = {1, 1, 0, 1}, cyan[4] = {0, 1, 1, 1}, red[4] = {1, 0, 0, 0.5f},
              grey[4] = {0.6f, 0.6f, 0.6f, 1};
  teapot.kind = kObjectTeapot;
  teapot.size[0] = 2;
  teapot.SetColour(yellow);
  teapot.SetName(wxString::FromUTF8("Th\xC3\xA9i\xC3\xA8re 100%"));
  teapot.showLabel = true;
  teapot.Translate(-1.5, 1.5, 0);
  teapot.Rotate(0, -1.0);
  teapot.SetWireframe(true);
  box.kind = kObjectBox;
  box.size[0] = 1.5f;
  box.size[1] = 1;
  box.size[2] = 1;
  box.SetColour(cyan);
  box.Translate(1.8, 0.2, 0);
  box.Rotate(2, 0.3);
  box.Select(1, 0, true);
  sphere.kind = kObjectSphere;
  sphere.size[0] = 1.2f;
  sphere.SetColour(red);
  sphere.Translate(0, -1.8, 1);
  cone.kind = kObjectCone;
  cone.size[0] = 0.6f;
  cone.size[1] = 2;
  cone.SetColour(grey);
  cone.Translate(0, -1.8, -1.5);
  const auto image = gltest::RenderPixels([&] {
    glEnable(GL_DEPTH_TEST);
    for (object3D* o : {&teapot, &box, &cone, &sphere}) o->Render(GL_RENDER, 1);
  });
  gltest::SaveScreenshot(image, "scene");
  // The cone seen through the sphere: grey mixed half and half with red.
  int x, y;
  gltest::WindowOf(4, 0, -1.8, 0, &x, &y);
  const auto mixed = gltest::PixelAt(image, x, y);
  EXPECT_NEAR(mixed.r, (153 + 255) / 2, 2);
  EXPECT_NEAR(mixed.g, 153 / 2, 2);
  // The label: yellow pixels to the right of the teapot's corner.
  int lx, ly, lit = 0;
  gltest::WindowOf(4, -0.5, 2.5, 0, &lx, &ly);
  for (int j = ly - 5; j < ly + 20; ++j) {
    for (int i = lx; i < lx + 60; ++i) {
      const auto p = gltest::PixelAt(image, i, j);
      lit += p.r == 255 && p.g == 255 && p.b == 0;
    }
  }
  EXPECT_GT(lit, 20);
  // The box's highlighted handle (move Y) is yellow, move X red.
  int yellowPixels = 0, redPixels = 0;
  for (int j = 0; j < gltest::kHeight; ++j) {
    for (int i = gltest::kWidth / 2; i < gltest::kWidth; ++i) {
      const auto p = gltest::PixelAt(image, i, j);
      yellowPixels += p.r == 255 && p.g == 255 && p.b == 0;
      redPixels += p.r == 255 && p.g == 0 && p.b == 0;
    }
  }
  EXPECT_GT(yellowPixels, 5);
  EXPECT_GT(redPixels, 5);
}

TEST_F(Object3DLabel, SetLighting) {
  object3D o;
  o.SetLighting(true);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  o.SetLighting(false);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
}

}  // namespace
