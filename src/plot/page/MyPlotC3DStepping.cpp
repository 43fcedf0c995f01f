// Stepping of the motion plot page: every curve of a marker, analog or model page moves to the
// next (+1) or previous (-1) point, channel, segment or joint of its own trial, wrapping at either
// end, or reloads the same one (0). Curves are never added or deleted here.
#include "canvas/MotionView.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/AnalogRows.h"
#include "plot/curves/MarkerCurve.h"
#include "plot/curves/ModelCurve.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/page/TrialLabels.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_labels;

namespace {

// index + step, wrapped into 0 .. count - 1.
int Wrap(int index, int count) {
  return index < 0 ? count - 1 : index >= count ? 0 : index;
}

}  // namespace

void MyPlotC3D::StepMarkerCurves(int step) {
  if (plotKind != kPlotMarker) return;
  MyMarkerCurve* last = nullptr;
  for (wxPlotCurve* c : m_curves) {
    if (c->GetTypeName() != "marker") continue;
    auto* curve = static_cast<MyMarkerCurve*>(c);
    shapeC3D* source = curve->GetSource();
    if (!source || !source->data) continue;
    TC3DData* trial = source->data;
    const int point = Wrap(curve->GetMarker() + step, trial->GetNumPoints());
    const int component = curve->GetComponent();
    const double scale = PointScale(trial, point);
    unitScale = scale;
    curve->LoadMarker(source, point, component, scale);
    if (component < 4)
      curve->SetLabel(PointLabel(trial, point) +
                      MarkerSuffix(curve->GetDerivativeOrder(), component));
    last = curve;
  }
  if (last)
    SetPageTitle(PointLabel(last->GetSource()->data, last->GetMarker()) +
                 OrderSuffix(last->GetDerivativeOrder()));
  ReadEvents();
  RefreshAll();
}

void MyPlotC3D::StepAnalogCurves(int step) {
  if (plotKind != kPlotAnalog) return;
  // The channels to load from the first curve's trial are copied out of its matrix a few at a
  // time.
  shapeC3D* first = nullptr;
  std::vector<int> rows;
  for (wxPlotCurve* c : m_curves) {
    if (c->GetTypeName() != "analog") continue;
    auto* curve = static_cast<MyAnalogCurve*>(c);
    shapeC3D* source = curve->GetSource();
    if (!source || !source->data || (first && source != first)) continue;
    first = source;
    rows.push_back(Wrap(curve->GetChannel() + step, source->data->GetChannelCount()));
  }
  const AnalogRows copied(first ? first->data->analog : nullptr, rows);
  wxString title;
  for (wxPlotCurve* c : m_curves) {
    if (c->GetTypeName() != "analog") continue;
    auto* curve = static_cast<MyAnalogCurve*>(c);
    shapeC3D* source = curve->GetSource();
    if (!source || !source->data) continue;
    TC3DData* trial = source->data;
    const int channel = Wrap(curve->GetChannel() + step, trial->GetChannelCount());
    const wxString label = ChannelLabel(trial, channel + 1);
    curve->LoadChannel(source, channel, 1);
    curve->SetLabel(label);
    title << label << " ";
  }
  if (!title.empty()) SetPageTitle(title);
  ReadEvents();
  RefreshAll();
}

void MyPlotC3D::StepModelCurves(int step) {
  if (plotKind != kPlotModel) return;
  titleBuffer.clear();
  for (wxPlotCurve* c : m_curves) {
    if (c->GetTypeName() != "model_graph") continue;
    auto* curve = static_cast<MyModelCurve*>(c);
    shapeC3D* source = curve->GetSource();
    if (!source) continue;
    curve->Step(source, step);
    if (titleBuffer.empty()) titleBuffer = curve->GetQuantityTitle();
  }
  if (!titleBuffer.empty()) SetPageTitle(titleBuffer);
  ReadEvents();
  RefreshAll();
}
