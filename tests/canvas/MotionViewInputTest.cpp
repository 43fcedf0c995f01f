// The motion view's mouse and keys: what each kind of mouse event leaves behind, drags of a
// grabbed handle and of the camera, the wheel, and the key table, with camera moves checked
// against their closed forms.
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

#include <cmath>

#include "MotionViewSupport.h"
#include "shape/trial/ShapeC3D.h"

using namespace motionview_test;

namespace {

// A frame with a view as its child. Destroying the frame takes the view along, so the view is
// never deleted here. The folder is declared before the configuration that is built from it.
struct InputView {
  Scratch folder;
  ScratchConfig installed{folder};
  RecordingFrame* frame = new RecordingFrame;
  TestView* view = new TestView(frame);

  InputView() { view->SetMainFrame(frame); }
  ~InputView() { frame->Destroy(); }
  // A 10-frame trial of three markers as main shape.
  void LoadTrial() {
    TrialRecipe recipe;
    recipe.markers = 3;
    const std::string file = folder.File("walk.c3d");
    // A failed ASSERT leaves only this helper, not the calling test, which would then go on
    // without a main shape.
    ASSERT_TRUE(WriteTrial(file, recipe));
    ASSERT_TRUE(view->LoadShapeAndMotion(file, 0));
  }
  RecordingShape* Recording() {
    auto* shape = new RecordingShape;
    view->AdoptMain(shape);
    return shape;
  }
};

// One mouse event in short form. The flags tell which buttons are held during the event, not which
// one changed; that is given by the type, which has no default and must be set.
struct Mouse {
  wxEventType type;
  int x = 0, y = 0;
  bool left = false, middle = false, right = false, ctrl = false, alt = false;
  int wheel = 0;
};

// Calls the handler directly, so its effects are complete on return and no event loop is needed.
// With a delta of 120, a wheel value of 120 is one notch.
void Send(myGLCanvas* view, const Mouse& m) {
  wxMouseEvent event(m.type);
  event.m_x = m.x;
  event.m_y = m.y;
  event.m_leftDown = m.left;
  event.m_middleDown = m.middle;
  event.m_rightDown = m.right;
  event.SetControlDown(m.ctrl);
  event.SetAltDown(m.alt);
  event.m_wheelRotation = m.wheel;
  event.m_wheelDelta = 120;
  view->OnMouse(event);
}

// Serves for releases and double clicks too. No held-button flag is set, even for a left press, so
// the handler has to go by the event type.
Mouse Press(wxEventType type, int x, int y, bool ctrl = false) {
  Mouse m{type, x, y};
  m.ctrl = ctrl;
  return m;
}

// A move with no button held is a hover; with left or right held it is a drag. The displacement
// comes from the previous event's position, so the order of the calls in a test matters.
Mouse Motion(int x, int y, bool left, bool right = false) {
  Mouse m{wxEVT_MOTION, x, y};
  m.left = left;
  m.right = right;
  return m;
}

TVector3D Eye(wxGLCamera* camera) {
  TVector3D e;
  camera->GetEyeDouble(&e.x, &e.y, &e.z);
  return e;
}

TVector3D Centre(wxGLCamera* camera) {
  TVector3D c;
  camera->GetCenterDouble(&c.x, &c.y, &c.z);
  return c;
}

double Distance(const TVector3D& a, const TVector3D& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

TEST(MotionViewMouse, EachKindOfEventLeavesItsState) {
  InputView v;
  TestView* view = v.view;
  struct Case {
    const char* what;
    Mouse mouse;
    int cursorMode;
    int dragMode;
    bool pick;
    bool additive;
    int popups;
  };
  // The same right press gives a pick in mode 0 but the popup in modes 1 and 4, and in mode 0 ctrl
  // turns it into the popup as well.
  const Case cases[] = {
      {"left press", Press(wxEVT_LEFT_DOWN, 5, 6), 0, 1, true, false, 0},
      {"ctrl left press", Press(wxEVT_LEFT_DOWN, 5, 6, true), 3, 1, true, true, 0},
      {"right press in mode 0", Press(wxEVT_RIGHT_DOWN, 5, 6), 0, 2, true, true, 0},
      {"ctrl right press in mode 0", Press(wxEVT_RIGHT_DOWN, 5, 6, true), 0, 2, false, true, 1},
      {"right press in mode 1", Press(wxEVT_RIGHT_DOWN, 5, 6), 1, 2, false, true, 1},
      {"right press in mode 4", Press(wxEVT_RIGHT_DOWN, 5, 6), 4, 2, false, true, 1},
      {"middle press", Press(wxEVT_MIDDLE_DOWN, 5, 6), 0, 3, true, true, 0},
      {"hover", Motion(5, 6, false), 0, 4, true, true, 0},
      {"double click", Press(wxEVT_LEFT_DCLICK, 5, 6), 0, 6, true, false, 0},
      {"ctrl double click", Press(wxEVT_LEFT_DCLICK, 5, 6, true), 0, 6, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->SetCursorMode(c.cursorMode);
    // The flags start opposite to what most rows expect, so a handler that does nothing would
    // fail. additivePick is not reset: each row begins with the value left by the row before,
    // which matters when rows are reordered.
    view->pickPending = false;
    view->dragMode = 0;
    view->dragging = true;
    // The counters are read after the set-up, so a refresh caused by SetCursorMode is not counted
    // against the event.
    const int popups = view->popups, refreshes = view->refreshes;
    Send(view, c.mouse);
    EXPECT_EQ(view->dragMode, c.dragMode);
    EXPECT_EQ(view->pickPending, c.pick);
    EXPECT_EQ(view->additivePick, c.additive);
    EXPECT_EQ(view->popups - popups, c.popups);
    EXPECT_FALSE(view->dragging);
    EXPECT_EQ(view->refreshes - refreshes, 1);
    EXPECT_EQ(view->pickPoint[0], 5);
    EXPECT_EQ(view->pointerPosition[1], 6);
    EXPECT_EQ(view->controlDown, c.mouse.ctrl);
  }
  // A release is none of the kinds: no refresh, but the pointer still follows.
  const int refreshes = view->refreshes;
  Send(view, Press(wxEVT_LEFT_UP, 9, 8));
  EXPECT_EQ(view->refreshes, refreshes);
  // A quick click (the release before the paint that picks) still replaces the selection, and a
  // ctrl click still adds to it.
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "ctrl" : "plain");
    view->pickPending = false;
    Send(view, Press(wxEVT_LEFT_DOWN, 9, 8, ctrl));
    Send(view, Press(wxEVT_LEFT_UP, 9, 8, ctrl));
    // The release must leave the pending pick alone, as the paint that carries it out may come
    // only afterwards. Clearing it on release would lose quick clicks.
    EXPECT_TRUE(view->pickPending);
    EXPECT_EQ(view->additivePick, ctrl);
    EXPECT_EQ(view->dragMode, 1);
  }
  EXPECT_EQ(view->pointerPosition[0], 9);
}

TEST(MotionViewMouse, CameraDragsByButtonsAndCursorMode) {
  InputView v;
  TestView* view = v.view;
  wxGLCamera* camera = view->GetCamera();
  const double lens = camera->GetLens();
  // One zoom step multiplies or divides the lens by this factor.
  const double step = 1 + CameraSettings().zoomIncrement;

  // A right drag zooms one step per event, whatever dy; none without vertical motion.
  Send(view, Press(wxEVT_RIGHT_DOWN, 50, 50));
  // dy is 40, yet the lens grows by a single step. The next move has dx = 20 and dy = 0 and
  // changes nothing; the one after has dy = -1 and divides by the step, which restores the
  // starting lens.
  Send(view, Motion(50, 90, false, true));
  EXPECT_NEAR(camera->GetLens(), lens * step, 1e-9);
  EXPECT_TRUE(view->dragging);
  EXPECT_EQ(view->dragMode, 5);
  Send(view, Motion(70, 90, false, true));
  EXPECT_NEAR(camera->GetLens(), lens * step, 1e-9);
  Send(view, Motion(70, 89, false, true));
  EXPECT_NEAR(camera->GetLens(), lens, 1e-9);

  // Left and right together pan in mode 0: eye and centre move alike.
  const TVector3D eye0 = Eye(camera), centre0 = Centre(camera);
  // The pointer goes from (70, 89) to (80, 95). The distance check comes first because equal
  // shifts of eye and centre would also hold if neither had moved.
  Send(view, Motion(80, 95, true, true));
  EXPECT_EQ(view->dragMode, 2);
  const TVector3D eye1 = Eye(camera), centre1 = Centre(camera);
  EXPECT_GT(Distance(eye0, eye1), 1e-6);
  EXPECT_NEAR(eye1.x - eye0.x, centre1.x - centre0.x, 1e-9);
  EXPECT_NEAR(eye1.z - eye0.z, centre1.z - centre0.z, 1e-9);

  // Mode 3 makes a left drag zoom; mode 4 a left drag dolly along the view.
  view->SetCursorMode(3);
  // dy is 85 - 95 = -10, so the zoom goes one step down from the starting lens, again regardless
  // of the distance.
  Send(view, Motion(80, 85, true));
  EXPECT_NEAR(camera->GetLens(), lens / step, 1e-9);
  view->SetCursorMode(4);
  const TVector3D before = Eye(camera), centre = Centre(camera);
  Send(view, Motion(80, 90, true));  // dy = 5: Dolly(-5 s), s = 2 / lens
  // The dolly moves the eye by the fraction f of its way to the centre. f is negative here, so
  // dragging down backs the eye away. Unlike the zoom, it grows with the pixels moved.
  const double f = -5 * 2.0 / camera->GetLens();
  const TVector3D after = Eye(camera);
  EXPECT_NEAR(after.x, before.x + f * (centre.x - before.x), 1e-9);
  EXPECT_NEAR(after.y, before.y + f * (centre.y - before.y), 1e-9);
  EXPECT_NEAR(after.z, before.z + f * (centre.z - before.z), 1e-9);
}

TEST(MotionViewMouse, RotationOrbitsTheSelectionWhenThereIsOne) {
  InputView v;
  v.LoadTrial();
  TestView* view = v.view;
  wxGLCamera* camera = view->GetCamera();
  auto* trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
  // Marker 3 sits at (300, 301, 302) mm.
  trial->Select(1, 3, false);
  float focus[3];
  ASSERT_TRUE(view->GetFocusPoint(focus));
  EXPECT_NEAR(focus[0], 0.300, 1e-6);
  EXPECT_NEAR(focus[2], 0.302, 1e-6);
  const TVector3D p(focus[0], focus[1], focus[2]);

  const TVector3D eye0 = Eye(camera), centre0 = Centre(camera);
  Send(view, Press(wxEVT_LEFT_DOWN, 100, 100));
  Send(view, Motion(130, 110, true));
  EXPECT_EQ(view->dragMode, 1);
  const TVector3D eye1 = Eye(camera);
  // Without this check an eye that never moved would pass the next one, which only asks for an
  // unchanged distance to the marker. The camera's centre stays put although the orbit is about
  // another point.
  EXPECT_GT(Distance(eye0, eye1), 1e-3);
  EXPECT_NEAR(Distance(eye1, p), Distance(eye0, p), 1e-9);
  EXPECT_NEAR(Distance(Centre(camera), centre0), 0, 1e-12);

  // Without a selection the camera turns about its own centre.
  trial->Select(0, -1, false);
  // With nothing selected there is no focus point, and the contents of focus are not used after
  // this; p still holds the marker.
  ASSERT_FALSE(view->GetFocusPoint(focus));
  Send(view, Motion(100, 90, true));
  EXPECT_NEAR(Distance(Eye(camera), Centre(camera)), Distance(eye1, Centre(camera)), 1e-9);
  // The distance to the marker must change now. This tells the two pivots apart, since a turn
  // still made about the marker would keep it.
  EXPECT_GT(std::fabs(Distance(Eye(camera), p) - Distance(eye1, p)), 1e-6);
}

TEST(MotionViewMouse, WheelStepsFramesOrDollies) {
  InputView v;
  v.LoadTrial();
  TestView* view = v.view;
  view->SetFrame(5, true);
  Mouse wheel{wxEVT_MOUSEWHEEL, 0, 0};
  wheel.wheel = 120;  // away from the user
  // A notch away from the user steps one frame back, from 5 to 4; the two opposite notches then
  // lead to 6.
  Send(view, wheel);
  EXPECT_EQ(view->GetCurrentFrame(), 4);
  wheel.wheel = -120;
  Send(view, wheel);
  Send(view, wheel);
  EXPECT_EQ(view->GetCurrentFrame(), 6);

  wxGLCamera* camera = view->GetCamera();
  const TVector3D eye = Eye(camera), centre = Centre(camera);
  wheel.ctrl = true;
  wheel.wheel = 120;
  Send(view, wheel);
  // Widened to double, 0.05f is about 7.5e-10 above 0.05. Over an eye to centre distance of more
  // than about 1.34 along Y that difference alone would exceed the tolerance, so the float literal
  // matters.
  const double f = 0.05f;
  EXPECT_NEAR(Eye(camera).y, eye.y + f * (centre.y - eye.y), 1e-9);
  // With ctrl held the wheel moves the camera only, and the frame stays where the plain notches
  // left it.
  EXPECT_EQ(view->GetCurrentFrame(), 6);
}

TEST(MotionViewMouse, HandleDragStartsWithTheFirstMoveAndScalesByHandle) {
  InputView v;
  RecordingShape* shape = v.Recording();
  TestView* view = v.view;
  // Model units per pixel at the current lens, the factor by which a handle drag turns pixels into
  // a displacement.
  const double s = 2.0 / view->GetCamera()->GetLens();

  Send(view, Press(wxEVT_LEFT_DOWN, 40, 40));
  // The handle is set directly, so the test does not depend on a paint to pick one.
  view->activeHandle = 1;
  Send(view, Motion(40, 40, true));  // no displacement: nothing moves, the drag has not begun
  EXPECT_TRUE(shape->drags.empty());
  EXPECT_TRUE(shape->calls.empty());
  EXPECT_FALSE(view->dragging);
  EXPECT_EQ(myGLCanvas::GetMovedCanvas(), nullptr);

  // From (40, 40) to (44, 38) is 4 pixels right and 2 up, passed on as 4 s and -2 s: the screen's
  // downward y keeps its sign.
  Send(view, Motion(44, 38, true));
  Send(view, Motion(45, 38, true));
  ASSERT_EQ(shape->drags.size(), 2u);
  EXPECT_NEAR(shape->drags[0][0], 4 * s, 1e-12);
  EXPECT_NEAR(shape->drags[0][1], -2 * s, 1e-12);
  EXPECT_EQ(shape->drags[0][2], 1);
  // Two moves but a single undo entry, pushed when the drag begins. One entry per move would make
  // the user undo a drag pixel by pixel. The frame, by contrast, is told of every move.
  EXPECT_EQ(shape->calls, std::vector<std::string>{"PushUndo Move object"});
  EXPECT_EQ(std::count(v.frame->received.begin(), v.frame->received.end(), 6887), 2);
  EXPECT_EQ(myGLCanvas::GetMovedCanvas(), view);

  // A rotation ring turns a tenth per pixel; the next event of any kind forgets the moved view.
  view->activeHandle = 4;
  // From (45, 38) to (35, 48) is -10 and +10 pixels, giving -1.0 and 1.0. The lens plays no part
  // for this handle.
  Send(view, Motion(35, 48, true));
  EXPECT_NEAR(shape->drags[2][0], -1.0, 1e-12);
  EXPECT_NEAR(shape->drags[2][1], 1.0, 1e-12);
  Send(view, Press(wxEVT_LEFT_UP, 35, 48));
  EXPECT_EQ(myGLCanvas::GetMovedCanvas(), nullptr);
}

wxKeyEvent Char(int code, bool ctrl = false) {
  wxKeyEvent event(wxEVT_CHAR);
  event.m_keyCode = code;
  event.SetControlDown(ctrl);
  return event;
}

TEST(MotionViewKeys, TheKeyTable) {
  InputView v;
  RecordingShape* shape = v.Recording();
  TestView* view = v.view;
  // Keys followed by the frame's update and a refresh, and keys skipped untouched.
  const int updating[] = {WXK_TAB, WXK_ESCAPE, WXK_SPACE, '+',     '-',        'C',
                          'c',     'R',        'S',       'w',     'X',        'y',
                          'z',     WXK_UP,     WXK_DOWN,  WXK_F10, WXK_PAGEUP, WXK_PAGEDOWN};
  // These keys are consumed, so the event is not skipped. The counts are lower bounds because a
  // key may cause more than one update or refresh.
  for (int code : updating) {
    SCOPED_TRACE(code);
    v.frame->received.clear();
    const int refreshes = view->refreshes;
    wxKeyEvent event = Char(code);
    view->OnKeyDown(event);
    EXPECT_FALSE(event.GetSkipped());
    EXPECT_GE(std::count(v.frame->received.begin(), v.frame->received.end(), -1), 1);
    EXPECT_GE(view->refreshes - refreshes, 1);
  }
  const struct {
    int code;
    bool ctrl;
  } skipped[] = {{'q', false}, {'Q', false}, {WXK_F1, false}, {24, true}, {3, true}};
  // A skipped event goes on to other handlers, so here the view must leave no trace: no message to
  // the frame and no refresh.
  for (const auto& k : skipped) {
    SCOPED_TRACE(k.code);
    v.frame->received.clear();
    const int refreshes = view->refreshes;
    wxKeyEvent event = Char(k.code, k.ctrl);
    view->OnKeyDown(event);
    EXPECT_TRUE(event.GetSkipped());
    EXPECT_TRUE(v.frame->received.empty());
    EXPECT_EQ(view->refreshes, refreshes);
  }
  // The shape gathers calls from all the keys above, so the two wanted entries are searched for
  // rather than compared with the whole list.
  EXPECT_NE(std::find(shape->calls.begin(), shape->calls.end(), "Select 0 -1"), shape->calls.end());
  EXPECT_NE(std::find(shape->calls.begin(), shape->calls.end(), "Rotate 0"), shape->calls.end());
}

TEST(MotionViewKeys, TabCyclesModesAndLettersTurnTheCamera) {
  InputView v;
  TestView* view = v.view;
  // Starting from mode 4 makes the first Tab show the wrap to 0, and the second the ordinary step
  // to 1. The toggle buttons must follow, with the old one released.
  view->SetCursorMode(4);
  wxKeyEvent tab = Char(WXK_TAB);
  view->OnKeyDown(tab);
  EXPECT_EQ(view->GetCursorMode(), 0);
  EXPECT_TRUE(view->cursorButtons[0]->GetValue());
  EXPECT_FALSE(view->cursorButtons[4]->GetValue());
  view->OnKeyDown(tab);
  EXPECT_EQ(view->GetCursorMode(), 1);
  // A mode out of range selects mode 0 rather than keeping the current one, which is 1 at this
  // point.
  view->SetCursorMode(7);
  EXPECT_EQ(view->GetCursorMode(), 0);
  view->SetCursorMode(-1);
  EXPECT_EQ(view->GetCursorMode(), 0);

  // X turns the view vector by half a degree one way, x back the other way.
  wxGLCamera* camera = view->GetCamera();
  const TVector3D c = Centre(camera), e0 = Eye(camera);
  wxKeyEvent upper = Char('X'), lower = Char('x');
  view->OnKeyDown(upper);
  const TVector3D e1 = Eye(camera);
  const TVector3D a(e0.x - c.x, e0.y - c.y, e0.z - c.z), b(e1.x - c.x, e1.y - c.y, e1.z - c.z);
  const double cosine = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.Length() * b.Length());
  // Half a degree is pi / 360. The cosine is limited to 1 because rounding can push it slightly
  // above, where acos returns NaN.
  EXPECT_NEAR(std::acos(std::min(1.0, cosine)), M_PI / 360, 1e-6);
  view->OnKeyDown(lower);
  EXPECT_NEAR(Distance(Eye(camera), e0), 0, 1e-9);

  // F10 to F12 turn the main shape a quarter turn about X, Y, Z: (sin 45 on the axis, cos 45).
  for (int axis = 0; axis < 3; ++axis) {
    // A new shape for each axis starts with an empty call list, so the comparison below sees only
    // this key's call.
    RecordingShape* shape = v.Recording();
    // Relies on the codes of F10, F11 and F12 being consecutive, so that axes 0, 1 and 2 map onto
    // them.
    wxKeyEvent event = Char(WXK_F10 + axis);
    view->OnKeyDown(event);
    EXPECT_EQ(shape->calls, std::vector<std::string>{"Rotate " + std::to_string(axis)});
    const TQuaternion& q = shape->GetOrientation();
    const double parts[3] = {q.x, q.y, q.z};
    // Absolute values are compared because q and -q are the same rotation. Both parts are about
    // 0.7071, and the sense of the turn is left open.
    EXPECT_NEAR(std::fabs(parts[axis]), std::sqrt(0.5), 1e-9) << axis;
    EXPECT_NEAR(std::fabs(q.w), std::sqrt(0.5), 1e-9) << axis;
  }
}

TEST(MotionViewKeys, FrameKeysMoveTimeAndSizeShowsInTheStatusBar) {
  InputView v;
  v.LoadTrial();
  TestView* view = v.view;
  view->SetFrame(3, true);
  // Each row starts from the frame the row before left: 3 to 4, back to 3, then to 9 as the last
  // of ten frames, then to 0.
  for (const auto& [code, frame] : std::vector<std::pair<int, int>>{
           {WXK_RIGHT, 4}, {WXK_LEFT, 3}, {WXK_END, 9}, {WXK_HOME, 0}}) {
    v.frame->received.clear();
    wxKeyEvent event = Char(code);
    view->OnKeyDown(event);
    EXPECT_EQ(view->GetCurrentFrame(), frame) << code;
    // Unlike the keys in the table test, the frame keys send no -1 update to the frame.
    EXPECT_EQ(std::count(v.frame->received.begin(), v.frame->received.end(), -1), 0) << code;
  }

  wxStatusBar* bar = v.frame->CreateStatusBar(4);
  view->SetStatusBar(bar);
  view->SetSize(200, 150);
  wxSizeEvent size(wxSize(200, 150));
  // The size event is delivered by hand, so the handler has run before the text is read, without
  // waiting for the event loop. The text gives the client size, which borders can make smaller
  // than 200 x 150.
  view->GetEventHandler()->ProcessEvent(size);
  const wxSize client = view->GetClientSize();
  EXPECT_EQ(bar->GetStatusText(0), wxString::Format("window size %dx%d", client.x, client.y));
}

// The cursor-mode buttons stand in one row inside the view: at their natural width where it has
// room, sharing a narrower view's width (a wide side pane on a small screen) rather than running
// past its edge.
TEST(MotionViewButtons, TheRowOfCursorButtonsStaysInsideTheView) {
  InputView v;
  TestView* view = v.view;
  // At 900 the buttons have room for their natural widths; at 300 they have to share what there
  // is.
  for (int width : {900, 300}) {
    SCOPED_TRACE(width);
    view->SetSize(width, 150);
    wxSizeEvent size(wxSize(width, 150));
    view->GetEventHandler()->ProcessEvent(size);
    const int client = view->GetClientSize().x;
    int x = 0;
    for (wxToggleButton* button : view->cursorButtons) {
      const wxRect r = button->GetRect();
      // Each button must start exactly where the last one ended, with neither gap nor overlap.
      // GetRight is the last pixel inside the rectangle, hence the + 1 below and the client - 1 in
      // the next check.
      EXPECT_EQ(r.x, x);
      EXPECT_LE(r.GetRight(), client - 1);
      // Even when squeezed, a button may not become narrower than its label.
      EXPECT_GE(r.width, button->GetTextExtent(button->GetLabel()).x);
      if (width == 900) EXPECT_EQ(r.width, button->GetBestSize().x);
      x = r.GetRight() + 1;
    }
  }
}

}  // namespace
