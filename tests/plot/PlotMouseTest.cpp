// The plot area under synthetic mouse events: hits, selection and click events, hover texts,
// cursor drags, zoom and move drags, edits, and the context menu with its commands.
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

#include "PlotTestSupport.h"
#include "plot/PlotGeometry.h"
#include "plot/PlotSettings.h"

// A text-entry dialog answered with a given text, as if typed and confirmed.
template <>
class wxExpectModal<wxTextEntryDialog> : public wxExpectModalBase<wxTextEntryDialog> {
 public:
  explicit wxExpectModal(const wxString& answer) : m_answer(answer) {}

 protected:
  int OnInvoked(wxTextEntryDialog* dialog) const override {
    dialog->SetValue(m_answer);
    return wxID_OK;
  }

 private:
  wxString m_answer;
};

namespace {

// The area is 1000 x 338 pixels; 10 s of 100 Hz samples put sample i at column i.
class PlotMouse : public PlotFixture {
 protected:
  void SetUp() override {
    Make(false, wxHSCROLL | wxPLOT_X_AXIS | wxPLOT_Y_AXIS, wxSize(1062, 400));
    ASSERT_EQ(plot->GetPlotArea()->GetClientSize(), wxSize(1000, 338));
    plot->SetDuration(10);
    for (auto type :
         {PLOT_CURVE_SELECTING, PLOT_CURVE_SELECTED, PLOT_CURVE_CLICK, PLOT_CURVE_DCLICK}) {
      frame->Bind(type, [this](wxPlotEvent& e) {
        events.push_back(e);
        if (e.GetEventType() == PLOT_CURVE_SELECTING && vetoSelecting) e.Veto();
      });
    }
    wxPlotArea::PopupMenuHook = [this](wxWindow*, wxMenu& menu, const wxPoint&) {
      menus.emplace_back();
      for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator()) menus.back().push_back(item->GetItemLabelText());
    };
  }
  void TearDown() override {
    wxPlotArea::PopupMenuHook = nullptr;
    wxPlotWindow::ShowPoints = false;
    PlotProgramOptions().useEditData = false;
    TestLog().entries.clear();
    PlotFixture::TearDown();
  }
  TestCurve* Flat(double value, const wxString& label = "c") {
    TestCurve* c = Add(std::vector<double>(1000, value), 0, 10, label);
    c->SetTimeStep(0.01);
    return c;
  }
  int Y(double v) { return PlotYPixel(v, 0, 10, 338, 0); }

  enum Buttons { kNone = 0, kLeft = 1, kMiddle = 2, kRight = 4, kAlt = 8 };
  void Mouse(wxEventType type, int x, int y, int buttons = kNone) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.m_leftDown = buttons & kLeft;
    e.m_middleDown = buttons & kMiddle;
    e.m_rightDown = buttons & kRight;
    e.m_altDown = buttons & kAlt;
    e.SetEventObject(plot->GetPlotArea());
    plot->GetPlotArea()->GetEventHandler()->ProcessEvent(e);
  }
  void Command(int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    plot->GetEventHandler()->ProcessEvent(e);
  }
  std::vector<wxEventType> Types() {
    std::vector<wxEventType> types;
    for (const wxPlotEvent& e : events) types.push_back(e.GetEventType());
    return types;
  }
  wxString ToolTip() { return plot->GetPlotArea()->GetToolTipText(); }

  std::vector<wxPlotEvent> events;
  std::vector<std::vector<wxString>> menus;
  bool vetoSelecting = false;
};

TEST_F(PlotMouse, AClickHitsACurveWithinNinePixels) {
  TestCurve* c = Flat(5);
  const struct {
    int dy;
    bool hit;
  } cases[] = {{0, true}, {9, true}, {-9, true}, {10, false}, {-10, false}, {40, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.dy);
    events.clear();
    menus.clear();
    Mouse(wxEVT_LEFT_DOWN, 300, Y(5) + k.dy);
    ASSERT_EQ(events.size(), k.hit ? 1u : 0u);
    if (k.hit) {
      EXPECT_EQ(events[0].GetEventType(), wxEventType(PLOT_CURVE_CLICK));
      EXPECT_EQ(events[0].GetCurve(), c);
      EXPECT_EQ(events[0].GetPosition(), 300);
      EXPECT_DOUBLE_EQ(events[0].GetTime(), 3.0);
      EXPECT_EQ(events[0].GetEventObject(), plot);
    }
    EXPECT_TRUE(menus.empty());  // a left click never opens the menu
  }
}

// An XY curve is hit where its samples are drawn: x runs backwards here, so the column of
// sample 400 is that of time sample 601, whose value lies far from sample 400's.
TEST_F(PlotMouse, AnXYCurveIsHitWhereItsSamplesAreDrawn) {
  std::vector<double> y(1000), x(1000);
  for (int i = 0; i < 1000; ++i) {
    y[i] = i / 100.0;
    x[i] = 30 - i * 0.03;
  }
  TestCurve* c = Add(y, 0, 10, "xy");
  c->SetTimeStep(0.01);
  c->SetX(x);
  c->m_startX = 0;
  c->m_endX = 30;
  const int column = PlotXYPixel(*c, x[400], 1000);
  Mouse(wxEVT_LEFT_DOWN, column, Y(4));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].GetCurve(), c);
  EXPECT_EQ(events[0].GetPosition(), 400);
  events.clear();
  Mouse(wxEVT_LEFT_DOWN, column, Y(6.01));  // on the time curve's sample 601, off the XY line
  EXPECT_TRUE(events.empty());
}

TEST_F(PlotMouse, ACurveWithoutATimeScaleIsNotHit) {
  TestCurve* c = Flat(5);
  plot->SetDuration(0);  // no samples across the width
  Mouse(wxEVT_LEFT_DOWN, 300, Y(5));
  plot->SetDuration(10);
  c->m_endY = c->m_startY;  // no value span
  Mouse(wxEVT_LEFT_DOWN, 300, Y(5));
  Mouse(wxEVT_MOTION, 300, Y(5));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(ToolTip(), "");
}

TEST_F(PlotMouse, TheEarlierCurveWinsAndARightClickSelectsWithoutMenu) {
  TestCurve* a = Flat(5, "a");
  TestCurve* b = Flat(5.2, "b");  // 6-7 pixels above a
  TestCurve* far = Flat(8, "far");
  Mouse(wxEVT_LEFT_DOWN, 200, Y(5.1));
  ASSERT_EQ(Types(), (std::vector<wxEventType>{PLOT_CURVE_CLICK}));
  EXPECT_EQ(events[0].GetCurve(), a);

  events.clear();
  Mouse(wxEVT_RIGHT_DOWN, 200, Y(8));
  EXPECT_EQ(Types(), (std::vector<wxEventType>{PLOT_CURVE_SELECTING, PLOT_CURVE_SELECTED,
                                               PLOT_CURVE_CLICK}));
  EXPECT_EQ(plot->GetCurrentCurve(), far);
  EXPECT_TRUE(menus.empty());

  events.clear();
  Mouse(wxEVT_RIGHT_DOWN, 200, Y(2));  // nothing there: the menu
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(menus.size(), 1u);
  (void)b;
}

TEST_F(PlotMouse, DoubleClickOnAnotherCurveSelectsThenDoubleClicks) {
  Flat(5, "a");
  TestCurve* b = Flat(2, "b");
  Mouse(wxEVT_LEFT_DCLICK, 450, Y(2) + 3);
  ASSERT_EQ(Types(), (std::vector<wxEventType>{PLOT_CURVE_SELECTING, PLOT_CURVE_SELECTED,
                                               PLOT_CURVE_DCLICK}));
  for (const wxPlotEvent& e : events) EXPECT_EQ(e.GetCurve(), b);
  EXPECT_EQ(events[2].GetPosition(), 450);
  EXPECT_DOUBLE_EQ(events[2].GetTime(), 4.5);
  EXPECT_EQ(events[0].GetPosition(), 0);  // selection events carry no position
  EXPECT_EQ(plot->GetCurrentCurve(), b);

  events.clear();
  Mouse(wxEVT_LEFT_DOWN, 450, Y(2));  // the current curve: only the click
  EXPECT_EQ(Types(), (std::vector<wxEventType>{PLOT_CURVE_CLICK}));
}

TEST_F(PlotMouse, AVetoKeepsTheCurrentCurveAndTheClickStillCarriesTheClickedOne) {
  TestCurve* a = Flat(5, "a");
  TestCurve* b = Flat(2, "b");
  vetoSelecting = true;
  Mouse(wxEVT_LEFT_DOWN, 100, Y(2));
  EXPECT_EQ(Types(), (std::vector<wxEventType>{PLOT_CURVE_SELECTING, PLOT_CURVE_CLICK}));
  EXPECT_EQ(plot->GetCurrentCurve(), a);
  EXPECT_EQ(events[1].GetCurve(), b);
}

TEST_F(PlotMouse, HoverTextsOverTimeCurvesOnly) {
  TestCurve* c = Flat(5, "Knee");
  c->m_y[250] = 5.25;
  Mouse(wxEVT_MOTION, 250, Y(5));
  EXPECT_EQ(ToolTip(), "Knee [2.500,5.25] {250}");
  c->SetDataFileCount(2);
  c->SetFileName("/data/trials/walk01.c3d");
  Mouse(wxEVT_MOTION, 250, Y(5) - 5);
  EXPECT_EQ(ToolTip(), "walk01:Knee [2.500,5.25] {250}");
  Mouse(wxEVT_MOTION, 250, Y(5) - 30);
  EXPECT_EQ(ToolTip(), "");

  // An XY curve is never described, even right under the mouse.
  c->SetX(std::vector<double>(1000, 1.0));
  Mouse(wxEVT_MOTION, 250, Y(5));
  EXPECT_EQ(ToolTip(), "");
}

TEST_F(PlotMouse, DraggingTheCursorSendsOneDoubleClickPerMotion) {
  TestCurve* c = Flat(5);
  plot->SetCursorTime(3);
  wxBitmap bitmap(10, 10);
  {
    wxMemoryDC dc(bitmap);  // drawing places the cursor: column 300
    plot->GetPlotArea()->DrawColumns(dc, 0, 1000);
  }
  ASSERT_EQ(plot->GetCursorPixel(), 300);
  Mouse(wxEVT_MOTION, 308, 50);  // hovering within 9 pixels grabs the cursor
  Mouse(wxEVT_LEFT_DOWN, 308, 50);
  for (int x = 309; x < 319; ++x) Mouse(wxEVT_MOTION, x, 50, kLeft);
  ASSERT_EQ(events.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(events[i].GetEventType(), wxEventType(PLOT_CURVE_DCLICK));
    EXPECT_EQ(events[i].GetCurve(), c);
    EXPECT_EQ(events[i].GetPosition(), 309 + i);
  }
  // Ten pixels away the cursor is not grabbed: the same drag moves the curve instead.
  events.clear();
  Mouse(wxEVT_MOTION, 310, 50);
  Mouse(wxEVT_LEFT_DOWN, 310, 50);
  Mouse(wxEVT_MOTION, 311, 50, kLeft);
  EXPECT_TRUE(events.empty());
}

TEST_F(PlotMouse, RightAndMiddleDragsZoom) {
  TestCurve* c = Flat(5);
  Mouse(wxEVT_RIGHT_DOWN, 500, 300);
  Mouse(wxEVT_MOTION, 510, 300, kRight);  // to the right: time zoom in
  EXPECT_DOUBLE_EQ(plot->GetZoomX(), 1.25);
  Mouse(wxEVT_MOTION, 505, 300, kRight);
  EXPECT_DOUBLE_EQ(plot->GetZoomX(), 1.25 * 0.75);
  Mouse(wxEVT_MOTION, 505, 290, kRight);  // up: value zoom in around the middle
  EXPECT_DOUBLE_EQ(c->m_startY, 1);
  EXPECT_DOUBLE_EQ(c->m_endY, 9);
  Mouse(wxEVT_MOTION, 505, 300, kMiddle);  // middle, down: time zoom in
  EXPECT_DOUBLE_EQ(plot->GetZoomX(), 1.25 * 0.75 * 1.25);
  Mouse(wxEVT_MOTION, 505, 290, kMiddle);
  EXPECT_DOUBLE_EQ(plot->GetZoomX(), 1.25 * 0.75 * 1.25 * 0.75);

  // On an XY curve the same gesture to the right widens the X range.
  c->SetX(std::vector<double>(1000, 1.0));
  c->m_startX = 0;
  c->m_endX = 30;
  const double zoom = plot->GetZoomX();
  Mouse(wxEVT_MOTION, 515, 290, kRight);
  EXPECT_DOUBLE_EQ(c->m_startX, 15 - 20);
  EXPECT_DOUBLE_EQ(c->m_endX, 15 + 20);
  EXPECT_DOUBLE_EQ(plot->GetZoomX(), zoom);
}

TEST_F(PlotMouse, AltDragEditsAnEditableCurveOnlyInEditMode) {
  TestCurve* c = Flat(5);
  c->editable = true;
  PlotProgramOptions().useEditData = true;
  const int y = Y(5);
  Mouse(wxEVT_LEFT_DOWN, 400, y);
  Mouse(wxEVT_MOTION, 400, y - 5, kLeft | kAlt);  // the samples stay: keep within reach
  Mouse(wxEVT_MOTION, 400, y - 9, kLeft | kAlt);
  ASSERT_EQ(c->edits.size(), 2u);
  EXPECT_EQ(c->edits[0].what, "AddOffsetY");
  EXPECT_DOUBLE_EQ(c->edits[0].fraction, 5.0 / 338);
  EXPECT_DOUBLE_EQ(c->edits[1].fraction, 4.0 / 338);
  EXPECT_FALSE(c->edits[0].noUndo);  // the first step of a drag pushes an undo state
  EXPECT_TRUE(c->edits[1].noUndo);
  EXPECT_EQ(c->m_offsetY, 0);

  // With points shown the one sample under the mouse moves.
  wxPlotWindow::ShowPoints = true;
  c->edits.clear();
  Mouse(wxEVT_LEFT_DOWN, 400, y);
  Mouse(wxEVT_MOTION, 400, y + 4, kLeft | kAlt);
  ASSERT_EQ(c->edits.size(), 1u);
  EXPECT_EQ(c->edits[0].what, "MoveValueY");
  EXPECT_DOUBLE_EQ(c->edits[0].time, 4.0);
  EXPECT_DOUBLE_EQ(c->edits[0].fraction, -4.0 / 338);

  // Without Alt, edit mode, or an editable curve only the vertical offset moves.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    c->edits.clear();
    c->m_offsetY = 0;
    PlotProgramOptions().useEditData = variant != 1;
    c->editable = variant != 2;
    Mouse(wxEVT_LEFT_DOWN, 400, y);
    Mouse(wxEVT_MOTION, 400, y - 6, variant == 0 ? kLeft : kLeft | kAlt);
    EXPECT_TRUE(c->edits.empty());
    EXPECT_EQ(c->m_offsetY, 6);  // the curve follows the mouse up
  }
  // Far from the curve nothing moves.
  Mouse(wxEVT_LEFT_DOWN, 400, y - 100);
  Mouse(wxEVT_MOTION, 400, y - 120, kLeft);
  EXPECT_EQ(c->m_offsetY, 6);
}

TEST_F(PlotMouse, ContextMenuAndClipboardCommands) {
  TestCurve* a = Flat(5, "a");
  TestCurve* b = Flat(2, "b");
  a->m_lastIndex = 2;
  auto open = [&] {
    menus.clear();
    Mouse(wxEVT_RIGHT_DOWN, 100, 330);
    return menus.size() == 1 ? menus[0] : std::vector<wxString>();
  };
  auto has = [](const std::vector<wxString>& items, const char* label) {
    return std::find(items.begin(), items.end(), label) != items.end();
  };
  EXPECT_FALSE(has(open(), "Paste Data"));
  EXPECT_FALSE(has(open(), "Save Data"));
  Command(ID_PLOT_COPY_DATA);
  EXPECT_EQ(a->clipboard.size(), 3u);
  EXPECT_TRUE(has(open(), "Paste Data"));

  plot->SetCurrentCurve(b);
  Command(ID_PLOT_PASTE_DATA);
  ASSERT_EQ(b->edits.size(), 1u);
  EXPECT_EQ(b->edits[0].what, "Paste");
  EXPECT_EQ(b->edits[0].time, 3);           // the count of a's samples
  EXPECT_TRUE(b->edits[0].noUndo);          // with undo, at the cursor
  EXPECT_FALSE(has(open(), "Paste Data"));  // a copy pastes once

  Command(ID_PLOT_CUT_DATA);  // the current curve (b) fills its buffer
  EXPECT_TRUE(a->clipboard.empty());
  EXPECT_EQ(b->clipboard.size(), 1000u);
  EXPECT_TRUE(has(open(), "Paste Data"));
  b->editable = true;
  EXPECT_TRUE(has(open(), "Save Data"));
}

TEST_F(PlotMouse, SelectionCommandsFollowTheCursor) {
  Flat(5);
  auto at = [&](double t, int id) {
    plot->SetCursorTime(t);
    Command(id);
  };
  at(2, ID_PLOT_START_SELECTION);
  at(4, ID_PLOT_END_SELECTION);
  EXPECT_EQ(plot->GetSelectionStart(), 2);
  EXPECT_EQ(plot->GetSelectionEnd(), 4);
  at(5, ID_PLOT_START_SELECTION);  // after the end: the end goes
  EXPECT_EQ(plot->GetSelectionStart(), 5);
  EXPECT_EQ(plot->GetSelectionEnd(), -1);
  at(1, ID_PLOT_END_SELECTION);  // before the start: the start goes
  EXPECT_EQ(plot->GetSelectionStart(), -1);
  EXPECT_EQ(plot->GetSelectionEnd(), 1);
  Command(ID_PLOT_RESET_SELECTION);
  EXPECT_EQ(plot->GetSelectionStart(), -1);
  EXPECT_EQ(plot->GetSelectionEnd(), -1);
}

TEST_F(PlotMouse, ClearingASelectionSetsItsSamplesToZero) {
  TestCurve* c = Flat(5);
  plot->SetSelectionStart(1.5);
  plot->SetSelectionEnd(2.25);
  ::testing::internal::CaptureStdout();
  Command(ID_PLOT_CLEAR_SELECTION);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "wxPlotWindow::OnClearSelection 1.5 , 2.25\n");
  ASSERT_EQ(c->setValues.size(), 1u);
  EXPECT_EQ(c->setValues[0].value, 0);
  EXPECT_EQ(c->setValues[0].time0, 1.5);
  EXPECT_EQ(c->setValues[0].time1, 2.25);
}

TEST_F(PlotMouse, SetValueAsksForANumberWithADecimalPoint) {
  TestCurve* c = Flat(5);
  plot->SetCursorTime(1.234);
  { wxTEST_DIALOG(Command(ID_PLOT_SET_VALUE), wxExpectModal<wxTextEntryDialog>("2.5")); }
  ASSERT_EQ(c->setValues.size(), 1u);
  EXPECT_EQ(c->setValues[0].value, 2.5);
  EXPECT_EQ(c->setValues[0].time0, 1.234);  // no selection: the sample at the cursor
  EXPECT_EQ(c->setValues[0].time1, 1.234);

  plot->SetSelectionStart(1);
  plot->SetSelectionEnd(-1);  // an open end runs to the curve's last visible sample
  { wxTEST_DIALOG(Command(ID_PLOT_SET_VALUE), wxExpectModal<wxTextEntryDialog>("-3e2")); }
  ASSERT_EQ(c->setValues.size(), 2u);
  EXPECT_EQ(c->setValues[1].value, -300);
  EXPECT_EQ(c->setValues[1].time0, 1);
  EXPECT_EQ(c->setValues[1].time1, -1);

  for (const char* bad : {"abc", "1,5"}) {
    TestLog().entries.clear();
    wxTEST_DIALOG(Command(ID_PLOT_SET_VALUE), wxExpectModal<wxTextEntryDialog>(bad));
    EXPECT_EQ(c->setValues.size(), 2u);
    ASSERT_EQ(TestLog().entries.size(), 1u);
    EXPECT_EQ(TestLog().entries[0].level, wxLOG_Warning);
    EXPECT_EQ(TestLog().entries[0].text, wxString("Invalid value : ") + bad);
    EXPECT_EQ(TestLog().entries[0].function, "wxPlotWindow::OnSetValue");
  }
  { wxTEST_DIALOG(Command(ID_PLOT_SET_VALUE), wxExpectModal<wxTextEntryDialog>("")); }
  EXPECT_EQ(c->setValues.size(), 2u);
}

}  // namespace
