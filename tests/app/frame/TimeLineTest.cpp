// The time line drawn into a memory bitmap and probed by its pixels, and driven by synthetic
// mouse and key events. A 700 x 100 control has a 660 x 60 track; over a 264-frame trial that is
// 2.5 pixels per frame, frame f at x = 20 + round(2.5 f), the lanes centred at y = 30 (Left),
// 50 (Right) and 70 (the rest), and icons of size 6.
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AppTestSupport.h"
#include "C3DFile/DataFile.h"
#include "app/panes/CTimeLine.h"
#include "app/panes/TimeLineScale.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

namespace apptest {
namespace {

const wxColour kBackground(64, 64, 64), kTrack(96, 96, 96), kRange(0, 0, 155), kBand(0, 0, 200),
    kCursor(0, 255, 255), kRed(255, 0, 0), kGreen(0, 255, 0), kYellow(255, 255, 0),
    kGrey(128, 128, 128);

class TimeLine : public FrameWithBookTest {
 protected:
  void SetUp() override {
    FrameWithBookTest::SetUp();
    line = new CTimeLine(frame, wxID_ANY, wxPoint(0, 0), wxSize(700, 100));
    line->SetOwnerFrame(frame);
    // The frame moves its current canvas to the frame its time line picked.
    frame->m_timeLine = line;
  }

  // A canvas page showing a trial of `frames` frames at 100 Hz or rate (none with frames 0).
  myGLCanvas* AddCanvas(int frames, float rate = 100) {
    auto* canvas = new myGLCanvas(book, wxID_ANY, wxDefaultPosition, wxSize(120, 90));
    canvas->ShowButtons(false);
    if (frames > 0) {
      const std::string path = scratch + "/trial" + std::to_string(frames) + "at" +
                               std::to_string(static_cast<int>(rate)) + ".c3d";
      TDataFile trial(1, frames, rate, 0, 1, 3);
      EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
      EXPECT_TRUE(canvas->LoadShapeAndMotion(path, 0));
    }
    book->AddPage(canvas, "trial");
    return canvas;
  }
  static TDataFile* Trial(myGLCanvas* canvas) {
    return dynamic_cast<shapeC3D*>(canvas->GetMainShape())->data;
  }

  wxImage Paint() {
    wxBitmap bitmap(700, 100, 24);
    {
      wxMemoryDC dc(bitmap);
      line->Draw(dc, bitmap.GetSize());
    }
    return bitmap.ConvertToImage();
  }
  static wxColour At(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  }
  static bool OnlyBackground(const wxImage& image) {
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (At(image, x, y) != kBackground) return false;
    return true;
  }

  // A mouse event of the time line at x, with the left button held or not.
  void Mouse(wxEventType type, int x, bool leftDown) {
    wxMouseEvent event(type);
    event.SetEventObject(line);
    event.m_x = x;
    event.m_y = 50;
    event.m_leftDown = leftDown;
    line->GetEventHandler()->ProcessEvent(event);
  }
  CTimeLine* line = nullptr;
};

TEST_F(TimeLine, WithoutCanvasOrDataOnlyTheBackground) {
  EXPECT_TRUE(OnlyBackground(Paint()));
  line->SetCanvas(AddCanvas(0));
  EXPECT_EQ(line->GetFrameCount(), 0);
  EXPECT_TRUE(OnlyBackground(Paint()));
}

TEST_F(TimeLine, OneFrameHasNoRulerAndTwoNoRangeEventsOrBar) {
  line->SetCanvas(AddCanvas(1));
  wxImage image = Paint();
  EXPECT_EQ(At(image, 350, 2), kBackground);  // no ruler line
  EXPECT_EQ(At(image, 30, 50), kTrack);       // the track, no range over it

  myGLCanvas* canvas = AddCanvas(2);
  Trial(canvas)->AddEvent(0, "Foot Strike");
  line->SetCanvas(canvas);
  image = Paint();
  EXPECT_EQ(At(image, 350, 2), *wxBLACK);  // the ruler
  for (const wxPoint& p : {wxPoint(30, 25), wxPoint(30, 50), wxPoint(30, 70), wxPoint(350, 50)})
    EXPECT_EQ(At(image, p.x, p.y), kTrack) << p.x << "," << p.y;
}

// A time line narrowed after its canvas came (as the panes are laid out on a first start) spaces
// its labels for the width it paints: at no width do two labels overlap, in seconds or in frame
// codes.
TEST_F(TimeLine, LabelsFollowTheWidthPaintedNowAndNeverOverlap) {
  line->SetCanvas(AddCanvas(450));
  EXPECT_EQ(line->GetLabelStep(), TimeLineLabelStep(700, 450));
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);  // the ruler's font
  font.SetPointSize(8);
  font.SetWeight(wxFONTWEIGHT_LIGHT);
  for (int type : {kShowSeconds, kShowFrameCode, kShowFrames}) {
    line->SetDisplayType(type);
    for (int width = 120; width <= 1600; width += 10) {
      SCOPED_TRACE(testing::Message() << "display " << type << ", " << width << " px");
      wxBitmap bitmap(width, 100, 24);
      wxMemoryDC dc(bitmap);
      line->Draw(dc, bitmap.GetSize());
      ASSERT_EQ(line->GetLabelStep(), TimeLineLabelStep(width, 450));
      // The labelled ticks where the ruler draws them, with the labels' widths in its font.
      dc.SetFont(font);
      const double spacing = static_cast<double>(width - 2 * kTimeLineMargin) / 450;
      std::vector<std::pair<int, int>> labels;  // left and right edge of each label
      ForEachTimeLineTick(450, line->GetLabelStep(), type, [&](int i, bool labelled) {
        if (!labelled) return;
        const int x = RoundHalfUp(i * spacing) + kTimeLineMargin;
        const int w = dc.GetTextExtent(TimeLineLabel(type, i, 450, 100)).x;
        labels.push_back({x - w / 2, x - w / 2 + w});
      });
      for (size_t k = 1; k < labels.size(); ++k)
        ASSERT_LT(labels[k - 1].second, labels[k].first) << "label " << k;
    }
  }
}

// At 60 Hz the ruler in seconds ticks on round times (0.5 s, 1 s), not every 20 frames
// (labels at 0.667 s, 1.333 s); in frames it keeps round frame numbers.
TEST_F(TimeLine, SecondsFallOnRoundTimesAt60Hz) {
  line->SetCanvas(AddCanvas(600, 60));
  for (int width : {400, 700, 1000, 1400}) {
    SCOPED_TRACE(testing::Message() << width << " px");
    wxBitmap bitmap(width, 100, 24);
    wxMemoryDC dc(bitmap);
    line->SetDisplayType(kShowFrames);
    line->Draw(dc, bitmap.GetSize());
    EXPECT_EQ(line->GetLabelStep(), TimeLineLabelStep(width, 600));
    line->SetDisplayType(kShowSeconds);
    line->Draw(dc, bitmap.GetSize());
    const int step = line->GetLabelStep();
    EXPECT_GE(step, TimeLineLabelStep(width, 600));
    ForEachTimeLineTick(600, step, kShowSeconds, [&](int i, bool labelled) {
      const double seconds = i / 60.0, halves = seconds * 2;
      EXPECT_NEAR(halves, std::round(halves), 1e-9) << "tick at " << seconds << " s";
      if (labelled && step >= 5) {
        EXPECT_NEAR(seconds, std::round(seconds), 1e-9) << "label at " << seconds << " s";
      }
    });
  }
}

// A trial whose rate is no number has frames without time: its ruler counts frames whatever
// the display asks (seconds, frame codes), as it would shown in frames; a trial with a rate
// reads seconds.
TEST_F(TimeLine, ATrialWithoutRateCountsFrames) {
  myGLCanvas* canvas = AddCanvas(300);
  line->SetCanvas(canvas);
  line->SetDisplayType(kShowFrames);
  const wxImage frames = Paint();
  const auto same = [](const wxImage& a, const wxImage& b) {
    return std::equal(a.GetData(), a.GetData() + 700 * 100 * 3, b.GetData());
  };
  line->SetDisplayType(kShowSeconds);
  EXPECT_FALSE(same(frames, Paint()));

  Trial(canvas)->pointRate = -std::nanf("");
  dynamic_cast<shapeC3D*>(canvas->GetMainShape())->Rebuild(true);
  line->SetCanvas(canvas);
  line->SetDisplayType(kShowFrames);
  const wxImage unknownFrames = Paint();
  for (int type : {kShowSeconds, kShowFrameCode}) {
    SCOPED_TRACE(type);
    line->SetDisplayType(type);
    EXPECT_TRUE(same(unknownFrames, Paint()));
  }
}

// Without a rate the header's event times give no frame (the reader leaves such an event at
// frame -1, outside the trial): it is not drawn at all, rather than at the first frame, while an
// event that has a frame of the trial (one the user added) stands at it.
TEST_F(TimeLine, AnEventWithoutFrameIsNotDrawn) {
  myGLCanvas* canvas = AddCanvas(264);
  TDataFile* trial = Trial(canvas);
  trial->pointRate = -std::nanf("");
  dynamic_cast<shapeC3D*>(canvas->GetMainShape())->Rebuild(true);
  trial->AddEvent(100, "Left Foot Strike 2");  // x 270, lower lane
  line->SetDrawEventName(false);
  line->SetCanvas(canvas);
  const wxImage without = Paint();
  EXPECT_EQ(At(without, 270, 70), kRed);
  trial->AddEvent(-1, "Left Foot Strike 1");  // a time that gave no frame
  const wxImage image = Paint();
  for (int x = 0; x < 700; ++x)
    for (int y = 0; y < 100; ++y) ASSERT_EQ(At(image, x, y), At(without, x, y)) << x << "," << y;
}

TEST_F(TimeLine, RangeEventsAndCurrentFrame) {
  myGLCanvas* canvas = AddCanvas(264);
  TDataFile* trial = Trial(canvas);
  // Extended events: contexts 0 "Left", 1 "Right", 2 "General".
  trial->AddExtendedEvent(60, "Left Heel", 0, 0, true);  // x 170, Left lane, bar icon
  trial->AddExtendedEvent(-1, "Nowhere", 0, 0, false);   // never drawn
  trial->AddExtendedEvent(20, "Early", 1, 1, true);      // x 70, before the range: grey
  trial->AddExtendedEvent(100, "Plain", 2, 7, true);     // x 270, icon 7: a circle
  TLabelItem* plain = trial->extEvents->items[3];
  plain->SetContext(nullptr, plain->contextIndex);       // no context: the lower lane
  trial->AddEvent(180, "Right Foot Off 2");              // x 470: green triangle with stem
  canvas->SetFirstFrame(40);                             // the range: x 120 .. 523
  canvas->SetLastFrame(200);
  canvas->SetFrame(150, true);  // x 395
  line->SetDrawEventName(false);
  line->SetCanvas(canvas);
  const wxImage image = Paint();
  EXPECT_DOUBLE_EQ(line->GetPixelsPerFrame(), 2.5);

  EXPECT_EQ(At(image, 300, 25), kRange);
  EXPECT_EQ(At(image, 60, 25), kTrack);  // before the range
  EXPECT_EQ(At(image, 300, 45), kBand);  // the middle third
  EXPECT_EQ(At(image, 170, 30), kRed);
  EXPECT_NE(At(image, 18, 30), kRed);  // frame -1 would lie at x 18
  EXPECT_EQ(At(image, 70, 50), kGrey);
  // The circle: its centre filled, the corner of its box not.
  EXPECT_EQ(At(image, 270, 70), kYellow);
  EXPECT_NE(At(image, 265, 65), kYellow);
  // The triangle with its stem: inside both green, the corners of a square around it not.
  EXPECT_EQ(At(image, 470, 68), kGreen);
  EXPECT_EQ(At(image, 470, 74), kGreen);
  EXPECT_NE(At(image, 465, 65), kGreen);
  EXPECT_NE(At(image, 475, 75), kGreen);
  // The current-frame bar over the range and the band.
  EXPECT_EQ(At(image, 395, 25), kCursor);
  EXPECT_EQ(At(image, 395, 45), kCursor);

  if (const char* file = std::getenv("VARODYN_TIMELINE_PNG")) {
    line->SetDrawEventName(true);
    Paint().SaveFile(file, wxBITMAP_TYPE_PNG);
  }
}

// Long names of events close together, and one at the last frame: no name is drawn over the
// next icon (nothing of the names' yellow in the gap right of each icon, before its own name)
// and none past the end of the time line, and the names are drawn.
TEST_F(TimeLine, EventNamesStayClearOfTheNextIconAndInsideTheTimeLine) {
  myGLCanvas* canvas = AddCanvas(264);
  TDataFile* trial = Trial(canvas);
  const int frames[] = {20, 44, 60, 100, 190, 263};  // x 70, 130, 170, 270, 495, 678
  for (int f : frames) trial->AddEvent(f, "Heel_contact_of_the_foot");
  line->SetCanvas(canvas);
  const wxImage image = Paint();
  const auto yellowish = [&](int x, int y) {
    return image.GetRed(x, y) > 128 && image.GetGreen(x, y) > 128 && image.GetBlue(x, y) < 128;
  };
  const int lane = 70, size = 6;
  int named = 0;
  for (int y = lane - 5; y <= lane + 5; ++y) {
    for (size_t k = 0; k < std::size(frames); ++k) {
      const int x = TimeLineFrameX(frames[k], 2.5);
      if (k > 0) {
        for (int gap = x + size + 2; gap <= x + size + 5; ++gap)
          EXPECT_FALSE(yellowish(gap, y)) << "over the icon at " << x << ": " << gap << "," << y;
      }
    }
    for (int x = TimeLineFrameX(263, 2.5) + size + 2; x < 700; ++x)
      EXPECT_FALSE(yellowish(x, y)) << "past the end: " << x << "," << y;
    for (int x = 0; x < 700; ++x) {
      bool onIcon = false;
      for (int f : frames) onIcon = onIcon || std::abs(x - TimeLineFrameX(f, 2.5)) <= size + 1;
      named += !onIcon && yellowish(x, y);
    }
  }
  EXPECT_GT(named, 100);
  if (const char* file = std::getenv("VARODYN_TIMELINE_NAMES_PNG"))
    image.SaveFile(file, wxBITMAP_TYPE_PNG);
}

TEST_F(TimeLine, DoubleClickAndDragMoveTheCurrentCanvasAndCharactersReachIt) {
  myGLCanvas* canvas = AddCanvas(264);  // the first page: the current canvas
  ASSERT_EQ(frame->GetCurrentCanvas(), canvas);
  line->SetCanvas(canvas);
  Paint();
  canvas->SetFrame(10, true);

  // Press and release without moving: the frame stays.
  Mouse(wxEVT_MOTION, 270, false);
  Mouse(wxEVT_LEFT_DOWN, 270, true);
  Mouse(wxEVT_MOTION, 270, true);
  Mouse(wxEVT_LEFT_UP, 270, false);
  EXPECT_EQ(canvas->GetCurrentFrame(), 10);

  Mouse(wxEVT_LEFT_DCLICK, 270, true);
  EXPECT_EQ(line->GetPickedFrame(), 100);
  EXPECT_EQ(canvas->GetCurrentFrame(), 100);
  Mouse(wxEVT_MOTION, 400, true);  // a drag
  EXPECT_EQ(line->GetPickedFrame(), 152);
  EXPECT_EQ(canvas->GetCurrentFrame(), 152);
  Mouse(wxEVT_MOTION, 5000, true);  // past the end: the last frame
  EXPECT_EQ(line->GetPickedFrame(), 263);
  EXPECT_EQ(canvas->GetCurrentFrame(), 263);

  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = WXK_HOME;
  line->GetEventHandler()->ProcessEvent(key);
  EXPECT_EQ(canvas->GetCurrentFrame(), 0);

  // Without frames nothing is picked and the current canvas stays.
  line->SetCanvas(AddCanvas(0));
  Mouse(wxEVT_LEFT_DCLICK, 270, true);
  EXPECT_EQ(line->GetPickedFrame(), 263);
  EXPECT_EQ(canvas->GetCurrentFrame(), 0);
}

// The time line shows the current canvas's trial whichever way it became current, and nothing
// once the last canvas has gone.
TEST_F(TimeLine, FollowsTheCurrentCanvas) {
  myGLCanvas* first = AddCanvas(50);
  myGLCanvas* second = AddCanvas(264);
  frame->SetCurrentCanvas(first, true);
  EXPECT_EQ(line->GetCanvas(), first);
  EXPECT_EQ(line->GetFrameCount(), 50);
  frame->SetCurrentCanvas(second, false);
  EXPECT_EQ(line->GetCanvas(), second);
  EXPECT_EQ(line->GetFrameCount(), 264);
  // A plot or movie page bound to a view makes that view the one followed.
  frame->ActivateCanvas(first, false);
  EXPECT_EQ(line->GetFrameCount(), 50);
  frame->ResetPanesIfNoCanvas(2);
  EXPECT_EQ(line->GetCanvas(), nullptr);
  EXPECT_TRUE(OnlyBackground(Paint()));
}

// Closing the page of the attached canvas, however it is closed, detaches it: the time line
// paints and takes keys afterwards without touching the freed canvas (the sanitizer would say).
TEST_F(TimeLine, ACanvasThatIsDestroyedDetachesItself) {
  myGLCanvas* other = AddCanvas(50);
  myGLCanvas* canvas = AddCanvas(100);
  line->SetCanvas(other);
  line->SetCanvas(canvas);  // the first one's binding goes with it
  book->DeletePage(book->GetPageIndex(canvas));
  // The page that becomes current in its place is followed now.
  EXPECT_NE(line->GetCanvas(), canvas);
  EXPECT_EQ(line->GetFrameCount(), line->GetCanvas() ? 50 : 0);
  Paint();
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = WXK_HOME;
  line->GetEventHandler()->ProcessEvent(key);

  // A time line destroyed first leaves nothing behind in its canvas.
  line->SetCanvas(other);
  frame->m_timeLine = nullptr;
  delete line;
  line = nullptr;
  book->DeletePage(book->GetPageIndex(other));
}

}  // namespace
}  // namespace apptest
