#include "app/panes/MyStatusBar.h"

#include <wx/gauge.h>

#include <algorithm>

namespace {

// The text's margins and the field's border on both sides, with room for the last letter.
constexpr int kTextPadding = 16;
// Needs are taken in steps of this width, so that the fields do not move each time the text
// beside them changes a little (the name of the marker under the mouse, the window's size).
constexpr int kWidthStep = 40;

}  // namespace

MyStatusBar::MyStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE, "statusBar"),
      m_widths{-1, -1, -1, kFixedWidth} {
  SetFieldsCount(4, m_widths.data());
  m_gauge = new wxGauge(this, kGaugeId, 0, wxDefaultPosition, wxDefaultSize,
                        wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "gauge");
  m_gauge->SetRange(100);
  m_gauge->Hide();
  Bind(wxEVT_SIZE, &MyStatusBar::OnSize, this);
  PlaceGauge();
}

std::array<int, 4> MyStatusBar::FieldWidths(const std::array<int, 3>& needed, int available,
                                            int fixed) {
  std::array<int, 4> widths{-1, -1, -1, fixed};
  const auto widest = std::max_element(needed.begin(), needed.end());
  if (*widest * 3 <= available) return widths;  // every text fits its third
  std::array<bool, 3> kept{false, false, false};
  int left = available, sharing = 3;
  // Too long together: the trial's description stays whole, its rate at the end; the window size
  // (or a marker's name) and the file name share what it leaves.
  if (needed[0] + needed[1] + needed[2] > available) {
    widths[2] = std::min(needed[2], available);
    kept[2] = true;
    left -= widths[2];
    --sharing;
  }
  // A field that needs less than an equal share of what is left keeps its need; the others share
  // the rest, each cut alike when it is short.
  for (bool changed = true; changed && sharing > 0;) {
    changed = false;
    for (int i = 0; i < 3; ++i) {
      if (kept[i] || needed[i] * sharing > left) continue;
      kept[i] = changed = true;
      widths[i] = needed[i];
      left -= needed[i];
      --sharing;
    }
  }
  // All fit: the widest text takes what is left over.
  if (sharing == 0) widths[widest - needed.begin()] = -1;
  return widths;
}

void MyStatusBar::DoUpdateStatusText(int number) {
  FitFields();
  // Until the bar has its size (a trial opened at start-up, before the window manager has
  // placed the window) a field's rectangle is empty or of negative size, and redrawing it asks
  // the toolkit for an invalid region. The text is kept all the same, and the bar is drawn
  // whole once it is sized.
  wxRect field;
  if (!GetFieldRect(number, field) || field.width <= 0 || field.height <= 0) return;
  wxStatusBar::DoUpdateStatusText(number);
}

void MyStatusBar::OnSize(wxSizeEvent& event) {
  FitFields();
  PlaceGauge();
  event.Skip();
}

void MyStatusBar::FitFields() {
  if (GetFieldsCount() != 4) return;
  const auto need = [this](int field) {
    const wxString text = GetStatusText(field);
    return text.Strip(wxString::both).empty() ? 0 : GetTextExtent(text).x + kTextPadding;
  };
  std::array<int, 3> exact, stepped;
  for (int i = 0; i < 3; ++i) {
    exact[i] = need(i);
    stepped[i] = (exact[i] + kWidthStep - 1) / kWidthStep * kWidthStep;
  }
  const auto total = [](const std::array<int, 3>& n) { return n[0] + n[1] + n[2]; };
  // The fixed field, mostly empty (it shows a time with the time code only), gives up what the
  // others need down to its own text.
  // The fields lie left of the size grip, which the bar of a window that is not maximised shows.
  const int width = GetClientSize().x - (ShowsSizeGrip() ? GetSizeGripRect().width : 0);
  const int fixed = std::max(need(3), std::min(kFixedWidth, width - total(exact)));
  // The steps only where every text still fits with them: on a narrow bar they would cut a text
  // that its exact width leaves whole.
  const int available = width - fixed;
  const std::array<int, 3>& needed = total(stepped) <= available ? stepped : exact;
  const std::array<int, 4> widths = FieldWidths(needed, available, fixed);
  if (widths == m_widths) return;
  m_widths = widths;
  SetStatusWidths(4, m_widths.data());
  PlaceGauge();
  Refresh();
}

void MyStatusBar::PlaceGauge() {
  wxRect field;
  if (!GetFieldRect(kGaugeField, field)) return;
  field.Deflate(2);
  m_gauge->SetSize(field);
}
