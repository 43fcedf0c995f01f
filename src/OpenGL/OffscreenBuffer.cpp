/*
 * Looks up the framebuffer extension's functions at run time and uses them to build a colour
 * texture with a matching depth buffer. InitFramebufferExtension has to run first, with the
 * context current, because its result in offscreenSupported decides whether creation goes past the
 * texture and whether deletion touches the framebuffer objects. The function pointers are shared
 * by the whole process, while the GL names and sizes belong to each record. Creating again starts
 * by deleting, so a record holds at most one set of objects.
 */
#include "OpenGL/OffscreenBuffer.h"

#include <GL/glx.h>

#include "OpenGL/GLCapabilities.h"

namespace fbo {
PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT = nullptr;
PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT = nullptr;
PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT = nullptr;
PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC glGetFramebufferAttachmentParameterivEXT = nullptr;
PFNGLGENERATEMIPMAPEXTPROC glGenerateMipmapEXT = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT = nullptr;
PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT = nullptr;
PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT = nullptr;
PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT = nullptr;
PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT = nullptr;
PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC glGetRenderbufferParameterivEXT = nullptr;
PFNGLISRENDERBUFFEREXTPROC glIsRenderbufferEXT = nullptr;
}  // namespace fbo

namespace {

// The caller checks the extension list first, since glXGetProcAddressARB may return a non-null
// address even for a function the context does not support.
template <typename Proc>
bool Load(Proc* pointer, const char* name) {
  *pointer = reinterpret_cast<Proc>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
  return *pointer != nullptr;
}

}  // namespace

bool OffscreenBuffer::InitFramebufferExtension() {
  GLCapabilities capabilities;
  capabilities.Read();  // a missing string leaves the list empty, and the test below fails
  offscreenSupported = false;
  if (!capabilities.HasExtension("GL_EXT_framebuffer_object")) return false;

  using namespace fbo;
  // The &= does not short-circuit, so a failed lookup clears the result but the remaining pointers
  // are still loaded.
  bool all = true;
  all &= Load(&glGenFramebuffersEXT, "glGenFramebuffersEXT");
  all &= Load(&glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT");
  all &= Load(&glBindFramebufferEXT, "glBindFramebufferEXT");
  all &= Load(&glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
  all &=
      Load(&glGetFramebufferAttachmentParameterivEXT, "glGetFramebufferAttachmentParameterivEXT");
  all &= Load(&glGenerateMipmapEXT, "glGenerateMipmapEXT");
  all &= Load(&glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
  all &= Load(&glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT");
  all &= Load(&glGenRenderbuffersEXT, "glGenRenderbuffersEXT");
  all &= Load(&glDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT");
  all &= Load(&glBindRenderbufferEXT, "glBindRenderbufferEXT");
  all &= Load(&glRenderbufferStorageEXT, "glRenderbufferStorageEXT");
  all &= Load(&glGetRenderbufferParameterivEXT, "glGetRenderbufferParameterivEXT");
  all &= Load(&glIsRenderbufferEXT, "glIsRenderbufferEXT");
  offscreenSupported = all;
  return all;
}

void OffscreenBuffer::CreateOffscreenBuffer() {
  // Deleting first keeps the old names from being overwritten and leaked, and resets
  // offscreenComplete, which the early return below leaves untouched.
  DeleteOffscreenBuffer();
  offscreenWidth = renderWidth;
  offscreenHeight = renderHeight;

  glGenTextures(1, &offscreenTexture);
  glBindTexture(GL_TEXTURE_2D, offscreenTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Set before the upload so that specifying level 0 also fills the smaller levels, without which
  // the mipmapped minifying filter would find the texture incomplete. A 1280 x 720 texture gets 11
  // levels, from 640 x 360 after the first down to 1 x 1.
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, offscreenWidth, offscreenHeight, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Without the extension the record keeps just the texture, and offscreenComplete stays false.
  if (!offscreenSupported) return;

  using namespace fbo;
  glGenFramebuffersEXT(1, &offscreenFramebuffer);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, offscreenFramebuffer);
  glGenRenderbuffersEXT(1, &offscreenDepthBuffer);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, offscreenDepthBuffer);
  // The depth storage takes the texture's size because the extension requires attachments of equal
  // dimensions for a complete framebuffer.
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, offscreenWidth,
                           offscreenHeight);
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                            offscreenTexture, 0);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                               offscreenDepthBuffer);
  // Asked while the new framebuffer is still bound, since the status query answers for the current
  // binding.
  offscreenComplete = CheckFramebufferStatus();
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void OffscreenBuffer::DeleteOffscreenBuffer() {
  if (offscreenTexture) glDeleteTextures(1, &offscreenTexture);
  // The framebuffer and its depth buffer are deleted whenever they exist: an incomplete one
  // still holds its names until the next delete.
  if (offscreenSupported && offscreenFramebuffer) {
    fbo::glDeleteFramebuffersEXT(1, &offscreenFramebuffer);
  }
  if (offscreenSupported && offscreenDepthBuffer) {
    fbo::glDeleteRenderbuffersEXT(1, &offscreenDepthBuffer);
  }
  // With the names back at zero, a repeated call deletes nothing.
  offscreenTexture = 0;
  offscreenFramebuffer = 0;
  offscreenDepthBuffer = 0;
  offscreenComplete = false;
}

bool OffscreenBuffer::CheckFramebufferStatus() {
  // The pointer is null until the extension's functions are loaded, and calling through it then
  // would crash.
  if (!fbo::glCheckFramebufferStatusEXT) return false;
  return fbo::glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}
