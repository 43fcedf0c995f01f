// The 3D view and the video page stay drawn behind the modal dialogs of the commands, in a window
// of 1024 x 768 without a window manager: while the dialog is up, what the screen shows of the
// page around it is what it showed before, the walk's markers and plates among it, and once the
// dialog is moved off the page the page shows whole again.
#include <wx/aui/auibook.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <filesystem>
#include <functional>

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

// The bright pixels of the view outside `covered`: the markers and the plates, which are lighter
// than the background, the floor's black lines and the axes.
int SceneAround(const wxImage& image, const wxRect& area, const wxRect& covered) {
  int scene = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      scene += !covered.Contains(area.x + x, area.y + y) &&
               image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) > 400;
  return scene;
}

class ShownFrameBehindDialogs : public ShownFrameTest {
 protected:
  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  }

  // The command's first dialog looked at over the page: the page around it as before, and the
  // page whole once the dialog stands aside over the side panes. The scene's pixels counted
  // around the dialog, and before it came up.
  void ExpectDrawnBehind(int command, wxWindow* page, int* sceneAround, int* sceneBefore) {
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
            .SaveFile(wxString::Format("%s/behind-%d.png", folder, command), wxBITMAP_TYPE_PNG);
    });
    Send(command);
    EXPECT_EQ(looks.looked, 1);
  }

  std::string walk;
};

// Ctrl+A's event dialog and New Model's first question over the view of the walk: most of the
// markers and plates stay in sight around the dialog.
TEST_F(ShownFrameBehindDialogs, TheViewStaysDrawnBehindTheCommandsDialogs) {
  ShowFrame(wxSize(1024, 768));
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
TEST_F(ShownFrameBehindDialogs, TheVideoPageStaysDrawnBehindADialog) {
  ShowFrame(wxSize(1024, 768));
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

}  // namespace
}  // namespace apptest
