// The 3D canvas in real windows under the test display: when it initialises, what its values are
// after construction and reset, what it draws (read back from the back buffer after a Render,
// before any swap) and the GL state its mode setters leave.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "CameraTestSupport.h"
#include "CanvasTestSupport.h"
#include "GLTestContext.h"

using namespace canvastest;

namespace {

// Compares only as many elements as the list holds, so the array must be at least that long and
// anything after it goes unchecked. The failure message names the index.
void ExpectFloats(const float* actual, std::initializer_list<float> expected, const char* what) {
  int i = 0;
  for (float e : expected) {
    EXPECT_FLOAT_EQ(actual[i], e) << what << " [" << i << "]";
    ++i;
  }
}

// Refresh only asks for a paint, which arrives later through the event loop. The count is taken
// before the request, so the wait ends at the first paint after it, whatever caused that paint.
void PaintOnce(TestCanvas* canvas) {
  const int before = canvas->paints;
  canvas->Refresh(false);
  EXPECT_TRUE(WaitFor([&] { return canvas->paints > before; })) << "no paint after Refresh";
}

// Lights, background, fog, plane, centre, eye, scene size and camera as construction and
// ResetSceneDefaults leave them.
void ExpectSceneDefaults(TestCanvas* c) {
  int count = 0;
  const CanvasLight* lights = c->GetLights(&count);
  EXPECT_EQ(count, 2);
  ExpectFloats(lights[0].position, {-10, -50, 50, 0}, "light 0 position");
  ExpectFloats(lights[0].diffuse, {0.7f, 0.7f, 0.9f, 1}, "light 0 diffuse");
  ExpectFloats(lights[1].position, {10, 50, 50, 0}, "light 1 position");
  ExpectFloats(lights[1].diffuse, {0.8f, 0.8f, 1.0f, 1}, "light 1 diffuse");
  ExpectFloats(c->GetBackgroundColour(), {0.2f, 0.3f, 0.5f, 1}, "background");
  ExpectFloats(c->fogColour, {0.2f, 0.3f, 0.5f, 1}, "fog colour");
  // Mode -1 means no fog, so the density, start and end below are merely stored values.
  EXPECT_EQ(c->fogMode, -1);
  EXPECT_DOUBLE_EQ(c->fogDensity, 0.05);
  EXPECT_DOUBLE_EQ(c->fogStart, 0);
  EXPECT_DOUBLE_EQ(c->fogEnd, 0);
  const GroundPlaneSettings& p = *c->GetPlaneColour();
  ExpectFloats(p.colour, {0, 0, 0, 1}, "plane colour");
  ExpectFloats(p.position, {0, 0, 0}, "plane position");
  EXPECT_EQ(p.type, 0);
  EXPECT_FLOAT_EQ(p.size, 4);
  EXPECT_EQ(p.divisions, 20);
  EXPECT_TRUE(p.visible);
  EXPECT_TRUE(p.showAxis);
  EXPECT_FLOAT_EQ(p.axisSize, 0.5f);
  // The camera's ranges follow from this size: three times 1000 on either side gives the -3000 and
  // 3000 checked at the end.
  EXPECT_FLOAT_EQ(c->GetSceneSize(), 1000);
  float focus[3];
  EXPECT_TRUE(c->GetFocusPoint(focus));
  ExpectFloats(focus, {0, 0, 0.5f}, "centre");
  EXPECT_DOUBLE_EQ(c->eye.y, -4);
  EXPECT_DOUBLE_EQ(c->eye.z, 1);
  // The canvas and its camera each hold an eye and a centre. Both are checked, since a reset that
  // updated only one would leave them apart.
  const cameratest::Fields f = cameratest::FieldsOf(c->camera);
  EXPECT_EQ(f.eye[0], 0);
  EXPECT_EQ(f.eye[1], -4);
  EXPECT_EQ(f.eye[2], 1);
  EXPECT_EQ(f.centre[2], 0.5);
  EXPECT_EQ(f.cmin, -3000);
  EXPECT_EQ(f.cmax, 3000);
  EXPECT_EQ(f.znear, -3000);
  EXPECT_EQ(f.zfar, 3000);
}

}  // namespace

TEST(Canvas3DWindow, FirstPaintInitialisesOnceAPendingPickRunsBeforeRenderAndViewsClearIt) {
  // Building a canvas while another context is current leaves that context's matrices alone.
  ASSERT_TRUE(gltest::MakeCurrent());
  // Recognisable matrices and an odd viewport are put into the test context, so a GL call made by
  // the constructor would show as a change. The matrices are compared with a tolerance of 0.
  cameratest::LoadSentinels();
  glViewport(1, 2, 30, 40);
  CanvasFrame hidden(300, 200, false);
  cameratest::ExpectMatrixNear(cameratest::GetMatrix(GL_PROJECTION_MATRIX), cameratest::Sentinel(),
                               0);
  cameratest::ExpectMatrixNear(cameratest::GetMatrix(GL_MODELVIEW_MATRIX), cameratest::Sentinel(),
                               0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 30);

  CanvasFrame shown(300, 200, true);
  TestCanvas* c = shown.canvas;
  EXPECT_EQ(c->Count("InitGL"), 1);
  EXPECT_EQ(c->Count("UpdateViewport"), 1);
  EXPECT_FALSE(c->viewportPending);
  EXPECT_TRUE(c->GetInitializedFlag()->initialised);
  ASSERT_NE(c->font, nullptr);
  EXPECT_EQ(CurrentBitmapFont, c->font);
  GLint shownViewport[4];
  // glGetIntegerv answers for whichever context is current, so the canvas's own must be selected
  // before its viewport is read.
  ASSERT_TRUE(c->MakeCurrent());
  glGetIntegerv(GL_VIEWPORT, shownViewport);
  EXPECT_EQ(shownViewport[2], c->GetClientSize().x);
  EXPECT_EQ(shownViewport[3], c->GetClientSize().y);

  // The never-shown canvas got no paint and keeps its viewport pending.
  EXPECT_TRUE(hidden.canvas->viewportPending);
  EXPECT_EQ(hidden.canvas->Count("InitGL"), 0);
  EXPECT_EQ(hidden.canvas->Count("UpdateViewport"), 0);

  // A second paint must find GL set up and the viewport no longer pending, so neither count moves.
  PaintOnce(c);
  EXPECT_EQ(c->Count("InitGL"), 1) << "GL is initialised once";
  EXPECT_EQ(c->Count("UpdateViewport"), 1);

  // The log is emptied so that it holds only the calls of the next paint. Pick must come before
  // Render, and the paint must drop the flag or the pick would run again on each paint.
  c->calls.clear();
  c->pickPending = true;
  PaintOnce(c);
  EXPECT_EQ(c->calls, (std::vector<std::string>{"Pick", "Render"}));
  EXPECT_FALSE(c->pickPending);

  const std::pair<const char*, void (my3DCanvas::*)()> views[] = {
      {"FrontView", &my3DCanvas::FrontView}, {"BackView", &my3DCanvas::BackView},
      {"TopView", &my3DCanvas::TopView},     {"BottomView", &my3DCanvas::BottomView},
      {"LeftView", &my3DCanvas::LeftView},   {"RightView", &my3DCanvas::RightView},
      {"ResetView", &my3DCanvas::ResetView}};
  for (const auto& [name, view] : views) {
    // The flag is raised anew for each view because the one before cleared it. No paint is waited
    // for in between, so it is the view method itself that withdraws the pick.
    c->pickPending = true;
    (c->*view)();
    EXPECT_FALSE(c->pickPending) << name;
  }
}

TEST(Canvas3DWindow, EachCanvasPaintsWithItsOwnFontAndOneWithoutContextMakesNoGLCall) {
  // The frames are held by pointer so that each can be destroyed at a chosen moment further down.
  auto a = std::make_unique<CanvasFrame>(200, 150, true);
  auto b = std::make_unique<CanvasFrame>(200, 150, true);
  BitmapFont* fontA = a->canvas->font;
  BitmapFont* fontB = b->canvas->font;
  ASSERT_NE(fontA, nullptr);
  ASSERT_NE(fontB, nullptr);
  EXPECT_NE(fontA, fontB);
  // The other frame may still get a paint of its own in between, so each canvas is asked
  // which font was current while it rendered.
  for (TestCanvas* c : {a->canvas, b->canvas, a->canvas}) {
    // Clearing the record keeps an older paint from passing the check: on the third round it would
    // still hold the font of the first. Going back to the first canvas shows that the current font
    // is switched with each paint, not just once per canvas.
    c->fontAtRender = nullptr;
    PaintOnce(c);
    EXPECT_EQ(c->fontAtRender, c->font);
  }

  CurrentBitmapFont = fontA;
  b.reset();  // its font is not the current one: the pointer stays
  EXPECT_EQ(CurrentBitmapFont, fontA);
  // This canvas owns the current font, so its destruction must null the pointer, which would
  // otherwise point to a deleted font.
  a.reset();
  EXPECT_EQ(CurrentBitmapFont, nullptr);

  ASSERT_TRUE(gltest::MakeCurrent());
  // A canvas without a context would send its GL calls to the one current now. The unusual clear
  // colour is there to reveal that, and is read back at the end.
  glClearColor(0.125f, 0.25f, 0.375f, 0.5f);
  // The frame is built hidden so that the context can be dropped before the first paint; showing
  // it then brings a paint that must neither initialise nor render.
  CanvasFrame none(200, 150, false);
  none.canvas->DropContext();
  none.frame->Show();
  EXPECT_TRUE(WaitFor([&] { return none.canvas->paints > 0; }));
  EXPECT_EQ(none.canvas->Count("InitGL"), 0);
  EXPECT_EQ(none.canvas->Count("Render"), 0);
  EXPECT_FALSE(none.canvas->SetFontSize(12));
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  ExpectFloats(clear, {0.125f, 0.25f, 0.375f, 0.5f}, "clear colour of the context current before");
}

TEST(Canvas3DWindow, ConstructionAndResetValuesRenderSizesAndSceneSize) {
  ASSERT_TRUE(gltest::MakeCurrent());  // the camera operations load their matrices there
  CanvasFrame f(320, 240, false);
  TestCanvas* c = f.canvas;
  ExpectSceneDefaults(c);
  EXPECT_EQ(c->renderWidth, 320) << "the render size is the client size after construction";
  EXPECT_EQ(c->renderHeight, 240);
  EXPECT_EQ(c->font, nullptr);
  EXPECT_EQ(c->GetFontSize(), 20);
  const CanvasModeFlags& m = *c->GetInitializedFlag();
  EXPECT_FALSE(m.initialised);
  EXPECT_TRUE(m.smooth);
  EXPECT_FALSE(m.wireframe);
  EXPECT_FALSE(m.cullBackFaces);
  EXPECT_TRUE(c->plane.autoCalc);
  EXPECT_TRUE(c->viewportPending);
  EXPECT_FALSE(c->pickPending);

  // Change everything, reset: the scene comes back, modes, font and render size stay.
  int count;
  CanvasLight* lights = c->GetLights(&count);
  // Values from every group that ExpectSceneDefaults checks are moved away, for instance light 0
  // from x = -10 to 3, so a group the reset forgot would fail.
  lights[0].position[0] = 3;
  lights[1].diffuse[2] = 0.1f;
  c->GetBackgroundColour()[1] = 0.9f;
  c->fogMode = 2;
  c->fogColour[0] = 1;
  c->fogDensity = 0.5;
  c->fogStart = 1;
  c->fogEnd = 2;
  GroundPlaneSettings& p = *c->GetPlaneColour();
  p.colour[0] = 1;
  p.position[2] = 5;
  p.type = 2;
  p.size = 9;
  p.divisions = 3;
  p.visible = p.showAxis = p.autoCalc = false;
  p.axisSize = 2;
  c->centre.Set(1, 2, 3);
  c->eye.Set(4, 5, 6);
  // The reset must bring back the size as well as the camera: with 7 kept, the ranges would come
  // to 21 instead of 3000.
  c->SetSceneSize(7);
  CanvasModeFlags& modes = *c->GetInitializedFlag();
  modes.smooth = false;
  modes.wireframe = true;
  modes.cullBackFaces = true;
  c->renderWidth = 100;
  c->renderHeight = 50;
  EXPECT_TRUE(c->SetFontSize(30)) << "a canvas not yet painted builds the font later";
  c->ResetSceneDefaults();
  ExpectSceneDefaults(c);
  // The references p and modes were taken before the reset and still look into the canvas, so they
  // show its present state.
  EXPECT_FALSE(p.autoCalc) << "the plane's auto-calculation flag is not reset";
  EXPECT_FALSE(modes.smooth);
  EXPECT_TRUE(modes.wireframe);
  EXPECT_TRUE(modes.cullBackFaces);
  EXPECT_EQ(c->renderWidth, 100);
  EXPECT_EQ(c->renderHeight, 50);
  EXPECT_EQ(c->GetFontSize(), 30);

  // ResetCamera takes its ranges from the scene size, 3 x 10 = 30 on either side, so it has to be
  // called after the size is set.
  c->SetSceneSize(10);
  c->ResetCamera();
  const cameratest::Fields f10 = cameratest::FieldsOf(c->camera);
  EXPECT_EQ(f10.cmin, -30);
  EXPECT_EQ(f10.cmax, 30);
  EXPECT_EQ(f10.znear, -30);
  EXPECT_EQ(f10.zfar, 30);

  // Presets 1 to 7 have fixed sizes; anything else gives the client size, here 320 x 240. Preset 0
  // comes straight after 7, so 1920 x 1080 must really be replaced and not just left alone.
  const struct {
    int preset, w, h;
  } sizes[] = {{1, 640, 512},  {2, 720, 576},   {3, 720, 480}, {4, 640, 480}, {5, 352, 240},
               {6, 1440, 960}, {7, 1920, 1080}, {0, 320, 240}, {8, 320, 240}, {-1, 320, 240}};
  for (const auto& s : sizes) {
    c->renderSizePreset = s.preset;
    c->ApplyRenderSize();
    EXPECT_EQ(c->renderWidth, s.w) << "preset " << s.preset;
    EXPECT_EQ(c->renderHeight, s.h) << "preset " << s.preset;
  }
}

TEST(Canvas3DWindow, DrawsBackgroundFloorGridAxesAndGizmoByTheirPixels) {
  constexpr int kW = 448, kH = 256;
  CanvasFrame f(kW, kH, true);
  TestCanvas* c = f.canvas;
  // The pixel positions and the gizmo's square below are worked out from this exact size, so a
  // window manager that changes it stops the test here.
  ASSERT_EQ(c->GetClientSize(), wxSize(kW, kH));

  // The default scene, for a look by eye.
  SaveScreenshot(RenderAndRead(c), "canvas3d_default");

  // A floor point in the middle of a grid cell, whose line of sight misses the grids of the
  // other plane types; and a box on the floor around it, and one around the origin arrows.
  c->showOrientationAxes = false;
  int fx, fy;
  // Project is given only a point in the scene and relies on the view left by a render, so one is
  // made first and its pixels are dropped.
  RenderAndRead(c);
  Project(-1.5, -1.5, 0, &fx, &fy);
  int ax0, ay0, ax1, ay1, ax2, ay2, ax3, ay3;
  Project(0, 0, 0, &ax0, &ay0);
  // The origin arrows are 0.5 long by default. Points at 0.55 on each axis, and 3 pixels more on
  // every side of the box, leave room for the arrow heads and line width.
  Project(0.55, 0, 0, &ax1, &ay1);
  Project(0, 0.55, 0, &ax2, &ay2);
  Project(0, 0, 0.55, &ax3, &ay3);
  const int axLeft = std::min({ax0, ax1, ax2, ax3}) - 3,
            axRight = std::max({ax0, ax1, ax2, ax3}) + 3;
  const int axBottom = std::min({ay0, ay1, ay2, ay3}) - 3,
            axTop = std::max({ay0, ay1, ay2, ay3}) + 3;
  // floorInterior reads one pixel to each side of this point, so it must lie clear of the window's
  // edge.
  ASSERT_TRUE(fx > 2 && fx < kW - 3 && fy > 2 && fy < kH - 3) << fx << ", " << fy;
  // Counts the pixels in a box, both corners included and clipped to the image, that are not the
  // default background: 0.2, 0.3 and 0.5 of 255 are about 51, 76 and 128. It is of use only while
  // that background is set.
  const auto differing = [](const Pixels& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(p.height - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(p.width - 1, x1); ++x)
        if (!p.Near(x, y, 51, 76, 128, 2)) ++n;
    return n;
  };
  // The test must hold for all nine pixels of the 3 x 3 block around the floor point, so a single
  // stray pixel cannot decide the result.
  const auto floorInterior = [&](const std::function<bool(int, int)>& test) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (!test(fx + dx, fy + dy)) return false;
    return true;
  };

  c->plane.type = 0;
  Pixels p = RenderAndRead(c);
  // Rows count from the bottom, so this is near the top right corner, where the scene leaves the
  // background bare.
  EXPECT_TRUE(p.Near(kW - 5, kH - 5, 51, 76, 128)) << "the clear colour";
  // The sum of the channels is 255, so the floor must stay below 245 to count as darker.
  const int background = 51 + 76 + 128;
  EXPECT_TRUE(floorInterior([&](int x, int y) { return p.Sum(x, y) < background - 10; }))
      << "the floor is darker than the default background";
  EXPECT_GT(differing(p, axLeft, axBottom, axRight, axTop), 0) << "grid and arrows";

  // The default background has a mean of about 0.33 and gets a darker floor. A mean of 0.5 sits on
  // the border between the two cases and must give a lighter one: a sum above 383 + 10.
  c->GetBackgroundColour()[0] = 0.4f;
  c->GetBackgroundColour()[1] = 0.5f;
  c->GetBackgroundColour()[2] = 0.6f;  // mean exactly 0.5
  p = RenderAndRead(c);
  ASSERT_TRUE(p.Near(kW - 5, kH - 5, 102, 128, 153));
  EXPECT_TRUE(floorInterior([&](int x, int y) { return p.Sum(x, y) > 102 + 128 + 153 + 10; }))
      << "the floor is lighter than a background of mean 0.5";
  // Brings back the default background, which differing and the checks below compare against.
  c->ResetSceneDefaults();
  c->ResetView();  // the camera reset leaves the aspect at 1 until the viewport is set again
  c->showOrientationAxes = false;

  for (int type : {1, 2, 5}) {
    SCOPED_TRACE(testing::Message() << "plane type " << type);
    c->plane.type = type;
    // p is declared outside the loop on purpose: after the last round it holds the image of type
    // 5, which the checks after the loop go on to read.
    p = RenderAndRead(c);
    EXPECT_TRUE(floorInterior([&](int x, int y) { return p.Near(x, y, 51, 76, 128); }))
        << "no floor at " << fx << ", " << fy;
  }
  // Type 5: no grid anywhere on the floor around the sample, the origin arrows still drawn.
  EXPECT_EQ(differing(p, fx - 30, fy - 20, fx + 30, fy + 20), 0);
  EXPECT_GT(differing(p, axLeft, axBottom, axRight, axTop), 0) << "origin arrows";
  // Type 5 is still set, so there is no grid in the box and the arrows are the only thing that
  // could be counted. A size of zero or less must draw none.
  for (float size : {0.0f, -1.0f}) {
    c->plane.axisSize = size;
    p = RenderAndRead(c);
    EXPECT_EQ(differing(p, axLeft, axBottom, axRight, axTop), 0) << "axis size " << size;
  }
  // The size goes back to 0.5 first, so that an empty box can only be due to showAxis.
  c->plane.axisSize = 0.5f;
  c->plane.showAxis = false;
  p = RenderAndRead(c);
  EXPECT_EQ(differing(p, axLeft, axBottom, axRight, axTop), 0) << "origin axes off";

  // The gizmo alone: inside the lower-left square of side 3h/20, everything else the clear colour.
  c->plane.visible = false;
  c->showOrientationAxes = true;
  p = RenderAndRead(c);
  SaveScreenshot(p, "canvas3d_gizmo");
  // Integer division gives 3 x 256 / 20 = 38, so the square covers pixels 0 to 37 both ways.
  const int side = 3 * kH / 20;
  EXPECT_GT(differing(p, 0, 0, side - 1, side - 1), 0) << "the gizmo is drawn";
  // The square is part of the window, so equal counts mean that no pixel outside it differs from
  // the background.
  EXPECT_EQ(differing(p, 0, 0, kW - 1, kH - 1), differing(p, 0, 0, side - 1, side - 1))
      << "nothing outside the gizmo's square";
}

TEST(Canvas3DWindow, ModeSettersLeaveTheirGLStateAndFontSizeReplacesTheFont) {
  CanvasFrame f(200, 150, true);
  TestCanvas* c = f.canvas;
  // The setters and the queries both act on the current context, so it has to be this canvas's own
  // throughout the test.
  ASSERT_TRUE(c->MakeCurrent());
  CanvasModeFlags& m = *c->GetInitializedFlag();
  const auto polygonMode = [] {
    // GL reports two polygon modes, front and back, so the array needs two elements; returning one
    // is enough once they are known to agree.
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], modes[1]) << "front and back";
    return modes[0];
  };
  const auto shadeModel = [] {
    GLint model;
    glGetIntegerv(GL_SHADE_MODEL, &model);
    return model;
  };
  const auto fogMode = [] {
    GLint mode;
    glGetIntegerv(GL_FOG_MODE, &mode);
    return mode;
  };

  const struct {
    bool wireframe, smooth, cull;
    GLint polygon, shade;
  } renderModes[] = {{false, true, false, GL_FILL, GL_SMOOTH},
                     {false, false, true, GL_FILL, GL_FLAT},
                     {true, true, false, GL_LINE, GL_SMOOTH},
                     {true, false, true, GL_LINE, GL_FLAT}};
  for (const auto& r : renderModes) {
    SCOPED_TRACE(testing::Message() << "ApplyRenderMode wireframe " << r.wireframe << " smooth "
                                    << r.smooth << " cull " << r.cull);
    // The flags are ordered initialised, smooth, wireframe, cull, while a table row starts with
    // wireframe, hence the change of order. The first stays true since the canvas has already been
    // painted.
    m = {true, r.smooth, r.wireframe, r.cull};
    c->ApplyRenderMode();
    EXPECT_EQ(polygonMode(), r.polygon);
    EXPECT_EQ(shadeModel(), r.shade);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), r.cull);
    // Line smoothing is checked only where it must be on; the rows without smoothing make no claim
    // about it.
    if (r.smooth) {
      EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    }
  }

  // Fog by mode; a mode past the table keeps the GL fog mode it finds.
  const struct {
    int mode;
    bool enabled;
    GLint glMode;
  } fogs[] = {{-1, false, GL_EXP},
              {0, true, GL_EXP},
              {1, true, GL_EXP2},
              {2, true, GL_LINEAR},
              {7, true, GL_EXP2}};
  m = {true, true, false, false};
  for (const auto& fog : fogs) {
    SCOPED_TRACE(testing::Message() << "fog mode " << fog.mode);
    // GL_EXP as the starting mode makes the change to GL_EXP2 and GL_LINEAR visible. Mode 7 starts
    // from GL_EXP2 instead, so that keeping the mode can be told from falling back to GL_EXP.
    glFogi(GL_FOG_MODE, fog.mode == 7 ? GL_EXP2 : GL_EXP);
    c->fogMode = fog.mode;
    c->ApplyFogAndShading();
    EXPECT_EQ(glIsEnabled(GL_FOG), fog.enabled);
    EXPECT_EQ(fogMode(), fog.glMode);
  }
  c->fogMode = -1;

  // Solid: lighting on, flat without smoothing and back faces named for culling; wireframe leaves
  // lighting as it was.
  m = {true, false, false, false};
  // Front faces and no lighting are the opposite of what is expected, so both results must come
  // from ApplyFogAndShading and not from an earlier state.
  glCullFace(GL_FRONT);
  c->SetLighting(false);
  c->ApplyFogAndShading();
  EXPECT_EQ(shadeModel(), GL_FLAT);
  GLint cullFace;
  glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
  EXPECT_EQ(cullFace, GL_BACK);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  m.smooth = true;
  // Culling is switched on by hand because the flags ask for none: the call has to turn it off,
  // not merely leave it.
  glEnable(GL_CULL_FACE);
  c->ApplyFogAndShading();
  EXPECT_EQ(shadeModel(), GL_SMOOTH);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

  c->SetLighting(false);
  for (GLenum cap : {GL_LIGHT0, GL_LIGHT1, GL_LIGHTING}) EXPECT_FALSE(glIsEnabled(cap)) << cap;
  c->SetWireframe(true);
  EXPECT_TRUE(c->GetWireframe());
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "wireframe shading leaves lighting alone";
  EXPECT_EQ(shadeModel(), GL_SMOOTH);
  // Changing the flag makes no GL call by itself; SetWireframe(false) then applies it, giving flat
  // shading, and turns the lights back on.
  m.smooth = false;
  c->SetWireframe(false);
  EXPECT_FALSE(c->GetWireframe());
  EXPECT_EQ(shadeModel(), GL_FLAT);
  for (GLenum cap : {GL_LIGHT0, GL_LIGHT1, GL_LIGHTING}) EXPECT_TRUE(glIsEnabled(cap)) << cap;

  BitmapFont* before = c->font;
  ASSERT_NE(before, nullptr);
  // A refused size must leave both the font and the stored size untouched, so the old pointer is
  // still valid afterwards.
  EXPECT_FALSE(c->SetFontSize(0));
  EXPECT_EQ(c->font, before);
  EXPECT_EQ(c->GetFontSize(), 20);
  EXPECT_TRUE(c->SetFontSize(12));
  ASSERT_NE(c->font, nullptr);
  // The new font is recognised by its height and not by its address, since memory freed by the old
  // one may be used again.
  EXPECT_EQ(c->font->height, 12);
  EXPECT_EQ(CurrentBitmapFont, c->font);
  EXPECT_EQ(c->GetFontSize(), 12);
}
