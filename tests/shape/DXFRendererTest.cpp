// DXF drawings written by the test: a box of 3DFACEs (LF, padded CRLF and gzipped), lines
// coloured by index and by layer, the colour-index table, the ends a file can have, and the
// fit of drawings without extent or flat in z. What is drawn is read back from GL feedback and
// from the pixels.
#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "MeshGLFolder.h"
#include "shape/ACIColour.h"
#include "shape/DXFRenderer.h"

namespace {

using namespace meshtest;
using gltest::CaptureFeedback;
using gltest::FeedbackPrimitive;

struct Rgb {
  int r, g, b;
};

std::string Pair(const std::string& code, const std::string& value) {
  return code + "\n" + value + "\n";
}
std::string Section(const std::string& name, const std::string& body) {
  return Pair("0", "SECTION") + Pair("2", name) + body + Pair("0", "ENDSEC");
}
std::string Number(float x) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}
// Corners k = 0, 1, ... written with the codes 10 + k, 20 + k, 30 + k.
std::string Corners(const std::vector<std::vector<float>>& corners) {
  std::string s;
  for (size_t k = 0; k < corners.size(); ++k) {
    for (int a = 0; a < 3; ++a) s += Pair(std::to_string(10 * (a + 1) + k), Number(corners[k][a]));
  }
  return s;
}
// An entity; colour and layer are left out when empty.
std::string Entity(const char* kind, const std::vector<std::vector<float>>& corners,
                   const std::string& colour = "", const std::string& layer = "") {
  std::string s = Pair("0", kind);
  if (!layer.empty()) s += Pair("8", layer);
  if (!colour.empty()) s += Pair("62", colour);
  return s + Corners(corners);
}
std::string Layer(const std::string& name, const std::string& colour) {
  std::string s = Pair("0", "LAYER") + Pair("2", name) + Pair("70", "0");
  return colour.empty() ? s : s + Pair("62", colour);
}

// The box of MeshFiles.h as six four-corner faces coloured 1 to 6, between a header and the
// end-of-file pair.
std::string BoxDXF() {
  const std::vector<float> v = BoxVertices();
  std::string faces;
  int colour = 1;
  for (const auto& q : BoxQuads()) {
    std::vector<std::vector<float>> corners;
    for (int i : q) corners.push_back({v[3 * i], v[3 * i + 1], v[3 * i + 2]});
    faces += Entity("3DFACE", corners, std::to_string(colour++), "0");
  }
  return Pair("999", "box") + Section("HEADER", Pair("9", "$ACADVER") + Pair("1", "AC1009")) +
         Section("ENTITIES", faces) + Pair("0", "EOF");
}

// Each line indented and padded, and ended with CRLF.
std::string PaddedCRLF(const std::string& text) {
  std::string out;
  size_t start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    out += "  " + text.substr(start, end - start) + " \t\r\n";
    start = end + 1;
  }
  return out;
}

using DXFShape = MeshGLFolder;

void ExpectPoint(const gltest::FeedbackVertex& v, const std::vector<float>& p, const char* what) {
  EXPECT_NEAR(v.x, p[0], 1e-5) << what;
  EXPECT_NEAR(v.y, p[1], 1e-5) << what;
  EXPECT_NEAR(v.z, p[2], 1e-5) << what;
}

void ExpectColour(const gltest::FeedbackVertex& v, const Rgb& c, const std::string& what) {
  EXPECT_NEAR(v.r, c.r / 255.0f, 1e-3) << what;
  EXPECT_NEAR(v.g, c.g / 255.0f, 1e-3) << what;
  EXPECT_NEAR(v.b, c.b / 255.0f, 1e-3) << what;
}

TEST(ACIColour, TableAndIndicesOutsideIt) {
  // The named colours, hues worked by hand from hue 15 x group,
  // value 255/204/153/127/76 and saturation 1 or 0.5, each component rounded down.
  const struct {
    int index;
    Rgb rgb;
  } cases[] = {
      {0, {255, 255, 255}},
      {1, {255, 0, 0}},
      {2, {255, 255, 0}},
      {3, {0, 255, 0}},
      {4, {0, 255, 255}},
      {5, {0, 0, 255}},
      {6, {255, 0, 255}},
      {7, {255, 255, 255}},
      {8, {128, 128, 128}},
      {9, {192, 192, 192}},
      {10, {255, 0, 0}},
      {11, {255, 127, 127}},
      {20, {255, 63, 0}},
      {21, {255, 159, 127}},
      {26, {127, 31, 0}},
      {30, {255, 127, 0}},
      {74, {76, 153, 0}},
      {249, {76, 38, 47}},
      {250, {51, 51, 51}},
      {251, {91, 91, 91}},
      {252, {132, 132, 132}},
      {253, {173, 173, 173}},
      {254, {214, 214, 214}},
      {255, {255, 255, 255}},
      // Outside the table: a negative index is a layer switched off, shown in its own colour;
      // 256 ("by layer", when no layer settles it) and anything else are colour 7.
      {-1, {255, 0, 0}},
      {-5, {0, 0, 255}},
      {-255, {255, 255, 255}},
      {-256, {255, 255, 255}},
      {256, {255, 255, 255}},
      {1000, {255, 255, 255}},
      {INT_MIN, {255, 255, 255}},
      {INT_MAX, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    const wxColour colour = ACIColourToRGB(c.index);
    EXPECT_EQ(colour.Red(), c.rgb.r) << c.index;
    EXPECT_EQ(colour.Green(), c.rgb.g) << c.index;
    EXPECT_EQ(colour.Blue(), c.rgb.b) << c.index;
    EXPECT_EQ(colour.Alpha(), 255) << c.index;
  }
}

TEST_F(DXFShape, BoxOfFacesPlainCRLFAndGzipped) {
  const std::string text = BoxDXF();
  const struct {
    std::string path, name;
  } files[] = {
      {Write("box.dxf", text), "box"},
      {Write("crlf.dxf", PaddedCRLF(text)), "crlf"},
      {WriteGzip("sub/Box.DXF.GZ", text), "Box.DXF"},
  };
  // Fitted to size 1: scale 0.25 around (2, 0, 5.5). Colours 1 to 6 in face order.
  const Rgb colours[6] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                          {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};
  const std::vector<float> box = BoxVertices();
  auto fitted = [&](int i) {
    return std::vector<float>{(box[3 * i] - 2) / 4, box[3 * i + 1] / 4,
                              (box[3 * i + 2] - 5.5f) / 4};
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    DXFRenderer s;
    EXPECT_EQ(s.GetTypeName(), "dxf");
    ASSERT_TRUE(s.Load(file.path));
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_EQ(s.GetName(), file.name);
    EXPECT_EQ(s.GetFileName(), file.path);
    EXPECT_EQ(s.GetInfo(), "v : 24  f : 6");
    EXPECT_FLOAT_EQ(s.size[0], 0.5f);
    EXPECT_FLOAT_EQ(s.size[1], 1);
    EXPECT_FLOAT_EQ(s.size[2], 0.25f);

    // Every quad is drawn whole: triangles p0 p1 p2 and p0 p2 p3, in the face's colour.
    const auto p = CaptureFeedback([&] { s.Draw(); });
    ASSERT_EQ(p.size(), 12u);
    const auto quads = BoxQuads();
    for (int f = 0; f < 6; ++f) {
      const int corners[2][3] = {{quads[f][0], quads[f][1], quads[f][2]},
                                 {quads[f][0], quads[f][2], quads[f][3]}};
      for (int t = 0; t < 2; ++t) {
        const FeedbackPrimitive& triangle = p[2 * f + t];
        ASSERT_EQ(triangle.vertices.size(), 3u);
        for (int k = 0; k < 3; ++k) {
          const std::string what = "face " + std::to_string(f) + " triangle " + std::to_string(t);
          ExpectPoint(triangle.vertices[k], fitted(corners[t][k]), what.c_str());
          ExpectColour(triangle.vertices[k], colours[f], what);
        }
      }
    }
    // The normal of the last face, (p0 - p1) x (p0 - p2) of (3,-2,5), (3,-2,6), (3,2,6): -x.
    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_FLOAT_EQ(normal[0], -1);
    EXPECT_FLOAT_EQ(normal[1], 0);
    EXPECT_FLOAT_EQ(normal[2], 0);
  }

  // Wireframe: each face outlined once by its four corners.
  DXFRenderer wire;
  ASSERT_TRUE(wire.Load(files[0].path));
  wire.SetWireframe(true);
  const auto lines = CaptureFeedback([&] { wire.Draw(); });
  EXPECT_EQ(gltest::CountTokens(lines, GL_LINE_TOKEN), 24);
  EXPECT_EQ(gltest::CountClosedLoops(lines), 6);
}

// Lines side by side, as read (no fit), each case one line whose colour comes from its own
// index, its layer or colour 7; with the comments, kinds and sections that are passed over.
TEST_F(DXFShape, LineColoursFromIndexLayerAndDefault) {
  const struct {
    const char* layer;
    const char* colour;
    Rgb rgb;
  } cases[] = {
      {"WALLS", "", {0, 0, 255}},         // the layer's colour 5
      {"walls", "", {255, 255, 255}},     // names are case-sensitive: no layer, 7
      {"NOCOLOUR", "", {255, 255, 255}},  // a layer without a colour is not kept
      {"", "1", {255, 0, 0}},             // its own index
      {"WALLS", "1", {255, 0, 0}},        // its own index before the layer's
      {"OFF", "", {0, 255, 0}},           // a layer switched off (-3) keeps its colour
      {"WALLS", "256", {0, 0, 255}},      // "by layer"
      {"", "256", {255, 255, 255}},       // by a layer that is not there
      {"", "-6", {255, 0, 255}},          // negative: its absolute value
      {"WALLS", "300", {255, 255, 255}},  // outside the table
      {"WALLS", "blue", {0, 0, 255}},     // not a number: no colour given
      {"", "20", {255, 63, 0}},
  };
  const int count = sizeof cases / sizeof cases[0];
  auto x = [](int i) { return -3.5f + 0.6f * i; };
  std::string entities = Pair("999", "lines") + Entity("CIRCLE", {{0, 0, 0}}, "1");
  for (int i = 0; i < count; ++i) {
    entities += Entity("LINE", {{x(i), -1, 0}, {x(i), 1, 0}}, cases[i].colour, cases[i].layer);
    entities += Pair("999", "between");
  }
  // A coordinate that is not a number reads 0: this line runs from y = 0.
  entities += Pair("0", "LINE") + Pair("10", "3.7") + Pair("20", "none") + Pair("11", "3.7") +
              Pair("21", "1") + Pair("62", "2");
  const std::string tables = Pair("0", "TABLE") + Pair("2", "LTYPE") + Pair("0", "LTYPE") +
                             Pair("2", "WALLS") + Pair("62", "1") + Pair("0", "ENDTAB") +
                             Pair("0", "TABLE") + Pair("2", "LAYER") + Layer("WALLS", "5") +
                             Layer("NOCOLOUR", "") + Layer("OFF", "-3") + Layer("", "4") +
                             Layer("WALLS", "2") + Pair("0", "ENDTAB");
  const std::string blocks =
      Pair("0", "BLOCK") + Entity("LINE", {{0, 0, 0}, {1, 1, 1}}, "1") + Pair("0", "ENDBLK");
  const std::string text = Section("HEADER", Pair("9", "$EXTMIN") + Pair("10", "0")) +
                           Section("TABLES", tables) + Section("BLOCKS", blocks) +
                           Section("ENTITIES", entities) + Pair("0", "EOF");

  DXFRenderer s;
  s.SetNormalizeFlag(false);
  const float sizeBefore[3] = {s.size[0], s.size[1], s.size[2]};
  const std::string path = Write("lines.dxf", text);
  // Numbers read with "." whatever the locale.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const bool loaded = s.Load(path);
  if (german) std::setlocale(LC_NUMERIC, "C");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(s.GetInfo(), "");  // not fitted: no info, the size as it was
  for (int a = 0; a < 3; ++a) EXPECT_EQ(s.size[a], sizeBefore[a]);

  const auto lines = CaptureFeedback([&] { s.Draw(); });
  ASSERT_EQ(lines.size(), count + 1u);
  for (int i = 0; i < count; ++i) {
    const std::string what =
        std::string("line ") + std::to_string(i) + " " + cases[i].layer + " " + cases[i].colour;
    ASSERT_EQ(lines[i].token, static_cast<GLenum>(GL_LINE_TOKEN)) << what;
    ExpectPoint(lines[i].vertices[0], {x(i), -1, 0}, what.c_str());
    ExpectPoint(lines[i].vertices[1], {x(i), 1, 0}, what.c_str());
    ExpectColour(lines[i].vertices[0], cases[i].rgb, what);
  }
  ExpectPoint(lines[count].vertices[0], {3.7f, 0, 0}, "not a number");

  // Without use-colour the colour already current applies.
  s.SetUseColour(false);
  for (const auto& line : CaptureFeedback([&] {
         glColor3f(0.25f, 0.5f, 0.75f);
         s.Draw();
       })) {
    EXPECT_FLOAT_EQ(line.vertices[1].g, 0.5f) << "no use-colour";
    EXPECT_FLOAT_EQ(line.vertices[1].b, 0.75f) << "no use-colour";
  }
  s.SetUseColour(true);

  // The pixels at the middle of each line show its colour.
  const auto image = gltest::RenderPixels([&] { s.Draw(); });
  gltest::SaveScreenshot(image, "dxf_lines");
  for (int i = 0; i < count; ++i) {
    int wx = 0, wy = 0;
    gltest::WindowOf(4, x(i), 0.5, 0, &wx, &wy);
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx) {
      const gltest::Rgba c = gltest::PixelAt(image, wx + dx, wy);
      found = std::abs(c.r - cases[i].rgb.r) <= 1 && std::abs(c.g - cases[i].rgb.g) <= 1 &&
              std::abs(c.b - cases[i].rgb.b) <= 1;
    }
    EXPECT_TRUE(found) << "line " << i;
  }
}

TEST_F(DXFShape, EndsOfTheDataAndDamagedFiles) {
  const std::string line = Entity("LINE", {{0, 0, 0}, {2, 4, 0}});
  const std::string entities = Section("ENTITIES", line);
  auto gzipped = [&](const std::string& text) {
    const std::string path = WriteGzip("whole.gz", text);
    wxFFile file(path, "rb");
    std::string bytes(file.Length(), '\0');
    file.Read(&bytes[0], bytes.size());
    return bytes;
  };
  const std::string zipped = gzipped(entities + Pair("0", "EOF"));
  // Cut at the top level, after the entities: a damaged stream, not a short file.
  std::string comments;
  for (int i = 0; i < 2000; ++i) comments += Pair("999", std::to_string(i * 7919 % 10007));
  const std::string longZipped = gzipped(entities + comments);
  std::string corrupt = zipped;
  for (size_t i = 12; i < corrupt.size() - 8; i += 3) corrupt[i] = static_cast<char>(~corrupt[i]);

  const struct {
    const char* name;
    std::string bytes;
    bool loads;
    const char* info;
  } cases[] = {
      {"entities without ENDSEC", Pair("0", "SECTION") + Pair("2", "ENTITIES") + line, false, ""},
      {"tables without ENDSEC", Pair("0", "SECTION") + Pair("2", "TABLES") + Layer("A", "1"), false,
       ""},
      {"header without ENDSEC", Pair("0", "SECTION") + Pair("2", "HEADER") + Pair("9", "$X"), false,
       ""},
      {"value cut off in ENTITIES", entities.substr(0, entities.size() - 7), false, ""},
      {"no EOF pair, no last line end", entities.substr(0, entities.size() - 1), true,
       "v : 2  f : 0"},
      {"empty", "", false, ""},
      {"ends inside a passed-over section",
       entities + Pair("0", "SECTION") + Pair("2", "BLOCKS") + Pair("0", "BLOCK"), true,
       "v : 2  f : 0"},
      {"code cut off at the top level", entities + "0\n", true, "v : 2  f : 0"},
      {"comment before the section name",
       Pair("0", "SECTION") + Pair("999", "note") + entities.substr(Pair("0", "SECTION").size()),
       true, "v : 2  f : 0"},
      {"section without a name: its pairs are passed over",
       Pair("0", "SECTION") + Pair("9", "ENTITIES") + line + Pair("0", "ENDSEC"), false, ""},
      {"truncated.dxf.gz", zipped.substr(0, zipped.size() / 2), false, ""},
      {"cut.dxf.gz", longZipped.substr(0, longZipped.size() / 2), false, ""},
      {"corrupt.dxf.gz", corrupt, false, ""},
      {"plain.dxf.gz", entities, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool gz = std::string(c.name).find(".gz") != std::string::npos;
    const std::string path = Write(gz ? c.name : "case.dxf", c.bytes);
    DXFRenderer s;
    ASSERT_TRUE(s.Load(Write("good.dxf", entities)));
    EXPECT_EQ(s.Load(path), c.loads);
    EXPECT_EQ(s.IsLoaded(), c.loads);
    EXPECT_EQ(s.GetInfo(), c.info);
    EXPECT_EQ(s.GetFileName(), c.loads ? path : "");
    const auto drawn = CaptureFeedback([&] { s.Draw(); });
    const size_t lines = c.loads && std::string(c.info) == "v : 2  f : 0" ? 1 : 0;
    EXPECT_EQ(drawn.size(), lines);
  }
  DXFRenderer missing;
  EXPECT_FALSE(missing.Load((folder / "absent.dxf").string()));
  EXPECT_FALSE(missing.IsLoaded());
}

TEST_F(DXFShape, FitOfFlatPointLikeAndThreeCornerFaces) {
  // A face given with three corners is one triangle, and the fit takes no origin into account:
  // flat in z, its extents 2 and 4 scale by 1/4 around (11, 12, 0).
  DXFRenderer triangle;
  ASSERT_TRUE(triangle.Load(
      Write("triangle.dxf",
            Section("ENTITIES", Entity("3DFACE", {{10, 10, 0}, {12, 10, 0}, {10, 14, 0}})))));
  EXPECT_EQ(triangle.GetInfo(), "v : 4  f : 1");
  EXPECT_FLOAT_EQ(triangle.size[0], 0.5f);
  EXPECT_FLOAT_EQ(triangle.size[1], 1);
  EXPECT_FLOAT_EQ(triangle.size[2], 0);
  auto drawn = CaptureFeedback([&] { triangle.Draw(); });
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].vertices.size(), 3u);
  ExpectPoint(drawn[0].vertices[0], {-0.25f, -0.5f, 0}, "p0");
  ExpectPoint(drawn[0].vertices[1], {0.25f, -0.5f, 0}, "p1");
  ExpectPoint(drawn[0].vertices[2], {-0.25f, 0.5f, 0}, "p2");
  GLfloat normal[3];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_FLOAT_EQ(normal[2], 1);

  // No extent at all: nothing to scale, the drawing stays as read (no infinite scale).
  DXFRenderer point;
  const float sizeBefore = point.size[0];
  ASSERT_TRUE(point.Load(
      Write("point.dxf", Section("ENTITIES", Entity("LINE", {{5, -2, 1}, {5, -2, 1}})))));
  EXPECT_EQ(point.GetInfo(), "v : 2  f : 0");
  EXPECT_EQ(point.size[0], sizeBefore);
  drawn = CaptureFeedback([&] { point.Draw(); }, 8);
  ASSERT_EQ(drawn.size(), 1u);
  ExpectPoint(drawn[0].vertices[0], {5, -2, 1}, "point");

  // A face written with p0 = p1 is the triangle p0 p2 p3; its first triangle has no area and
  // its normal stays (0, 0, 0) rather than becoming NaN.
  DXFRenderer folded;
  folded.SetNormalizeFlag(false);
  ASSERT_TRUE(folded.Load(
      Write("folded.dxf",
            Section("ENTITIES", Entity("3DFACE", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}})))));
  drawn = CaptureFeedback([&] { folded.Draw(); });
  bool whole = false;
  for (const auto& p : drawn) {
    whole |= p.vertices.size() == 3 && p.vertices[1].x == 1 && p.vertices[1].y == 0 &&
             p.vertices[2].x == 0 && p.vertices[2].y == 1;
  }
  EXPECT_TRUE(whole);
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  for (float n : normal) EXPECT_EQ(n, 0);
}

}  // namespace
