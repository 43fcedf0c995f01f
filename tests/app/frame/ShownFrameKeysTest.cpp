// Keys pressed on the 3D view of the shown frame, through the display as a user types them:
// keys with Ctrl or Alt reach the menus, the view keeps its plain keys, and a key that a menu
// item and the view both have (F12) is the menu item's while it is enabled.
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <set>
#include <sstream>

#include "ShownFrameSupport.h"
#include "app/frame/CommandIds.h"

namespace apptest {
namespace {

class ShownFrameKeys : public ShownFrameTest {
 protected:
  // The camera as its text form writes it.
  static std::string CameraText(myGLCanvas* view) {
    std::ostringstream text;
    view->GetCamera()->WriteText(text);
    return text.str();
  }
  static std::vector<double> Orientation(shapeC3D* trial) {
    const TQuaternion& q = trial->GetOrientation();
    return {q.w, q.x, q.y, q.z};
  }
  // Presses the key on the focused view and lets the display deliver it until something came
  // of it (a command, or arrived() on what the view did); the ids of the menu commands it gave
  // the frame. The commands are taken here, so Exit closes nothing.
  template <class Arrived>
  std::vector<int> Press(myGLCanvas* view, int key, int modifiers, Arrived arrived) {
    std::vector<int> commands;
    const auto take = [&](wxCommandEvent& event) { commands.push_back(event.GetId()); };
    const std::vector<int> watched{kIdCopyToClipboard, wxID_COPY, wxID_EXIT, kIdFullScreen,
                                   kIdShowWorkspacePane, kIdNextEvent};
    for (int id : watched) frame->Bind(wxEVT_MENU, take, id);
    view->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == view; }));
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    WaitFor([&] { return !commands.empty() || arrived(); });
    for (int i = 0; i < 10; ++i) {  // anything more the key would bring
      wxYield();
      wxMilliSleep(10);
    }
    for (int id : watched) frame->Unbind(wxEVT_MENU, take, id);
    return commands;
  }
};

TEST_F(ShownFrameKeys, CtrlAndAltKeysReachTheMenusAndTheViewKeepsItsPlainKeys) {
  const std::string path = CopyWalkingSample();
  if (path.empty()) GTEST_SKIP() << "no sample data in " << VARODYN_SHARED_DATA;
  myGLCanvas* view = nullptr;
  shapeC3D* trial = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowAndOpen(path, view, trial));
  frame->Raise();
  ASSERT_TRUE(WaitFor([&] { return view->IsShownOnScreen(); }));
  frame->UpdateMenuState();

  struct Case {
    const char* what;
    int key, modifiers;
    std::vector<int> commands;  // what the menus were given
    bool cameraMoves, wireframe;
  } cases[] = {
      {"Ctrl+C copies the page", 'c', wxMOD_CONTROL, {kIdCopyToClipboard}, false, false},
      {"Alt+X exits", 'x', wxMOD_ALT, {wxID_EXIT}, false, false},
      {"Ctrl+W shows the workspace pane", 'w', wxMOD_CONTROL, {kIdShowWorkspacePane}, false,
       false},
      {"F12 is full screen", WXK_F12, wxMOD_NONE, {kIdFullScreen}, false, false},
      {"x turns the camera", 'x', wxMOD_NONE, {}, true, false},
      {"w draws wire frames", 'w', wxMOD_NONE, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string camera = CameraText(view);
    const std::vector<double> turned = Orientation(trial);
    const bool wireframe = view->GetWireframe();
    const auto viewActed = [&] {
      return CameraText(view) != camera || Orientation(trial) != turned ||
             view->GetWireframe() != wireframe;
    };
    EXPECT_EQ(Press(view, c.key, c.modifiers, viewActed), c.commands);
    EXPECT_EQ(CameraText(view) != camera, c.cameraMoves);
    EXPECT_EQ(Orientation(trial), turned);
    EXPECT_EQ(view->GetWireframe() != wireframe, c.wireframe);
  }

  // With the menu's item disabled, F12 is the view's: the trial turns a quarter about Z.
  wxMenuItem* fullScreen = frame->GetMenuBar()->FindItem(kIdFullScreen);
  ASSERT_NE(fullScreen, nullptr);
  fullScreen->Enable(false);
  const std::vector<double> before = Orientation(trial);
  const auto turnedNow = [&] { return Orientation(trial) != before; };
  EXPECT_TRUE(Press(view, WXK_F12, wxMOD_NONE, turnedNow).empty());
  fullScreen->Enable(true);
  EXPECT_NE(Orientation(trial), before);
}

}  // namespace
}  // namespace apptest
