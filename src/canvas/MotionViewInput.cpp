// The motion view's mouse and keys: presses and hovering ask for a pick at the next paint, drags
// move the grabbed handle's items or the camera (by cursor mode, then by buttons), the wheel steps
// frames or dollies, and character keys navigate, toggle render modes and step through time.
// Keys held with Ctrl or Alt, and any key an enabled menu item of the window takes, are left to
// the menus.
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <cmath>
#include <memory>

#include "canvas/MotionView.h"
#include "canvas/ViewFrame.h"
#include "shape/Object3D.h"

namespace {

myGLCanvas* movedCanvas = nullptr;

// Half a degree, the step of the X, Y and Z keys.
constexpr double kHalfDegree = 0.008726646259971648;

constexpr int kModifierKeys = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

// The key of a key or character event as a menu accelerator names it: letters in upper case,
// control codes (Ctrl+C arrives as 3) as their letter.
int AcceleratorKey(const wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (code >= 1 && code <= 26 && event.ControlDown()) return 'A' + code - 1;
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  return code;
}

bool MenuTakes(const wxMenu* menu, int key, int modifiers) {
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSubMenu()) {
      if (item->IsEnabled() && MenuTakes(item->GetSubMenu(), key, modifiers)) return true;
      continue;
    }
    const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
    if (accel && accel->GetKeyCode() == key && (accel->GetFlags() & kModifierKeys) == modifiers)
      return item->IsEnabled();
  }
  return false;
}

// Whether an enabled item of the menus of the window the view sits in has this key.
bool MenuTakesKey(wxWindow* view, const wxKeyEvent& event) {
  auto* frame = wxDynamicCast(wxGetTopLevelParent(view), wxFrame);
  const wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (!bar) return false;
  const int key = AcceleratorKey(event);
  const int modifiers = event.GetModifiers() & kModifierKeys;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    if (bar->IsEnabledTop(i) && MenuTakes(bar->GetMenu(i), key, modifiers)) return true;
  return false;
}

}  // namespace

myGLCanvas* myGLCanvas::GetMovedCanvas() {
  return movedCanvas;
}

void myGLCanvas::OnMouse(wxMouseEvent& event) {
  const wxPoint at = event.GetPosition();
  pickPoint[0] = at.x;
  pickPoint[1] = at.y;
  // Only the events that ask for a pick decide whether it adds to the selection: the pick runs
  // at the next paint, and a quick click's button-up comes before it.
  altDown = event.AltDown();
  controlDown = event.ControlDown();
  movedCanvas = nullptr;

  bool handled = true;
  if (event.Dragging()) {
    Drag(event);
    handled = false;  // the drag refreshes on its own
  } else if (event.RightDown()) {
    SetFocus();
    dragging = false;
    additivePick = true;
    if (cursorMode != 0 || event.ControlDown()) {
      ShowContextMenu(at);
      pickPending = false;
    } else {
      pickPending = true;
    }
    dragMode = 2;
  } else if (event.LeftDown()) {
    SetFocus();
    dragging = false;
    additivePick = event.ControlDown();
    dragMode = 1;
    pickPending = true;
  } else if (event.MiddleDown()) {
    SetFocus();
    dragging = false;
    additivePick = true;
    dragMode = 3;
    pickPending = true;
  } else if (event.Moving()) {
    dragging = false;
    additivePick = true;  // a hover only highlights
    dragMode = 4;
    pickPending = true;
  } else if (event.LeftDClick()) {
    dragging = false;
    SetFocus();
    additivePick = event.ControlDown();
    pickPending = true;
    dragMode = 6;
  } else if (event.GetWheelRotation() != 0) {
    dragging = false;
    const int steps = event.GetWheelDelta() != 0 ? event.GetWheelRotation() / event.GetWheelDelta()
                                                 : event.GetWheelRotation();
    if (event.ControlDown()) {
      MakeCurrent();  // the camera loads its projection into this view's context
      if (steps > 0) camera.Dolly(0.05f);
      if (steps < 0) camera.Dolly(-0.05f);
    } else if (event.GetWheelRotation() > 0) {
      Backward(0);
    } else {
      Forward(0);
    }
  } else {
    handled = false;
  }
  if (handled) Refresh(false);
  pointerPosition[0] = static_cast<float>(at.x);
  pointerPosition[1] = static_cast<float>(at.y);
}

void myGLCanvas::Drag(wxMouseEvent& event) {
  dragMode = 5;
  const float dx = event.GetX() - pointerPosition[0];
  const float dy = event.GetY() - pointerPosition[1];
  MakeCurrent();
  if (activeHandle >= 0) {
    if (dx == 0 && dy == 0) {
      Refresh(false);  // nothing moved: the drag has not started
      return;
    }
    DragHandle(dx, dy);
    Refresh(false);
    dragging = true;
    return;
  }
  const double s = dragFactor / camera.GetLens();
  enum Action { kNone, kTranslate, kRotate, kZoom, kPan, kMove } action = kNone;
  if (cursorMode != 0 && event.LeftIsDown()) {
    static const Action kByMode[] = {kNone, kTranslate, kRotate, kZoom, kMove};
    action = kByMode[cursorMode];
  } else if (event.LeftIsDown() && event.RightIsDown()) {
    action = kTranslate;
  } else if (event.LeftIsDown()) {
    action = kRotate;
  } else if (event.RightIsDown()) {
    action = kZoom;
  } else if (event.MiddleIsDown()) {
    action = kPan;
  }
  switch (action) {
    case kTranslate:
      dragMode = 2;
      if (event.AltDown())
        camera.Dolly(dy * s);
      else
        camera.Pan(dx * s, dy * s);
      break;
    case kRotate: {
      dragMode = 1;
      const double k = M_PI / 360;
      float focus[3];
      if (GetFocusPoint(focus))
        camera.OrbitAround(-dx * k, -dy * k, focus[0], focus[1], focus[2]);
      else
        camera.Rotate(dy * k, dx * k);
      break;
    }
    case kZoom:
      if (dy < 0) camera.ZoomIn();
      if (dy > 0) camera.ZoomOut();
      break;
    case kPan:
      if (event.AltDown()) {
        double e[3], c[3];
        camera.GetEyeDouble(&e[0], &e[1], &e[2]);
        camera.GetCenterDouble(&c[0], &c[1], &c[2]);
        const double f = dy / 10.0;
        camera.SetEye(e[0] + (e[0] - c[0]) * f, e[1] + (e[1] - c[1]) * f, e[2] + (e[2] - c[2]) * f);
      } else {
        dragMode = 2;
        camera.Pan(dx * s, dy * s);
      }
      break;
    case kMove:
      if (dy != 0) camera.Dolly(-dy * s);
      break;
    case kNone:
      break;
  }
  Refresh(false);
  dragging = true;
}

void myGLCanvas::DragHandle(float dx, float dy) {
  // The shape whose handle was grabbed moves its own selection.
  object3D* held = handleShapeId < 0 ? mainShape : nullptr;
  for (object3D* shape : shapes)
    if (handleShapeId >= 0 && shape->GetId() == handleShapeId) held = shape;
  if (!held) return;
  // Move arrows follow the drag at the view's scale; rotation rings turn a tenth per pixel.
  const double scale = activeHandle <= 2 ? dragFactor / camera.GetLens() : 0.1;
  if (!dragging) {
    // The view's undo history is the main shape's.
    if (held == mainShape) PushUndo(_("Move object"));
    dragging = true;
  }
  held->DragSelection(dx * scale, dy * scale, activeHandle);
  movedCanvas = this;
  Notify(kCommandReloadMovedPlots);
}

void myGLCanvas::OnFunctionKeyDown(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (code >= WXK_F10 && code <= WXK_F12 && !event.HasAnyModifiers() && !MenuTakesKey(this, event))
    OnKeyDown(event);
  else
    event.Skip();
}

void myGLCanvas::OnKeyDown(wxKeyEvent& event) {
  // Ctrl and Alt keys are the menus' (Ctrl+C copies, Alt+X exits), but for Ctrl with the left
  // and right arrows, which step through events; a key a menu item has goes to it while the item
  // is enabled (F12 is full screen).
  const int code = event.GetKeyCode();
  const bool eventStep =
      event.GetModifiers() == wxMOD_CONTROL && (code == WXK_LEFT || code == WXK_RIGHT);
  if (((event.ControlDown() || event.AltDown()) && !eventStep) || MenuTakesKey(this, event)) {
    event.Skip();
    return;
  }
  MakeCurrent();  // camera and render-mode keys act on this view's context
  switch (event.GetKeyCode()) {
    case WXK_TAB: {
      const int next = cursorMode + 1;
      SetCursorMode(next > 5 ? 0 : next);
      break;
    }
    case WXK_ESCAPE:
      if (mainShape) mainShape->Select(0, -1, false);
      break;
    case WXK_SPACE:
      TogglePlay();
      break;
    case '+':
      camera.ZoomIn();
      break;
    case '-':
      camera.ZoomOut();
      break;
    case 'C':
    case 'c':
      modeFlags.cullBackFaces = !modeFlags.cullBackFaces;
      ApplyFogAndShading();
      break;
    case 'R':
    case 'r':
      ResetView();
      break;
    case 'S':
    case 's':
      modeFlags.smooth = !modeFlags.smooth;
      ApplyRenderMode();
      break;
    case 'W':
    case 'w':
      SetWireframe(!modeFlags.wireframe);
      break;
    case 'X':
    case 'Y':
    case 'Z':
      camera.RotateAxis(event.GetKeyCode() - 'X', -kHalfDegree);
      break;
    case 'x':
    case 'y':
    case 'z':
      camera.RotateAxis(event.GetKeyCode() - 'x', kHalfDegree);
      break;
    case WXK_END:
      GoToLastFrame();
      return;
    case WXK_HOME:
      GoToFirstFrame();
      return;
    case WXK_LEFT:
      if (event.ControlDown())
        GoToPreviousEvent();
      else
        Backward(0);
      return;
    case WXK_UP:
      camera.Dolly(0.1);
      break;
    case WXK_RIGHT:
      if (event.ControlDown())
        GoToNextEvent();
      else
        Forward(0);
      return;
    case WXK_DOWN:
      camera.Dolly(-0.1);
      break;
    case WXK_F10:
    case WXK_F11:
    case WXK_F12:
      if (mainShape) mainShape->Rotate(event.GetKeyCode() - WXK_F10, M_PI / 2);
      break;
    case WXK_PAGEUP:
      GoToPreviousEvent();
      break;
    case WXK_PAGEDOWN:
      GoToNextEvent();
      break;
    default:
      event.Skip();
      return;
  }
  if (frame) frame->Update();
  Refresh(false);
}
