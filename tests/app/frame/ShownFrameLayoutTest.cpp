// The window's layout as a new user meets it, read from the controls on the screen: the first
// window without a window manager, every label of the side panes' grids and buttons after each
// kind of load at two screen sizes, the model-type list, and panes hidden and shown again.
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/collpane.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/testing.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ChoiceAnswers.h"
#include "ModelTrial.h"
#include "ShownFrameSupport.h"
#include "app/frame/BookPages.h"
#include "app/frame/CommandIds.h"
#include "app/panes/FoldPanelBar.h"
#include "app/panes/PaneSizes.h"

namespace apptest {
namespace {

// The grid's indentation of a sub-property level, which the toolkit keeps to itself.
struct GridIndent : wxPropertyGrid {
  static int Of(const wxPropertyGrid* grid) {
    return grid->*(&GridIndent::m_subgroup_extramargin);
  }
};

// The single choice answered with one position after it has been on the screen: how many of
// its entries the list showed there, and how many it holds.
class ChooseOneSeen : public wxExpectModalBase<wxSingleChoiceDialog, ChooseOneSeen> {
 public:
  ChooseOneSeen(int position, int& shown, int& count)
      : m_position(position), m_shown(shown), m_count(count) {}

 protected:
  int OnInvoked(wxSingleChoiceDialog* dialog) const override {
    wxListBox* list = nullptr;
    for (wxWindow* child : dialog->GetChildren())
      if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
    if (!list) return wxID_CANCEL;
    dialog->Show();
    for (int i = 0; i < 50; ++i) {
      wxYield();
      wxMilliSleep(20);
    }
    m_shown = list->GetCountPerPage();
    m_count = static_cast<int>(list->GetCount());
    dialog->Hide();
    dialog->SetSelection(m_position);
    return wxID_OK;
  }

 private:
  int m_position;
  int& m_shown;
  int& m_count;
};

class ShownFrameLayout : public ShownFrameTest {
 protected:
  void Send(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
  }
  // The frame of a first start: nothing stored, so it asks to be maximised, which nothing does
  // on a display without a window manager.
  void FirstStart() {
    MakeFrame();
    frame->Show();
    Settle();
  }
  // A frame of a size the user left it at, at the top left of the screen.
  void StartAt(const wxSize& size) {
    ShowFrame(size);
    Settle();
  }

  // Every row label of the grid whose text runs past the label column, and the grid itself when
  // it reaches past the window that shows it (its values and scroll bar cut off).
  static std::vector<std::string> Cut(wxPropertyGrid* grid) {
    std::vector<std::string> cut;
    if (!grid->IsShownOnScreen()) return {"<grid not on the screen>"};
    const int indent = GradeIndent(grid);
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
      const wxPGProperty* row = *it;
      if (row->IsCategory()) continue;
      // The label starts after the margin and its level's indentation, with a gap on each side.
      const int needed = grid->GetMarginWidth() + (int(row->GetDepth()) - 1) * indent +
                         2 * wxPG_XBEFORETEXT + grid->GetTextExtent(row->GetLabel()).x;
      if (needed > grid->GetSplitterPosition())
        cut.push_back(row->GetLabel().utf8_string() + " needs " + std::to_string(needed) +
                      ", has " + std::to_string(grid->GetSplitterPosition()));
    }
    wxWindow* seenIn = grid->GetParent();
    while (seenIn && !dynamic_cast<wxFoldPanelBar*>(seenIn) && !dynamic_cast<wxAuiNotebook*>(seenIn))
      seenIn = seenIn->GetParent();
    if (!seenIn) return {"<grid outside the side books>"};
    const wxRect seen(seenIn->ClientToScreen(wxPoint(0, 0)), seenIn->GetClientSize());
    if (grid->GetScreenRect().GetRight() > seen.GetRight())
      cut.push_back("grid reaches " + std::to_string(grid->GetScreenRect().GetRight()) +
                    " past " + std::to_string(seen.GetRight()));
    // What the screen shows, where the bar shows the grid's first row.
    const int painted = PaintedColumn(grid, seen);
    if (painted != kNotInView && std::abs(painted - grid->GetSplitterPosition()) > 1)
      cut.push_back("column painted at " + std::to_string(painted) + ", set at " +
                    std::to_string(grid->GetSplitterPosition()));
    return cut;
  }
  static int GradeIndent(const wxPropertyGrid* grid) { return GridIndent::Of(grid); }

  // Every value of the grid (each choice of a choice row, which the user may pick) whose text,
  // after the picture a colour row draws, runs past the value column. Check boxes and free text
  // (folders, names) are left out: a path may be of any length.
  static std::vector<std::string> CutValues(wxPropertyGrid* grid) {
    std::vector<std::string> cut;
    const int column = grid->GetClientSize().x - grid->GetSplitterPosition();
    for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it) {
      wxPGProperty* row = *it;
      if (row->IsCategory() || dynamic_cast<wxBoolProperty*>(row) ||
          dynamic_cast<wxStringProperty*>(row) || dynamic_cast<wxEditorDialogProperty*>(row))
        continue;
      std::vector<wxString> texts = {row->GetDisplayedString()};
      const wxPGChoices& choices = row->GetChoices();
      if (choices.IsOk())
        for (unsigned i = 0; i < choices.GetCount(); ++i) texts.push_back(choices.GetLabel(i));
      const int picture =
          row->OnMeasureImage().x != 0 ? grid->GetImageSize(row).x + 2 * wxPG_XBEFORETEXT : 0;
      for (const wxString& text : texts) {
        const int needed = 2 * wxPG_XBEFORETEXT + picture + grid->GetTextExtent(text).x;
        if (needed > column)
          cut.push_back(row->GetLabel().utf8_string() + ": " + text.utf8_string() + " needs " +
                        std::to_string(needed) + ", has " + std::to_string(column));
      }
    }
    return cut;
  }

  static constexpr int kNotInView = -2;
  // Where the screen shows the line between the label and value columns, in the middle of the
  // first row that is not a category: the first pixel of the grid's line colour right of the
  // margin (text is drawn in greys, the line is not); -1 when there is none, kNotInView when
  // the row lies outside what the side book shows.
  static int PaintedColumn(wxPropertyGrid* grid, const wxRect& seen) {
    wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE);
    while (!it.AtEnd() && (*it)->IsCategory()) ++it;
    if (it.AtEnd()) return kNotInView;
    const wxRect row = grid->GetPropertyRect(*it, *it);
    const wxRect onScreen(grid->ClientToScreen(wxPoint(0, row.y + row.height / 2)),
                          wxSize(grid->GetClientSize().x, 1));
    if (!seen.Contains(onScreen.GetTopLeft())) return kNotInView;
    const wxImage line = GrabScreen(onScreen);
    const wxColour colour = grid->GetLineColour();
    for (int x = grid->GetMarginWidth() + 2; x < line.GetWidth(); ++x)
      if (wxColour(line.GetRed(x, 0), line.GetGreen(x, 0), line.GetBlue(x, 0)) == colour)
        return x;
    return -1;
  }

  // The buttons and fold-panel captions of a side page whose text is wider than they are.
  static std::vector<std::string> CutCaptions(wxWindow* page) {
    std::vector<std::string> cut;
    for (wxWindow* child : page->GetChildren()) {
      for (const std::string& c : CutCaptions(child)) cut.push_back(c);
      auto* button = dynamic_cast<wxButton*>(child);
      if (!button || !button->IsShownOnScreen()) continue;
      if (button->GetTextExtent(button->GetLabel()).x > button->GetClientSize().x)
        cut.push_back(button->GetLabel().utf8_string());
    }
    return cut;
  }

  // The side dock at the width it takes by default on a screen of that size: as wide as the
  // wider of its two books asks, where the screen lets the dock be that wide.
  void SidePanesAsOnAScreenOf(const wxSize& screen) {
    const int width =
        PaneSizesFor(screen, frame->WorkspacePaneWidth(), frame->DataPaneWidth()).settingsBook.x;
    wxString layout = frame->m_auiManager.SavePerspective();
    const wxString dock = "|dock_size(2,1,0)=";
    const int at = layout.Find(dock);
    ASSERT_NE(at, wxNOT_FOUND) << layout;
    const wxString rest = layout.Mid(at + dock.length());
    // A dock holds its pane's border too.
    layout =
        layout.Left(at) + dock + wxString::Format("%d", width + 2) + "|" + rest.AfterFirst('|');
    frame->m_auiManager.LoadPerspective(layout, true);
    Settle();
    ASSERT_EQ(frame->m_settingsBook->GetSize().x, width);
    ASSERT_EQ(frame->m_workspaceBook->GetSize().x, width);
  }

  // The grid of a side book's page shown, settled and read.
  std::vector<std::string> CutOnPage(wxAuiNotebook* book, const char* page, wxPropertyGrid* grid) {
    ShowBookPage(book, page);
    Settle();
    std::vector<std::string> cut = Cut(grid);
    // The workspace pane and the data page show their values whole too.
    if (book == frame->m_workspaceBook || grid == frame->m_dataGrid)
      for (const std::string& c : CutValues(grid)) cut.push_back(c);
    for (const std::string& c : CutCaptions(book->GetCurrentPage())) cut.push_back(c);
    return cut;
  }

  // The status fields whose text runs past what the field shows (the toolkit cuts it short
  // with an ellipsis), with the width the text needs and the width the field has.
  std::vector<std::string> CutStatusFields() {
    std::vector<std::string> cut;
    wxStatusBar* bar = frame->GetStatusBar();
    for (int i = 0; i < bar->GetFieldsCount(); ++i) {
      wxRect field;
      if (!bar->GetFieldRect(i, field)) continue;
      // The text stands 2 pixels inside the field on each side.
      const int needed = bar->GetTextExtent(bar->GetStatusText(i)).x + 4;
      if (needed > field.width)
        cut.push_back(bar->GetStatusText(i).utf8_string() + " needs " + std::to_string(needed) +
                      ", has " + std::to_string(field.width));
    }
    return cut;
  }

  // Every page of both side books after each kind of load: a trial, a new model, a model file
  // read with its segment, centre-of-mass and joint pages, and the model page after those.
  void ExpectNoLabelCut() {
    const std::string walk = CopyWalkingSample();
    if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
    ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
    const std::vector<std::string> none;
    Settle();
    EXPECT_EQ(CutStatusFields(), none);
    EXPECT_EQ(CutOnPage(frame->m_workspaceBook, "App", frame->m_appGrid), none);
    EXPECT_EQ(CutOnPage(frame->m_workspaceBook, "3D View", frame->m_workspaceGrid), none);
    EXPECT_EQ(CutOnPage(frame->m_workspaceBook, "Plot", frame->m_graphGrid), none);
    EXPECT_EQ(CutOnPage(frame->m_workspaceBook, "Calc", frame->m_calcGrid), none);
    EXPECT_EQ(CutOnPage(frame->m_settingsBook, "3D Data", frame->m_dataGrid), none);
    EXPECT_EQ(CutOnPage(frame->m_settingsBook, "Zelt Script", frame->m_scriptGrid), none);
    EXPECT_EQ(CutOnPage(frame->m_settingsBook, "C Script", frame->m_cScriptGrid), none);

    // New Model: the type list shows all four types.
    int shown = 0, count = 0;
    wxTEST_DIALOG(Send(kIdNewModel), ChooseOneSeen(1, shown, count));
    EXPECT_EQ(count, 4);
    EXPECT_GE(shown, count);
    EXPECT_EQ(CutOnPage(frame->m_settingsBook, "Model", frame->m_modelGrid), none);

    const std::string leg = scratch + "/leg.c3d", model = scratch + "/leg.kv4";
    ASSERT_TRUE(trial_test::WriteModelTrial(leg));
    trial_test::WriteModelFile(model);
    ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(leg), 0));
    frame->LoadModelFile(wxString::FromUTF8(model));
    EXPECT_EQ(CutOnPage(frame->m_settingsBook, "Model", frame->m_modelGrid), none);
    // Segments 0 to 2, then the centre of mass.
    for (int segment = 0; segment < 4; ++segment) {
      SCOPED_TRACE("segment page " + std::to_string(segment));
      frame->FillSegmentPage(segment);
      EXPECT_EQ(CutOnPage(frame->m_settingsBook, "Model", frame->m_modelGrid), none);
    }
    for (int joint = 0; joint < 2; ++joint) {
      SCOPED_TRACE("joint page " + std::to_string(joint));
      frame->FillJointPage(joint);
      EXPECT_EQ(CutOnPage(frame->m_settingsBook, "Model", frame->m_modelGrid), none);
    }
    frame->FillSegmentPage(0);
    Settle();
    frame->FillModelPage();
    EXPECT_EQ(CutOnPage(frame->m_settingsBook, "Model", frame->m_modelGrid), none);
  }

  // The walk opened: the view is at least half the window's width and larger than each other
  // pane, as the screen shows it (its background runs across a row of its sky); and the walk's
  // markers, which cross some 4 m of the floor, all lie inside it at the first and the last
  // frame (a view a third of the window wide lost some at either end).
  void ExpectViewLargest(const char* screenshot) {
    const std::string walk = CopyWalkingSample();
    if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
    ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
    Settle();
    myGLCanvas* view = frame->GetSelectedCanvas();
    ASSERT_TRUE(view);
    const wxSize window = frame->GetClientSize();
    const wxSize shown = view->GetClientSize();
    EXPECT_GE(shown.x, window.x / 2);
    const auto area = [](const wxSize& size) { return size.x * size.y; };
    for (wxWindow* pane : {static_cast<wxWindow*>(frame->m_settingsBook),
                           static_cast<wxWindow*>(frame->m_workspaceBook),
                           static_cast<wxWindow*>(frame->m_messageBook)})
      EXPECT_GT(area(shown), area(pane->GetSize())) << pane->GetName();
    // A row a tenth of the view down, below its cursor buttons, is the view's background.
    const wxRect onScreen = view->GetScreenRect();
    const wxImage row =
        GrabScreen(wxRect(onScreen.x, onScreen.y + shown.y / 10, onScreen.width, 1));
    int background = 0;
    for (int x = 0; x < row.GetWidth(); ++x)
      background += Near(Pixel(row, wxPoint(x, 0)), BackgroundOf(view), 2);
    EXPECT_GE(background, window.x / 2);
    if (const char* folder = std::getenv("VARODYN_SCREENSHOTS"))
      GrabScreen(frame->GetScreenRect())
          .SaveFile(wxString::Format("%s/%s.png", folder, screenshot), wxBITMAP_TYPE_PNG);

    shapeC3D* trial = MyFrame::GetMotion(view);
    ASSERT_TRUE(
        WaitFor([&] { return view->GetInitializedFlag()->initialised && MakeViewCurrent(view); }));
    for (int at : {0, view->GetFrameCount() - 1}) {
      view->SetFrame(at, true);
      for (int m = 0; m < trial->markerCount; ++m) {
        if (!trial->IsMarkerVisible(m) || !trial->IsMarkerValid(m, at)) continue;
        const wxPoint p = MarkerInView(view, trial, m);
        EXPECT_TRUE(wxRect(shown).Contains(p))
            << trial->GetMarkerName(m) << " at frame " << at + 1 << " lies at " << p.x << ", "
            << p.y << " outside the view of " << shown.x << " x " << shown.y;
      }
    }
  }

  // Scrolls the data page, as the user does where the side dock shows it in part, so that the
  // top of its grid stands `below` pixels under the top of what the page shows.
  void ScrollDataGridTo(int below) {
    wxFoldPanelBar* bar = frame->m_dataBar;
    int perX = 0, perY = 0;
    bar->GetScrollPixelsPerUnit(&perX, &perY);
    if (perY <= 0) return;
    const int top = frame->m_dataGrid->GetScreenPosition().y - bar->GetScreenPosition().y +
                    bar->GetViewStart().y * perY;
    bar->Scroll(0, std::max(0, top - below) / perY);
    Settle();
  }

  // The frame-range rows of the data page edited: the editor's text field is wide enough for
  // the trial's last frame, lies inside the pane, and shows what is typed into it.
  void ExpectFrameRangeEditorShowsATypedValue(const char* screenshot) {
    const std::string walk = CopyWalkingSample();
    if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
    ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
    ShowBookPage(frame->m_settingsBook, "3D Data");
    Settle();
    ScrollDataGridTo(0);
    wxPropertyGrid* grid = frame->m_dataGrid;
    for (const char* row : {"First_frame", "Last_frame"}) {
      SCOPED_TRACE(row);
      grid->SetFocus();
      grid->SelectProperty(row, true);
      Settle();
      auto* field = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
      ASSERT_TRUE(field);
      ASSERT_TRUE(field->IsShownOnScreen());
      EXPECT_GE(field->GetClientSize().x, field->GetTextExtent("450").x + 4);
      wxWindow* pane = frame->m_dataBar;
      const wxRect shown(pane->ClientToScreen(wxPoint(0, 0)), pane->GetClientSize());
      EXPECT_TRUE(shown.Contains(field->GetScreenRect())) << "the field lies outside its pane";
      field->SetFocus();
      field->SelectAll();
      wxUIActionSimulator typing;
      typing.Text("123");
      Settle();
      EXPECT_EQ(field->GetValue(), "123");
      // The digits on the screen: dark text pixels inside the field.
      const wxImage seen = GrabScreen(field->GetScreenRect());
      int dark = 0;
      for (int y = 0; y < seen.GetHeight(); ++y)
        for (int x = 0; x < seen.GetWidth(); ++x)
          dark += seen.GetRed(x, y) < 100 && seen.GetGreen(x, y) < 100 && seen.GetBlue(x, y) < 100;
      EXPECT_GT(dark, 20) << "no digits shown";
      if (const char* folder = std::getenv("VARODYN_SCREENSHOTS"))
        GrabScreen(frame->GetScreenRect())
            .SaveFile(wxString::Format("%s/%s-%s.png", folder, screenshot, row), wxBITMAP_TYPE_PNG);
      grid->ClearSelection(false);  // the typed text is not sent
      Settle();
    }
  }
};

// The view is the largest part of the window, at least half its width.
TEST_F(ShownFrameLayout, TheViewIsTheLargestPartOfAFullScreen) {
  FirstStart();
  EXPECT_EQ(frame->GetScreenRect(), wxDisplay(0u).GetClientArea());
  ExpectViewLargest("view-full");
}

TEST_F(ShownFrameLayout, TheViewIsTheLargestPartOfA1024By768Window) {
  StartAt(wxSize(1024, 768));
  ExpectViewLargest("view-1024");
}

TEST_F(ShownFrameLayout, TheViewIsTheLargestPartOfA1000By800Window) {
  StartAt(wxSize(1000, 800));
  ExpectViewLargest("view-1000");
}

TEST_F(ShownFrameLayout, NoLabelIsCutOnAFullScreenAfterAnyLoad) {
  FirstStart();
  ExpectNoLabelCut();
}

TEST_F(ShownFrameLayout, NoLabelIsCutOnA1024By768ScreenAfterAnyLoad) {
  StartAt(wxSize(1024, 768));
  ASSERT_NO_FATAL_FAILURE(SidePanesAsOnAScreenOf(wxSize(1024, 768)));
  ExpectNoLabelCut();
}

// The frame range edited on the data page at 1024 x 768, scrolled to where the pane shows its
// grid only in part: the click that gives the grid the focus leaves the pane where it is, so the
// row under the mouse stays there for the next click; and the frame slider shows the frame the
// canvas moved to, at the end of the new range, and at its start again once the trial is closed.
TEST_F(ShownFrameLayout, FrameRangeEditedOnAPartlyShownDataPage) {
  StartAt(wxSize(1024, 768));
  ASSERT_NO_FATAL_FAILURE(SidePanesAsOnAScreenOf(wxSize(1024, 768)));
  const std::string walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
  ShowBookPage(frame->m_settingsBook, "3D Data");
  frame->m_workspaceGrid->SetFocus();
  Settle();
  wxFoldPanelBar* bar = frame->m_dataBar;
  ScrollDataGridTo(bar->GetClientSize().y / 2);
  const wxPoint start = bar->GetViewStart();
  const wxRect shown(bar->ClientToScreen(wxPoint(0, 0)), bar->GetClientSize());
  const wxRect grid = frame->m_dataGrid->GetScreenRect();
  ASSERT_TRUE(shown.Intersects(grid));
  ASSERT_FALSE(shown.Contains(grid)) << "the grid shows whole: nothing to scroll at this size";
  // The grid takes the focus, then the editor of the row clicked, squeezed beside its buttons.
  frame->m_dataGrid->SetFocus();
  Settle();
  EXPECT_EQ(frame->m_dataGrid->GetScreenRect(), grid);
  frame->m_dataGrid->SelectProperty("Last_frame", true);
  Settle();
  EXPECT_EQ(frame->m_dataGrid->GetScreenRect(), grid);
  EXPECT_EQ(bar->GetViewStart(), start);

  wxSlider* slider = frame->m_timeSlider;
  ASSERT_LT(SliderFill(slider), 0.1) << "at the first frame";
  frame->m_dataGrid->ChangePropertyValue("Last_frame", wxVariant(300L));
  Settle();
  ASSERT_EQ(frame->GetCurrentCanvas()->GetCurrentFrame(), 299);
  ASSERT_EQ(slider->GetValue(), 299);
  EXPECT_GT(SliderFill(slider), 0.7);

  // The trial closed: no time, and the slider at its start.
  frame->CloseDataPage(MyFrame::GetMotion(frame->GetCurrentCanvas())->data);
  Settle();
  ASSERT_EQ(frame->GetCanvasCount(), 0);
  EXPECT_EQ(frame->m_timeText->GetValue(), "");
  EXPECT_LT(SliderFill(slider), 0.1);
}

TEST_F(ShownFrameLayout, FrameRangeEditorShowsATypedValueOnAFullScreen) {
  FirstStart();
  ExpectFrameRangeEditorShowsATypedValue("spin-full");
}

TEST_F(ShownFrameLayout, FrameRangeEditorShowsATypedValueOnA1024By768Screen) {
  StartAt(wxSize(1024, 768));
  ASSERT_NO_FATAL_FAILURE(SidePanesAsOnAScreenOf(wxSize(1024, 768)));
  ExpectFrameRangeEditorShowsATypedValue("spin-1024");
}

// Up and Down typed in the frame-range field of a side pane at 1024 x 768, where the field takes
// the whole cell: each press steps the first frame, and the field keeps the focus for the next.
TEST_F(ShownFrameLayout, FrameRangeFieldStepsOnEveryUpAndDownOnA1024By768Screen) {
  StartAt(wxSize(1024, 768));
  ASSERT_NO_FATAL_FAILURE(SidePanesAsOnAScreenOf(wxSize(1024, 768)));
  const std::string walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
  ShowBookPage(frame->m_settingsBook, "3D Data");
  Settle();
  wxPropertyGrid* grid = frame->m_dataGrid;
  grid->SetFocus();
  // The editor is made in a column too narrow for the toolkit's field and buttons side by side:
  // no size the window system refuses is asked for.
  testing::internal::CaptureStderr();
  grid->SelectProperty("First_frame", true);
  Settle();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("gtk_widget_set_size_request"), std::string::npos) << said;
  auto* field = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
  ASSERT_TRUE(field);
  field->SetFocus();
  Settle();
  myGLCanvas* view = frame->GetCurrentCanvas();
  wxUIActionSimulator keys;
  const struct {
    int key, first;
  } presses[] = {{WXK_UP, 1}, {WXK_UP, 2},   {WXK_UP, 3},  {WXK_UP, 4},
                 {WXK_UP, 5}, {WXK_DOWN, 4}, {WXK_DOWN, 3}};
  for (const auto& press : presses) {
    SCOPED_TRACE(testing::Message() << "to first frame " << press.first);
    keys.Char(press.key);
    Settle();
    EXPECT_EQ(view->GetFirstFrame(), press.first);
    EXPECT_EQ(wxWindow::FindFocus(), field);
  }
  EXPECT_EQ(field->GetValue(), "4");
}

// Ctrl+W, Ctrl+P and Ctrl+M hide the three panes, and again show them: each comes back as wide
// and as high as it was, a width the user gave their dock included, and the view with it.
TEST_F(ShownFrameLayout, HiddenPanesComeBackAtTheSizeTheyHad) {
  FirstStart();
  const std::string walk = CopyWalkingSample();
  if (walk.empty()) GTEST_SKIP() << "the shared walking sample is missing";
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(walk), 0));
  Settle();
  // The user drags the side panes' sash 40 pixels to the left.
  wxAuiManager& manager = frame->m_auiManager;
  wxString layout = manager.SavePerspective();
  const wxString dock = "|dock_size(2,1,0)=";
  const int at = layout.Find(dock);
  ASSERT_NE(at, wxNOT_FOUND) << layout;
  const wxString rest = layout.Mid(at + dock.length());
  long width = 0;
  ASSERT_TRUE(rest.BeforeFirst('|').ToLong(&width));
  layout =
      layout.Left(at) + dock + wxString::Format("%ld", width + 40) + "|" + rest.AfterFirst('|');
  manager.LoadPerspective(layout, true);
  Settle();
  const auto sizes = [&] {
    return std::vector<wxSize>{frame->m_workspaceBook->GetSize(), frame->m_settingsBook->GetSize(),
                               frame->m_messageBook->GetSize(),
                               frame->GetSelectedCanvas()->GetSize()};
  };
  const std::vector<wxSize> before = sizes();
  for (int id : {kIdShowWorkspacePane, kIdShowSettingsPane, kIdShowMessagePane}) Send(id);
  Settle();
  EXPECT_FALSE(manager.GetPane("workspace_settings").IsShown());
  for (int id : {kIdShowWorkspacePane, kIdShowSettingsPane, kIdShowMessagePane}) Send(id);
  Settle();
  EXPECT_EQ(sizes(), before);
}

}  // namespace
}  // namespace apptest
