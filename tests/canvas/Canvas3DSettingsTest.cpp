// The canvas's look under "/3DCanvas" in a local configuration file: the keys in their order and
// spelling, numbers as C-locale text, a round trip into a fresh canvas, and what loading keeps.
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CanvasTestSupport.h"
#include "ConfigFile.h"
#include "GLTestContext.h"

using namespace canvastest;

namespace {

// Every value away from its default, with distinct numbers.
void SetDistinctValues(TestCanvas* c) {
  // GetInitializedFlag hands out the whole set of mode flags, so writing through this reference
  // changes the canvas itself. The initialised flag is left as it is.
  CanvasModeFlags& m = *c->GetInitializedFlag();
  m.smooth = false;
  m.wireframe = true;
  c->renderWidth = 641;
  c->renderHeight = 481;
  c->orientation = 3;
  CanvasLight* lights = c->GetLights(nullptr);
  // Light l, component i gets position 1.5 + 10l + i and colour 0.125(l + 1) + 0.25i, so light 1
  // has 13.5 and 0.75 at component 2. The fourth components are set too, although the saved text
  // leaves them out.
  for (int l = 0; l < 2; ++l)
    for (int i = 0; i < 4; ++i) {
      lights[l].position[i] = 1.5f + l * 10 + i;
      lights[l].diffuse[i] = 0.125f * (l + 1) + 0.25f * i;
    }
  float* bg = c->GetBackgroundColour();
  bg[0] = 0.25f, bg[1] = 0.5f, bg[2] = 0.75f, bg[3] = 0.5f;
  GroundPlaneSettings& p = *c->GetPlaneColour();
  // Tenths have no exact float form, yet the saved text must read 0.1, 0.2 and 0.3, so writing
  // every digit of the float would fail the comparison.
  p.colour[0] = 0.1f, p.colour[1] = 0.2f, p.colour[2] = 0.3f, p.colour[3] = 0.25f;
  p.position[0] = -1.25f, p.position[1] = 2.5f, p.position[2] = 0.75f;
  p.size = 6.5f;
  p.type = 2;
  p.divisions = 7;
  p.visible = false;
  p.showAxis = false;
  p.autoCalc = false;
  p.axisSize = 0.75f;
}

}  // namespace

TEST(Canvas3DSettings, SaveWritesTheKeysInOrderAndAFreshCanvasLoadsThemBack) {
  ASSERT_TRUE(gltest::MakeCurrent());
  CanvasFrame f(200, 150, false);
  SetDistinctValues(f.canvas);
  ConfigFile file;
  {
    // The inner scope lets go of the config before the text is read, so the comparison sees what
    // remains once saving is over.
    auto config = file.Open();
    config->SetPath("/elsewhere");  // the keys are absolute
    f.canvas->SaveSettings(config.get());
  }
  // The whole text is compared, so a key added, dropped, moved or respelt fails here, as does a
  // number in another format. The light colours come from diffuse.
  const std::string expected =
      "[3DCanvas]\n"
      "smooth=0\n"
      "wire=1\n"
      "render_w=641\n"
      "render_h=481\n"
      "orientation=3\n"
      "light_0_position_0=1.5\n"
      "light_0_position_1=2.5\n"
      "light_0_position_2=3.5\n"
      "light_0_color_0=0.125\n"
      "light_0_color_1=0.375\n"
      "light_0_color_2=0.625\n"
      "light_1_position_0=11.5\n"
      "light_1_position_1=12.5\n"
      "light_1_position_2=13.5\n"
      "light_1_color_0=0.25\n"
      "light_1_color_1=0.5\n"
      "light_1_color_2=0.75\n"
      "background_color_0=0.25\n"
      "background_color_1=0.5\n"
      "background_color_2=0.75\n"
      "plane_color_0=0.1\n"
      "plane_color_1=0.2\n"
      "plane_color_2=0.3\n"
      "plane_position_0=-1.25\n"
      "plane_position_1=2.5\n"
      "plane_position_2=0.75\n"
      "plane_size=6.5\n"
      "plane_type=2\n"
      "plane_grid=7\n"
      "plane_visble=0\n"
      "plane_show_axis=0\n"
      "plane_auto_calc=0\n"
      "plane_axis_size=0.75\n";
  EXPECT_EQ(file.Text(), expected);

  // A decimal-comma locale changes nothing in the text (where such a locale exists).
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    {
      // Saving again into the same file must give the identical text; a number formatted by the
      // locale would turn 1.5 into 1,5.
      auto config = file.Open();
      f.canvas->SaveSettings(config.get());
    }
    // The locale belongs to the whole process, so C is put back before the load below and the
    // tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(file.Text(), expected) << "under de_DE.UTF-8";
  }

  // The new canvas differs in size from the saved render size, so 641 x 481 can only come from the
  // file, not from its own window.
  CanvasFrame fresh(120, 90, false);
  TestCanvas* c = fresh.canvas;
  CanvasLight* lights = c->GetLights(nullptr);
  lights[0].position[3] = 0.5f;  // w and alpha are not stored: they keep the canvas's values
  lights[1].diffuse[3] = 0.25f;
  c->GetBackgroundColour()[3] = 0.75f;
  {
    auto config = file.Open();
    c->LoadSettings(config.get());
  }
  const CanvasModeFlags& m = *c->GetInitializedFlag();
  EXPECT_FALSE(m.smooth);
  EXPECT_TRUE(m.wireframe);
  EXPECT_EQ(c->renderWidth, 641);
  EXPECT_EQ(c->renderHeight, 481);
  EXPECT_EQ(c->orientation, 3);
  for (int l = 0; l < 2; ++l)
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(lights[l].position[i], 1.5f + l * 10 + i) << l << " " << i;
      EXPECT_FLOAT_EQ(lights[l].diffuse[i], 0.125f * (l + 1) + 0.25f * i) << l << " " << i;
    }
  // Two of these were set just before the load, the other two are construction defaults. Values of
  // the saved canvas, such as 4.5 for the w of light 0, must not turn up.
  EXPECT_FLOAT_EQ(lights[0].position[3], 0.5f);
  EXPECT_FLOAT_EQ(lights[1].position[3], 0);
  EXPECT_FLOAT_EQ(lights[0].diffuse[3], 1);
  EXPECT_FLOAT_EQ(lights[1].diffuse[3], 0.25f);
  const float* bg = c->GetBackgroundColour();
  EXPECT_FLOAT_EQ(bg[0], 0.25f);
  EXPECT_FLOAT_EQ(bg[1], 0.5f);
  EXPECT_FLOAT_EQ(bg[2], 0.75f);
  // This is the alpha set before the load, not the 0.5 of the saved canvas.
  EXPECT_FLOAT_EQ(bg[3], 0.75f);
  const GroundPlaneSettings& p = *c->GetPlaneColour();
  EXPECT_FLOAT_EQ(p.colour[0], 0.1f);
  EXPECT_FLOAT_EQ(p.colour[1], 0.2f);
  EXPECT_FLOAT_EQ(p.colour[2], 0.3f);
  EXPECT_FLOAT_EQ(p.colour[3], 1);
  EXPECT_FLOAT_EQ(p.position[0], -1.25f);
  EXPECT_FLOAT_EQ(p.position[1], 2.5f);
  EXPECT_FLOAT_EQ(p.position[2], 0.75f);
  EXPECT_FLOAT_EQ(p.size, 6.5f);
  EXPECT_EQ(p.type, 2);
  EXPECT_EQ(p.divisions, 7);
  EXPECT_FALSE(p.visible);
  EXPECT_FALSE(p.showAxis);
  EXPECT_FALSE(p.autoCalc);
  EXPECT_FLOAT_EQ(p.axisSize, 0.75f);
}

TEST(Canvas3DSettings, LoadingKeepsWhatIsMissingMendsThePlaneSizeAndRecordsDefaults) {
  ASSERT_TRUE(gltest::MakeCurrent());
  CanvasFrame f(200, 150, false);
  TestCanvas* c = f.canvas;
  // Starting away from the defaults shows up a load that falls back to built-in values instead of
  // the canvas's own.
  SetDistinctValues(c);

  // An empty store keeps every value.
  ConfigFile empty;
  {
    auto config = empty.Open();
    // With recording on, wx writes the default of a missing key into the store as it is read, and
    // the file would not stay empty.
    config->SetRecordDefaults(false);
    c->LoadSettings(config.get());
  }
  // This canvas gets the same values but never loads. Comparing the two saved texts checks every
  // stored value at once, though not the alphas and w components, which are not saved.
  CanvasFrame reference(200, 150, false);
  SetDistinctValues(reference.canvas);
  ConfigFile a, b;
  {
    auto config = a.Open();
    c->SaveSettings(config.get());
  }
  {
    auto config = b.Open();
    reference.canvas->SaveSettings(config.get());
  }
  EXPECT_EQ(a.Text(), b.Text()) << "loading from an empty store changed a value";
  EXPECT_EQ(empty.Text(), "") << "nothing is recorded without recording defaults";

  // Recording defaults: the integer keys read with a default appear with the canvas's values.
  ConfigFile recorded;
  {
    auto config = recorded.Open();
    config->SetRecordDefaults(true);
    c->LoadSettings(config.get());
  }
  const std::string text = recorded.Text();
  for (const char* line : {"render_h=481\n", "plane_type=2\n", "plane_grid=7\n", "plane_visble=0\n",
                           "plane_show_axis=0\n", "plane_auto_calc=0\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  // The group header comes first, so each key follows a newline; searching with it matches whole
  // keys only. These keys are read without being recorded, so render_w is absent while render_h is
  // present.
  for (const char* key : {"smooth=", "wire=", "render_w=", "orientation="})
    EXPECT_EQ(text.find(std::string("\n") + key), std::string::npos) << key << " in\n" << text;

  // A non-positive plane size loads as 1; an axis size of 0 is taken as read.
  ConfigFile edge;
  {
    auto config = edge.Open();
    // Both values are written as text, the form in which the canvas stores its numbers. They
    // replace 6.5 and 0.75 held by the canvas, so an ignored key would show.
    config->Write("/3DCanvas/plane_size", "-2");
    config->Write("/3DCanvas/plane_axis_size", "0");
  }
  {
    auto config = edge.Open();
    c->LoadSettings(config.get());
  }
  EXPECT_FLOAT_EQ(c->GetPlaneColour()->size, 1);
  EXPECT_FLOAT_EQ(c->GetPlaneColour()->axisSize, 0);

  c->LoadSettings(nullptr);  // nothing to read from: nothing changes
  c->SaveSettings(nullptr);
  EXPECT_FLOAT_EQ(c->GetPlaneColour()->size, 1);
}
