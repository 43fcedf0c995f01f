#include "app/panes/MyStatusBar.h"

#include <wx/gauge.h>

MyStatusBar::MyStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE, "statusBar") {
  static const int widths[] = {-1, -1, -1, 130};
  SetFieldsCount(4, widths);
  m_gauge = new wxGauge(this, kGaugeId, 0, wxDefaultPosition, wxDefaultSize,
                        wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "gauge");
  m_gauge->SetRange(100);
  m_gauge->Hide();
  Bind(wxEVT_SIZE, &MyStatusBar::OnSize, this);
  PlaceGauge();
}

void MyStatusBar::OnSize(wxSizeEvent& event) {
  PlaceGauge();
  event.Skip();
}

void MyStatusBar::PlaceGauge() {
  wxRect field;
  if (!GetFieldRect(kGaugeField, field)) return;
  field.Deflate(2);
  m_gauge->SetSize(field);
}
