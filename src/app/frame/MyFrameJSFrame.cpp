// The main frame as the JavaScript host sees it (JSFrame): the "Log" page as its console and
// the "RunTime Errors" page as its error stream.
#include <wx/textctrl.h>

#include "app/frame/MyFrame.h"

void MyFrame::WriteJSConsole(const wxString& text) {
  if (m_logText) m_logText->AppendText(text);
}

void MyFrame::ShowJSConsoleEnd() {
  if (m_logText && m_logText->GetLastPosition() != 0)
    m_logText->ShowPosition(m_logText->GetLastPosition());
}

void MyFrame::WriteJSErrors(const wxString& text) {
  if (m_runTimeErrorText) m_runTimeErrorText->AppendText(text);
}
