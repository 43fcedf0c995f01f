// File-backed shapes and vertex/polygon meshes: values, normalisation against hand-worked
// numbers, what DrawFaces sends, the display list's life, normals, and a lit cube's pixels.
#include <gtest/gtest.h>
#include <wx/intl.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "GLTestContext.h"
#include "shape/ShapeVP.h"

namespace {

using gltest::CaptureFeedback;
using gltest::FeedbackPrimitive;

// A mesh filled the way an importer fills it.
class TestMesh : public shapeVP {
 public:
  void SetMesh(std::initializer_list<float> v, std::initializer_list<int> f) {
    Clear();
    vertexCount = static_cast<int>(v.size() / 3);
    vertices = new float[v.size()];
    std::copy(v.begin(), v.end(), vertices);
    faceCount = static_cast<int>(f.size() / 5);
    faces = new int[f.size()];
    std::copy(f.begin(), f.end(), faces);
  }
  GLuint List() const { return displayList; }
  const float* Size() const { return size; }
};

// The cube [-1, 1]^3 with its six faces stored clockwise seen from outside, the order that
// DrawFaces turns into outer front faces; their normals point outward.
void MakeCube(TestMesh& m) {
  m.SetMesh({-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1,  //
             -1, -1, 1,  1, -1, 1,  1, 1, 1,  -1, 1, 1},
            {4, 0, 1, 2, 3, 4, 4, 7, 6, 5, 4, 0, 4, 5, 1,  //
             4, 3, 2, 6, 7, 4, 0, 3, 7, 4, 4, 1, 5, 6, 2});
}

TEST(Shape3D, ConstructorValuesAndObjectList) {
  shape3D s;
  EXPECT_EQ(s.kind, kObjectShape);
  EXPECT_EQ(s.GetTargetSize(), 1.0f);
  EXPECT_TRUE(s.GetNormalizeFlag());
  EXPECT_EQ(s.GetObjectCount(), 1);
  EXPECT_FALSE(s.IsLoaded());
  EXPECT_FALSE(s.Load("x.obj"));
  EXPECT_FALSE(s.Import("x.obj"));
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(s.SaveAs("x.obj"));
  EXPECT_EQ(s.GetTypeName(), "3Dshape");

  wxArrayString list;
  list.Add("old");
  s.GetObjectList(&list);
  EXPECT_TRUE(list.IsEmpty());  // no file name
  for (const char* path : {"C:\\data\\knee.obj", "meshes/knee.obj"}) {
    s.SetFileName(path);
    s.GetObjectList(&list);
    ASSERT_EQ(list.size(), 1u) << path;
    EXPECT_EQ(list[0], "knee") << path;
  }
  s.GetObjectList(nullptr);

  shapeVP vp;
  EXPECT_EQ(vp.GetTypeName(), "Vertex_shape");
  EXPECT_TRUE(vp.GetUseDisplayList());
  EXPECT_EQ(vp.GetVertexCount(), 0);
  EXPECT_EQ(vp.GetVertices(), nullptr);
}

TEST(ShapeVP, NormalizeCentresAndScales) {
  TestMesh m;
  m.SetUseDisplayList(false);
  m.SetMesh({0, 0, 0, 2, 4, 0}, {});
  m.Normalize();
  const float expected[] = {-0.25f, -0.5f, 0, 0.25f, 0.5f, 0};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(m.GetVertices()[i], expected[i]) << i;
  EXPECT_FLOAT_EQ(m.Size()[0], 0.5f);
  EXPECT_FLOAT_EQ(m.Size()[1], 1);
  EXPECT_FLOAT_EQ(m.Size()[2], 0);

  // Target 3 on a box of extents (1, 2, 6): scale 0.5.
  m.SetMesh({1, 1, 1, 2, 3, 7}, {});
  m.SetTargetSize(3);
  m.Normalize();
  EXPECT_FLOAT_EQ(m.GetVertices()[0], -0.25f);
  EXPECT_FLOAT_EQ(m.GetVertices()[5], 1.5f);
  EXPECT_FLOAT_EQ(m.Size()[2], 3);

  // All extents 0: centred only, nothing becomes NaN.
  m.SetMesh({5, -2, 1, 5, -2, 1}, {});
  m.Normalize();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.GetVertices()[i], 0) << i;
  EXPECT_EQ(m.Size()[0], 0);
  EXPECT_EQ(m.Size()[1], 0);
}

TEST(ShapeVP, InfoText) {
  TestMesh m;
  m.SetUseDisplayList(false);
  MakeCube(m);
  m.Normalize();
  EXPECT_EQ(m.GetInfo(), wxString::Format(_("v : %d  f : %d"), 8, 6));
  EXPECT_EQ(m.GetInfo(), "v : 8  f : 6");
}

TEST(ShapeVP, ComputeNormals) {
  TestMesh m;
  MakeCube(m);
  m.ComputeVertexNormals();
  // Only the first three corners of a face take its normal. Expected: the sum of the outward
  // axis normals of the faces that list the vertex among their first three corners.
  const float* n = m.GetNormals();
  ASSERT_NE(n, nullptr);
  const float axis[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (int i = 0; i < 8; ++i) {
    float sum[3] = {0, 0, 0};
    for (int f = 0; f < 6; ++f) {
      for (int k = 1; k <= 3; ++k) {
        if (m.GetFaces()[5 * f + k] != i) continue;
        for (int a = 0; a < 3; ++a) sum[a] += axis[f][a];
      }
    }
    const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    ASSERT_GT(length, 0) << i;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(n[3 * i + a], sum[a] / length, 1e-6) << i;
  }
  float face[3];
  m.ComputeFaceNormal(0, face);  // z = -1 face, outward: -z
  EXPECT_FLOAT_EQ(face[2], -1);

  // A face that names no vertex among its first three corners: (0, 0, 0), no normal added.
  m.SetMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {3, 0, 1, 9, 0, 3, 0, -1, 2, 0, 3, 0, 1, 2, 0});
  m.ComputeFaceNormal(0, face);
  EXPECT_EQ(face[0], 0);
  EXPECT_EQ(face[2], 0);
  m.ComputeFaceNormal(1, face);
  EXPECT_EQ(face[2], 0);
  m.ComputeVertexNormals();
  EXPECT_FLOAT_EQ(m.GetNormals()[2], -1);  // vertex 0: only the good face counts
}

using ShapeVPDrawing = gltest::GLTest;

TEST_F(ShapeVPDrawing, FacesFromLastCornerToFirst) {
  TestMesh m;
  m.SetUseDisplayList(false);
  m.SetMesh({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {4, 0, 1, 2, 3, 0});
  const auto quads = gltest::Quads(CaptureFeedback([&] { m.DrawFaces(kFacesTextured); }));
  ASSERT_EQ(quads.size(), 1u);
  // Sent 3, 2, 1, 0 with the texture coordinate of their corner position.
  const float expected[4][4] = {{0, 1, 1, 0}, {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(quads[0][k].x, expected[k][0]) << k;
    EXPECT_FLOAT_EQ(quads[0][k].y, expected[k][1]) << k;
    EXPECT_FLOAT_EQ(quads[0][k].s, expected[k][2]) << k;
    EXPECT_FLOAT_EQ(quads[0][k].t, expected[k][3]) << k;
  }
  // One face normal without a normal array: the last one sent is the face's, on the side of
  // the front as sent (counter-clockwise seen from -z).
  GLfloat normal[3];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_FLOAT_EQ(normal[2], -1);

  // Wireframe: one closed loop per face.
  m.SetWireframe(true);
  EXPECT_EQ(gltest::CountClosedLoops(CaptureFeedback([&] { m.DrawFaces(0); })), 1);
  m.SetWireframe(false);

  // A quad whose fourth index is past the count, or negative, draws as a triangle.
  for (int bad : {4, -1}) {
    m.GetFaces()[4] = bad;
    const auto p = CaptureFeedback([&] { m.DrawFaces(0); });
    ASSERT_EQ(p.size(), 1u) << bad;
    EXPECT_EQ(p[0].vertices.size(), 3u);
  }
}

TEST_F(ShapeVPDrawing, ColourMaterialOnlyWithUseColour) {
  TestMesh m;
  glDisable(GL_COLOR_MATERIAL);
  m.DrawFaces(kFacesColourMaterial);  // no arrays: only the flag acts
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  m.DrawFaces(kFacesNoColourMaterial);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  m.SetUseColour(false);
  m.DrawFaces(kFacesColourMaterial);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
}

TEST_F(ShapeVPDrawing, DisplayListLife) {
  TestMesh m;
  MakeCube(m);
  m.Normalize();  // builds the list
  const GLuint list = m.List();
  ASSERT_NE(list, 0u);
  auto firstX = [&] {
    const auto p = CaptureFeedback([&] { m.Draw(); });
    return p.empty() ? -99.f : p[0].vertices[0].x;
  };
  const float before = firstX();
  // Draw calls the list: a change to the arrays shows only after a rebuild.
  for (int i = 0; i < 8; ++i) m.GetVertices()[3 * i] *= 2;
  EXPECT_FLOAT_EQ(firstX(), before);
  m.SetWireframe(false);  // same value: the list stays
  EXPECT_EQ(m.List(), list);
  EXPECT_FLOAT_EQ(firstX(), before);
  // The other value rebuilds: now lines of the new vertices. (Mesa 22 crashes when a list of
  // line loops is called in feedback mode, so the wire list is looked at by its pixels.)
  m.SetWireframe(true);
  EXPECT_NE(m.List(), 0u);
  const auto wire = gltest::RenderPixels([&] { m.Draw(); });
  int x, y;
  gltest::WindowOf(4, 2 * std::fabs(before), 0, 0, &x, &y);  // the doubled x edge
  bool edge = false;
  for (int dx = -1; dx <= 1; ++dx) edge |= gltest::PixelAt(wire, x + dx, y).g > 0;
  EXPECT_TRUE(edge);
  EXPECT_EQ(gltest::PixelAt(wire, gltest::kWidth / 2, gltest::kHeight / 2).g, 0);  // not filled
  m.SetWireframe(false);  // and back: solid, of the new vertices
  EXPECT_FLOAT_EQ(std::fabs(firstX()), 2 * std::fabs(before));

  // Cleared with lists in use: nothing is sent until the next build, and the deleted list is
  // not called even when GL hands its name to something else.
  m.Clear();
  const GLuint other = glGenLists(1);
  glNewList(other, GL_COMPILE);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  glEnd();
  glEndList();
  EXPECT_TRUE(CaptureFeedback([&] { m.Draw(); }).empty());
  glDeleteLists(other, 1);
  MakeCube(m);
  m.BuildDisplayList(kFacesColourMaterial);
  EXPECT_EQ(gltest::Quads(CaptureFeedback([&] { m.Draw(); })).size(), 6u);
}

// The cube drawn lit with culling on shows its colour, and its front faces are the outer ones:
// culling back faces leaves the near side (smaller depth), culling front faces the far side.
TEST_F(ShapeVPDrawing, LitCubeShowsItsFrontFaces) {
  TestMesh m;
  MakeCube(m);
  m.SetTargetSize(3);
  m.Normalize();
  const float green[4] = {0, 0.8f, 0, 1};
  m.SetColour(green);
  auto render = [&](GLenum cull, GLfloat* depth) {
    return gltest::RenderPixels([&] {
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
      glCullFace(cull);
      glEnable(GL_LIGHTING);
      glEnable(GL_LIGHT0);
      // A light from the viewer's side lights the front faces.
      const GLfloat light[4] = {0, 0, 1, 0};
      glLightfv(GL_LIGHT0, GL_POSITION, light);
      glPushMatrix();
      glRotatef(20, 1, 1, 0);
      m.Draw();
      glPopMatrix();
      glReadPixels(gltest::kWidth / 2, gltest::kHeight / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                   depth);
    });
  };
  GLfloat nearDepth = 1, farDepth = 1;
  const auto image = render(GL_BACK, &nearDepth);
  gltest::SaveScreenshot(image, "cube");
  const auto centre = gltest::PixelAt(image, gltest::kWidth / 2, gltest::kHeight / 2);
  EXPECT_EQ(centre.r, 0);
  EXPECT_GT(centre.g, 100);
  EXPECT_EQ(centre.b, 0);
  int coloured = 0;
  for (const auto& p : image) coloured += p.g > 0;
  EXPECT_GT(coloured, 1000);
  render(GL_FRONT, &farDepth);
  EXPECT_LT(nearDepth, 0.5f);  // the near side, towards the viewer at +z
  EXPECT_GT(farDepth, 0.5f);
}

}  // namespace
