// A bar of fold panels: captioned panels stacked from top to bottom, each of which folds away
// to its caption, in a window that scrolls when they do not fit. Each panel is a
// wxCollapsiblePane; the windows of a panel are children of its pane (GetPane()) and stack in
// the order they are added, as wide as the panel less their spacing, however wide they were
// made.
//
// A control that takes the focus scrolls into view only when none of it shows: one that the user
// clicked stays under the mouse, so that the next click lands where they aim.
//
// With the collapse-to-bottom option, folded panels move below the open ones (each group keeps
// the order the panels were added in), so that the open panels stay together at the top.
#pragma once

#include <wx/scrolwin.h>

#include <wx/string.h>

#include <vector>

class wxCollapsiblePane;

// Collapsed panels move to the bottom of the bar.
constexpr int wxFPB_COLLAPSE_TO_BOTTOM = 0x0001;

class wxFoldPanelBar : public wxScrolledWindow {
 public:
  // extraStyle: 0 or wxFPB_COLLAPSE_TO_BOTTOM.
  wxFoldPanelBar(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER,
                 int extraStyle = 0);

  // A new panel at the end of the bar.
  wxCollapsiblePane* AddFoldPanel(const wxString& caption, bool collapsed = false);
  // Adds window (a child of panel->GetPane()) below the panel's other windows, with the space
  // above, to the left and to the right of it.
  void AddFoldPanelWindow(wxCollapsiblePane* panel, wxWindow* window, int spaceAbove, int spaceLeft,
                          int spaceRight);

  size_t GetFoldPanelsCount() const { return m_panels.size(); }
  // In the order the panels were added.
  wxCollapsiblePane* GetFoldPanel(size_t index) const { return m_panels.at(index); }
  // The caption (GTK's pane does not answer it).
  wxString GetCaption(size_t index) const { return m_captions.at(index); }
  bool IsExpanded(size_t index) const;
  void Expand(size_t index);
  void Collapse(size_t index);
  int GetExtraStyle() const { return m_extraStyle; }

 protected:
  bool ShouldScrollToChildOnFocus(wxWindow* child) override;

 private:
  // Puts the panels in their places (the folded ones last with the option) and lays out.
  void Arrange();
  void OnPanelChanged(wxCommandEvent& event);

  int m_extraStyle;
  std::vector<wxCollapsiblePane*> m_panels;
  std::vector<wxString> m_captions;
};
