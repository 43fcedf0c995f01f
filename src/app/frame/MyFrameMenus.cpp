// The menu bar: built once while the frame is made, never rebuilt as a whole; only the two
// recent-file submenus are rebuilt when their lists change, and the PlugIns menu is filled by the
// script host. Labels and help texts pass through the message catalogue; the recent entries show
// their paths untranslated.
#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/stockitem.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

#include <algorithm>

#include "app/frame/CommandIds.h"
#include "app/desktop/Companion.h"
#include "app/pictures/CommandPictures.h"
#include "app/frame/MyFrame.h"

namespace {

// A menu item whose help text may stay empty: the toolkit gives the stock ids (open, exit,
// about ...) a help text of its own when theirs is empty.
class MenuItem : public wxMenuItem {
 public:
  // The base constructor is what fills in the stock help text, so the clearing has to follow it in
  // the body. It writes the member directly, since SetHelp with an empty string would bring the
  // stock text back.
  MenuItem(wxMenu* menu, int id, const wxString& label, const wxString& help, wxItemKind kind)
      : wxMenuItem(menu, id, label, help, kind) {
    if (help.empty()) m_help.clear();
  }
};

// One item; an empty help text stays untranslated.
void Add(wxMenu* menu, int id, const char* label, const char* help = "",
         Picture picture = Picture::None, wxItemKind kind = wxITEM_NORMAL) {
  // In a gettext catalogue the empty string is the key of the header entry, so looking up an empty
  // help text could show that header in the status bar.
  auto* item = new MenuItem(menu, id, wxGetTranslation(label),
                            *help ? wxGetTranslation(help) : wxString(), kind);
  // The picture is set before the item is appended, since wxGTK may build the native item from it
  // at that moment. After Append the menu owns the item.
  if (picture != Picture::None) item->SetBitmap(PictureBitmap(picture));
  menu->Append(item);
}

// The desktop's toolkit gives a stock item whose label names no key the stock key of its id:
// the Script menu's Copy would show and take Ctrl+C, which is Copy to clipboard's. The item
// keeps its label and loses that key. (The toolkit's own library is already loaded; its
// function is looked up there rather than built against.)
void DropStockKey(wxMenu* menu, int id) {
#ifdef __WXGTK__
  wxMenuItem* item = menu->FindItem(id);
  const wxAcceleratorEntry stock = wxGetStockAccelerator(id);
  // The native item exists once the item has been appended, so the function has to be called after
  // Add; earlier it finds nothing and returns. An id without a stock key also ends here.
  if (!item || !item->GetMenuItem() || !stock.IsOk()) return;
  using RemoveKey = int (*)(void* widget, void* group, unsigned key, unsigned modifiers);
  // Looked up on the first call that gets this far and kept, a null result included; without the
  // function the item simply keeps its key.
  static const auto removeKey =
      reinterpret_cast<RemoveKey>(dlsym(RTLD_DEFAULT, "gtk_widget_remove_accelerator"));
  if (!removeKey) return;
  unsigned key = static_cast<unsigned>(stock.GetKeyCode());
  // For wxID_COPY the stock entry is Ctrl+C: key 'C' is 67 and becomes 99, which is 'c'. Keys
  // outside A to Z pass unchanged.
  if (key >= 'A' && key <= 'Z') key += 'a' - 'A';  // the desktop's key names are lower case
  // The toolkit's flags are translated bit by bit into the desktop's mask. Ctrl alone gives 1 <<
  // 2, so modifiers is 4 for Copy.
  unsigned modifiers = 0;
  if (stock.GetFlags() & wxACCEL_SHIFT) modifiers |= 1u << 0;  // GDK_SHIFT_MASK
  if (stock.GetFlags() & wxACCEL_CTRL) modifiers |= 1u << 2;   // GDK_CONTROL_MASK
  if (stock.GetFlags() & wxACCEL_ALT) modifiers |= 1u << 3;    // GDK_MOD1_MASK
  // Key, modifiers and accelerator group must all match what was registered when the item was
  // appended; otherwise GTK finds no such accelerator and removes nothing.
  removeKey(item->GetMenuItem(), menu->m_accel, key, modifiers);
#else
  (void)menu;
  (void)id;
#endif
}

// Hangs a finished or still empty menu below another one. The parent menu owns the submenu from
// then on, so members such as m_fileHistoryMenu merely point into the tree of menus and must not
// be deleted separately. The entry has no command id of its own; ApplyToMenu descends into the
// submenu instead.
void AddSubMenu(wxMenu* menu, wxMenu* sub, const char* label) {
  menu->Append(
      new wxMenuItem(menu, wxID_ANY, wxGetTranslation(label), wxString(), wxITEM_NORMAL, sub));
}

// Placeholders shown until the list is read.
wxMenu* NewRecentMenu(int firstId) {
  auto* menu = new wxMenu;
  // The placeholders take the same consecutive ids, firstId + i, that the real entries get later,
  // so the range reserved from firstId must hold kRecentMenuSize ids.
  for (int i = 0; i < kRecentMenuSize; ++i) menu->Append(firstId + i, _("No file."), wxString());
  return menu;
}

// The first entries of the list in their order, position i with id firstId + i. A path shows as
// stored ("&" doubled so that it is not taken for a mnemonic); an entry whose file is missing
// stays, disabled.
void RebuildRecentMenu(wxMenu* menu, const wxArrayString& list, int firstId) {
  if (!menu) return;
  while (menu->GetMenuItemCount() > 0) menu->Destroy(menu->FindItemByPosition(0));
  // Entries beyond kRecentMenuSize are left out, which keeps the ids inside their range. An empty
  // list leaves the menu empty, as the placeholders have just been destroyed and are not put back.
  const int count = std::min(static_cast<int>(list.GetCount()), kRecentMenuSize);
  for (int i = 0; i < count; ++i) {
    wxString label = list[i];
    // Done on a copy, so the stored path stays intact for the file check below. "R&D.c" becomes
    // "R&&D.c" and is shown as "R&D.c"; undoubled, it would appear as "RD.c" with D as its
    // mnemonic.
    label.Replace("&", "&&");
    menu->Append(firstId + i, label, wxString());
    const wxFileName name(list[i]);
    // Enable finds the item by its id, so it has to follow Append. Because a missing file keeps
    // its place, id minus firstId is still the position in the list: if the second of three is
    // gone, the third keeps firstId + 2.
    menu->Enable(firstId + i, name.IsOk() && name.FileExists());
  }
}

}  // namespace

// Builds each menu completely, stores it in its member and puts them all on the bar at the end. A
// submenu has to exist before AddSubMenu hangs it into its parent, which is why the two
// recent-file menus are made ahead of the File and Script menus.
void MyFrame::CreateMenus() {
  m_fileHistoryMenu = NewRecentMenu(kIdFileHistoryFirst);

  m_fileMenu = new wxMenu;
  Add(m_fileMenu, wxID_OPEN, "&Open...", "Open a file", Picture::Open);
  m_fileMenu->AppendSeparator();
  Add(m_fileMenu, kIdAddToCanvas, "Add...", "Add Data to the current 3D workspace");
  Add(m_fileMenu, kIdRemoveFromCanvas, "Remove...", "Remove Data from the current 3D workspace");
  m_fileMenu->AppendSeparator();
  Add(m_fileMenu, wxID_SAVE, "&Save", "Save current file", Picture::Save);
  Add(m_fileMenu, wxID_SAVEAS, "&Save as...", "Save as current file", Picture::SaveAs);
  m_fileMenu->AppendSeparator();
  AddSubMenu(m_fileMenu, m_fileHistoryMenu, "Recent files");
  m_fileMenu->AppendSeparator();
  Add(m_fileMenu, kIdPrintSetup, "Print Setup", "Print Setup", Picture::PrintSetup);
  Add(m_fileMenu, kIdPrintPageSetup, "Print Page Setup", "Print Page Setup", Picture::PageSetup);
  Add(m_fileMenu, kIdPrint, "Print", "Print current window", Picture::Print);
  Add(m_fileMenu, kIdPrintPreview, "Print Preview", "Print Preview", Picture::PrintPreview);
  m_fileMenu->AppendSeparator();
  // The part after the tab is the key, and the toolkit accepts "-" as well as "+" between its
  // names. Label and key go through the catalogue as one string, so a translation has to keep the
  // tab and the key. The help text is left empty, and MenuItem keeps the stock one from replacing
  // it.
  Add(m_fileMenu, wxID_EXIT, "E&xit\tALT-X");

  m_editMenu = new wxMenu;
  Add(m_editMenu, kIdCutBorder, "Cut Border", "Delete first and last selected frames");
  m_editMenu->AppendSeparator();
  Add(m_editMenu, kIdAddMarker, "Add new marker", "Add a new empty marker");
  Add(m_editMenu, kIdDeleteMarkers, "Delete Markers", "Delete markers from marker list");
  Add(m_editMenu, kIdAddAnalogChannel, "Add new Analog Channel", "Add a new empty analog channel");
  Add(m_editMenu, kIdDeleteAnalogChannels, "Delete Analog Channels",
      "Delete analog channel from channel list");
  m_editMenu->AppendSeparator();
  // Keys named in labels work throughout the frame, whichever page has the focus, so no two items
  // of the bar may name the same one. Check the other menus before adding a key.
  Add(m_editMenu, kIdAddExtendedEvent, "Add Event\tCtrl+A",
      "Add extended event to the current frame");
  Add(m_editMenu, kIdDeleteEvent, "Delete Event\tCtrl+D", "Delete one event in the event list");
  Add(m_editMenu, kIdEditEvent, "Edit Extended Event\tCtrl+E", "Edit/Modify extended event");
  m_editMenu->AppendSeparator();
  Add(m_editMenu, kIdCopyToClipboard, "Copy to clipboard\tCtrl+C");
  Add(m_editMenu, kIdSaveImage, "Save image");
  Add(m_editMenu, kIdSaveSequence, "Save Sequence");
  m_editMenu->AppendSeparator();
  Add(m_editMenu, kIdAddMovie, "Add Video Link...");
  Add(m_editMenu, kIdDeleteMovie, "Remove Video Link...");
  m_editMenu->AppendSeparator();
  // A command of its own, separate from the Script menu's wxID_UNDO. That one names Ctrl+Z; this
  // one names no key.
  Add(m_editMenu, kIdUndoChanges, "Undo changes", "Undo last changes", Picture::UndoChanges);

  m_viewMenu = new wxMenu;
  Add(m_viewMenu, kIdFullScreen, "FullScreen On/Off\tF12", "Show/Restore full screen application");
  Add(m_viewMenu, kIdLayoutFirst, "Restore default Startup view");
  m_viewMenu->AppendSeparator();
  // The pane items must be checkable, because ApplyToMenu skips the tick of an item that is not.
  // Whether the panes are shown is read anew in GatherMenuFacts, so nothing is ticked here.
  Add(m_viewMenu, kIdShowWorkspacePane, "Show Workspace properties panel\tCtrl+W",
      "Show/Hide Workspace view", Picture::None, wxITEM_CHECK);
  Add(m_viewMenu, kIdShowSettingsPane, "Show Settings panel\tCtrl+P", "Show/Hide Settings view",
      Picture::None, wxITEM_CHECK);
  m_viewMenu->AppendSeparator();
  Add(m_viewMenu, kIdShowMessagePane, "Show Messages view\tCtrl+M", "Show/Hide Message view",
      Picture::None, wxITEM_CHECK);
  Add(m_viewMenu, kIdClearLog, "Clear all messages", "Clear all messages");
  Add(m_viewMenu, kIdCopyLog, "Copy messages", "Copy message to clipboard");
  Add(m_viewMenu, kIdSaveLog, "Save messages", "Save message to text file");
  m_viewMenu->AppendSeparator();
  Add(m_viewMenu, kIdResetCamera, "Reset Camera");
  Add(m_viewMenu, kIdResetWorkspace, "Reset 3D workspace to default");

  m_animationMenu = new wxMenu;
  Add(m_animationMenu, kIdPlay, "&Play", "Play animation", Picture::Play);
  Add(m_animationMenu, kIdPlayBackward, "&Play backward", "Play animation backwars",
      Picture::PlayBackward);
  Add(m_animationMenu, kIdStop, "Stop", "&Stop animation", Picture::Stop);
  m_animationMenu->AppendSeparator();
  // "(Left)" here, like "(Home)" and "(End)" below, is plain label text: without a tab before it
  // the menu binds no key, so those keys have to be handled elsewhere.
  Add(m_animationMenu, kIdPreviousFrame, "&Back one frame (Left)", "", Picture::StepBack);
  Add(m_animationMenu, kIdNextFrame, "&Forward one frame (Right)", "", Picture::StepForward);
  m_animationMenu->AppendSeparator();
  Add(m_animationMenu, kIdFirstFrame, "First Frame (Home)", "", Picture::FirstFrame);
  Add(m_animationMenu, kIdLastFrame, "Last Frame (End)", "", Picture::LastFrame);
  m_animationMenu->AppendSeparator();
  Add(m_animationMenu, kIdPreviousEvent, "Goto Previous Event\tF7");
  Add(m_animationMenu, kIdNextEvent, "Goto Next Event\tF8");
  m_animationMenu->AppendSeparator();
  Add(m_animationMenu, kIdSetFirstFrame, "Set first frame", "", Picture::SetFirstFrame);
  Add(m_animationMenu, kIdSetLastFrame, "Set last frame", "", Picture::SetLastFrame);
  {
    // Built by hand because Add takes its pictures from the Picture list, while this one comes
    // from the toolkit's art provider. As in Add, the bitmap is set before Append.
    auto* reset = new MenuItem(m_animationMenu, kIdResetFirstLastFrame,
                               _("Reset first and last frame"), wxString(), wxITEM_NORMAL);
    reset->SetBitmap(wxArtProvider::GetBitmap(wxART_GO_HOME, wxART_OTHER, wxSize(20, 20)));
    m_animationMenu->Append(reset);
  }
  m_animationMenu->AppendSeparator();
  Add(m_animationMenu, kIdSaveDisplayParameters, "Save display parameters");
  Add(m_animationMenu, kIdSaveDisplayParametersAs, "Save display parameters As...");
  Add(m_animationMenu, kIdLoadDisplayParameters, "Load display parameters");

  m_plotMenu = new wxMenu;
  // The three plot submenus offer the same three quantities, and the first two even use identical
  // labels. The ids alone tell the commands apart, so a handler must go by the id and not by the
  // text.
  m_newMarkerPlotMenu = new wxMenu;
  Add(m_newMarkerPlotMenu, kIdMarkerPositionPlot, "Marker position");
  Add(m_newMarkerPlotMenu, kIdMarkerVelocityPlot, "Marker velocity");
  Add(m_newMarkerPlotMenu, kIdMarkerAccelerationPlot, "Marker acceleration");
  m_newMarkerPlotMenu->AppendSeparator();
  Add(m_newMarkerPlotMenu, kIdXYGraph, "Parametric Graph (XY)");
  AddSubMenu(m_plotMenu, m_newMarkerPlotMenu, "New marker plot");
  m_newMultiPlotMenu = new wxMenu;
  Add(m_newMultiPlotMenu, kIdMultiPositionPlot, "Marker position");
  Add(m_newMultiPlotMenu, kIdMultiVelocityPlot, "Marker velocity");
  Add(m_newMultiPlotMenu, kIdMultiAccelerationPlot, "Marker acceleration");
  AddSubMenu(m_plotMenu, m_newMultiPlotMenu, "New multi-plot");
  m_addCurveMenu = new wxMenu;
  Add(m_addCurveMenu, kIdAddPositionCurve, "Add marker position");
  Add(m_addCurveMenu, kIdAddVelocityCurve, "Add marker velocity");
  Add(m_addCurveMenu, kIdAddAccelerationCurve, "Add marker acceleration");
  AddSubMenu(m_plotMenu, m_addCurveMenu, "Add curve to the current plot");
  Add(m_plotMenu, kIdDeleteCurves, "Delete current curve from the current plot", "",
      Picture::DeleteCurve);
  m_plotMenu->AppendSeparator();
  Add(m_plotMenu, kIdPlotPrevious, "Plot previous marker\tF5", "", Picture::PreviousMarker);
  Add(m_plotMenu, kIdPlotNext, "Plot next marker\tF6", "", Picture::NextMarker);
  Add(m_plotMenu, kIdResetPlot, "Reset plot", "", Picture::ResetPlot);
  m_plotMenu->AppendSeparator();
  Add(m_plotMenu, kIdSelectPreviousCurve, "Select previous curve", "", Picture::PreviousCurve);
  Add(m_plotMenu, kIdSelectNextCurve, "Select next curve", "", Picture::NextCurve);

  m_modelMenu = new wxMenu;
  Add(m_modelMenu, kIdLoadModel, "Load Model", "Load and run biomechanical model",
      Picture::LoadModel);
  Add(m_modelMenu, kIdSaveModel, "Save current Model", "Save current biomechanical model",
      Picture::SaveModel);
  Add(m_modelMenu, kIdSaveModelAs, "Save current Model As...");
  m_modelMenu->AppendSeparator();
  Add(m_modelMenu, kIdNewModel, "New Model");
  Add(m_modelMenu, kIdDeleteModel, "Delete current model (all)");
  Add(m_modelMenu, kIdDeleteJointModel, "Delete current Joint model");
  m_modelMenu->AppendSeparator();
  Add(m_modelMenu, kIdAddSegment, "Create a new body segment",
      "Create a new body segment and add to the current model", Picture::Segment);
  m_modelMenu->AppendSeparator();
  Add(m_modelMenu, kIdAddFirstJoint, "Create the first joint (contact)",
      "Create the first joint (contact) and add to the current model", Picture::FirstJoint);
  Add(m_modelMenu, kIdAddJoint, "Create a new joint",
      "Create joint between two segments and add to the current model", Picture::Joint);
  Add(m_modelMenu, kIdAddLastJoint, "Create the last joint",
      "Create the last and add to the current model", Picture::LastJoint);
  Add(m_modelMenu, kIdAddNode, "Create Node", "Create node between joints and body", Picture::Node);
  m_modelMenu->AppendSeparator();
  Add(m_modelMenu, kIdRunModel, "Run current Model", "Run and update current model",
      Picture::RunModel);

  // Separate from the File menu's recent list, with its own id range starting at
  // kIdScriptHistoryFirst, so that an id tells which of the two lists it belongs to.
  m_scriptHistoryMenu = NewRecentMenu(kIdScriptHistoryFirst);

  m_scriptMenu = new wxMenu;
  Add(m_scriptMenu, kIdOpenScript, "&Open Script file", "Open Zelt scipt file",
      Picture::OpenScript);
  // Kept in a local variable, as nothing rebuilds this submenu later; the Script menu owns it once
  // AddSubMenu has run.
  auto* newScript = new wxMenu;
  Add(newScript, kIdNewZeltScript, "&New Zelt Script", "Create new Zelt scipt", Picture::NewPage);
  Add(newScript, kIdNewCScript, "New &C-Script", "Create new C scipt", Picture::NewPage);
  Add(newScript, kIdNewJavaScript, "New &JavaScript", "Create new JavaScipt File",
      Picture::NewPage);
  AddSubMenu(m_scriptMenu, newScript, "&New Script");
  m_scriptMenu->AppendSeparator();
  Add(m_scriptMenu, kIdSaveScript, "&Save Script file", "Save current scipt file", Picture::Save);
  Add(m_scriptMenu, kIdSaveScriptAs, "Save &as...", "Save scipt file", Picture::SaveAs);
  m_scriptMenu->AppendSeparator();
  Add(m_scriptMenu, kIdSaveAsPlugIn, "Save as PlugIns...", "Save PlugIns file");
  Add(m_scriptMenu, kIdOpenPlugInsFolder, "Open PlugIns Folder", "Open PlugIns Directory");
  Add(m_scriptMenu, kIdRefreshPlugIns, "Refresh PlugIns List", "REfrsh PlugIns Folder");
  m_scriptMenu->AppendSeparator();
  // The editing commands use the toolkit's stock ids. A stock item whose label names no key may be
  // given one by wxGTK, so a label here without a tab can still end up with a shortcut.
  Add(m_scriptMenu, wxID_UNDO, "Undo\tCtrl+Z", "Undoes the last action", Picture::EditorUndo);
  Add(m_scriptMenu, wxID_REDO, "Redo\tCtrl+Y", "Redoes the previously undone action",
      Picture::EditorRedo);
  Add(m_scriptMenu, wxID_CUT, "Cut\tCtrl+X", "Cuts the selection and moves it to the clipboard",
      Picture::Cut);
  Add(m_scriptMenu, wxID_COPY, "Copy", "Copies the selection to the clipboard", Picture::Copy);
  // Has to stand after the Add above, since the key is taken from the native item. Left out,
  // Ctrl+C would be registered here and for kIdCopyToClipboard in the Edit menu.
  DropStockKey(m_scriptMenu, wxID_COPY);
  Add(m_scriptMenu, wxID_PASTE, "Paste\tCtrl+V",
      "Inserts the clipboard contents at the insertion point", Picture::Paste);
  m_scriptMenu->AppendSeparator();
  Add(m_scriptMenu, wxID_FIND, "Find\tCtrl+F", "Finds the spefified text", Picture::Find);
  Add(m_scriptMenu, kIdEditorFindNext, "Find Next\tF3", "Find next word");
  Add(m_scriptMenu, wxID_REPLACE, "&Replace...", "Find and Replace word");
  m_scriptMenu->AppendSeparator();
  Add(m_scriptMenu, kIdShowExtensions, "Show extensions", "Display extension files");
  Add(m_scriptMenu, kIdEditorSetZoom, "&Set Zoom", "Set Editor Zoom");
  Add(m_scriptMenu, kIdEditorGotoLine, "&Goto Line...\tCtrl+G", "Goto line number");
  m_scriptMenu->AppendSeparator();
  AddSubMenu(m_scriptMenu, m_scriptHistoryMenu, "Recent files");
  m_scriptMenu->AppendSeparator();
  Add(m_scriptMenu, kIdCompileScript, "Compile current script\tF9", "Compile current script",
      Picture::Compile);
  Add(m_scriptMenu, kIdRunScript, "Run current script\tCtrl+F9", "Run current script",
      Picture::Play);
  // Decided once, while the menu is built: a debugger installed while the program runs does not
  // appear until the next start. The separator is inside the block so that the menu does not end
  // in a bare line without it.
  if (HasDebugger()) {
    m_scriptMenu->AppendSeparator();
    Add(m_scriptMenu, kIdDebugScript, "Debug current script",
        "Debug current script using Pellanor");
  }

  // The menu must exist before the refresh below, which fills it.
  m_plugInsMenu = new wxMenu;
  // The handler is called directly with a made-up command event, so the list is read before the
  // bar is assembled. At this point the Help menu and the menu bar have not been created, so the
  // handler must not depend on them.
  wxCommandEvent refresh(wxEVT_MENU, kIdRefreshPlugIns);
  OnRefreshPlugInsList(refresh);

  m_helpMenu = new wxMenu;
  // The three book entries are added whether or not the books are installed; FindHelpBooks looks
  // for the files later, when the menu state is first computed.
  Add(m_helpMenu, kIdMotionHelp, "Varodyn Help", "", Picture::BlueBook);
  Add(m_helpMenu, kIdModelHelp, "Modelling Help", "", Picture::RedBook);
  Add(m_helpMenu, kIdZeltHelp, "Zelt Help", "", Picture::YellowBook);
  Add(m_helpMenu, kIdContextHelp, "Context Help\tF1", "Help");
  m_helpMenu->AppendSeparator();
  Add(m_helpMenu, wxID_ABOUT, "&About...");
  m_helpMenu->AppendSeparator();
  Add(m_helpMenu, kIdCheckForUpdate, "Check for update");

  // The order of these calls is the order on screen, not the order of building above: Model comes
  // before Plot. The bar takes ownership of the menus, and the members remain valid as long as it
  // lives.
  m_menuBar = new wxMenuBar;
  m_menuBar->Append(m_fileMenu, _("&File"));
  m_menuBar->Append(m_editMenu, _("&Edit"));
  m_menuBar->Append(m_viewMenu, _("&View"));
  m_menuBar->Append(m_animationMenu, _("&Animation"));
  m_menuBar->Append(m_modelMenu, _("&Model"));
  m_menuBar->Append(m_plotMenu, _("&Plot"));
  m_menuBar->Append(m_scriptMenu, _("&Script"));
  m_menuBar->Append(m_plugInsMenu, _("PlugIns"));
  m_menuBar->Append(m_helpMenu, _("&Help"));
  // Attached last, when all menus are filled, so the frame receives the finished bar in one step.
  SetMenuBar(m_menuBar);
}

// Asks the disk on each call and keeps no result. CreateMenus uses the answer to decide whether
// the Script menu gets its debug entry.
bool MyFrame::HasDebugger() const {
  return FileExistsIn(m_installDir, kCompanionProgram);
}

// To be called after each change of m_fileHistory: the ids stand for positions, so an outdated
// menu would pair a label with another entry of the list. Whether a file exists is also checked at
// this moment and not again until the next rebuild.
void MyFrame::RebuildFileHistoryMenu() {
  RebuildRecentMenu(m_fileHistoryMenu, m_fileHistory, kIdFileHistoryFirst);
}

// The same for the script list. Both calls do nothing as long as their menu has not been created.
void MyFrame::RebuildScriptHistoryMenu() {
  RebuildRecentMenu(m_scriptHistoryMenu, m_scriptHistory, kIdScriptHistoryFirst);
}
