// Shader programs kept for the context current: one built a key, a failed one left failed, a
// few at most, and built again in another context, where those of the first are not freed.
#define GL_GLEXT_PROTOTYPES
#include "OpenGL/ContextPrograms.h"

#include <GL/glext.h>
#include <gtest/gtest.h>
// After gtest: X's headers define None and Bool.
#include <GL/glx.h>

#include <map>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "OpenGL/GLCapabilities.h"

namespace {

using ContextProgramsTest = gltest::GLTest;

// A program whose fragment shader paints the colour of its uniform; a key of {-1} gives a
// fragment shader that does not compile.
ContextPrograms::Sources Write(const std::vector<int>& key,
                               std::map<std::vector<int>, int>* asked) {
  ++(*asked)[key];
  const std::string vertex = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
  if (key == std::vector<int>{-1}) return {vertex, "#version 120\nvoid main() { nonsense; }\n"};
  return {vertex, "#version 120\nuniform vec4 paint;\nvoid main() { gl_FragColor = paint * " +
                      std::to_string(key.size()) + ".0; }\n"};
}

bool Shading() {
  return GLCapabilities::ShadingLanguageVersion() >= 120;
}

TEST_F(ContextProgramsTest, BuildsAProgramOnceAKeyAndLeavesAFailedOneFailed) {
  if (!Shading()) GTEST_SKIP() << "the GL of the test display compiles no shading language 1.20";
  std::map<std::vector<int>, int> asked;
  ContextPrograms programs(120, 3, {"paint", "absent"},
                           [&](const std::vector<int>& key) { return Write(key, &asked); });
  ASSERT_TRUE(programs.Ready());
  const ContextPrograms::Program* one = programs.Find({1});
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(glIsProgram(one->name));
  ASSERT_EQ(one->uniforms.size(), 2u);
  EXPECT_GE(one->uniforms[0], 0);
  EXPECT_EQ(one->uniforms[1], -1);
  EXPECT_EQ(programs.Find({1}), one);
  const ContextPrograms::Program* two = programs.Find({1, 2});
  ASSERT_NE(two, nullptr);
  EXPECT_NE(two->name, one->name);
  EXPECT_EQ(programs.Find({-1}), nullptr);
  EXPECT_EQ(programs.Find({-1}), nullptr);
  // The three kept are the most: a fourth key gets none, the first three stay.
  EXPECT_EQ(programs.Find({4, 4, 4}), nullptr);
  EXPECT_TRUE(programs.Ready());
  EXPECT_EQ(programs.Find({1}), one);
  EXPECT_EQ(programs.Find({1, 2}), two);
  EXPECT_EQ(asked, (std::map<std::vector<int>, int>{{{1}, 1}, {{1, 2}, 1}, {{-1}, 1}}));

  // What the program draws is its own source's.
  const std::vector<gltest::Rgba> image = gltest::RenderPixels([&] {
    glUseProgram(two->name);
    glUniform4f(two->uniforms[0], 0.25f, 0.5f, 0, 1);
    glRectf(-1, -1, 1, 1);
    glUseProgram(0);
  });
  const gltest::Rgba middle = gltest::PixelAt(image, gltest::kWidth / 2, gltest::kHeight / 2);
  EXPECT_NEAR(middle.r, 128, 1);
  EXPECT_NEAR(middle.g, 255, 1);
}

TEST_F(ContextProgramsTest, AContextOfTooOldAShadingLanguageOrNoneIsNotReady) {
  ContextPrograms programs(9900, 8, {},
                           [](const std::vector<int>&) { return ContextPrograms::Sources{}; });
  EXPECT_FALSE(programs.Ready());
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  const GLXContext context = glXGetCurrentContext();
  ASSERT_TRUE(glXMakeContextCurrent(display, None, None, nullptr));
  ContextPrograms none(120, 8, {},
                       [](const std::vector<int>&) { return ContextPrograms::Sources{}; });
  EXPECT_FALSE(none.Ready());
  ASSERT_TRUE(glXMakeContextCurrent(display, drawable, drawable, context));
}

// A second context on the test's drawable, sharing no objects with the first. Made once and
// kept, as the test context is.
GLXContext SecondContext() {
  static GLXContext second = [] {
    Display* display = glXGetCurrentDisplay();
    int id = 0;
    glXQueryContext(display, glXGetCurrentContext(), GLX_FBCONFIG_ID, &id);
    const int attributes[] = {GLX_FBCONFIG_ID, id, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    GLXContext made = count > 0
                          ? glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True)
                          : nullptr;
    if (configs) XFree(configs);
    return made;
  }();
  return second;
}

TEST_F(ContextProgramsTest, AnotherContextGetsItsOwnProgramsAndFreesNoneOfTheFirsts) {
  if (!Shading()) GTEST_SKIP() << "the GL of the test display compiles no shading language 1.20";
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  const GLXContext first = glXGetCurrentContext();
  const GLXContext second = SecondContext();
  ASSERT_NE(second, nullptr);
  std::map<std::vector<int>, int> asked;
  GLuint firstName = 0;
  {
    ContextPrograms programs(120, 8, {"paint"},
                             [&](const std::vector<int>& key) { return Write(key, &asked); });
    ASSERT_TRUE(programs.Ready());
    const ContextPrograms::Program* there = programs.Find({1});
    ASSERT_NE(there, nullptr);
    firstName = there->name;

    ASSERT_TRUE(glXMakeContextCurrent(display, drawable, drawable, second));
    ASSERT_TRUE(programs.Ready());
    const ContextPrograms::Program* here = programs.Find({1});
    ASSERT_NE(here, nullptr);
    EXPECT_TRUE(glIsProgram(here->name));
    EXPECT_EQ(asked[{1}], 2);
    // Destroyed with the second context current: the first context's program is not freed.
  }
  ASSERT_TRUE(glXMakeContextCurrent(display, drawable, drawable, first));
  EXPECT_TRUE(glIsProgram(firstName));
  glDeleteProgram(firstName);
}

}  // namespace
