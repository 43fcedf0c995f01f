// What the curve tests share: trial objects built in memory from a sample function (no file, no
// window), a hidden motion view with a trial loaded as its main object for the undo states, the
// Edit Data setting held for one test, and a receiver of the published plot buffer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "MotionViewSupport.h"
#include "plot/PlotBufferHook.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

namespace curve_test {

struct TrialShape {
  int markers = 2;
  int frames = 20;
  float rate = 100;
  int dimension = 3;  // 1 or 2 are made by narrowing a three-value trial
  int channels = 0;
  int samplesPerFrame = 2;
  // Stored value of marker p at frame f, coordinate d.
  std::function<double(int p, int f, int d)> point = [](int p, int f, int d) {
    return 100.0 * (p + 1) + 10.0 * f + d + 1;
  };
  // Stored value of channel c at sample s.
  std::function<double(int c, int s)> analog = [](int c, int s) { return c + 0.5 * s; };
  std::vector<std::string> channelLabels;  // raw bytes, as a C3D file may hold them
  float invalid = 0;
};

inline TDataFile* MakeTrial(const TrialShape& shape) {
  auto* trial = new TDataFile(shape.markers, shape.frames, shape.rate, shape.channels,
                              shape.samplesPerFrame, 3);
  if (shape.dimension < 3) {
    trial->points->Create(shape.markers * shape.dimension, shape.frames, true);
    trial->dimension = shape.dimension;
  }
  for (int p = 0; p < shape.markers; ++p)
    for (int f = 0; f < shape.frames; ++f)
      for (int d = 0; d < shape.dimension; ++d)
        trial->points->Set(p * shape.dimension + d, f, shape.point(p, f, d));
  for (int c = 0; trial->analog && c < shape.channels; ++c)
    for (int s = 0; s < trial->analog->GetCols(); ++s) trial->analog->Set(c, s, shape.analog(c, s));
  for (size_t c = 0; c < shape.channelLabels.size(); ++c)
    trial->SetChannelInfo(shape.channelLabels[c].c_str(), int(c), "V", nullptr);
  trial->invalidValue = shape.invalid;
  return trial;
}

// A trial object owning a trial made from shape, as the view would hold it.
inline std::unique_ptr<shapeC3D> MakeSource(const TrialShape& shape) {
  CurrentTrialSettings().modelAutoLoad = false;
  auto source = std::make_unique<shapeC3D>();
  source->data = MakeTrial(shape);
  source->LoadDataFile("/nonexistent/curve-test.c3d");
  source->SetFileName("/nonexistent/curve-test.c3d");
  return source;
}

// The Edit Data setting on (or off) while it lives.
class EditData {
 public:
  explicit EditData(bool on) : previous_(CurrentTrialSettings().useEditData) {
    CurrentTrialSettings().useEditData = on;
  }
  ~EditData() { CurrentTrialSettings().useEditData = previous_; }

 private:
  bool previous_;
};

// The last published plot buffer, while it lives.
struct PlotBuffer {
  std::vector<double> x, y;
  bool hadX = false;
  int count = -1, first = -1, last = -1;
  int calls = 0;
};
inline PlotBuffer& Published() {
  static PlotBuffer buffer;
  return buffer;
}
class PlotBufferRecorder {
 public:
  PlotBufferRecorder() {
    Published() = PlotBuffer();
    previous_ = SetPlotBufferHook(&Record);
  }
  ~PlotBufferRecorder() { SetPlotBufferHook(previous_); }

 private:
  static void Record(const double* x, const double* y, int count, int first, int last) {
    PlotBuffer& b = Published();
    b.hadX = x != nullptr;
    b.x = x ? std::vector<double>(x, x + count) : std::vector<double>();
    b.y = y ? std::vector<double>(y, y + count) : std::vector<double>();
    b.count = count;
    b.first = first;
    b.last = last;
    ++b.calls;
  }
  PlotBufferHook previous_;
};

// A hidden motion view with the trial of shape written as C3D and loaded as its main object.
class ViewWithTrial {
 public:
  explicit ViewWithTrial(const motionview_test::TrialRecipe& recipe)
      : config_(folder_), frame_(new motionview_test::RecordingFrame) {
    CurrentTrialSettings().modelAutoLoad = false;
    view_ = new motionview_test::TestView(frame_);
    const std::string path = folder_.File("view.c3d");
    loaded_ = motionview_test::WriteTrial(path, recipe) && view_->LoadShapeAndMotion(path, 0);
  }
  ~ViewWithTrial() { frame_->Destroy(); }
  bool Loaded() const { return loaded_; }
  myGLCanvas* View() { return view_; }
  shapeC3D* Trial() { return dynamic_cast<shapeC3D*>(view_->GetMainShape()); }
  wxString UndoLabel() { return view_->GetMainShape()->GetUndoLabel(); }
  int UndoCount() { return view_->GetUndoCount(); }

 private:
  motionview_test::Scratch folder_;
  motionview_test::ScratchConfig config_;
  motionview_test::RecordingFrame* frame_;
  motionview_test::TestView* view_ = nullptr;
  bool loaded_ = false;
};

}  // namespace curve_test
