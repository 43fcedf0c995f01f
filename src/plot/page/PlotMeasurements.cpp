// The page's measurements of one curve: statistics of its visible samples, the value picked at
// the cursor, and the cursor texts the frame shows. Numbers are printed with '.' whatever the
// locale: they are read back from the clipboard and the values list by other programs.
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/MotionView.h"
#include "model/MyStatistics.h"
#include "platform/Numbers.h"
#include "plot/ClipboardText.h"
#include "plot/SelectedValues.h"
#include "plot/curves/MyCurve.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Spans of values below this show their values in "%g" form: three decimals would hide them.
constexpr double kSmallSpan = 0.01;

wxString Format(const char* format, double a) {
  return wxString::FromUTF8(platform::FormatC(format, a));
}
wxString Format(const char* format, double a, double b) {
  return wxString::FromUTF8(platform::FormatC(format, a, b));
}
wxString Format(const char* format, double a, double b, double c) {
  return wxString::FromUTF8(platform::FormatC(format, a, b, c));
}
// A translated line of three numbers.
wxString FormatLine(const wxString& format, double a, double b, double c) {
  return wxString::FromUTF8(platform::FormatC(format.utf8_str(), a, b, c));
}

// The curve with samples behind a plot curve, or null (no curve, the placeholder).
MyCurve* WithSamples(wxPlotCurve* curve) {
  MyCurve* c = dynamic_cast<MyCurve*>(curve);
  return c && c->HasSamples() ? c : nullptr;
}

// Moments, range and median of values, as the statistics message and clipboard show them.
struct Summary {
  double mean = 0, sdev = 0, var = 0, min = 0, max = 0, median = 0;
};

Summary Summarise(const std::vector<double>& values) {
  MyStatistics statistics;
  statistics.SetData(values.data(), static_cast<int>(values.size()));
  Summary s;
  double adev = 0, skew = 0, curt = 0, halfIndex = 0;
  statistics.GetMoments(s.mean, adev, s.sdev, s.var, skew, curt);
  statistics.GetRange(s.min, s.max, halfIndex);
  s.median = statistics.Median();
  return s;
}

// "[label] " or nothing.
wxString LabelPrefix(wxPlotCurve* curve) {
  const wxString label = curve->GetLabel();
  return label.empty() ? wxString() : "[" + label + "] ";
}

}  // namespace

void MyPlotC3D::ShowStatistics(wxPlotCurve* curve) {
  MyCurve* c = WithSamples(curve);
  if (!c) return;
  const int first = std::max(c->GetFirstIndex(), 0);
  const int last = std::min(c->GetLastIndex(), c->GetCount() - 1);
  const int n = last - first + 1;
  if (n <= 2) return;
  // The samples as stored: the zeros of a marker curve's gaps count as values.
  const double* y = c->GetYData();
  const std::vector<double> values(y + first, y + last + 1);

  const double step = c->GetTimeStep();
  double slopeSum = 0;
  double slopeMin = (values[1] - values[0]) / step, slopeMax = slopeMin;
  for (int i = 0; i + 1 < n; ++i) {
    const double s = static_cast<float>((values[i + 1] - values[i]) / step);
    slopeSum += s;
    slopeMin = std::min(slopeMin, s);
    slopeMax = std::max(slopeMax, s);
  }
  const Summary ys = Summarise(values);

  wxString message =
      FormatLine(_("MeanY : %.3f,\tSDY : %.3f,\tVarY : %.3f\n"), ys.mean, ys.sdev, ys.var) +
      FormatLine(_("MinY : %.3f,\tMaxY : %.3f,\tMedY : %.3f\n"), ys.min, ys.max, ys.median) +
      FormatLine(_("Mean slope : %.3f,\tMin slope : %.3f,\tMax slope : %.3f\n"), slopeSum / (n - 1),
                 slopeMin, slopeMax);
  const char* kNumbers = "%.3f\t%.3f\t%.3f\n";
  wxString numbers = Format(kNumbers, ys.mean, ys.sdev, ys.var) +
                     Format(kNumbers, ys.min, ys.max, ys.median) +
                     Format(kNumbers, slopeSum / (n - 1), slopeMin, slopeMax);
  if (IsXYPlot() && c->GetXData()) {
    const double* x = c->GetXData();
    const Summary xs = Summarise(std::vector<double>(x + first, x + last + 1));
    message +=
        FormatLine(_("MeanX : %.3f,\tSDX : %.3f,\tVarX : %.3f\n"), xs.mean, xs.sdev, xs.var) +
        FormatLine(_("MinX : %.3f,\tMaxX : %.3f,\tMedX : %.3f\n"), xs.min, xs.max, xs.median);
    numbers +=
        Format(kNumbers, xs.mean, xs.sdev, xs.var) + Format(kNumbers, xs.min, xs.max, xs.median);
  }
  // A clipboard that cannot be opened loses the numbers, not the message.
  PutTextOnClipboard(numbers);
  wxMessageBox(message, _("Information"), wxOK | wxICON_INFORMATION);
}

void MyPlotC3D::AddValue(wxPlotCurve* curve) {
  MyCurve* c = WithSamples(curve);
  if (!c || !c->GetSource()) return;
  wxArrayString& lines = SelectedValues();
  wxString line;
  if (lines.empty()) {
    NewValueLine(curve);
  } else {
    line = lines.Last();
    if (line.length() > 1) line += "\t";
  }
  const double t = GetCursorTime();
  const double sample = std::floor(c->GetRate() * t + 0.5);
  if (!(sample >= c->GetFirstIndex() && sample <= c->GetLastIndex())) return;
  const int i = static_cast<int>(sample);
  if (i < 0 || i >= c->GetCount()) return;

  wxString name = wxFileName(c->GetSource()->GetFileName()).GetName() + "." + c->GetLabel();
  name.Replace(" ", "_");
  const wxString value = c->HasX() && c->GetXData()
                             ? Format("%.3f\t%g\t%g", t, c->GetXData()[i], c->GetYData()[i])
                             : Format("%.3f\t%g", t, c->GetYData()[i]);
  lines.Last() = line + name + "\t" + value;
}

void MyPlotC3D::NewValueLine(wxPlotCurve* /*curve*/) {
  SelectedValues().Add(wxString());
}

wxString MyPlotC3D::GetCursorText() {
  wxPlotCurve* c = GetCurrentCurve();
  if (!c) return wxString();
  const double t = canvas ? canvas->GetCurrentTime() : GetCursorTime();
  if (c->GetTypeName() == "dummy") return Format("%.3f (s)", t);
  const double span = std::fabs(c->m_endY - c->m_startY);
  const double y = c->GetYAtTime(t);
  if (c->HasX()) {
    const double x = c->GetXAtTime(t);
    return LabelPrefix(c) +
           Format(span <= kSmallSpan ? "%.3f (s) %.3f %g" : "%.3f (s) %.3f %.3f", t, x, y);
  }
  return LabelPrefix(c) + Format(span < kSmallSpan ? "%.3f (s)  %g" : "%.3f (s)  %.3f", t, y);
}

wxString MyPlotC3D::GetCurveCursorText(wxPlotCurve* curve) {
  if (!curve) return wxString();
  const double t = canvas ? canvas->GetCurrentTime() : GetCursorTime();
  const double span = std::fabs(curve->m_endY - curve->m_startY);
  return LabelPrefix(curve) +
         Format(span < kSmallSpan ? "%.3f (s)  %g" : "%.3f (s)  %.3f", t, curve->GetYAtTime(t));
}
