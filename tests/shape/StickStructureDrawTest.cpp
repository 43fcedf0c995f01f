// What the stick structure draws: every feedback vertex is explained as a point sphere (at its
// radius from the point) or as a link (on the segment between two points); the spheres and
// links expected must all be there and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/C3DData.h"
#include "GLTestContext.h"
#include "platform/Paths.h"
#include "shape/StickStructure.h"

namespace {

using gltest::CaptureFeedback;
using gltest::FeedbackPrimitive;
using gltest::FeedbackVertex;

using StickStructureDraw = gltest::GLTest;

constexpr int kPoints = 10;

struct Vec {
  float x, y, z;
};

// Point k (1-based) of the fixtures, away from the origin and from each other.
Vec At(int k) {
  return {float(k) - 2.5f, k % 2 ? 0.4f : -0.3f, 0.1f * float(k)};
}

std::array<int, 3> StyleColour(int k) {
  return {40 * k, 255 - 40 * k, 100};
}
float StyleRadius(int k) {
  return 0.05f + 0.02f * float(k);
}

struct Sphere {
  int point;
  Vec centre;
  float radius;
  std::array<float, 3> rgb;
};
struct Link {
  int from, to;
};

// A sphere in the point style of its point.
Sphere Styled(int k) {
  const auto c = StyleColour(k);
  return {k, At(k), StyleRadius(k), {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f}};
}

// Lights that give a lit vertex its own colour (ambient only, material from the colour), so
// spheres drawn after a link has switched lighting on keep comparable colours.
void NeutralLights() {
  const GLfloat zero[4] = {0, 0, 0, 1}, one[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
  glLightfv(GL_LIGHT0, GL_AMBIENT, one);
  for (GLenum p : {GL_DIFFUSE, GL_SPECULAR}) glLightfv(GL_LIGHT0, p, zero);
  for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR}) glLightfv(GL_LIGHT1, p, zero);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
}

// A structure of definition over kPoints markers, points at At(k) for each k in known, in their
// point styles.
std::unique_ptr<wxStructure> Make(const char* definition, std::vector<int> known) {
  auto s = std::make_unique<wxStructure>(nullptr, kPoints, -1.0f);
  testing::internal::CaptureStdout();  // a fixture may fail to build on purpose
  s->Set(definition, kPoints, -1.0f);
  testing::internal::GetCapturedStdout();
  for (int k = 1; k <= kPoints; ++k) {
    const auto c = StyleColour(k);
    s->SetPointStyle(k, c.data(), StyleRadius(k));
  }
  for (int k : known) s->SetPointPosition(At(k).x, At(k).y, At(k).z, k);
  return s;
}

float Distance(const FeedbackVertex& v, const Vec& c) {
  return std::sqrt((v.x - c.x) * (v.x - c.x) + (v.y - c.y) * (v.y - c.y) +
                   (v.z - c.z) * (v.z - c.z));
}

// Position of v along the segment a-b (0 at a, 1 at b) and its distance from the segment's line.
void Along(const FeedbackVertex& v, const Vec& a, const Vec& b, float* t, float* off) {
  const float d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const float w[3] = {v.x - a.x, v.y - a.y, v.z - a.z};
  const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  *t = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd;
  float o2 = 0;
  for (int k = 0; k < 3; ++k) o2 += (w[k] - *t * d[k]) * (w[k] - *t * d[k]);
  *off = std::sqrt(o2);
}

// Checks a capture against the spheres and links expected; links arrive as linkToken
// primitives (polygons of a rod, or lines).
void Expect(const std::vector<FeedbackPrimitive>& drawn, const std::vector<Sphere>& spheres,
            const std::vector<Link>& links, GLenum linkToken = GL_POLYGON_TOKEN,
            const std::function<Vec(int)>& at = At) {
  std::vector<bool> seen(spheres.size());
  std::vector<float> first(links.size(), 2), last(links.size(), -1);
  int unexplained = 0;
  for (const FeedbackPrimitive& p : drawn) {
    for (const FeedbackVertex& v : p.vertices) {
      bool explained = false;
      for (size_t i = 0; i < spheres.size() && !explained; ++i) {
        const Sphere& s = spheres[i];
        if (p.token != GL_POLYGON_TOKEN || std::fabs(Distance(v, s.centre) - s.radius) > 2e-3f)
          continue;
        explained = seen[i] = true;
        EXPECT_NEAR(v.r, s.rgb[0], 0.01) << "sphere of point " << s.point;
        EXPECT_NEAR(v.g, s.rgb[1], 0.01) << "sphere of point " << s.point;
        EXPECT_NEAR(v.b, s.rgb[2], 0.01) << "sphere of point " << s.point;
      }
      // A vertex at the shared end of two links counts for both.
      const bool onSphere = explained;
      for (size_t i = 0; i < links.size() && !onSphere; ++i) {
        float t, off;
        Along(v, at(links[i].from), at(links[i].to), &t, &off);
        if (p.token != linkToken || off > 0.006f || t < -0.01f || t > 1.01f) continue;
        explained = true;
        first[i] = std::min(first[i], t);
        last[i] = std::max(last[i], t);
      }
      if (!explained) {
        ++unexplained;
      } else if (!onSphere) {
        EXPECT_NEAR(v.r, 0, 0.01);  // the default link colour, blue
        EXPECT_NEAR(v.g, 0, 0.01);
        EXPECT_NEAR(v.b, 1, 0.01);
      }
    }
  }
  EXPECT_EQ(unexplained, 0) << "vertices that belong to no expected sphere or link";
  for (size_t i = 0; i < spheres.size(); ++i)
    EXPECT_TRUE(seen[i]) << "no sphere at point " << spheres[i].point;
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_LT(first[i], 0.01f) << "link " << links[i].from << "-" << links[i].to;
    EXPECT_GT(last[i], 0.99f) << "link " << links[i].from << "-" << links[i].to;
  }
}

std::vector<FeedbackPrimitive> Drawn(wxStructure& s) {
  return CaptureFeedback([&] { s.Draw(); });
}

}  // namespace

TEST_F(StickStructureDraw, SpheresAndLinks) {
  NeutralLights();
  MarkerDisplay records[kPoints];
  for (MarkerDisplay& r : records) r.size = 0.1f;
  records[1] = MarkerDisplay();
  records[1].red = 0.6f, records[1].green = 0.2f, records[1].blue = 0.9f;
  records[1].size = 0.08f;
  records[1].selectionOrder = 1;
  records[2].visible = false;
  const std::array<float, 3> yellow = {1, 1, 0};

  const struct {
    const char* name;
    const char* definition;
    std::vector<int> known;
    std::function<void(wxStructure&)> setup;
    std::vector<Sphere> spheres;
    std::vector<Link> links;
    GLenum linkToken;
    std::function<Vec(int)> at = At;  // where the points are
  } cases[] = {
      {"point 3 missing breaks the chain",
       "1-2-3-4",
       {1, 2, 4},
       nullptr,
       {Styled(1), Styled(2), Styled(4)},
       {{1, 2}},
       GL_POLYGON_TOKEN},
      {"a point at the origin has no sphere but its links",
       "1-2-3",
       {1, 3},
       [](wxStructure& s) { s.SetPointPosition(0, 0, 0, 2); },
       {Styled(1), Styled(3)},
       {{1, 2}, {2, 3}},
       GL_POLYGON_TOKEN,
       [](int k) {
         return k == 2 ? Vec{0, 0, 0} : At(k);
       }},
      {"marker records: selected lighter and larger, hidden without sphere",
       "1-2-3-4",
       {1, 2, 3, 4},
       [&](wxStructure& s) { s.SetMarkerStyles(records); },
       {{1, At(1), 0.1f, yellow}, {2, At(2), 0.12f, {1, 0.7f, 1}}, {4, At(4), 0.1f, yellow}},
       {{1, 2}, {2, 3}, {3, 4}},
       GL_POLYGON_TOKEN},
      {"selection pass: spheres, no links",
       "1-2-3-4",
       {1, 2, 3, 4},
       [](wxStructure& s) { s.SetRenderMode(GL_SELECT); },
       {Styled(1), Styled(2), Styled(3), Styled(4)},
       {},
       GL_POLYGON_TOKEN},
      {"markers hidden",
       "1-2-3",
       {1, 2, 3},
       [](wxStructure& s) { s.ShowMarkers(false); },
       {},
       {{1, 2}, {2, 3}},
       GL_POLYGON_TOKEN},
      {"links hidden",
       "1-2-3",
       {1, 2, 3},
       [](wxStructure& s) { s.SetShowLinks(false); },
       {Styled(1), Styled(2), Styled(3)},
       {},
       GL_POLYGON_TOKEN},
      {"an invisible segment keeps its spheres",
       "1-2,3-4",
       {1, 2, 3, 4},
       [](wxStructure& s) { static_cast<wxSegment*>(s.GetSegment(1))->visible = false; },
       {Styled(1), Styled(2), Styled(3), Styled(4)},
       {{1, 2}},
       GL_POLYGON_TOKEN},
      {"model links are lines",
       "1-2-3",
       {1, 2, 3},
       [](wxStructure& s) { static_cast<wxSegment*>(s.GetSegment(0))->modelLinks = true; },
       {Styled(1), Styled(2), Styled(3)},
       {{1, 2}, {2, 3}},
       GL_LINE_TOKEN},
      // The build stops at 11: "3-4" is left without members and draws nothing.
      {"lone point, and segments left empty by a failed build",
       "5,1-2,11-3,3-4",
       {1, 2, 3, 4, 5},
       nullptr,
       {Styled(5), Styled(1), Styled(2)},
       {{1, 2}},
       GL_POLYGON_TOKEN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Make(c.definition, c.known);
    if (c.setup) c.setup(*s);
    Expect(Drawn(*s), c.spheres, c.links, c.linkToken, c.at);
  }
}

// Links switch lighting off for themselves and back on; model lines put the width back to 1.
// A model line is 2.5 pixels wide on screen; a selection pass draws no link and picks spheres.
TEST_F(StickStructureDraw, StateLeftAndPicking) {
  auto s = Make("1-2-3", {1, 2, 3});
  const gltest::MatrixState before = gltest::MatrixState::Modelview();
  glLineWidth(4);
  CaptureFeedback([&] { s->Draw(); });
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_LIGHT0) && glIsEnabled(GL_LIGHT1));
  EXPECT_TRUE(gltest::MatrixState::Modelview() == before);
  for (GLenum light : {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1}) glDisable(light);

  s->SetRenderMode(GL_SELECT);
  CaptureFeedback([&] { s->Draw(); });
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(gltest::CaptureSelect([&] { s->Draw(); }).empty());
  s->ShowMarkers(false);
  EXPECT_TRUE(gltest::CaptureSelect([&] { s->Draw(); }).empty());  // links are never picked

  // A horizontal model line from x = -2 to 2 at y = 0.5.
  auto line = Make("1-2", {});
  line->SetPointPosition(-2, 0.5f, 0, 1);
  line->SetPointPosition(2, 0.5f, 0, 2);
  line->ShowMarkers(false);
  static_cast<wxSegment*>(line->GetSegment(0))->modelLinks = true;
  glLineWidth(4);
  const auto image = gltest::RenderPixels([&] { line->Draw(); });
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1.0f);
  int column, row;
  gltest::WindowOf(4, 0, 0.5, 0, &column, &row);
  int lit = 0;
  for (int y = 0; y < gltest::kHeight; ++y) lit += gltest::PixelAt(image, column, y).b > 128;
  EXPECT_GE(lit, 2);
  EXPECT_LE(lit, 3);
}

TEST_F(StickStructureDraw, DrawSegmentOnlyWhenRendering) {
  NeutralLights();
  auto s = Make("1-2,3-4", {1, 2, 3, 4});
  s->SetRenderMode(GL_SELECT);
  Drawn(*s);  // leaves every segment in selection mode
  EXPECT_TRUE(CaptureFeedback([&] { s->DrawSegment(1); }).empty());
  s->SetRenderMode(GL_RENDER);
  Expect(CaptureFeedback([&] { s->DrawSegment(1); }), {Styled(3), Styled(4)}, {{3, 4}});
  EXPECT_TRUE(CaptureFeedback([&] {
                s->DrawSegment(2);
                s->DrawSegment(-1);
              }).empty());
}

// The chain 1-2-3-4 over a published trial, in metres, at the first frame where marker 0
// (point 1) is not measured while markers 1 to 3 are (frame 8: in frame 0 only marker 3 is).
// No sphere at point 1 and no link to it; the chain starts at point 2.
TEST_F(StickStructureDraw, PublishedTrial) {
  const std::string path = std::string(VARODYN_SHARED_DATA) + "/c3d/sample02/pc_real.c3d";
  if (!platform::FileExists(path)) GTEST_SKIP() << "published C3D samples absent: " << path;
  NeutralLights();
  TC3DData trial;
  ASSERT_TRUE(trial.ReadC3D(path.c_str(), true, true, true)) << trial.GetErrorText();
  ASSERT_GE(trial.GetPointCount(), 4);
  const int d = trial.dimension;
  const float invalid = trial.invalidValue / 1000;
  auto position = [&](int marker, int frame) {
    return Vec{float(trial.points->Get(marker * d, frame) / 1000),
               float(trial.points->Get(marker * d + 1, frame) / 1000),
               float(trial.points->Get(marker * d + 2, frame) / 1000)};
  };
  auto measured = [&](int marker, int frame) {
    const Vec p = position(marker, frame);
    return !(p.x == invalid && p.y == invalid && p.z == invalid);
  };
  int frame = 0;
  while (frame < trial.GetFrameCount() &&
         !(!measured(0, frame) && measured(1, frame) && measured(2, frame) && measured(3, frame)))
    ++frame;
  ASSERT_EQ(frame, 8);
  // Where marker 0 is first measured: a place its sphere would have covered.
  int later = frame;
  while (later < trial.GetFrameCount() && !measured(0, later)) ++later;
  ASSERT_LT(later, trial.GetFrameCount());
  const Vec ghost = position(0, later);

  wxStructure s("1-2-3-4", trial.GetPointCount(), invalid);
  s.Build();
  for (int k = 1; k <= 4; ++k) {
    const Vec p = position(k - 1, frame);
    s.SetPointPosition(p.x, p.y, p.z, k);
  }

  // The view is centred on points 2 to 4 and the ghost, looking down Z.
  Vec lo = ghost, hi = ghost;
  for (int k = 2; k <= 4; ++k) {
    const Vec p = position(k - 1, frame);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const Vec centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  const float range = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) / 2 + 0.05f;
  auto shifted = [&](int k) {
    const Vec p = k == 0 ? ghost : position(k - 1, frame);
    return Vec{p.x - centre.x, p.y - centre.y, p.z - centre.z};
  };
  auto draw = [&] {
    glEnable(GL_DEPTH_TEST);
    glTranslatef(-centre.x, -centre.y, -centre.z);
    s.Draw();
  };
  const auto image = gltest::RenderPixels(draw, range);
  gltest::SaveScreenshot(image, "stick_structure_sample02");
  auto pixel = [&](const Vec& q) {
    int x, y;
    gltest::WindowOf(range, q.x, q.y, q.z, &x, &y);
    return gltest::PixelAt(image, x, y);
  };
  // Spheres in the default point style (yellow), links in the default link colour (blue).
  for (int k = 2; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const gltest::Rgba c = pixel(shifted(k));
    EXPECT_GT(c.r, 128);
    EXPECT_GT(c.g, 128);
    EXPECT_LT(c.b, 64);
  }
  for (int k = 2; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const Vec a = shifted(k), b = shifted(k + 1);
    const gltest::Rgba c = pixel({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    EXPECT_LT(c.r, 64);
    EXPECT_GT(c.b, 128);
  }
  const gltest::Rgba background = pixel(shifted(0));
  EXPECT_EQ(background.r + background.g + background.b, 0);
}
