// A motion view for the benchmarks that adopts a trial built in memory, with its time range.
#pragma once

#include "canvas/MotionView.h"
#include "shape/Object3D.h"

class BenchView : public myGLCanvas {
 public:
  explicit BenchView(wxWindow* parent) : myGLCanvas(parent, wxID_ANY) {}
  void Adopt(object3D* shape) {
    mainShape = shape;
    firstTime = shape->GetFirstFrame() * shape->GetFramePeriod();
    lastTime = shape->GetLastFrame() * shape->GetFramePeriod();
  }
};
