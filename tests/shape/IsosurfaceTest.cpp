// Isosurface data files written by the test: records against line counts, the strip and the
// wireframe loops, the fit and its edges, the colour compiled into the display list, the
// wireframe list by its pixels, and reloading.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GLTestContext.h"
#include "MeshGLFolder.h"
#include "shape/Isosurface.h"

namespace {

using namespace meshtest;
using gltest::CaptureFeedback;

// What the tests look at beyond the public operations.
class Surface : public isosurface {
 public:
  int Count() const { return vertexCount; }
  std::vector<float> Vertices() const { return vertices; }
  std::vector<float> Normals() const { return normals; }
  GLuint List() const { return displayList; }
};

using IsosurfaceShape = MeshGLFolder;

// Vertex i of the test surfaces: (i % 2, i / 2, 0) with the normal (0, 0, 1).
std::string Records(int count, const std::string& eol = "\n") {
  std::string s;
  for (int i = 0; i < count; ++i) {
    s += std::to_string(i % 2) + " " + std::to_string(i / 2) + " 0  0 0 1" + eol;
  }
  return s;
}

using Triangle = std::set<std::tuple<float, float, float>>;
Triangle Corners(const gltest::FeedbackPrimitive& p) {
  Triangle t;
  for (const auto& v : p.vertices) t.insert({v.x, v.y, v.z});
  return t;
}
Triangle Of(std::initializer_list<int> indices) {
  Triangle t;
  for (int i : indices) t.insert({static_cast<float>(i % 2), static_cast<float>(i / 2), 0.f});
  return t;
}

TEST_F(IsosurfaceShape, RecordsStripLoopsAndFit) {
  const std::string three = Records(3);
  const struct {
    const char* name;
    std::string text;
    int capacity, count;
  } cases[] = {
      {"three lines", three, 3, 3},
      {"no last line end", three.substr(0, three.size() - 1), 3, 3},
      {"blank last line", three + "\n", 4, 3},
      {"CRLF", Records(3, "\r\n"), 3, 3},
      {"lone CR", Records(3, "\r"), 3, 3},
      {"a record over two lines", "0 0 0\n0 0 1\n1 0 0 0 0 1\n", 3, 2},
      {"more records than lines", "0 0 0 0 0 1 1 0 0 0 0 1\n", 1, 1},
      {"incomplete record ends the reading", "0 0 0 0 0 1\n1 0 0 0 x 1\n0 1 0 0 0 1\n", 3, 1},
      {"no record", "\n", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s;
    s.SetNormalizeFlag(false);
    const std::string path = Write("case.dat", c.text);
    ASSERT_TRUE(s.Load(path));
    EXPECT_EQ(s.GetTypeName(), "iso_surface");
    EXPECT_EQ(s.GetInfo(), wxString::Format("v : %d", c.capacity));
    EXPECT_EQ(s.GetName(), "case");
    EXPECT_EQ(s.GetFileName(), path);
    EXPECT_EQ(s.Count(), c.count);
    EXPECT_EQ(s.List(), 0u);  // not fitted: drawn directly
  }

  // Four vertices: the strip's triangles 0-1-2 and 1-2-3 in the object's colour.
  Surface four;
  four.SetNormalizeFlag(false);
  ASSERT_TRUE(four.Load(Write("four.dat", Records(4))));
  const float green[4] = {0, 0.5f, 0, 1};
  four.SetColour(green);
  const auto solid = CaptureFeedback([&] { four.Draw(); });
  ASSERT_EQ(solid.size(), 2u);
  EXPECT_EQ(Corners(solid[0]), Of({0, 1, 2}));
  EXPECT_EQ(Corners(solid[1]), Of({1, 2, 3}));
  EXPECT_FLOAT_EQ(solid[1].vertices[0].g, 0.5f);
  // Wireframe, sent directly (a list of line loops cannot be read back in feedback on Mesa):
  // one outlined triangle, then a loop of the single fourth vertex, which shows nothing. With
  // five vertices the last two make a loop of their own.
  four.SetWireframe(true);
  auto wire = CaptureFeedback([&] { four.DrawSurface(8); });
  EXPECT_EQ(gltest::CountTokens(wire, GL_LINE_TOKEN), 3);
  EXPECT_EQ(gltest::CountClosedLoops(wire), 1);
  Surface five;
  five.SetNormalizeFlag(false);
  ASSERT_TRUE(five.Load(Write("five.dat", Records(5))));
  five.SetWireframe(true);
  wire = CaptureFeedback([&] { five.DrawSurface(8); });
  EXPECT_EQ(gltest::CountTokens(wire, GL_LINE_TOKEN), 5);
  EXPECT_EQ(gltest::CountClosedLoops(wire), 2);

  // Fitted with "." whatever the locale: (0, 0, 0) and (2, 4, 0) at target size 1 become
  // (-0.25, -0.5, 0) and (0.25, 0.5, 0); normals stay as read.
  const std::string two = Write("two.dat", "0 0 0 0 0 1\n2.0 4.0 0 0.6 0 0.8\n");
  Surface fitted;
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const bool loaded = fitted.Load(two);
  if (german) std::setlocale(LC_NUMERIC, "C");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(fitted.Vertices(), (std::vector<float>{-0.25f, -0.5f, 0, 0.25f, 0.5f, 0}));
  EXPECT_EQ(fitted.Normals(), (std::vector<float>{0, 0, 1, 0.6f, 0, 0.8f}));
  EXPECT_FLOAT_EQ(fitted.size[0], 0.5f);
  EXPECT_FLOAT_EQ(fitted.size[1], 1);
  EXPECT_FLOAT_EQ(fitted.size[2], 0);
  EXPECT_NE(fitted.List(), 0u);

  // No extent, or no vertex: nothing is scaled (no infinite scale), the list is still built.
  for (const char* text : {"5 -2 1 0 0 1\n5 -2 1 0 0 1\n", "\n\n"}) {
    SCOPED_TRACE(text);
    Surface flat;
    const float sizeBefore = flat.size[0];
    ASSERT_TRUE(flat.Load(Write("flat.dat", text)));
    EXPECT_EQ(flat.GetInfo(), "v : 2");
    EXPECT_EQ(flat.Count(), text[0] == '5' ? 2 : 0);
    if (flat.Count() > 0) {
      EXPECT_EQ(flat.Vertices()[0], 5);
    }
    EXPECT_EQ(flat.size[0], sizeBefore);
    EXPECT_NE(flat.List(), 0u);
  }
}

TEST_F(IsosurfaceShape, ListColourWireframePixelsAndReload) {
  // A list built before anything is loaded is empty: Draw shows the colour it sets itself.
  Surface empty;
  empty.SetWireframe(true);
  EXPECT_NE(empty.List(), 0u);
  glColor3f(0, 0, 0);
  empty.Draw();
  GLfloat current[4];
  glGetFloatv(GL_CURRENT_COLOR, current);
  EXPECT_FLOAT_EQ(current[0], 0.9f);
  EXPECT_FLOAT_EQ(current[2], 0.9f);

  // The square [-0.5, 0.5]^2 of two strip triangles, fitted to size 3: [-1.5, 1.5]^2.
  Surface s;
  s.SetTargetSize(3);
  const float green[4] = {0, 1, 0, 1}, red[4] = {1, 0, 0, 1};
  s.SetColour(green);
  const std::string path = Write("square.dat", Records(4));
  ASSERT_TRUE(s.Load(path));
  ASSERT_NE(s.List(), 0u);
  auto firstColour = [&] {
    const auto p = CaptureFeedback([&] { s.Draw(); });
    return p.empty() ? std::vector<float>{}
                     : std::vector<float>{p[0].vertices[0].r, p[0].vertices[0].g};
  };
  EXPECT_EQ(firstColour(), (std::vector<float>{0, 1}));
  s.SetColour(red);  // compiled into the list: no change until the list is rebuilt
  EXPECT_EQ(firstColour(), (std::vector<float>{0, 1}));
  s.SetWireframe(false);
  EXPECT_EQ(firstColour(), (std::vector<float>{1, 0}));

  // Solid, the square is filled; in wireframe only the outline of the first triangle (0, 1, 2:
  // the bottom edge, the right-to-top-left diagonal and the left edge) is drawn.
  int cx, cy, bx, by, tx, ty;
  gltest::WindowOf(4, -0.5, -0.5, 0, &cx, &cy);  // inside the first triangle
  gltest::WindowOf(4, 0, -1.5, 0, &bx, &by);     // on the bottom edge
  gltest::WindowOf(4, 0.75, 0.75, 0, &tx, &ty);  // inside the second triangle only
  auto litNear = [](const std::vector<gltest::Rgba>& image, int x, int y) {
    bool lit = false;
    for (int dy = -1; dy <= 1; ++dy) lit |= gltest::PixelAt(image, x, y + dy).r == 255;
    return lit;
  };
  const auto filled = gltest::RenderPixels([&] { s.Draw(); });
  gltest::SaveScreenshot(filled, "isosurface_solid");
  EXPECT_EQ(gltest::PixelAt(filled, cx, cy).r, 255);
  EXPECT_EQ(gltest::PixelAt(filled, tx, ty).r, 255);
  s.SetWireframe(true);
  const auto outline = gltest::RenderPixels([&] { s.Draw(); });
  gltest::SaveScreenshot(outline, "isosurface_wire");
  EXPECT_EQ(gltest::PixelAt(outline, cx, cy).r, 0);
  EXPECT_EQ(gltest::PixelAt(outline, tx, ty).r, 0);
  EXPECT_TRUE(litNear(outline, bx, by));

  // Reloading from an empty or a missing file fails, says why, and leaves nothing loaded or
  // drawn.
  const struct {
    std::string path, reason;
  } bads[] = {{Write("empty.dat", ""), "empty.dat: The file holds no vertices"},
              {(folder / "absent.dat").string(), "absent.dat: The file cannot be opened"}};
  for (const auto& [bad, reason] : bads) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(s.Load(path));
    LoggedErrors log;
    EXPECT_FALSE(s.Load(bad));
    EXPECT_EQ(log.messages, std::vector<std::string>{reason});
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_EQ(s.List(), 0u);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.GetFileName(), "");
    EXPECT_TRUE(CaptureFeedback([&] { s.Draw(); }).empty());
  }
}

}  // namespace
