// Modal dialogs as wide as their titles need in a window manager's title bar, read back from the
// display server: the toolkit's message box of a short question under a long title, and a
// narrow dialog of the program's own. The question "A model already exists" showed its title
// "Create a new model" as "Create ...w model".
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <string>

#include "../../support/ModalBoxesFail.h"
#include "X11Windows.h"
#include "app/dialogs/WholeTitles.h"
#include "platform/gui/TitleBarWidth.h"

namespace apptest {
namespace {

// The width the display server gives the dialog's window once the events of showing it are
// handled; then the dialog is closed.
int ShownWidth(wxDialog& dialog, const std::string& title) {
  int width = 0, ticks = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (TitledWindowRect(title).IsEmpty() || ++ticks < 5) return;
    width = TitledWindowRect(title).width;
    timer.Stop();
    if (!CloseTitledWindow(title)) dialog.EndModal(wxID_CANCEL);
  });
  timer.Start(50);
  const LetModalWindowsShow shows;
  dialog.ShowModal();
  return width;
}

TEST(WholeTitles, ADialogIsAsWideAsItsTitleNeeds) {
  KeepTitlesWhole();
  const std::string title = "Create a new model";
  {
    SCOPED_TRACE("the toolkit's message box");
    wxMessageDialog box(nullptr, "A model already exists\nDelete current model?", title,
                        wxYES_NO | wxICON_QUESTION);
    EXPECT_GE(ShownWidth(box, title), TitleBarWidth(title));
  }
  {
    SCOPED_TRACE("a dialog of the program's own");
    wxDialog dialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(120, 80));
    EXPECT_GE(ShownWidth(dialog, title), TitleBarWidth(title));
  }
}

}  // namespace
}  // namespace apptest
