// Construction of the motion view, its cursor-mode buttons, reset and settings, drawing, and the
// document operations it passes to the main shape.
#include "canvas/MotionView.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <initializer_list>

#include "canvas/ViewFrame.h"
#include "canvas/ViewSettings.h"
#include "shape/Shape3D.h"

wxIMPLEMENT_ABSTRACT_CLASS(myGLCanvas, wxGLCanvas);

namespace {

struct CursorButton {
  const char* label;
  const char* tooltip;
  wxStockCursor cursor;
};

// Indexed by cursor mode, so the order of the rows fixes what modes 0 to 4 show. wxTRANSLATE only
// marks the tooltips for the catalogue; the constructor looks the translations up when it makes
// the buttons.
const CursorButton kCursorButtons[kCursorModeCount] = {
    {"D", wxTRANSLATE("Default mouse cursor"), wxCURSOR_ARROW},
    {"T", wxTRANSLATE("Translation cursor"), wxCURSOR_SIZING},
    {"R", wxTRANSLATE("Rotation cursor"), wxCURSOR_BULLSEYE},
    {"Z", wxTRANSLATE("Zoom cursor"), wxCURSOR_MAGNIFIER},
    {"M", wxTRANSLATE("Move cursor"), wxCURSOR_SIZENS},
};

}  // namespace

// wxWANTS_CHARS lets Tab and the arrow keys reach the view instead of moving the focus between
// controls.
myGLCanvas::myGLCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : my3DCanvas(parent, id, pos, size, style | wxWANTS_CHARS, name) {
  // The base has set the scene defaults already.
  wxConfigBase* config = wxConfigBase::Get();
  if (config) {
    // The flag is read first because it decides whether the stored settings are loaded; a missing
    // key counts as false.
    saveConfig = config->ReadBool("/GLcanvas/save_config", false);
    if (saveConfig) LoadSettings(config);
  }
  for (int mode = 0; mode < kCursorModeCount; ++mode) {
    const CursorButton& look = kCursorButtons[mode];
    auto* button = new wxToggleButton(this, kCursorButtonId + mode, look.label, wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, "check");
    button->SetToolTip(wxGetTranslation(look.tooltip));
    button->SetCursor(wxCursor(look.cursor));
    cursorButtons[mode] = button;
  }
  PlaceCursorButtons();
  SetCursorMode(0);
  ShowButtons(GetDefaultShowButtons());

  Bind(wxEVT_SIZE, &myGLCanvas::OnSize, this);
  for (const auto& type : std::initializer_list<wxEventTypeTag<wxMouseEvent>>{
           wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
           wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK,
           wxEVT_AUX1_DOWN, wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP,
           wxEVT_AUX2_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL, wxEVT_ENTER_WINDOW,
           wxEVT_LEAVE_WINDOW})
    Bind(type, &myGLCanvas::OnMouse, this);
  Bind(wxEVT_CHAR, &myGLCanvas::OnKeyDown, this);
  Bind(wxEVT_KEY_DOWN, &myGLCanvas::OnFunctionKeyDown, this);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { AppendSelectionToDisplayList(false); },
      kMenuViewMarker);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { AppendSelectionToDisplayList(true); }, kMenuViewLink);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { FollowFirstSelected(false); }, kMenuFollowMarker);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { FollowFirstSelected(true); }, kMenuFreezeMarker);
  Bind(wxEVT_MENU, &myGLCanvas::OnFreeMarker, this, kMenuFreeMarker);
  Bind(wxEVT_MENU, &myGLCanvas::OnCenterView, this, kMenuCenterView);
  Bind(wxEVT_MENU, &myGLCanvas::OnOrientation, this, kMenuOrientationX, kMenuOrientationNone);
  Bind(wxEVT_PAINT, &my3DCanvas::OnPaint, this);
  // Handling the erase event without skipping it keeps the background from being cleared before a
  // paint, which would flicker.
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ResetView(); }, 11003);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { FrontView(); }, 11004);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { BackView(); }, 11009);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { LeftView(); }, 11005);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { RightView(); }, 11006);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { TopView(); }, 11007);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { BottomView(); }, 11008);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { CopyImage(true, false); }, 11012);
  // The id gives the mode: 6002 selects mode 2, rotation. Clicking the button that is already down
  // releases it, and SetCursorMode presses it again, so one button stays down.
  Bind(
      wxEVT_TOGGLEBUTTON,
      [this](wxCommandEvent& event) { SetCursorMode(event.GetId() - kCursorButtonId); },
      kCursorButtonId, kCursorButtonId + kCursorModeCount - 1);
}

myGLCanvas::~myGLCanvas() {
  if (saveConfig) {
    // Passing false keeps wxWidgets from creating a configuration object just for the teardown.
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config) SaveSettings(config);
  }
  // Shapes may hold GL objects of this view's context.
  MakeCurrent();
  // The main shape is held apart from the added ones, so it needs its own delete.
  for (object3D* shape : shapes) delete shape;
  shapes.clear();
  delete mainShape;
  mainShape = nullptr;
}

// Releases the buttons, then presses the one of the new mode, so that the toggle buttons act as a
// radio group. SetValue sends no toggle event, so the handler is not entered again.
void myGLCanvas::SetCursorMode(int mode) {
  for (wxToggleButton* button : cursorButtons)
    if (button) button->SetValue(false);
  // Tab on mode 4 asks for mode 5, which becomes 0 here.
  cursorMode = (mode < 0 || mode >= kCursorModeCount) ? 0 : mode;
  SetCursor(wxCursor(kCursorButtons[cursorMode].cursor));
  if (cursorButtons[cursorMode]) cursorButtons[cursorMode]->SetValue(true);
}

void myGLCanvas::ShowButtons(bool show) {
  showButtons = show;
  for (wxToggleButton* button : cursorButtons)
    if (button) button->Show(show);
  SetDefaultShowButtons(show);
}

void myGLCanvas::PlaceCursorButtons() {
  // The buttons keep their natural width while the view has room for them in a row; a narrower
  // view (a wide side pane on a small screen) shares its width among them, down to their labels,
  // so that the last one is not cut off.
  // (The toolkit draws a button no narrower than its label and its frame: about a row high.)
  const int width = GetClientSize().x;
  int natural = 0, least = 0;
  for (wxToggleButton* button : cursorButtons) {
    const wxSize best = button->GetBestSize();
    natural += best.x;
    // The least width is the largest need among the buttons: the label plus 24 pixels, or the
    // natural height if that is more.
    least = std::max(least, std::max(button->GetTextExtent(button->GetLabel()).x + 24, best.y));
  }
  // Five buttons of 80 pixels need 400; in a view 300 wide each gets 300 / 5 = 60, unless the
  // least width is larger. A share of 0 stands for natural widths.
  const int share = natural > width ? std::max(width / kCursorModeCount, least) : 0;
  int x = 0;
  for (wxToggleButton* button : cursorButtons) {
    const wxSize best = button->GetBestSize();
    const int w = share > 0 ? share : best.x;
    button->SetSize(x, button->GetPosition().y, w, best.y);
    x += w;
  }
}

void myGLCanvas::OnSize(wxSizeEvent& event) {
  // Framing comes first, as it may move the camera for the new size before the viewport is
  // updated.
  KeepTrialFramed();
  UpdateViewport();
  PlaceCursorButtons();
  if (statusBar) {
    const wxSize client = GetClientSize();
    // The status bar shows its text at once by flushing every pending paint of the window, this
    // view's too, while the toolkit is still placing it: the view would be drawn twice.
    holdPaint = true;
    statusBar->SetStatusText(wxString::Format(_("window size %dx%d"), client.x, client.y), 0);
    holdPaint = false;
  }
  event.Skip();
}

// Puts the pending pick, the render flags and the camera back to their start; the scene defaults
// are left to ResetSettings.
void myGLCanvas::ResetView() {
  playing = false;
  modeFlags.initialised = false;
  pickPending = false;
  modeFlags.smooth = true;
  modeFlags.wireframe = false;
  modeFlags.cullBackFaces = false;
  pointerPosition[0] = pointerPosition[1] = 0;
  const bool current = MakeCurrent();  // the camera loads its projection into this context
  ResetCamera();
  // GL calls act on whichever context is current, so without this view's own context only the
  // flags are reset.
  if (current) {
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
  }
  UpdateViewport();
}

void myGLCanvas::ResetSettings() {
  modeFlags.initialised = false;
  ResetSceneDefaults();
  ResetView();
  Refresh(false);
  // The restored defaults replace the stored settings at once, not just when the view is
  // destroyed.
  if (saveConfig) {
    wxConfigBase* config = wxConfigBase::Get();
    if (config) SaveSettings(config);
  }
}

void myGLCanvas::SaveSettings(wxConfigBase* config) {
  if (!config) return;
  config->Write("/GLcanvas/save_config", saveConfig);
  my3DCanvas::SaveSettings(config);
}

// The save_config flag is not read here; the constructor has read it before it calls this.
void myGLCanvas::LoadSettings(wxConfigBase* config) {
  my3DCanvas::LoadSettings(config);
}

void myGLCanvas::SetWireframe(bool on) {
  if (mainShape) mainShape->SetWireframe(on);
  my3DCanvas::SetWireframe(on);
}

void myGLCanvas::DrawObjects() {
  if (mainShape) mainShape->Render(GL_RENDER, activeHandle);
  for (object3D* shape : shapes) shape->Render(GL_RENDER, -1);
}

// Without a main shape the document queries answer false, 0 or an empty string, so callers need no
// check of their own.
bool myGLCanvas::IsModified() {
  return mainShape && mainShape->IsModified();
}

bool myGLCanvas::SaveData() {
  // A null main shape, or one that is not a shape3D, fails the cast and gives false.
  auto* shape = dynamic_cast<shape3D*>(mainShape);
  return shape && shape->Save();
}

void myGLCanvas::SetModified(bool modified) {
  if (mainShape) mainShape->SetModified(modified);
}

bool myGLCanvas::PushUndo(const wxString& label) {
  return mainShape && mainShape->PushUndo(label);
}

bool myGLCanvas::Undo() {
  // The count is 0 without a main shape, so this test also guards the pointer uses below.
  if (GetUndoCount() < 1) return false;
  const bool undone = mainShape->Undo();
  if (undone) {
    // The three values are read before the setters run, because setting a range end may also move
    // the current frame.
    const int first = mainShape->GetFirstFrame();
    const int last = mainShape->GetLastFrame();
    const int current = mainShape->GetCurrentFrame();
    SetFirstFrame(first);
    SetLastFrame(last);
    // The frame goes last: SetFrame ignores frames outside the range, so the restored range must
    // be in place.
    SetFrame(current, true);
  }
  return undone;
}

int myGLCanvas::GetUndoCount() {
  return mainShape ? mainShape->GetUndoCount() : 0;
}

void myGLCanvas::ClearUndo() {
  if (mainShape) mainShape->ClearUndo();
}

wxString myGLCanvas::GetUndoLabel() {
  return mainShape ? mainShape->GetUndoLabel() : wxString();
}

bool myGLCanvas::GetUndoModified() {
  return mainShape && mainShape->GetUndoModified();
}

void myGLCanvas::ShowFileInfo() {
  // Without a main shape or a status bar the view is not marked current and the time display is
  // not refreshed either.
  if (!mainShape || !statusBar) return;
  isCurrent = true;
  statusBar->SetStatusText(GetFileName(), 1);
  if (auto* shape = dynamic_cast<shape3D*>(mainShape))
    statusBar->SetStatusText(shape->GetInfo(), 2);
  UpdateTimeDisplay(true);
}

// ProcessEvent runs the frame's handlers before it returns, so the frame has reacted when the
// caller goes on. The event object lets a handler tell which view sent the command.
void myGLCanvas::Notify(int id) {
  if (!frame) return;
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(this);
  frame->GetEventHandler()->ProcessEvent(event);
}

void myGLCanvas::SendMenuCommand(int id) {
  if (!frame) return;
  if (wxMenuBar* bar = frame->GetMenuBar()) {
    wxMenuItem* item = bar->FindItem(id);
    // Only an item that is found and disabled blocks the command; with no menu bar, or an id that
    // is not in it, the command is still sent.
    if (item && !item->IsEnabled()) return;
  }
  Notify(id);
}
