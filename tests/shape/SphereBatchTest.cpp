// Small marker spheres gathered into one array: which spheres count as small, by their radius
// on the screen found with gluProject, and the pixels they cover against the full spheres.
// The batches of thousands of spheres here are kept to the meshes (SetLeastSprites): what is
// tested is that trimming the meshes keeps every pixel; the shaded squares drawn instead are
// tested in SphereSpritesTest.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "AllocationHooks.h"
#include "GLTestContext.h"
#include "shape/SphereMeshes.h"
#include "shape/DrawPrimitives.h"
#include "shape/SphereBatch.h"

namespace {

using SphereBatchTest = gltest::GLTest;

// The radius in pixels of a sphere at centre under the current matrices, the way a reader of
// the screen sees it: the distance between the projections of its centre and of a point on
// its rim beside it (the eye looks down -z, so +y lies across the view).
double ProjectedRadius(const double centre[3], double radius) {
  GLdouble modelView[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble x0, y0, z0, x1, y1, z1;
  gluProject(centre[0], centre[1], centre[2], modelView, projection, viewport, &x0, &y0, &z0);
  gluProject(centre[0], centre[1] + radius, centre[2], modelView, projection, viewport, &x1, &y1,
             &z1);
  return std::hypot(x1 - x0, y1 - y0);
}

TEST_F(SphereBatchTest, SpheresAreSmallBelowOneAndAHalfPixelsOnTheScreen) {
  struct Case {
    const char* what;
    bool perspective;
    double scale;      // of the model-view
    double centre[3];  // in model-view space
    float radius;
    bool small;
  };
  // Orthographic: 256 pixels over 8 units, 32 pixels a unit. Perspective: 60 degrees over
  // 256 pixels, about 221.7 pixels a unit at distance 1.
  const Case cases[] = {
      {"ortho, 0.96 px", false, 1, {0.5, 0.5, 0}, 0.03f, true},
      {"ortho, 1.6 px", false, 1, {0.5, 0.5, 0}, 0.05f, false},
      {"ortho scaled twice, 1.9 px", false, 2, {0.5, 0.5, 0}, 0.03f, false},
      {"perspective far, 1.1 px", true, 1, {0, 0, -10}, 0.05f, true},
      {"perspective near, 2.2 px", true, 1, {0, 0, -5}, 0.05f, false},
      {"perspective, scaled down, 1.1 px", true, 0.5, {0, 0, -20}, 0.1f, true},
      {"behind the eye", true, 1, {0, 0, 10}, 0.05f, false},
      {"around the eye", true, 1, {0, 0, -0.01}, 0.05f, false},
  };
  for (const Case& c : cases) {
    glViewport(0, 0, gltest::kWidth, gltest::kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (c.perspective)
      gluPerspective(60, 1, 0.001, 100);
    else
      glOrtho(-4, 4, -4, 4, -4, 4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScaled(c.scale, c.scale, c.scale);
    SphereBatch batch;
    batch.SetLeastSprites(SIZE_MAX);
    batch.Begin();
    EXPECT_EQ(batch.IsSmall(c.centre, c.radius), c.small) << c.what;
    if (!c.perspective || c.centre[2] < -1) {  // in front of the eye
      const double pixels = ProjectedRadius(c.centre, c.radius);
      EXPECT_EQ(pixels < SphereBatch::kSmallRadiusPixels * 0.95, c.small)
          << c.what << ": " << pixels << " px";
    }
  }
}

// Lit spheres of about 1.2 pixels: the coarse ones cover the full spheres' pixels, a pixel
// more or less at the rim, in their colour; the colour and arrays in use are left as they were.
// With faces culled they show the side GLU's sphere shows: its outside with back faces culled
// (the view's C key), its far half seen from within with front faces culled.
TEST_F(SphereBatchTest, SmallSpheresCoverThePixelsOfTheFullSpheres) {
  struct Cull {
    const char* what;
    GLenum culled;  // 0: none
  };
  for (const Cull& cull : {Cull{"no faces culled", 0}, Cull{"back faces culled", GL_BACK},
                           Cull{"front faces culled", GL_FRONT}}) {
    SCOPED_TRACE(cull.what);
    const float radius = 0.0375f;  // 1.2 px at 32 pixels a unit
    const int rows = 6, columns = 8;
    auto centreOf = [&](int i, double c[3]) {
      // Off the pixel grid by different fractions, so rims fall at many positions.
      c[0] = -3 + 0.8 * (i % columns) + 0.013 * i;
      c[1] = -2.5 + 0.9 * (i / columns) + 0.007 * i;
      c[2] = 0.1 * (i % 3);
    };
    auto colourOf = [](int i, float rgb[3]) {
      rgb[0] = 0.2f + 0.1f * (i % 8);
      rgb[1] = 1 - 0.15f * (i % 6);
      rgb[2] = 0.5f;
    };
    const auto lit = [&](const std::function<void()>& spheres) {
      return gltest::RenderPixels([&] {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_DEPTH_TEST);
        if (cull.culled) {
          glEnable(GL_CULL_FACE);
          glCullFace(cull.culled);
        }
        spheres();
        glPopAttrib();
      });
    };
    const auto full = lit([&] {
      for (int i = 0; i < rows * columns; ++i) {
        double c[3];
        float rgb[3];
        centreOf(i, c);
        colourOf(i, rgb);
        glColor3fv(rgb);
        glPushMatrix();
        glTranslated(c[0], c[1], c[2]);
        DrawSolidSphere(radius, 10, 15);
        glPopMatrix();
      }
    });
    GLfloat colourAfter[4] = {};
    GLboolean arrayAfter = GL_TRUE;
    const auto coarse = lit([&] {
      glColor3f(0.25f, 0.5f, 0.75f);
      SphereBatch batch;
      batch.SetLeastSprites(SIZE_MAX);
      batch.Begin();
      for (int i = 0; i < rows * columns; ++i) {
        double c[3];
        float rgb[3];
        centreOf(i, c);
        colourOf(i, rgb);
        ASSERT_TRUE(batch.IsSmall(c, radius));
        batch.Add(c, radius, rgb[0], rgb[1], rgb[2]);
      }
      batch.Draw();
      EXPECT_TRUE(batch.Empty());
      glGetFloatv(GL_CURRENT_COLOR, colourAfter);
      arrayAfter = glIsEnabled(GL_COLOR_ARRAY);
    });
    EXPECT_FLOAT_EQ(colourAfter[0], 0.25f);
    EXPECT_FLOAT_EQ(colourAfter[2], 0.75f);
    EXPECT_EQ(arrayAfter, GL_FALSE);

    int covered = 0, differing = 0;
    for (int i = 0; i < rows * columns; ++i) {
      double c[3];
      centreOf(i, c);
      int x = 0, y = 0;
      gltest::WindowOf(4, c[0], c[1], c[2], &x, &y);
      int coveredHere = 0, differingHere = 0;
      for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
          const gltest::Rgba a = gltest::PixelAt(full, x + dx, y + dy);
          const gltest::Rgba b = gltest::PixelAt(coarse, x + dx, y + dy);
          const bool inA = a.r || a.g || a.b, inB = b.r || b.g || b.b;
          coveredHere += inA;
          if (inA != inB) {
            ++differingHere;
          } else if (inA) {
            // Same pixel lit by both: the same colour but for the shading of a coarser mesh.
            EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 48)
                << "sphere " << i << " at " << dx << "," << dy;
          }
        }
      }
      EXPECT_GT(coveredHere, 0) << "sphere " << i;
      EXPECT_LE(differingHere, 2) << "sphere " << i;
      covered += coveredHere;
      differing += differingHere;
    }
    EXPECT_LE(differing * 10, covered) << differing << " of " << covered << " pixels differ";
  }
}

// Faces drawn as lines hide nothing behind them: the far half of each sphere is drawn too,
// whether the depth test is on or not.
TEST_F(SphereBatchTest, InWireframeTheFarHalfIsDrawnToo) {
  const auto litPixels = [](bool depth) {
    const auto image = gltest::RenderPixels([&] {
      glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
      if (depth) glEnable(GL_DEPTH_TEST);
      glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
      SphereBatch batch;
      batch.SetLeastSprites(SIZE_MAX);
      batch.Begin();
      const double centre[3] = {0.3, -0.2, 0};
      batch.Add(centre, 2.5f, 1, 1, 1);  // 160 px across: the edges apart
      batch.Draw();
      glPopAttrib();
    });
    int lit = 0;
    for (const gltest::Rgba& c : image) lit += c.r || c.g || c.b;
    return lit;
  };
  const int withDepth = litPixels(true);
  EXPECT_GT(withDepth, 500);
  EXPECT_EQ(withDepth, litPixels(false));
}

// A sphere with the centre and radius of another is hidden by it whichever copy's colour stays:
// the batch leaves the pixels that drawing each sphere on its own leaves, under each depth test
// and with additive blending, where every copy shows.
TEST_F(SphereBatchTest, CopiesOfASphereLeaveThePixelsOfEverySphereDrawn) {
  struct Case {
    const char* what;
    bool depth;
    GLenum depthFunc;
    bool blend;
  };
  const Case cases[] = {
      {"depth test passing equal depths", true, GL_LEQUAL, false},
      {"depth test passing nearer depths only", true, GL_LESS, false},
      {"depth test always passing", true, GL_ALWAYS, false},
      {"no depth test", false, GL_LESS, false},
      {"additive blending", false, GL_LESS, true},
  };
  const float radius = 0.04f;  // about 1.3 px at 32 pixels a unit
  // Three spheres at each of four places, two of them copies in different colours, the third
  // a little nearer or farther and overlapping them; one place holds a sphere alone.
  struct Placed {
    double centre[3];
    float rgb[3];
  };
  std::vector<Placed> spheres;
  for (int i = 0; i < 4; ++i) {
    const double x = -2 + 1.1 * i + 0.013 * i, y = 0.3 * i - 0.5;
    spheres.push_back({{x, y, 0}, {1, 0.2f, 0.1f * i}});
    spheres.push_back({{x + 0.01 * (i % 2), y, 0.05 * (i - 2)}, {0.3f, 1, 0.2f}});
    spheres.push_back({{x, y, 0}, {0.1f, 0.4f, 1}});
  }
  spheres.push_back({{1.5, 1.5, 0.2}, {1, 1, 0}});
  const auto scene = [&](const Case& c, bool onePerBatch) {
    return gltest::RenderPixels([&] {
      glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
      glEnable(GL_LIGHTING);
      glEnable(GL_LIGHT0);
      glEnable(GL_COLOR_MATERIAL);
      if (c.depth) glEnable(GL_DEPTH_TEST);
      glDepthFunc(c.depthFunc);
      if (c.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
      }
      SphereBatch batch;
      batch.SetLeastSprites(SIZE_MAX);
      batch.Begin();
      for (const Placed& p : spheres) {
        batch.Add(p.centre, radius, p.rgb[0], p.rgb[1], p.rgb[2]);
        if (onePerBatch) batch.Draw();
      }
      batch.Draw();
      glPopAttrib();
    });
  };
  for (const Case& c : cases) {
    const auto batched = scene(c, false), alone = scene(c, true);
    int lit = 0, differing = 0;
    for (size_t i = 0; i < alone.size(); ++i) {
      lit += alone[i].r || alone[i].g || alone[i].b;
      differing +=
          alone[i].r != batched[i].r || alone[i].g != batched[i].g || alone[i].b != batched[i].b;
    }
    EXPECT_GT(lit, 20) << c.what;
    EXPECT_EQ(differing, 0) << c.what;
  }
}

// The pixels in which two images differ; lit counts those lit in the first.
int Differing(const std::vector<gltest::Rgba>& first, const std::vector<gltest::Rgba>& second,
              int* lit) {
  int differing = 0;
  *lit = 0;
  for (size_t i = 0; i < first.size() && i < second.size(); ++i) {
    *lit += first[i].r || first[i].g || first[i].b;
    differing += first[i].r != second[i].r || first[i].g != second[i].g ||
                 first[i].b != second[i].b || first[i].a != second[i].a;
  }
  return differing;
}

// A sphere of the full mesh leaves the very pixels of GLU's sphere under whatever state the
// caller set: the batch culls its far half only where the nearer half wins the depth test
// and the far half turns counter-clockwise on the screen, and otherwise leaves the faces to
// the caller's culling, turned as GLU turns its own.
TEST_F(SphereBatchTest, AFullSphereLeavesTheGluSpheresPixelsUnderEachState) {
  struct Case {
    const char* what;
    void (*set)();
  };
  const Case cases[] = {
      {"as the view draws", [] {}},
      {"mirrored by the projection",
       [] {
         glMatrixMode(GL_PROJECTION);
         glScaled(-1, 1, 1);
         glMatrixMode(GL_MODELVIEW);
       }},
      {"mirrored by the model-view", [] { glScaled(1, -1, 1); }},
      {"the farther depth winning",
       [] {
         glClearDepth(0);
         glClear(GL_DEPTH_BUFFER_BIT);
         glDepthFunc(GL_GREATER);
       }},
      {"back faces culled", [] { glEnable(GL_CULL_FACE); }},
      {"front faces culled",
       [] {
         glEnable(GL_CULL_FACE);
         glCullFace(GL_FRONT);
       }},
      {"back faces culled, clockwise faces in front",
       [] {
         glEnable(GL_CULL_FACE);
         glFrontFace(GL_CW);
       }},
  };
  const double centre[3] = {0.3, -0.2, 0};  // 9.6 pixels in radius
  for (const Case& c : cases) {
    const auto picture = [&](bool batched) {
      return gltest::RenderPixels([&] {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushMatrix();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_DEPTH_TEST);
        c.set();
        if (batched) {
          SphereBatch batch;
          batch.SetLeastSprites(SIZE_MAX);
          batch.Begin();
          batch.AddFull(centre, 0.3f, kFullSlices, kFullStacks, 1, 1, 0.5f);
          batch.Draw();
        } else {
          glColor3f(1, 1, 0.5f);
          glPushMatrix();
          glTranslated(centre[0], centre[1], centre[2]);
          GLUquadric* quadric = gluNewQuadric();
          gluSphere(quadric, 0.3, kFullSlices, kFullStacks);
          gluDeleteQuadric(quadric);
          glPopMatrix();
        }
        glPopMatrix();
        glPopAttrib();
      });
    };
    int lit = 0;
    EXPECT_EQ(Differing(picture(false), picture(true), &lit), 0) << c.what;
    EXPECT_GT(lit, 200) << c.what;
  }
}

// The batched picture equals the one of every triangle, pixel by pixel and depth by depth, over
// a scene that lights at least minLit pixels.
void ExpectSamePicture(const std::vector<gltest::Rgba>& every,
                       const std::vector<gltest::Rgba>& batched, const std::vector<GLuint> (&depth)[2],
                       int minLit, const char* what) {
  int lit = 0;
  const int differing = Differing(every, batched, &lit);
  EXPECT_GT(lit, minLit) << what;
  EXPECT_EQ(differing, 0) << what;
  EXPECT_TRUE(depth[0] == depth[1]) << what;
}

// The scene drawn with every triangle, then batched on one thread and on four: the same
// picture each time (ExpectSamePicture). draw(batched, threads) draws it under a pushed matrix.
void ExpectBatchedAsEveryOnOneAndFourThreads(
    const std::function<void(bool batched, int threads)>& draw, int minLit, const char* what) {
  std::vector<GLuint> depth[2];
  const auto render = [&](bool batched, int threads) {
    return gltest::RenderPixels([&] {
      glPushMatrix();
      draw(batched, threads);
      glPopMatrix();
      depth[batched] = gltest::ReadDepths();
    });
  };
  const auto every = render(false, 1);
  for (int threads : {1, 4}) {
    const auto batched = render(true, threads);
    ExpectSamePicture(every, batched, depth, minLit, what);
    if (threads == 1) gltest::SaveScreenshot(batched, (std::string("batch ") + what).c_str());
  }
}

// A perspective of 45 degrees looking down -z from the given distance, a little off the
// pixel grid.
void LookInPerspective(double distance) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45, 1, 1, 30);
  glMatrixMode(GL_MODELVIEW);
  glTranslated(0.013, -0.007, -distance);
}

struct Ball {
  double centre[3];
  float radius;
  float rgb[3];
};

// Spheres as they were drawn before triangles covering no pixel centre were left out: every
// triangle of the coarse mesh (of the full one when full says so) in one call, the far half
// culled under the depth test. Where the caller culls faces, they are drawn under the caller's
// culling with the front face turned round: the meshes' triangles turn clockwise seen from
// outside, GLU's sphere's anticlockwise, so each face is then front or back as GLU's is, and
// what shows is what every sphere drawn on its own shows there. (Turning each triangle round
// instead moves a few depths by a step or two: the renderer interpolates them from the
// vertices in their order.)
void DrawEveryTriangle(const std::vector<Ball>& balls,
                       const std::function<bool(const Ball&)>& full = nullptr) {
  std::vector<float> positions, normals, colours;
  std::vector<GLuint> indices;
  for (const Ball& ball : balls) {
    const SphereMesh& mesh = full && full(ball) ? Full() : Coarse();
    const GLuint first = GLuint(positions.size() / 3);
    for (const std::array<float, 3>& n : mesh.normals) {
      for (int k = 0; k < 3; ++k) {
        positions.push_back(float(ball.centre[k] + ball.radius * n[k]));
        normals.push_back(n[k]);
      }
      colours.insert(colours.end(), ball.rgb, ball.rgb + 3);
    }
    for (GLuint index : mesh.triangles) indices.push_back(first + index);
  }
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
  if (glIsEnabled(GL_CULL_FACE)) {
    GLint front = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &front);
    glFrontFace(front == GL_CCW ? GL_CW : GL_CCW);
  } else if (glIsEnabled(GL_DEPTH_TEST)) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
  }
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions.data());
  glNormalPointer(GL_FLOAT, 0, normals.data());
  glColorPointer(3, GL_FLOAT, 0, colours.data());
  glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
  glPopClientAttrib();
  glPopAttrib();
}

// Many spheres of 0.3-1.5 pixels in radius at sub-pixel offsets (32 pixels a unit), some
// overlapping on the screen; with large, some of up to 30 pixels among them.
std::vector<Ball> Balls(bool large) {
  std::mt19937 random(large ? 7 : 5);
  std::uniform_real_distribution<double> across(-3.9, 3.9), depth(-2, 2), pixels(0.3, 1.5),
      largePixels(1.5, 30), shade(0.1, 1);
  std::vector<Ball> balls;
  for (int i = 0; i < 3000; ++i) {
    const bool big = large && i % 10 == 0;
    balls.push_back({{across(random), across(random), depth(random)},
                     float((big ? largePixels(random) : pixels(random)) / 32),
                     {float(shade(random)), float(shade(random)), float(shade(random))}});
  }
  return balls;
}

// The pixels and depths of the batch are those of every triangle drawn, for tiny spheres and
// a mix of sizes, seen orthographically and in perspective, with the view's smoothing of
// polygons and without, shaded smoothly or flat, trimmed on one thread or on several.
TEST_F(SphereBatchTest, LeavingOutTrianglesOverNoPixelCentreKeepsEveryPixel) {
  struct Case {
    const char* what;
    bool large, perspective, smoothPolygons, flat, depthTest;
  };
  const Case cases[] = {
      {"tiny", false, false, false, false, true},
      {"tiny, polygons smoothed", false, false, true, false, true},
      {"tiny, in perspective", false, true, true, false, true},
      {"tiny, flat, without depth test", false, false, false, true, false},
      {"mixed sizes", true, false, true, false, true},
      {"mixed sizes, in perspective", true, true, false, false, true},
  };
  for (const Case& c : cases) {
    const std::vector<Ball> balls = Balls(c.large);
    ExpectBatchedAsEveryOnOneAndFourThreads(
        [&](bool batched, int threads) {
          glEnable(GL_LIGHTING);
          glEnable(GL_LIGHT0);
          glEnable(GL_COLOR_MATERIAL);
          if (c.depthTest) glEnable(GL_DEPTH_TEST);
          if (c.smoothPolygons) glEnable(GL_POLYGON_SMOOTH);
          glShadeModel(c.flat ? GL_FLAT : GL_SMOOTH);
          if (c.perspective) LookInPerspective(10);  // about 31 pixels a unit at the middle
          if (batched) {
            SphereBatch batch;
            batch.SetLeastSprites(SIZE_MAX);
            batch.SetThreads(threads);
            batch.Begin();
            for (const Ball& b : balls)
              batch.Add(b.centre, b.radius, b.rgb[0], b.rgb[1], b.rgb[2]);
            batch.Draw();
          } else {
            DrawEveryTriangle(balls);
          }
        },
        2000, c.what);
  }
}

// A dense cloud of count spheres of half a pixel to mostPixels in radius (32 pixels a unit),
// in a cube of 4 units.
std::vector<Ball> Cloud(unsigned seed, int count, double mostPixels) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> across(-2, 2), pixels(0.5, mostPixels), shade(0.1, 1);
  std::vector<Ball> balls;
  for (int i = 0; i < count; ++i)
    balls.push_back({{across(random), across(random), across(random)},
                     float(pixels(random) / 32),
                     {float(shade(random)), float(shade(random)), float(shade(random))}});
  return balls;
}

// Lit spheres under a depth test passing depthFunc, drawn by the batch (small ones from the
// coarse mesh, the others in full, as a trial adds them) or every triangle of them; the batch
// is begun under the matrices current now either way.
void DrawCloud(SphereBatch* batch, const std::vector<Ball>& balls, GLenum depthFunc, bool batched) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(depthFunc);
  batch->Begin();
  if (!batched) {
    DrawEveryTriangle(balls, [&](const Ball& b) { return !batch->IsSmall(b.centre, b.radius); });
    return;
  }
  for (const Ball& b : balls) {
    if (batch->IsSmall(b.centre, b.radius))
      batch->Add(b.centre, b.radius, b.rgb[0], b.rgb[1], b.rgb[2]);
    else
      batch->AddFull(b.centre, b.radius, kFullSlices, kFullStacks, b.rgb[0], b.rgb[1], b.rgb[2]);
  }
  batch->Draw();
}

// A dense cloud of spheres of half a pixel to 5.5 pixels in radius (up to 11 in perspective,
// all drawn from the two meshes), each pixel covered by several
// of them: the batch leaves out the spheres hidden behind nearer ones, and the triangles over
// pixel centres nearer spheres fill, yet leaves the pixels and depths of every triangle of
// every sphere drawn, in perspective and orthographically, whichever of two equal depths wins,
// on one thread or on several. With faces culled (the view's C key culls back faces) every
// sphere shows its outside where the faces culled are those GLU's sphere turns away from the
// eye, and its inside (the far half seen from within) where they are those it turns towards
// it: the batch leaves what every triangle, turned as GLU turns them, leaves under that
// culling.
TEST_F(SphereBatchTest, SpheresHiddenBehindNearerOnesLeaveEveryPixel) {
  const std::vector<Ball> balls = Cloud(11, 4000, 5.5);
  struct Case {
    const char* what;
    bool perspective;
    GLenum depthFunc;
    GLenum culled = 0;  // none
    GLenum front = GL_CCW;
    bool mirrored = false;  // a model-view that mirrors the scene turns faces round on the screen
    bool projectionMirrored = false;  // so does a projection that mirrors the picture
  };
  const Case cases[] = {
      {"orthographic", false, GL_LEQUAL},
      {"orthographic, the first of equal depths", false, GL_LESS},
      {"in perspective", true, GL_LEQUAL},
      {"back faces culled", false, GL_LEQUAL, GL_BACK},
      {"back faces culled, in perspective", true, GL_LEQUAL, GL_BACK},
      {"front faces culled", false, GL_LEQUAL, GL_FRONT},
      {"front faces culled, in perspective", true, GL_LEQUAL, GL_FRONT},
      {"back faces culled, clockwise faces in front", false, GL_LEQUAL, GL_BACK, GL_CW},
      {"back faces culled, clockwise faces in front, in perspective", true, GL_LEQUAL, GL_BACK,
       GL_CW},
      {"front faces culled, clockwise faces in front", true, GL_LESS, GL_FRONT, GL_CW},
      {"back faces culled, the scene mirrored", true, GL_LEQUAL, GL_BACK, GL_CCW, true},
      {"front faces culled, the scene mirrored", false, GL_LEQUAL, GL_FRONT, GL_CCW, true},
      {"back faces culled, the picture mirrored", true, GL_LEQUAL, GL_BACK, GL_CCW, false, true},
      {"front faces culled, the picture mirrored", false, GL_LEQUAL, GL_FRONT, GL_CCW, false, true},
      {"back faces culled, scene and picture mirrored", true, GL_LEQUAL, GL_BACK, GL_CCW, true,
       true},
      {"every face culled", true, GL_LEQUAL, GL_FRONT_AND_BACK},
  };
  for (const Case& c : cases) {
    ExpectBatchedAsEveryOnOneAndFourThreads(
        [&](bool batched, int threads) {
          glPushAttrib(GL_ALL_ATTRIB_BITS);
          if (c.perspective) LookInPerspective(7);
          if (c.mirrored) glScaled(-1, 1, 1);
          if (c.projectionMirrored) {
            glMatrixMode(GL_PROJECTION);
            glScaled(1, -1, 1);
            glMatrixMode(GL_MODELVIEW);
          }
          if (c.culled) {
            glEnable(GL_CULL_FACE);
            glCullFace(c.culled);
            glFrontFace(c.front);
          }
          SphereBatch batch;
          batch.SetLeastSprites(SIZE_MAX);
          batch.SetThreads(threads);
          DrawCloud(&batch, balls, c.depthFunc, batched);
          glPopAttrib();
        },
        c.culled == GL_FRONT_AND_BACK ? -1 : 10000, c.what);
  }
}

// One batch drawn again and again, as a trial's is at every paint, on several threads: after
// the camera turns and after spheres move, change size and colour between the draws, each
// picture is that of every triangle of the spheres as they stand.
TEST_F(SphereBatchTest, ABatchDrawnAgainAfterTheCameraOrTheSpheresChangeKeepsEveryPixel) {
  std::vector<Ball> balls = Cloud(13, 3000, 4);
  SphereBatch batch;  // kept from one picture to the next
  batch.SetLeastSprites(SIZE_MAX);
  batch.SetThreads(3);
  const auto scene = [&](bool batched, double turn, std::vector<GLuint>* depth) {
    return gltest::RenderPixels([&] {
      glPushMatrix();
      LookInPerspective(7);
      glRotated(turn, 0.3, 1, 0.1);
      DrawCloud(&batch, balls, GL_LEQUAL, batched);
      glPopMatrix();
      *depth = gltest::ReadDepths();
    });
  };
  const auto expectSame = [&](double turn, const char* what) {
    std::vector<GLuint> depth[2];
    const auto every = scene(false, turn, &depth[0]);
    const auto batched = scene(true, turn, &depth[1]);
    ExpectSamePicture(every, batched, depth, 10000, what);
  };
  expectSame(0, "first picture");
  expectSame(25, "camera turned");
  for (size_t i = 0; i < balls.size(); i += 7) {
    balls[i].centre[0] += 0.05;
    balls[i].radius *= 1.3f;
    balls[i].rgb[1] = 1 - balls[i].rgb[1];
  }
  balls.resize(balls.size() - 500);
  expectSame(25, "spheres moved, grown, recoloured and fewer");
}

// A draw that fails as memory runs out on one of its threads, wherever it fails, leaves nothing
// of it to the next: the batch's next picture is the one a fresh batch makes.
TEST_F(SphereBatchTest, ADrawThatRunsOutOfMemoryLeavesNothingToTheNext) {
  const std::vector<Ball> failing = Cloud(17, 3000, 4), next = Cloud(19, 400, 4);
  // The picture of the balls; a draw that fails leaves the GL state as one that does not.
  const auto picture = [&](SphereBatch* batch, const std::vector<Ball>& balls) {
    return gltest::RenderPixels([&] {
      glPushMatrix();
      LookInPerspective(7);
      try {
        DrawCloud(batch, balls, GL_LEQUAL, true);
      } catch (const std::bad_alloc&) {
      }
      glPopMatrix();
    });
  };
  SphereBatch fresh;
  fresh.SetLeastSprites(SIZE_MAX);
  fresh.SetThreads(4);
  const auto expected = picture(&fresh, next);
  int failures = 0;
  for (long nth = 1; nth <= 24; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth) + " fails");
    SphereBatch batch;
    batch.SetLeastSprites(SIZE_MAX);
    batch.SetThreads(4);
    allocation_hooks::FailOnAnotherThread(nth);
    picture(&batch, failing);
    if (!allocation_hooks::Disarm()) continue;  // the draw made fewer on its threads
    ++failures;
    EXPECT_TRUE(batch.Empty());
    int lit = 0;
    EXPECT_EQ(Differing(expected, picture(&batch, next), &lit), 0);
    EXPECT_GT(lit, 1000);
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
