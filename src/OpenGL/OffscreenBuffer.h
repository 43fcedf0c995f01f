// An off-screen render target through the GL_EXT_framebuffer_object extension: a mipmapped RGBA
// texture as colour attachment and a depth renderbuffer, sized to the view's render size.
//
// The 3D canvas owns one record and exposes its fields and operations under its own names;
// nothing renders through it yet (image export goes through the window dump). Every call needs
// the canvas's GL context current.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The extension's entry points, process-wide; empty until InitFramebufferExtension loads them.
namespace fbo {
extern PFNGLGENFRAMEBUFFERSEXTPROC glGenFramebuffersEXT;
extern PFNGLDELETEFRAMEBUFFERSEXTPROC glDeleteFramebuffersEXT;
extern PFNGLBINDFRAMEBUFFEREXTPROC glBindFramebufferEXT;
extern PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC glCheckFramebufferStatusEXT;
extern PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC glGetFramebufferAttachmentParameterivEXT;
extern PFNGLGENERATEMIPMAPEXTPROC glGenerateMipmapEXT;
extern PFNGLFRAMEBUFFERTEXTURE2DEXTPROC glFramebufferTexture2DEXT;
extern PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC glFramebufferRenderbufferEXT;
extern PFNGLGENRENDERBUFFERSEXTPROC glGenRenderbuffersEXT;
extern PFNGLDELETERENDERBUFFERSEXTPROC glDeleteRenderbuffersEXT;
extern PFNGLBINDRENDERBUFFEREXTPROC glBindRenderbufferEXT;
extern PFNGLRENDERBUFFERSTORAGEEXTPROC glRenderbufferStorageEXT;
extern PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC glGetRenderbufferParameterivEXT;
extern PFNGLISRENDERBUFFEREXTPROC glIsRenderbufferEXT;
}  // namespace fbo

struct OffscreenBuffer {
  bool offscreenSupported = false;  // set by InitFramebufferExtension
  bool offscreenComplete = false;
  GLuint offscreenFramebuffer = 0;
  GLuint offscreenTexture = 0;
  GLuint offscreenDepthBuffer = 0;
  int offscreenWidth = 0;
  int offscreenHeight = 0;
  // The view's render size; the canvas applies it before CreateOffscreenBuffer.
  int renderWidth = 0;
  int renderHeight = 0;

  // Loads the fourteen entry points when the extension is listed; true (also stored in
  // offscreenSupported) when every one of them is available.
  bool InitFramebufferExtension();
  // (Re)creates the texture of the render size and, when supported, the framebuffer with its
  // depth buffer; offscreenComplete tells whether it can be rendered into.
  void CreateOffscreenBuffer();
  // Deletes what CreateOffscreenBuffer made and clears the names.
  void DeleteOffscreenBuffer();
  // True when the bound framebuffer is complete.
  bool CheckFramebufferStatus();
};
