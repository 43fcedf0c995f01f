// The main frame's status bar: three fields that share the width and a fixed one of 130 pixels,
// and a progress gauge (id 300), hidden until a file load shows it, kept inside field 2.
//
// Three equal thirds cut a trial's description ("Markers : 26 - ... - rate 50 (fps)") on any
// screen, while the window size beside it needs little: when a text does not fit its third, a
// field whose text is short keeps just its text's width and the others share the rest. Where the
// texts need more, the fixed field gives up its room down to its own text, and the description
// stays whole before the others.
#pragma once

#include <wx/statusbr.h>

#include <array>

class wxGauge;

class MyStatusBar : public wxStatusBar {
 public:
  static constexpr int kGaugeId = 300;
  static constexpr int kGaugeField = 2;
  static constexpr int kFixedWidth = 130;

  explicit MyStatusBar(wxWindow* parent);
  wxGauge* GetGauge() const { return m_gauge; }

 protected:
  void DoUpdateStatusText(int number) override;

 private:
  void OnSize(wxSizeEvent& event);
  // The gauge inset by 2 pixels in its field.
  void PlaceGauge();
  // The field widths for the texts shown now; the gauge follows its field.
  void FitFields();
  // The widths for the three shared fields (-1 for a share of what is left) and the fixed one,
  // given the widths their texts need, the width of the bar less the fixed field and its width.
  static std::array<int, 4> FieldWidths(const std::array<int, 3>& needed, int available, int fixed);

  wxGauge* m_gauge;
  std::array<int, 4> m_widths;
};
