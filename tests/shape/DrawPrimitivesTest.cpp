// The drawing primitives by what they send: feedback vertices in object coordinates, selection
// hit records, and the GL state they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <tuple>
#include <string>
#include <utility>

#include <GL/glu.h>

#include "GLTestContext.h"
#include "shape/DrawPrimitives.h"
#include "shape/SphereLists.h"

namespace {

using gltest::CaptureFeedback;
using gltest::CaptureSelect;
using gltest::FeedbackPrimitive;
using gltest::FeedbackVertex;
using gltest::MatrixState;

using DrawPrimitives = gltest::GLTest;

std::vector<FeedbackVertex> AllVertices(const std::vector<FeedbackPrimitive>& primitives) {
  std::vector<FeedbackVertex> out;
  for (const auto& p : primitives) out.insert(out.end(), p.vertices.begin(), p.vertices.end());
  return out;
}

float Radius(const FeedbackVertex& v) {
  return std::hypot(v.x, v.y);
}

// Values rounded to a grid, to count distinct levels.
std::set<long> Levels(const std::vector<FeedbackVertex>& vertices,
                      const std::function<double(const FeedbackVertex&)>& value,
                      double step = 1e-3) {
  std::set<long> out;
  for (const auto& v : vertices) out.insert(std::lround(value(v) / step));
  return out;
}

struct NamedDraw {
  const char* name;
  std::function<void()> draw;
};

const std::vector<NamedDraw>& EveryPrimitive() {
  static const std::vector<NamedDraw> all = {
      {"DrawAxesLines", [] { DrawAxesLines(1); }},
      {"DrawAxisLetters", [] { DrawAxisLetters(1); }},
      {"DrawAxesArrows", [] { DrawAxesArrows(1); }},
      {"DrawSolidPyramid", [] { DrawSolidPyramid(1, 0.2f); }},
      {"DrawTexturedPyramid", [] { DrawTexturedPyramid(1, 0.2f); }},
      {"DrawWirePyramid", [] { DrawWirePyramid(1, 0.2f); }},
      {"DrawSolidBox", [] { DrawSolidBox(1, 2, 3); }},
      {"DrawWireBox", [] { DrawWireBox(1, 2, 3); }},
      {"DrawTexturedBox", [] { DrawTexturedBox(1, 2, 3, 2); }},
      {"DrawSolidCube", [] { DrawSolidCube(1); }},
      {"DrawWireCube", [] { DrawWireCube(1); }},
      {"DrawTexturedCube", [] { DrawTexturedCube(1, 1); }},
      {"DrawSolidCylinder", [] { DrawSolidCylinder(1, 0.5f, 0.3f, 10, 4, false); }},
      {"DrawTexturedCylinder", [] { DrawTexturedCylinder(1, 0.5f, 0.3f, 10, 4, false); }},
      {"DrawWireCylinder", [] { DrawWireCylinder(1, 0.5f, 0.3f, 10, 4, true); }},
      {"DrawSolidCone", [] { DrawSolidCone(0.5, 1); }},
      {"DrawTexturedCone", [] { DrawTexturedCone(0.5, 1); }},
      {"DrawWireCone", [] { DrawWireCone(0.5, 1); }},
      {"DrawSolidSphere", [] { DrawSolidSphere(1, 0, 0); }},
      {"DrawTexturedSphere", [] { DrawTexturedSphere(1, 8, 6); }},
      {"DrawWireSphere", [] { DrawWireSphere(1, 8, 6); }},
      {"DrawSolidEllipsoid", [] { DrawSolidEllipsoid(1, 2, 0.5f, 0, 0); }},
      {"DrawTexturedEllipsoid", [] { DrawTexturedEllipsoid(1, 2, 0.5f, 8, 6); }},
      {"DrawWireEllipsoid", [] { DrawWireEllipsoid(1, 2, 0.5f, 8, 6); }},
      {"DrawSolidTorus", [] { DrawSolidTorus(0.2, 1); }},
      {"DrawTexturedTorus", [] { DrawTexturedTorus(0.2, 1); }},
      {"DrawWireTorus", [] { DrawWireTorus(0.2, 1); }},
      {"DrawSolidTeapot", [] { DrawSolidTeapot(1); }},
      {"DrawWireTeapot", [] { DrawWireTeapot(1); }},
      {"DrawGridPatch", [] { DrawGridPatch(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 3); }},
      {"DrawGridPlaneX", [] { DrawGridPlaneX(2, 0, 4); }},
      {"DrawGridPlaneY", [] { DrawGridPlaneY(2, 0, 4); }},
      {"DrawGridPlaneZ", [] { DrawGridPlaneZ(2, 0, 4); }},
      {"DrawManipulator", [] { DrawManipulator(1, GL_SELECT, 2, true, true); }},
      {"DrawArrow", [] { DrawArrow(1, 2, -2, true, true, 2); }},
      {"DrawArrowShaft", [] { DrawArrowShaft(1, false, true); }},
  };
  return all;
}

// Each primitive leaves the modelview matrix and its stack depth as it found them, whether it
// draws, feeds back or is picked.
TEST_F(DrawPrimitives, LeaveTheModelviewAsFound) {
  for (const NamedDraw& d : EveryPrimitive()) {
    SCOPED_TRACE(d.name);
    glPushMatrix();
    glTranslatef(0.25f, -0.5f, 0.125f);
    glRotatef(30, 1, 2, 3);
    const MatrixState before = MatrixState::Modelview();
    d.draw();
    EXPECT_TRUE(MatrixState::Modelview() == before) << "render";
    CaptureFeedback(d.draw);
    EXPECT_TRUE(MatrixState::Modelview() == before) << "feedback";
    CaptureSelect(d.draw);
    EXPECT_TRUE(MatrixState::Modelview() == before) << "select";
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(DrawPrimitives, ArrowTipsAtItsEnd) {
  const float ends[][3] = {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 2, -2}, {-1, 2, -2}};
  for (const auto& e : ends) {
    SCOPED_TRACE(::testing::Message() << e[0] << ", " << e[1] << ", " << e[2]);
    const auto vertices =
        AllVertices(CaptureFeedback([&] { DrawArrow(e[0], e[1], e[2], true, true, 1); }));
    ASSERT_FALSE(vertices.empty());
    const auto tip = *std::max_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) {
      return a.x * a.x + a.y * a.y + a.z * a.z < b.x * b.x + b.y * b.y + b.z * b.z;
    });
    EXPECT_NEAR(tip.x, e[0], 1e-4);
    EXPECT_NEAR(tip.y, e[1], 1e-4);
    EXPECT_NEAR(tip.z, e[2], 1e-4);
    EXPECT_EQ(ArrowScale, 1.0f);
  }
}

TEST_F(DrawPrimitives, ZeroArrowDrawsNothing) {
  EXPECT_TRUE(CaptureFeedback([] { DrawArrow(0, 0, 0, true, true, 3); }).empty());
  EXPECT_EQ(ArrowScale, 1.0f);
}

// Shaft radius and head length of an arrow along +Z, measured on its vertices: the head's base
// ring has radius 5 r at z = L - h.
TEST_F(DrawPrimitives, ArrowShaftAndHeadClamps) {
  const struct {
    float length, scale, radius, head;
  } cases[] = {
      {0.02f, 1, 0.0005f, 0.004f},  // radius clamped up
      {0.1f, 1, 0.1f / 90, 0.02f},  // neither clamped
      {1, 1, 0.004f, 0.05f},        // both clamped down
      {1, 0, 0.004f, 0.05f},        // scale 0: unscaled
      {1, 2, 0.008f, 0.1f},         // scaled after the clamps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "length " << c.length << " scale " << c.scale);
    const auto vertices = AllVertices(
        CaptureFeedback([&] { DrawArrow(0, 0, c.length, true, true, c.scale); }, c.length * 1.5f));
    float widest = 0, baseZ = 0, top = 0;
    for (const auto& v : vertices) {
      top = std::max(top, v.z);
      if (Radius(v) > widest) {
        widest = Radius(v);
        baseZ = v.z;
      }
    }
    EXPECT_NEAR(widest / 5, c.radius, c.radius * 1e-3);
    EXPECT_NEAR(top - baseZ, c.head, c.head * 1e-3);
    EXPECT_NEAR(top, c.length, c.length * 1e-4);
  }
  // Without a head the shaft runs the whole length at radius r.
  const auto shaft = AllVertices(CaptureFeedback([] { DrawArrow(0, 0, 1, true, false, 1); }));
  float widest = 0, top = 0;
  for (const auto& v : shaft) {
    widest = std::max(widest, Radius(v));
    top = std::max(top, v.z);
  }
  EXPECT_NEAR(widest, 0.004f, 1e-5);
  EXPECT_NEAR(top, 1, 1e-4);
}

// The box of (-2, 1, 1) is the box of (2, 1, 1): six faces in table order, each corner at its
// place in the corner table.
TEST_F(DrawPrimitives, BoxFacesAndCornersInTableOrder) {
  const int corner[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                            {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
  const int face[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4},
                          {4, 5, 1, 0}, {5, 6, 2, 1}, {7, 4, 0, 3}};
  const float lo[3] = {-1, -0.5f, -0.5f}, hi[3] = {1, 0.5f, 0.5f};
  for (double x : {-2.0, 2.0}) {
    SCOPED_TRACE(x);
    const auto quads = gltest::Quads(CaptureFeedback([&] { DrawSolidBox(x, 1, 1); }));
    ASSERT_EQ(quads.size(), 6u);
    for (int f = 0; f < 6; ++f) {
      for (int k = 0; k < 4; ++k) {
        const int* c = corner[face[f][k]];
        const FeedbackVertex& v = quads[f][k];
        EXPECT_NEAR(v.x, c[0] ? hi[0] : lo[0], 1e-5) << "face " << f << " corner " << k;
        EXPECT_NEAR(v.y, c[1] ? hi[1] : lo[1], 1e-5) << "face " << f << " corner " << k;
        EXPECT_NEAR(v.z, c[2] ? hi[2] : lo[2], 1e-5) << "face " << f << " corner " << k;
      }
    }
  }
  // The textured box runs 0..repeat over each face; the wire box draws six closed loops.
  const auto textured = gltest::Quads(CaptureFeedback([] { DrawTexturedBox(1, 1, 1, 3); }));
  ASSERT_EQ(textured.size(), 6u);
  const float st[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(textured[2][k].s, st[k][0]);
    EXPECT_FLOAT_EQ(textured[2][k].t, st[k][1]);
  }
  EXPECT_EQ(gltest::CountClosedLoops(CaptureFeedback([] { DrawWireBox(1, 2, 3); })), 6);
}

TEST_F(DrawPrimitives, QuadricSlicesAndStacks) {
  auto azimuths = [](const FeedbackVertex& v) { return std::atan2(v.y, v.x); };
  // Slices and stacks 0 give 15 x 10: 15 meridians, 11 levels from pole to pole.
  auto sphere = AllVertices(CaptureFeedback([] { DrawSolidSphere(1, 0, 0); }));
  std::vector<FeedbackVertex> off;  // off the poles, where the azimuth is defined
  for (const auto& v : sphere) {
    if (Radius(v) > 1e-3) off.push_back(v);
  }
  EXPECT_EQ(Levels(off, azimuths).size(), 15u);
  EXPECT_EQ(Levels(sphere, [](auto& v) { return v.z; }).size(), 11u);

  // A simple cylinder is 7 x 3 without disks whatever slices and stacks say.
  auto simple = AllVertices(CaptureFeedback([] { DrawSolidCylinder(1, 0.5f, 0.5f, 20, 9, true); }));
  EXPECT_EQ(Levels(simple, azimuths).size(), 7u);
  EXPECT_EQ(Levels(simple, [](auto& v) { return v.z; }).size(), 4u);
  for (const auto& v : simple) EXPECT_NEAR(Radius(v), 0.5f, 1e-4);

  // baseRadius 0: no bottom disk, the top disk stays (its inner rings at z = height).
  auto cone = AllVertices(CaptureFeedback([] { DrawSolidCylinder(1, 0, 0.5f, 8, 2, false); }));
  bool topRing = false, bottomRing = false;
  for (const auto& v : cone) {
    const bool inner = std::fabs(Radius(v) - 0.25f) < 1e-3;  // the fifth of ten loops
    topRing |= inner && std::fabs(v.z - 1) < 1e-4;
    bottomRing |= Radius(v) > 1e-4 && std::fabs(v.z) < 1e-4;
  }
  EXPECT_TRUE(topRing);
  EXPECT_FALSE(bottomRing);
  // With both radii, both disks.
  auto closed = AllVertices(CaptureFeedback([] { DrawSolidCylinder(1, 0.5f, 0.5f, 8, 2, false); }));
  int bottomInner = 0;
  for (const auto& v : closed) bottomInner += std::fabs(v.z) < 1e-4 && Radius(v) < 0.4f;
  EXPECT_GT(bottomInner, 0);

  // The ellipsoid is the unit sphere scaled by (x, y, z) = (2, 0.5, 1) and leaves GL_NORMALIZE
  // off even when it was on.
  glEnable(GL_NORMALIZE);
  auto ellipsoid = AllVertices(CaptureFeedback([] { DrawSolidEllipsoid(1, 2, 0.5f, 0, 0); }));
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  for (const auto& v : ellipsoid) {
    EXPECT_NEAR(v.x * v.x / 4 + v.y * v.y / 0.25f + v.z * v.z, 1, 1e-3);
  }
}

TEST_F(DrawPrimitives, TorusCounts) {
  const auto solid = CaptureFeedback([] { DrawSolidTorus(0.2, 1); });
  EXPECT_EQ(gltest::Quads(solid).size(), 240u);  // 30 rings x 8 sides
  const auto wire = CaptureFeedback([] { DrawWireTorus(0.2, 1); });
  EXPECT_EQ(gltest::CountClosedLoops(wire), 50);  // 10 rings x 5 sides
  EXPECT_EQ(gltest::CountTokens(wire, GL_LINE_TOKEN), 200);
  // Every point lies on the tube: distance r from the ring of radius R.
  for (const auto& v : AllVertices(solid)) {
    EXPECT_NEAR(std::hypot(Radius(v) - 1, v.z), 0.2, 1e-4);
  }
  const auto textured = gltest::Quads(CaptureFeedback([] { DrawTexturedTorus(0.2, 1); }));
  ASSERT_EQ(textured.size(), 120u);  // 15 rings x 8 sides
  const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(textured[7][k].s, st[k][0]);
    EXPECT_FLOAT_EQ(textured[7][k].t, st[k][1]);
  }
}

TEST_F(DrawPrimitives, GridPlaneZ) {
  glLineWidth(5);
  const auto lines = CaptureFeedback([] { DrawGridPlaneZ(2, 0, 4); });
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 2);
  // 5 + 5 grid lines of 4 segments, then 4 border edges and 2 centre lines.
  ASSERT_EQ(gltest::CountTokens(lines, GL_LINE_TOKEN), 46);
  std::set<long> xs, ys;
  for (const auto& v : AllVertices(lines)) {
    EXPECT_NEAR(v.z, 0, 1e-5);
    EXPECT_LE(std::fabs(v.x), 1 + 1e-5);
    EXPECT_LE(std::fabs(v.y), 1 + 1e-5);
    xs.insert(std::lround(v.x * 1000));
    ys.insert(std::lround(v.y * 1000));
  }
  EXPECT_EQ(xs, (std::set<long>{-1000, -500, 0, 500, 1000}));
  EXPECT_EQ(ys, xs);
  // The last six segments: border, then the centre lines through the origin.
  const FeedbackPrimitive& c1 = lines[44];
  const FeedbackPrimitive& c2 = lines[45];
  EXPECT_NEAR(c1.vertices[0].x + c1.vertices[1].x, 0, 1e-5);
  EXPECT_NEAR(c2.vertices[0].y + c2.vertices[1].y, 0, 1e-5);
  EXPECT_FALSE(glIsEnabled(GL_MAP2_VERTEX_3));
}

TEST_F(DrawPrimitives, ManipulatorNamesAndColours) {
  using Names = std::vector<std::vector<GLuint>>;
  auto names = [](GLenum mode, bool rings, bool pick) {
    Names out;
    for (const auto& hit : CaptureSelect([&] { DrawManipulator(1, mode, -1, rings, pick); })) {
      out.push_back(hit.names);
    }
    return out;
  };
  EXPECT_EQ(names(GL_SELECT, true, true), (Names{{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}}));
  EXPECT_EQ(names(GL_SELECT, false, true), (Names{{0, 2}, {0, 3}, {0, 4}}));
  EXPECT_EQ(names(GL_SELECT, true, false), (Names{{0}}));
  EXPECT_EQ(names(GL_RENDER, true, true), (Names{{0}}));

  // Colours by handle, handle 1 (move Y) highlighted: the feedback colour of each element's
  // vertices, elements told apart by where they lie.
  for (int highlighted : {1, 4}) {
    SCOPED_TRACE(highlighted);
    const auto vertices = AllVertices(
        CaptureFeedback([&] { DrawManipulator(1, GL_RENDER, highlighted, true, false); }));
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& v : vertices) seen.insert({int(v.r), int(v.g), int(v.b)});
    EXPECT_EQ(seen.count({1, 1, 0}), 1u);
    for (const auto& v : vertices) {
      // The tip region of the Y arrow (beyond the rings) is yellow when handle 1 is lit.
      if (v.y > 0.9f) {
        EXPECT_EQ(std::make_tuple(v.r, v.g, v.b), highlighted == 1
                                                      ? std::make_tuple(1.f, 1.f, 0.f)
                                                      : std::make_tuple(0.f, 1.f, 0.f));
      }
      if (v.x > 0.9f) {
        EXPECT_EQ(std::make_tuple(v.r, v.g, v.b), std::make_tuple(1.f, 0.f, 0.f));
      }
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);  // the last element set it: ring Z, blue
    EXPECT_EQ(std::make_tuple(colour[0], colour[1], colour[2]), std::make_tuple(0.f, 0.f, 1.f));
  }
  // Without rings nothing lies off the axes.
  for (const auto& v :
       AllVertices(CaptureFeedback([] { DrawManipulator(1, GL_RENDER, -1, false, false); }))) {
    const float off = std::min({std::hypot(v.y, v.z), std::hypot(v.x, v.z), std::hypot(v.x, v.y)});
    EXPECT_LT(off, 0.021f);  // within the head radius of the nearest axis
  }
}

// 32 nets (the six quarter patches four times, the four half patches twice), each evaluated on
// a grid of 14 (solid) or 10 (wire); the drawing is in the data's own axes scaled by size / 2
// and lowered by 1.5.
TEST_F(DrawPrimitives, TeapotNetsAndAxes) {
  const auto solid = CaptureFeedback([] { DrawSolidTeapot(2); });
  EXPECT_EQ(gltest::CountTokens(solid, GL_POLYGON_TOKEN), 32 * 14 * 14 * 2);
  EXPECT_FALSE(glIsEnabled(GL_MAP2_VERTEX_3));
  EXPECT_FALSE(glIsEnabled(GL_MAP2_TEXTURE_COORD_2));
  const auto wire = CaptureFeedback([] { DrawWireTeapot(2); });
  EXPECT_EQ(gltest::CountTokens(wire, GL_LINE_TOKEN), 32 * 2 * 11 * 10);
  EXPECT_FALSE(glIsEnabled(GL_MAP2_VERTEX_3));
  EXPECT_FALSE(glIsEnabled(GL_MAP2_TEXTURE_COORD_2));

  const auto vertices = AllVertices(solid);
  auto has = [&](float x, float y, float z) {
    return std::any_of(vertices.begin(), vertices.end(), [&](const FeedbackVertex& v) {
      return std::fabs(v.x - x) < 1e-4 && std::fabs(v.y - y) < 1e-4 && std::fabs(v.z - z) < 1e-4;
    });
  };
  // Patch corners lie on the surface: the lid knob on top, the bottom centre, the spout's mouth
  // on +X, the handle's end on -X (control points, z lowered by 1.5).
  EXPECT_TRUE(has(0, 0, 3.15f - 1.5f));
  EXPECT_TRUE(has(0, 0, -1.5f));
  EXPECT_TRUE(has(3.3f, 0, 0.9f));
  EXPECT_TRUE(has(-3, 0, 0.3f));
  float top = -10, bottom = 10;
  for (const auto& v : vertices) {
    top = std::max(top, v.z);
    bottom = std::min(bottom, v.z);
  }
  EXPECT_NEAR(top, 1.65f, 1e-4);  // the lid is highest: it points along +Z
  EXPECT_NEAR(bottom, -1.5f, 1e-4);
  // Mirror image in y: every vertex has a partner within 1e-3 (looked up in the cells around it).
  std::set<std::tuple<long, long, long>> cells;
  for (const auto& v : vertices) {
    cells.insert({std::lround(v.x * 1e3), std::lround(v.y * 1e3), std::lround(v.z * 1e3)});
  }
  int lonely = 0;
  for (const auto& v : vertices) {
    const long x = std::lround(v.x * 1e3), y = std::lround(-v.y * 1e3), z = std::lround(v.z * 1e3);
    bool found = false;
    for (int i = -1; i <= 1 && !found; ++i) {
      for (int j = -1; j <= 1 && !found; ++j) {
        for (int k = -1; k <= 1 && !found; ++k) found = cells.count({x + i, y + j, z + k}) > 0;
      }
    }
    lonely += !found;
  }
  EXPECT_EQ(lonely, 0);
}

TEST_F(DrawPrimitives, AxesColoursAndLetters) {
  const auto lines = CaptureFeedback([] { DrawAxesLines(1); });
  // Per axis: the line, three head segments, and the letter (2, 3, 3 strokes).
  ASSERT_EQ(gltest::CountTokens(lines, GL_LINE_TOKEN), 3 * 4 + 2 + 3 + 3);
  EXPECT_NEAR(lines[0].vertices[1].x, 0.9f, 1e-5);
  EXPECT_NEAR(lines[1].vertices[1].x, 1.0f, 1e-5);  // the head ends at the tip
  EXPECT_EQ(lines[0].vertices[0].r, 1);
  EXPECT_EQ(lines.back().vertices[0].b, 1);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[2], 1);
  EXPECT_EQ(gltest::CountTokens(CaptureFeedback([] { DrawAxisLetters(1); }), GL_LINE_TOKEN), 8);
}

TEST_F(DrawPrimitives, PyramidVertices) {
  // length 1, width 0.2: tip A (0.2, 0, 0.3), kite B (0, 0, 0.5), C (0, 0.2, 0.3),
  // D (0, 0, -0.5), E (0, -0.2, 0.3); four triangles then the kite.
  const auto p = CaptureFeedback([] { DrawTexturedPyramid(1, 0.2f); });
  ASSERT_EQ(gltest::CountTokens(p, GL_POLYGON_TOKEN), 4 + 2);
  const FeedbackVertex& b = p[0].vertices[0];
  const FeedbackVertex& e = p[0].vertices[1];
  const FeedbackVertex& a = p[0].vertices[2];
  EXPECT_NEAR(b.z, 0.5f, 1e-5);
  EXPECT_NEAR(e.y, -0.2f, 1e-5);
  EXPECT_NEAR(a.x, 0.2f, 1e-5);
  EXPECT_NEAR(a.z, 0.3f, 1e-5);
  EXPECT_FLOAT_EQ(a.s, 1);
  EXPECT_FLOAT_EQ(a.t, 1);
  // Wire: one loop through the twelve triangle corners, one round the kite.
  EXPECT_EQ(gltest::CountTokens(CaptureFeedback([] { DrawWirePyramid(1, 0.2f); }), GL_LINE_TOKEN),
            12 + 4);
}

TEST_F(DrawPrimitives, CubeAndTeapotShowTheirColour) {
  const auto image = gltest::RenderPixels([] {
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 0, 0);
    glPushMatrix();
    glTranslatef(-2, 2, 0);
    DrawSolidCube(1.5);
    glPopMatrix();
    glColor3f(0, 1, 0);
    glPushMatrix();
    glTranslatef(1, -1, 0);
    glRotatef(-60, 1, 0, 0);
    DrawWireTeapot(2);
    glPopMatrix();
    glColor3f(1, 1, 1);
    DrawGridPlaneZ(7, -3, 7);
    glPushMatrix();
    glTranslatef(-2, -2, 0);
    glRotatef(30, 1, 1, 0);
    DrawAxesArrows(1.5f);
    glPopMatrix();
  });
  gltest::SaveScreenshot(image, "primitives");
  int x, y;
  gltest::WindowOf(4, -2, 2, 0, &x, &y);
  const auto p = gltest::PixelAt(image, x, y);
  EXPECT_EQ(std::make_tuple(p.r, p.g, p.b), std::make_tuple(255, 0, 0));
  int green = 0;
  for (const auto& q : image) green += q.g == 255 && q.r == 0;
  EXPECT_GT(green, 200);
}

}  // namespace

namespace {

bool SameColours(const std::vector<gltest::Rgba>& a, const std::vector<gltest::Rgba>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const gltest::Rgba& x, const gltest::Rgba& y) {
                      return x.r == y.r && x.g == y.g && x.b == y.b;
                    });
}

// Solid spheres from display lists are the spheres GLU draws directly, pixel for pixel, lit and
// coloured, for each size asked; a list is made once per size, and a sphere drawn while another
// list is being recorded is recorded as it stands.
TEST_F(DrawPrimitives, SphereListsDrawTheSameSpheres) {
  const auto scene = [] {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    const float sizes[][3] = {{0.9f, 10, 15}, {0.4f, 10, 15}, {0.9f, 10, 15}, {0.6f, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      glPushMatrix();
      glTranslatef(-2.5f + 1.7f * i, 0.3f * i, 0);
      glColor3f(0.3f * i, 1 - 0.2f * i, 0.5f);
      DrawSolidSphere(sizes[i][0], sizes[i][1], sizes[i][2]);
      glPopMatrix();
    }
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
  };
  const auto direct = gltest::RenderPixels(scene);
  SphereLists lists;
  {
    const SphereListsInUse use(&lists);
    EXPECT_EQ(SphereListsInUse::Current(), &lists);
    const auto first = gltest::RenderPixels(scene);   // lists made
    const auto second = gltest::RenderPixels(scene);  // lists called
    EXPECT_TRUE(SameColours(first, direct));
    EXPECT_TRUE(SameColours(second, direct));
    // Inside another list's recording the sphere is recorded directly, and drawn when called.
    const GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);
    DrawSolidSphere(0.7f, 12, 9);
    glEndList();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const auto fromOuter = gltest::RenderPixels([&] { glCallList(outer); });
    const SphereListsInUse none(nullptr);
    const auto plain = gltest::RenderPixels([] { DrawSolidSphere(0.7f, 12, 9); });
    EXPECT_TRUE(SameColours(fromOuter, plain));
    glDeleteLists(outer, 1);
  }
  EXPECT_EQ(SphereListsInUse::Current(), nullptr);
  lists.Free();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Spheres from the lists keep GLU's pixels under the transforms whose far halves they cull
// themselves: a frustum seen from off the axis, and a mirroring model-view or projection, which
// turns the faces round (culling there would show the inside); outlined they are GLU's quads.
TEST_F(DrawPrimitives, SphereListsKeepThePixelsUnderEachTransform) {
  struct Case {
    const char* what;
    bool perspective;
    float mirror;  // x scale of the model-view
    GLenum polygonMode;
    float projectionMirror = 1;  // y scale of the projection
  };
  const Case cases[] = {
      {"orthographic", false, 1, GL_FILL},
      {"frustum off the axis", true, 1, GL_FILL},
      {"mirrored model-view", false, -1, GL_FILL},
      {"mirrored under a frustum", true, -1, GL_FILL},
      {"mirrored by the projection", false, 1, GL_FILL, -1},
      {"mirrored by a frustum", true, 1, GL_FILL, -1},
      {"mirrored by both", true, -1, GL_FILL, -1},
      {"outlined", true, 1, GL_LINE},
  };
  SphereLists lists;
  for (const Case& c : cases) {
    const auto scene = [&] {
      glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_TRANSFORM_BIT);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      if (c.perspective) {
        glLoadIdentity();
        glFrustum(-0.3, 0.5, -0.4, 0.4, 1, 20);
      }
      glScalef(1, c.projectionMirror, 1);
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      if (c.perspective) glTranslatef(0.4f, -0.2f, -6);
      glScalef(c.mirror, 1, 1);
      glRotatef(35, 1, 0.4f, 0.2f);
      glPolygonMode(GL_FRONT_AND_BACK, c.polygonMode);
      glEnable(GL_LIGHTING);
      glEnable(GL_LIGHT0);
      glEnable(GL_COLOR_MATERIAL);
      glEnable(GL_DEPTH_TEST);
      for (int i = 0; i < 3; ++i) {
        glPushMatrix();
        glTranslatef(-1.8f + 1.6f * i, 0.5f * i - 0.4f, 0.3f * i);
        glColor3f(0.9f, 0.3f * i, 1 - 0.3f * i);
        DrawSolidSphere(0.5f + 0.2f * i, 10, 15);
        glPopMatrix();
      }
      glPopMatrix();
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glPopAttrib();
    };
    const auto direct = gltest::RenderPixels(scene);
    const SphereListsInUse use(&lists);
    const auto listed = gltest::RenderPixels(scene);
    int lit = 0;
    for (const gltest::Rgba& p : direct) lit += p.r || p.g || p.b;
    EXPECT_GT(lit, 500) << c.what;
    EXPECT_TRUE(SameColours(listed, direct)) << c.what;
  }
  // A size already made, drawn while another list is recorded: the list draws GLU's sphere
  // and leaves the culling it is called under as it was.
  const SphereListsInUse use(&lists);
  glEnable(GL_DEPTH_TEST);
  DrawSolidSphere(0.5f, 10, 15);
  const GLuint outer = glGenLists(1);
  glNewList(outer, GL_COMPILE);
  DrawSolidSphere(0.5f, 10, 15);
  glEndList();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCallList(outer);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  glDisable(GL_CULL_FACE);
  glDeleteLists(outer, 1);
  lists.Free();
}

// Leaves the bytes below the caller's frame, where the next call keeps its locals, set to fill.
__attribute__((noinline)) void FillStackBelow(unsigned char fill) {
  volatile unsigned char bytes[64 * 1024];
  for (volatile unsigned char& b : bytes) b = fill;
}

// GLU's own sphere, filled with smooth normals, drawn over a stack of zeros.
void GluSphereOnZeros(double radius, int slices, int stacks) {
  GLUquadric* q = gluNewQuadric();
  ASSERT_NE(q, nullptr);
  gluQuadricNormals(q, GLU_SMOOTH);
  FillStackBelow(0);
  gluSphere(q, radius, slices, stacks);
  gluDeleteQuadric(q);
}

// With more stacks than slices gluSphere works the bottom pole's normal out of a sine it never
// set, whatever its stack held, so that a pole lit by a NaN came and went between runs. Solid
// spheres and ellipsoids, drawn directly or recorded into another list, light their poles by
// their own normals: over a stack of NaNs they are GLU's spheres drawn over zeros, outlined
// and filled, as they are at the default size, whose pole GLU works out soundly.
TEST_F(DrawPrimitives, SolidSpheresLightTheirPolesWhateverTheStackHeld) {
  struct Case {
    const char* what;
    std::function<void()> draw, glu;
  };
  SphereLists lists;
  const Case cases[] = {
      {"sphere drawn directly",
       [] {
         FillStackBelow(0xff);
         DrawSolidSphere(1.2f, 10, 15);
       },
       [] { GluSphereOnZeros(1.2f, 10, 15); }},
      {"sphere recorded into another list",
       [&] {
         const SphereListsInUse use(&lists);
         const GLuint outer = glGenLists(1);
         glNewList(outer, GL_COMPILE);
         FillStackBelow(0xff);
         DrawSolidSphere(1.2f, 10, 15);
         glEndList();
         glCallList(outer);
         glDeleteLists(outer, 1);
       },
       [] { GluSphereOnZeros(1.2f, 10, 15); }},
      {"sphere of the default size", [] { DrawSolidSphere(1.2f, 0, 0); },
       [] { GluSphereOnZeros(1.2f, 15, 10); }},
      {"ellipsoid",
       [] {
         FillStackBelow(0xff);
         DrawSolidEllipsoid(1.2f, 1.6f, 0.8f, 10, 15);
       },
       [] {
         glPushAttrib(GL_ENABLE_BIT);
         glEnable(GL_NORMALIZE);
         glPushMatrix();
         glScalef(1.6f, 0.8f, 1.2f);
         GluSphereOnZeros(1, 10, 15);
         glPopMatrix();
         glPopAttrib();
       }},
  };
  for (const Case& c : cases) {
    for (const GLenum mode : {GL_LINE, GL_FILL}) {
      const auto scene = [&](const std::function<void()>& draw) {
        return gltest::RenderPixels([&] {
          glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
          glPolygonMode(GL_FRONT_AND_BACK, mode);
          glEnable(GL_LIGHTING);
          glEnable(GL_LIGHT0);
          glEnable(GL_COLOR_MATERIAL);
          glEnable(GL_DEPTH_TEST);
          glColor3f(0.9f, 0.6f, 0.3f);
          glPushMatrix();
          glRotatef(160, 1, 0.4f, 0.2f);  // the bottom pole towards the eye
          draw();
          glPopMatrix();
          glPopAttrib();
        });
      };
      const auto ours = scene(c.draw), glu = scene(c.glu);
      int lit = 0;
      for (const gltest::Rgba& p : glu) lit += p.r || p.g || p.b;
      EXPECT_GT(lit, 500) << c.what;
      EXPECT_TRUE(SameColours(ours, glu))
          << c.what << (mode == GL_LINE ? ", outlined" : ", filled");
    }
  }
  lists.Free();
}

// Spheres of a few pixels send only the triangles that may cover a pixel centre: the colours
// and depths are those of GLU's spheres drawn whole, for hundreds of spheres of 0.3 to 30
// pixels at sub-pixel places, some overlapping, seen orthographically, in perspective and
// mirrored, with and without the depth test, with polygons smoothed, shaded flat.
TEST_F(DrawPrimitives, SphereListsOfAFewPixelsKeepEveryPixelAndDepth) {
  struct Case {
    const char* what;
    bool perspective, mirrored, depthTest, smoothPolygons, flat;
  };
  const Case cases[] = {
      {"orthographic", false, false, true, false, false},
      {"in perspective, polygons smoothed", true, false, true, true, false},
      {"mirrored in perspective", true, true, true, false, false},
      {"flat, without depth test", false, false, false, false, true},
  };
  struct Ball {
    double centre[3];
    float radius;
    float rgb[3];
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<double> across(-3.8, 3.8), depth(-2, 2), shade(0.1, 1);
  // About 32 pixels a unit: radii mostly of one to six pixels, some up to 30.
  std::uniform_real_distribution<double> pixels(0.3, 6), largePixels(6, 30);
  std::vector<Ball> balls;
  for (int i = 0; i < 600; ++i)
    balls.push_back({{across(random), across(random), depth(random)},
                     float((i % 8 == 0 ? largePixels(random) : pixels(random)) / 32),
                     {float(shade(random)), float(shade(random)), float(shade(random))}});
  SphereLists lists;
  for (const Case& c : cases) {
    std::vector<GLuint> depths[2];
    auto scene = [&](bool listed) {
      const SphereListsInUse use(listed ? &lists : nullptr);
      return gltest::RenderPixels([&] {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        if (c.depthTest) glEnable(GL_DEPTH_TEST);
        if (c.smoothPolygons) glEnable(GL_POLYGON_SMOOTH);
        glShadeModel(c.flat ? GL_FLAT : GL_SMOOTH);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        if (c.perspective) {
          glMatrixMode(GL_PROJECTION);
          glLoadIdentity();
          gluPerspective(45, 1, 1, 30);
          glMatrixMode(GL_MODELVIEW);
          glTranslated(0.013, -0.007, -10);  // about 31 pixels a unit at the middle
        }
        if (c.mirrored) glScalef(-1, 1, 1);
        for (const Ball& b : balls) {
          glPushMatrix();
          glTranslated(b.centre[0], b.centre[1], b.centre[2]);
          glColor3fv(b.rgb);
          DrawSolidSphere(b.radius, 10, 15);
          glPopMatrix();
        }
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        depths[listed] = gltest::ReadDepths();
      });
    };
    const auto direct = scene(false), listed = scene(true);
    int lit = 0;
    for (const gltest::Rgba& p : direct) lit += p.r || p.g || p.b;
    EXPECT_GT(lit, 5000) << c.what;
    EXPECT_TRUE(SameColours(listed, direct)) << c.what;
    EXPECT_TRUE(depths[0] == depths[1]) << c.what;
  }
  lists.Free();
}

}  // namespace
