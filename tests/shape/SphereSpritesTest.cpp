// Small spheres drawn as shaded squares, as a frame of thousands of them is, against gluSphere
// drawn in the same context: the same pixels covered but at the rims, the same colours within a few
// levels, and the nearer surface in front where spheres overlap or cut each other and where a link
// passes through a sphere. The colours under every term of the lights: their specular highlights,
// a spotlight's cone and fall-off, a viewer near the scene, and the material a mesh of its own
// materials leaves behind.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "OpenGL/GLCapabilities.h"
#include "shape/GlmModel.h"
#include "shape/SphereBatch.h"
#include "shape/SphereMeshes.h"
#include "shape/SphereSprites.h"

namespace sphere_sprites_test {

using SphereSpritesTest = gltest::GLTest;

struct Ball {
  double centre[3];
  float radius;
  float rgb[3];
};

// Lit as the view lights its scene: two lights (the second one positional here, so that its
// fall-off counts too), the colour as ambient and diffuse material, under a depth test.
void LightTheScene() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  const GLfloat at[4] = {2, 3, 6, 1}, diffuse[4] = {0.5f, 0.5f, 0.4f, 1};
  glLightfv(GL_LIGHT1, GL_POSITION, at);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.05f);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
}

// A perspective of 45 degrees from 9.6 units, about 32 pixels a unit at the middle, a little
// off the pixel grid.
void LookInPerspective() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, 1, 1, 30);
  glMatrixMode(GL_MODELVIEW);
  glTranslated(0.013, -0.007, -9.6);
}

// A link: a flat band across the view at depth z, drawn unlit in grey.
void DrawLink(double z) {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(0.5f, 0.5f, 0.5f);
  glBegin(GL_QUADS);
  glVertex3d(-4, -0.08, z);
  glVertex3d(4, -0.08, z);
  glVertex3d(4, 0.08, z);
  glVertex3d(-4, 0.08, z);
  glEnd();
  glPopAttrib();
}

struct Scene {
  const char* what;
  bool perspective;
  std::vector<Ball> balls;
  bool link = false;
  double linkZ = 0;
  // More lighting set in the spheres' space, after the view's; and the tessellation of the
  // gluSphere they are compared with.
  void (*lights)() = nullptr;
  int slices = kFullSlices, stacks = kFullStacks;
  // The most a pixel away from the outlines may differ by, and the most the mean may.
  int most = 24;
  double mean = 4;
};

// The scene drawn with gluSphere one by one, or by the batch (with least, the least spheres it
// draws as squares); sprites is how many the batch drew so.
std::vector<gltest::Rgba> Render(const Scene& scene, bool batched, size_t least, size_t* sprites) {
  return gltest::RenderPixels([&] {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    LightTheScene();
    if (scene.perspective) LookInPerspective();
    if (scene.lights) scene.lights();
    if (scene.link) DrawLink(scene.linkZ);
    if (batched) {
      SphereBatch batch;
      batch.SetLeastSprites(least);
      batch.Begin();
      for (const Ball& b : scene.balls) {
        if (batch.IsSmall(b.centre, b.radius))
          batch.Add(b.centre, b.radius, b.rgb[0], b.rgb[1], b.rgb[2]);
        else
          batch.AddFull(b.centre, b.radius, kFullSlices, kFullStacks, b.rgb[0], b.rgb[1], b.rgb[2]);
      }
      batch.Draw();
      *sprites = batch.LastSprites();
    } else {
      GLUquadric* quadric = gluNewQuadric();
      for (const Ball& b : scene.balls) {
        glColor3fv(b.rgb);
        glPushMatrix();
        glTranslated(b.centre[0], b.centre[1], b.centre[2]);
        gluSphere(quadric, b.radius, scene.slices, scene.stacks);
        glPopMatrix();
      }
      gluDeleteQuadric(quadric);
    }
    glPopMatrix();
    glPopAttrib();
  });
}

int Difference(const gltest::Rgba& a, const gltest::Rgba& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

bool Background(const gltest::Rgba& pixel) {
  return !pixel.r && !pixel.g && !pixel.b;
}

// The pixels whose colour differs from a neighbour's by more than a shade does, or that lie on
// the background's border: the outlines of the spheres and link (however dimly lit at the rim),
// and the curves where they cut one another.
std::vector<bool> Edges(const std::vector<gltest::Rgba>& image) {
  const int w = gltest::kWidth, h = gltest::kHeight;
  std::vector<bool> edge(image.size(), false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const gltest::Rgba &at = image[size_t(y * w + x)], &by = image[size_t(ny * w + nx)];
          if (Difference(at, by) > 40 || Background(at) != Background(by))
            edge[size_t(y * w + x)] = true;
        }
  return edge;
}

// A grid of spheres of 1 to 10 pixels in radius (32 pixels a unit), in many colours, at
// several depths, none touching another on the screen.
std::vector<Ball> Grid() {
  std::vector<Ball> balls;
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column) {
      const int i = row * 9 + column;
      const float pixels = 1 + float(i % 10);
      balls.push_back(
          {{-3.55 + 0.88 * column + 0.011 * row, -3.55 + 0.88 * row + 0.007 * column,
            (i % 5) * 0.4 - 1},
           pixels / 32,
           {0.2f + 0.1f * float(i % 8), 0.9f - 0.1f * float(i % 7), 0.3f + 0.1f * float(i % 5)}});
    }
  return balls;
}

// The scene's spheres drawn by the batch as squares against gluSphere: away from the outlines
// every pixel shows the same surface in nearly the same shade.
void ExpectSquaresAsGluSphere(const Scene& scene) {
  size_t sprites = 0;
  const std::vector<gltest::Rgba> glu = Render(scene, false, 0, &sprites);
  // A frame of these few spheres keeps the meshes; with the least lowered to one, each
  // sphere is drawn as a square.
  Render(scene, true, SphereBatch::kLeastSprites, &sprites);
  EXPECT_EQ(sprites, 0u) << scene.what;
  const std::vector<gltest::Rgba> squares = Render(scene, true, 1, &sprites);
  gltest::SaveScreenshot(squares, (std::string("sprites ") + scene.what).c_str());
  gltest::SaveScreenshot(glu, (std::string("glu ") + scene.what).c_str());
  EXPECT_EQ(sprites, scene.balls.size()) << scene.what;
  const std::vector<bool> edge = Edges(glu);
  int lit = 0, apart = 0, shaded = 0;
  double total = 0;
  for (size_t i = 0; i < glu.size(); ++i) {
    const bool litGlu = !Background(glu[i]);
    lit += litGlu;
    const int difference = Difference(glu[i], squares[i]);
    // Away from the outlines every pixel shows the same surface in nearly the same shade.
    if (!edge[i] && difference > scene.most) ++apart;
    if (!edge[i] && litGlu) {
      ++shaded;
      total += difference;
    }
  }
  EXPECT_GT(lit, 300) << scene.what;
  EXPECT_EQ(apart, 0) << scene.what;
  EXPECT_LT(total / std::max(shaded, 1), scene.mean) << scene.what << ": mean shade difference";
}

TEST_F(SphereSpritesTest, SquaresCoverTheSpheresPixelsButAtTheRimsAndKeepTheNearerInFront) {
  if (GLCapabilities::ShadingLanguageVersion() < 120)
    GTEST_SKIP() << "the GL of the test display compiles no shading language 1.20";
  const float red[3] = {0.9f, 0.2f, 0.2f}, blue[3] = {0.2f, 0.3f, 0.9f};
  const auto ball = [](double x, double y, double z, float pixels, const float rgb[3]) {
    return Ball{{x, y, z}, pixels / 32, {rgb[0], rgb[1], rgb[2]}};
  };
  const Scene scenes[] = {
      {"spheres of 1-10 px", false, Grid()},
      {"spheres of 1-10 px, in perspective", true, Grid()},
      // The blue one nearer, half over the red one.
      {"one sphere before another", false, {ball(0, 0, 0, 10, red), ball(0.3, 0.1, 1, 10, blue)}},
      // Centres 0.2 apart in depth, 0.15 across: the curve where the surfaces cross lies well
      // inside both discs.
      {"two spheres cutting each other",
       true,
       {ball(-0.07, 0.02, 0, 10, red), ball(0.08, 0, 0.2, 10, blue)}},
      // The link half the radius before the centre shows only near the rim, where the surface
      // lies behind it.
      {"a link through a sphere", false, {ball(0.02, 0.01, 0, 10, red)}, true, 5.0 / 32},
      {"a link through a sphere, in perspective",
       true,
       {ball(0.02, 0.01, 0, 10, red)},
       true,
       5.0 / 32},
  };
  for (const Scene& scene : scenes) ExpectSquaresAsGluSphere(scene);
}

// A light's settings, each call setting the given ones only.
void SetLight(GLenum light, GLenum name, std::initializer_list<GLfloat> values) {
  const std::vector<GLfloat> v(values);
  glLightfv(light, name, v.data());
}

// The material's specular colour and exponent, for both faces as a mesh's own materials set it.
void Shine(GLfloat level, GLfloat exponent) {
  const GLfloat specular[4] = {level, level, level, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, exponent);
}

// The view's first light dimmed so that the lit colours stay below white, and given a highlight
// away from the middle of each sphere.
void ShiningDistantLight() {
  SetLight(GL_LIGHT0, GL_POSITION, {-1, 2, 3, 0});
  SetLight(GL_LIGHT0, GL_DIFFUSE, {0.35f, 0.35f, 0.35f, 1});
  SetLight(GL_LIGHT0, GL_SPECULAR, {0.9f, 0.9f, 0.9f, 1});
  Shine(0.4f, 12);
}

void ShiningDistantLightNearViewer() {
  ShiningDistantLight();
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
}

// A third light, a spotlight over the grid, the one light but a dim distant one: with a sharp
// cone and no fall-off inside it, or falling off steeply within a wide one.
constexpr GLfloat kSpotAt[3] = {1, 1.5f, 5}, kConeCutoff = 20, kWideCutoff = 60;
void ShiningSpotlight(GLfloat cutoff, GLfloat exponent) {
  SetLight(GL_LIGHT0, GL_DIFFUSE, {0.25f, 0.25f, 0.25f, 1});
  SetLight(GL_LIGHT0, GL_SPECULAR, {0, 0, 0, 1});
  glDisable(GL_LIGHT1);
  glEnable(GL_LIGHT2);
  SetLight(GL_LIGHT2, GL_POSITION, {kSpotAt[0], kSpotAt[1], kSpotAt[2], 1});
  SetLight(GL_LIGHT2, GL_SPOT_DIRECTION, {-kSpotAt[0], -kSpotAt[1], -kSpotAt[2]});
  SetLight(GL_LIGHT2, GL_SPOT_CUTOFF, {cutoff});
  SetLight(GL_LIGHT2, GL_SPOT_EXPONENT, {exponent});
  SetLight(GL_LIGHT2, GL_DIFFUSE, {0.7f, 0.7f, 0.7f, 1});
  SetLight(GL_LIGHT2, GL_SPECULAR, {0.9f, 0.9f, 0.9f, 1});
  SetLight(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, {0.01f});
  Shine(0.4f, 12);
}
void ShiningSpotlightCone() {
  ShiningSpotlight(kConeCutoff, 0);
}
void ShiningSpotlightFallingOff() {
  ShiningSpotlight(kWideCutoff, 20);
}

// The spheres of balls wholly inside a spotlight's cone or wholly outside it, by a margin
// of two degrees: the meshes' lighting cuts the cone off at their vertices, the squares' in
// each pixel.
std::vector<Ball> ConeApart(const std::vector<Ball>& balls, double cutoff) {
  const double axis =
      std::sqrt(kSpotAt[0] * kSpotAt[0] + kSpotAt[1] * kSpotAt[1] + kSpotAt[2] * kSpotAt[2]);
  std::vector<Ball> apart;
  for (const Ball& b : balls) {
    double to[3], length = 0, along = 0;
    for (int a = 0; a < 3; ++a) {
      to[a] = b.centre[a] - kSpotAt[a];
      length += to[a] * to[a];
      along -= to[a] * kSpotAt[a] / axis;
    }
    length = std::sqrt(length);
    const double degrees = 180 / M_PI;
    const double off = std::acos(along / length) * degrees,
                 halfWidth = std::asin(b.radius / length) * degrees;
    if (std::fabs(off - cutoff) > halfWidth + 2) apart.push_back(b);
  }
  return apart;
}

// A mesh drawn with its own materials, as an OBJ file's is (it gives the state back as it
// found it).
void DrawAMeshOfItsOwnMaterial(float shininess) {
  GlmModel mesh;
  mesh.numvertices = 3;
  mesh.vertices = {0, 0, 0, 9, 9, 0, 9.5f, 9, 0, 9, 9.5f, 0};  // out of sight
  mesh.numfacetnorms = 1;
  mesh.facetnorms = {0, 0, 0, 0, 0, 1};
  GlmTriangle triangle;
  triangle.vindices[0] = 1;
  triangle.vindices[1] = 2;
  triangle.vindices[2] = 3;
  triangle.findex = 1;
  mesh.numtriangles = 1;
  mesh.triangles = {triangle};
  GlmMaterial skin;
  skin.specular[0] = skin.specular[1] = skin.specular[2] = 0.35f;
  skin.shininess = shininess;
  mesh.nummaterials = 1;
  mesh.materials = {skin};
  GlmGroup group;
  group.numtriangles = 1;
  group.triangles = {0};
  mesh.numgroups = 1;
  mesh.groups = {group};
  glmDraw(&mesh, GLM_FLAT | GLM_MATERIAL, false);
}

// A specular colour and exponent of the material set before the markers, the colour tracked:
// they shine on them. An exponent of 0 (a material without one) gives the whole lit half the
// specular colour.
void UnderAShiningMaterial(float shininess) {
  SetLight(GL_LIGHT0, GL_DIFFUSE, {0.35f, 0.35f, 0.35f, 1});
  SetLight(GL_LIGHT0, GL_POSITION, {1, 1, 2, 0});
  const float specular[4] = {0.35f, 0.35f, 0.35f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  glEnable(GL_COLOR_MATERIAL);
}

// Fine meshes lit at their vertices stand for the surface lit in each pixel: the highlights
// and the cone's fall-off are then the same within a few levels.
TEST_F(SphereSpritesTest, HighlightsSpotlightsAndANearViewerAsGluSphereLitTheSameWay) {
  if (GLCapabilities::ShadingLanguageVersion() < 120)
    GTEST_SKIP() << "the GL of the test display compiles no shading language 1.20";
  struct Lit {
    const char* what;
    void (*lights)();
    std::vector<Ball> balls;
  };
  const Lit states[] = {
      {"a shining distant light", ShiningDistantLight, Grid()},
      {"a shining distant light, a viewer near", ShiningDistantLightNearViewer, Grid()},
      {"a shining spotlight's cone", ShiningSpotlightCone, ConeApart(Grid(), kConeCutoff)},
      {"a shining spotlight falling off", ShiningSpotlightFallingOff,
       ConeApart(Grid(), kWideCutoff)},
      {"under a shining material", [] { UnderAShiningMaterial(10); }, Grid()},
      {"under a shining material without an exponent", [] { UnderAShiningMaterial(0); }, Grid()},
  };
  for (const Lit& state : states)
    for (bool perspective : {false, true}) {
      Scene scene{state.what, perspective, state.balls};
      const std::string what = std::string(state.what) + (perspective ? ", in perspective" : "");
      scene.what = what.c_str();
      scene.lights = state.lights;
      scene.slices = scene.stacks = 48;
      scene.most = 10;
      scene.mean = 1;
      ExpectSquaresAsGluSphere(scene);
    }
}

// The balls drawn as squares, lit as the view lights them, after look has set the rest of the
// state: every one of them by SphereSprites, or through the batch, which leaves out those it
// finds hidden. With the pixels, the depths read back and the squares the batch drew.
struct Squares {
  std::vector<gltest::Rgba> pixels;
  std::vector<GLuint> depths;
  size_t drawn = SIZE_MAX;  // until a batch has drawn
};
Squares RenderSquares(const std::vector<Ball>& balls, bool batched,
                      const std::function<void()>& look) {
  Squares squares;
  squares.pixels = gltest::RenderPixels([&] {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    LightTheScene();
    look();
    if (batched) {
      SphereBatch batch;
      batch.SetLeastSprites(1);
      batch.Begin();
      for (const Ball& b : balls) batch.Add(b.centre, b.radius, b.rgb[0], b.rgb[1], b.rgb[2]);
      batch.Draw();
      squares.drawn = batch.LastSprites();
    } else {
      SphereSprites every;
      double scale = 0;
      ASSERT_TRUE(every.Usable(&scale));
      for (const Ball& b : balls) every.Add(b.centre, b.radius, b.rgb);
      every.Draw(scale);
    }
    squares.depths = gltest::ReadDepths();
    glPopMatrix();
    glPopAttrib();
  });
  return squares;
}

// The batch left every pixel and every depth of every square drawn. (Depths are missing only
// where a render failed its assertion already.)
void ExpectSameSquares(const Squares& every, const Squares& batched, const char* what) {
  size_t differing = 0, deeper = 0;
  for (size_t i = 0; i < every.pixels.size(); ++i) {
    differing += Difference(every.pixels[i], batched.pixels[i]) != 0;
    if (i < every.depths.size() && i < batched.depths.size())
      deeper += every.depths[i] != batched.depths[i];
  }
  EXPECT_EQ(differing, 0u) << what;
  EXPECT_EQ(deeper, 0u) << what;
}

// Where the state makes the squares stand for the meshes no longer (or the program cannot
// run), the meshes are drawn.
TEST_F(SphereSpritesTest, StatesTheSquaresCannotStandForKeepTheMeshes) {
  const std::vector<Ball> balls = Grid();
  struct Case {
    const char* what;
    void (*set)();
    size_t sprites;
  };
  const bool shading = GLCapabilities::ShadingLanguageVersion() >= 120;
  const Case cases[] = {
      {"as the view draws", [] {}, shading ? balls.size() : 0},
      {"fog", [] { glEnable(GL_FOG); }, 0},
      {"blending", [] { glEnable(GL_BLEND); }, 0},
      {"wireframe", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }, 0},
      {"flat shading", [] { glShadeModel(GL_FLAT); }, 0},
      {"unlit", [] { glDisable(GL_LIGHTING); }, 0},
      {"the colour untracked", [] { glDisable(GL_COLOR_MATERIAL); }, 0},
      {"after a mesh of its own material", [] { DrawAMeshOfItsOwnMaterial(10); },
       shading ? balls.size() : 0},
      {"a clip plane", [] { glEnable(GL_CLIP_PLANE0); }, 0},
      // A square faces the eye: culled with the front faces, where GLU's sphere shows its
      // inside.
      {"faces culled", [] { glEnable(GL_CULL_FACE); }, 0},
      {"stretched along x", [] { glScaled(0.75, 1, 1); }, 0},
      {"scaled without normalising", [] { glScaled(0.75, 0.75, 0.75); }, 0},
      {"scaled, normalised",
       [] {
         glScaled(0.75, 0.75, 0.75);
         glEnable(GL_NORMALIZE);
       },
       shading ? balls.size() : 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderSquares(balls, true, c.set).drawn, c.sprites) << c.what;
}


// A dense cloud of spheres of half a pixel to 7 pixels in radius (32 pixels a unit; up to 10
// in perspective, all drawn as squares) in a cube of 4 units, each pixel covered by several: drawn as squares, those the batch finds hidden
// behind nearer squares are left out, yet every pixel and depth is that of every square drawn,
// in perspective and orthographically, whichever of two equal depths wins.
TEST_F(SphereSpritesTest, SquaresHiddenBehindNearerOnesLeaveEveryPixel) {
  if (GLCapabilities::ShadingLanguageVersion() < 120)
    GTEST_SKIP() << "the GL of the test display compiles no shading language 1.20";
  std::mt19937 random(23);
  std::uniform_real_distribution<double> across(-2, 2), pixels(0.5, 7), shade(0.1, 1);
  std::vector<Ball> balls;
  for (int i = 0; i < 4000; ++i)
    balls.push_back({{across(random), across(random), across(random)},
                     float(pixels(random) / 32),
                     {float(shade(random)), float(shade(random)), float(shade(random))}});
  struct Case {
    const char* what;
    bool perspective;
    GLenum depthFunc;
  };
  const Case cases[] = {
      {"orthographic", false, GL_LEQUAL},
      {"orthographic, the first of equal depths", false, GL_LESS},
      {"in perspective", true, GL_LEQUAL},
  };
  for (const Case& c : cases) {
    const auto look = [&] {
      glDepthFunc(c.depthFunc);
      if (c.perspective) LookInPerspective();
    };
    const Squares every = RenderSquares(balls, false, look);
    const Squares batched = RenderSquares(balls, true, look);
    // Most of the cloud lies behind its outer layer.
    EXPECT_LT(batched.drawn, balls.size() / 2) << c.what;
    EXPECT_GT(batched.drawn, 0u) << c.what;
    const size_t lit = std::count_if(every.pixels.begin(), every.pixels.end(),
                                     [](const gltest::Rgba& p) { return !Background(p); });
    EXPECT_GT(lit, 10000u) << c.what;
    ExpectSameSquares(every, batched, c.what);
  }
}

// A small square whose near side lies just before a larger one's surface, where a bound of
// that surface a little too near would take it for hidden: it shows, and the batch leaves
// the pixels and depths of every square drawn. At a grazing angle near the edge of a wide
// perspective the rays through the larger sphere's image run far from its axis of view, so
// that its surface lies farther than the half chord of its ball alone gives there; near the
// depth buffer's resolution the small one, drawn after it, wins the depth both round to.
TEST_F(SphereSpritesTest, ASquareJustBeforeANearerOnesSurfaceShows) {
  if (GLCapabilities::ShadingLanguageVersion() < 120)
    GTEST_SKIP() << "the GL of the test display compiles no shading language 1.20";
  struct Case {
    const char* what;
    void (*look)();
    Ball front, probe;
  };
  const Case cases[] = {
      {"at a grazing angle in a wide perspective",
       [] {
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         gluPerspective(120, 1, 0.1, 100);
         glMatrixMode(GL_MODELVIEW);
       },
       // 20 degrees aside, 11 pixels in radius; the probe 5.4 pixels from its centre towards
       // the middle of the view, 0.07 pixels in radius, over one pixel centre.
       {{1.7101007166283435, 0, -4.698463103929543}, 0.6f, {0.9f, 0.2f, 0.2f}},
       {{1.2511313718375794, -0.029096078414827427, -4.3004489485217485}, 0.004f,
        {0.2f, 0.3f, 0.9f}}},
      {"at the depth buffer's resolution",
       [] {
         // A depth step is 0.012 units here, a pixel 1/32 of one.
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glOrtho(-4, 4, -4, 4, -1e5, 1e5);
         glMatrixMode(GL_MODELVIEW);
         glDepthFunc(GL_LEQUAL);
       },
       // 9.6 pixels in radius; the probe over the pixel centre 3.66 pixels from its centre,
       // its near side 0.69 of a depth step behind the larger one's surface there as the
       // sphere's equation gives it, and yet drawn: both round to one step.
       {{-0.005062109374999846, 0.015625, 30000}, 0.3f, {0.9f, 0.2f, 0.2f}},
       {{0.109375, 0.015625, 30000.26630217327}, 0.002f, {0.2f, 0.3f, 0.9f}}},
  };
  for (const Case& c : cases) {
    const std::vector<Ball> balls = {c.front, c.probe};
    const Squares every = RenderSquares(balls, false, c.look);
    const Squares batched = RenderSquares(balls, true, c.look);
    EXPECT_EQ(batched.drawn, 2u) << c.what;
    const size_t probe = std::count_if(every.pixels.begin(), every.pixels.end(),
                                       [](const gltest::Rgba& p) { return p.b > 2 * p.r; });
    EXPECT_GT(probe, 0u) << c.what << ": the probe shows";
    ExpectSameSquares(every, batched, c.what);
  }
}

}  // namespace sphere_sprites_test
