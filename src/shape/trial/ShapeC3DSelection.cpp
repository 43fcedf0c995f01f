// How the trial answers the view's selection: its markers by id (index + 1), its body-model
// parts by 100000 + part, forwarded to the model. Also the edits made on selected markers:
// dragging them along an axis over the whole frame range and joining them into links.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/gl/C3DModel.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"
#include "shape/trial/TrialSamples.h"

namespace {

constexpr int kModelIds = 100000;

}  // namespace

int shapeC3D::IsSelected(int id) {
  if (!markers || id < 1 || id > std::min(markerCount, markerRecordCount)) return 0;
  return markers[id - 1].selectionOrder;
}

bool shapeC3D::IsHighlighted(int id) {
  if (!markers || id < 1 || id > std::min(markerCount, markerRecordCount)) return false;
  return markers[id - 1].highlighted;
}

void shapeC3D::Select(int order, int id, bool editable_) {
  const int count = std::min(markerCount, markerRecordCount);
  if (id < 0) {
    if (!markers) return;
    for (int m = 0; m < count; ++m) {
      markers[m].selectionOrder = 0;
      markers[m].editable = false;
    }
    if (model) model->ClearSelection();
  } else if (id >= kModelIds) {
    if (model) model->SelectObject(id, order, editable_);
  } else if (markers && id >= 1 && id <= count) {
    markers[id - 1].selectionOrder = order;
    markers[id - 1].editable = editable_;
  }
}

void shapeC3D::Highlight(bool on, int id) {
  if (!markers) return;
  const int count = std::min(markerCount, markerRecordCount);
  if (id < 0) {
    for (int m = 0; m < count; ++m) markers[m].highlighted = false;
  } else if (id >= 1 && id <= count) {
    markers[id - 1].highlighted = on;
  }
}

int shapeC3D::GetSelectionCount() {
  if (!markers) return 0;
  const int count = std::min(markerCount, markerRecordCount);
  return int(std::count_if(markers, markers + count,
                           [](const MarkerDisplay& r) { return r.selectionOrder != 0; }));
}

void shapeC3D::GetSelection(wxArrayInt& selection) {
  selection.Empty();
  const int n = GetSelectionCount();
  selection.Add(-1, n);
  const int count = markers ? std::min(markerCount, markerRecordCount) : 0;
  for (int m = 0; m < count; ++m) {
    const int k = markers[m].selectionOrder;
    // An order left above the count by a gap in the orders is not listed.
    if (k > 0 && k <= n) selection[k - 1] = m;
  }
  if (model && model->CountSelectedObjects() != 0) {
    // The parts in the order of their selection. Their orders continue those of the markers
    // (the view gives each new item the largest order + 1), so they are sorted here rather
    // than placed by order among the model's own parts, where a part selected after markers
    // would have no place.
    std::vector<std::pair<int, int>> parts;  // (order, part)
    wxArrayInt indices, orders;
    model->GetSelectedSegments(indices, orders);
    for (size_t k = 0; k < indices.size(); ++k) parts.emplace_back(orders[k], indices[k]);
    model->GetSelectedJoints(indices, orders);
    for (size_t k = 0; k < indices.size(); ++k)
      parts.emplace_back(orders[k], model->SegmentCount + indices[k]);
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& part : parts) selection.Add(kModelIds + part.second);
  }
}

int shapeC3D::GetMaxSelectionOrder() {
  int largest = 0;
  const int count = markers ? std::min(markerCount, markerRecordCount) : 0;
  for (int m = 0; m < count; ++m) largest = std::max(largest, markers[m].selectionOrder);
  if (model) largest += model->CountSelectedSegments() + model->CountSelectedJoints();
  return largest;
}

int shapeC3D::MapPickId(int id) {
  return id >= kModelIds && model ? model->GetObjectNumber(id) : id;
}

void shapeC3D::DragSelection(double dx, double dy, int handle) {
  if (handle < 0) return;
  dy = -dy;  // screen y grows downwards
  if (markers && data) {
    double d = std::sqrt(dx * dx + dy * dy);
    if ((dx < 0) != (dy < 0)) d = -d;
    const int count = std::min(markerCount, markerRecordCount);
    for (int m = 0; m < count; ++m)
      if (markers[m].editable) OffsetMarker(m, d, handle);
  }
  if (model) model->NudgeSegmentObjects(dx, dy, handle);
  modified = true;
}

bool shapeC3D::GetSelectionCentroid(float out[3]) {
  std::fill(out, out + 3, 0.0f);
  double sum[3] = {0, 0, 0};
  int n = 0;
  const int count = markers ? std::min(markerCount, markerRecordCount) : 0;
  for (int m = 0; m < count; ++m) {
    double raw[3];
    if (markers[m].selectionOrder == 0) continue;
    // A missing sample would pull the centre towards the invalid value (the origin).
    if (!trial_samples::Present(data, m, currentFrame, invalidValue, raw)) continue;
    for (int k = 0; k < 3; ++k) sum[k] += raw[k] / unitScale;
    ++n;
  }
  if (n > 0) {
    for (int k = 0; k < 3; ++k) out[k] = float(sum[k] / n);
    return true;
  }
  return model && model->GetSelectionCentre(out);
}

int shapeC3D::GetSelectedMarkers(wxArrayInt& selected, wxArrayInt& orders, bool clear,
                                 wxArrayString* files) {
  if (clear) {
    selected.Empty();
    orders.Empty();
    if (files) files->Empty();
  }
  int added = 0;
  const int count = markers ? std::min(markerCount, markerRecordCount) : 0;
  for (int m = 0; m < count; ++m) {
    if (markers[m].selectionOrder == 0) continue;
    selected.Add(m);
    orders.Add(markers[m].selectionOrder);
    if (files) files->Add(GetFileName());
    ++added;
  }
  return added;
}

void shapeC3D::OffsetMarker(int marker, double delta, int axis) {
  if (!data || !data->points || marker < 0 || marker >= markerCount) return;
  const int d = data->GetDimension();
  // A row of the marker's own: an axis past the trial's dimension would reach the next marker.
  if (axis < 0 || axis > 2 || axis >= d) return;
  const int row = marker * d + axis;
  paths.Forget(marker);
  Matrix2D& points = *data->points;
  const int last = std::min(lastFrame, points.GetCols() - 1);
  for (int f = std::max(firstFrame, 0); f <= last; ++f) {
    double raw[3];
    // The whole sample decides: a present coordinate equal to the invalid value still moves.
    if (!trial_samples::Present(data, marker, f, invalidValue, raw)) continue;
    data->SetCoordinate(marker, axis, f, points.Get(row, f) + delta);
  }
}

bool shapeC3D::IsMarkerValid(int marker, int frame) {
  double raw[3];
  if (!data || marker < 0 || marker >= markerCount) return false;
  return trial_samples::Present(data, marker, frame, invalidValue, raw);
}

void shapeC3D::AppendLinks(const wxArrayInt& list, bool link) {
  if (list.IsEmpty()) return;
  if (!structure) structure = new wxStructure(nullptr, markerCount, invalidValue);
  structure->AppendLinkArray(list, link, false);
  structure->SetMarkerStyles(markers);
}
