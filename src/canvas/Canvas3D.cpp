#include "canvas/Canvas3D.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <GL/gl.h>

#include <algorithm>

namespace {

const float kWhite[4] = {1, 1, 1, 1};

wxGLAttributes CanvasAttributes() {
  wxGLAttributes attributes;
  attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
  return attributes;
}

// The constructor cannot make its own context current yet (the window is not on screen), while
// the camera reset loads a projection into whatever context is current: keep that context's
// matrices and viewport as they were, so that creating a view never changes another one.
class KeepCurrentProjection {
 public:
  KeepCurrentProjection() {
    glPushAttrib(GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
  }
  ~KeepCurrentProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
  }
};

// Smooth shading with smoothed polygons, lines and points.
void SmoothShading() {
  glShadeModel(GL_SMOOTH);
  glEnable(GL_POLYGON_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
}

// Back faces culled while the switch is on, in every mode: a switch turned off must not leave
// the faces culled that another mode turned on.
void CullBackFaces(bool on) {
  glCullFace(GL_BACK);
  if (on) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

}  // namespace

my3DCanvas::my3DCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : wxGLCanvas(parent, CanvasAttributes(), id, pos, size, style | wxFULL_REPAINT_ON_RESIZE,
                 name) {
  // wx throws nothing when a context cannot be made: it answers IsOK() false.
  context = new wxGLContext(this);
  if (!context->IsOK()) {
    delete context;
    context = nullptr;
    wxLogger(wxLOG_Error, __FILE__, __LINE__, "my3DCanvas::my3DCanvas", wxLOG_COMPONENT)
        .Log(_("OpenGL Error"));
  }
  plane.autoCalc = true;
  {
    KeepCurrentProjection keep;
    ResetSceneDefaults();
  }
  ApplyRenderSize();
}

my3DCanvas::~my3DCanvas() {
  // The font's lists and the off-screen objects belong to this canvas's context.
  const bool current = MakeCurrent();
  if (font) {
    if (CurrentBitmapFont == font) CurrentBitmapFont = nullptr;
    if (current) {
      DeleteBitmapFont(font);
    } else {
      delete font;  // its lists go with the context
    }
    font = nullptr;
  }
  if (current) offscreen.DeleteOffscreenBuffer();
  // Deletes the kept picture's objects only where this context is current, else leaves them to
  // it: its member destructor would run under whatever context is current then.
  stillLayer.Free();
  offscreen.offscreenComplete = false;
  delete context;
}

bool my3DCanvas::MakeCurrent() {
  return context && GetXWindow() != 0 && context->SetCurrent(*this);
}

void my3DCanvas::Redraw() {
  Render();
  glFlush();
  SwapBuffers();
}

void my3DCanvas::Render() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  UpdateViewCenter(true);
  camera.ApplyView();
  // The kept picture is the window's: only a viewport over the whole window copies it.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const wxSize client = GetClientSize();
  const bool window = viewport[2] == client.x && viewport[3] == client.y;
  RenderFrame(stillFits && window && KeptLayer::StateAllows());
  glPopAttrib();
}

void my3DCanvas::RenderFrame(bool apart) {
  std::string key;
  if (apart) DigestStill(key);
  apart = !key.empty();
  if (!apart) stillLayer.Skip();
  if (apart) {
    KeptLayer::AppendState(key);
    AppendToKey(key, stillNormal, 3);
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Each attempt starts from the same state: the second draws the frame the whole way.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    SetStillApart(apart);
    std::string under;
    if (!apart || !stillLayer.PutBack(key)) {
      glClearColor(backgroundColour[0], backgroundColour[1], backgroundColour[2],
                   backgroundColour[3]);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      std::string start;
      if (apart) KeptLayer::AppendDrawingState(start, false);
      DrawFirstPart(apart, under);
      if (apart) {
        stillLayer.Keep(key, start);
        stillUnder = under;
      }
    } else {
      under = stillUnder;
    }
    DrawObjects();
    SetStillApart(false);
    stillFits = StillStateHolds(under);
    // The normal the objects' paths take the shade of, for the next frame to draw them with.
    if (!stillFits) stillNormalKnown = StillNormalSeen(stillNormal);
    glPopMatrix();
    glPopAttrib();
    if (!apart || stillFits) return;
    // A still part drawn under another state than its object's would have drawn it under.
    stillLayer.Drop();
    apart = false;
  }
}

void my3DCanvas::DrawFirstPart(bool apart, std::string& under) {
  DrawDecorations();
  GLfloat normal[3];
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  if (!stillNormalKnown) std::copy(normal, normal + 3, stillNormal);
  glNormal3fv(stillNormal);
  KeptLayer::AppendDrawingState(under);
  if (apart) DrawStill();
  glNormal3fv(normal);
}

void my3DCanvas::ResetSceneDefaults() {
  sceneSize = 1000;
  centre.Set(0, 0, 0.5);
  eye.Set(0, -4, 1);
  lights[0] = {{-10, -50, 50, 0}, {0.7f, 0.7f, 0.9f, 1}};
  lights[1] = {{10, 50, 50, 0}, {0.8f, 0.8f, 1.0f, 1}};
  const float background[4] = {0.2f, 0.3f, 0.5f, 1};
  std::copy(background, background + 4, backgroundColour);
  std::copy(background, background + 4, fogColour);
  fogDensity = 0.05;
  fogStart = 0;
  fogEnd = 0;
  fogMode = -1;
  const bool autoCalc = plane.autoCalc;
  plane = {{0, 0, 0, 1}, {0, 0, 0}, 0, 4, 20, true, true, autoCalc, 0.5f};
  ResetCamera();
}

void my3DCanvas::ResetCamera() {
  camera.Reset();
  camera.SetCenterPoint(centre);
  camera.SetEyePoint(eye);
  camera.SetExtents(-3.0 * sceneSize, 3.0 * sceneSize, -3.0 * sceneSize, 3.0 * sceneSize);
}

CanvasLight* my3DCanvas::GetLights(int* count) {
  if (count) *count = 2;
  return lights;
}

bool my3DCanvas::GetFocusPoint(float out[3]) {
  out[0] = static_cast<float>(centre.x);
  out[1] = static_cast<float>(centre.y);
  out[2] = static_cast<float>(centre.z);
  return true;
}

void my3DCanvas::ApplyLights() {
  glLightfv(GL_LIGHT0, GL_POSITION, lights[0].position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, lights[0].diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, lights[1].position);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, lights[1].diffuse);
  SetLighting(true);
}

void my3DCanvas::SetLighting(bool on) {
  for (GLenum cap : {GL_LIGHT0, GL_LIGHT1, GL_LIGHTING}) {
    if (on) {
      glEnable(cap);
    } else {
      glDisable(cap);
    }
  }
}

void my3DCanvas::ApplyRenderMode() {
  if (modeFlags.wireframe) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  } else {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
  }
  if (modeFlags.smooth) {
    SmoothShading();
  } else {
    glShadeModel(GL_FLAT);
  }
  CullBackFaces(modeFlags.cullBackFaces);
}

void my3DCanvas::ApplyFogAndShading() {
  glDisable(GL_FOG);
  if (fogMode >= 0) {
    glEnable(GL_FOG);
    if (fogMode == 0) glFogi(GL_FOG_MODE, GL_EXP);
    if (fogMode == 1) glFogi(GL_FOG_MODE, GL_EXP2);
    if (fogMode == 2) glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_DENSITY, static_cast<GLfloat>(fogDensity));
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glFogf(GL_FOG_START, static_cast<GLfloat>(fogStart));
    glFogf(GL_FOG_END, static_cast<GLfloat>(fogEnd));
  }
  // Culling follows the back-faces switch in every mode: the C key comes here.
  CullBackFaces(modeFlags.cullBackFaces);
  if (modeFlags.wireframe) {
    if (modeFlags.smooth) {
      SmoothShading();
      glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    } else {
      glShadeModel(GL_FLAT);
    }
    return;
  }
  glDepthFunc(GL_LEQUAL);
  if (modeFlags.smooth) {
    SmoothShading();
  } else {
    glShadeModel(GL_FLAT);
  }
  SetLighting(true);
}

void my3DCanvas::SetWireframe(bool wireframe) {
  modeFlags.wireframe = wireframe;
  ApplyFogAndShading();
  Refresh(true);
}

void my3DCanvas::StandardView(void (wxGLCamera::*view)()) {
  pickPending = false;
  MakeCurrent();  // the view loads its projection into this canvas's context
  (camera.*view)();
  Refresh(false);
}

void my3DCanvas::FrontView() {
  StandardView(&wxGLCamera::FrontView);
}
void my3DCanvas::BackView() {
  StandardView(&wxGLCamera::BackView);
}
void my3DCanvas::TopView() {
  StandardView(&wxGLCamera::TopView);
}
void my3DCanvas::BottomView() {
  StandardView(&wxGLCamera::BottomView);
}
void my3DCanvas::LeftView() {
  StandardView(&wxGLCamera::LeftView);
}
void my3DCanvas::RightView() {
  StandardView(&wxGLCamera::RightView);
}

void my3DCanvas::ResetView() {
  pickPending = false;
  MakeCurrent();
  ResetCamera();
  UpdateViewport();
  Refresh(false);
}

bool my3DCanvas::BuildFont() {
  font = CreateBitmapFont("Times", fontSize, kWhite, fontWeight, fontItalic);
  CurrentBitmapFont = font;
  return font != nullptr;
}

bool my3DCanvas::SetFontSize(int size) {
  if (size < 1) return false;
  fontSize = size;
  if (!MakeCurrent()) return context != nullptr && font == nullptr;
  if (CurrentBitmapFont == font) CurrentBitmapFont = nullptr;
  DeleteBitmapFont(font);
  font = nullptr;
  return BuildFont();
}

bool my3DCanvas::InitFramebufferExtension() {
  return offscreen.InitFramebufferExtension();
}

void my3DCanvas::CreateOffscreenBuffer() {
  offscreen.renderWidth = renderWidth;
  offscreen.renderHeight = renderHeight;
  offscreen.CreateOffscreenBuffer();
}

void my3DCanvas::DeleteOffscreenBuffer() {
  offscreen.DeleteOffscreenBuffer();
}

bool my3DCanvas::CheckFramebufferStatus() {
  return offscreen.CheckFramebufferStatus();
}

void my3DCanvas::ApplyRenderSize() {
  static const int kSizes[8][2] = {{0, 0},     {640, 512}, {720, 576},  {720, 480},
                                   {640, 480}, {352, 240}, {1440, 960}, {1920, 1080}};
  const wxSize client = GetClientSize();
  if (renderSizePreset >= 1 && renderSizePreset <= 7) {
    renderWidth = kSizes[renderSizePreset][0];
    renderHeight = kSizes[renderSizePreset][1];
  } else {
    renderWidth = client.x;
    renderHeight = client.y;
  }
}

void my3DCanvas::SetRenderSettings(int sizePreset, int imageType, const wxString& folder) {
  renderSizePreset = sizePreset;
  renderImageType = imageType;
  renderFolder = folder;
  ApplyRenderSize();
}

void my3DCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (holdPaint) {  // asked for again, to be drawn once the resize is through
    Refresh(false);
    return;
  }
  if (!MakeCurrent()) return;  // no context: no GL call
  CurrentBitmapFont = font;
  PrepareFrame();
  if (pickPending) {
    Pick();
    pickPending = false;
  }
  Render();
  glFlush();
  SwapBuffers();
}

void my3DCanvas::PrepareFrame() {
  if (!modeFlags.initialised) {
    InitGL();
    UpdateViewport();
    modeFlags.initialised = true;
  }
  if (viewportPending) UpdateViewport();
}

void my3DCanvas::InitGL() {
  if (!font) {
    BuildFont();
  } else {
    CurrentBitmapFont = font;
  }
  ApplyLights();
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_DITHER);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
}

void my3DCanvas::UpdateViewport() {
  const wxSize client = GetClientSize();
  if (!MakeCurrent()) {
    viewportPending = true;
    return;
  }
  viewportPending = !IsShownOnScreen();
  glViewport(0, 0, client.x, client.y);
  camera.SetViewport(client.x, client.y);
  camera.ApplyView();
}
