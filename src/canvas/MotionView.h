// The motion view: the 3D canvas in which a page of the main frame shows one trial or mesh (the
// main shape, which carries the document's file, time range and undo history) with the shapes
// added to it, and plays them in time. It owns every shape it shows.
//
// Loading picks the scene object by the file's extension; a trial loaded as main shape places
// the camera and the ground plane around its data. Added shapes get pick ids that are multiples
// of 1000 (the main shape has 0), so that a pick decodes to its shape.
//
// Time: the view keeps its current time, sets its shapes to it (each wraps and snaps it in its
// own range, or in percent mode takes the same fraction of its own range) and tells its frame
// through the command ids below, each handled before the view's call goes on. The frame's
// playback timer moves the view with Forward and Backward; the view owns no timer.
//
// Input: a cursor mode chooses what a left drag does; presses and hovering ask for a GL_SELECT
// pick at the next paint, which highlights or selects the item under the mouse on its shape (the
// selection lives in the shapes) and names it in the status bar and tooltip.
//
// The frame, status bar, time text, slider, log text and gauge are the frame's; the view only
// points at them. GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/tglbtn.h>

#include "canvas/Canvas3D.h"

class object3D;
class ViewFrame;
class wxGauge;
class wxMenu;
class wxSlider;
class wxStatusBar;
class wxTextCtrl;

WX_DEFINE_ARRAY_PTR(object3D*, ArrayOfObject3D);

// Command ids the view sends to its frame.
enum {
  kCommandPlay = 6851,
  kCommandStop = 6854,
  kCommandPlotCursors = 6879,
  kCommandTimeLine = 6880,
  kCommandRangeChanged = 6886,
  kCommandReloadMovedPlots = 6887,
  kCommandDataTree = 6895,
  kCommandSyncMovies = 7014,
};

// Context-menu and orientation command ids the view handles itself.
enum {
  kMenuViewMarker = 11013,
  kMenuViewLink = 11014,
  kMenuCenterView = 11015,
  kMenuFollowMarker = 7006,
  kMenuFreezeMarker = 7007,
  kMenuFreeMarker = 7008,
  kMenuOrientationNone = 11002,
  kMenuOrientationX = 10999,
  kMenuOrientationY = 11000,
  kMenuOrientationZ = 11001,
};

// Ids of the cursor-mode buttons: mode n has id kCursorButtonId + n.
constexpr int kCursorButtonId = 6000;
constexpr int kCursorModeCount = 5;

class myGLCanvas : public my3DCanvas {
 public:
  // The view whose items the last handle drag moved (the frame reloads its plots on 6887); null
  // once any mouse event of any view follows.
  static myGLCanvas* GetMovedCanvas();

  myGLCanvas(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0,
             const wxString& name = wxGLCanvasName);
  ~myGLCanvas() override;

  // ---- Scene ----
  // The scene object for the file, loaded (or imported with importFlag), or null: null without
  // a message for a name no format takes, "Unable to load : " and the name when the format's
  // reader fails, followed on a second line by the reader's reason (also on the standard
  // output, which the window shows as its Log page); a partial read is loaded with the reader's
  // words as a warning. The caller owns the result.
  virtual object3D* LoadShape(wxString fileName, int importFlag, bool asMain);
  // Clears the scene and loads the file as main shape; true when there is one afterwards.
  virtual bool LoadShapeAndMotion(const wxString& fileName, int importFlag);
  // True at once when the file is shown already; false when it cannot be loaded, or when the
  // view holds 99 added shapes (one more would take the ids of the body-model parts).
  virtual bool AddShape(const wxString& fileName, int importFlag);
  // Deletes the first added shape of that file (case ignored); the main shape stays.
  virtual bool RemoveShape(const wxString& fileName);
  // Empty name: the main shape. Otherwise the main shape or the first added shape of that file
  // (case ignored), or null.
  virtual object3D* FindShape(const wxString& fileName);
  virtual object3D* GetShape(int index);
  virtual int GetShapeCount() { return static_cast<int>(shapes.size()); }
  virtual object3D* GetMainShape() { return mainShape; }
  virtual wxString GetFileName();
  virtual bool HasFrames();
  virtual void ClearScene();

  // ---- View reset, settings, drawing ----
  void ResetView() override;
  virtual void ResetSettings();
  // Whether the view's settings are kept in the configuration, for the views made later.
  bool GetSaveConfig() const { return saveConfig; }
  void SetSaveConfig(bool on) { saveConfig = on; }
  // "/GLcanvas/save_config", then the canvas keys.
  void SaveSettings(wxConfigBase* config) override;
  void LoadSettings(wxConfigBase* config) override;
  void SetWireframe(bool on) override;
  // The main shape, then the added shapes in their order.
  void DrawObjects() override;
  // The shapes' still parts, with the decorations' settings in the key (MotionViewStill.cpp).
  void DigestStill(std::string& key) override;
  void DrawStill() override;
  void SetStillApart(bool apart) override;
  bool StillStateHolds(const std::string& state) override;
  bool StillNormalSeen(float out[3]) override;

  // ---- Document operations of the main shape ----
  virtual bool IsModified();
  // Writes the trial shown to its file; false when nothing was written.
  virtual bool SaveData();
  virtual void SetModified(bool modified);
  // A snapshot of the main shape, kept with the shape's modified mark of the moment.
  virtual bool PushUndo(const wxString& label);
  // False without history; after an undo the range and frame follow the main shape.
  virtual bool Undo();
  virtual int GetUndoCount();
  virtual void ClearUndo();
  virtual wxString GetUndoLabel();
  // The modified mark kept with the change the next Undo takes back (false without history).
  virtual bool GetUndoModified();
  // Status fields 1 and 2 (file name, information), then the time display.
  virtual void ShowFileInfo();

  // ---- Cursor-mode buttons ----
  // Modes outside 0 to 4 select 0.
  virtual void SetCursorMode(int mode);
  virtual int GetCursorMode() { return cursorMode; }
  virtual bool GetShowButtons() { return showButtons; }
  // Also the default of views created later.
  virtual void ShowButtons(bool show);

  // ---- Mouse and keys ----
  // Every mouse event: picks on presses and hovering, drags the grabbed handle's items or the
  // camera, steps frames or dollies with the wheel.
  virtual void OnMouse(wxMouseEvent& event);
  // Character events (the time line and plots hand theirs over too); keys outside the view's
  // table are skipped.
  virtual void OnKeyDown(wxKeyEvent& event);

  // ---- Picking, selection and the context menu ----
  // Picks around the last mouse position with GL_SELECT; runs inside a paint.
  void Pick() override;
  // Highlights, selects or clears by the hit records (count, depths, names each) and dragMode.
  // A count of 0 or less (an overflowed buffer too) is no hit.
  virtual void ProcessHits(int hits, const GLuint* buffer);
  // The item's name in status field 0, then the frame's update (notify) or the tooltip.
  virtual void ShowSelectionStatus(object3D* shape, int item, bool notify);
  // Selects marker id (1-based) of the shape of that file ("" is the main shape), never
  // editable; add keeps the shape's selection.
  virtual void SelectMarker(int marker, bool add, bool notify, const wxString& file);
  // The selected markers of the main trial, then of the added trials.
  virtual int GetSelectedMarkers(wxArrayInt& markers, wxArrayInt& orders, bool clear,
                                 wxArrayString* files);
  // The centre of the main trial's selection; false without a trial or a selection.
  bool GetFocusPoint(float out[3]) override;
  // Builds the menu for the selection and follow state, then pops it up at p.
  void ShowContextMenu(const wxPoint& p) override;
  // The context menu's items for the current selection; the caller owns it.
  virtual wxMenu* BuildContextMenu();
  // Keeps a followed marker at the view centre.
  void UpdateViewCenter(bool apply) override;
  // The base's decorations; the ground plane follows a frozen marker and the origin axes turn
  // with the main shape.
  void DrawDecorations() override;
  // 0 none, 1 to 3 a quarter turn about X, Y or Z; other indexes are stored and keep the turn.
  virtual void SetOrientation(int index);
  virtual int GetOrientation() { return orientation; }

  // ---- Frame range and time ----
  virtual void SetFirstFrame(int frame);
  virtual void SetLastFrame(int frame);
  virtual int GetFirstFrame();
  virtual int GetLastFrame();
  virtual int GetFrameCount();
  virtual double GetFramePeriod();
  virtual double GetStartTime();
  virtual double GetEndTime();
  virtual double GetFirstTime() { return firstTime; }
  virtual double GetLastTime() { return lastTime; }
  virtual double GetTimeSpan() { return lastTime - firstTime; }
  virtual int GetCurrentFrame();
  virtual double GetCurrentTime() { return currentTime; }
  // stop is accepted for the callers; stopping playback is the frame's.
  virtual void SetTime(double time, bool stop);
  // Frames outside the main shape's range are ignored.
  virtual void SetFrame(int frame, bool stop);
  // One playback step of step seconds times the speed; a step of 0 or less is one frame.
  virtual void Forward(double step);
  virtual void Backward(double step);
  virtual void GoToFirstFrame();
  virtual void GoToLastFrame();
  virtual void GoToNextEvent();
  virtual void GoToPreviousEvent();
  // Writes the main shape's range as a video of the codec row codecIndex (0 .. 13 of
  // kVideoCodecTable) at the current timecode rate: playback stops, the log text is cleared, and
  // for t = first time + k / rate up to the last time the view is set to t and rendered at its
  // client size rounded down to even (a picture of another size is scaled to the first). A
  // progress (AnimationProgress.h) can cancel: what was written makes a complete file. The lent
  // gauge runs 0 .. pictures - 1. True when the video was written (cancelled too); false, with
  // the reason in GetAnimationError, for an empty name, no main shape, a range of one frame, a
  // row outside the table, a writer that does not open or a picture it refuses (that one logs
  // "Error writing video file : " and the name). The view stays at the last time written.
  virtual bool SaveAnimation(const wxString& fileName, int codecIndex);
  enum class AnimationError { None, NothingToWrite, WriterNotOpened, PictureRefused };
  AnimationError GetAnimationError() const { return animationError; }
  // The event frames of a trial main shape (simple, then extended events), sorted.
  virtual void GetEventFrames(wxArrayInt& frames);
  virtual void Stop() { playing = false; }
  virtual void SetPlaying(bool on) { playing = on; }
  virtual bool IsPlaying() { return playing; }
  // Asks the frame to play or stop (its own menu commands), then updates it.
  virtual void TogglePlay();
  // Speeds of 0 or less are ignored.
  virtual void SetPlaySpeed(double speed);
  virtual double GetPlaySpeed() { return playSpeed; }
  virtual void SetPercentMode(bool on) { percentMode = on; }
  virtual bool GetPercentMode() { return percentMode; }

  // ---- Time display ----
  // Seconds or timecode, the frame counted from 1, and the name of the event at the frame.
  virtual wxString FormatTime();
  // Slider, notifications 6880, 6879 (and 7014 with notify), time text, status field 3.
  virtual void UpdateTimeDisplay(bool notify);
  virtual void SetTimeSlider(wxSlider* slider);
  // The kept slider set to the current frame while this view drives it (see SetSliderSync).
  void MoveTimeSlider();
  virtual void SetSliderSync(bool on) { sliderSync = on; }
  virtual bool GetSliderSync() { return sliderSync; }

  // ---- What the frame hands to the view ----
  void SetMainFrame(ViewFrame* owner) { frame = owner; }
  ViewFrame* GetMainFrame() { return frame; }
  void SetStatusBar(wxStatusBar* bar) { statusBar = bar; }
  void SetTimeText(wxTextCtrl* text) { timeText = text; }
  void SetLogText(wxTextCtrl* text) { logText = text; }
  void SetGauge(wxGauge* bar) { gauge = bar; }
  void SetCurrent(bool current) { isCurrent = current; }
  bool IsCurrent() { return isCurrent; }
  bool GetShowToolTips() { return showToolTips; }
  void SetShowToolTips(bool on) { showToolTips = on; }

 protected:
  // The camera and ground plane around a trial loaded as main shape.
  void PlaceTrialCamera(object3D* trial);
  // The camera far enough from the framed trial's centre, along its side, that the sphere
  // around it fits the view's narrower field of view at the view's size now.
  void FrameTrial();
  // A resize before the camera is moved frames the trial again for the new size: a trial opened
  // before the window is laid out is framed for the view it is shown in.
  void KeepTrialFramed();
  // Smallest multiple of 1000 no added shape holds; -1 when it would reach the model's ids.
  int NextShapeId();
  // Delivers id to the frame as a command event, handled at once.
  void Notify(int id);
  // Through the frame's menu bar: nothing when the frame has disabled the item.
  void SendMenuCommand(int id);
  // After the main shape's range changed: slider range, the first (or last) frame, notice 6886,
  // the stored times, the frame's update.
  void RangeChanged(bool toFirst);
  void OnSize(wxSizeEvent& event);
  // F10 to F12 are taken here: the toolkit may keep them from becoming character events.
  void OnFunctionKeyDown(wxKeyEvent& event);
  void Drag(wxMouseEvent& event);
  void DragHandle(float dx, float dy);
  // Shows the menu; tests replace it.
  virtual void PopupContextMenu(wxMenu* menu, const wxPoint& p);
  // The commands "View marker" and "View link" of the context menu: the selected markers (with
  // link, joined in selection order) join the stick figure, with an undo snapshot first.
  void AppendSelectionToDisplayList(bool link);
  // Follow (freeze false) or freeze the first selected marker or model part.
  void FollowFirstSelected(bool freeze);
  void OnFreeMarker(wxCommandEvent& event);
  void OnCenterView(wxCommandEvent& event);
  void OnOrientation(wxCommandEvent& event);
  // Clears the highlights of every shape, or with clearSelection their selections.
  void ClearShapes(bool clearSelection);

  bool showToolTips = true;
  bool isCurrent = false;
  // What PlaceTrialCamera framed (drawn coordinates, metres), while the camera stays where it
  // put it.
  struct Framing {
    bool on = false;
    double centre[3] = {0, 0, 0};
    double radius = 0;
    double side[3] = {1, 0, 0};
  } framing;
  bool sliderSync = false;
  object3D* mainShape = nullptr;
  ArrayOfObject3D shapes;
  float pickSize = 10;
  bool playing = false;
  double currentTime = 0;
  double firstTime = 0;
  double lastTime = 0;
  bool percentMode = false;
  ViewFrame* frame = nullptr;
  bool saveConfig = false;
  wxStatusBar* statusBar = nullptr;
  wxTextCtrl* logText = nullptr;
  wxTextCtrl* timeText = nullptr;
  wxSlider* timeSlider = nullptr;
  wxGauge* gauge = nullptr;
  AnimationError animationError = AnimationError::None;
  int activeHandle = -1;
  int handleShapeId = -1;  // the pick id of the added shape whose handle is held; -1: the main one
  int cursorMode = 0;
  double playSpeed = 1.0;
  wxToggleButton* cursorButtons[kCursorModeCount] = {};
  void PlaceCursorButtons();
  bool showButtons = true;

 private:
  wxDECLARE_ABSTRACT_CLASS(myGLCanvas);
};
