// The GLM OBJ/MTL model: the grammar, materials, normals and fits against the fixtures' own
// numbers (no GL needed), then the shape's list drawn in feedback and in pixels.
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

#include "GLTestContext.h"
#include "MeshFiles.h"
#include "ObjTestFiles.h"
#include "platform/Text8.h"
#include "shape/GlmObj.h"

namespace {

using objtest::TempFolder;

// A cube [-1, 1]^3 of six quads with normals and texture coordinates; one quad before any group
// line, two groups with materials, and a lone "g" whose material the library does not define.
const char kCube[] =
    "mtllib cube.mtl\n"
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
    "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
    "f 1/1/1 4/4/1 3/3/1 2/2/1 # z = -1\n"
    "g red\nusemtl red\n"
    "f 5/1/2 6/2/2 7/3/2 8/4/2\n"
    "f 1/1/3 2/2/3 6/3/3 5/4/3\n"
    "g blue\nusemtl blue\n"
    "f 4/1/4 8/2/4 7/3/4 3/4/4\n"
    "f 1/1/5 5/2/5 8/3/5 4/4/5\n"
    "g\nusemtl missing\n"
    "f 2/1/6 3/2/6 7/3/6 6/4/6\n";

const char kCubeMaterials[] =
    "# two materials\n"
    "newmtl red\nKa 1 0 0\nKd 0.9 0 0\nKs 0.5 0.5 0.5\nNs 500\nNi 1.5\n"
    "newmtl blue\nKa 0 0 1\nKd 0 0 0.9\n";

const GlmGroup* FindGroup(const GlmModel* m, const std::string& name) {
  for (const GlmGroup& g : m->groups) {
    if (g.name == name) return &g;
  }
  return nullptr;
}

std::string FlushedStdout() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(GlmModel, CubeOfQuadsGroupsAndMaterials) {
  TempFolder dir;
  dir.Write("cube.mtl", kCubeMaterials);
  const std::string path = dir.Write("cube.obj", kCube);
  testing::internal::CaptureStdout();
  GlmModel* m = glmReadOBJ(path.c_str());
  EXPECT_EQ(FlushedStdout(), "_glmFindMaterial():  can't find material \"missing\".\n");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->numvertices, 8u);
  EXPECT_EQ(m->numtexcoords, 4u);
  EXPECT_EQ(m->numnormals, 6u);
  EXPECT_EQ(m->numtriangles, 12u);
  EXPECT_EQ(m->mtllibname, "cube.mtl");

  // Newest group first; the quad before the first group line is in "default", as a fan.
  std::vector<std::string> names;
  for (const GlmGroup& g : m->groups) names.push_back(g.name);
  EXPECT_EQ(names, (std::vector<std::string>{"g", "blue", "red", "default"}));
  const GlmGroup* first = FindGroup(m, "default");
  ASSERT_EQ(first->numtriangles, 2u);
  const GlmTriangle& a = m->triangles[first->triangles[0]];
  const GlmTriangle& b = m->triangles[first->triangles[1]];
  EXPECT_EQ(std::vector<unsigned>(a.vindices, a.vindices + 3), (std::vector<unsigned>{1, 4, 3}));
  EXPECT_EQ(std::vector<unsigned>(b.vindices, b.vindices + 3), (std::vector<unsigned>{1, 3, 2}));
  EXPECT_EQ(std::vector<unsigned>(b.tindices, b.tindices + 3), (std::vector<unsigned>{1, 3, 2}));
  EXPECT_EQ(std::vector<unsigned>(b.nindices, b.nindices + 3), (std::vector<unsigned>{1, 1, 1}));

  ASSERT_EQ(m->nummaterials, 3u);
  EXPECT_EQ(m->materials[0].name, "default");
  EXPECT_EQ(FindGroup(m, "red")->material, 1u);
  EXPECT_EQ(FindGroup(m, "blue")->material, 2u);
  EXPECT_EQ(FindGroup(m, "g")->material, 0u);  // the missing material
  const GlmMaterial& red = m->materials[1];
  EXPECT_EQ(red.name, "red");
  EXPECT_EQ(std::vector<float>(red.ambient, red.ambient + 4), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(red.diffuse[0], 0.9f);
  EXPECT_FLOAT_EQ(red.specular[1], 0.5f);
  EXPECT_FLOAT_EQ(red.shininess, 64.0f);  // Ns 500; Ni is the refraction index
  EXPECT_FLOAT_EQ(m->materials[2].shininess, 0.0f);
  EXPECT_FLOAT_EQ(m->materials[2].diffuse[2], 0.9f);

  // Fitting a cube of extent 2 changes nothing; the faces of a cube meet at right angles, so
  // at 90 degrees no corner averages across faces: each corner's normal is its facet normal,
  // the face's outward axis.
  EXPECT_FLOAT_EQ(glmFitToUnit(m), 1.0f);
  glmMakeFacetNormals(m);
  testing::internal::CaptureStdout();
  glmVertexNormals(m, 90);
  const std::string generated = FlushedStdout();
  EXPECT_EQ(generated.rfind("glmVertexNormals(): ", 0), 0u) << generated;
  for (std::uint32_t t = 0; t < m->numtriangles; ++t) {
    const float* f = &m->facetnorms[3 * m->triangles[t].findex];
    EXPECT_FLOAT_EQ(std::fabs(f[0]) + std::fabs(f[1]) + std::fabs(f[2]), 1.0f);
    for (int c = 0; c < 3; ++c) {
      const float* n = &m->normals[3 * m->triangles[t].nindices[c]];
      const float* v = &m->vertices[3 * m->triangles[t].vindices[c]];
      for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(n[k], f[k]) << t << " " << c;
      // Outward: the normal points the way of the corner's own coordinate on its axis.
      EXPECT_GT(n[0] * v[0] + n[1] * v[1] + n[2] * v[2], 0.0f);
    }
  }
  glmFree(m);
}

TEST(GlmModel, GrammarCasesAndBadInput) {
  TempFolder dir;
  dir.Write("a.mtl", "newmtl first\nKd 1 1 0\n");
  dir.Write("b.mtl", "newmtl second\nnewmtl third\n");
  const std::string longName(300, 'x');
  struct Case {
    const char* name;
    std::string obj;
    unsigned vertices, triangles, materials;
    std::string printed;
  };
  const Case cases[] = {
      {"relative", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", 3, 1, 0, ""},
      {"outside", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\nf 0 1 2\nf 1/5 2/5 3/5\nf 1 2 3\n", 3, 1, 0,
       ""},
      {"second library", "mtllib a.mtl\nmtllib b.mtl\nv 0 0 0\n", 1, 0, 3, ""},
      {"missing library", "mtllib nope.mtl\nv 0 0 0\n", 1, 0, 0,
       "_glmReadMTL() failed: can't open material file << " + dir.File("nope.mtl") + "\n"},
      {"unknown v word", "vp 1 2\nv 0 0 0\n", 1, 0, 0, "_glmFirstPass(): Unknown token \"vp\".\n"},
      {"long words", "g " + longName + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 4\n", 3, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("case.obj", c.obj);
    testing::internal::CaptureStdout();
    GlmModel* m = glmReadOBJ(path.c_str());
    EXPECT_EQ(FlushedStdout(), c.printed);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->numvertices, c.vertices);
    EXPECT_EQ(m->numtriangles, c.triangles);
    EXPECT_EQ(m->nummaterials, c.materials);
    glmFree(m);
  }

  // Relative corners name the vertices read so far; a lone "g" names its group "g"; the long
  // name is kept whole.
  GlmModel* m =
      glmReadOBJ(dir.Write("rel.obj", "v 9 9 9\ng\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\ng " +
                                          longName + "\nf 2 3 4\n")
                     .c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::vector<unsigned>(m->triangles[0].vindices, m->triangles[0].vindices + 3),
            (std::vector<unsigned>{2, 3, 4}));
  EXPECT_EQ(FindGroup(m, "g")->numtriangles, 1u);
  EXPECT_EQ(FindGroup(m, longName)->numtriangles, 1u);
  glmFree(m);

  // A degenerate triangle keeps a zero facet normal.
  m = glmReadOBJ(dir.Write("flat.obj", "v 0 0 0\nv 1 0 0\nf 1 1 2\n").c_str());
  ASSERT_NE(m, nullptr);
  glmMakeFacetNormals(m);
  EXPECT_EQ(std::vector<float>(m->facetnorms.begin() + 3, m->facetnorms.end()),
            (std::vector<float>{0, 0, 0}));
  glmFree(m);

  // Numbers with "." whatever the locale.
  const std::string keep = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.utf8")) {
    m = glmReadOBJ(dir.Write("dot.obj", "v 0.5 -1.25 2e1\n").c_str());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::vector<float>(m->vertices.begin() + 3, m->vertices.end()),
              (std::vector<float>{0.5f, -1.25f, 20.0f}));
    EXPECT_FLOAT_EQ(_glmParseFloat("1.5"), 1.5f);
    glmFree(m);
    std::setlocale(LC_NUMERIC, keep.c_str());
  }

  // Files that give no model.
  testing::internal::CaptureStdout();
  EXPECT_EQ(glmReadOBJ(dir.File("missing.obj").c_str()), nullptr);
  EXPECT_EQ(FlushedStdout(),
            "glmReadOBJ() failed: can't open data file " + dir.File("missing.obj") + "\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(glmReadOBJ(dir.Write("none.obj", "# nothing\ng a\nf 1 2 3\n").c_str()), nullptr);
  FlushedStdout();

  glmObj shape;
  const wxString folder = wxGetCwd();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(shape.Load(platform::ToWx(dir.File("missing.obj"))));
  EXPECT_EQ(FlushedStdout().rfind("glm reading " + dir.File("missing.obj") + "\n", 0), 0u);
  EXPECT_FALSE(shape.IsLoaded());
  EXPECT_EQ(wxGetCwd(), folder);

  // A model refuses a file without vertices or faces, naming the file and the reason.
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } refused[] = {
      {"missing.obj", nullptr, "missing.obj: The file cannot be opened"},
      {"none.obj", "# nothing\ng a\nf 1 2 3\n", "none.obj: The file holds no vertices"},
      {"points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "points.obj: The file holds no faces"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const std::string path = c.text ? dir.Write(c.name, c.text) : dir.File(c.name);
    meshtest::LoggedErrors log;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(shape.Load(platform::ToWx(path)));
    FlushedStdout();
    EXPECT_FALSE(shape.IsLoaded());
    EXPECT_EQ(log.messages, std::vector<std::string>{c.error});
  }
}

class GlmObjDraw : public gltest::GLTest {};

// Lit by the scene's ambient light alone, a vertex takes its material's ambient colour.
void AmbientOnly(const float material[4]) {
  const float white[4] = {1, 1, 1, 1};
  glEnable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material);
}

TEST_F(GlmObjDraw, FitsDrawsWithMaterialsAndWithout) {
  TempFolder dir;
  dir.Write("cube.mtl", kCubeMaterials);
  const std::string path = dir.Write("cube.obj", kCube);
  const wxString folder = wxGetCwd();
  glmObj s;
  EXPECT_EQ(s.GetTypeName(), "glm");
  testing::internal::CaptureStdout();
  ASSERT_TRUE(s.Load(platform::ToWx(path)));
  EXPECT_EQ(FlushedStdout().rfind("glm reading " + path + "\n", 0), 0u);
  EXPECT_EQ(wxGetCwd(), folder);
  EXPECT_TRUE(s.IsLoaded());
  EXPECT_EQ(s.GetName(), "cube");
  EXPECT_EQ(s.GetInfo(), "v : 8  f : 12");
  for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(s.size[a], 0.5f);

  // Materials: the red and blue groups in their ambient colours, the others in the default
  // material's 0.2 grey.
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  const auto primitives = gltest::CaptureFeedback([&] {
    AmbientOnly(grey);
    s.Draw();
  });
  ASSERT_EQ(primitives.size(), 12u);
  int red = 0, blue = 0, plain = 0;
  for (const auto& p : primitives) {
    ASSERT_EQ(p.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
    ASSERT_EQ(p.vertices.size(), 3u);
    const auto& v = p.vertices[0];
    red += v.r > 0.99f && v.g < 0.01f && v.b < 0.01f;
    blue += v.b > 0.99f && v.r < 0.01f && v.g < 0.01f;
    plain += std::fabs(v.r - 0.2f) < 0.01f && std::fabs(v.g - 0.2f) < 0.01f;
    for (const auto& c : p.vertices) {
      EXPECT_NEAR(std::fabs(c.x), 0.25f, 1e-5f);
      EXPECT_NEAR(std::fabs(c.z), 0.25f, 1e-5f);
    }
  }
  EXPECT_EQ(red, 4);
  EXPECT_EQ(blue, 4);
  EXPECT_EQ(plain, 4);

  s.SetTargetSize(2);
  EXPECT_FLOAT_EQ(s.size[2], 2.0f);
  const auto scaled = gltest::CaptureFeedback([&] { s.Draw(); });
  ASSERT_EQ(scaled.size(), 12u);
  EXPECT_NEAR(std::fabs(scaled[0].vertices[0].y), 1.0f, 1e-5f);

  // Wireframe keeps the materials; with use-colour cleared first it draws without them, in
  // whatever material the caller set.
  auto colours = [&](bool* onlyGrey) {
    const auto image = gltest::RenderPixels([&] {
      AmbientOnly(grey);
      s.Draw();
    });
    int lit = 0;
    *onlyGrey = true;
    for (const gltest::Rgba& p : image) {
      if (p.r == 0 && p.g == 0 && p.b == 0) continue;
      ++lit;
      *onlyGrey = *onlyGrey && p.r == p.g && p.g == p.b && std::abs(p.r - 128) <= 1;
    }
    gltest::SaveScreenshot(image, "glm_wireframe");
    return lit;
  };
  bool onlyGrey;
  s.SetWireframe(true);
  EXPECT_GT(colours(&onlyGrey), 0);
  EXPECT_FALSE(onlyGrey);
  s.SetUseColour(false);
  s.SetWireframe(true);
  EXPECT_GT(colours(&onlyGrey), 0);
  EXPECT_TRUE(onlyGrey);

  // A model flat in z is scaled by its largest extent (the target size is still 2).
  dir.Write("flat.obj", "v 0 0 0\nv 4 0 0\nv 0 2 0\nf 1 2 3\n");
  testing::internal::CaptureStdout();
  ASSERT_TRUE(s.Load(platform::ToWx(dir.File("flat.obj"))));
  FlushedStdout();
  EXPECT_FLOAT_EQ(s.size[0], 1.0f);
  EXPECT_FLOAT_EQ(s.size[1], 0.5f);
  EXPECT_FLOAT_EQ(s.size[2], 0.0f);
  s.SetTargetSize(4);
  EXPECT_FLOAT_EQ(s.size[0], 4.0f);
  EXPECT_FLOAT_EQ(s.size[1], 2.0f);
  s.Clear();
  EXPECT_TRUE(s.GetFileName().empty());
  EXPECT_TRUE(s.GetInfo().empty());
}

// The view colours its markers through colour tracking (GL_COLOR_MATERIAL on ambient and
// diffuse): a model drawn in its own materials leaves that on, and its last material does not
// stay on for a marker drawn after it.
TEST_F(GlmObjDraw, AMarkerDrawnAfterAModelWithMaterialsKeepsItsOwnColour) {
  TempFolder dir;
  dir.Write("cube.mtl", kCubeMaterials);
  const std::string path = dir.Write("cube.obj", kCube);
  glmObj s;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(s.Load(platform::ToWx(path)));
  FlushedStdout();
  bool tracking = false;
  const float range = 4;
  const auto image = gltest::RenderPixels(
      [&] {
        const float none[4] = {0, 0, 0, 1};
        AmbientOnly(none);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glPushMatrix();
        glTranslatef(-2, 0, 0);
        s.Draw();
        glPopMatrix();
        tracking = glIsEnabled(GL_COLOR_MATERIAL);
        glColor3f(0, 1, 0);  // a green marker, here a square facing the camera
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glVertex3f(1.5f, -0.5f, 0);
        glVertex3f(2.5f, -0.5f, 0);
        glVertex3f(2.5f, 0.5f, 0);
        glVertex3f(1.5f, 0.5f, 0);
        glEnd();
      },
      range);
  gltest::SaveScreenshot(image, "glm_then_marker");
  EXPECT_TRUE(tracking);
  int x = 0, y = 0;
  gltest::WindowOf(range, 2, 0, 0, &x, &y);
  const gltest::Rgba marker = gltest::PixelAt(image, x, y);
  EXPECT_EQ(marker.r, 0);
  EXPECT_EQ(marker.g, 255);
  EXPECT_EQ(marker.b, 0);
  // The model itself is still drawn in its materials.
  gltest::WindowOf(range, -2, 0, 0, &x, &y);
  const gltest::Rgba model = gltest::PixelAt(image, x, y);
  EXPECT_NE(model.r + model.g + model.b, 0);
}

}  // namespace
