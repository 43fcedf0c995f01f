// A model object's values, its body by what GL is sent, its drawing at the pose (arrows, picking
// names, manipulator), transparency by pixels and state, nudging and shape files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GLTestContext.h"
#include "ModelTestSupport.h"
#include "ScratchFolder.h"
#include "model/gl/ModelObject.h"
#include "shape/MeshShapeForPath.h"
#include "shape/Shape3DS.h"
#include "shape/ShapeOBJ.h"
#include "shape/ShapeSHL.h"
#include "shape/ShapeTVP.h"

namespace {

using gltest::CaptureFeedback;
using gltest::CaptureSelect;
using gltest::FeedbackPrimitive;
using modelgl_test::ExtentOf;
using modelgl_test::TestMesh;

using ModelObjectGL = gltest::GLTest;

// The primitives drawn in one colour (lighting off: the colour as set).
std::vector<FeedbackPrimitive> InColour(const std::vector<FeedbackPrimitive>& all, float r, float g,
                                        float b) {
  std::vector<FeedbackPrimitive> out;
  for (const auto& p : all) {
    if (p.vertices.empty()) continue;
    const auto& v = p.vertices[0];
    if (std::fabs(v.r - r) < 0.01f && std::fabs(v.g - g) < 0.01f && std::fabs(v.b - b) < 0.01f)
      out.push_back(p);
  }
  return out;
}

bool HitsName(const std::vector<gltest::HitRecord>& hits, GLuint name) {
  for (const auto& h : hits)
    for (GLuint n : h.names)
      if (n == name) return true;
  return false;
}

TEST(ModelObject, ValuesOfConstructionCreateSetAndNudge) {
  TModelObject d;  // no GL context in this test: no list, drawn directly
  EXPECT_EQ(d.Link, -1);
  EXPECT_TRUE(d.ObjectName.empty());
  EXPECT_EQ(d.Type, kModelBone);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(d.Colour[i], 0.5f);
    EXPECT_FLOAT_EQ(d.Size[i], 0.01f);
  }
  EXPECT_EQ(d.Colour[3], 1.0f);
  EXPECT_EQ(d.Shape, nullptr);
  EXPECT_EQ(d.ShapeNumber, -1);
  EXPECT_EQ(d.Axis, 2);
  EXPECT_FALSE(d.Editing);
  EXPECT_EQ(d.Shininess, 64.0f);
  EXPECT_EQ(d.CGRatio, 0.5f);
  EXPECT_TRUE(d.Show);
  EXPECT_EQ(d.RotationAxis[2], 1.0);
  EXPECT_EQ(d.Texture, 0u);
  EXPECT_EQ(d.BodyList, 0u) << "glGenLists without a context gives 0: no list";

  TModelObject o;
  o.Create(4, "Thigh", 0.1f, 0.2f, 0.3f, 0.05f, 0.06f, 0.4f, kModelCylinder);
  EXPECT_EQ(o.Link, 4);
  EXPECT_EQ(o.ObjectName, "Thigh");
  EXPECT_EQ(o.Type, kModelCylinder);
  EXPECT_FLOAT_EQ(o.Colour[2], 0.3f);
  EXPECT_FLOAT_EQ(o.Size[1], 0.06f);

  // Everything Set resets, made different first; what it keeps, set to be kept.
  auto* mesh = new TestMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {3, 0, 1, 2, 0});
  o.Shape = mesh;
  o.ShapeNumber = 2;
  o.Axis = 0;
  o.Editing = true;
  o.Wireframe = true;
  o.TextureFile = "skin.png";
  o.Vectogramme = o.P_Vectogramme = o.M_Vectogramme = o.V_Vectogramme = o.A_Vectogramme = true;
  o.Invalid = 9;
  o.Shininess = 10;
  o.CGRatio = 0.3f;
  o.Colour[3] = 0.2f;
  o.Selection = 3;
  o.Show = false;
  o.CentralForce = o.ResultantForce = o.TorqueArrow = o.DrawCM = o.Trajectoire = true;
  o.Velocity = o.Acceleration = true;
  o.Angle = 30;
  for (int i = 0; i < 3; ++i) {
    o.Force[i] = o.Moment[i] = o.VelocityVector[i] = o.AccelerationVector[i] = 1;
    o.Position[i] = o.Rot[i] = o.Dep[i] = 2;
    o.RotationAxis[i] = 1;
  }
  o.Set(7, "Shank", 1, 0, 0, 0.1f, 0.2f, 0.3f, kModelBox);
  EXPECT_EQ(o.Shape, mesh);
  EXPECT_EQ(o.ShapeNumber, 2);
  EXPECT_EQ(o.Axis, 0);
  EXPECT_TRUE(o.Editing);
  EXPECT_EQ(o.Link, 7);
  EXPECT_EQ(o.ObjectName, "Shank");
  EXPECT_EQ(o.Type, kModelBox);
  EXPECT_FALSE(o.Wireframe);
  EXPECT_TRUE(o.TextureFile.empty());
  EXPECT_FALSE(o.Vectogramme || o.P_Vectogramme || o.M_Vectogramme || o.V_Vectogramme ||
               o.A_Vectogramme);
  EXPECT_EQ(o.Invalid, 0.0);
  EXPECT_EQ(o.Shininess, 64.0f);
  EXPECT_EQ(o.CGRatio, 0.5f);
  EXPECT_EQ(o.Colour[3], 1.0f);
  EXPECT_EQ(o.Selection, 0);
  EXPECT_TRUE(o.Show);
  EXPECT_FALSE(o.CentralForce || o.ResultantForce || o.TorqueArrow || o.DrawCM || o.Trajectoire ||
               o.Velocity || o.Acceleration);
  EXPECT_EQ(o.Angle, 0.0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(o.Force[i] + o.Moment[i] + o.VelocityVector[i] + o.AccelerationVector[i], 0.0);
    EXPECT_EQ(o.Position[i] + o.Rot[i] + o.Dep[i], 0.0);
    EXPECT_EQ(o.RotationAxis[i], i == 2 ? 1.0 : 0.0);
  }

  // Nudge: the drag's length, negative when dx and dy differ in sign.
  struct NudgeCase {
    double dx, dy;
    int mode;
    float dep[3], rot[3];
  };
  const NudgeCase cases[] = {
      {-3, 4, 0, {-5, 0, 0}, {0, 0, 0}}, {-3, -4, 3, {0, 0, 0}, {5, 0, 0}},
      {3, 4, 2, {0, 0, 5}, {0, 0, 0}},   {3, -4, 4, {0, 0, 0}, {0, -5, 0}},
      {0, 2, 1, {0, 2, 0}, {0, 0, 0}},   {-3, 4, 6, {0, 0, 0}, {0, 0, 0}},
      {-3, 4, -1, {0, 0, 0}, {0, 0, 0}},
  };
  for (const NudgeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " mode " << c.mode);
    TModelObject n;
    n.Nudge(c.dx, c.dy, c.mode);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(n.Dep[i], c.dep[i]);
      EXPECT_FLOAT_EQ(n.Rot[i], c.rot[i]);
    }
  }
}

TEST_F(ModelObjectGL, BodyOfEachTypeInItsOwnFrame) {
  auto extentOf = [](TModelObject& o) { return ExtentOf(CaptureFeedback([&] { o.DrawBody(); })); };
  const float tol = 1e-3f;

  // Cylinder of length 1: from -0.5 to 0.5; a CG ratio of 0.3 moves it by +0.2.
  TModelObject cylinder;
  cylinder.Create(0, "c", 1, 0, 0, 0.1f, 0.1f, 1, kModelCylinder);
  auto e = extentOf(cylinder);
  EXPECT_NEAR(e.lo[2], -0.5f, tol);
  EXPECT_NEAR(e.hi[2], 0.5f, tol);
  EXPECT_NEAR(e.hi[0], 0.1f, 0.006f);  // ten slices
  cylinder.CGRatio = 0.3f;
  e = extentOf(cylinder);
  EXPECT_NEAR(e.lo[2], -0.3f, tol);
  EXPECT_NEAR(e.hi[2], 0.7f, tol);

  // Box 0.2 x 0.4 x 1 with offset X 1 and rotations X 90, Z 90: turned about Z first, then X
  // (x 0.4, y 1, z 0.2), then moved: x 0.8 .. 1.2. The reverse order would give x 1, y 0.2.
  TModelObject box;
  box.Create(0, "b", 0, 1, 0, 0.2f, 0.4f, 1, kModelBox);
  box.Dep[0] = 1;
  box.Rot[0] = 90;
  box.Rot[2] = 90;
  e = extentOf(box);
  const float want[2][3] = {{0.8f, -0.5f, -0.1f}, {1.2f, 0.5f, 0.1f}};
  for (int a = 0; a < 3; ++a) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(e.lo[a], want[0][a], tol);
    EXPECT_NEAR(e.hi[a], want[1][a], tol);
  }

  // Sphere of radius size Z / 2; the bone from -Z/2 to Z/2 with its tip at size X along +X.
  TModelObject sphere;
  sphere.Create(0, "s", 0, 0, 1, 0, 0, 0.5f, kModelSphere);
  e = extentOf(sphere);
  EXPECT_NEAR(e.hi[2], 0.25f, tol);
  EXPECT_NEAR(e.lo[1], -0.25f, 0.01f);
  TModelObject bone;
  bone.Create(0, "n", 0, 0, 1, 0.2f, 0.2f, 1, kModelBone);
  e = extentOf(bone);
  EXPECT_NEAR(e.lo[2], -0.5f, tol);
  EXPECT_NEAR(e.hi[2], 0.5f, tol);
  EXPECT_NEAR(e.hi[0], 0.2f, tol);

  // Every primitive in the object's colour; wireframe sends lines only.
  const auto solid = CaptureFeedback([&] { bone.DrawBody(); });
  ASSERT_FALSE(solid.empty());
  EXPECT_EQ(InColour(solid, 0, 0, 1).size(), solid.size());
  EXPECT_GT(gltest::CountTokens(solid, GL_POLYGON_TOKEN), 0);
  bone.Wireframe = true;
  const auto wire = CaptureFeedback([&] { bone.DrawBody(); });
  EXPECT_EQ(gltest::CountTokens(wire, GL_POLYGON_TOKEN), 0);
  EXPECT_GT(gltest::CountTokens(wire, GL_LINE_TOKEN), 0);

  // A shape-file object draws its mesh in the object's colour, nothing without a mesh.
  TModelObject mesh;
  mesh.Create(0, "m", 1, 1, 0, 1, 1, 1, kModelShapeFile);
  EXPECT_TRUE(CaptureFeedback([&] { mesh.DrawBody(); }).empty());
  auto* shape = new TestMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {3, 0, 1, 2, 0});
  shape->SetUseDisplayList(false);
  shape->SetUseColour(false);
  mesh.Shape = shape;
  const auto triangle = CaptureFeedback([&] { mesh.DrawBody(); });
  ASSERT_EQ(triangle.size(), 1u);
  EXPECT_EQ(InColour(triangle, 1, 1, 0).size(), 1u);
  e = ExtentOf(triangle);
  EXPECT_NEAR(e.hi[0], 1, tol);
  EXPECT_NEAR(e.hi[1], 1, tol);
}

TEST_F(ModelObjectGL, TransparentBodiesBlendCullAndLeaveDepthAlone) {
  TModelObject o;
  o.Create(0, "s", 1, 0, 0, 0, 0, 4, kModelSphere);  // radius 2 in a view of +-4
  o.SetPosition(0.001, 0, 0);                        // not the missing position 0, 0, 0
  o.Rebuild();
  auto centre = [&](float* depth) {
    const auto image = gltest::RenderPixels([&] {
      glEnable(GL_DEPTH_TEST);
      o.Draw(GL_RENDER, -1, nullptr, false);
      glReadPixels(gltest::kWidth / 2, gltest::kHeight / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                   depth);
    });
    return gltest::PixelAt(image, gltest::kWidth / 2, gltest::kHeight / 2);
  };
  float depth = 0;
  auto p = centre(&depth);
  EXPECT_EQ(p.r, 255);
  EXPECT_LT(depth, 1.0f) << "opaque: depth written";
  const size_t opaquePolygons = gltest::CountTokens(
      CaptureFeedback([&] { o.Draw(GL_RENDER, -1, nullptr, false); }), GL_POLYGON_TOKEN);

  o.Colour[3] = 0.5f;
  o.Rebuild();
  p = centre(&depth);
  EXPECT_NEAR(p.r, 128, 2) << "half of red over black";
  EXPECT_EQ(depth, 1.0f) << "transparent: no depth written";
  const size_t blendedPolygons = gltest::CountTokens(
      CaptureFeedback([&] { o.Draw(GL_RENDER, -1, nullptr, false); }), GL_POLYGON_TOKEN);
  EXPECT_LT(blendedPolygons, opaquePolygons * 2 / 3) << "back faces culled";
  EXPECT_GT(blendedPolygons, 0u);

  // Draw leaves the attributes and the matrix as it found them.
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  const auto before = gltest::MatrixState::Modelview();
  o.Draw(GL_RENDER, -1, nullptr, false);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[0], 0.1f);
  EXPECT_FLOAT_EQ(colour[3], 0.4f);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  GLboolean mask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_TRUE(mask);
  EXPECT_TRUE(gltest::MatrixState::Modelview() == before);
}

TEST_F(ModelObjectGL, DrawnAtThePoseWithArrowsNamesAndManipulator) {
  TModelObject o;
  o.Create(7, "Foot", 0.5f, 0.5f, 0.5f, 0.1f, 0.1f, 1, kModelBone);
  o.Rebuild();
  auto draw = [&](GLenum mode) { o.Draw(mode, -1, nullptr, false); };

  // The pose: at (1, 0, 0), turned 90 degrees about X, so the bone's length lies along -Y .. +Y.
  o.SetPosition(1, 0, 0);
  o.SetRotation(90, 1, 0, 0);
  auto e = ExtentOf(CaptureFeedback([&] { draw(GL_RENDER); }));
  EXPECT_NEAR(e.lo[1], -0.5f, 1e-3f);
  EXPECT_NEAR(e.hi[1], 0.5f, 1e-3f);
  EXPECT_NEAR(e.lo[0], 1, 1e-3f);
  EXPECT_NEAR(e.hi[2], 0.1f, 1e-3f) << "the bone's half-width, turned from Y onto Z";
  // The origin of a view that follows a point is taken off, when asked for.
  const double origin[3] = {1, 0, 0};
  e = ExtentOf(CaptureFeedback([&] { o.Draw(GL_RENDER, -1, origin, true); }));
  EXPECT_NEAR(e.lo[0], 0, 1e-3f);
  e = ExtentOf(CaptureFeedback([&] { o.Draw(GL_RENDER, -1, origin, false); }));
  EXPECT_NEAR(e.lo[0], 1, 1e-3f);

  // The four arrows, each its vector over its divider, in its colour, from the position.
  o.SetRotation(0, 0, 0, 1);
  o.ResultantForce = o.TorqueArrow = o.Velocity = o.Acceleration = true;
  o.Force[0] = 600;               // / 600: 1 along +X
  o.Moment[2] = 200;              // / 100: 2 along +Z
  o.VelocityVector[1] = -0.5;     // / 1
  o.AccelerationVector[2] = -10;  // / 10: 1 along -Z
  const auto all = CaptureFeedback([&] { draw(GL_RENDER); });
  const float tol = 2e-3f;
  e = ExtentOf(InColour(all, 1, 0, 0));
  EXPECT_NEAR(e.hi[0], 2, tol);
  e = ExtentOf(InColour(all, 1, 1, 0));
  EXPECT_NEAR(e.hi[2], 2, tol);
  e = ExtentOf(InColour(all, 1, 0, 1));
  EXPECT_NEAR(e.lo[1], -0.5f, tol);
  e = ExtentOf(InColour(all, 0, 1, 1));
  EXPECT_NEAR(e.lo[2], -1, tol);
  Force_div = 300;
  e = ExtentOf(InColour(CaptureFeedback([&] { draw(GL_RENDER); }), 1, 0, 0));
  Force_div = 600;
  EXPECT_NEAR(e.hi[0], 3, tol) << "the divider is shared and read at each draw";

  // Hidden, or at the missing position (all three coordinates), nothing at all, not even the
  // arrows; one coordinate off the missing value is drawn.
  o.Invalid = 0.5;
  o.SetPosition(0.5, 0.5, 0.5);
  EXPECT_TRUE(CaptureFeedback([&] { draw(GL_RENDER); }).empty());
  EXPECT_TRUE(CaptureSelect([&] { draw(GL_SELECT); }).empty());
  o.SetPosition(0.5, 0.5, 0.4);
  EXPECT_FALSE(CaptureFeedback([&] { draw(GL_RENDER); }).empty());
  o.Show = false;
  EXPECT_TRUE(CaptureFeedback([&] { draw(GL_RENDER); }).empty());
  o.Show = true;
  o.ResultantForce = o.TorqueArrow = o.Velocity = o.Acceleration = false;
  o.SetPosition(0, 0, 1);

  // Picking name 100000 + Link, selected or not; the manipulator's handles carry names only
  // while Editing, and its rings are drawn only then.
  auto hits = CaptureSelect([&] { draw(GL_SELECT); });
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].names.back(), 100007u);
  const size_t plain = CaptureFeedback([&] { draw(GL_RENDER); }).size();
  o.Selection = 1;
  hits = CaptureSelect([&] { draw(GL_SELECT); });
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(HitsName(hits, 100007));
  for (GLuint handle = 2; handle <= 7; ++handle) EXPECT_FALSE(HitsName(hits, handle)) << handle;
  const size_t withArrows = CaptureFeedback([&] { draw(GL_RENDER); }).size();
  EXPECT_GT(withArrows, plain) << "the move arrows";
  o.Editing = true;
  hits = CaptureSelect([&] { draw(GL_SELECT); });
  for (GLuint handle = 2; handle <= 7; ++handle) EXPECT_TRUE(HitsName(hits, handle)) << handle;
  for (const auto& h : hits) EXPECT_EQ(h.names[1], 100007u) << "under the object's name";
  EXPECT_GT(CaptureFeedback([&] { draw(GL_RENDER); }).size(), withArrows) << "the rings";
}

TEST_F(ModelObjectGL, ShapeFilesByNameAndTheirLoading) {
  // The class is chosen from the name alone.
  struct NameCase {
    const char* name;
    std::function<bool(shapeVP*)> is;
  };
  const NameCase names[] = {
      {"leg.TXV.GZ", [](shapeVP* s) { return dynamic_cast<shapeTVP*>(s) != nullptr; }},
      {"leg.txv", [](shapeVP* s) { return dynamic_cast<shapeTVP*>(s) != nullptr; }},
      {"leg.Obj", [](shapeVP* s) { return dynamic_cast<shapeOBJ*>(s) != nullptr; }},
      {"leg.3ds", [](shapeVP* s) { return dynamic_cast<shape3DS*>(s) != nullptr; }},
      {"leg.shl.gz", [](shapeVP* s) { return dynamic_cast<shapeSHL*>(s) != nullptr; }},
      {"leg.SHL", [](shapeVP* s) { return dynamic_cast<shapeSHL*>(s) != nullptr; }},
      {"leg.dxf", [](shapeVP* s) { return s == nullptr; }},
      {"leg.gz", [](shapeVP* s) { return s == nullptr; }},
  };
  for (const NameCase& c : names) {
    SCOPED_TRACE(c.name);
    shapeVP* s = NewMeshShapeForPath(c.name);
    EXPECT_TRUE(c.is(s));
    delete s;
  }

  c3d_test::ScratchFolder folder;
  // A triangle 2 wide and 1 high, fitted to 0.5: its largest extent becomes 0.5.
  const std::string obj = folder.Write("leg.obj", "g leg\nv 0 0 0\nv 2 0 0\nv 0 1 0\nf 1 2 3\n");
  const std::string dxf = folder.Write("leg.dxf", "0\nSECTION\n");
  const std::string bad = folder.Write("leg.txv", "not a mesh at all\n");

  TModelObject o;
  o.Create(0, "Leg", 0, 1, 0, 0.1f, 0.1f, 1, kModelBone);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(o.LoadShape(folder.File("none.obj"), 0.5, -1));
  EXPECT_FALSE(o.LoadShape(dxf, 0.5, -1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "missing and foreign files: silent";
  EXPECT_EQ(o.Type, kModelBone);
  EXPECT_FLOAT_EQ(o.Size[2], 1);

  ASSERT_TRUE(o.LoadShape(obj, 0.5, -1));
  EXPECT_EQ(o.Type, kModelShapeFile);
  EXPECT_EQ(o.ShapeNumber, 0);
  EXPECT_FLOAT_EQ(o.Size[2], 0.5f);
  ASSERT_NE(o.Shape, nullptr);
  EXPECT_FALSE(o.Shape->GetUseDisplayList());
  o.Rebuild();
  o.SetPosition(0, 0, 1);
  const auto drawn = CaptureFeedback([&] { o.Draw(GL_RENDER, -1, nullptr, false); });
  auto e = ExtentOf(drawn);
  EXPECT_NEAR(e.hi[0] - e.lo[0], 0.5f, 1e-4f) << "fitted to the size";
  EXPECT_NEAR(e.hi[1] - e.lo[1], 0.25f, 1e-4f);
  EXPECT_NEAR(e.lo[0] + e.hi[0], 0, 1e-4f) << "centred";
  EXPECT_EQ(InColour(drawn, 0, 1, 0).size(), drawn.size()) << "in the object's colour";

  // A missing file changes nothing, not even the loaded mesh.
  shapeVP* kept = o.Shape;
  EXPECT_FALSE(o.LoadShape(folder.File("gone.obj"), 0.5, -1));
  EXPECT_EQ(o.Shape, kept);
  EXPECT_EQ(o.Type, kModelShapeFile);

  // An unreadable mesh replaces the old one by nothing: bone again, and a line on stdout.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(o.LoadShape(bad, 0.5, -1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to load shape " + bad + "\n");
  EXPECT_EQ(o.Shape, nullptr);
  EXPECT_EQ(o.Type, kModelBone);
}

}  // namespace
