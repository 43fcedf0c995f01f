// The force plates of a trial: the plate, its axes and corners from GL_FEEDBACK, its blend and
// depth by pixels, its number by the pixels of the text, the force vector read at the first
// analog sample of the frame, and the force path broken where the force is under the threshold.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "C3DFile/ForcePlateTypes.h"
#include "C3DFile/geometry/Vector3D.h"
#include "OpenGL/BitmapFont.h"
#include "TrialDrawSupport.h"

namespace {

using namespace trialdraw_test;
using gltest::CaptureFeedback;

using TrialForcesDraw = gltest::GLTest;

constexpr int kFrames = 10;
constexpr int kSamplesPerFrame = 10;
// Plate corners (mm): 400 x 600 in the floor, corner 1 at (400, 600).
const double kCorners[12] = {400, 600, 0, 0, 600, 0, 0, 0, 0, 400, 0, 0};
const double kCentre[3] = {0.2, 0.3, 0};  // metres

// Vertical force (N) at the first sample of each frame; every other sample holds 1000 N, so
// that a force read at the wrong sample shows.
double VerticalForce(int frame) {
  static const double table[kFrames] = {0, 0, 300, 360, 8, 420, 480, 600, 0, 0};
  return table[frame];
}

// One marker, one type-2 plate over channels 1 to 6, 10 analog samples per frame; moments 0,
// so the centre of pressure is the plate's centre.
std::unique_ptr<shapeC3D> MakePlateTrial() {
  auto trial = std::make_unique<shapeC3D>();
  TDataFile* data = new TDataFile(1, kFrames, 100, 6, kSamplesPerFrame, 3);
  trial->data = data;
  data->SetPointInfo("M1", 0, "mm", nullptr);
  for (int f = 0; f < kFrames; ++f) data->points->Set(0, f, 1000);
  for (int s = 0; s < kFrames * kSamplesPerFrame; ++s)
    data->analog->Set(2, s, s % kSamplesPerFrame ? 1000 : VerticalForce(s / kSamplesPerFrame));
  const int channels[6] = {1, 2, 3, 4, 5, 6};
  const TVector3D origin(0, 0, 0);
  EXPECT_TRUE(data->AddPlate(2, channels, kCorners, &origin));
  trial->LoadDataFile("plates.c3d");
  EXPECT_EQ(trial->plateCount, 1);
  return trial;
}

// Position of the segment's vertices along the vertical through the plate's centre; false
// when a vertex lies away from it.
bool OnVertical(const gltest::FeedbackVertex& v, double radius) {
  return std::hypot(v.x - kCentre[0], v.y - kCentre[1]) <= radius;
}

TEST_F(TrialForcesDraw, ForceVectorReadAtTheFirstSampleOfTheFrame) {
  auto trial = MakePlateTrial();
  trial->plates[0].showPlate = false;
  struct Case {
    int frame;
    double length;  // metres: newtons / 600; 0 for no vector
  };
  const Case cases[] = {{7, 1.0}, {2, 0.5}, {4, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    GoToFrame(*trial, c.frame);
    const auto vertices = PolygonVertices(CaptureFeedback([&] { trial->DrawForceVectors(); }));
    if (c.length == 0) {
      EXPECT_TRUE(vertices.empty());
      continue;
    }
    ASSERT_FALSE(vertices.empty());
    float low = 1e9f, high = -1e9f;
    for (const auto& v : vertices) {
      EXPECT_TRUE(OnVertical(v, 0.1)) << v.x << ", " << v.y;
      low = std::min(low, v.z);
      high = std::max(high, v.z);
      EXPECT_NEAR(v.r, 1, 0.01);  // reaction colour: yellow
      EXPECT_NEAR(v.g, 1, 0.01);
      EXPECT_NEAR(v.b, 0, 0.01);
    }
    // From the centre of pressure upwards, as long as the force over the reaction scale.
    EXPECT_NEAR(low, 0, 1e-3);
    EXPECT_NEAR(high, c.length, 1e-3);
  }

  // A trial turned by +90 degrees about X (as for a vertical axis Y): the plate, its centre
  // of pressure and its force turn together, so the vector still stands on the plate's centre,
  // now at (0.2, 0, 0.3), and along the plate's normal, now -Y.
  GoToFrame(*trial, 7);
  trial->SetRotation(M_PI / 2, 0, 0);
  trial->plates[0].showPlate = true;
  const auto turned = PolygonVertices(CaptureFeedback([&] { trial->DrawForces(GL_RENDER); }));
  double plateY = 0;
  int plateVertices = 0;
  float low = 1e9f, high = -1e9f;
  for (const auto& v : turned) {
    if (std::fabs(v.r - 0.4f) < 0.01f) {  // the plate
      plateY += v.y;
      ++plateVertices;
      continue;
    }
    EXPECT_LT(std::hypot(v.x - 0.2, v.z - 0.3), 0.1) << v.x << ", " << v.z;
    low = std::min(low, v.y);
    high = std::max(high, v.y);
  }
  ASSERT_GT(plateVertices, 0);
  EXPECT_NEAR(plateY / plateVertices, 0, 1e-4);
  EXPECT_NEAR(low, -1.0, 1e-3);
  EXPECT_NEAR(high, 0, 1e-3);
  trial->SetRotation(0, 0, 0);

  // No analog samples, or no frames: no vector and no division by zero.
  GoToFrame(*trial, 7);
  trial->data->analog->Create(6, 0, true);
  EXPECT_TRUE(CaptureFeedback([&] { trial->DrawForceVectors(); }).empty());
  trial->data->points->Create(3, 0, true);
  EXPECT_TRUE(CaptureFeedback([&] { trial->DrawForceVectors(); }).empty());
}

TEST_F(TrialForcesDraw, ForcePathBreaksUnderTheThreshold) {
  auto trial = MakePlateTrial();
  const auto lines = Lines(CaptureFeedback([&] { trial->DrawForcePath(0, GL_RENDER); }));
  // Frames 2, 3, 5, 6, 7 draw (frame 4 holds 8 N, under the threshold 10): a line from the
  // centre of pressure to each tip, and tip to tip between consecutive drawn frames.
  std::multiset<std::pair<int, int>> got;  // tip heights in mm, 0 for the plate
  for (const auto& line : lines) {
    ASSERT_EQ(line.vertices.size(), 2u);
    for (const auto& v : line.vertices) EXPECT_TRUE(OnVertical(v, 1e-4));
    got.insert(
        {int(std::lround(line.vertices[0].z * 1000)), int(std::lround(line.vertices[1].z * 1000))});
  }
  const std::multiset<std::pair<int, int>> expected = {
      {0, 500}, {0, 600}, {0, 700}, {0, 800}, {0, 1000}, {500, 600}, {700, 800}, {800, 1000}};
  EXPECT_EQ(got, expected);

  // Turned with the trial (+90 degrees about X) the path turns whole: the centre of pressure to
  // (0.2, 0, 0.3) and the tips along -Y.
  trial->SetRotation(M_PI / 2, 0, 0);
  std::multiset<std::pair<int, int>> turned;
  for (const auto& line : Lines(CaptureFeedback([&] { trial->DrawForcePath(0, GL_RENDER); }))) {
    for (const auto& v : line.vertices) EXPECT_LT(std::hypot(v.x - 0.2, v.z - 0.3), 1e-4);
    turned.insert({int(std::lround(-line.vertices[0].y * 1000)),
                   int(std::lround(-line.vertices[1].y * 1000))});
  }
  EXPECT_EQ(turned, expected);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1);
}

TEST_F(TrialForcesDraw, PlatesWithTheirAxesCornersBlendAndList) {
  auto trial = MakePlateTrial();
  trial->plates[0].showReaction = false;
  const double corners[4][3] = {{0.4, 0.6, 0}, {0, 0.6, 0}, {0, 0, 0}, {0.4, 0, 0}};

  // The plate: a polygon through the corners and its four edges, in the plate colour.
  auto primitives = CaptureFeedback([&] { trial->DrawForcePlates(GL_RENDER); });
  const auto plate = PolygonVertices(primitives);
  ASSERT_FALSE(plate.empty());
  for (const auto& v : plate) {
    bool atCorner = false;
    for (const auto& c : corners) atCorner = atCorner || Distance(v, c) < 1e-4f;
    EXPECT_TRUE(atCorner);
    EXPECT_NEAR(v.r, 0.4, 0.01);
    EXPECT_NEAR(v.a, 0.7, 0.01);
  }
  EXPECT_EQ(Lines(primitives).size(), 4u);
  EXPECT_NEAR(trial->plates[0].centre[0], 0.2, 1e-6);
  EXPECT_NEAR(trial->plates[0].width, 0.4, 1e-6);
  EXPECT_NEAR(trial->plates[0].length, 0.6, 1e-6);
  EXPECT_NEAR(trial->plates[0].thickness, 0.025, 1e-6);

  // Corners: spheres red, green, blue, yellow at corners 1 to 4.
  trial->plates[0].showCorners = true;
  std::map<std::array<int, 3>, std::vector<gltest::FeedbackVertex>> byColour;
  for (const auto& v : PolygonVertices(CaptureFeedback([&] { trial->DrawForcePlates(GL_RENDER); })))
    byColour[{int(std::lround(v.r)), int(std::lround(v.g)), int(std::lround(v.b))}].push_back(v);
  const std::array<int, 3> cornerColours[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_FALSE(byColour[cornerColours[k]].empty());
    for (const auto& v : byColour[cornerColours[k]])
      EXPECT_NEAR(Distance(v, corners[k]), 0.01, 1e-3);
  }

  // Axes from the centre, half the smaller side long: red along corner 1 - corner 2 (+X),
  // green along corner 2 - corner 3 (+Y), blue along their cross product (+Z).
  trial->plates[0].showCorners = false;
  trial->plates[0].showAxes = true;
  byColour.clear();
  for (const auto& v : PolygonVertices(CaptureFeedback([&] { trial->DrawForcePlates(GL_RENDER); })))
    byColour[{int(std::lround(v.r)), int(std::lround(v.g)), int(std::lround(v.b))}].push_back(v);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto& arrow = byColour[cornerColours[k]];
    ASSERT_FALSE(arrow.empty());
    float far = 0;
    for (const auto& v : arrow) {
      const double along[3] = {v.x - kCentre[0], v.y - kCentre[1], v.z - kCentre[2]};
      far = std::max(far, float(along[k]));
      EXPECT_GT(along[k], -1e-3);
    }
    EXPECT_NEAR(far, 0.2, 1e-3);
  }
  trial->plates[0].showAxes = false;

  // Opaque plates write depth; blended ones (alpha 0.7) do not, over a black background.
  struct Case {
    float alpha;
    int colour[3];
    bool depthWritten;
  };
  const Case cases[] = {{1, {102, 204, 204}, true}, {0.7f, {71, 143, 143}, false}};
  int x, y;
  gltest::WindowOf(4, 0.1, 0.2, 0, &x, &y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    trial->plates[0].plateColour[3] = c.alpha;
    GLfloat depth = 0;
    GLboolean blendAfter = GL_TRUE, maskAfter = GL_FALSE;
    const auto image = gltest::RenderPixels([&] {
      glEnable(GL_DEPTH_TEST);
      trial->DrawForcePlates(GL_RENDER);
      glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
      blendAfter = glIsEnabled(GL_BLEND);
      glGetBooleanv(GL_DEPTH_WRITEMASK, &maskAfter);
    });
    const gltest::Rgba p = gltest::PixelAt(image, x, y);
    EXPECT_NEAR(p.r, c.colour[0], 1);
    EXPECT_NEAR(p.g, c.colour[1], 1);
    EXPECT_NEAR(p.b, c.colour[2], 1);
    EXPECT_EQ(depth < 1, c.depthWritten);
    EXPECT_FALSE(blendAfter);
    EXPECT_TRUE(maskAfter);
    if (c.alpha < 1) gltest::SaveScreenshot(image, "trial-plate");
  }

  // The plate number, white "Times" as high as the view's labels (20 pixels without a view
  // font), centred on the plate's centre, as the same font draws it.
  trial->plates[0].showPlate = false;
  trial->plates[0].showNumber = true;
  const auto numbered = gltest::RenderPixels([&] { trial->DrawPlateNumbers(); });
  ASSERT_NE(trial->plateFont, nullptr);
  const int height = CurrentBitmapFont ? CurrentBitmapFont->height : 20;
  EXPECT_EQ(trial->plateFont->height, height);
  const float white[4] = {1, 1, 1, 1};
  BitmapFont* font = CreateBitmapFont("Times", height, white, 2, 0);
  const auto expected = gltest::RenderPixels([&] {
    glColor3f(1, 1, 1);
    glRasterPos3d(kCentre[0], kCentre[1], kCentre[2]);
    glBitmap(0, 0, 0, 0, 0, -height / 3.0f, nullptr);
    DrawBitmapText(font, 0, "%d", 1);
  });
  DeleteBitmapFont(font);
  EXPECT_GT(LitPixels(numbered).size(), 20u);
  EXPECT_EQ(LitPixels(numbered), LitPixels(expected));
  trial->plates[0].showNumber = false;
  EXPECT_TRUE(LitPixels(gltest::RenderPixels([&] { trial->DrawPlateNumbers(); })).empty());

  // The plate list: the outline recorded, replaced at each build, none when not compiled.
  trial->BuildForcePlateList(true);
  ASSERT_NE(trial->plateList, 0u);
  EXPECT_TRUE(glIsList(trial->plateList));
  const auto listed = PolygonVertices(CaptureFeedback([&] { glCallList(trial->plateList); }));
  EXPECT_FALSE(listed.empty());
  for (const auto& v : listed) EXPECT_NEAR(std::min(v.x, 0.4f - v.x), 0, 1e-4);
  trial->BuildForcePlateList(false);
  EXPECT_EQ(trial->plateList, 0u);
}

}  // namespace
