// The motion view end to end on a published walk: loaded by its name, timed by its events and
// drawn where its markers are.
#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <cmath>
#include <filesystem>

#include "CanvasTestSupport.h"
#include "MotionViewSupport.h"
#include "shape/trial/ShapeC3D.h"

using namespace motionview_test;

namespace {

TEST(MotionViewSample, WalkLoadsPlaysToItsFirstEventAndShowsItsMarkers) {
  const std::filesystem::path original =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(original)) GTEST_SKIP() << "no sample data at " << original;
  Scratch folder;
  ScratchConfig installed(folder);
  const std::string path = folder.File("Eb015pi.c3d");
  std::filesystem::copy_file(original, path);

  auto* frame = new RecordingFrame;
  frame->SetClientSize(400, 300);
  auto* view = new TestView(frame, wxSize(400, 300));
  view->ShowButtons(false);
  ASSERT_TRUE(view->LoadShapeAndMotion(path, 0));
  auto* trial = dynamic_cast<shapeC3D*>(view->GetMainShape());
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(view->GetFrameCount(), 450);
  EXPECT_DOUBLE_EQ(view->GetFramePeriod(), 1.0 / 50);

  view->SetFrame(0, true);
  view->GoToNextEvent();
  EXPECT_NEAR(view->GetCurrentTime(), 2.72, 1e-9);
  EXPECT_NE(view->FormatTime().Find("RIC"), wxNOT_FOUND) << view->FormatTime();

  frame->Show();
  ASSERT_TRUE(canvastest::WaitFor([&] { return view->GetInitializedFlag()->initialised; }));
  ASSERT_TRUE(view->MakeCurrent());
  const int marker = trial->data->FindPoint("RFT1");
  ASSERT_GE(marker, 0);
  ASSERT_TRUE(trial->IsMarkerValid(marker, view->GetCurrentFrame()));
  view->Render();
  trial->UpdatePosition();

  // The marker's place on screen, under the trial's orientation (its vertical axis up).
  double axis[3] = {0, 0, 1}, angle = 0;
  TQuaternion orientation = trial->GetOrientation();
  orientation.GetAxisAngle(&axis[0], &axis[1], &axis[2], &angle);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glRotated(angle * 180 / M_PI, axis[0], axis[1], axis[2]);
  int x = 0, y = 0;
  const double* p = trial->markers[marker].position;
  canvastest::Project(p[0], p[1], p[2], &x, &y);
  glPopMatrix();
  const wxSize size = view->GetClientSize();
  ASSERT_TRUE(x >= 0 && x < size.x && y >= 0 && y < size.y) << x << ", " << y;

  canvastest::Pixels pixels;
  pixels.width = size.x;
  pixels.height = size.y;
  pixels.rgba.resize(size_t(size.x) * size.y * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
  canvastest::SaveScreenshot(pixels, "motion-view-walk");
  const float* background = view->GetBackgroundColour();
  EXPECT_FALSE(pixels.Near(x, y, int(background[0] * 255 + 0.5), int(background[1] * 255 + 0.5),
                           int(background[2] * 255 + 0.5), 8))
      << "background at the marker " << x << ", " << y;
  frame->Destroy();
}

}  // namespace
