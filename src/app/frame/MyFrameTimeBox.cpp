// The time box of the Time toolbar shows the time, the frame and the name of an event at that
// frame, which can be longer than the box. The box grows to the longest text it was given,
// taking the room from the frame slider beside it (ToolbarLayout.h); where the slider has no
// more to give, the box's tool tip shows the whole text.
#include <wx/aui/auibar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"
#include "app/frame/ToolbarLayout.h"

namespace {

// The box's width for its text, with the theme's frame and margins.
int NeededWidth(wxTextCtrl* box) {
  return box->GetSizeFromTextSize(box->GetTextExtent(box->GetValue()).x).x;
}

}  // namespace

void MyFrame::OnTimeTextChanged(wxCommandEvent& event) {
  event.Skip();
  if (!m_timeText || m_timeBoxFitPending) return;
  // Laid out again after the event that set the text (a key in the view, a playback step).
  if (NeededWidth(m_timeText) > m_timeText->GetSize().x || m_timeText->GetToolTip()) {
    m_timeBoxFitPending = true;
    CallAfter(&MyFrame::FitTimeBoxToText);
  }
}

void MyFrame::FitTimeBoxToText() {
  m_timeBoxFitPending = false;
  if (!m_timeText || !m_tbTime || !m_timeSlider) return;
  wxAuiToolBarItem* boxTool = m_tbTime->FindTool(kIdTimeText);
  wxAuiToolBarItem* sliderTool = m_tbTime->FindTool(kIdTimeSlider);
  if (!boxTool || !sliderTool) return;
  const int box = std::max(boxTool->GetMinSize().x, m_timeText->GetSize().x);
  const int slider = std::max(sliderTool->GetMinSize().x, m_timeSlider->GetSize().x);
  const TimeBarWidths widths = ::FitTimeBox(NeededWidth(m_timeText), box, slider);
  if (widths.box != box) {
    const int height = m_timeText->GetSize().y;
    m_timeText->SetMinSize(wxSize(widths.box, height));
    boxTool->SetMinSize(wxSize(widths.box, height));
    m_timeSlider->SetMinSize(wxSize(widths.slider, m_timeSlider->GetSize().y));
    sliderTool->SetMinSize(wxSize(widths.slider, sliderTool->GetMinSize().y));
    m_tbTime->Realize();
    wxAuiPaneInfo& pane = m_auiManager.GetPane(m_tbTime);
    if (pane.IsOk()) {
      pane.BestSize(m_tbTime->GetBestSize());
      m_auiManager.Update();
    }
  }
  if (widths.fits)
    m_timeText->UnsetToolTip();
  else
    m_timeText->SetToolTip(m_timeText->GetValue());
}
