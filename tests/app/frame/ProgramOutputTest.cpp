// The program as a user starts it from a terminal, on the walking sample: nothing reaches the
// terminal's standard output at its start, while the trial plays or when the window closes;
// what the program has to say is in its Log page.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramStart.h"
#include "X11Windows.h"
#include "canvas/ScreenGrab.h"

namespace apptest {
namespace {

// The title of the program's main window once it is mapped, or empty.
std::string MainWindowTitle() {
  for (const std::string& title : StackedTitles())
    if (title.rfind("Varodyn", 0) == 0) return title;
  return std::string();
}

// Whether the process has ended, waiting up to about `tenths` tenths of a second (a hang guard).
bool Ended(pid_t pid, int tenths) {
  for (int wait = 0; wait < tenths; ++wait) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    wxMilliSleep(100);
  }
  return false;
}

bool SameImages(const wxImage& a, const wxImage& b) {
  return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3,
                    b.GetData());
}

// The toolkit's warnings and criticals ("Gtk-CRITICAL **: ...", "dconf-WARNING **: ...") in
// what the program wrote.
std::vector<std::string> ToolkitWarnings(const std::string& said) {
  std::vector<std::string> found;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);)
    if (line.find("Gtk-") != std::string::npos || line.find("GLib-") != std::string::npos ||
        line.find("dconf-") != std::string::npos)
      found.push_back(line);
  return found;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// With a window manager and without: nothing on standard output, and no warning of the toolkit
// on standard error (openbox's frame extents once made the first layout of the window a 2 pixels
// wide one, too narrow for the menu bar; the file chooser's settings, with no session bus to
// keep them, were refused by the desktop's settings store at each change).
TEST(ProgramOutput, NothingOnTheTerminalAtStartPlayAndClose) {
  const std::filesystem::path sample =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "the shared samples are missing";
  WindowManager manager;
  for (bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "openbox" : "no window manager");
    if (managed && !manager.Start()) {
      ADD_FAILURE() << "no window manager: " << manager.why();
      continue;
    }
    char folder[] = "/tmp/varodyn-output-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string scratch = folder, home = scratch + "/home", trial = scratch + "/Eb015pi.c3d",
                      output = scratch + "/stdout.txt", errors = scratch + "/stderr.txt";
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::copy_file(sample, trial);
    // The window as a new user gets it (maximised), and no question about the file
    // associations.
    ASSERT_TRUE(wxFFile(wxString::FromUTF8(home + "/.config/Varodyn.conf"), "w")
                    .Write("[environment]\ncheck_associations=0\n"));

    const pid_t pid = StartAsNewUser(VARODYN_PROGRAM, home, {trial}, output, errors);
    ASSERT_GT(pid, 0);
    std::string title;
    for (int wait = 0; wait < 300 && title.empty(); ++wait) {
      wxMilliSleep(100);
      title = MainWindowTitle();
    }
    bool played = false, closed = false;
    if (!title.empty()) {
      // The trial drawn and the window settled (the same picture half a second apart; the
      // count is a hang guard only, for a slow sanitized build on a loaded machine).
      wxRect window = TitledWindowRect(title);
      wxImage before = GrabScreen(window);
      for (int wait = 0; wait < 30; ++wait) {
        wxMilliSleep(500);
        window = TitledWindowRect(title);
        const wxImage now = GrabScreen(window);
        const bool settled = SameImages(before, now);
        before = now;
        if (settled && wait >= 2) break;
      }
      // Space in the view plays, and again stops; the view and the time box change meanwhile.
      const wxPoint view = window.GetPosition() + wxPoint(window.width / 2, window.height / 3);
      AnswerOnScreen(view, "space");
      for (int wait = 0; wait < 30 && !played; ++wait) {
        wxMilliSleep(250);
        played = !SameImages(before, GrabScreen(window));
      }
      AnswerOnScreen(view, "space");
      wxMilliSleep(500);
      // The file chooser opened and closed: it writes its settings as it goes.
      AnswerOnScreen(view, "ctrl+o");
      wxMilliSleep(2500);
      AnswerOnScreen(view, "Escape");
      wxMilliSleep(1000);
      closed = CloseTitledWindow(title) && Ended(pid, 300);
    }
    if (!closed) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }

    const std::string said = FileText(output), warned = FileText(errors);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    ASSERT_FALSE(title.empty()) << "the program showed no window";
    EXPECT_TRUE(played) << "the trial did not play";
    EXPECT_TRUE(closed) << "the window did not close";
    EXPECT_EQ(said, "") << "the program wrote on the terminal";
    EXPECT_EQ(ToolkitWarnings(warned), std::vector<std::string>()) << warned;
  }
}

}  // namespace
}  // namespace apptest
