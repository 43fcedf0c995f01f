// The motion view's construction, loading by file name, first camera placement and its list of
// added shapes.
#include <wx/tglbtn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>

#include "MotionViewSupport.h"
#include "shape/trial/ShapeC3D.h"

using namespace motionview_test;

namespace {

TEST(MotionViewScene, ButtonsAndTheSaveSwitchOfTheConfiguration) {
  Scratch folder;
  ScratchConfig installed(folder);
  wxConfigBase::Get()->Write("/3DCanvas/render_w", 640);
  auto* frame = new RecordingFrame;
  {
    // Without the switch the canvas keys stay unread.
    auto* view = new TestView(frame);
    EXPECT_FALSE(view->saveConfig);
    EXPECT_NE(view->renderWidth, 640);
    const char* labels[] = {"D", "T", "R", "Z", "M"};
    int right = 0;
    for (int mode = 0; mode < kCursorModeCount; ++mode) {
      wxToggleButton* button = view->cursorButtons[mode];
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->GetId(), 6000 + mode);
      EXPECT_EQ(button->GetLabel(), labels[mode]);
      EXPECT_EQ(button->GetName(), "check");
      EXPECT_EQ(button->GetPosition().x, right) << labels[mode];
      right = button->GetPosition().x + button->GetSize().x;
      EXPECT_EQ(button->GetValue(), mode == 0);
    }
    // A button's toggle event sets its mode; modes out of range select 0.
    wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, 6003);
    view->cursorButtons[3]->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(view->GetCursorMode(), 3);
    EXPECT_TRUE(view->cursorButtons[3]->GetValue());
    EXPECT_FALSE(view->cursorButtons[0]->GetValue());
    view->SetCursorMode(7);
    EXPECT_EQ(view->GetCursorMode(), 0);
    view->Destroy();
  }
  wxConfigBase::Get()->Write("/GLcanvas/save_config", true);
  auto* view = new TestView(frame);
  EXPECT_TRUE(view->saveConfig);
  EXPECT_EQ(view->renderWidth, 640);
  EXPECT_FALSE(view->FindShape(""));
  EXPECT_FALSE(view->Undo());
  frame->Destroy();
}

TEST(MotionViewScene, FileNamesChooseTheirFormat) {
  Scratch folder;
  ScratchConfig installed(folder);
  auto* frame = new RecordingFrame;
  auto* view = new TestView(frame);
  struct Case {
    const char* name;
    bool taken;  // a format takes the name, whose missing file it then cannot load
  };
  const Case cases[] = {
      {"walk.C3D", true},  {"walk.Trc", true}, {"c#walk", true},
      {"C#walk", false},   {"c#x.dat", true},  {"a.DXF.GZ", true},
      {"a.obj.gz", false}, {"a.shl.GZ", true}, {"a.unknown", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = folder.File(c.name);
    LogCapture log;
    EXPECT_EQ(view->LoadShape(name, 0, false), nullptr);
    const std::string unable = "Unable to load : " + name;
    bool logged = false;
    for (const std::string& line : log.errors) logged = logged || line.rfind(unable, 0) == 0;
    EXPECT_EQ(logged, c.taken);
    if (!c.taken) {
      EXPECT_TRUE(log.errors.empty());
    }
  }
  // A refused main load says so once, with the reader's reason, and leaves no scene; only a name
  // no format takes is "not supported".
  ASSERT_TRUE(WriteTrial(folder.File("kept.c3d"), TrialRecipe()));
  ASSERT_TRUE(view->LoadShapeAndMotion(folder.File("kept.c3d"), 0));
  {
    LogCapture log;
    EXPECT_FALSE(view->LoadShapeAndMotion(folder.File("walk.c3d"), 0));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Unable to load : " + folder.File("walk.c3d") +
                                 "\nwalk.c3d: Unable to open the file: No such file or directory");
    EXPECT_EQ(view->GetMainShape(), nullptr);
    EXPECT_EQ(view->GetFileName(), "");
  }
  LogCapture log;
  EXPECT_FALSE(view->LoadShapeAndMotion(folder.File("a.unknown"), 0));
  EXPECT_EQ(log.errors,
            std::vector<std::string>{"Format not supported : " + folder.File("a.unknown")});
  frame->Destroy();
}

// A text file named .c3d is said to be no C3D file, not a truncated one; a BVH file that does
// not parse gives the reader's reason and line in the message, whatever bytes the file holds.
TEST(MotionViewScene, RefusalsSayWhatTheFileIs) {
  Scratch folder;
  ScratchConfig installed(folder);
  auto* frame = new RecordingFrame;
  auto* view = new TestView(frame);
  const struct {
    const char* name;
    const char* text;
    const char* reason;
  } cases[] = {
      {"text.c3d", "frame,x,y,z\n1,0.1,0.2,0.3\n", "text.c3d: Not a C3D file"},
      {"bad.bvh", "HIERARCHY\nROOT hip\n{\nOFFSET 0 0\n", "bad.bvh: Parse error at line"},
      // A byte that is not UTF-8 in the number: the reason still names the line and the word.
      {"latin.bvh", "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 1\xb5\n",
       "latin.bvh: Parse error at line 4: \"1\\265\" cannot be converted to double"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(c.name);
    std::ofstream(path) << c.text;
    LogCapture log;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(view->LoadShapeAndMotion(path, 0));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].rfind("Unable to load : " + path + "\n" + c.reason, 0), 0u)
        << log.errors[0];
  }
  frame->Destroy();
}

// What the reader says of a damaged file reaches the message and the Log page (the standard
// output while the window holds it); the reader itself prints nothing.
TEST(MotionViewScene, DamagedFilesCarryTheReadersReason) {
  Scratch folder;
  ScratchConfig installed(folder);
  auto* frame = new RecordingFrame;
  auto* view = new TestView(frame);
  const std::string empty = folder.File("empty.c3d"), cut = folder.File("cut.c3d"),
                    header = folder.File("header.c3d");
  std::fclose(std::fopen(empty.c_str(), "wb"));
  ASSERT_TRUE(WriteTrial(cut, TrialRecipe()));
  ASSERT_TRUE(WriteTrial(header, TrialRecipe()));
  const auto size = std::filesystem::file_size(cut);
  std::filesystem::resize_file(cut, size - 6);  // inside the last frame
  std::filesystem::resize_file(header, 300);    // inside the header
  for (const std::string& path : {empty, header, cut}) {
    SCOPED_TRACE(path);
    LogCapture log;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(view->LoadShapeAndMotion(path, 0));
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(log.errors.size(), 1u);
    const std::string& text = log.errors[0];
    const std::string name = std::filesystem::path(path).filename().string();
    // The path, then the reader's own line naming the file and a reason of its own.
    const std::string opening = "Unable to load : " + path + "\n" + name + ": ";
    EXPECT_EQ(text.rfind(opening, 0), 0u) << text;
    EXPECT_GT(text.size(), opening.size() + 5) << text;
    EXPECT_EQ(printed, text + "\n");
  }
  // A file cut between whole frames loads what it holds, with the reader's words as a warning.
  WriteTrial(cut, TrialRecipe());
  bool partial = false;
  for (std::uintmax_t shorter = 4; shorter < size / 2 && !partial; shorter += 4) {
    WriteTrial(cut, TrialRecipe());
    std::filesystem::resize_file(cut, size - shorter);
    LogCapture log;
    testing::internal::CaptureStdout();
    const bool loaded = view->LoadShapeAndMotion(cut, 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (!loaded) continue;
    partial = true;
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(log.warnings[0].rfind("cut.c3d: ", 0), 0u) << log.warnings[0];
    EXPECT_NE(printed.find(log.warnings[0] + "\n"), std::string::npos) << printed;
  }
  EXPECT_TRUE(partial);
  frame->Destroy();
}

TEST(MotionViewScene, AddedShapesTakeFreeIdsAndAreFoundWhateverTheCase) {
  Scratch folder;
  ScratchConfig installed(folder);
  for (const char* name : {"main.c3d", "a.c3d", "b.c3d", "c.c3d", "d.c3d"})
    ASSERT_TRUE(WriteTrial(folder.File(name), TrialRecipe()));
  auto* frame = new RecordingFrame;
  auto* view = new TestView(frame);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(view->LoadShapeAndMotion(folder.File("main.c3d"), 0));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Loading " + folder.File("main.c3d") + "\n"), std::string::npos);
  EXPECT_EQ(view->GetMainShape()->GetId(), 0);

  for (const char* name : {"a.c3d", "b.c3d", "c.c3d"})
    ASSERT_TRUE(view->AddShape(folder.File(name), 0));
  ASSERT_EQ(view->GetShapeCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view->GetShape(i)->GetId(), 1000 * (i + 1));
  EXPECT_EQ(view->GetShape(3), nullptr);
  EXPECT_EQ(view->GetShape(-1), nullptr);

  EXPECT_EQ(view->FindShape(folder.File("b.C3D")), view->GetShape(1));
  EXPECT_TRUE(view->RemoveShape(folder.File("B.c3d")));
  EXPECT_FALSE(view->RemoveShape(folder.File("b.c3d")));
  EXPECT_FALSE(view->RemoveShape(folder.File("main.c3d")));  // the main shape stays
  ASSERT_TRUE(view->AddShape(folder.File("d.c3d"), 0));
  // The freed id comes back, so no two shapes share one.
  EXPECT_EQ(view->GetShape(2)->GetId(), 2000);

  // The main file in another case is shown already.
  EXPECT_TRUE(view->AddShape(folder.File("MAIN.C3D"), 0));
  EXPECT_EQ(view->GetShapeCount(), 3);
  EXPECT_EQ(view->FindShape(folder.File("Main.c3d")), view->GetMainShape());
  EXPECT_FALSE(view->Undo());

  // A view that holds 99 added shapes refuses the next: its id would name a body-model part.
  while (view->GetShapeCount() < 99) {
    auto* shape = new object3D;
    shape->SetId(1000 * (view->GetShapeCount() + 1));
    view->shapes.push_back(shape);
  }
  for (int i = 0; i < 99; ++i) view->shapes[i]->SetId(1000 * (i + 1));
  LogCapture log;
  EXPECT_FALSE(view->AddShape(folder.File("b.c3d"), 0));
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(view->GetShapeCount(), 99);
  frame->Destroy();
}

// The first camera looks at the box of every marker of every frame, from the side the screen X
// names, far enough for all of it to be in view: wherever the trial stands (the origin plays no
// part), whatever its unit and vertical axis. The ground plane lies under the lowest marker.
TEST(MotionViewScene, FirstCameraFramesEveryMarkerOfEveryFrame) {
  Scratch folder;
  ScratchConfig installed(folder);
  auto* frame = new RecordingFrame;
  auto* view = new TestView(frame);
  view->SetClientSize(400, 300);
  // Five markers 4 m along X and 3 m across from the origin, walking 2 m along X; the body's
  // "up" is the third coordinate.
  const auto walker = [](int p, int f, int d) {
    const double base[3] = {4000 + 100.0 * f, -3000 + 80.0 * p, 200 + 350.0 * p};
    return base[d];
  };
  struct Case {
    const char* yScreen;
    const char* xScreen;
    // Drawn position of the stored (x, y, z): the vertical axis becomes Z.
    std::function<std::array<double, 3>(double, double, double)> drawn;
  };
  const Case cases[] = {
      {"", "",
       [](double x, double y, double z) {
         return std::array<double, 3>{x, y, z};
       }},
      {"", "-Y",
       [](double x, double y, double z) {
         return std::array<double, 3>{x, y, z};
       }},
      {"+Y", "+X",
       [](double x, double y, double z) {
         return std::array<double, 3>{x, -z, y};
       }},
      {"-Y", "-X",
       [](double x, double y, double z) {
         return std::array<double, 3>{x, z, -y};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Y " << c.yScreen << ", X " << c.xScreen);
    double eyes[2][3];
    for (int metres = 0; metres < 2; ++metres) {
      TrialRecipe recipe;
      recipe.markers = 5;
      recipe.frames = 20;
      recipe.xScreen = c.xScreen;
      recipe.yScreen = c.yScreen;
      const int stored[3] = {0, c.yScreen[0] ? 2 : 1, c.yScreen[0] ? 1 : 2};
      recipe.sample = [&](int p, int f, int d) {
        return walker(p, f, stored[d]) / (metres ? 1000.0 : 1.0);
      };
      recipe.unit = metres ? "m" : "mm";
      const std::string path = folder.File("walker.c3d");
      ASSERT_TRUE(WriteTrial(path, recipe));
      ASSERT_TRUE(view->LoadShapeAndMotion(path, 0));
      view->camera.GetEyeDouble(&eyes[metres][0], &eyes[metres][1], &eyes[metres][2]);
      const double* e = eyes[metres];
      const double toCentre[3] = {view->centre.x - e[0], view->centre.y - e[1],
                                  view->centre.z - e[2]};
      // Seen from the side the screen X names: the eye lies off the centre along that axis.
      const std::string x = c.xScreen;
      const int axis = x.size() == 2 && x[1] == 'Y' ? 1 : 0;
      const double sign = x.size() == 2 && x[0] == '-' ? -1 : 1;
      EXPECT_LT(sign * toCentre[axis], 0);
      EXPECT_LT(toCentre[2], 0);  // from above
      const double halfLens = view->camera.GetLens() * M_PI / 360;
      double lowest = HUGE_VAL;
      for (int p = 0; p < recipe.markers; ++p)
        for (int f = 0; f < recipe.frames; ++f) {
          const auto w =
              c.drawn(recipe.sample(p, f, 0), recipe.sample(p, f, 1), recipe.sample(p, f, 2));
          const double k = metres ? 1.0 : 1000.0;
          const double v[3] = {w[0] / k - e[0], w[1] / k - e[1], w[2] / k - e[2]};
          const double dot = v[0] * toCentre[0] + v[1] * toCentre[1] + v[2] * toCentre[2];
          const double cosine = dot / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) /
                                std::sqrt(toCentre[0] * toCentre[0] + toCentre[1] * toCentre[1] +
                                          toCentre[2] * toCentre[2]);
          EXPECT_GT(cosine, std::cos(halfLens)) << "marker " << p << " frame " << f;
          lowest = std::min(lowest, w[2] / k);
        }
      EXPECT_NEAR(view->plane.position[2], lowest + 0.015, 1e-3);
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(eyes[0][i], eyes[1][i], 1e-3);
  }
  frame->Destroy();
}

}  // namespace
