#include "app/panes/FoldPanelBar.h"

#include <wx/collpane.h>
#include <wx/sizer.h>

#include <algorithm>

wxFoldPanelBar::wxFoldPanelBar(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, int extraStyle)
    : wxScrolledWindow(parent, id, pos, size, style | wxVSCROLL, "wxFoldPanelBar"),
      m_extraStyle(extraStyle) {
  SetScrollRate(0, 10);
  SetSizer(new wxBoxSizer(wxVERTICAL));
  Bind(wxEVT_COLLAPSIBLEPANE_CHANGED, &wxFoldPanelBar::OnPanelChanged, this);
}

wxCollapsiblePane* wxFoldPanelBar::AddFoldPanel(const wxString& caption, bool collapsed) {
  auto* panel = new wxCollapsiblePane(this, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                                      wxCP_DEFAULT_STYLE | wxCP_NO_TLW_RESIZE);
  panel->GetPane()->SetSizer(new wxBoxSizer(wxVERTICAL));
  panel->Collapse(collapsed);
  m_panels.push_back(panel);
  m_captions.push_back(caption);
  Arrange();
  return panel;
}

void wxFoldPanelBar::AddFoldPanelWindow(wxCollapsiblePane* panel, wxWindow* window, int spaceAbove,
                                        int spaceLeft, int spaceRight) {
  wxSizer* sizer = panel->GetPane()->GetSizer();
  // The bar scrolls up and down only: a window wider than the bar would be cut at its right
  // edge, values and scroll bar with it. Its height stays what it asked for.
  window->SetMinSize(wxSize(0, window->GetMinSize().y));
  // A sizer item has one border for all its sides: the two sides' spaces are spacers of a row.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddSpacer(spaceLeft);
  row->Add(window, wxSizerFlags(1).Expand());
  row->AddSpacer(spaceRight);
  sizer->AddSpacer(spaceAbove);
  sizer->Add(row, wxSizerFlags().Expand());
  Arrange();
}

bool wxFoldPanelBar::IsExpanded(size_t index) const {
  return m_panels.at(index)->IsExpanded();
}

void wxFoldPanelBar::Expand(size_t index) {
  m_panels.at(index)->Expand();
  Arrange();
}

void wxFoldPanelBar::Collapse(size_t index) {
  m_panels.at(index)->Collapse();
  Arrange();
}

void wxFoldPanelBar::Arrange() {
  wxSizer* sizer = GetSizer();
  sizer->Clear(false);  // the panels stay; only their places are redone
  const bool toBottom = (m_extraStyle & wxFPB_COLLAPSE_TO_BOTTOM) != 0;
  for (wxCollapsiblePane* panel : m_panels)
    if (!toBottom || panel->IsExpanded()) sizer->Add(panel, wxSizerFlags().Expand());
  if (toBottom)
    for (wxCollapsiblePane* panel : m_panels)
      if (panel->IsCollapsed()) sizer->Add(panel, wxSizerFlags().Expand());
  FitInside();
  Layout();
}

bool wxFoldPanelBar::ShouldScrollToChildOnFocus(wxWindow* child) {
  if (!child) return false;
  const wxRect shown(ClientToScreen(wxPoint(0, 0)), GetClientSize());
  // A control squeezed into a narrow column may be left with no width (a grid's editor beside
  // its buttons): it stands where it was placed all the same.
  const wxSize size = child->GetSize();
  const wxRect placed(child->GetScreenPosition(), wxSize(std::max(size.x, 1), std::max(size.y, 1)));
  return !shown.Intersects(placed);
}

void wxFoldPanelBar::OnPanelChanged(wxCommandEvent& event) {
  Arrange();
  event.Skip();
}
