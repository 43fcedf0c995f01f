// The frame on the screen, for the tests that read its pixels back. The screen is shared by
// every window of the display, so these tests run alone (see CMakeLists.txt). With
// VARODYN_SCREENSHOT set to a file name, the grab is kept there.
#pragma once

#include <wx/image.h>
#include <wx/utils.h>

#include <cstdlib>
#include <utility>

#include "AppTestSupport.h"
#include "canvas/ScreenGrab.h"

namespace apptest {

class ShownFrameTest : public FrameTest {
 protected:
  // Builds the frame 1000 x 700 at the top left of the screen and shows it.
  void ShowFrame() {
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"x", "0"},
                                     {"y", "0"},
                                     {"w", "1000"},
                                     {"h", "700"},
                                     {"IsMaximized", "0"}})
      Store(key, value);
    MakeFrame();
    frame->Show();
  }

  // Lets the shown frame settle and reads its pixels from the screen; `area` is where it lies.
  wxImage GrabFrame() {
    for (int i = 0; i < 50 && !frame->IsShownOnScreen(); ++i) wxYield();
    for (int i = 0; i < 10; ++i) {
      frame->wxFrame::Update();
      wxYield();
      wxMilliSleep(20);
    }
    area = frame->GetScreenRect();
    const wxImage image = GrabScreen(area);
    if (const char* file = std::getenv("VARODYN_SCREENSHOT"))
      image.SaveFile(file, wxBITMAP_TYPE_PNG);
    return image;
  }

  wxRect area;
};

}  // namespace apptest
