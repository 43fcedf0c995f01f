// Modal dialogs kept within the screen where no window manager places them: a dialog asked for
// larger than the screen and partly off it, and the toolkit's own file chooser, read back from
// the display server.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/timer.h>

#include <string>

#include "../../support/ModalBoxesFail.h"
#include "X11Windows.h"
#include "app/dialogs/DialogsOnScreen.h"

namespace apptest {
namespace {

TEST(DialogsOnScreen, AWindowIsFittedIntoTheAreaTheLeastWay) {
  const wxRect area(0, 30, 1024, 738);  // a panel along the top
  const struct {
    const char* what;
    wxRect window, fitted;
  } cases[] = {
      {"inside", {100, 100, 400, 300}, {100, 100, 400, 300}},
      {"off the top left", {-50, -20, 400, 300}, {0, 30, 400, 300}},
      {"past the bottom right", {800, 600, 400, 300}, {624, 468, 400, 300}},
      {"larger than the area", {-10, 0, 1200, 900}, {0, 30, 1024, 738}},
      {"wider only", {200, 100, 1100, 300}, {0, 100, 1024, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FittedInto(c.window, area), c.fitted);
  }
}

// Shows the dialog modally, and reads where the display server has its window once the events
// of showing it are handled; then closes it.
wxRect ShownRect(wxDialog& dialog, const std::string& title) {
  wxRect shown;
  wxTimer timer;
  int ticks = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (++ticks < 10) return;
    shown = TitledWindowRect(title);
    timer.Stop();
    dialog.EndModal(wxID_CANCEL);
  });
  timer.Start(50);
  const LetModalWindowsShow shows;
  dialog.ShowModal();
  return shown;
}

TEST(DialogsOnScreen, ADialogLargerThanTheScreenIsPulledInsideItWithoutAWindowManager) {
  if (WindowManagerAnnounced()) GTEST_SKIP() << "a window manager places the dialogs here";
  KeepDialogsOnScreen();
  const wxRect screen = wxDisplay(0u).GetClientArea();
  const wxSize large(screen.width + 300, screen.height + 200);
  {
    SCOPED_TRACE("a dialog of the program's own");
    wxDialog dialog(nullptr, wxID_ANY, "Larger than the screen", wxPoint(-100, -60), large);
    const wxRect shown = ShownRect(dialog, "Larger than the screen");
    ASSERT_FALSE(shown.IsEmpty()) << "the dialog was not found on the display";
    EXPECT_TRUE(screen.Contains(shown)) << shown.x << ", " << shown.y << ", " << shown.width
                                        << " x " << shown.height;
  }
  {
    SCOPED_TRACE("the toolkit's file chooser");
    wxFileDialog dialog(nullptr, "Open a trial", wxString(), wxString(), "*.c3d", wxFD_OPEN);
    dialog.SetSize(wxRect(wxPoint(-100, -60), large));
    const wxRect shown = ShownRect(dialog, "Open a trial");
    ASSERT_FALSE(shown.IsEmpty()) << "the dialog was not found on the display";
    EXPECT_TRUE(screen.Contains(shown)) << shown.x << ", " << shown.y << ", " << shown.width
                                        << " x " << shown.height;
  }
}

}  // namespace
}  // namespace apptest
