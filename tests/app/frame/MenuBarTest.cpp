// The menu bar: every item of every menu as the user sees it (id, label with its accelerator,
// help text, kind, picture size), the recent-file submenus and the companion debugger's item.
#include <dlfcn.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <streambuf>

#include "AppTestSupport.h"
#include "app/frame/CommandIds.h"

namespace apptest {
namespace {

// One expected menu item. ExpectMenu matches rows to items by position, so a table lists
// separators and submenus too, in the order the user sees them. The picture comes last and has a
// default, so a row for an item without one simply stops after its kind.
struct MenuRow {
  int id;  // ignored for separators and submenus
  const char* label;
  const char* help;
  char kind;                       // 'n' normal, 'c' check, '-' separator, 's' submenu
  wxSize picture = wxDefaultSize;  // wxDefaultSize: none
};

// Short names keep each table row readable. ExpectMenu compares against C and S, and a row with N
// is the case left over.
constexpr char N = 'n', C = 'c', S = 's';
// Shared by the tables for each separator. Its id, label and help are never compared, because
// ExpectMenu goes on to the next row as soon as it has seen that the item is a separator.
const MenuRow kSep{0, "", "", '-'};
// Sizes are compared exactly, so a picture of 16 x 15 needs its own constant and does not pass as
// 16 x 16.
const wxSize k16(16, 16), k16x15(16, 15), k20(20, 20), k20x18(20, 18);

// Calls back at the first text event of the frame being built, the newest top-level window:
// the text boxes of its toolbars and its Log page take their first text after the menus are
// built and before the settings are read.
class FirstTextHook : public wxEventFilter {
 public:
  // Registers the object with wxWidgets at once, so it has to be created before the frame whose
  // construction it is to observe.
  explicit FirstTextHook(std::function<void(MyFrame&)> hook) : hook_(std::move(hook)) {
    wxEvtHandler::AddFilter(this);
  }
  // wxWidgets keeps only a plain pointer to the filter. Without this removal, events after the end
  // of the test would be sent to a destroyed object.
  ~FirstTextHook() override { wxEvtHandler::RemoveFilter(this); }
  // wxWidgets calls this before an event's own handlers run. The cast succeeds only once
  // construction has reached MyFrame's own constructor; before that, or while another kind of
  // window is the newest, the event passes and the hook stays armed for a later one.
  int FilterEvent(wxEvent& event) override {
    if (hook_ && event.GetEventType() == wxEVT_TEXT && !wxTopLevelWindows.empty())
      if (auto* building = dynamic_cast<MyFrame*>(wxTopLevelWindows.GetLast()->GetData())) {
        // The hook is taken out of the member before it is called, so a text event raised from
        // within the hook finds no hook and cannot call it a second time.
        const std::function<void(MyFrame&)> hook = std::move(hook_);
        // A moved-from std::function is valid but its content is unspecified, so it is emptied
        // explicitly for the test of hook_ above to fail from now on.
        hook_ = nullptr;
        hook(*building);
      }
    // Event_Skip lets the event go on to its normal handlers, so the frame is built just as it
    // would be without the filter.
    return Event_Skip;
  }

 private:
  // Empty once it has fired, which is what limits the object to a single call.
  std::function<void(MyFrame&)> hook_;
};

// Compares one menu with its table, item by item. A failed ASSERT leaves only this function, so
// the calling test still goes on to the next menu. The equal count is required first because the
// loop then reads an item at every row's position.
void ExpectMenu(wxMenu* menu, const std::vector<MenuRow>& rows, const std::string& name) {
  ASSERT_TRUE(menu) << name;
  ASSERT_EQ(menu->GetMenuItemCount(), rows.size()) << name;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Puts the menu, position and label in front of each failure, for example "File item 0
    // &Open...", since the checks below are the same lines for all menus.
    SCOPED_TRACE(name + " item " + std::to_string(i) + " " + rows[i].label);
    const wxMenuItem* item = menu->FindItemByPosition(i);
    const MenuRow& row = rows[i];
    // A separator has nothing else worth comparing, and the placeholder values of kSep must not
    // reach the checks below.
    if (row.kind == '-') {
      EXPECT_TRUE(item->IsSeparator());
      continue;
    }
    // The full label is compared, with its & mnemonic and the accelerator after the tab, so a
    // changed key such as ALT-X fails here as well.
    EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(row.label));
    EXPECT_EQ(item->GetHelp(), wxString::FromUTF8(row.help));
    EXPECT_EQ(item->IsSubMenu(), row.kind == S);
    // The tables give submenu items the id 0 as a filler, so their real id is left out of the
    // comparison.
    if (row.kind != S) {
      EXPECT_EQ(item->GetId(), row.id);
    }
    // A submenu item also reports wxITEM_NORMAL, so 'c' is the one kind that expects something
    // else.
    EXPECT_EQ(item->GetKind(), row.kind == C ? wxITEM_CHECK : wxITEM_NORMAL);
    // The three pane items: their panes are shown at start, and the menu rule checks them.
    if (row.kind == C) {
      EXPECT_TRUE(item->IsChecked());
    }
    const wxBitmap bitmap = item->GetBitmap();
    // wxDefaultSize is (-1, -1), a size no real picture has, so it can stand for "no picture" in a
    // row.
    if (row.picture == wxDefaultSize) {
      EXPECT_FALSE(bitmap.IsOk());
    } else {
      // Ends the comparison here if the picture is absent, since an invalid bitmap has no size to
      // ask for.
      ASSERT_TRUE(bitmap.IsOk());
      EXPECT_EQ(bitmap.GetSize(), row.picture);
    }
  }
}

// Checks the bar first, then each menu against a table, then the submenus, and last the keys. The
// tables hold literal text, so any change to a label, help text or the order of items in the
// program has to be repeated here.
TEST_F(FrameTest, EveryMenuItemHasItsIdLabelHelpKindAndPicture) {
  MakeFrame();
  wxMenuBar* bar = frame->GetMenuBar();
  // The frame's member and the bar actually attached to the window must be the same object, as
  // later checks use both.
  ASSERT_EQ(bar, frame->m_menuBar);
  // GetMenuLabel returns the title with its mnemonic mark, so the & is part of the expected text;
  // PlugIns has none.
  const char* titles[] = {"&File", "&Edit",   "&View",   "&Animation", "&Model",
                          "&Plot", "&Script", "PlugIns", "&Help"};
  // Required before the loop below, which asks the bar for a menu at each index of this array.
  ASSERT_EQ(bar->GetMenuCount(), std::size(titles));
  // Runs parallel to titles: entry i is the menu expected under title i. A menu added to the bar
  // needs an entry at the same place in both arrays.
  wxMenu* members[] = {frame->m_fileMenu,      frame->m_editMenu,    frame->m_viewMenu,
                       frame->m_animationMenu, frame->m_modelMenu,   frame->m_plotMenu,
                       frame->m_scriptMenu,    frame->m_plugInsMenu, frame->m_helpMenu};
  for (size_t i = 0; i < std::size(titles); ++i) {
    EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);
    EXPECT_EQ(bar->GetMenu(i), members[i]) << titles[i];
  }

  // Recent files stands at position 8, counting from 0 with separators included; the check after
  // the table relies on that place.
  ExpectMenu(frame->m_fileMenu,
             {{wxID_OPEN, "&Open...", "Open a file", N, k16},
              kSep,
              {kIdAddToCanvas, "Add...", "Add Data to the current 3D workspace", N},
              {kIdRemoveFromCanvas, "Remove...", "Remove Data from the current 3D workspace", N},
              kSep,
              {wxID_SAVE, "&Save", "Save current file", N, k16},
              {wxID_SAVEAS, "&Save as...", "Save as current file", N, k16x15},
              kSep,
              {0, "Recent files", "", S},
              kSep,
              {kIdPrintSetup, "Print Setup", "Print Setup", N, k16},
              {kIdPrintPageSetup, "Print Page Setup", "Print Page Setup", N, k16},
              {kIdPrint, "Print", "Print current window", N, k16x15},
              {kIdPrintPreview, "Print Preview", "Print Preview", N, k16},
              kSep,
              {wxID_EXIT, "E&xit\tALT-X", "", N}},
             "File");
  // Compares pointers: the submenu the user opens must be the very menu that
  // RebuildFileHistoryMenu is later seen to refill through the member.
  EXPECT_EQ(frame->m_fileMenu->FindItemByPosition(8)->GetSubMenu(), frame->m_fileHistoryMenu);

  // Here Ctrl+C belongs to Copy to clipboard. The Script menu's Copy row has no key for that
  // reason, and the end of this test checks both.
  ExpectMenu(
      frame->m_editMenu,
      {{kIdCutBorder, "Cut Border", "Delete first and last selected frames", N},
       kSep,
       {kIdAddMarker, "Add new marker", "Add a new empty marker", N},
       {kIdDeleteMarkers, "Delete Markers", "Delete markers from marker list", N},
       {kIdAddAnalogChannel, "Add new Analog Channel", "Add a new empty analog channel", N},
       {kIdDeleteAnalogChannels, "Delete Analog Channels",
        "Delete analog channel from channel list", N},
       kSep,
       {kIdAddExtendedEvent, "Add Event\tCtrl+A", "Add extended event to the current frame", N},
       {kIdDeleteEvent, "Delete Event\tCtrl+D", "Delete one event in the event list", N},
       {kIdEditEvent, "Edit Extended Event\tCtrl+E", "Edit/Modify extended event", N},
       kSep,
       {kIdCopyToClipboard, "Copy to clipboard\tCtrl+C", "", N},
       {kIdSaveImage, "Save image", "", N},
       {kIdSaveSequence, "Save Sequence", "", N},
       kSep,
       {kIdAddMovie, "Add Video Link...", "", N},
       {kIdDeleteMovie, "Remove Video Link...", "", N},
       kSep,
       {kIdUndoChanges, "Undo changes", "Undo last changes", N, wxSize(22, 22)}},
      "Edit");

  // The three 'c' rows are also expected to be checked, so this table depends on the state of the
  // panes at start and not only on how the menu was built.
  ExpectMenu(frame->m_viewMenu,
             {{kIdFullScreen, "FullScreen On/Off\tF12", "Show/Restore full screen application", N},
              {kIdLayoutFirst, "Restore default Startup view", "", N},
              kSep,
              {kIdShowWorkspacePane, "Show Workspace properties panel\tCtrl+W",
               "Show/Hide Workspace view", C},
              {kIdShowSettingsPane, "Show Settings panel\tCtrl+P", "Show/Hide Settings view", C},
              kSep,
              {kIdShowMessagePane, "Show Messages view\tCtrl+M", "Show/Hide Message view", C},
              {kIdClearLog, "Clear all messages", "Clear all messages", N},
              {kIdCopyLog, "Copy messages", "Copy message to clipboard", N},
              {kIdSaveLog, "Save messages", "Save message to text file", N},
              kSep,
              {kIdResetCamera, "Reset Camera", "", N},
              {kIdResetWorkspace, "Reset 3D workspace to default", "", N}},
             "View");

  // Hints in brackets such as (Left) or (Home) are plain label text. Only what follows a tab, such
  // as F7, is read by wxWidgets as an accelerator.
  ExpectMenu(frame->m_animationMenu,
             {{kIdPlay, "&Play", "Play animation", N, k16},
              {kIdPlayBackward, "&Play backward", "Play animation backwars", N, k16},
              {kIdStop, "Stop", "&Stop animation", N, k16},
              kSep,
              {kIdPreviousFrame, "&Back one frame (Left)", "", N, k16},
              {kIdNextFrame, "&Forward one frame (Right)", "", N, k16},
              kSep,
              {kIdFirstFrame, "First Frame (Home)", "", N, k16},
              {kIdLastFrame, "Last Frame (End)", "", N, k16},
              kSep,
              {kIdPreviousEvent, "Goto Previous Event\tF7", "", N},
              {kIdNextEvent, "Goto Next Event\tF8", "", N},
              kSep,
              {kIdSetFirstFrame, "Set first frame", "", N, k16},
              {kIdSetLastFrame, "Set last frame", "", N, k16},
              {kIdResetFirstLastFrame, "Reset first and last frame", "", N, k20},
              kSep,
              {kIdSaveDisplayParameters, "Save display parameters", "", N},
              {kIdSaveDisplayParametersAs, "Save display parameters As...", "", N},
              {kIdLoadDisplayParameters, "Load display parameters", "", N}},
             "Animation");

  // The first three rows are submenus, so their places 0, 1 and 2 are used below to compare them
  // with the frame's members. A row inserted before them shifts those numbers.
  ExpectMenu(frame->m_plotMenu,
             {{0, "New marker plot", "", S},
              {0, "New multi-plot", "", S},
              {0, "Add curve to the current plot", "", S},
              {kIdDeleteCurves, "Delete current curve from the current plot", "", N, k20x18},
              kSep,
              {kIdPlotPrevious, "Plot previous marker\tF5", "", N, k16x15},
              {kIdPlotNext, "Plot next marker\tF6", "", N, k16x15},
              {kIdResetPlot, "Reset plot", "", N, wxSize(24, 24)},
              kSep,
              {kIdSelectPreviousCurve, "Select previous curve", "", N, k16},
              {kIdSelectNextCurve, "Select next curve", "", N, k16}},
             "Plot");
  EXPECT_EQ(frame->m_plotMenu->FindItemByPosition(0)->GetSubMenu(), frame->m_newMarkerPlotMenu);
  EXPECT_EQ(frame->m_plotMenu->FindItemByPosition(1)->GetSubMenu(), frame->m_newMultiPlotMenu);
  EXPECT_EQ(frame->m_plotMenu->FindItemByPosition(2)->GetSubMenu(), frame->m_addCurveMenu);
  // The submenus' own contents are checked through the members that were just compared with the
  // items' submenus.
  ExpectMenu(frame->m_newMarkerPlotMenu,
             {{kIdMarkerPositionPlot, "Marker position", "", N},
              {kIdMarkerVelocityPlot, "Marker velocity", "", N},
              {kIdMarkerAccelerationPlot, "Marker acceleration", "", N},
              kSep,
              {kIdXYGraph, "Parametric Graph (XY)", "", N}},
             "New marker plot");
  ExpectMenu(frame->m_newMultiPlotMenu,
             {{kIdMultiPositionPlot, "Marker position", "", N},
              {kIdMultiVelocityPlot, "Marker velocity", "", N},
              {kIdMultiAccelerationPlot, "Marker acceleration", "", N}},
             "New multi-plot");
  ExpectMenu(frame->m_addCurveMenu,
             {{kIdAddPositionCurve, "Add marker position", "", N},
              {kIdAddVelocityCurve, "Add marker velocity", "", N},
              {kIdAddAccelerationCurve, "Add marker acceleration", "", N}},
             "Add curve");

  ExpectMenu(frame->m_modelMenu,
             {{kIdLoadModel, "Load Model", "Load and run biomechanical model", N, k20},
              {kIdSaveModel, "Save current Model", "Save current biomechanical model", N, k20},
              {kIdSaveModelAs, "Save current Model As...", "", N},
              kSep,
              {kIdNewModel, "New Model", "", N},
              {kIdDeleteModel, "Delete current model (all)", "", N},
              {kIdDeleteJointModel, "Delete current Joint model", "", N},
              kSep,
              {kIdAddSegment, "Create a new body segment",
               "Create a new body segment and add to the current model", N, k20},
              kSep,
              {kIdAddFirstJoint, "Create the first joint (contact)",
               "Create the first joint (contact) and add to the current model", N, k20},
              {kIdAddJoint, "Create a new joint",
               "Create joint between two segments and add to the current model", N, k20},
              {kIdAddLastJoint, "Create the last joint",
               "Create the last and add to the current model", N, k20},
              {kIdAddNode, "Create Node", "Create node between joints and body", N, k20},
              kSep,
              {kIdRunModel, "Run current Model", "Run and update current model", N, k16}},
             "Model");

  // Twenty-eight rows, the last at position 27. New Script is at 1 and Recent files at 24, the
  // positions used below. The equal count also shows that no debugger item is present in this
  // setup, as that would add two more.
  ExpectMenu(frame->m_scriptMenu,
             {{kIdOpenScript, "&Open Script file", "Open Zelt scipt file", N, k16},
              {0, "&New Script", "", S},
              kSep,
              {kIdSaveScript, "&Save Script file", "Save current scipt file", N, k16},
              {kIdSaveScriptAs, "Save &as...", "Save scipt file", N, k16x15},
              kSep,
              {kIdSaveAsPlugIn, "Save as PlugIns...", "Save PlugIns file", N},
              {kIdOpenPlugInsFolder, "Open PlugIns Folder", "Open PlugIns Directory", N},
              {kIdRefreshPlugIns, "Refresh PlugIns List", "REfrsh PlugIns Folder", N},
              kSep,
              {wxID_UNDO, "Undo\tCtrl+Z", "Undoes the last action", N, k16},
              {wxID_REDO, "Redo\tCtrl+Y", "Redoes the previously undone action", N, k16},
              {wxID_CUT, "Cut\tCtrl+X", "Cuts the selection and moves it to the clipboard", N, k16},
              {wxID_COPY, "Copy", "Copies the selection to the clipboard", N, k16},
              {wxID_PASTE, "Paste\tCtrl+V", "Inserts the clipboard contents at the insertion point",
               N, k16},
              kSep,
              {wxID_FIND, "Find\tCtrl+F", "Finds the spefified text", N, k16x15},
              {kIdEditorFindNext, "Find Next\tF3", "Find next word", N},
              {wxID_REPLACE, "&Replace...", "Find and Replace word", N},
              kSep,
              {kIdShowExtensions, "Show extensions", "Display extension files", N},
              {kIdEditorSetZoom, "&Set Zoom", "Set Editor Zoom", N},
              {kIdEditorGotoLine, "&Goto Line...\tCtrl+G", "Goto line number", N},
              kSep,
              {0, "Recent files", "", S},
              kSep,
              {kIdCompileScript, "Compile current script\tF9", "Compile current script", N, k20},
              {kIdRunScript, "Run current script\tCtrl+F9", "Run current script", N, k16}},
             "Script");
  EXPECT_EQ(frame->m_scriptMenu->FindItemByPosition(24)->GetSubMenu(), frame->m_scriptHistoryMenu);
  // Reached by its position, as the item's submenu is the only handle this test uses for it.
  ExpectMenu(frame->m_scriptMenu->FindItemByPosition(1)->GetSubMenu(),
             {{kIdNewZeltScript, "&New Zelt Script", "Create new Zelt scipt", N, k16},
              {kIdNewCScript, "New &C-Script", "Create new C scipt", N, k16},
              {kIdNewJavaScript, "New &JavaScript", "Create new JavaScipt File", N, k16}},
             "New Script");

  // No plug-ins in the test's folders: one disabled line says so (PlugInMenuTest.cpp).
  ASSERT_EQ(frame->m_plugInsMenu->GetMenuItemCount(), 1u);
  // The count of one is required before this line, so position 0 exists.
  EXPECT_FALSE(frame->m_plugInsMenu->FindItemByPosition(0)->IsEnabled());
  ExpectMenu(frame->m_helpMenu,
             {{kIdMotionHelp, "Varodyn Help", "", N, k16},
              {kIdModelHelp, "Modelling Help", "", N, k16},
              {kIdZeltHelp, "Zelt Help", "", N, k16},
              {kIdContextHelp, "Context Help\tF1", "Help", N},
              kSep,
              {wxID_ABOUT, "&About...", "", N},
              kSep,
              {kIdCheckForUpdate, "Check for update", "", N}},
             "Help");

  // Ctrl+C copies the page; the editor's Copy has no key of its own.
  std::unique_ptr<wxAcceleratorEntry> copyPage(bar->FindItem(kIdCopyToClipboard)->GetAccel());
  // GetAccel creates a new entry that the caller has to delete, hence the unique_ptr. It returns
  // null for a label without a key, which would make the two reads below crash.
  ASSERT_TRUE(copyPage);
  EXPECT_EQ(copyPage->GetFlags(), wxACCEL_CTRL);
  EXPECT_EQ(copyPage->GetKeyCode(), 'C');
  // Null is the expected answer here; the temporary unique_ptr would free the entry if there were
  // one.
  EXPECT_EQ(std::unique_ptr<wxAcceleratorEntry>(bar->FindItem(wxID_COPY)->GetAccel()), nullptr);
#ifdef __WXGTK__
  // Nor the desktop's stock key for a Copy item: the menu item carries no key at all, while
  // Copy to clipboard carries its one.
  using ListKeys = void* (*)(void* widget);
  using Length = unsigned (*)(void* list);
  using Free = void (*)(void* list);
  // The functions are looked up by name among the libraries already loaded, so the test needs no
  // GTK headers. The aliases above must match the real C signatures, because the casts are not
  // checked.
  const auto listKeys =
      reinterpret_cast<ListKeys>(dlsym(RTLD_DEFAULT, "gtk_widget_list_accel_closures"));
  const auto length = reinterpret_cast<Length>(dlsym(RTLD_DEFAULT, "g_list_length"));
  const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_list_free"));
  // dlsym returns null for a name it does not find, and calling through such a pointer would crash
  // the whole test program.
  ASSERT_TRUE(listKeys && length && release);
  // Counts the keys GTK itself has attached to an item's widget, which the label alone does not
  // show. GTK hands over a newly allocated list, so it is released here, after its length was
  // read. An empty list is a null pointer, which both GLib functions accept.
  const auto keys = [&](int id) {
    void* list = listKeys(bar->FindItem(id)->GetMenuItem());
    const unsigned n = length(list);
    release(list);
    return n;
  };
  // FindItem on the bar searches all menus, so the ids are enough to reach items in the Script and
  // the Edit menu.
  EXPECT_EQ(keys(wxID_COPY), 0u);
  EXPECT_EQ(keys(kIdCopyToClipboard), 1u);
#endif
}

// Nine placeholders until the first rebuild (the settings, read later while the frame is built,
// rebuild both); then the list's first nine entries, paths as stored, missing files disabled; an
// empty list empties the submenu.
TEST_F(FrameTest, RecentSubmenusShowPlaceholdersThenTheFirstNineEntries) {
  // Declared before the hook, which writes to it by reference, so that it is destroyed after the
  // hook.
  std::vector<std::string> beforeSettings;
  FirstTextHook hook([&](MyFrame& building) {
    for (auto [menu, first] : {std::pair{building.m_fileHistoryMenu, kIdFileHistoryFirst},
                               std::pair{building.m_scriptHistoryMenu, kIdScriptHistoryFirst}}) {
      // Leaves only the lambda when it fails; the test itself continues and then fails on the
      // shorter list.
      ASSERT_TRUE(menu);
      for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        // One string per item, id, label and help together, so that a single comparison of two
        // lists covers everything and a failure prints the differing items in readable form.
        beforeSettings.push_back(std::to_string(item->GetId()) + " " +
                                 item->GetItemLabel().utf8_string() + "|" +
                                 item->GetHelp().utf8_string());
      }
    }
  });
  // The hook runs inside this constructor. When it returns, the settings have been read and the
  // placeholders are gone, so they could not be examined from here.
  frame = new MyFrame(nullptr, "Varodyn", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  std::vector<std::string> placeholders;
  // Builds the eighteen expected strings in the order the hook collects them: nine for files, then
  // nine for scripts. Nothing follows the bar because the help text is empty.
  for (int first : {kIdFileHistoryFirst, kIdScriptHistoryFirst})
    for (int i = 0; i < 9; ++i) placeholders.push_back(std::to_string(first + i) + " No file.|");
  // Also fails if the hook was never called, because beforeSettings would then be empty.
  EXPECT_EQ(beforeSettings, placeholders);
  EXPECT_EQ(frame->m_fileHistoryMenu->GetMenuItemCount(), 0u);

  wxArrayString list;
  // Eleven entries are two more than the submenu shows, so entries 9 and 10 must be cut off. Entry
  // 1 gets a path but no file, which makes it the missing one.
  for (int i = 0; i < 11; ++i) {
    const std::string path =
        scratch + "/trial " + std::to_string(i) + (i == 1 ? ".missing" : ".c3d");
    if (i != 1) std::ofstream(path) << "x";
    list.Add(wxString::FromUTF8(path));
  }
  // A path with an ampersand replaces entry 2. In a menu label a single & marks a mnemonic, so the
  // path reads back whole below only if the menu doubled it.
  list[2] = wxString::FromUTF8(scratch + "/walk & run.c3d");
  // Creates the replacement file too; otherwise entry 2 would count as missing and be disabled.
  std::ofstream(list[2].utf8_string()) << "x";
  frame->m_fileHistory = list;
  frame->m_scriptHistory = list;
  frame->RebuildFileHistoryMenu();
  frame->RebuildScriptHistoryMenu();
  for (auto [menu, first] : {std::pair{frame->m_fileHistoryMenu, kIdFileHistoryFirst},
                             std::pair{frame->m_scriptHistoryMenu, kIdScriptHistoryFirst}}) {
    // Required before the loop reads positions 0 to 8.
    ASSERT_EQ(menu->GetMenuItemCount(), 9u);
    for (int i = 0; i < 9; ++i) {
      const wxMenuItem* item = menu->FindItemByPosition(i);
      // Ids run on from the first one of each menu, so entry 4 has the id first + 4, which links
      // the chosen item to its place in the list.
      EXPECT_EQ(item->GetId(), first + i);
      // GetItemLabelText removes the mnemonic marks and turns && back into &, so the result can be
      // compared directly with the stored path.
      EXPECT_EQ(item->GetItemLabelText(), list[i]);
      EXPECT_EQ(item->GetHelp(), "");
      // Only entry 1 has no file. It keeps its place and id while disabled, so the entries after
      // it do not move up.
      EXPECT_EQ(item->IsEnabled(), i != 1) << i;
    }
  }

  // Only the file list is emptied. The script submenu keeping its nine items shows that the two
  // rebuilds do not touch each other's menu.
  frame->m_fileHistory.Clear();
  frame->RebuildFileHistoryMenu();
  EXPECT_EQ(frame->m_fileHistoryMenu->GetMenuItemCount(), 0u);
  EXPECT_EQ(frame->m_scriptHistoryMenu->GetMenuItemCount(), 9u);
}

// The debugger's item and the separator before it only when the companion program is installed.
TEST_F(FrameTest, DebugItemOnlyWithTheCompanionProgram) {
  MakeFrame();
  // The same 28 items as the Script table in the first test; a row added there changes this number
  // and the positions 28 and 29 below.
  EXPECT_EQ(frame->m_scriptMenu->GetMenuItemCount(), 28u);
  EXPECT_EQ(frame->m_scriptMenu->FindItem(kIdDebugScript), nullptr);
  // An empty log is accepted; otherwise its last line must not mention the absent program.
  EXPECT_TRUE(CapturedLog().empty() || CapturedLog().back().find("Pellanor") == std::string::npos);
  // The first frame was built without the program, so a second one is needed to see the menu with
  // it.
  DestroyFrame();

  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the frame is built.
  std::ofstream(install + "/Pellanor") << "#!/bin/sh\n";
  MakeFrame();
  // The 28 items plus the separator and the debugger's item. Required, as the next lines read
  // positions 28 and 29.
  ASSERT_EQ(frame->m_scriptMenu->GetMenuItemCount(), 30u);
  EXPECT_TRUE(frame->m_scriptMenu->FindItemByPosition(28)->IsSeparator());
  const wxMenuItem* debug = frame->m_scriptMenu->FindItemByPosition(29);
  EXPECT_EQ(debug->GetId(), kIdDebugScript);
  EXPECT_EQ(debug->GetItemLabel(), "Debug current script");
  EXPECT_EQ(debug->GetHelp(), "Debug current script using Pellanor");
}

}  // namespace
}  // namespace apptest
