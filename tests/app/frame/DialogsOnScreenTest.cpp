// Modal dialogs kept within the screen where no window manager places them: a dialog asked for
// larger than the screen and partly off it, and the toolkit's own file chooser, read back from
// the display server.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <string>
#include <vector>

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

// A message box raises the window it belongs to as it opens. Over a question already open on
// the main window (a script's, when the run's warning comes), that window then covered the
// question once the box was gone, and took no clicks while the question waited: where no window
// manager keeps dialogs above their windows, the question is on top again and takes the click
// on its button; with a manager, as it places them.
// (A suite of its own: it starts a window manager and clicks, on a display of its own.)
TEST(DialogsStacked, AQuestionStaysAboveTheMainWindowAfterABoxOverIt) {
  KeepDialogsOnScreen();
  WindowManager manager;
  for (bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "openbox" : "no window manager");
    if (managed && !manager.Start()) {
      ADD_FAILURE() << "no window manager: " << manager.why();
      continue;
    }
    wxFrame main(nullptr, wxID_ANY, "Main window under test", wxPoint(0, 0), wxSize(900, 700));
    main.Show();
    for (int i = 0; i < 50 && TitledWindowRect("Main window under test").IsEmpty(); ++i) {
      wxYield();
      wxMilliSleep(10);
    }
    wxMessageDialog question(&main, "Are both sides measured?", "Question under test", wxYES_NO);
    std::vector<std::string> afterBox;
    bool boxShown = false, clicked = false, forced = false;
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      const wxRect rect = TitledWindowRect("Question under test");
      if (rect.IsEmpty()) return;
      ++ticks;
      if (!boxShown && ticks == 5) {
        boxShown = true;
        timer.Stop();
        wxMessageDialog box(&main, "Unable to keep the step for undo", "Box under test", wxOK);
        wxTimer closing;
        closing.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
          if (!TitledWindowRect("Box under test").IsEmpty()) CloseTitledWindow("Box under test");
        });
        closing.Start(100);
        box.ShowModal();
        closing.Stop();
        timer.Start(20);
      } else if (boxShown && ticks == 20) {
        afterBox = StackedTitles();
        // Yes is the right half of the bottom row.
        clicked = AnswerOnScreen(rect.GetPosition() + wxPoint(rect.width * 3 / 4, rect.height - 12),
                                 nullptr);
      } else if (ticks == 300) {
        forced = true;
        CloseTitledWindow("Question under test");
      }
    });
    timer.Start(20);
    int answer = 0;
    {
      const LetModalWindowsShow shows;
      answer = question.ShowModal();
    }
    timer.Stop();
    EXPECT_TRUE(boxShown);
    ASSERT_TRUE(clicked) << "xdotool is missing";
    ASSERT_FALSE(afterBox.empty());
    EXPECT_EQ(afterBox.front(), "Question under test")
        << "the windows, the top first: " << testing::PrintToString(afterBox);
    EXPECT_FALSE(forced) << "the click did not reach the question";
    EXPECT_EQ(answer, wxID_YES);
  }
}

}  // namespace
}  // namespace apptest
