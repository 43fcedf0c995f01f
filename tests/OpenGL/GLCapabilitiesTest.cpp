// The capability record on the test context, the split of the extension string, and the
// off-screen buffer rendered into and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "GLTestContext.h"
#include "OpenGL/GLCapabilities.h"
#include "OpenGL/OffscreenBuffer.h"

namespace {

using gltest::GLTest;

using GLCapabilitiesTest = GLTest;

// The expected renderer and version tie this test to Mesa's software rasteriser: on another driver
// these two checks fail although the record may be read correctly.
TEST_F(GLCapabilitiesTest, ReadsTheTestContext) {
  GLCapabilities caps;
  ASSERT_TRUE(caps.Read());
  EXPECT_FALSE(caps.vendor.empty());
  EXPECT_NE(caps.renderer.find("llvmpipe"), std::string::npos) << caps.renderer;
  // With a start position of 0, rfind tries only the front of the string, so this is a prefix
  // test: "4.5 ..." gives 0, while a "4.5" further in gives npos.
  EXPECT_EQ(caps.version.rfind("4.5", 0), 0u) << caps.version;
  ASSERT_FALSE(caps.extensions.empty());
  EXPECT_TRUE(std::is_sorted(caps.extensions.begin(), caps.extensions.end()));
  EXPECT_EQ(std::count(caps.extensions.begin(), caps.extensions.end(), ""), 0);
  EXPECT_TRUE(caps.HasExtension("GL_EXT_framebuffer_object"));
  // The pbuffer was asked for RGBA 8 and depth 24.
  EXPECT_EQ(caps.redBits, 8);
  EXPECT_EQ(caps.greenBits, 8);
  EXPECT_EQ(caps.blueBits, 8);
  EXPECT_EQ(caps.alphaBits, 8);
  EXPECT_GE(caps.depthBits, 24);
  // Minimums that OpenGL 1.x guarantees on every implementation.
  EXPECT_GE(caps.maxTextureSize, 64);
  EXPECT_GE(caps.maxLights, 8);
  EXPECT_GE(caps.maxAttribStackDepth, 16);
  EXPECT_GE(caps.maxModelviewStackDepth, 32);
  EXPECT_GE(caps.maxProjectionStackDepth, 2);
  EXPECT_GE(caps.maxClipPlanes, 6);
  EXPECT_GE(caps.maxTextureStackDepth, 2);
}

TEST(GLCapabilitiesSplit, RunsOfBlanksGiveNoEmptyEntry) {
  GLCapabilities caps;
  // The double blank and the trailing one would each give an empty entry in a plain split at every
  // blank. The names are out of order too, so the result shows the sorting: by character code 'E'
  // comes before 'a'.
  caps.SetExtensions("GL_b  GL_EXT_framebuffer_object GL_a ");
  EXPECT_EQ(caps.extensions,
            (std::vector<std::string>{"GL_EXT_framebuffer_object", "GL_a", "GL_b"}));
  EXPECT_TRUE(caps.HasExtension("GL_a"));
  EXPECT_TRUE(caps.HasExtension("GL_EXT_framebuffer_object"));
  EXPECT_FALSE(caps.HasExtension("GL_EXT_framebuffer"));  // a prefix only
  EXPECT_FALSE(caps.HasExtension("GL_EXT_framebuffer_objects"));
  EXPECT_FALSE(caps.HasExtension(""));
  EXPECT_FALSE(GLCapabilities().HasExtension("GL_a"));
}

using OffscreenBufferTest = GLTest;

// The fbo entry points are pointers shared by the tests below, and calling one before it is loaded
// would jump through null. That is why tests that use them assert InitFramebufferExtension first.
TEST_F(OffscreenBufferTest, LoadsEveryEntryPoint) {
  OffscreenBuffer buffer;
  ASSERT_TRUE(buffer.InitFramebufferExtension());
  EXPECT_TRUE(buffer.offscreenSupported);
  EXPECT_NE(fbo::glGenFramebuffersEXT, nullptr);
  EXPECT_NE(fbo::glIsRenderbufferEXT, nullptr);
  EXPECT_NE(fbo::glGenerateMipmapEXT, nullptr);
}

TEST_F(OffscreenBufferTest, RendersIntoTheTextureAndReadsBack) {
  OffscreenBuffer buffer;
  ASSERT_TRUE(buffer.InitFramebufferExtension());
  // The render size has to be set before the buffer is created, since creation takes the size of
  // its objects from it.
  buffer.renderWidth = 64;
  buffer.renderHeight = 32;
  buffer.CreateOffscreenBuffer();
  ASSERT_TRUE(buffer.offscreenComplete);
  EXPECT_EQ(buffer.offscreenWidth, 64);
  EXPECT_EQ(buffer.offscreenHeight, 32);
  ASSERT_NE(buffer.offscreenTexture, 0u);
  ASSERT_NE(buffer.offscreenFramebuffer, 0u);
  ASSERT_NE(buffer.offscreenDepthBuffer, 0u);
  EXPECT_TRUE(fbo::glIsRenderbufferEXT(buffer.offscreenDepthBuffer));

  // Starts at -1 so that a query that fails and writes nothing cannot pass for framebuffer 0.
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(bound, 0);  // framebuffer 0 again after creation

  fbo::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, buffer.offscreenFramebuffer);
  EXPECT_TRUE(buffer.CheckFramebufferStatus());
  // The viewport belongs to the context and does not follow the bound framebuffer, so it is set to
  // the target's own size.
  glViewport(0, 0, 64, 32);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(1, 0, 0);
  // With identity matrices x = 0 lands at (0 + 1) / 2 * 64 = 32, so columns 0 to 31 turn red and
  // the rest keep the blue of the clear. The pixels read at columns 10 and 50 lie on either side.
  glBegin(GL_QUADS);  // the left half of the target
  glVertex2f(-1, -1);
  glVertex2f(0, -1);
  glVertex2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  GLubyte left[4], right[4];
  glReadPixels(10, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
  glReadPixels(50, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
  fbo::glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 0);
  EXPECT_EQ(left[2], 0);
  EXPECT_EQ(right[0], 0);
  EXPECT_EQ(right[2], 255);

  // The texture holds what was rendered.
  std::vector<GLubyte> texels(64 * 32 * 4);
  glBindTexture(GL_TEXTURE_2D, buffer.offscreenTexture);
  // A row is 64 * 4 = 256 bytes, a multiple of any pack alignment, so the rows arrive without
  // padding and the vector's size is exact.
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  // Red byte of column 10 in row 16, the pixel read as left above: (16 * 64 + 10) * 4 = 4136.
  EXPECT_EQ(texels[(16 * 64 + 10) * 4], 255);

  // Deleting clears the names in the buffer, so they are copied first to ask GL afterwards whether
  // the objects themselves are gone.
  const GLuint texture = buffer.offscreenTexture, depth = buffer.offscreenDepthBuffer;
  buffer.DeleteOffscreenBuffer();
  EXPECT_EQ(buffer.offscreenTexture, 0u);
  EXPECT_EQ(buffer.offscreenFramebuffer, 0u);
  EXPECT_EQ(buffer.offscreenDepthBuffer, 0u);
  EXPECT_FALSE(buffer.offscreenComplete);
  EXPECT_FALSE(glIsTexture(texture));
  EXPECT_FALSE(fbo::glIsRenderbufferEXT(depth));
}

TEST_F(OffscreenBufferTest, UnsupportedMakesTheTextureOnly) {
  OffscreenBuffer buffer;  // InitFramebufferExtension not run: not supported
  buffer.renderWidth = 16;
  buffer.renderHeight = 16;
  buffer.CreateOffscreenBuffer();
  EXPECT_NE(buffer.offscreenTexture, 0u);
  // glIsTexture is core GL and needs no loaded entry point, so it can be called here without the
  // extension set up.
  EXPECT_TRUE(glIsTexture(buffer.offscreenTexture));
  EXPECT_EQ(buffer.offscreenFramebuffer, 0u);
  EXPECT_EQ(buffer.offscreenDepthBuffer, 0u);
  EXPECT_FALSE(buffer.offscreenComplete);
  buffer.DeleteOffscreenBuffer();
  EXPECT_EQ(buffer.offscreenTexture, 0u);
}

// A zero render size gives an incomplete framebuffer: its objects are still deleted by the next
// delete, not left behind when their names are cleared.
TEST_F(OffscreenBufferTest, IncompleteBufferIsDeletedToo) {
  OffscreenBuffer buffer;
  ASSERT_TRUE(buffer.InitFramebufferExtension());
  buffer.CreateOffscreenBuffer();  // render size 0 x 0
  EXPECT_FALSE(buffer.offscreenComplete);
  const GLuint depth = buffer.offscreenDepthBuffer;
  // Without a real name the check after the delete would prove nothing, as glIsRenderbufferEXT is
  // false for 0 as well.
  ASSERT_NE(depth, 0u);
  buffer.DeleteOffscreenBuffer();
  EXPECT_FALSE(fbo::glIsRenderbufferEXT(depth));
  EXPECT_EQ(buffer.offscreenFramebuffer, 0u);
}

}  // namespace
