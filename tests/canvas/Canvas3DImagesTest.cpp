// Images of the 3D view in a real window: the render read into an image against the back buffer,
// the 640 x 480 TIFF dump, saving by extension (PPM by hand or through wx, PNG at 16 bits, BMP at
// 24), the save prompt, the clipboard and the screen grab.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../C3DFile/ScratchFolder.h"
#include "CanvasTestSupport.h"
#include "canvas/WindowDump.h"
#include "platform/gui/SaveFilePrompt.h"

using namespace canvastest;

namespace {

namespace fs = std::filesystem;

// Records the errors logged while it is installed.
class ErrorLog : public wxLog {
 public:
  ErrorLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~ErrorLog() override { wxLog::SetActiveTarget(previous_); }
  bool Has(const wxString& text, const char* function) const {
    for (const auto& [message, func] : errors)
      if (message == text && func == function) return true;
    return false;
  }
  std::vector<std::pair<wxString, wxString>> errors;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override {
    if (level == wxLOG_Error) errors.emplace_back(msg, info.func ? info.func : "");
  }

 private:
  wxLog* previous_;
};

wxString answer;  // what the replaced save prompt answers
wxString Answer(wxWindow*) {
  return answer;
}

}  // namespace

TEST(Canvas3DImages, RenderToImageDumpsAndSavesByExtension) {
  CanvasFrame f(641, 481, true);
  TestCanvas* c = f.canvas;
  ASSERT_EQ(c->GetClientSize(), wxSize(641, 481));

  wxImage even, odd;
  c->RenderToImage(&even, true);
  ASSERT_TRUE(even.IsOk());
  EXPECT_EQ(even.GetSize(), wxSize(640, 480));
  c->RenderToImage(&odd, false);
  ASSERT_TRUE(odd.IsOk());
  EXPECT_EQ(odd.GetSize(), wxSize(641, 481));

  // The image is the back buffer after a Render, top row first.
  const Pixels back = RenderAndRead(c);
  bool same = true;
  for (int y = 0; y < 481 && same; ++y)
    for (int x = 0; x < 641 && same; ++x) {
      const unsigned char* p = back.At(x, 480 - y);
      same = odd.GetRed(x, y) == p[0] && odd.GetGreen(x, y) == p[1] && odd.GetBlue(x, y) == p[2];
      if (!same) ADD_FAILURE() << "image pixel " << x << ", " << y << " differs";
    }
  EXPECT_TRUE(std::memcmp(even.GetData(), odd.GetData() + 641 * 3, 640 * 3) == 0)
      << "the even image is the lower-left 640 x 480 of the view";

  c3d_test::ScratchFolder dir;
  // The TIFF dump of the view: 3 x 307200 + 206 bytes, the top row first.
  ASSERT_TRUE(c->MakeCurrent());
  c->Render();
  ASSERT_TRUE(WindowDump(dir.File("view"), 640, 480, -5, false));
  const std::string tiff = dir.Read("view.tif");
  ASSERT_EQ(tiff.size(), 921806u);
  for (int x = 0; x < 640; ++x) {
    const unsigned char* p = back.At(x, 479);
    ASSERT_EQ(static_cast<unsigned char>(tiff[8 + 3 * x]), p[0]) << x;
    ASSERT_EQ(static_cast<unsigned char>(tiff[8 + 3 * x + 2]), p[2]) << x;
  }

  // A render size preset rescales the even image.
  c->renderSizePreset = 5;
  wxImage preset;
  c->RenderToImage(&preset, true);
  EXPECT_EQ(preset.GetSize(), wxSize(352, 240));
  c->renderSizePreset = 0;

  // PPM by hand: the 11-byte header, then the RGB bytes.
  wxImage two(2, 1, false);
  two.SetRGB(0, 0, 1, 2, 3);
  two.SetRGB(1, 0, 250, 251, 252);
  ASSERT_TRUE(c->WritePPM(two, dir.File("two.ppm")));
  EXPECT_EQ(dir.Read("two.ppm"), std::string("P6\n2 1\n255\n\x01\x02\x03\xfa\xfb\xfc", 17));
  EXPECT_FALSE(c->WritePPM(two, dir.File("no-folder/two.ppm")));

  // By extension: "ppm" through WritePPM, "PPM" through wx's library, which cannot save it
  // while its PNM handler is away. Each refusal says why.
  wxImageHandler* pnm = wxImage::FindHandler(wxBITMAP_TYPE_PNM);
  ASSERT_NE(pnm, nullptr);
  ASSERT_TRUE(wxImage::RemoveHandler(pnm->GetName()));
  {
    ErrorLog log;
    ASSERT_TRUE(c->DoSaveImage(dir.File("view.ppm"), two, true));
    EXPECT_EQ(dir.Read("view.ppm"), dir.Read("two.ppm"));
    EXPECT_FALSE(c->DoSaveImage(dir.File("view.PPM"), two, true));
    EXPECT_TRUE(log.Has("Unable to save " + dir.File("view.PPM") +
                            ": no image format of the extension \"PPM\" can write it",
                        "my3DCanvas::DoSaveImage"));
    EXPECT_FALSE(c->DoSaveImage(dir.File("no-folder/view.ppm"), two, true));
    EXPECT_TRUE(
        log.Has("Unable to save " + dir.File("no-folder/view.ppm") + ": No such file or directory",
                "my3DCanvas::DoSaveImage"));
  }
  wxImage::AddHandler(new wxPNMHandler);
  ASSERT_TRUE(c->DoSaveImage(dir.File("view.PPM"), two, true));
  const std::string wxPpm = dir.Read("view.PPM");
  EXPECT_EQ(wxPpm.substr(wxPpm.size() - 6), std::string("\x01\x02\x03\xfa\xfb\xfc", 6));

  ASSERT_TRUE(c->DoSaveImage(dir.File("view.png"), even, true));
  const std::string png = dir.Read("view.png");
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(png[24], 16) << "bit depth";
  EXPECT_EQ(png[25], 2) << "colour type: RGB";

  ASSERT_TRUE(c->DoSaveImage(dir.File("view.bmp"), even, true));
  const std::string bmp = dir.Read("view.bmp");
  ASSERT_GT(bmp.size(), 30u);
  EXPECT_EQ(bmp[28], 24) << "bits per pixel";
  wxImage loaded(dir.File("view.bmp"));
  ASSERT_TRUE(loaded.IsOk());
  EXPECT_EQ(loaded.GetRed(320, 10), even.GetRed(320, 10));
  EXPECT_EQ(loaded.GetBlue(320, 470), even.GetBlue(320, 470));

  {
    ErrorLog log;
    EXPECT_FALSE(c->DoSaveImage("", even, true));
    EXPECT_TRUE(log.errors.empty()) << "an empty name is refused without a message";
    EXPECT_FALSE(c->DoSaveImage(dir.File("no-folder/view.jpg"), even, true));
    EXPECT_TRUE(
        log.Has("Unable to save " + dir.File("no-folder/view.jpg") + ": No such file or directory",
                "my3DCanvas::DoSaveImage"));
    log.errors.clear();
    wxImage empty;
    EXPECT_FALSE(c->DoSaveImage(dir.File("empty.jpg"), empty, true));
    EXPECT_TRUE(log.Has("Unable to save " + dir.File("empty.jpg") + ": the view gave no image",
                        "my3DCanvas::DoSaveImage"));
  }
  EXPECT_FALSE(fs::exists(dir.File("empty.jpg")));

  // The save prompt: a cancel writes nothing, a given path saves the render.
  const auto count = [&] {
    return std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator());
  };
  const auto files = count();
  const SaveImagePrompt prompt = AskSaveImagePath;
  AskSaveImagePath = Answer;
  answer.clear();
  EXPECT_FALSE(c->SaveImageDialog("", false, true));
  EXPECT_EQ(count(), files);
  answer = dir.File("asked.jpg");
  EXPECT_TRUE(c->SaveImageDialog("", false, true));
  AskSaveImagePath = prompt;
  wxImage asked(dir.File("asked.jpg"));
  ASSERT_TRUE(asked.IsOk());
  EXPECT_EQ(asked.GetSize(), wxSize(640, 480));
  EXPECT_TRUE(c->SaveImageDialog(dir.File("given.png"), false, false));
  EXPECT_EQ(wxImage(dir.File("given.png")).GetSize(), wxSize(641, 481));

  // The program's own question, answered with a name typed without an extension and the BMP
  // filter: the file on disk carries the filter's extension.
  const SaveFileChooser dialog = SaveFileDialog();
  wxString shown;
  SaveFileDialog() = [&](const wxString&, const wxString&, const wxString&,
                         const wxString& wildcard, int, wxWindow*) {
    shown = wildcard;
    return SaveFileChoice{dir.File("typed"), 2};
  };
  EXPECT_TRUE(c->SaveImageDialog("", false, true));
  SaveFileDialog() = dialog;
  EXPECT_TRUE(shown.Contains("|BMP files (*.bmp)|*.bmp|"));
  EXPECT_FALSE(fs::exists(dir.File("typed")));
  EXPECT_EQ(wxImage(dir.File("typed.bmp"), wxBITMAP_TYPE_BMP).GetSize(), wxSize(640, 480));
}

TEST(Canvas3DImages, ClipboardHoldsTheGrabOrTheRenderAndTheGrabShowsTheView) {
  CanvasFrame f(641, 481, true);
  TestCanvas* c = f.canvas;
  c->GetPlaneColour()->visible = false;
  c->GetPlaneColour()->showAxis = false;

  wxBitmap grab;
  c->GrabWindowBitmap(&grab);
  ASSERT_TRUE(grab.IsOk());
  EXPECT_EQ(grab.GetSize(), c->GetSize());
  const wxImage grabbed = grab.ConvertToImage();
  SaveScreenshot(grabbed, "canvas3d_grab");
  const int cx = grab.GetWidth() / 2, cy = grab.GetHeight() / 2;
  EXPECT_NEAR(grabbed.GetRed(cx, cy), 51, 2);
  EXPECT_NEAR(grabbed.GetGreen(cx, cy), 76, 2);
  EXPECT_NEAR(grabbed.GetBlue(cx, cy), 128, 2);

  // The grab saved through the dialog's path.
  c3d_test::ScratchFolder dir;
  EXPECT_TRUE(c->SaveImageDialog(dir.File("grab.png"), true, true));
  const wxImage saved(dir.File("grab.png"));
  ASSERT_TRUE(saved.IsOk());
  EXPECT_EQ(saved.GetSize(), c->GetSize());
  EXPECT_NEAR(saved.GetBlue(cx, cy), 128, 2);

  // A later grab shows the view as it is then, not as the first grab saw it.
  c->GetBackgroundColour()[2] = 1;
  wxBitmap again;
  c->GrabWindowBitmap(&again);
  ASSERT_TRUE(again.IsOk());
  EXPECT_NEAR(again.ConvertToImage().GetBlue(cx, cy), 255, 2);

  const auto clipboardSize = [] {
    wxSize size;
    if (wxTheClipboard->Open()) {
      wxBitmapDataObject data;
      if (wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data))
        size = data.GetBitmap().GetSize();
      wxTheClipboard->Close();
    }
    return size;
  };
  ErrorLog log;
  c->CopyImage(false, false);
  EXPECT_EQ(clipboardSize(), c->GetSize());
  c->CopyImage(true, true);
  EXPECT_EQ(clipboardSize(), wxSize(640, 480));
  EXPECT_TRUE(log.errors.empty());
}
