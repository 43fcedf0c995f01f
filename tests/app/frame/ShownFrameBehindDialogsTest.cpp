// The 3D view and the video page stay drawn behind the modal dialogs of the commands, in a window
// of 1024 x 768 and of 1280 x 1024 without a window manager: while the dialog is up, what the
// screen shows of the page around it is what it showed before, the walk's markers and plates
// among it, and once the dialog is moved off the page the page shows whole again. A dialog sits
// where the toolkit centres it, over the middle of the window: a view whose own middle lay there
// would have the dialog over the subject it frames, and look emptied behind it.
#include <wx/aui/auibook.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "../../support/ModalBoxesFail.h"
#include "DecodedVideo.h"
#include "ShownFrameSupport.h"
#include "app/frame/CommandIds.h"
#include "app/StandIns.h"
#include "app/pages/VideoPage.h"
#include "movie/VideoCodecInfo.h"
#include "movie/VideoFileWriter.h"

namespace apptest {
namespace {

// Looks at the screen from inside each modal loop once the dialog is up, then cancels it.
class LookInsideModals : public wxModalDialogHook {
 public:
  explicit LookInsideModals(std::function<void(wxDialog*)> look) : look_(std::move(look)) {
    Register();
  }
  ~LookInsideModals() override { Unregister(); }
  int looked = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    dialog->CallAfter([this, dialog] {
      ++looked;
      look_(dialog);
      dialog->EndModal(wxID_CANCEL);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  std::function<void(wxDialog*)> look_;
  LetModalWindowsShow shown_;  // these dialogs run their own modal loops
};

// The pixels of `now` that differ from `before` outside `covered` (both grabs of `area`).
int ChangedAround(const wxImage& before, const wxImage& now, const wxRect& area,
                  const wxRect& covered) {
  int changed = 0;
  for (int y = 0; y < before.GetHeight(); ++y)
    for (int x = 0; x < before.GetWidth(); ++x) {
      if (covered.Contains(area.x + x, area.y + y)) continue;
      changed += before.GetRed(x, y) != now.GetRed(x, y) ||
                 before.GetGreen(x, y) != now.GetGreen(x, y) ||
                 before.GetBlue(x, y) != now.GetBlue(x, y);
    }
  return changed;
}

// The pixels of the walk's markers and plates outside `covered`: bright and coloured (cyan),
// lighter than the background, the floor's black lines and the axes, and not grey like the
// view's buttons, which would outweigh them.
int SceneAround(const wxImage& image, const wxRect& area, const wxRect& covered) {
  int scene = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
      scene += !covered.Contains(area.x + x, area.y + y) && r + g + b > 400 &&
               std::max({r, g, b}) - std::min({r, g, b}) > 60;
    }
  return scene;
}

// The window's size is the test's parameter.
class ShownFrameBehindDialogs : public ShownFrameTest,
                                public ::testing::WithParamInterface<wxSize> {
 protected:
  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  }

  // The command's first dialog looked at over the page: the page around it as before, and the
  // page whole once the dialog stands aside over the side panes. The scene's pixels counted
  // around the dialog, and before it came up.
  void ExpectDrawnBehind(int command, wxWindow* page, int* sceneAround, int* sceneBefore) {
    // A dialog that comes up under the pointer shows the tooltip of the control there, over
    // the page beside it: the pointer waits in the window's corner on the screen, off the page.
    const wxRect shown = frame->GetScreenRect().Intersect(wxRect(wxGetDisplaySize()));
    wxUIActionSimulator().MouseMove(shown.GetRight() - 2, shown.GetBottom() - 2);
    Settle();
    const wxRect area = page->GetScreenRect();
    const wxImage before = GrabScreen(area);
    *sceneBefore = SceneAround(before, area, wxRect());
    LookInsideModals looks([&](wxDialog* dialog) {
      Settle();
      const wxRect covered = dialog->GetScreenRect();
      ASSERT_TRUE(area.Intersects(covered)) << "the dialog is not over the page";
      const wxImage during = GrabScreen(area);
      EXPECT_EQ(ChangedAround(before, during, area, covered), 0);
      *sceneAround = SceneAround(during, area, covered);
      dialog->Move(frame->GetScreenRect().GetRight() - dialog->GetSize().x, area.y);
      Settle();
      ASSERT_FALSE(area.Intersects(dialog->GetScreenRect()));
      // What the move uncovered is drawn, as a paint of the whole page draws it now (a
      // command may have changed what the page shows before its dialog came up).
      const wxImage aside = GrabScreen(area);
      page->Refresh();
      page->Update();
      Settle();
      EXPECT_EQ(ChangedAround(GrabScreen(area), aside, area, wxRect()), 0) << "drawn in part";
      if (const char* folder = std::getenv("VARODYN_SCREENSHOTS"))
        GrabScreen(frame->GetScreenRect())
            .SaveFile(wxString::Format("%s/behind-%d-%dx%d.png", folder, command, GetParam().x,
                                       GetParam().y),
                      wxBITMAP_TYPE_PNG);
    });
    Send(command);
    EXPECT_EQ(looks.looked, 1);
  }

  std::string walk;
};

// Ctrl+A's event dialog and New Model's first question over the view of the walk: most of the
// markers and plates stay in sight around the dialog.
TEST_P(ShownFrameBehindDialogs, TheViewStaysDrawnBehindTheCommandsDialogs) {
  ShowFrame(GetParam());
  walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
  Settle();
  myGLCanvas* view = frame->GetSelectedCanvas();
  ASSERT_TRUE(view);
  for (int command : {kIdAddExtendedEvent, kIdNewModel}) {
    SCOPED_TRACE(command);
    int around = 0, before = 0;
    ExpectDrawnBehind(command, view, &around, &before);
    EXPECT_GT(before, 100);
    EXPECT_GT(around, before / 2);
    Settle();
  }
}

// A video wider than the page behind Ctrl+A's dialog, drawn double-buffered or straight: the
// strips above and below the picture are the page's too.
TEST_P(ShownFrameBehindDialogs, TheVideoPageStaysDrawnBehindADialog) {
  ShowFrame(GetParam());
  walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
  const std::string video = scratch + "/Eb015pi.avi";
  {
    CVideoFileWriter writer;
    ASSERT_TRUE(writer.Open(wxString::FromUTF8(video), FourCC('M', 'J', 'P', 'G'), 25,
                            wxSize(128, 48)));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(writer.WriteFrame(movie_test::IndexPicture(i, 128, 48)));
  }
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
  frame->m_use_internal_player = true;
  frame->OpenVideoFiles(wxString::FromUTF8(video));
  wxAuiNotebook* book = frame->GetViewsBook();
  ASSERT_EQ(book->GetPageCount(), 2u);
  auto* page = dynamic_cast<CMovieView*>(book->GetPage(1));
  ASSERT_TRUE(page);
  page->GoToFrame(77);
  const int saved = PendingProgramOptions().movieDoubleBuffer;
  for (int buffered : {1, 0}) {
    SCOPED_TRACE(buffered ? "double-buffered" : "straight");
    PendingProgramOptions().movieDoubleBuffer = buffered;
    page->Refresh();
    Settle();
    int around = 0, before = 0;
    ExpectDrawnBehind(kIdAddExtendedEvent, page, &around, &before);
  }
  PendingProgramOptions().movieDoubleBuffer = saved;
}

INSTANTIATE_TEST_SUITE_P(, ShownFrameBehindDialogs,
                         ::testing::Values(wxSize(1024, 768), wxSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace apptest
