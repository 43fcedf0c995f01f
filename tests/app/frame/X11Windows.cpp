/*
 * Looks at and drives the desktop from outside the toolkit, through Xlib and child processes.
 * Window lookups walk the server's tree from the root and match on titles, so they find windows of
 * other processes too. The window manager's life is tracked by its process id together with the
 * property it sets on the root window: starting waits for that property, stopping waits until it
 * no longer names a live window. Failures come back as false, -1 or an empty value, and a failed
 * manager start also leaves its reason in `m_why`.
 */
#include "X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <chrono>
#include <thread>

extern char** environ;

namespace apptest {
namespace {

// A connection of its own for each call: the toolkit's stays untouched.
class Connection {
 public:
  // XOpenDisplay(nullptr) takes the display from the DISPLAY variable and gives null when it
  // cannot connect, so callers check get() first.
  Connection() : m_display(XOpenDisplay(nullptr)) {}
  ~Connection() {
    if (m_display) XCloseDisplay(m_display);
  }
  // A copy would close the same display twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* get() const { return m_display; }

 private:
  Display* m_display;
};

// Prefers the UTF-8 title and falls back to the older WM_NAME property; a window with neither
// gives an empty string.
std::string TitleOf(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length is counted in 32-bit units, so 1024 reads up to 4096 bytes of title.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Depth first under `parent`, the top of each stack first: a manager puts the program's
// window inside a frame of its own.
Window FindTitled(Display* display, Window parent, const std::string& title) {
  // XQueryTree fills in the root and the parent whether wanted or not; only the children are used
  // here.
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  // XQueryTree lists children from bottom to top, so counting down meets the topmost first. With
  // three children the order is 2, 1, 0, and the test before the decrement keeps the unsigned
  // index from wrapping when there are none.
  for (unsigned int i = count; i-- > 0 && !found;) {
    XWindowAttributes attributes;
    // Skipping a window that is not viewable also skips its subtree, which loses nothing: a window
    // is viewable only if its ancestors are mapped.
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    found = TitleOf(display, children[i]) == title ? children[i]
                                                   : FindTitled(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

// The first title of a window inside a manager's frame, depth first.
std::string TitledChild(Display* display, Window parent) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return std::string();
  std::string title;
  for (unsigned int i = count; i-- > 0 && title.empty();) {
    // A child's own title wins over those of its descendants, and the loop ends at the first one
    // that is not empty.
    title = TitleOf(display, children[i]);
    if (title.empty()) title = TitledChild(display, children[i]);
  }
  if (children) XFree(children);
  return title;
}

}  // namespace

// Xlib's default handler ends the process on a protocol error; this one lets the failed request
// simply return 0.
static int IgnoreError(Display*, XErrorEvent*) { return 0; }

// True only if the root window names a check window and that window still exists.
bool WindowManagerAnnounced() {
  Connection connection;
  Display* display = connection.get();
  if (!display) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window check = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && count == 1)
    check = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  if (!check) return false;
  // A manager that ended may leave the property behind; its window goes with it.
  XSync(display, False);
  // The handler is process-wide, so it is swapped for as short a time as possible. The sync before
  // it delivers earlier errors to the old handler, and the one after the query keeps late errors
  // from reaching it.
  const auto previous = XSetErrorHandler(IgnoreError);
  XWindowAttributes attributes;
  const bool alive = XGetWindowAttributes(display, check, &attributes) != 0;
  XSync(display, False);
  XSetErrorHandler(previous);
  return alive;
}

// Runs `program` with a fresh home and without the settings that would lead it back to the current
// user's folders. Returns the child's process id, which the caller has to wait for, or -1. An
// empty output path leaves that stream shared with this process.
pid_t StartAsNewUser(const std::string& program, const std::string& home,
                     const std::vector<std::string>& arguments, const std::string& standardOutput,
                     const std::string& standardError) {
  std::vector<std::string> variables{"HOME=" + home};
  // The compared prefix includes the equals sign for HOME, so a variable such as HOMEPAGE passes,
  // while XDG_ drops the whole family, XDG_CONFIG_HOME included.
  for (char** v = environ; *v; ++v)
    if (std::strncmp(*v, "HOME=", 5) != 0 && std::strncmp(*v, "XDG_", 4) != 0 &&
        std::strncmp(*v, "GDK_GL=", 7) != 0)
      variables.push_back(*v);
  std::vector<char*> environment;
  // Pointers are taken only once `variables` is complete, since a later push_back could move the
  // strings; `words` below follows the same order.
  for (std::string& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!standardOutput.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, standardOutput.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!standardError.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, standardError.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting errno, and does not search PATH, so
  // `program` must be a path.
  const int failed =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Calling it again while the manager runs is harmless and returns true at once.
bool WindowManager::Start() {
  if (m_pid > 0) return true;
  // Only one manager can hold a screen, so a foreign one is reported and left running.
  if (WindowManagerAnnounced()) {
    m_why = "another window manager runs on this display";
    return false;
  }
  char program[] = "openbox";
  char noSession[] = "--sm-disable";
  char* arguments[] = {program, noSession, nullptr};
  if (posix_spawnp(&m_pid, program, nullptr, nullptr, arguments, environ) != 0) {
    m_pid = -1;
    m_why = "openbox is not installed (scripts/install-deps installs it)";
    return false;
  }
  // It announces itself once it manages the screen; the count is a hang guard only.
  for (int wait = 0; wait < 1000; ++wait) {
    if (WindowManagerAnnounced()) return true;
    int status = 0;
    // WNOHANG polls without blocking. A match also reaps the child, so the id is cleared to keep
    // Stop from signalling a process that may have reused it.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      m_why = "openbox ended at its start";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After at least ten seconds of waiting (1000 times 10 ms) the child is still alive and must be
  // ended here.
  Stop();
  m_why = "openbox did not take the screen";
  return false;
}

void WindowManager::Stop() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  // Blocks until the child is gone, so no zombie is left and its id stays valid up to this point.
  waitpid(m_pid, &status, 0);
  m_pid = -1;
  // The server may drop the check window a little after the process ends; without this wait, a
  // Start right after could take the leftover for another manager.
  for (int wait = 0; wait < 500 && WindowManagerAnnounced(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Gives the window's inner area in screen coordinates, without the manager's frame, or an empty
// rectangle if no visible window has exactly this title.
wxRect TitledWindowRect(const std::string& title) {
  Connection connection;
  Display* display = connection.get();
  if (!display) return wxRect();
  const Window root = DefaultRootWindow(display);
  const Window window = FindTitled(display, root, title);
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display, window, &attributes)) return wxRect();
  int x = 0, y = 0;
  Window child = 0;
  // The position in `attributes` is relative to the parent, which may be the manager's frame, so
  // the window's origin is translated to the root instead.
  XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
  return wxRect(x, y, attributes.width, attributes.height);
}

// Titles run from the topmost window down; windows without a title, inside or out, are left out.
std::vector<std::string> StackedTitles() {
  std::vector<std::string> titles;
  Connection connection;
  Display* display = connection.get();
  if (!display) return titles;
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
    return titles;
  // The list runs from the bottom of the stack up.
  for (unsigned int i = count; i-- > 0;) {
    XWindowAttributes attributes;
    // Menus, tooltips and a manager's own windows place themselves.
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable || attributes.override_redirect)
      continue;
    std::string title = TitleOf(display, children[i]);
    // Under a manager the top-level window is often an untitled frame, with the program's window
    // and its title further in.
    if (title.empty()) title = TitledChild(display, children[i]);
    if (!title.empty()) titles.push_back(title);
  }
  if (children) XFree(children);
  return titles;
}

// Moves the pointer to `at`, then presses `key`, or the left button when `key` is null: (10, 20)
// and null run "xdotool mousemove 10 20 click 1". It does not wait, so true means only that the
// tool was started.
bool AnswerOnScreen(const wxPoint& at, const char* key) {
  std::string program = "xdotool", move = "mousemove", x = std::to_string(at.x),
              y = std::to_string(at.y), action = key ? "key" : "click", what = key ? key : "1";
  char* arguments[] = {program.data(), move.data(), x.data(), y.data(),
                       action.data(),  what.data(), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, "xdotool", nullptr, nullptr, arguments, environ) == 0;
}

// Asks the window to close as a manager's close button does. True means the request was sent; the
// program may still show a question or stay open.
bool CloseTitledWindow(const std::string& title) {
  Connection connection;
  Display* display = connection.get();
  if (!display) return false;
  const Window window = FindTitled(display, DefaultRootWindow(display), title);
  if (!window) return false;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  return true;
}

}  // namespace apptest
