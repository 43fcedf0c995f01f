// The whole page as a table on the clipboard: one column per curve (its visible samples from the
// first visible one on), tab-separated, with the optional header, time columns and events
// column of the plot/plot_copy_* options. Numbers are printed with '.' whatever the locale.
#include <wx/intl.h>

#include <algorithm>
#include <vector>

#include "platform/Numbers.h"
#include "plot/ClipboardText.h"
#include "plot/PlotSettings.h"
#include "plot/curves/MyCurve.h"
#include "plot/page/MyPlotC3D.h"

namespace {

// What the table takes of one curve.
struct Column {
  wxString label;
  double rate = 0;
  int first = 0, last = -1, count = 0;
  const double* y = nullptr;

  int Length() const { return last - first + 1; }
  // Seconds from the curve's start (index first + row) or from its first visible sample
  // (row): nothing past the last visible sample, nor for a curve without rate.
  wxString Time(int row, bool absolute) const {
    if (first + row > last || rate <= 0) return wxString();
    return Number((absolute ? first + row : row) / rate);
  }
  // The sample, or one blank once the curve's samples run out.
  wxString Cell(int row) const {
    const int k = first + row;
    return y && k >= 0 && k < count ? Number(y[k]) : wxString(" ");
  }
  static wxString Number(double v) { return wxString::FromUTF8(platform::FormatC("%g", v)); }
};

Column ColumnOf(wxPlotCurve* curve) {
  Column column;
  column.label = curve->GetLabel();
  column.first = curve->GetFirstIndex();
  column.last = curve->GetLastIndex();
  if (MyCurve* c = dynamic_cast<MyCurve*>(curve)) {
    column.rate = c->GetRate();
    column.count = c->GetCount();
    column.y = c->GetYData();
  }
  return column;
}

}  // namespace

void MyPlotC3D::CopyToClipboard() {
  if (m_curves.empty()) return;
  const PlotOptions& options = PlotProgramOptions();
  std::vector<Column> columns;
  for (wxPlotCurve* curve : m_curves) columns.push_back(ColumnOf(curve));
  const int n = static_cast<int>(columns.size());
  int rows = 0;
  bool sameRate = true;
  for (const Column& column : columns) {
    rows = std::max(rows, column.Length());
    sameRate = sameRate && column.rate == columns[0].rate;
  }
  const bool events = options.copyEvents && GetEventCount() > 0;
  // With one rate the first column's absolute time serves every curve; otherwise each further
  // curve gets its own time column, counted from its first visible sample.
  const bool ownTimes = options.copyTime && !sameRate;

  wxString text;
  if (options.copyHeader) {
    wxString header = options.copyTime ? _("Time (s)") : wxString();
    for (int j = 0; j < n; ++j) {
      if (!header.empty()) header += "\t";
      header += columns[j].label;
      if (!options.copyTime)
        header += "(" + wxString::FromUTF8(platform::FormatC("%.1f", columns[j].rate)) + " Hz)";
      else if (ownTimes && j + 1 < n)
        header += "\t" + _("Time (s)");
    }
    if (events) header += "\t" + _("Events");
    text += header + "\n";
  }
  for (int r = 0; r < rows; ++r) {
    if (options.copyTime) text += columns[0].Time(r, true) + "\t";
    for (int j = 0; j < n; ++j) {
      text += columns[j].Cell(r);
      if (j + 1 == n) break;
      if (ownTimes) text += "\t" + columns[j + 1].Time(r, false);
      text += "\t";
    }
    if (events) {
      text += "\t ";
      const int frame = columns[0].first + r;
      for (int e = 0; e < GetEventCount(); ++e) {
        if (m_eventFrames[e] == frame) {
          text += m_eventLabels[e];
          break;
        }
      }
    }
    if (r + 1 < rows) text += "\n";
  }
  PutTextOnClipboard(text);
}
