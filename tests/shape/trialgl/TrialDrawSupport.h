// Trials built in memory for the drawing, picking and editing tests, and helpers that read
// what a drawing sent back.
#pragma once
#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "GLTestContext.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

namespace trialdraw_test {

// Coordinate d of marker p at frame f, in millimetres.
using SampleFunction = std::function<double(int p, int f, int d)>;

// A trial object holding markers x frames at 100 Hz in millimetres (invalid value 0), with
// the given labels (M1, M2 ... for the rest), adopted as the object's own after loading.
inline std::unique_ptr<shapeC3D> MakeTrial(int markers, int frames, const SampleFunction& sample,
                                           const std::vector<std::string>& labels = {}) {
  auto trial = std::make_unique<shapeC3D>();
  trial->data = new TDataFile(markers, frames, 100, 0, 0, 3);
  for (int p = 0; p < markers; ++p) {
    const std::string label = p < int(labels.size()) ? labels[p] : "M" + std::to_string(p + 1);
    trial->data->SetPointInfo(label.c_str(), p, "mm", nullptr);
    for (int f = 0; f < frames; ++f)
      for (int d = 0; d < 3; ++d) trial->data->points->Set(p * 3 + d, f, sample(p, f, d));
  }
  trial->LoadDataFile("walk.c3d");
  return trial;
}

inline void GoToFrame(shapeC3D& trial, int frame) {
  double time = frame / trial.GetRate();
  trial.SetTime(time);
}

// The application settings the drawing reads, put back when the guard goes.
class SettingsGuard {
 public:
  SettingsGuard() : saved_(CurrentTrialSettings()) {}
  ~SettingsGuard() { CurrentTrialSettings() = saved_; }

 private:
  TrialSettings saved_;
};

inline float Distance(const gltest::FeedbackVertex& v, const double p[3]) {
  return float(std::sqrt((v.x - p[0]) * (v.x - p[0]) + (v.y - p[1]) * (v.y - p[1]) +
                         (v.z - p[2]) * (v.z - p[2])));
}

// Vertices of the polygons drawn, with their colours.
inline std::vector<gltest::FeedbackVertex> PolygonVertices(
    const std::vector<gltest::FeedbackPrimitive>& primitives) {
  std::vector<gltest::FeedbackVertex> out;
  for (const auto& p : primitives)
    if (p.token == GL_POLYGON_TOKEN) out.insert(out.end(), p.vertices.begin(), p.vertices.end());
  return out;
}

inline std::vector<gltest::FeedbackPrimitive> Lines(
    const std::vector<gltest::FeedbackPrimitive>& primitives) {
  std::vector<gltest::FeedbackPrimitive> out;
  for (const auto& p : primitives)
    if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) out.push_back(p);
  return out;
}

// Lit pixels (any channel above 40) of an image, with those within margin pixels of (x, y)
// left out.
inline std::vector<int> LitPixels(const std::vector<gltest::Rgba>& image, int x = -100,
                                  int y = -100, int margin = 0) {
  std::vector<int> lit;
  for (int py = 0; py < gltest::kHeight; ++py)
    for (int px = 0; px < gltest::kWidth; ++px) {
      if (std::abs(px - x) <= margin && std::abs(py - y) <= margin) continue;
      const gltest::Rgba c = gltest::PixelAt(image, px, py);
      if (c.r > 40 || c.g > 40 || c.b > 40) lit.push_back(py * gltest::kWidth + px);
    }
  return lit;
}

}  // namespace trialdraw_test
