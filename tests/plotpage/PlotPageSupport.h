// What the plot-page tests share: small trials written as C3D files (named points and channels,
// events of both kinds, a unit of choice), a hidden motion view on a recording frame that opens
// them, and the pages made on it, deleted before the view.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "MotionViewSupport.h"
#include "plot/PlotSettings.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace plotpage_test {

using motionview_test::RecordingFrame;
using motionview_test::Scratch;
using motionview_test::ScratchConfig;
using motionview_test::TestView;

// The view with its current time open, to put it where no frame lies.
class PageView : public TestView {
 public:
  using myGLCanvas::currentTime;
  using TestView::TestView;
};

struct ExtendedEvent {
  int frame;
  std::string label;
  int context;
};

// Points P0, P1, ... and channels C1, C2, ...; every value is known in closed form.
struct PageTrial {
  int markers = 3;
  int frames = 20;
  float rate = 100;
  int channels = 0;
  int samplesPerFrame = 2;
  std::string unit = "mm";
  std::vector<std::pair<int, std::string>> events;  // header events: frame, label
  std::vector<ExtendedEvent> extendedEvents;
  std::string pointPrefix = "P";  // the label of point p is prefix + p
};

// Coordinate d of point p at frame f, in the trial's unit.
inline double PointValue(int p, int f, int d) {
  return 100.0 * (p + 1) + 10.0 * d + f;
}
// Sample i of channel c (0-based).
inline double ChannelValue(int c, int i) {
  return 0.5 * (c + 1) * i;
}

inline bool WritePageTrial(const std::string& path, const PageTrial& recipe) {
  TDataFile trial(recipe.markers, recipe.frames, recipe.rate, recipe.channels,
                  recipe.samplesPerFrame, 3);
  for (int p = 0; p < recipe.markers; ++p) {
    const std::string label = recipe.pointPrefix + std::to_string(p);
    trial.SetPointInfo(label.c_str(), p, recipe.unit.c_str(), nullptr);
    for (int f = 0; f < recipe.frames; ++f)
      for (int d = 0; d < 3; ++d) trial.points->Set(p * 3 + d, f, PointValue(p, f, d));
  }
  for (int c = 0; c < recipe.channels; ++c) {
    const std::string label = "C" + std::to_string(c + 1);
    trial.SetChannelInfo(label.c_str(), c, "V", nullptr);
    for (int i = 0; i < trial.analog->cols; ++i) trial.analog->Set(c, i, ChannelValue(c, i));
  }
  for (const auto& e : recipe.events)
    if (!trial.AddEvent(e.first, e.second.c_str())) return false;
  for (const auto& e : recipe.extendedEvents)
    if (!trial.AddExtendedEvent(e.frame, e.label.c_str(), e.context, 0, false)) return false;
  return trial.SaveAs(path.c_str(), kTypeC3D);
}

// A hidden motion view on a recording frame, with the configuration on a scratch file.
class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions = PlotProgramOptions();
    savedColours = PlotClassColours();
    config = std::make_unique<ScratchConfig>(folder);
    frame = new RecordingFrame;
    frame->SetClientSize(640, 480);
    view = new PageView(frame, wxSize(200, 150));
    view->ShowButtons(false);
    view->SetMainFrame(frame);
  }
  void TearDown() override {
    for (MyPlotC3D* page : pages) delete page;
    pages.clear();
    delete frame;
    config.reset();
    PlotProgramOptions() = savedOptions;
    PlotClassColours() = savedColours;
  }

  std::string Path(const std::string& name) { return folder.File(name); }
  // Writes the trial and opens it as the view's main shape.
  shapeC3D* Open(const std::string& name, const PageTrial& recipe = PageTrial()) {
    if (!WritePageTrial(Path(name), recipe) || !view->LoadShapeAndMotion(Path(name), 0))
      return nullptr;
    return dynamic_cast<shapeC3D*>(view->GetMainShape());
  }
  // Writes the trial and adds it to the view.
  shapeC3D* Add(const std::string& name, const PageTrial& recipe = PageTrial()) {
    if (!WritePageTrial(Path(name), recipe) || !view->AddShape(Path(name), 0)) return nullptr;
    return dynamic_cast<shapeC3D*>(view->FindShape(Path(name)));
  }
  MyPlotC3D* Keep(MyPlotC3D* page) {
    pages.push_back(page);
    return page;
  }
  // The three page constructors, each page kept for deletion.
  MyPlotC3D* MultiPlot(const wxArrayInt& points, const wxArrayInt& channels, int order,
                       const wxString& file = wxString()) {
    return Keep(new MyPlotC3D(frame, view, points, channels, Files(points.size(), file),
                              Files(channels.size(), file), order));
  }
  MyPlotC3D* ModelPlot(int segment, int second, int joint, int code,
                       const wxString& file = wxString()) {
    return Keep(new MyPlotC3D(frame, view, segment, second, joint, code, file));
  }
  MyPlotC3D* MarkerPlot(const wxArrayInt& items, int order, bool xy, bool distance,
                        const wxString& file = wxString()) {
    return Keep(new MyPlotC3D(frame, view, false, items, Files(1, file), order, xy, distance));
  }

  static wxArrayString Files(size_t count, const wxString& name) {
    wxArrayString files;
    for (size_t i = 0; i < count; ++i) files.Add(name);
    return files;
  }
  static wxArrayInt Items(std::initializer_list<int> values) {
    wxArrayInt items;
    for (int v : values) items.Add(v);
    return items;
  }
  static std::vector<std::string> Labels(MyPlotC3D* page) {
    std::vector<std::string> labels;
    for (int i = 0; i < page->GetCurveCount(); ++i)
      labels.push_back(page->GetCurve(i)->GetLabel().utf8_string());
    return labels;
  }
  static std::vector<std::string> Types(MyPlotC3D* page) {
    std::vector<std::string> types;
    for (int i = 0; i < page->GetCurveCount(); ++i)
      types.push_back(page->GetCurve(i)->GetTypeName().utf8_string());
    return types;
  }

  Scratch folder;
  std::unique_ptr<ScratchConfig> config;
  RecordingFrame* frame = nullptr;
  PageView* view = nullptr;
  std::vector<MyPlotC3D*> pages;
  PlotOptions savedOptions;
  PlotColours savedColours;
};

}  // namespace plotpage_test
