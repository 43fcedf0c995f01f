// The markers of a trial as the view draws and picks them: pick names from GL_SELECT hit
// records, sphere sizes and colours from GL_FEEDBACK, names and numbers by the pixels of the
// text, and the trajectories around the current frame.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "OpenGL/BitmapFont.h"
#include "TrialDrawSupport.h"
#include "shape/SphereBatch.h"
#include "shape/StickStructure.h"

namespace {

using namespace trialdraw_test;
using gltest::CaptureFeedback;
using gltest::CaptureSelect;

using TrialMarkersDraw = gltest::GLTest;

// Marker p at (0.5 p - 1, 0.3, 0.1) m; marker 2 is missing at frame 1.
double Spread(int p, int f, int d) {
  if (p == 2 && f == 1) return 0;
  const double metres[3] = {0.5 * p - 1, 0.3, 0.1};
  return 1000 * metres[d];
}

std::vector<GLuint> TopNames(const std::vector<gltest::HitRecord>& hits) {
  std::vector<GLuint> names;
  for (const auto& h : hits) names.push_back(h.names.empty() ? 0 : h.names.back());
  return names;
}

// Radius of a sphere from the depth range of its hit (the capture's depth spans 8 m).
double HitRadius(const gltest::HitRecord& hit) {
  return (double(hit.zmax) - double(hit.zmin)) / double(UINT_MAX) * 4;
}

TEST_F(TrialMarkersDraw, MarkersArePickedByTheirOwnNamesAndSpheres) {
  SettingsGuard settings;
  // Marker 4 is a computed point: never drawn, whatever its visible flag.
  auto trial = MakeTrial(5, 3, Spread, {"M1", "M2", "M3", "M4", "Angle"});
  trial->data->AddScalar("Angle", "deg", "");
  ASSERT_TRUE(trial->data->IsComputedPoint(4));
  ASSERT_FALSE(trial->structure);
  ASSERT_TRUE(trial->showOtherMarkers);
  GoToFrame(*trial, 1);

  auto hits = CaptureSelect([&] { trial->Render(GL_SELECT, -1); });
  EXPECT_EQ(TopNames(hits), (std::vector<GLuint>{1, 2, 4}));  // marker 2 is missing
  for (const auto& h : hits) {
    // The marker's name replaces the top and is pushed again.
    ASSERT_EQ(h.names.size(), 2u);
    EXPECT_EQ(h.names[0], h.names[1]);
    EXPECT_NEAR(HitRadius(h), 0.015, 1e-3);
  }
  // The box of drawn markers leaves the missing one out (which would pull y and z to 0).
  EXPECT_NEAR(trial->GetPosition().x, -0.25, 1e-9);
  EXPECT_NEAR(trial->GetPosition().y, 0.3, 1e-9);
  EXPECT_NEAR(trial->GetPosition().z, 0.1, 1e-9);

  trial->SetId(10);
  EXPECT_EQ(TopNames(CaptureSelect([&] { trial->Render(GL_SELECT, -1); })),
            (std::vector<GLuint>{11, 12, 14}));
  trial->SetId(0);

  // A selected marker is picked at its plain size; its editable handles are named 2 to 4
  // above it.
  CurrentTrialSettings().useEditData = true;
  trial->Select(1, 1, true);
  hits = CaptureSelect([&] { trial->Render(GL_SELECT, -1); });
  std::set<GLuint> handles;
  for (const auto& h : hits) {
    if (h.names.size() == 2 && h.names[0] == 1) {
      EXPECT_NEAR(HitRadius(h), 0.015, 1e-3);
    }
    if (h.names.size() == 3 && h.names[0] == 1) handles.insert(h.names[2]);
  }
  EXPECT_EQ(handles, (std::set<GLuint>{2, 3, 4}));

  // With a structure holding markers 1 and 2, the others follow showOtherMarkers, and the
  // structure's spheres (the selected one drawn larger) never answer for another marker.
  trial->AppendLinks(wxArrayInt(), true);  // an empty list adds nothing
  EXPECT_FALSE(trial->structure);
  wxArrayInt linked;
  linked.Add(0);
  linked.Add(1);
  trial->AppendLinks(linked, true);
  ASSERT_TRUE(trial->structure);
  EXPECT_TRUE(trial->showOtherMarkers) << "appending links keeps the other markers shown";
  trial->showOtherMarkers = false;
  trial->Select(0, -1, false);
  trial->Select(1, 1, false);
  hits = CaptureSelect([&] { trial->Render(GL_SELECT, -1); });
  EXPECT_EQ(TopNames(hits), (std::vector<GLuint>{1, 2}));
  EXPECT_NEAR(HitRadius(hits[1]), 0.015, 1e-3);  // marker 2 (marker 1 carries its handles)
  trial->showStructureMarkers = false;
  EXPECT_TRUE(CaptureSelect([&] { trial->Render(GL_SELECT, -1); }).empty());
}

// A pick around the pointer leaves out the spheres it cannot reach and must record exactly what
// drawing every marker records: the same names, in the same order, with the same depths.
TEST_F(TrialMarkersDraw, APickAroundThePointerRecordsWhatDrawingEveryMarkerRecords) {
  SettingsGuard settings;
  CurrentTrialSettings().useEditData = true;
  // A 7 x 7 grid 0.2 m apart at rising depths; every fifth marker 0.08 m wide, marker 24
  // missing, marker 32 selected (its handles reach beyond its sphere).
  auto trial = MakeTrial(49, 1, [](int p, int, int d) {
    if (p == 24) return 0.0;
    const double metres[3] = {0.2 * (p % 7) - 0.6, 0.2 * (p / 7) - 0.6, 0.03 * p - 0.7};
    return 1000 * metres[d];
  });
  for (int m = 0; m < 49; m += 5) trial->markers[m].size = 0.08f;
  trial->Select(1, 33, true);
  GoToFrame(*trial, 0);
  GLint viewport[4] = {0, 0, gltest::kWidth, gltest::kHeight};
  // In the orthographic view below, 128 px a metre: centres 25.6 px apart, radii 1.9 and
  // 10.2 px.
  const auto x = [](int m) { return 128 + 25.6 * (m % 7 - 3); };
  const auto y = [](int m) { return 128 + 25.6 * (m / 7 - 3); };

  struct Case {
    const char* what;
    double x, y;  // pick centre, window pixels; the pick is 5 x 5
    bool perspective;
    int hits;  // -1: not checked
  };
  const Case cases[] = {
      {"on marker 16", x(16), y(16), false, 1},
      {"on a wide marker's rim", x(10) + 9, y(10), false, 1},
      {"just past that rim", x(10) + 13, y(10), false, 0},
      {"between four markers", x(16) + 12.8, y(16) + 12.8, false, 0},
      {"on the missing marker", x(24), y(24), false, 0},
      {"on the selected marker's handle", x(32) + 4, y(32), false, 1},
      {"outside the grid", 5, 250, false, 0},
      {"in perspective, centre", 128, 128, true, -1},
      {"in perspective, a corner", 60, 60, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pick = [&](const std::function<void()>& draw) {
      return CaptureSelect([&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPickMatrix(c.x, c.y, 5, 5, viewport);
        if (c.perspective)
          gluPerspective(40, 1, 0.5, 10);
        else
          glOrtho(-1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        if (c.perspective) gluLookAt(0.3, -0.4, 2.5, 0, 0, -0.2, 0, 1, 0);
        draw();
        glPopMatrix();
      });
    };
    const auto picked = pick([&] { trial->Render(GL_SELECT, -1); });
    // Every marker drawn one by one, none left out.
    const auto drawn = pick([&] {
      for (int m = 0; m < 49; ++m)
        if (trial->IsMarkerVisible(m)) trial->DrawMarker(m, GL_SELECT, false, -1);
    });
    if (c.hits >= 0) {
      EXPECT_EQ(!drawn.empty(), c.hits == 1);
    }
    ASSERT_EQ(picked.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(picked[i].names, drawn[i].names) << i;
      EXPECT_EQ(picked[i].zmin, drawn[i].zmin) << i;
      EXPECT_EQ(picked[i].zmax, drawn[i].zmax) << i;
    }
  }
}

TEST_F(TrialMarkersDraw, SpheresTakeTheirSizeAndColourAndTheBoxItsZoom) {
  auto trial = MakeTrial(4, 1, Spread);
  struct Case {
    float size;
    bool selected;
    double radius;
  };
  const Case cases[4] = {
      {0, false, 0.05}, {500, false, 0.05}, {-0.02f, false, 0.02}, {0.02f, true, 0.03}};
  for (int m = 0; m < 4; ++m) {
    trial->markers[m].size = cases[m].size;
    trial->markers[m].red = 0.25f * float(m);
    trial->markers[m].green = 1;
    trial->markers[m].blue = 0.5f;
    trial->markers[m].zoom = 0.001f;  // handles and box too small to reach the next marker
    if (cases[m].selected) trial->Select(1, m + 1, false);
  }
  const auto vertices = PolygonVertices(CaptureFeedback([&] { trial->Render(GL_RENDER, -1); }));
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    const double centre[3] = {0.5 * m - 1, 0.3, 0.1};
    float largest = 0;
    int count = 0;
    for (const auto& v : vertices) {
      // Away from the handles, which a selected marker draws inside its sphere.
      if (Distance(v, centre) > 0.2f || Distance(v, centre) < 0.005f) continue;
      largest = std::max(largest, Distance(v, centre));
      ++count;
      EXPECT_NEAR(v.r, 0.25 * m, 0.01);
      EXPECT_NEAR(v.g, 1, 0.01);
      EXPECT_NEAR(v.b, 0.5, 0.01);
    }
    EXPECT_GT(count, 0);
    EXPECT_NEAR(largest, cases[m].radius, 1e-3);
  }

  // The pixel at marker 0's projection takes its colour (lighting off).
  const auto image = gltest::RenderPixels([&] {
    glDisable(GL_LIGHTING);
    trial->Render(GL_RENDER, -1);
  });
  int x, y;
  gltest::WindowOf(4, -1, 0.3, 0.1, &x, &y);
  const gltest::Rgba pixel = gltest::PixelAt(image, x, y);
  EXPECT_EQ(pixel.r, 0);
  EXPECT_EQ(pixel.g, 255);
  EXPECT_NEAR(pixel.b, 128, 1);

  // Handles and box: |zoom x size|, 0.01 when above 0.1 or below 1e-5.
  struct BoxCase {
    float zoom, size, box;
  };
  const BoxCase boxes[] = {{3, 0.015f, 0.045f},
                           {10, 0.015f, 0.01f},
                           {-3, 0.015f, 0.045f},
                           {3, 0, 0.01f},
                           {1e-4f, 0.015f, 0.01f}};
  for (const BoxCase& c : boxes) {
    trial->markers[0].zoom = c.zoom;
    trial->markers[0].size = c.size;
    CaptureFeedback([&] { trial->DrawMarker(0, GL_RENDER, false, -1); });
    EXPECT_FLOAT_EQ(trial->size[0], c.box) << c.zoom << " x " << c.size;
    EXPECT_FLOAT_EQ(trial->size[2], c.box);
  }
  // A negative marker is a black dot at the origin, in GL_RENDER only.
  const auto dot = PolygonVertices(CaptureFeedback([&] {
    glDisable(GL_LIGHTING);  // which the selected marker's whole-range path turned on
    trial->DrawMarker(-1, GL_RENDER, false, -1);
  }));
  ASSERT_FALSE(dot.empty());
  const double origin[3] = {0, 0, 0};
  for (const auto& v : dot) {
    EXPECT_NEAR(Distance(v, origin), 0.01, 1e-3);
    EXPECT_EQ(v.r + v.g + v.b, 0);
  }
  EXPECT_TRUE(CaptureSelect([&] { trial->DrawMarker(-1, GL_SELECT, false, -1); }).empty());
}

// The name or number beside a marker, read as lit pixels and compared with the expected text
// drawn by the font at the same raster position.
// Markers about a pixel in radius on the screen are gathered and drawn after the others: each
// still shows in its own colour at its own place, a selected one among them as well.
TEST_F(TrialMarkersDraw, MarkersAPixelWideShowInTheirColourWhereTheyStand) {
  auto trial = MakeTrial(4, 1, Spread);
  for (int m = 0; m < 4; ++m) {
    trial->markers[m].size = 0.025f;  // 1.25 pixels at 50 pixels a metre
    trial->markers[m].red = 0.25f * float(m + 1);
    trial->markers[m].green = 1 - 0.25f * float(m);
    trial->markers[m].blue = 0.5f;
    trial->markers[m].zoom = 0.001f;
  }
  trial->Select(1, 3, false);  // marker 3, drawn as a full sphere half as large again
  const float range = 2.56f;
  const auto image = gltest::RenderPixels([&] { trial->Render(GL_RENDER, -1); }, range);
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    int x = 0, y = 0;
    gltest::WindowOf(range, 0.5 * m - 1, 0.3, 0.1, &x, &y);
    const gltest::Rgba pixel = gltest::PixelAt(image, x, y);
    EXPECT_NEAR(pixel.r, 255 * 0.25 * (m + 1), 2);
    EXPECT_NEAR(pixel.g, 255 * (1 - 0.25 * m), 2);
    EXPECT_NEAR(pixel.b, 128, 2);
    // Nothing of it four pixels away.
    const gltest::Rgba aside = gltest::PixelAt(image, x + 4, y);
    EXPECT_EQ(aside.r + aside.g + aside.b, 0);
  }
}

// Markers from half a pixel to 14 pixels in radius, lit, as the view paints them (the small ones
// from the coarse mesh, the others in full, all through the batch) against each drawn by GLU's
// gluSphere at its size and colour and place, as the view drew them before the batch: the same
// pixels but for a few at a small sphere's rim, in the same colours but for the shading of a
// coarser mesh.
TEST_F(TrialMarkersDraw, MarkersLookAsTheirSolidSpheresDid) {
  constexpr int kSide = 8, kCount = kSide * kSide;
  constexpr double kPixelsPerMetre = 32;  // the orthographic view of 8 m over 256 pixels
  const auto place = [](int p, int d) {
    // Off the pixel grid by different fractions, so that rims fall at many positions.
    const double at[3] = {-3.3 + 0.9 * (p % kSide) + 0.0071 * (p % 13),
                          -3.3 + 0.9 * (p / kSide) + 0.0057 * (p % 11), 0.2 * (p % 5) - 0.4};
    return at[d];
  };
  auto trial = MakeTrial(kCount, 1, [&](int p, int, int d) { return 1000 * place(p, d); });
  const auto pixels = [](int p) { return 0.5 * std::pow(28.0, p / double(kCount - 1)); };
  for (int p = 0; p < kCount; ++p) {
    MarkerDisplay& m = trial->markers[p];
    m.size = float(pixels(p) / kPixelsPerMetre);
    m.red = 0.2f + 0.1f * float(p % 8);
    m.green = 1 - 0.12f * float(p % 7);
    m.blue = 0.3f + 0.2f * float(p % 3);
    m.zoom = 0.001f;
  }
  const auto lit = [](const std::function<void()>& draw) {
    return gltest::RenderPixels([&] {
      glPushAttrib(GL_ENABLE_BIT);
      glEnable(GL_LIGHTING);
      glEnable(GL_LIGHT0);
      glEnable(GL_COLOR_MATERIAL);
      glEnable(GL_DEPTH_TEST);
      draw();
      glPopAttrib();
    });
  };
  const auto painted = lit([&] { trial->Render(GL_RENDER, -1); });
  // GLU's own spheres, not the program's: the batch builds its meshes with code of its own,
  // which this compares against the library it stands in for.
  GLUquadric* quadric = gluNewQuadric();
  ASSERT_TRUE(quadric);
  gluQuadricDrawStyle(quadric, GLU_FILL);
  gluQuadricNormals(quadric, GLU_SMOOTH);
  const auto solid = lit([&] {
    for (int p = 0; p < kCount; ++p) {
      const MarkerDisplay& m = trial->markers[p];
      glColor3f(m.red, m.green, m.blue);
      glPushMatrix();
      glTranslated(place(p, 0), place(p, 1), place(p, 2));
      gluSphere(quadric, m.size, 10, 15);
      glPopMatrix();
    }
  });
  gluDeleteQuadric(quadric);
  gltest::SaveScreenshot(painted, "markers-batch");
  gltest::SaveScreenshot(solid, "markers-solid");
  int smallSpheres = 0, smallDiffering = 0;
  for (int p = 0; p < kCount; ++p) {
    SCOPED_TRACE("marker of " + std::to_string(pixels(p)) + " px");
    int x = 0, y = 0;
    gltest::WindowOf(4, place(p, 0), place(p, 1), 0, &x, &y);
    const int reach = int(pixels(p)) + 3;
    int covered = 0, differing = 0, worstColour = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        const gltest::Rgba a = gltest::PixelAt(solid, x + dx, y + dy);
        const gltest::Rgba b = gltest::PixelAt(painted, x + dx, y + dy);
        const bool inA = a.r || a.g || a.b, inB = b.r || b.g || b.b;
        covered += inA;
        if (inA != inB)
          ++differing;
        else if (inA)
          worstColour = std::max(worstColour, std::abs(a.r - b.r) + std::abs(a.g - b.g) +
                                                  std::abs(a.b - b.b));
      }
    }
    if (pixels(p) >= 1) {
      EXPECT_GT(covered, 0);
    }
    if (pixels(p) < SphereBatch::kSmallRadiusPixels) {
      EXPECT_LE(differing, 2);
      EXPECT_LE(worstColour, 48);
      ++smallSpheres;
      smallDiffering += differing;
    } else {
      EXPECT_EQ(differing, 0);
      EXPECT_LE(worstColour, 3);
    }
  }
  // The coarse outline lies within a tenth of a pixel of the full one: a pixel centre that
  // close to the rim is met about once a small sphere.
  EXPECT_LE(smallDiffering, smallSpheres);
}

TEST_F(TrialMarkersDraw, NamesAndNumbersShowTheTextAsItStands) {
  const float white[4] = {1, 1, 1, 1};
  BitmapFont* font = CreateBitmapFont("Times", 20, white, 0, 0);
  ASSERT_NE(font, nullptr);
  BitmapFont* previous = CurrentBitmapFont;
  CurrentBitmapFont = font;

  // Marker 11 (RKNE) at (-2, -1, 0) m; missing at frame 1.
  auto trial = MakeTrial(12, 2, [](int p, int f, int d) {
    return p == 11 && f == 1 ? 0.0 : (d == 0 ? -2000.0 : d == 1 ? -1000.0 : 0.0);
  });
  for (int m = 0; m < 11; ++m) trial->markers[m].visible = false;
  MarkerDisplay& rkne = trial->markers[11];
  rkne.red = rkne.green = rkne.blue = 1;
  struct Case {
    const char* name;
    bool showName, highlighted, showNumber;
    int frame;
    const char* text;  // empty: nothing beside the marker
  };
  const Case cases[] = {
      {"RKNE", false, false, false, 0, ""},
      {"RKNE", true, false, false, 0, "RKNE"},
      {"RKNE", false, true, true, 0, "RKNE [12]"},
      {"RKNE", false, false, true, 0, "12"},
      {"50%d %s", true, false, false, 0, "50%d %s"},
      {"RKNE", true, false, true, 1, ""},  // missing sample: not even the name
  };
  int x, y;
  gltest::WindowOf(4, -2, -1, 0, &x, &y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text[0] ? c.text : c.name);
    rkne.name = c.name;
    rkne.showName = c.showName;
    rkne.highlighted = c.highlighted;
    rkne.showNumber = c.showNumber;
    GoToFrame(*trial, c.frame);
    // Lighting off, as the text's colour is latched with the raster position.
    const auto image = gltest::RenderPixels([&] {
      glDisable(GL_LIGHTING);
      trial->Render(GL_RENDER, -1);
    });
    const auto expected = gltest::RenderPixels([&] {
      glDisable(GL_LIGHTING);
      if (!c.text[0]) return;
      glColor3f(1, 1, 1);
      const double o = 0.0225;  // half of the box, 3 x 0.015
      glRasterPos3d(-2 + o, -1 + o, o);
      DrawBitmapText(font, 1, "%s", c.text);
    });
    // The sphere and the box take the pixels around the marker itself.
    const auto lit = LitPixels(image, x, y, 2);
    EXPECT_EQ(lit, LitPixels(expected, x, y, 2));
    if (c.text[0]) {
      EXPECT_GT(lit.size(), 20u);
    }
    if (std::string(c.text) == "RKNE [12]") gltest::SaveScreenshot(image, "trial-marker-name");
  }
  CurrentBitmapFont = previous;
  DeleteBitmapFont(font);
}

// Frames of the segments drawn along marker 0 (x = frame mm), with the number of strips.
struct Path {
  int first = -1, last = -1, segments = 0, strips = 0;
};

Path PathOf(const std::vector<gltest::FeedbackPrimitive>& primitives, double shift = 0) {
  Path path;
  float end = -1e9f;
  for (const auto& line : Lines(primitives)) {
    if (line.vertices.size() != 2) continue;
    const float x0 = line.vertices[0].x, x1 = line.vertices[1].x;
    if (std::fabs(x1 - x0 - 0.001f) > 1e-5f) continue;  // not a step of the path
    const int f0 = int(std::lround((x0 + shift) * 1000)),
              f1 = int(std::lround((x1 + shift) * 1000));
    if (path.segments == 0 || f0 < path.first) path.first = f0;
    path.last = std::max(path.last, f1);
    if (std::fabs(x0 - end) > 1e-6f) ++path.strips;
    end = x1;
    ++path.segments;
  }
  return path;
}

TEST_F(TrialMarkersDraw, TrajectoriesRunAroundTheCurrentFrame) {
  SettingsGuard settings;
  // x = frame mm; marker 1 misses frame 98.
  auto trial = MakeTrial(2, 501, [](int p, int f, int d) {
    if (p == 1 && f == 98) return 0.0;
    return d == 0 ? double(f) : d == 1 ? 200.0 + 100 * p : 100.0;
  });
  struct Case {
    int marker, before, after, frame;
    Path path;
  };
  const Case cases[] = {
      {0, 10, 5, 100, {95, 110, 15, 1}},  {0, 10, 5, 3, {0, 13, 13, 1}},
      {0, -1, -1, 100, {0, 500, 500, 1}}, {0, 0, 0, 100, {-1, -1, 0, 0}},
      {0, 5, -1, 100, {0, 105, 105, 1}},  {1, 10, 5, 100, {95, 110, 13, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.marker << ": " << c.before << ", " << c.after << " at " << c.frame);
    for (int m = 0; m < 2; ++m) trial->markers[m].trajectory = m == c.marker;
    MarkerDisplay& record = trial->markers[c.marker];
    record.before = c.before;
    record.after = c.after;
    record.trajectoryWidth = 3;
    GoToFrame(*trial, c.frame);
    const Path path = PathOf(CaptureFeedback([&] { trial->DrawTrajectories(); }));
    EXPECT_EQ(path.first, c.path.first);
    EXPECT_EQ(path.last, c.path.last);
    EXPECT_EQ(path.segments, c.path.segments);
    EXPECT_EQ(path.strips, c.path.strips);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1);
  }

  // Following marker 0 frozen: the path moves with the followed point.
  trial->markers[1].trajectory = false;
  trial->markers[0].trajectory = true;
  trial->markers[0].before = 10;
  trial->markers[0].after = 5;
  trial->SetFollowMarker(0, true);
  GoToFrame(*trial, 100);
  trial->UpdatePosition();
  const Path followed = PathOf(CaptureFeedback([&] { trial->DrawTrajectories(); }), 0.1);
  EXPECT_EQ(followed.first, 95);
  EXPECT_EQ(followed.last, 110);
  trial->SetFollowMarker(-1, false);

  // The whole range of a selected marker, drawn by Render when the setting asks for it.
  trial->markers[0].trajectory = false;
  trial->markers[0].zoom = 0.001f;
  trial->Select(1, 1, false);
  EXPECT_EQ(PathOf(CaptureFeedback([&] { trial->Render(GL_RENDER, -1); })).segments, 500);
  CurrentTrialSettings().showSelectedTrajectories = false;
  EXPECT_EQ(PathOf(CaptureFeedback([&] { trial->Render(GL_RENDER, -1); })).segments, 0);
}

// The paths drawn from arrays give the picture of one glVertex per sample: every pixel the
// same, in thin and wide lines, plain and smoothed with blending as the view draws them.
TEST_F(TrialMarkersDraw, TrajectoriesFromArraysPaintWhatOneVertexAtATimePaints) {
  SettingsGuard settings;
  // Three loops of 2 m across (the capture shows 8 m), marker 1 missing frames 100 to 119.
  const auto sample = [](int p, int f, int d) {
    if (p == 1 && f >= 100 && f < 120) return 0.0;
    const double t = 0.02 * f + p;
    const double metres[3] = {std::sin(t) + 0.3 * p, std::cos(1.3 * t) - 0.2 * p, 0.1 * p};
    return 1000 * metres[d];
  };
  auto trial = MakeTrial(3, 400, sample);
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0.5f}, {0.3f, 0.4f, 1}};
  for (int m = 0; m < 3; ++m) {
    MarkerDisplay& record = trial->markers[m];
    record.trajectory = true;
    record.before = record.after = -1;
    record.red = colours[m][0], record.green = colours[m][1], record.blue = colours[m][2];
    record.trajectoryWidth = m == 2 ? 3 : 1;
  }
  GoToFrame(*trial, 200);
  // The same strips, a vertex at a time.
  const auto oneByOne = [&] {
    for (int m = 0; m < 3; ++m) {
      glColor3fv(colours[m]);
      glLineWidth(m == 2 ? 3 : 1);
      bool open = false;
      for (int f = 0; f < 400; ++f) {
        if (m == 1 && f >= 100 && f < 120) {
          if (open) glEnd();
          open = false;
          continue;
        }
        if (!open) glBegin(GL_LINE_STRIP);
        open = true;
        glVertex3f(float(sample(m, f, 0) / 1000), float(sample(m, f, 1) / 1000),
                   float(sample(m, f, 2) / 1000));
      }
      if (open) glEnd();
    }
    glLineWidth(1);
  };
  for (const bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "smoothed" : "plain");
    const auto look = [&](const std::function<void()>& draw) {
      return gltest::RenderPixels([&] {
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        if (smooth) {
          glEnable(GL_LINE_SMOOTH);
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        draw();
        glPopAttrib();
      });
    };
    const auto drawn = look([&] { trial->DrawTrajectories(); });
    const auto expected = look(oneByOne);
    EXPECT_EQ(LitPixels(drawn).size(), LitPixels(expected).size());
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const gltest::Rgba a = drawn[i], b = expected[i];
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
    EXPECT_EQ(differing, 0);
    // The picture is there: each marker's colour where its samples project.
    if (!smooth) {
      for (int m = 0; m < 3; ++m) {
        int wx = 0, wy = 0;
        gltest::WindowOf(4, sample(m, 50, 0) / 1000, sample(m, 50, 1) / 1000, 0, &wx, &wy);
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const gltest::Rgba c = gltest::PixelAt(drawn, wx + dx, wy + dy);
            found = found || (std::abs(c.r - 255 * colours[m][0]) < 2 &&
                              std::abs(c.g - 255 * colours[m][1]) < 2 &&
                              std::abs(c.b - 255 * colours[m][2]) < 2);
          }
        EXPECT_TRUE(found) << "marker " << m;
      }
    }
  }
}

}  // namespace
