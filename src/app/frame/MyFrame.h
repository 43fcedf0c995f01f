// The main frame: the single window of the program and the hub every command, pane, page and
// script host goes through to reach the current document. It owns the user folders, the search
// folders of the three scripting languages, the docking manager with its panes, the views book
// of document pages, the recent-file lists, the playback and process timers and the redirection
// of the standard streams.
//
// The constructor builds the frame in a fixed order and the destructor tears it down in a fixed
// order (MyFrame.cpp); the settings are read once while it is built and written once while it is
// destroyed, both under the configuration path "/MainFrame", which the constructor sets and
// never resets. GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/aui/framemanager.h>
#include <wx/dataview.h>
#include <wx/html/helpctrl.h>
#include <wx/list.h>
#include <wx/time.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <iosfwd>
#include <vector>

#include "app/pages/DataPageState.h"
#include "app/settings/FrameSettings.h"
#include "canvas/ViewFrame.h"
#include "host/HostFrame.h"
#include "host/MyProcess.h"
#include "host/ProcessHost.h"
#include "interp/js/JSFrame.h"
#include "plot/commands/PlotFrameCalls.h"

class CTimeLine;
class TDataFile;
struct TErrorReport;
struct MenuFacts;
class TLabelList;
class wxVariant;
enum class EditOutcome;
class TextCtrlStreamBuf;
class wxChoice;
class wxDataViewTreeCtrl;
class wxFoldPanelBar;
class wxImageList;
class wxListCtrl;
class ErrorList;
class MyHtmlWindow;
class MyPlotC3D;
class MyStatusBar;
class myGLCanvas;
class shapeC3D;
class C3DModel;
class TModelObject;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxDataViewEvent;
class wxDataViewTreeCtrl;
class wxBitmap;
class wxListEvent;
class wxMediaEvent;
class wxPlotEvent;
class wxPropertyGridEvent;
class wxPropertyGrid;
class wxGrid;
class wxConfigBase;
class wxDialog;
class wxListBox;
class wxLocale;
class wxMediaPlayerPage;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxSTEditorSafe;
class wxSlider;
class wxTextCtrl;
class CMovieView;

// Timer ids of the frame.
enum { kPlayTimerId = 7018, kProcessTimerId = 7019 };

class MyFrame : public ViewFrame, public PlotFrameCalls, public FrameSettings, public HostFrame,
                public JSFrame, public ProcessHost {
 public:
  // The recent-file lists keep at most this many entries.
  static constexpr size_t kHistorySize = 9;

  MyFrame(wxLocale* locale, const wxString& title, const wxPoint& pos, const wxSize& size,
          long style);
  ~MyFrame() override;

  // The window update, then menus and toolbars, tree selection, plot cursors and time line.
  void Update() override;

  // ---- Folders ----
  // Joins base, the separator and sub; makes that folder when it is missing (its parent must
  // exist); appends it to list (when given) when it exists afterwards. Folders under an
  // "extension" tree are made private to the user (their libraries are loaded at start-up),
  // the others readable by everyone.
  static void AddSearchDir(const wxString& base, const wxString& sub, wxArrayString* list);

  // ---- Settings (MyFrameSettings.cpp; the values and their table in FrameSettings) ----
  void LoadSettings(wxConfigBase* config);
  void SaveSettings(wxConfigBase* config);

  // ---- Recent files ----
  // With skipScripts a script or script header (zlt, zlh, c, js) is not added; an entry already
  // held (exact text) keeps its place; a full list drops its oldest entry.
  void AddFileHistory(const wxString& path, bool skipScripts);
  void AddScriptHistory(const wxString& path);
  void RebuildFileHistoryMenu();
  void RebuildScriptHistoryMenu();

  // ---- Open dispatcher (MyFrameOpen.cpp) ----
  // Opens the file in the page its extension calls for, or brings forward the page that shows
  // it already; a relative path is made absolute first. importFlag goes to the canvas's loader
  // (non-zero: import into the trial). True when a page shows the file afterwards, or when a
  // compiled script was handed to the runner.
  bool OpenFile(const wxString& path, int importFlag);
  // Opens the data file a script asked for; false without one.
  bool OpenScriptDataFile() override;
  // The panes, time line, script host and speed controls follow this canvas.
  void ActivateCanvas(myGLCanvas* canvas, bool refreshPanes);
  // The selected page made current when it is a canvas, no canvas otherwise.
  void UpdateCurrentCanvas();

  // ---- Saving, closing and housekeeping (MyFrameSaving.cpp, MyFrameClosing.cpp) ----
  // Offers to save the current trial as a C3D file; with writeMarkerSet, a trial not read from
  // a C3D file that carries links also gets a marker-set file beside the chosen one.
  void SaveData(bool writeMarkerSet);
  // Writes the current trial as a C3D file at path (made absolute) and makes it the trial's
  // file: the tab, the data tree and the recent files follow; the marker-set file the trial was
  // built from is copied beside it when the folder changes. False (logged, nothing changed)
  // without a trial or when it cannot be written (MyFrameSaveCommands.cpp).
  bool SaveAsC3D(const wxString& path) override;
  // Writes the current trial object's display settings into path; with ask and an empty path
  // the user chooses the file first (received in path); with neither, its own settings file.
  // The working folder is left as it was.
  void SaveDisplayParameters(wxString& path, bool ask);
  // Writes the log to the script host's output file, or "log.txt" of the user folder; with ask
  // the user chooses the file first.
  void SaveLog(bool ask) override;
  void CopyLog() override;
  void ClearLog() override;
  // Clears the panes that show a canvas's data when threshold >= the number of canvas pages.
  void ResetPanesIfNoCanvas(int threshold);
  // Deletes the plot, movie and media pages bound to the canvas.
  void CloseViewsOf(myGLCanvas* canvas);
  // Closes the page whose motion holds the trial and leaves the script host without current
  // data, also when no page matched (MyFrameHostFrame.cpp).
  void CloseDataPage(TDataFile* trial) override;
  // Closes the frame the normal way once the event that ran the script has returned.
  void RequestQuit() override;
  // The JavaScript host's console and error stream (MyFrameJSFrame.cpp).
  void WriteJSConsole(const wxString& text) override;
  void ShowJSConsoleEnd() override;
  void WriteJSErrors(const wxString& text) override;
  ProcessHost* GetProcessHost() override { return this; }
  wxTextCtrl* GetProcessConsole() override { return m_logText; }
  // The panes and view after a script changed the current trial.
  void UpdateCurrentData() override;
  // Reads display settings into the current trial; an empty path asks for the file (and
  // receives it). The working folder is left as it was.
  void LoadDisplayParams(wxString& path);
  // Asks whether to save the document called name before it goes: wxYES, wxNO, or wxCANCEL
  // (only offered with canCancel).
  int AskSaveChanges(const wxString& name, bool canCancel);
  // Saves the canvas's trial after the user answered Yes; false, with the trial's reason
  // logged, when the trial could not be written (it is still modified).
  bool SaveAskedCanvas(myGLCanvas* canvas);
  // True while CloseViewsOf deletes pages: the page-close handler then does nothing.
  static bool IsClosingViews();

  // The Zelt function tree (1220) from the loaded extension libraries: a root, one container per
  // library and one item per function. Without a library the tree keeps what it shows.
  void FillExtensionTree();
  // The JavaScript library tree (1232), always rebuilt: the host object "Vd" with the host's
  // functions, then each loaded extension library with its functions and objects.
  void FillJSExtensionTree();
  // The C library tree (1230): the C project's sources, the built-in headers and the loaded
  // extension libraries. Without a source and an extension the tree keeps what it shows.
  void FillCLibraryTree();

  // ---- The current canvas (MyFrameCurrentCanvas.cpp) ----
  // The canvas becomes the active one and the only one driving the time slider, its page
  // selected when it has one; the panes follow it (rebuilt with refreshPanes).
  void SetCurrentCanvas(myGLCanvas* canvas, bool refreshPanes);
  void SelectEditorPage(wxSTEditorSafe* editor);
  // After the current trial changed: the trial object rebuilt, with refreshPanes the data tree
  // and the drawing page too, then the canvas, its plots and the time line repainted.
  void RefreshCurrentData(bool refreshPanes);
  // After a change of the canvas's frames (a cut, an undo): the trial drawn at the time the view
  // stands at, and the time box and the status bar (file, frame count) showing it.
  void ShowTrialState(myGLCanvas* canvas);
  // Every plot page bound to the canvas reloads its curves (a script changed its data).
  void NotifyDataChanged(myGLCanvas* canvas);
  // The current canvas writes its animation with the video format setting, the status bar's
  // gauge lent to it meanwhile; the working folder is left as it was.
  void SaveCurrentAnimation(const wxString& fileName);

  // ---- The body-model pages of the model grid (app/model) ----
  // Each page is rebuilt whole from the current canvas's trial; without a current canvas the
  // grid keeps what it shows. The model page: the model's parameters and display, and the
  // model files beside the trial in the model-file choice; a trial without model leaves the
  // grid empty, anything but a trial leaves the choice too.
  void FillModelPage();
  // The page of segment index, or of the centre of mass for the segment count; any other index
  // empties the grid. Sets the selection state first, whatever it then finds.
  void FillSegmentPage(int index);
  // The page of joint index; sets the selection state first, then leaves the grid as it is
  // when the trial's model has no such joint.
  void FillJointPage(int index);
  // Appends the rows of a segment's, joint's or the centre of mass's 3D object to the grid
  // being built, after its "3D properties" category; nothing for a null object.
  void FillSegmentBodyPage(TModelObject* object);
  // What the model grid shows: a segment (the segment count: the centre of mass) or a joint,
  // -1 for none.
  int CurrentSegmentIndex = -1;
  int CurrentJointIndex = -1;

  // ---- Body-model commands (app/model/ModelCommands.cpp, StructureCommands.cpp) ----
  // The model tree refilled from the shape's model; nothing without shape, tree or model.
  void UpdateModelTree(shapeC3D* shape);
  // Re-runs the current trial's model (the run command, and property changes): the tree is
  // refilled on success, "Error running current model" logged on failure, the canvas
  // refreshed. False without a model or when the run failed.
  bool DoRunModel();
  // Builds the model file into the current trial (load command, model-file choice); nothing for
  // an empty path. A file that builds no segment leaves the trial's model as it was; a built
  // one names the file (without folder) in the trial's three model strings.
  void LoadModelFile(const wxString& path);
  // Writes the current model to path (made absolute); on success the trial's model strings
  // hold the full path and the trial is marked modified. A failed write changes no name.
  bool SaveModelTo(const wxString& path);
  // Whether the selection allows each structure command (the Model menu's enabling).
  bool CanAddSegment();
  bool CanAddFirstJoint();
  bool CanAddJoint();
  bool CanAddLastJoint();
  bool CanAddNode();
  // Asks for a mesh file for a model object, starting in defaultFolder, and test-loads it; for a
  // file of several objects, asks which one (objectIndex, -1 for all). Empty when cancelled or
  // when the file does not load. The working folder is left as it was.
  wxString ChooseShapeFile(int& objectIndex, const wxString& defaultFolder);

  // ---- C scripts and C project files (MyFrameCProject.cpp) ----
  // Runs (run 1) or only loads and checks (run 0) the C script with the frame's C folders and
  // stack size: a run takes the project list, with the script appended when the list does not
  // hold it, or the script alone when the list is empty; a check loads the script alone. The
  // interpreter's exit value (0: no error); after a clean project run the list is written to the
  // script's ".cmk". The working folder is restored.
  int RunCScript(const wxString& path, int run);
  // Writes the project list to the ".cmk" named after path, one path a line (CR LF); false when
  // the list is empty or the file cannot be written.
  bool SaveCProject(const wxString& path);
  // Replaces the project list with the existing files the ".cmk" named after path lists, each
  // once, every line echoed to the Log with " > "; false, the list unchanged, when the file is
  // missing or names no existing file. With refreshTree the C library tree is refilled.
  bool LoadCProject(const wxString& path, bool refreshTree);

  // ---- Plug-in menus (MyFramePlugIns.cpp) ----
  // Each language's plug-in folders into the plug-ins menu: their scripts as items, each
  // sub-folder's scripts as a sub-menu. With clearMenu the menu and all three path lists are
  // emptied first (the Zelt loader runs first, the C and JavaScript ones follow without it).
  void LoadZeltPlugIns(bool clearMenu);
  void LoadCPlugIns(bool clearMenu);
  void LoadJSPlugIns(bool clearMenu);

  // ---- Polled processes (MyFrameProcesses.cpp) ----
  void AddProcess(MyProcess* process) override;
  void RemoveProcess(MyProcess* process) override;
  const MyProcessesArray& GetProcesses() const { return m_processes; }

  // ---- The script runner and the script menu (MyFrameScriptRun.cpp, MyFrameScriptMenu.cpp) ----
  // Runs the script file on the trial of the last canvas page (an undo step on that canvas) and
  // lists its errors; true when it ran without any. After a clean run the trial is rebuilt and
  // its views refreshed; with activatePage its canvas becomes the current one. A missing file
  // gives false and changes nothing.
  bool RunScript(const wxString& path, bool activatePage);
  // What a run may do to its trial: a user's script may change it (an undo step before the
  // run, the trial rebuilt and its views refreshed after a clean one); a command's own script
  // that only asks questions and writes a file of its own (the Hanavan measurements of a new
  // model) leaves the trial, its undo list and its pages as they were.
  enum class ScriptTrialUse { kMayChange, kLeavesAlone };
  // The same run on the trial of that canvas page (none for null): a command that runs a
  // script as one of its steps works on the trial it acts on, the one of the page shown.
  bool RunScriptOn(const wxString& path, myGLCanvas* canvas, bool activatePage,
                   ScriptTrialUse use = ScriptTrialUse::kMayChange);
  // Checks the file without running it (Zelt parsed without linking, C loaded without calling
  // main, JavaScript compiled with the modules it requires) and lists its errors; with an
  // editor, the editor is saved first and a clean check fills the function list.
  void CompileScript(const wxString& path, wxSTEditorSafe* editor);
  // Shows the compiled help of the script language; false when it cannot.
  bool ShowZeltHelp();
  // The Zelt function tree (1220) from the engine's function list after a clean compile.
  void ListScriptFunctions();
  // The JavaScript function tree (1232) from the entries of a check ("name,params,file,line"
  // or "Object.method,0,file,line"); no entries leave the tree as it is.
  void ListJSFunctions(const wxString& scriptPath, const wxArrayString& entries);

  // ---- User functions (MyFrameUserFunctions.cpp) ----
  // Runs (or with checkOnly only checks) the user-function file over the current trial as one
  // undo step, then refreshes its views; with report "No error" is logged when no line failed.
  // True when the file was read and no line failed.
  bool RunUserFunction(const wxString& file, bool checkOnly, bool report);

  // ---- The data tree and its pages (DataTree*.cpp, DataPages.cpp, DrawingPage.cpp) ----
  // Rebuilds the data tree for the canvas's trial objects, unless it shows that canvas already
  // (callers that changed the data set m_treeCanvas to null first); a null canvas empties the
  // tree and the marker-set and model choices. select >= 0 opens the main trial's markers.
  void UpdateDataTree(myGLCanvas* canvas, int select);
  // One trial object's root; only the main one lists its events, movies and display links and
  // fills the marker-set choice.
  void AddDataToTree(shapeC3D* object, bool main, int select);
  void AddLabelGroupToTree(const wxDataViewItem& parent, const wxString& title, TLabelList* list,
                           int type, int image, shapeC3D* object);
  // Appends the directory's files of that extension (sorted); the position of the last one
  // whose name equals current, or wxNOT_FOUND.
  static int AddFilesToChoice(wxChoice* choice, const wxString& directory,
                              const wxString& extension, const wxString& current);
  // The trees select what the selected canvas has selected: its trials' markers (marker >= 0:
  // only that one) and its model parts; the drawing page follows a selected marker.
  void UpdateTreeSelection(int marker);
  void SelectMarkersInTree(myGLCanvas* canvas, shapeC3D* object, wxDataViewItemArray& selection,
                           int marker);
  void SelectModelPartsInTree(myGLCanvas* canvas, shapeC3D* object,
                              wxDataViewItemArray& selection);
  // The point page (index 0-based) or the channel page (index 1-based) of the trial object
  // called fileName (empty: the main one) in the selected canvas.
  void ShowMarkerProperties(int index, bool isChannel, bool isValue, const wxString& fileName);
  // The page of the current trial's eventIndex-th event in frame order; the canvas goes to it.
  void ShowEventProperties(int eventIndex);
  // The drawing page of the trial object called fileName in the current canvas, for marker (a
  // negative one: the first selected marker).
  void ShowDrawingProperties(int marker, const wxString& fileName);
  // The page of the 0-based plate, or of the link, of the selected canvas's main trial
  // (PlateAndLinkPages.cpp); fileName is not used.
  void ShowForcePlateProperties(int plate, const wxString& fileName);
  void ShowLinkProperties(int link);
  // The movie page (MoviePage.cpp) for the movie file (empty: the selected video page's), with
  // its delay when the current canvas's trial lists that movie; dataFileName is not used.
  void ShowMovieProperties(const wxString& movieName, const wxString& dataFileName);
  // The selected movie view's delay becomes the difference between its canvas's time and its
  // own, stored in the trial's link of that movie; the movie page shows it.
  void ApplyMovieDelay();
  // The preferences page (PreferencesPage.cpp), built once with the frame.
  void CreatePreferences();
  // The 3D-workspace page of the selected canvas, empty without one (Workspace3DPage.cpp).
  void Create3DWorkspaceProperties();
  // The width the data-settings pane's texts need: its tree rows and its grid's values.
  int DataPaneWidth() const;
  // The width the side panes' property grids need for their longest label beside a value as long.
  int WorkspacePaneWidth() const;
  // The page's mode ticks brought in step with the selected canvas, whose keys (W, S, R) switch
  // the modes too.
  void ShowCanvasModes();
  // The data tree and the data grid emptied; the 3D-view page emptied (no canvas is left).
  void ClearDataPanes();
  void ClearViewProperties();

  // ---- Page lookup (MyFramePages.cpp): null or 0 without views book, page or match ----
  myGLCanvas* GetCanvasPage(int page);
  myGLCanvas* GetNthCanvas(int n);
  int GetCanvasCount();
  myGLCanvas* GetSelectedCanvas();
  // The canvas behind the selected page: the page itself, or the canvas a plot, media page or
  // movie view is bound to; null for an editor or an HTML page.
  myGLCanvas* GetCurrentCanvas() override;
  wxSTEditorSafe* GetSelectedEditor();
  wxMediaPlayerPage* GetSelectedMediaPage();
  CMovieView* GetSelectedMovieView();
  MyPlotC3D* GetSelectedPlot() override;
  MyPlotC3D* GetFirstPlot();
  wxSTEditorSafe* GetEditorPage(int page);
  // The first editor page whose file name is exactly fileName: file names on this system are
  // case-sensitive, and no separator or relative part is normalised.
  wxSTEditorSafe* FindEditor(const wxString& fileName);

  // ---- Error markers (MyFrameErrorMarks.cpp) ----
  // Marks the lines that the "Errors" list names in every open editor: marker 2 for "Error"
  // rows, marker 1 for the others; the first matched "Error" row is selected and its editor
  // moved to the line. True when no "Error" row matched an open editor.
  bool MarkScriptErrors();
  // What one marking pass has matched so far, over all editors.
  struct ErrorMarkCounts {
    int errors = 0;
    int others = 0;
    int firstLine = -1;  // 1-based line of the first matched "Error" row
  };
  void MarkEditorErrors(wxSTEditorSafe* editor, ErrorMarkCounts& counts);
  // Brings the file's editor forward at a 0-based line, opening the file when no editor shows it.
  void GoToSourceLine(const wxString& path, int line);
  // The canvas's main scene object when it is a motion trial ("c3d"), else null.
  static shapeC3D* GetMotion(myGLCanvas* canvas);
  shapeC3D* GetCurrentMotion() override;
  // Where the Open dialogs start: the folder of the file opened last through them, else the
  // current trial's folder, else none (the toolkit's own choice).
  wxString GetDialogFolder();
  // Remembers the folder of a file chosen in an Open dialog for the next one.
  void KeepDialogFolder(const wxString& chosen);

  // ---- Window state ----
  // "Varodyn 1.9", or "Varedit 1.9" in edit-data mode.
  void UpdateTitle();
  // Whether the next start checks the file associations: "/environment/check_associations"
  // := 1 or 0 (MyFrameAssociations.cpp).
  void SetCheckAssociations(bool on);
  // Starts reading the newest version's number from the update server on a thread of its own
  // (UpdateCheck.cpp) and returns at once. done runs later on this window's thread, after what
  // failed is logged: whether the version is newer than this program's, and its text (empty
  // when none came, or it was not a version number).
  void CheckForUpdate(std::function<void(bool newer, const wxString& version)> done);
  // The menu and toolbar rule applied (MyFrameMenuState.cpp, MenuStateRule.h).
  void UpdateMenuState() override;
  // Starts a new idle pass of the menu rule, then the window's own idle work.
  void OnInternalIdle() override;

  // ---- Plot pages and the processing pipeline ----
  // Every plot page bound to the canvas rebuilds its curves.
  void ReloadPlotsOf(myGLCanvas* canvas) override;
  // New plot pages from the selection (MyFramePlotPages.cpp). Orders 0 position, 1 velocity, 2
  // acceleration; the multi-plot also takes kEmgOrder. Each new page is titled with the file part
  // of its trial's path and PlotPageNumber ("walk01:Plot 3"), appended and selected.
  void NewMarkerPlot(int order, bool distance);
  void NewMultiPlot(int order);
  void NewModelPlot(int quantityCode);
  // The data tree's selected points (types 0, 5-10) and channels (types 1, 2) with their file
  // names, appended to the lists, each index plus its base; returns how many were found.
  int GetTreeSelection(wxArrayInt& points, wxArrayInt& channels, wxArrayString& pointFiles,
                       wxArrayString& channelFiles, int pointBase, int channelBase);
  // The tree selection added to the selected plot page, else the first one; without any plot
  // page, a new multi-plot of that order. An XY page takes nothing.
  void AddCurvesToPlot(int order, bool distance);
  // Every plot page follows its canvas's time; the cursor values of the current plot go to the
  // Plot toolbar's text.
  void UpdatePlotCursors();
  // Every plot page bound to the canvas reads its events again and is repainted.
  void RefreshPlotsOf(myGLCanvas* canvas);
  // The curves of that data file leave every plot page, whatever canvas it is bound to.
  void RemoveCurvesOfFile(const wxString& fileName);
  // The time line's display type (1 without a time line) on every plot page; canvases take the
  // percent mode for type 2.
  void ApplyTimeDisplay();
  int GetTimeDisplayType() const;
  // The user picks curves of the plot to delete (a null plot: nothing).
  void DeleteCurvesDialog(MyPlotC3D* plot);
  wxAuiNotebook* GetViewsBook() override { return m_viewsBook; }
  // The Graph properties page (GraphProperties.cpp): the class-wide plot options, and the
  // colours, title and current curve of plot, or of the selected plot page when plot is null.
  void ShowGraphProperties(MyPlotC3D* plot) override;
  void RefreshGraphProperties();
  // The Calc properties page (CalcProperties.cpp) filled from the processing settings.
  void CreateCalcProperties();
  // The values grid rebuilt from SelectedValues (SelectedValuesGrid.cpp).
  void RefreshValuesGrid();

  // ---- Playback, stepping and videos (MyFramePlayback.cpp) ----
  // Starts the playback timer at the display rate unless it runs already (either direction).
  void StartPlayback(bool backward);
  // Moves the current canvas by dt seconds, wrapping at both ends of its range; with play-all
  // and sync-all the other canvases take the same fraction of their spans.
  void AdvancePlayTime(double dt);
  // One step of the current canvas, or of every canvas with play-all and two or more canvases
  // (each by its span / 200 while the timer runs with sync-all).
  void StepForward(double step, bool refreshUi);
  void StepBackward(double step, bool refreshUi);
  // The current canvas to frame (ignored when negative or outside its range), the others in
  // step with sync-all; the time line and the plot cursors follow in every case.
  void GotoFrame(int frame);
  // The frame the time line picked.
  void GotoTimeLineFrame();
  // The video pages bound to canvas go to time (each with its own delay and start offset when
  // delays are used); a playing media page is paused first, a page not following is left.
  void SyncMoviePages(myGLCanvas* canvas, double time);
  void PauseMoviePages(myGLCanvas* canvas);
  void SyncMovies();
  void SyncAllMoviePages();
  // Cuts the current trial to its frame range (first and last when positive set it first).
  void CutBorder(int first, int last) override;
  // One end of the current canvas's frame range; the plots, drawing page, videos and time line
  // show the new range (MyFrameFrameRange.cpp).
  void SetCurrentFirstFrame(int frame) override;
  void SetCurrentLastFrame(int frame) override;

  // ---- Events and video links (MyFrameEventCommands.cpp, MyFrameMovieLinks.cpp) ----
  // Adds (isNew) or edits the extended event at frame through the event dialog; false only
  // when the trial can hold no extended event or the user keeps an existing one.
  bool EditEvent(myGLCanvas* canvas, int frame, bool isNew);
  // ---- Video pages (MyFrameMoviePages.cpp) ----
  // Opens the video in a new page bound to the current canvas, with the trial's delay for it.
  void OpenVideoFiles(const wxString& path);
  // Every video page shows its controls or not as set, skips what was cut from its canvas's
  // trial, and goes to its canvas's time.
  void UpdateMoviePages();
  // Every page showing the movie (case ignored) takes the delay and follows its canvas again.
  void SetMovieDelay(const wxString& movieFile, float delay);
  // The pages bound to the canvas (null: none) go to its current time.
  void SyncMoviePagesToCanvas(myGLCanvas* canvas);

  wxPropertyGrid* GetGraphGrid() const { return m_graphGrid; }
  wxPropertyGrid* GetCalcGrid() const { return m_calcGrid; }
  wxGrid* GetValuesGrid() const { return m_valuesGrid; }
  void SetPlotValuesText(const wxString& text) override;
  wxString GetPipelineDir() override { return m_pipelineDir; }
  wxListBox* GetPipelineList() override { return m_pipelineList; }

  // ---- The message pane ----
  // The errors list emptied to its four columns (nothing without the list).
  void ClearErrorList();
  // Brings the message pane into view (a floating one keeps floating) and applies the layout.
  void ShowMessagePane();

  // Read by tests and by the panes.
  MyStatusBar* GetMyStatusBar() const { return m_statusBar; }
  const wxArrayString& GetFileHistory() const { return m_fileHistory; }
  const wxArrayString& GetScriptHistory() const { return m_scriptHistory; }
  const wxArrayString& GetPerspectives() const { return m_perspectives; }
  wxAuiManager& GetAuiManager() { return m_auiManager; }

  // ---- Members, in the order the constructor gives them their first values ----
  // (the stored settings and the folders they name come first, from FrameSettings)
  wxLocale* m_locale;
  MyStatusBar* m_statusBar = nullptr;

  wxMenuBar* m_menuBar = nullptr;
  wxMenu* m_fileMenu = nullptr;
  wxMenu* m_editMenu = nullptr;
  wxMenu* m_viewMenu = nullptr;
  wxMenu* m_animationMenu = nullptr;
  wxMenu* m_modelMenu = nullptr;
  wxMenu* m_plotMenu = nullptr;
  wxMenu* m_scriptMenu = nullptr;
  wxMenu* m_plugInsMenu = nullptr;
  wxMenu* m_helpMenu = nullptr;
  wxMenu* m_fileHistoryMenu = nullptr;
  wxMenu* m_scriptHistoryMenu = nullptr;
  wxMenu* m_newMarkerPlotMenu = nullptr;
  wxMenu* m_newMultiPlotMenu = nullptr;
  wxMenu* m_addCurveMenu = nullptr;

  wxArrayString m_cPlugIns;
  wxArrayString m_zeltPlugIns;
  wxArrayString m_jsPlugIns;
  wxArrayString m_fileHistory;
  wxArrayString m_scriptHistory;

  wxAuiManager m_auiManager;
  wxArrayString m_perspectives;  // 0: the start-up layout, 1: every pane shown

  wxAuiToolBar* m_tbFile = nullptr;
  wxAuiToolBar* m_tbEdit = nullptr;
  wxAuiToolBar* m_tbModel = nullptr;
  wxAuiToolBar* m_tbPlot = nullptr;
  wxAuiToolBar* m_tbGraph = nullptr;
  wxAuiToolBar* m_tbScript = nullptr;
  wxAuiToolBar* m_tbHelp = nullptr;
  wxAuiToolBar* m_tbPlay = nullptr;
  wxAuiToolBar* m_tbTime = nullptr;
  wxTextCtrl* m_timeText = nullptr;
  wxTextCtrl* m_speedText = nullptr;
  wxSlider* m_speedSlider = nullptr;
  wxSlider* m_timeSlider = nullptr;
  wxTextCtrl* m_plotValuesText = nullptr;

  // Panes made by CreatePanes (MyFramePanes.cpp): every control but the buttons.
  wxAuiNotebook* m_viewsBook = nullptr;      // "main_book": the document pages (id 443)
  wxAuiNotebook* m_settingsBook = nullptr;   // "file_settings"
  wxAuiNotebook* m_workspaceBook = nullptr;  // "workspace_settings"
  wxAuiNotebook* m_messageBook = nullptr;    // "message_pane"
  wxFoldPanelBar* m_dataBar = nullptr;       // 1200, pages of the data-settings book ...
  wxFoldPanelBar* m_modelBar = nullptr;      // 1201
  wxFoldPanelBar* m_scriptBar = nullptr;     // 1203
  wxFoldPanelBar* m_cScriptBar = nullptr;    // 1204
  wxFoldPanelBar* m_jsBar = nullptr;         // 1205
  wxFoldPanelBar* m_plotBar = nullptr;       // 1213, pages of the workspace book
  wxFoldPanelBar* m_calcBar = nullptr;       // 1215
  wxDataViewTreeCtrl* m_dataTree = nullptr;       // 1210
  wxDataViewTreeCtrl* m_modelTree = nullptr;      // 1211
  wxDataViewTreeCtrl* m_functionTree = nullptr;   // 1220: Zelt functions
  wxDataViewTreeCtrl* m_cLibraryTree = nullptr;   // 1230
  wxDataViewTreeCtrl* m_jsLibraryTree = nullptr;  // 1232
  wxPropertyGrid* m_dataGrid = nullptr;           // 445
  wxPropertyGrid* m_modelGrid = nullptr;          // 449
  wxPropertyGrid* m_scriptGrid = nullptr;         // 448
  wxPropertyGrid* m_cScriptGrid = nullptr;        // 452
  wxPropertyGrid* m_appGrid = nullptr;            // 451: preferences
  wxPropertyGrid* m_workspaceGrid = nullptr;      // 444: 3D workspace
  wxPropertyGrid* m_graphGrid = nullptr;          // 447: Graph properties
  wxPropertyGrid* m_calcGrid = nullptr;           // 450: Calc properties
  wxChoice* m_markerSetChoice = nullptr;          // 1216
  wxChoice* m_modelChoice = nullptr;              // 1217
  wxGrid* m_valuesGrid = nullptr;                 // 1212: the selected values
  wxListBox* m_pipelineList = nullptr;            // 1214: the processing pipeline
  wxTextCtrl* m_logText = nullptr;                // "Log": the standard output
  ErrorList* m_errorList = nullptr;               // 11113: "Errors"
  wxImageList* m_errorImages = nullptr;           // the errors list's, kept by the frame
  wxTextCtrl* m_debugText = nullptr;              // "Debugger"
  wxTextCtrl* m_runTimeErrorText = nullptr;       // "RunTime Errors": the standard error

  wxString m_pipelineDir;
  wxString m_lastDialogFolder;  // of the file opened last through an Open dialog
  wxArrayString m_zeltPlugInDirs;
  wxArrayString m_zeltIncludeDirs;
  wxArrayString m_zeltExtensionDirs;
  wxArrayString m_cPlugInDirs;
  wxArrayString m_cExtensionDirs;
  wxArrayString m_cLibraryDirs;
  wxArrayString m_cIncludeDirs;
  wxArrayString m_cDocDirs;
  wxArrayString m_cProject;
  wxArrayString m_jsPlugInDirs;
  wxArrayString m_jsExtensionDirs;
  wxArrayString m_jsLibraryDirs;
  wxArrayString m_jsDocDirs;
  wxTimer m_processTimer;
  wxTimer m_playTimer;
  bool m_playBackward = false;
  wxLongLong m_playClock = 0;
  // The clock in milliseconds that playback measures ticks with: monotonic, so that a change of
  // the wall clock neither jumps nor freezes playback; tests replace it.
  std::function<wxLongLong()> m_readClock = [] {
    using namespace std::chrono;
    return wxLongLong(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
  // What the process timer's tick does instead of waking the idle handler; tests set it.
  std::function<void()> m_wakeUpIdle;
  // The menu rule's bookkeeping: applied in this idle pass; how often it ran; the installed help
  // books (bit i for book i, -1 until looked for).
  bool m_menuStateFresh = false;
  int m_menuStateRuns = 0;
  int m_helpBooks = -1;
  double m_playSpeed = 1.0;
  myGLCanvas* m_treeCanvas = nullptr;  // the canvas the data tree shows; compared, never used
  DataPageState m_dataPage;             // what the data grid's page was built for
  bool m_scriptRunning = false;
  // The runner's parts (MyFrameScriptRun.cpp).
  static constexpr int kZeltErrorCapacity = 256;
  enum class ZeltRunOutcome { Clean, Failed, Unloadable };
  ZeltRunOutcome RunZeltFile(const wxString& path);
  // The runner's C and JavaScript branches and the rows of their errors
  // (MyFrameScriptBranches.cpp); the compile check lists errors the same way.
  bool RunCBranch(const wxString& path);
  bool RunJSBranch(const wxString& path);
  // The last C error as a row at the top, naming path when the error names no file.
  void ListCScriptError(const wxString& path);
  void ListJSScriptErrors();
  // The C and JavaScript compile checks (MyFrameCompileCheck.cpp).
  void CompileCScript(const wxString& path, wxSTEditorSafe* editor);
  void CompileJSScript(const wxString& path);
  void ShowMessagePage(wxWindow* page);
  void AppendErrorRow(const wxString& type, int image, const wxString& file, const wxString& line,
                      const wxString& comment, bool atTop);
  void AppendCompileErrorRows(const TErrorReport* reports, int count);
  // The canvas when it is still a page and still shows trial, else null.
  myGLCanvas* FindCanvasShowing(myGLCanvas* canvas, TDataFile* trial);
  // Saves the selected editor as the "Save Script file" command does.
  void SaveSelectedScript(wxSTEditorSafe* editor);
  void ShowLanguagePane(int kind);
  // Opens the file of the tree's selected function item of type at its line.
  void GoToFunctionOf(wxDataViewTreeCtrl* tree, int type);
  CTimeLine* m_timeLine = nullptr;
  wxDialog* m_functionDlg = nullptr;  // the user-function dialog, made on first use
  std::streambuf* m_savedCout = nullptr;  // what the standard streams used before the panes
  std::streambuf* m_savedCerr = nullptr;
  TextCtrlStreamBuf* m_coutBuffer = nullptr;  // owned: std::cout into the Log page
  TextCtrlStreamBuf* m_cerrBuffer = nullptr;  // owned: std::cerr into the RunTime Errors page
  wxHtmlHelpController m_helpController;
  MyProcessesArray m_processes;  // running external processes, polled while listed

 protected:
  // Steps every canvas (play-all, two or more canvases) or the current one, and their videos.
  void StepCanvases(double step, bool forward);
  // One tick of the playback timer.
  void PlaybackTick();
  // The canvas repainted with its new range or frame: plots, drawing page and videos follow.
  void ShowFrameRange(myGLCanvas* canvas);
  // The facts the menu rule decides from, and the help books found in the install folder.
  MenuFacts GatherMenuFacts();
  int FindHelpBooks() const;
  // With sync-all and play-all: every canvas other than current at current's fraction of span.
  void SyncOtherCanvases(myGLCanvas* current);
  void RepaintTimeLine();

  // The steps of the constructor that later parts of the shell fill in.
  void CreateMenus();
  void CreateToolbars();
  // The docking layout and every pane control; the standard streams into the message pane.
  void CreatePanes();
  // The destructor's step: the standard streams get their old buffers back.
  void HandBackStreams();
  void CreateScriptProperties();
  void CreateCScriptProperties();
  void LoadScriptExtensions();
  void LoadCExtensions();
  void LoadJSExtensions();
  // Removes the program's temporary folder (platform/TempFolder.h) with every snapshot in it.
  void DeleteTempFiles();

 private:
  // Construction steps 5 to 8: the user, install, render and pipeline folders and the search
  // folders of the three languages.
  void MakeFolders();
  // Step 16: position, size and maximised state from the configuration.
  void RestoreGeometry(wxConfigBase* config);
  // Destruction step 4: the real geometry, unless iconised.
  void StoreGeometry(wxConfigBase* config);
  // Step 18: the start-up layout and the all-panes layout.
  void MakeStartupLayout();
  // The motion-or-mesh branch of OpenFile: loads path into the selected canvas or a new one of
  // that size.
  bool OpenInCanvas(const wxString& path, int importFlag, const wxSize& size);

  // ---- Body-model helpers (app/model) ----
  // The model of the current canvas's trial, or null.
  C3DModel* EditedModel();
  // The save-as road: the user chooses a ".kv4" file, then SaveModelTo.
  void SaveModelAs();
  // The measurement file of a new Hanavan model for the trial of that canvas, made by the
  // install folder's Hanavan.zlt (run on that trial) in the user folder; empty when there is
  // none, and typeCode becomes free when the script or its result is missing (logged). False
  // when the user cancelled one of its questions: then nothing is to change.
  bool HanavanMeasurements(myGLCanvas* canvas, int& typeCode, wxString& path);
  // Parts of the model grid's change handler (app/model/PropertyChange.cpp): the object the
  // grid shows, and the two edits that may ask or run something.
  TModelObject* ShownModelObject(C3DModel& model);
  EditOutcome ApplyModelTypeEdit(myGLCanvas* canvas, C3DModel& model, long type);
  EditOutcome ApplyUserShapeEdit(TModelObject& object);
  // Where a structure change rebuilds the model parameters page in its finish.
  enum class ModelPageStep { BeforeTree, AfterTree, AfterRun };
  // After an accepted structure change: tree, parameters page, auto-run, canvas.
  void FinishStructureEdit(ModelPageStep pageStep);

  // ---- Command handlers: the frame's static event table (MyFrameEvents.cpp) ----
  // Those that later parts of the shell fill in are stand-ins (MyFrameCommandStandIns.cpp).
 private:
  // Files, data and application. The open command shares its name with the menu-opened handler
  // (window events below); the event kind of each table entry picks the overload.
  void OnMenuOpen(wxCommandEvent& event);
  void OnSaveDataFile(wxCommandEvent& event);
  void OnMenuSaveAs(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnMenuAbout(wxCommandEvent& event);
  void OnMenuFileHistory(wxCommandEvent& event);
  void OnMenuScriptHistory(wxCommandEvent& event);
  void OnMenuNewCanvas(wxCommandEvent& event);
  void OnMenuCopyToClipboard(wxCommandEvent& event);
  void OnMenuFileAddToCanvas(wxCommandEvent& event);
  void OnMenuFileRemoveFromCanvas(wxCommandEvent& event);
  void OnMenuImportAnalogData(wxCommandEvent& event);
  void OnMenuUndo(wxCommandEvent& event);
  void OnUpdateUndo(wxUpdateUIEvent& event);
  void OnMenuCutBorder(wxCommandEvent& event);
  void OnAddEvent(wxCommandEvent& event);
  void OnAddExtendedEvent(wxCommandEvent& event);
  void OnEditEvent(wxCommandEvent& event);
  void OnDeleteEvent(wxCommandEvent& event);
  void OnMenuAddMarker(wxCommandEvent& event);
  void OnMenuDeleteMarkers(wxCommandEvent& event);
  void OnMenuAddAnalogChannel(wxCommandEvent& event);
  void OnMenuDeleteAnalogChannels(wxCommandEvent& event);
  void OnMenuSaveImage(wxCommandEvent& event);
  void OnMenuSaveSequence(wxCommandEvent& event);
  void OnAddMovie(wxCommandEvent& event);
  void OnDeleteMovie(wxCommandEvent& event);
  void OnMenuPrint(wxCommandEvent& event);
  void OnMenuPrintSetup(wxCommandEvent& event);
  void OnMenuPrintPageSetup(wxCommandEvent& event);
  void OnMenuPrintPreview(wxCommandEvent& event);
  void OnCheckForUpdate(wxCommandEvent& event);
  // The companion debugger "Pellanor" lies in the install folder.
  bool HasDebugger() const;

  // Script editor.
  void OnMenuEditUndo(wxCommandEvent& event);
  void OnMenuEditRedo(wxCommandEvent& event);
  void OnMenuEditCut(wxCommandEvent& event);
  void OnMenuEditCopy(wxCommandEvent& event);
  void OnMenuEditPaste(wxCommandEvent& event);
  void OnMenuFind(wxCommandEvent& event);
  void OnMenuFindNext(wxCommandEvent& event);
  void OnMenuReplace(wxCommandEvent& event);
  void OnMenuGotoLine(wxCommandEvent& event);
  void OnMenuSetZoom(wxCommandEvent& event);

  // Scripts and plug-ins.
  void OnMenuNewZeltScript(wxCommandEvent& event);
  void OnMenuNewCScript(wxCommandEvent& event);
  void OnMenuNewJavaScript(wxCommandEvent& event);
  void OnOpenScriptFile(wxCommandEvent& event);
  void OnSaveScriptFile(wxCommandEvent& event);
  void OnSaveScriptFileAs(wxCommandEvent& event);
  void OnSaveAsPlugIn(wxCommandEvent& event);
  void OnShowExtensions(wxCommandEvent& event);
  void OnOpenPlugInsFolder(wxCommandEvent& event);
  void OnRefreshPlugInsList(wxCommandEvent& event);
  void OnCompileScript(wxCommandEvent& event);
  void OnRunScript(wxCommandEvent& event);
  void OnDebugScript(wxCommandEvent& event);
  void OnRunZeltPlugIns(wxCommandEvent& event);
  void OnRunCPlugIns(wxCommandEvent& event);
  void OnRunJSPlugIns(wxCommandEvent& event);

  // View and messages.
  void OnMenuFullScreen(wxCommandEvent& event);
  void OnMenuToggleWorkspace(wxCommandEvent& event);
  void OnMenuToggleSettings(wxCommandEvent& event);
  void OnMenuToggleMessages(wxCommandEvent& event);
  void OnMenuShowMessages(wxCommandEvent& event);
  void OnMenuHideMessages(wxCommandEvent& event);
  void ClearLog(wxCommandEvent& event);
  void OnMenuCopyMessages(wxCommandEvent& event);
  void OnMenuSaveMessages(wxCommandEvent& event);
  void OnMenuResetCamera(wxCommandEvent& event);
  void OnMenuResetWorkspace(wxCommandEvent& event);
  // Loads saved layout number id - 8021; nothing for a number with no saved layout.
  void OnMenuRestoreView(wxCommandEvent& event);
  // Shows the docking pane when hidden, hides it when shown; the command's check mark follows.
  void TogglePane(const char* name, int command);

  // Animation.
  void OnMenuPlay(wxCommandEvent& event);
  void OnMenuPlayBackward(wxCommandEvent& event);
  void OnMenuStop(wxCommandEvent& event);
  void OnMenuForwardFrame(wxCommandEvent& event);
  void OnPreviousFrame(wxCommandEvent& event);
  void OnMenuFirstFrame(wxCommandEvent& event);
  void OnMenuLastFrame(wxCommandEvent& event);
  // The first (last) frame of every canvas with play-all on, else of the current one.
  void GoToRangeEnd(bool last);
  void OnNextEvent(wxCommandEvent& event);
  void OnMenuPreviousEvent(wxCommandEvent& event);
  void OnSetFirstFrame(wxCommandEvent& event);
  void OnSetLastFrame(wxCommandEvent& event);
  void OnResetFirstLastFrame(wxCommandEvent& event);
  void OnMenuSaveDisplayParameters(wxCommandEvent& event);
  void OnMenuSaveDisplayParametersAs(wxCommandEvent& event);
  void OnMenuLoadDisplayParameters(wxCommandEvent& event);
  void SyncMovies(wxCommandEvent& event);
  void GotoTimeLineFrame(wxCommandEvent& event);
  void OnMenuSyncMovies(wxCommandEvent& event);
  void OnUpdatePlotCursors(wxCommandEvent& event);
  void OnMenuRefreshTimeLine(wxCommandEvent& event);

  // Body model.
  void OnMenuLoadModel(wxCommandEvent& event);
  void OnMenuSaveModel(wxCommandEvent& event);
  void OnMenuSaveModelAs(wxCommandEvent& event);
  void OnMenuNewModel(wxCommandEvent& event);
  void OnMenuRunModel(wxCommandEvent& event);
  void OnMenuAddSegment(wxCommandEvent& event);
  void OnMenuAddFirstJoint(wxCommandEvent& event);
  void OnMenuAddJoint(wxCommandEvent& event);
  void OnMenuAddLastJoint(wxCommandEvent& event);
  void OnMenuAddNode(wxCommandEvent& event);
  void OnMenuDeleteModel(wxCommandEvent& event);
  void OnMenuDeleteJointModel(wxCommandEvent& event);

  // Plots.
  void OnNewPlotDropDown(wxAuiToolBarEvent& event);
  void OnMultiPlotDropDown(wxAuiToolBarEvent& event);
  void OnAddCurveDropDown(wxAuiToolBarEvent& event);
  void OnXYGraph(wxCommandEvent& event);
  void OnMarkerPositionPlot(wxCommandEvent& event);
  void OnMarkerVelocityPlot(wxCommandEvent& event);
  void OnMarkerAccelerationPlot(wxCommandEvent& event);
  void OnDistancePlot(wxCommandEvent& event);
  void OnRelativeVelocityPlot(wxCommandEvent& event);
  void OnRelativeAccelerationPlot(wxCommandEvent& event);
  void OnMultiPositionPlot(wxCommandEvent& event);
  void OnMultiVelocityPlot(wxCommandEvent& event);
  void OnMultiAccelerationPlot(wxCommandEvent& event);
  void OnMultiEmgPlot(wxCommandEvent& event);
  void OnAddPositionCurve(wxCommandEvent& event);
  void OnAddVelocityCurve(wxCommandEvent& event);
  void OnAddAccelerationCurve(wxCommandEvent& event);
  void OnAddDistanceCurve(wxCommandEvent& event);
  void OnAddEmgCurve(wxCommandEvent& event);
  void OnDeleteCurves(wxCommandEvent& event);
  void OnPlotNext(wxCommandEvent& event);
  void OnPlotPrevious(wxCommandEvent& event);
  void OnSelectNextCurve(wxCommandEvent& event);
  void OnSelectPreviousCurve(wxCommandEvent& event);
  void OnResetPlot(wxCommandEvent& event);
  void OnRefreshPlots(wxCommandEvent& event);
  void OnCanvasMarkersMoved(wxCommandEvent& event);
  void OnEnlarge(wxCommandEvent& event);
  void OnShrink(wxCommandEvent& event);
  void OnMoveUp(wxCommandEvent& event);
  void OnMoveDown(wxCommandEvent& event);
  void OnZoomIn(wxCommandEvent& event);
  void OnZoomOut(wxCommandEvent& event);
  void OnResetZoom(wxCommandEvent& event);
  void OnAutoScale(wxCommandEvent& event);
  void OnSameScale(wxCommandEvent& event);
  void OnSameScaleAndOffset(wxCommandEvent& event);
  void OnSimpleStats(wxCommandEvent& event);
  void OnAddValue(wxCommandEvent& event);
  void OnNewValueLine(wxCommandEvent& event);
  void OnSharedZoom(wxCommandEvent& event);
  // A new plot of one body-model quantity; one member per command id, numbered from the first.
  template <int Command>
  void OnModelQuantityPlot(wxCommandEvent&) {
    PlotModelQuantity(Command);
  }
  void PlotModelQuantity(int command);
  // The new page's last steps: time display, title, page, menus, cursor text, selection,
  // number, Graph properties.
  void AddPlotPage(MyPlotC3D* plot, const wxString& path, const wxBitmap& picture);
  // The tooltip of a plot page after position 0 becomes its plot's title; with select the page
  // is selected too.
  void ShowPlotPageTitle(MyPlotC3D* plot, bool select);
  // The drop-down menu under the tool, built from items; the chosen item arrives as a command.
  void ShowPlotDropDown(wxAuiToolBarEvent& event, wxMenu* menu);
  void OnPlotCurveClick(wxPlotEvent& event);
  void OnPlotCurveDClick(wxPlotEvent& event);

  // Help (MyFrameHelp.cpp).
  // Opens the help book (0 program, 1 modelling, 2 script language) of the install folder as an
  // HTML page; a missing book is a warning naming source as its origin.
  void OpenHelpBook(int book, const char* source);
  void OnMenuContextHelp(wxCommandEvent& event);
  void OnMenuMotionHelp(wxCommandEvent& event);
  void OnMenuModelHelp(wxCommandEvent& event);
  void OnMenuZeltHelp(wxCommandEvent& event);
  void OnMenuHtmlHome(wxCommandEvent& event);
  void OnMenuHtmlBack(wxCommandEvent& event);
  void OnMenuHtmlForward(wxCommandEvent& event);

  // Pane buttons and controls.
  void OnAddCSource(wxCommandEvent& event);
  void OnRemoveCSource(wxCommandEvent& event);
  void OnCHelp(wxCommandEvent& event);
  void OnOpenCLib(wxCommandEvent& event);
  void OnJSHelp(wxCommandEvent& event);
  void OnDeleteValue(wxCommandEvent& event);
  void OnSaveValue(wxCommandEvent& event);
  void OnClearValues(wxCommandEvent& event);
  void RefreshValuesGrid(wxCommandEvent& event);
  void OnCalcAdd(wxCommandEvent& event);
  void OnCalcRemove(wxCommandEvent& event);
  void OnCalcClear(wxCommandEvent& event);
  void OnCalcApply(wxCommandEvent& event);
  void OnSavePipeline(wxCommandEvent& event);
  void OnLoadPipeline(wxCommandEvent& event);
  void OnEditUserFunctions(wxCommandEvent& event);
  void OnRunUserFunctionFile(wxCommandEvent& event);
  void OnCheckUserFunctionFile(wxCommandEvent& event);
  void OnDataTreeRefresh(wxCommandEvent& event);
  void OnMarkerSetChoice(wxCommandEvent& event);
  void OnModelChoice(wxCommandEvent& event);
  // The 3D-workspace page's edits, on the selected canvas (Workspace3DPage.cpp).
  void OnProperty3DViewChange(wxPropertyGridEvent& event);
  // The data grid's edits, by property name (DataPageChanges.cpp).
  void OnPropertyDataChange(wxPropertyGridEvent& event);
  // False when name is not one of the point page's.
  bool ChangePagePoint(myGLCanvas* canvas, shapeC3D* object, const wxString& name,
                       const wxVariant& value);
  void ChangePageEvent(myGLCanvas* canvas, shapeC3D* object, const wxString& name,
                       const wxVariant& value);
  // False when name is not one of the movie page's (MoviePage.cpp).
  bool ChangePageMovie(myGLCanvas* canvas, shapeC3D* object, const wxString& name,
                       const wxVariant& value);
  void OnGraphPropertyChanged(wxPropertyGridEvent& event);
  void OnPropertyScriptChange(wxPropertyGridEvent& event);
  void OnPropertyModelChange(wxPropertyGridEvent& event);
  void OnCalcPropertyChanged(wxPropertyGridEvent& event);
  // The preferences page's edits (PreferencesPage.cpp).
  void OnPropertyAppChange(wxPropertyGridEvent& event);
  void OnPropertyCScriptChange(wxPropertyGridEvent& event);
  void OnSliderScroll(wxScrollEvent& event);
  // The time box widened to show its text whole (MyFrameTimeBox.cpp).
  void OnTimeTextChanged(wxCommandEvent& event);
  void FitTimeBoxToText();
  bool m_timeBoxFitPending = false;
  void OnErrorListActivated(wxListEvent& event);

  // Trees.
  void OnDataTreeSelect(wxDataViewEvent& event);
  // Each selected movie item shows its page and opens its video.
  void OnDataTreeActivated(wxDataViewEvent& event);
  void OnModelTreeSelect(wxDataViewEvent& event);
  void OnFunctionTreeActivated(wxDataViewEvent& event);
  void OnLibraryTreeSelect(wxDataViewEvent& event);
  // No tree item is ever edited in place.
  void OnTreeStartEditing(wxDataViewEvent& event);
  // Consumes the event: nothing happens.
  void OnIgnoreEvent(wxEvent& event);

  // Window events.
  void OnClose(wxCloseEvent& event);
  void OnPageClose(wxAuiNotebookEvent& event);
  void OnViewsPageClosed(wxAuiNotebookEvent& event);
  // After a views page is gone: the heap's free pages go back to the system.
  void GiveClosedPageMemoryBack();
  void OnPageChanged(wxAuiNotebookEvent& event);
  void OnPaneClose(wxAuiManagerEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnIdleProcesses(wxIdleEvent& event);
  void OnMediaLoaded(wxMediaEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnMenuOpen(wxMenuEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// The application-wide print data and page-setup data (margins 15 mm), made by the frame's
// constructor and deleted by its destructor.
void InitPrintData();
// Every run of slashes or backslashes becomes one "/": \a\b.zlt and /a//b.zlt give /a/b.zlt.
wxString NormalizePathSeparators(const wxString& path);
// The script editors ask for files and print set-ups through the shell's prompts.
void RouteEditorPrompts();
void ClosePrintData();
class wxPrintData;
class wxPageSetupDialogData;
wxPrintData* GetPrintData();
wxPageSetupDialogData* GetPageSetupData();
