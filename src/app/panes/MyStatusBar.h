// The main frame's status bar: three fields that share the width and a fixed one of 130 pixels,
// and a progress gauge (id 300), hidden until a file load shows it, kept inside field 2.
#pragma once

#include <wx/statusbr.h>

class wxGauge;

class MyStatusBar : public wxStatusBar {
 public:
  static constexpr int kGaugeId = 300;
  static constexpr int kGaugeField = 2;

  explicit MyStatusBar(wxWindow* parent);
  wxGauge* GetGauge() const { return m_gauge; }

 private:
  void OnSize(wxSizeEvent& event);
  // The gauge inset by 2 pixels in its field.
  void PlaceGauge();

  wxGauge* m_gauge;
};
