// Deleting the current curve with the Delete key, and swapping the samples of two curves (or of
// the two markers of a six-curve marker plot) under one undo state of the page's view.
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cmath>
#include <vector>

#include "canvas/MotionView.h"
#include "plot/curves/AnalogCurves.h"
#include "plot/curves/MarkerAngle.h"
#include "plot/curves/MarkerCurve.h"
#include "plot/curves/MarkerDistance.h"
#include "plot/page/MyPlotC3D.h"

namespace {

constexpr int kDeleteKey = 127;

// What one shown value of the curve is in the trial (trial value = shown value x factor): the
// factor the write-back multiplies by, or for kinds that never write back the inverse of their
// display scaling. A swap passes values through it, so that two curves of different units or
// kinds exchange trial values instead of numbers that mean different things.
double TrialFactor(wxPlotCurve* curve) {
  double factor = 1;
  if (auto* marker = dynamic_cast<MyMarkerCurve*>(curve)) {
    factor = marker->GetScale();
    if (!marker->IsComputedPoint() && marker->GetUnit() > 0) factor /= marker->GetUnit();
  } else if (auto* analog = dynamic_cast<MyAnalogCurve*>(curve)) {
    factor = analog->GetScale();
  } else if (auto* distance = dynamic_cast<MyMarkerDistance*>(curve)) {
    factor = distance->GetScale();
  } else if (auto* angle = dynamic_cast<MyMarkerAngle*>(curve)) {
    factor = 1 / angle->GetScale();
  }
  return std::isfinite(factor) && factor != 0 ? factor : 1;
}

// The values of a curve of factor from as a curve of factor to shows them.
std::vector<double> Converted(const double* values, int count, double from, double to) {
  const double ratio = from / to;  // exactly 1 for equal factors: the values pass unchanged
  std::vector<double> out(values, values + count);
  for (double& v : out) v *= ratio;
  return out;
}

// Each curve takes the other's visible samples, from its first visible sample on and as many
// as its own visible range holds. Copying also leaves the samples on the system clipboard.
void ExchangeSamples(wxPlotCurve* a, wxPlotCurve* b) {
  a->CopyRange(false);
  b->CopyRange(false);
  int na = 0, nb = 0;
  const double* fromA = a->GetClipboardData(&na);
  const double* fromB = b->GetClipboardData(&nb);
  if (fromA && fromB) {
    const double fa = TrialFactor(a), fb = TrialFactor(b);
    const std::vector<double> intoA = Converted(fromB, nb, fb, fa);
    const std::vector<double> intoB = Converted(fromA, na, fa, fb);
    a->PasteData(nb, intoA.data(), false, false);
    b->PasteData(na, intoB.data(), false, false);
  }
  a->FreeClipboardData();
  b->FreeClipboardData();
  a->Rescale(true);
  b->Rescale(true);
}

}  // namespace

void MyPlotC3D::OnKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == kDeleteKey)
    DeleteCurrentCurve();
  else if (canvas)
    canvas->OnKeyDown(event);  // playback, camera and view keys work while a plot has the focus
}

void MyPlotC3D::DeleteCurrentCurve() {
  wxPlotCurve* current = GetCurrentCurve();
  if (!current) return;
  if (wxMessageBox(_("Delete current curve : ") + current->GetLabel(), _("Delete"),
                   wxYES_NO | wxICON_QUESTION) != wxYES)
    return;
  DeleteCurve(current);
  // From no selection the next curve is the second one left.
  m_current = nullptr;
  SelectNextCurve();
}

bool MyPlotC3D::CanSwapCurves() {
  const int n = GetCurveCount();
  if (n == 2) return true;
  if (n != 6) return false;
  for (wxPlotCurve* c : m_curves)
    if (c->GetTypeName() != "marker") return false;
  return true;
}

bool MyPlotC3D::SwapCurves() {
  bool swapped = false;
  if (GetCurveCount() == 2) {
    SaveUndoState(_("Swap Curves"));
    ExchangeSamples(m_curves[0], m_curves[1]);
    swapped = true;
  } else if (GetCurveCount() == 6) {
    SaveUndoState(_("Swap Markers"));
    for (int i = 0; i < 3; ++i) ExchangeSamples(m_curves[i], m_curves[i + 3]);
    swapped = true;
  }
  RefreshAll();
  return swapped;
}

bool MyPlotC3D::SaveUndoState(const wxString& label) {
  if (!canvas) return false;
  canvas->SetModified(true);
  return canvas->PushUndo(label);
}
