// The OpenGL window of the 3D view: its own GL context, the camera, two directional lights, the
// background, fog, a ground plane with grid, origin axis arrows, an orientation gizmo in the
// lower-left corner, render modes, the standard views, a bitmap font for GL text and the size of
// rendered images. It draws no scene object itself: the motion view derives from it, binds
// OnPaint in its event table and fills the hooks (DrawObjects, UpdateViewCenter, Pick,
// ShowContextMenu).
//
// Contexts: every canvas has a context of its own (no list sharing) and its own font. Paints,
// viewport updates, the standard views, ResetView and SetFontSize make the canvas's context
// current first; the mode and light setters work on the context current at the call. A canvas
// whose context could not be made makes no GL call when it paints. Each paint makes the canvas's
// font the CurrentBitmapFont, so that labels of this view never come from another context's lists.
#pragma once

#include <wx/glcanvas.h>

#include "C3DFile/geometry/Vector3D.h"
#include "OpenGL/BitmapFont.h"
#include "OpenGL/KeptLayer.h"
#include "OpenGL/OffscreenBuffer.h"
#include "canvas/GLCamera.h"

class wxBitmap;
class wxConfigBase;
class wxImage;

// Asks for the file of my3DCanvas::SaveImageDialog; an empty answer cancels. The default shows
// the file selector; tests answer in its place (a modal expectation cannot fill its path).
using SaveImagePrompt = wxString (*)(wxWindow* parent);
extern SaveImagePrompt AskSaveImagePath;

struct CanvasLight {
  float position[4];  // homogeneous; w = 0 makes a directional light
  float diffuse[4];   // RGBA
};

struct GroundPlaneSettings {
  float colour[4];    // RGBA; the grid is drawn with the first three
  float position[3];  // translation of the plane and grid
  int type;           // 0 grid perpendicular to Z, 1 to X, 2 to Y; others draw no plane
  float size;         // edge length
  int divisions;      // grid cells per edge
  bool visible;
  bool showAxis;   // origin axis arrows
  bool autoCalc;   // kept and saved; nothing draws by it
  float axisSize;  // length of the origin arrows; 0 or below hides them
};

struct CanvasModeFlags {
  bool initialised;  // GL state set up by the first paint
  bool smooth;
  bool wireframe;
  bool cullBackFaces;
};

// A translucent floor of edge size at z = height under the Z grid, a shade darker than the
// background (lighter when the background's mean of red, green and blue is 0.5 or more). Leaves
// the polygon mode GL_FILL for front and back.
void DrawPlaneQuad(double size, double height, const float background[3]);

class my3DCanvas : public wxGLCanvas {
 public:
  my3DCanvas(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0,
             const wxString& name = wxGLCanvasName);
  ~my3DCanvas() override;

  // Render, glFlush, SwapBuffers.
  virtual void Redraw();
  // Clear to the background, camera, decorations, objects; every GL attribute is restored.
  // Where the objects have a still part (object3D::DrawStill) and the state allows, the frame
  // draws it right after the decorations and keeps that picture (stillLayer): the next frames
  // of the same key start from a copy of it, and the objects leave their still parts out.
  // When an object's still part would have been drawn under another state where the object
  // draws it itself, the frame is drawn again the whole way, and so are the next ones until
  // the states agree again.
  virtual void Render();
  // The still part of the scene: what its drawing and the decorations depend on (nothing
  // when no object has a still part), its drawing, and the objects told to leave it out.
  virtual void DigestStill(std::string& /*key*/) {}
  virtual void DrawStill() {}
  virtual void SetStillApart(bool /*apart*/) {}
  // Whether every object with a still part would have drawn it under state, and the current
  // normal the first of them would have drawn it with (false: none has a still part).
  virtual bool StillStateHolds(const std::string& /*state*/) { return true; }
  virtual bool StillNormalSeen(float /*out*/[3]) { return false; }
  KeptLayer stillLayer;
  virtual void UpdateViewCenter(bool) {}
  virtual void DrawObjects() {}
  // Orientation gizmo, ground plane, origin axes.
  virtual void DrawDecorations();
  virtual void DrawOrientationAxes();
  // Lights, background, fog and plane to their defaults, then ResetCamera; modes, font and render
  // size are kept.
  virtual void ResetSceneDefaults();
  // The camera back to centre and eye, with extents of three scene sizes either way.
  virtual void ResetCamera();
  virtual wxGLCamera* GetCamera() { return &camera; }
  virtual float GetSceneSize() { return sceneSize; }
  // Takes effect at the next ResetCamera.
  virtual void SetSceneSize(float size) { sceneSize = size; }
  // The canvas's own records, changed in place by their callers: ApplyLights after a light,
  // ApplyRenderMode after a mode, a refresh after plane, background or axis changes.
  virtual CanvasLight* GetLights(int* count);
  virtual float* GetBackgroundColour() { return backgroundColour; }
  virtual GroundPlaneSettings* GetPlaneColour() { return &plane; }
  virtual CanvasModeFlags* GetInitializedFlag() { return &modeFlags; }
  virtual bool GetFocusPoint(float out[3]);
  // The "/3DCanvas" keys; LoadSettings only stores the values.
  virtual void SaveSettings(wxConfigBase* config);
  virtual void LoadSettings(wxConfigBase* config);
  // Images of the view. CopyImage puts the rendered image (render) or the screen grab on the
  // clipboard. SaveImageDialog asks for a path when path is empty and saves the grab or the
  // render; false when cancelled or not saved. GrabWindowBitmap repaints, then copies the
  // window's rectangle from the screen (overlapping windows included). RenderToImage renders
  // into the back buffer and reads it, top row first (evenSize rounds the size down to even
  // numbers); empty when the canvas cannot draw. WritePPM writes binary PPM; DoSaveImage saves
  // by extension ("ppm" through WritePPM, "bmp" at 24 bits, "png" as 16-bit colour unless asked).
  // Files are replaced only once written whole.
  virtual void CopyImage(bool render, bool evenSize);
  virtual bool SaveImageDialog(const wxString& path, bool grabScreen, bool evenSize);
  virtual wxBitmap* GrabWindowBitmap(wxBitmap* out);
  virtual wxImage* RenderToImage(wxImage* out, bool evenSize);
  virtual bool WritePPM(const wxImage& image, const wxString& file);
  virtual bool DoSaveImage(const wxString& file, wxImage& image, bool noPrompt);
  virtual void ApplyLights();
  virtual void ApplyRenderMode();
  virtual void FrontView();
  virtual void BackView();
  virtual void TopView();
  virtual void BottomView();
  virtual void LeftView();
  virtual void RightView();
  virtual void ResetView();
  virtual bool ReservedQuery() { return false; }
  virtual void ApplyFogAndShading();
  virtual int GetFontSize() { return fontSize; }
  // False for a size below 1 (the font stays) or when the font cannot be built (the canvas then
  // has none). A canvas not yet on screen builds it at its first paint.
  virtual bool SetFontSize(int size);
  virtual bool GetWireframe() { return modeFlags.wireframe; }
  virtual void SetWireframe(bool wireframe);
  virtual void SetLighting(bool on);
  virtual wxGLContext* GetContext() { return context; }
  virtual bool InitFramebufferExtension();
  virtual void CreateOffscreenBuffer();
  virtual void DeleteOffscreenBuffer();
  virtual bool CheckFramebufferStatus();
  // Render size from the preset (1-7), or the client size.
  virtual void ApplyRenderSize();
  // What rendered images and sequences of the view are made as, given by the frame to every
  // view: the size preset (0 the window's size, 1-7 fixed sizes, applied at once), the image
  // type index (0-7) and the folder they go to.
  virtual void SetRenderSettings(int sizePreset, int imageType, const wxString& folder);
  int GetRenderSizePreset() const { return renderSizePreset; }
  int GetRenderImageType() const { return renderImageType; }
  const wxString& GetRenderFolder() const { return renderFolder; }
  // Makes the canvas's context current; false without a context or before the window exists on
  // screen (then no GL call may follow for this canvas).
  bool MakeCurrent();
  virtual void OnPaint(wxPaintEvent& event);
  virtual void Pick() {}
  virtual void InitGL();
  // Viewport and projection from the client size; stays pending while the window is not shown.
  virtual void UpdateViewport();
  virtual void ShowContextMenu(const wxPoint&) {}

 protected:
  // The plane and its grid of the plane settings, translated to position.
  void DrawGroundPlane(const float position[3]);

  bool showOrientationAxes = true;
  OffscreenBuffer offscreen;
  wxGLCamera camera;
  CanvasModeFlags modeFlags{false, true, false, false};
  float pointerPosition[2] = {0, 0};
  int orientation = 0;  // shape orientation of the motion view: 0 none, 1 X, 2 Y, 3 Z
  int renderSizePreset = 0;
  int renderImageType = 2;
  wxString renderFolder;
  int renderWidth = 720;
  int renderHeight = 576;
  BitmapFont* font = nullptr;
  int pickPoint[2] = {0, 0};
  int dragMode = 0;
  bool additivePick = false;
  bool altDown = false;
  bool controlDown = false;
  bool pickPending = false;
  CanvasLight lights[2];
  GroundPlaneSettings plane;
  float backgroundColour[4] = {0.2f, 0.3f, 0.5f, 1};
  float sceneSize = 1000;
  TVector3D centre{0, 0, 0.5};
  TVector3D eye{0, -4, 1};
  double dragFactor = 2.0;
  bool dragging = false;
  float fogColour[4] = {0.2f, 0.3f, 0.5f, 1};
  int fogMode = -1;  // -1 off, 0 GL_EXP, 1 GL_EXP2, 2 GL_LINEAR
  double fogDensity = 0.05;
  double fogStart = 0;
  double fogEnd = 0;
  int fontSize = 20;
  int fontWeight = 0;
  int fontItalic = 0;
  wxGLContext* context = nullptr;  // null when it could not be made
  bool viewportPending = true;
  // Set while a paint asked for now would come in the middle of a resize (see OnPaint).
  bool holdPaint = false;
  // The last frame's objects would have drawn their still parts under the state the
  // decorations leave, with stillNormal for the current normal: the normal the objects' own
  // drawing leaves before their paths (a lit line takes its shade from it).
  bool stillFits = true;
  bool stillNormalKnown = false;
  float stillNormal[3] = {0, 0, 1};
  std::string stillUnder;  // the state the kept still part was drawn under

 private:
  // The paint's set-up before a render: GL state on the first call, then a pending viewport.
  void PrepareFrame();
  // Decorations, then (with apart) the still part, under stillNormal; the state it is drawn
  // under into under.
  void DrawFirstPart(bool apart, std::string& under);
  // Clear, decorations and objects, the still part apart or not (see Render).
  void RenderFrame(bool apart);
  void StandardView(void (wxGLCamera::*view)());
  bool BuildFont();
};
