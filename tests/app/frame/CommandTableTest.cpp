// The command table: which handler each event reaches, and a sweep that sends every entry's
// event to a frame without pages with every dialog answered Cancel.
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/mediactrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/choicdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/testing.h>

#include <cstring>
#include <set>

#include "AppTestSupport.h"
#include "app/dialogs/AboutBox.h"
#include "app/frame/CommandIds.h"
#include "app/frame/PlotMenus.h"
#include "app/dialogs/PrintSetupDialogs.h"
#include "app/dialogs/ShellPrompts.h"
#include "movie/VideoCodecInfo.h"
#include "plot/commands/PipelineCommands.h"
#include "plot/wxPlotEvent.h"
#include "script/files/ZeltCompiled.h"

namespace apptest {
namespace {

class CommandTable : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeFrame();
    previousPrompt = SetPipelineFilePrompt(
        [](wxWindow*, const wxString&, const wxString&, long) { return wxString(); });
    previousFilePrompt = ShellFilePrompt();
    ShellFilePrompt() = [](auto&&...) { return wxString(); };
    previousFilesPrompt = ShellOpenFilesPrompt();
    ShellOpenFilesPrompt() = [](auto&&...) { return wxArrayString(); };
    previousAbout = AboutBoxPrompt();
    AboutBoxPrompt() = [](const wxAboutDialogInfo&) {};
    previousPrintSetup = PrintSetupPrompt();
    PrintSetupPrompt() = [](auto&&...) { return false; };
    previousPageSetup = PageSetupPrompt();
    PageSetupPrompt() = [](auto&&...) {};
    previousEditorNumber = EditorPrompts().number;  // go to line and zoom of new script pages
    EditorPrompts().number = [](auto&&...) { return false; };
    StandInCalls().calls.Clear();
  }
  void TearDown() override {
    SetPipelineFilePrompt(previousPrompt);
    ShellFilePrompt() = previousFilePrompt;
    ShellOpenFilesPrompt() = previousFilesPrompt;
    AboutBoxPrompt() = previousAbout;
    PrintSetupPrompt() = previousPrintSetup;
    PageSetupPrompt() = previousPageSetup;
    EditorPrompts().number = previousEditorNumber;
    FrameTest::TearDown();
  }
  // Sends the event to the frame; the calls it made, oldest first, with what the sending
  // returned at the end.
  std::vector<std::string> Send(wxEvent& event) {
    StandInCalls().calls.Clear();
    std::vector<std::string> heard;
    StandInCalls().watcher = [&](const wxString& call) { heard.push_back(call.utf8_string()); };
    event.SetEventObject(frame);
    const bool handled = frame->ProcessWindowEvent(event);
    StandInCalls().watcher = nullptr;
    heard.push_back(handled ? "handled" : "not handled");
    return heard;
  }
  std::vector<std::string> Command(int id, wxEventType type = wxEVT_MENU) {
    wxCommandEvent event(type, id);
    return Send(event);
  }
  using Calls = std::vector<std::string>;
  // A tree the tree events come from; the events carry the ids of the frame's trees.
  wxDataViewCtrl* Tree() {
    if (!tree) tree = new wxDataViewCtrl(frame, wxID_ANY);
    return tree;
  }

  wxDataViewCtrl* tree = nullptr;

  PipelineFilePrompt previousPrompt;
  ShellFileQuestion previousFilePrompt;
  ShellFilesQuestion previousFilesPrompt;
  AboutPresenter previousAbout;
  PrintSetupQuestion previousPrintSetup;
  PageSetupQuestion previousPageSetup;
  decltype(ScriptEditorPrompts::number) previousEditorNumber;
};

// The undo item's own handler names the change to undo (none here); the general handler runs
// the menu rule (MenuStateTest.cpp) and leaves the event's text alone.
TEST_F(CommandTable, UpdateOfTheUndoItemHasItsOwnHandlerEveryOtherIdTheGeneralOne) {
  wxUpdateUIEvent undo(kIdUndoChanges);
  EXPECT_EQ(Send(undo), (Calls{"handled"}));
  EXPECT_EQ(undo.GetText(), "Unable to Undo");
  EXPECT_FALSE(undo.GetEnabled());
  for (int id : {static_cast<int>(kIdCopyToClipboard), static_cast<int>(wxID_SAVE), 12345}) {
    wxUpdateUIEvent event(id);
    EXPECT_EQ(Send(event), (Calls{"handled"})) << id;
    EXPECT_FALSE(event.GetSetText()) << id;
  }
}

// A plot tool's press and its arrow are two entries. Without a view no page is made, and only
// the arrow of the add-curve tool, which needs no more than the data tree, shows its menu.
TEST_F(CommandTable, PlotToolsRunTheirCommandAndTheirArrowsTheDropDownMenu) {
  const PlotMenuPopup saved = PlotMenuPopupPrompt();
  std::vector<int> shown;
  for (int id : {kIdNewMultiPlot, kIdAddCurve, kIdNewMarkerPlot}) {
    EXPECT_EQ(Command(id).back(), id == kIdNewMarkerPlot ? "not handled" : "handled") << id;
    PlotMenuPopupPrompt() = [&](wxWindow*, wxMenu*, const wxPoint&) { shown.push_back(id); };
    wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, id);
    event.SetDropDownClicked(true);
    EXPECT_EQ(Send(event), (Calls{"handled"})) << id;
  }
  PlotMenuPopupPrompt() = saved;
  EXPECT_EQ(shown, std::vector<int>{kIdAddCurve});
  EXPECT_EQ(frame->GetViewsBook()->GetPageCount(), 0u);
}

// Compiled scripts: opening one runs it and makes no page.
TEST_F(CommandTable, RecentItemsOpenTheirEntryOfTheList) {
  const std::string a = scratch + "/a.zlc", c = scratch + "/c.zlc", two = scratch + "/two.zlc";
  // Each compiled script prints its own name, so the Log tells which one ran.
  for (const std::string& path : {a, c, two}) {
    const std::string source = path + ".zlt";
    wxFFile(source, "w").Write("PROCEDURE MAIN()\n  PRINT '" + wxFileName(path).GetName() +
                               "';\nEND;\n");
    ASSERT_TRUE(Crypte(source, path, 0));
  }
  const auto ran = [&] {
    wxString log = frame->m_logText->GetValue();
    frame->m_logText->Clear();
    return log.Trim().AfterLast('\n').utf8_string();
  };
  frame->m_fileHistory = wxArrayString{};
  for (const std::string& path : {a, scratch + "/b.zlc", c}) frame->m_fileHistory.Add(path);
  frame->m_scriptHistory.Clear();
  frame->m_scriptHistory.Add(scratch + "/one.zlc");
  frame->m_scriptHistory.Add(two);
  frame->m_logText->Clear();
  EXPECT_EQ(Command(6003).back(), "handled");  // the run lets idle events pass
  EXPECT_EQ(ran(), "c");
  EXPECT_EQ(Command(6001).back(), "handled");  // the run lets idle events pass
  EXPECT_EQ(ran(), "a");
  EXPECT_EQ(Command(6013).back(), "handled");  // the run lets idle events pass
  EXPECT_EQ(ran(), "two");
  // Ids past the end of the list open nothing.
  for (int id : {6004, 6010, 6014}) {
    EXPECT_EQ(Command(id), (Calls{"handled"}));
    EXPECT_EQ(ran(), "");
  }
}

TEST_F(CommandTable, LayoutIdsLoadTheirSavedLayoutAndOthersNothing) {
  wxAuiManager& manager = frame->GetAuiManager();
  ASSERT_EQ(frame->GetPerspectives().GetCount(), 2u);
  manager.GetPane("message_pane").Hide();
  manager.GetPane("tbGraph").Hide();
  manager.Update();
  const wxString changed = manager.SavePerspective();
  EXPECT_EQ(Command(kIdLayoutFirst + 2), (Calls{"handled"}));
  EXPECT_EQ(manager.SavePerspective(), changed);
  EXPECT_EQ(Command(kIdLayoutFirst).back(), "handled");
  EXPECT_TRUE(manager.GetPane("message_pane").IsShown());
  EXPECT_TRUE(manager.GetPane("tbGraph").IsShown());
  EXPECT_TRUE(manager.GetPane("workspace_settings").IsShown());
}

TEST_F(CommandTable, TreesRefuseInPlaceEditingAndNotebooksConsumeDrags) {
  for (int id : {kIdDataTree, kIdModelTree, kIdFunctionTree, kIdLibraryTree, kIdCLibraryTree}) {
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_START_EDITING, Tree(), wxDataViewItem());
    event.SetId(id);
    EXPECT_EQ(Send(event), (Calls{"handled"})) << id;
    EXPECT_FALSE(event.IsAllowed()) << id;
  }
  wxDataViewEvent elsewhere(wxEVT_DATAVIEW_ITEM_START_EDITING, Tree(), wxDataViewItem());
  elsewhere.SetId(1299);
  Send(elsewhere);
  EXPECT_TRUE(elsewhere.IsAllowed());

  for (wxEventType type :
       {wxEVT_AUINOTEBOOK_BEGIN_DRAG, wxEVT_AUINOTEBOOK_DRAG_MOTION, wxEVT_AUINOTEBOOK_END_DRAG}) {
    wxAuiNotebookEvent event(type, 77);
    EXPECT_EQ(Send(event), (Calls{"handled"}));
  }
  // The notebook asks with a refusal that its owner must lift; nobody lifts it.
  wxAuiNotebookEvent drop(wxEVT_AUINOTEBOOK_ALLOW_DND, 77);
  drop.Veto();
  EXPECT_EQ(Send(drop), (Calls{"handled"}));
  EXPECT_FALSE(drop.IsAllowed());
}

// Notifications of the views and plots have no menu item and run before the sending returns.
TEST_F(CommandTable, NotificationsRunTheirHandlersBeforeTheSendingReturns) {
  for (int id : {kIdUpdatePlotCursors, kIdRefreshPlots, kIdMarkersMoved, kIdSharedZoom,
                 kIdSyncMovies, kIdRedrawTimeLine}) {
    EXPECT_EQ(frame->GetMenuBar()->FindItem(id), nullptr) << id;
    EXPECT_EQ(Command(id).back(), "handled") << id;
  }
}

TEST_F(CommandTable, PlugInRangesAndModelQuantitiesReachTheirMembers) {
  // The plug-in ranges are the frame's own; past the (empty) plug-in lists they run nothing.
  for (int id : {6023, 6279, 6281, 6537, 6539, 6795}) EXPECT_EQ(Command(id), (Calls{"handled"}));
  EXPECT_EQ(Command(6963), (Calls{"handled"}));
  EXPECT_EQ(Command(6989), (Calls{"handled"}));
  for (wxEventType type :
       {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_ACTIVATED, wxEVT_LIST_ITEM_FOCUSED}) {
    wxListEvent event(type, kIdErrorList);
    EXPECT_EQ(Send(event), (Calls{"handled"}));  // no row: nothing to go to
  }
}

// The pipeline buttons work on the frame's pipeline list.
TEST_F(CommandTable, PipelineButtonsActOnThePipelineList) {
  wxListBox* list = frame->GetPipelineList();
  ASSERT_TRUE(list);
  list->Append("Filter");
  list->Append("Fill Gap");
  list->SetSelection(0);
  EXPECT_EQ(Command(kIdCalcRemove, wxEVT_BUTTON), (Calls{"handled"}));
  ASSERT_EQ(list->GetCount(), 1u);
  EXPECT_EQ(list->GetString(0), "Fill Gap");
  wxTEST_DIALOG(Command(kIdCalcAdd, wxEVT_BUTTON),
                wxExpectDismissableModal<wxSingleChoiceDialog>(wxID_OK));
  ASSERT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(list->GetString(1), "Differentiate");
  EXPECT_EQ(Command(kIdCalcClear, wxEVT_BUTTON), (Calls{"handled"}));
  EXPECT_EQ(list->GetCount(), 0u);
}

// Every entry of the table, as its event kind, to a frame without pages; every dialog answered
// Cancel. Nothing crashes or hangs, and every command reaches a handler of the frame. Exit and
// close are left out: they end the frame.
TEST_F(CommandTable, SweepOfEveryEntryOnAFrameWithoutPages) {
  std::vector<int> menuIds = {wxID_OPEN, wxID_SAVE, wxID_SAVEAS, wxID_ABOUT, wxID_UNDO,   wxID_REDO,
                              wxID_CUT,  wxID_COPY, wxID_PASTE,  wxID_FIND,  wxID_REPLACE};
  for (int id = 6000; id <= 7020; ++id)
    if (id != kIdNewMarkerPlot && id != kIdXYGraph && id < 6990) menuIds.push_back(id);
  for (int id : std::initializer_list<int>{
           kIdXYGraph,         kIdRefreshValues,   kIdRefreshDataTree,   kIdContextHelp,
           kIdMotionHelp,      kIdModelHelp,       kIdZeltHelp,          kIdHtmlHome,
           kIdHtmlBack,        kIdHtmlForward,     kIdGotoTimeLineFrame, kIdPrint,
           kIdPrintSetup,      kIdPrintPageSetup,  kIdPrintPreview,      kIdSyncMovies,
           kIdAddMovie,        kIdDeleteMovie,     kIdCheckForUpdate,    kIdLayoutFirst,
           kIdLayoutFirst + 1, kIdLayoutFirst + 2, kIdLayoutLast})
    menuIds.push_back(id);
  // Ids with no entry of their own, and the pane buttons sent as menu commands, are only
  // checked not to crash.
  std::set<int> unlisted = {6011, 6797, 6798, 6801, 6804, 6805, 6806, 6808,
                            6819, 6823, 6825, 6827, 6898, 6900, 6907, 6959};
  for (int id = 6828; id <= 6841; ++id) unlisted.insert(id);
  for (int id = 6842; id <= 6846; ++id) unlisted.insert(id);
  for (int id = 6921; id <= 6923; ++id) unlisted.insert(id);
  for (int id = 6926; id <= 6938; ++id) unlisted.insert(id);
  unlisted.insert({6941, 6943, 6944, 6945, 7006, 7007, 7008, 7016, 7018, 7019});

  for (int id : menuIds) {
    SCOPED_TRACE(id);
    const Calls calls = Command(id);
    if (!unlisted.count(id)) {
      EXPECT_EQ(calls.back(), "handled");
    }
  }
  for (int id :
       {kIdAddCSource, kIdRemoveCSource, kIdCHelp, kIdOpenCLib, kIdJSHelp, kIdDeleteValue,
        kIdSaveValue, kIdCalcRemove, kIdCalcClear, kIdCalcApply, kIdSavePipeline, kIdLoadPipeline,
        kIdEditUserFunctions, kIdRunUserFunctionFile, kIdCheckUserFunctionFile}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Command(id, wxEVT_BUTTON).back(), "handled");
  }
  wxTEST_DIALOG(EXPECT_EQ(Command(kIdClearValues, wxEVT_BUTTON).back(), "handled"),
                wxExpectModal<wxMessageDialog>(wxID_NO));
  wxTEST_DIALOG(EXPECT_EQ(Command(kIdCalcAdd, wxEVT_BUTTON).back(), "handled"),
                wxExpectDismissableModal<wxSingleChoiceDialog>(wxID_CANCEL));
  EXPECT_EQ(frame->GetPipelineList()->GetCount(), 0u);
  for (int id : {kIdMarkerSetChoice, kIdModelChoice})
    EXPECT_EQ(Command(id, wxEVT_CHOICE).back(), "handled");
  for (int id : {444, 445, 447, 448, 449, 450, 451, 452}) {
    wxPropertyGridEvent event(wxEVT_PG_CHANGED, id);
    EXPECT_EQ(Send(event).back(), "handled") << id;
  }
  for (int id : {kIdTimeSlider, kIdSpeedSlider})
    for (wxEventType type :
         {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
          wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
          wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
      wxScrollEvent event(type, id);
      EXPECT_EQ(Send(event), (Calls{"handled"})) << id;
    }
  for (int id : {kIdDataTree, kIdModelTree, kIdFunctionTree, kIdLibraryTree})
    for (wxEventType type : {wxEVT_DATAVIEW_SELECTION_CHANGED, wxEVT_DATAVIEW_ITEM_ACTIVATED,
                             wxEVT_DATAVIEW_ITEM_START_EDITING, wxEVT_DATAVIEW_ITEM_EDITING_DONE}) {
      wxDataViewEvent event(type, Tree(), wxDataViewItem());
      event.SetId(id);
      EXPECT_EQ(Send(event).back(), "handled") << id;
    }
  for (wxEventType type : {wxEVT_AUINOTEBOOK_PAGE_CLOSE, wxEVT_AUINOTEBOOK_PAGE_CHANGED}) {
    wxAuiNotebookEvent event(type, frame->GetViewsBook()->GetId());
    Send(event);
  }
  for (wxEventType type : {PLOT_CURVE_CLICK, PLOT_CURVE_DCLICK}) {
    wxPlotEvent event(type, 4321);
    EXPECT_EQ(Send(event).back(), "handled");
  }
  wxAuiManagerEvent paneClose(wxEVT_AUI_PANE_CLOSE);
  Send(paneClose);
  wxSizeEvent size(frame->GetSize());
  Send(size);
  wxTimer timer(frame, kPlayTimerId);
  wxTimerEvent tick(timer);
  EXPECT_EQ(Send(tick), (Calls{"handled"}));
  wxIdleEvent idle;
  EXPECT_EQ(Send(idle).size(), 1u);  // the idle poll calls no stand-in
  wxMediaEvent loaded(wxEVT_MEDIA_LOADED, 55);
  EXPECT_EQ(Send(loaded), (Calls{"handled"}));
  EXPECT_TRUE(frame->IsShown() || !frame->IsBeingDeleted());
  EXPECT_FALSE(frame->IsBeingDeleted());
}

// The writable video formats, with the codes spelled out byte by byte.
TEST(VideoCodecTable, FourteenFormatsThenAnEmptyRow) {
  struct Row {
    const char* extension;
    const char* code;
    const char* description;
  };
  const Row rows[] = {{".avi", "IYUV", "Uncompressed YUV"},
                      {".avi", "XVID", "XviD ISO MPEG-4"},
                      {".avi", "MJPG", "Motion-jpeg codec"},
                      {".avi", "COL1", "FFmpeg DivX 1"},
                      {".avi", "mpg2", "MPGEG 2"},
                      {".mkv", "XVID", "XviD ISO MPEG-4"},
                      {".mkv", "MPEG", "MPEG"},
                      {".mkv", "MJPG", "Motion-jpeg codec"},
                      {".wmv", "WMV1", "WMP v7"},
                      {".wmv", "WMV2", "WMP v8"},
                      {".mpg", "mpg1", "MPG1"},
                      {".mpg", "mpg2", "MPG2"},
                      {".mpg", "MPEG", "MPEG"},
                      {".mov", "mp4v", "MPEG-4 Video"}};
  ASSERT_EQ(std::size(rows), static_cast<size_t>(kVideoCodecCount));
  for (int i = 0; i < kVideoCodecCount; ++i) {
    const VideoCodecInfo& codec = kVideoCodecTable[i];
    EXPECT_EQ(codec.extension, rows[i].extension) << i;
    EXPECT_EQ(codec.description, rows[i].description) << i;
    uint32_t code;
    std::memcpy(&code, rows[i].code, 4);  // the characters in memory order
    EXPECT_EQ(static_cast<uint32_t>(codec.fourcc), code) << i;
  }
  EXPECT_EQ(FourCC('I', 'Y', 'U', 'V'), 0x56555949);
  const VideoCodecInfo& end = kVideoCodecTable[kVideoCodecCount];
  EXPECT_TRUE(end.extension.empty());
  EXPECT_TRUE(end.description.empty());
  EXPECT_EQ(end.fourcc, -1);
}

}  // namespace
}  // namespace apptest
