// The XY graph: the dialog's controls, ids, texts, layout and remembered choices, and the command
// over the stand-in frame: the new page, its curve, title and number, Cancel, and a trial
// without markers.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/tooltip.h>

#include "StandInFrame.h"
#include "plot/commands/XYGraphCommand.h"
#include "plot/commands/XYGraphDlg.h"
#include "plot/curves/MyCurve.h"

// The XY dialog answered by choosing X and Y and clicking OK, or by Cancel (x < 0).
template <>
class wxExpectModal<XYGraphDlg> : public wxExpectModalBase<XYGraphDlg> {
 public:
  wxExpectModal(int x, int y) : x_(x), y_(y) {}
  static int shownX, shownY;  // the selections the dialog opened with
  static std::vector<std::string> items;

 protected:
  int OnInvoked(XYGraphDlg* dialog) const override {
    shownX = dialog->GetXChoice()->GetSelection();
    shownY = dialog->GetYChoice()->GetSelection();
    items.clear();
    for (unsigned i = 0; i < dialog->GetXChoice()->GetCount(); ++i)
      items.push_back(dialog->GetXChoice()->GetString(i).utf8_string());
    if (x_ < 0) return wxID_CANCEL;
    dialog->GetXChoice()->SetSelection(x_);
    dialog->GetYChoice()->SetSelection(y_);
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->ProcessWindowEvent(click);
    return wxID_OK;
  }

 private:
  int x_, y_;
};
int wxExpectModal<XYGraphDlg>::shownX = -1;
int wxExpectModal<XYGraphDlg>::shownY = -1;
std::vector<std::string> wxExpectModal<XYGraphDlg>::items;

using namespace plotcommands_test;
using Expect = wxExpectModal<XYGraphDlg>;
using Strings = std::vector<std::string>;

namespace {

// Coordinate d of marker m at frame f, in mm: never 0.
double HeelValue(int m, int f, int d) {
  return 50.0 * (m + 1) + 7.0 * d + 3.0 * f + 1;
}

class XYGraph : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    XYGraphDlg::LastXVariable = 0;  // as at program start
    XYGraphDlg::LastYVariable = 1;
    savedNumber = PlotPageNumber;
  }
  void TearDown() override {
    PlotPageNumber = savedNumber;
    XYGraphDlg::LastXVariable = 0;
    XYGraphDlg::LastYVariable = 1;
    CommandFixture::TearDown();
  }
  // walk01.c3d with the markers named.
  shapeC3D* OpenHeels(std::vector<const char*> names) {
    TDataFile trial(int(names.size()), 20, 100, 0, 0, 3);
    for (size_t m = 0; m < names.size(); ++m) {
      trial.SetPointInfo(names[m], int(m), "mm", nullptr);
      for (int f = 0; f < 20; ++f)
        for (int d = 0; d < 3; ++d) trial.points->Set(int(m) * 3 + d, f, HeelValue(int(m), f, d));
    }
    const std::string path = Path("walk01.c3d");
    if (!trial.SaveAs(path.c_str(), kTypeC3D) || !view->LoadShapeAndMotion(path, 0)) return nullptr;
    return dynamic_cast<shapeC3D*>(view->GetMainShape());
  }
  wxArrayString Choices() {
    wxArrayString c;
    for (const char* s : {"LHEE.x", "LHEE.y", "LHEE.z", "RHEE.x", "RHEE.y", "RHEE.z"}) c.Add(s);
    return c;
  }

  int savedNumber = 1;
};

TEST_F(XYGraph, DialogControls) {
  auto* dialog =
      new XYGraphDlg(frame, Choices(), XYGraphDlg::ID_DIALOG, "XY Graph", wxDefaultPosition,
                     wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  EXPECT_EQ(dialog->GetId(), 10003);
  EXPECT_EQ(dialog->GetName(), "dialog");
  EXPECT_TRUE(dialog->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
  auto* x = dynamic_cast<wxChoice*>(dialog->FindWindow(10001));
  auto* y = dynamic_cast<wxChoice*>(dialog->FindWindow(10002));
  auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(5100));
  auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(5101));
  ASSERT_TRUE(x && y && ok && cancel);
  EXPECT_EQ(x->GetName(), "choice");
  EXPECT_EQ(ok->GetName(), "button");
  EXPECT_EQ(cancel->GetName(), "button");
  EXPECT_EQ(x->GetToolTipText(), "Select X variable");
  EXPECT_EQ(y->GetToolTipText(), "Select Y variable");
  EXPECT_EQ(ok->GetLabel(), "&OK");
  EXPECT_EQ(cancel->GetLabel(), "&Cancel");
  EXPECT_EQ(x->GetCount(), 6u);
  EXPECT_EQ(y->GetString(5), "RHEE.z");
  EXPECT_EQ(x->GetSelection(), 0);
  EXPECT_EQ(y->GetSelection(), 1);
  // Layout: the choices side by side, the buttons side by side under them.
  const wxRect rx = x->GetRect(), ry = y->GetRect(), rok = ok->GetRect(), rc = cancel->GetRect();
  EXPECT_LT(rx.GetRight(), ry.GetLeft());
  EXPECT_LT(rok.GetRight(), rc.GetLeft());
  EXPECT_GT(rok.GetTop(), std::max(rx.GetBottom(), ry.GetBottom()));
  EXPECT_GE(rx.GetLeft(), 10);  // two borders of 5
  // The dialog fits its controls rather than the size asked for.
  EXPECT_LT(dialog->GetClientSize().y, 300);
  if (const char* folder = std::getenv("VARODYN_SCREENSHOT_DIR")) {
    // By hand: a picture of the dialog to look at.
    dialog->Show();
    for (int i = 0; i < 20; ++i) wxYield();
    const wxRect r = dialog->GetScreenRect();
    wxBitmap shot(r.width, r.height);
    wxMemoryDC mem(shot);
    wxScreenDC screen;
    mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    mem.SelectObject(wxNullBitmap);
    shot.SaveFile(wxString(folder) + "/xygraph.png", wxBITMAP_TYPE_PNG);
  }
  dialog->Destroy();

  // Made by class name, then created.
  wxObject* made = wxCreateDynamicObject("XYGraphDlg");
  ASSERT_NE(dynamic_cast<XYGraphDlg*>(made), nullptr);
  auto* empty = static_cast<XYGraphDlg*>(made);
  EXPECT_TRUE(empty->Create(frame, Choices()));
  EXPECT_EQ(empty->GetXChoice()->GetCount(), 6u);
  empty->Destroy();
}

TEST_F(XYGraph, RememberedChoicesOutsideTheListFallBack) {
  wxArrayString one;
  for (const char* s : {"LHEE.x", "LHEE.y", "LHEE.z"}) one.Add(s);
  XYGraphDlg::LastXVariable = 5;
  XYGraphDlg::LastYVariable = 1;
  auto* dialog = new XYGraphDlg(frame, one);
  EXPECT_EQ(dialog->GetXChoice()->GetSelection(), 0);
  EXPECT_EQ(dialog->GetYChoice()->GetSelection(), 1);
  EXPECT_EQ(XYGraphDlg::LastXVariable, 0);
  dialog->Destroy();
  XYGraphDlg::LastXVariable = 2;
  XYGraphDlg::LastYVariable = 3;
  dialog = new XYGraphDlg(frame, one);
  EXPECT_EQ(dialog->GetXChoice()->GetSelection(), 2);
  EXPECT_EQ(dialog->GetYChoice()->GetSelection(), 1);
  dialog->Destroy();
}

TEST_F(XYGraph, OkBuildsOneXYCurveOnANewPage) {
  ASSERT_NE(OpenHeels({"LHEE", "RHEE"}), nullptr);
  PlotPageNumber = 4;
  { wxTEST_DIALOG(OnXYGraph(*main), Expect(5, 0)); }
  EXPECT_EQ(Expect::items, Strings({"LHEE.x", "LHEE.y", "LHEE.z", "RHEE.x", "RHEE.y", "RHEE.z"}));
  EXPECT_EQ(Expect::shownX, 0);  // the first dialog: LHEE.x against LHEE.y
  EXPECT_EQ(Expect::shownY, 1);
  EXPECT_EQ(XYGraphDlg::LastXVariable, 5);
  EXPECT_EQ(XYGraphDlg::LastYVariable, 0);

  ASSERT_EQ(main->book->GetPageCount(), 1u);
  auto* plot = dynamic_cast<MyPlotC3D*>(main->book->GetPage(0));
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(main->book->GetPageText(0), "walk01:Plot 4");
  EXPECT_EQ(PlotPageNumber, 5);
  EXPECT_TRUE(plot->IsXYPlot());
  EXPECT_EQ(main->calls, Strings({"UpdateMenuState", "SetPlotValuesText", "ShowGraphProperties"}));
  EXPECT_EQ(main->shownPlot, plot);
  EXPECT_EQ(main->valuesText, plot->GetCursorText());
  ASSERT_EQ(plot->GetCurveCount(), 1);
  auto* curve = dynamic_cast<MyCurve*>(plot->GetCurve(0));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetTypeName(), "XYmarker");
  // X is RHEE.z, Y is LHEE.x: their ratio does not depend on the unit the curve shows.
  ASSERT_EQ(curve->GetCount(), 20);
  for (int f = 0; f < 20; ++f)
    EXPECT_NEAR(curve->GetX(f) / curve->GetY(f), HeelValue(1, f, 2) / HeelValue(0, f, 0), 1e-9);

  // The second page (position 1) gets the plot's title as tooltip and is selected; the next
  // dialog opens with the remembered choices.
  main->calls.clear();
  { wxTEST_DIALOG(OnXYGraph(*main), Expect(1, 2)); }
  EXPECT_EQ(Expect::shownX, 5);
  EXPECT_EQ(Expect::shownY, 0);
  ASSERT_EQ(main->book->GetPageCount(), 2u);
  EXPECT_EQ(main->book->GetPageText(1), "walk01:Plot 5");
  EXPECT_EQ(main->book->GetSelection(), 1);
  auto* second = dynamic_cast<MyPlotC3D*>(main->book->GetPage(1));
  EXPECT_EQ(main->book->GetPageToolTip(1), second->GetTitle());
  EXPECT_EQ(PlotPageNumber, 6);
}

TEST_F(XYGraph, CancelKeepsTheMemoryAndAddsNoPage) {
  ASSERT_NE(OpenHeels({"LHEE", "RHEE"}), nullptr);
  XYGraphDlg::LastXVariable = 4;
  XYGraphDlg::LastYVariable = 2;
  PlotPageNumber = 3;
  { wxTEST_DIALOG(OnXYGraph(*main), Expect(-1, -1)); }
  EXPECT_EQ(Expect::shownX, 4);
  EXPECT_EQ(XYGraphDlg::LastXVariable, 4);
  EXPECT_EQ(XYGraphDlg::LastYVariable, 2);
  EXPECT_EQ(main->book->GetPageCount(), 0u);
  EXPECT_EQ(PlotPageNumber, 3);
  EXPECT_TRUE(main->calls.empty());
}

TEST_F(XYGraph, OneMarkerTrialTakesARememberedFiveAsZero) {
  ASSERT_NE(OpenHeels({"LHEE"}), nullptr);
  XYGraphDlg::LastXVariable = 5;
  { wxTEST_DIALOG(OnXYGraph(*main), Expect(-1, -1)); }
  EXPECT_EQ(Expect::shownX, 0);
  EXPECT_EQ(Expect::shownY, 1);
}

TEST_F(XYGraph, NoDialogWithoutMarkersOrTrial) {
  // A dialog shown here would record the selection it opened with.
  Expect::shownX = -7;
  { wxTEST_DIALOG(OnXYGraph(*main), Expect(-1, -1).Optional()); }  // nothing loaded
  // A trial whose scene object lists no marker (a file of analog channels only).
  shapeC3D* trial = OpenHeels({"LHEE"});
  ASSERT_NE(trial, nullptr);
  const int markers = trial->markerCount;
  trial->markerCount = 0;
  { wxTEST_DIALOG(OnXYGraph(*main), Expect(-1, -1).Optional()); }
  trial->markerCount = markers;
  EXPECT_EQ(Expect::shownX, -7);
  EXPECT_EQ(main->book->GetPageCount(), 0u);
}

}  // namespace
