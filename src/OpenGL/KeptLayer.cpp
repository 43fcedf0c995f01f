/*
 * Keeps a copy of the window's colour and depth as they stand after the first part of a frame, so
 * that a later frame with the same key can copy them back instead of drawing that part again. A
 * frame tries PutBack first; where that returns false, the part is drawn and Keep is called. Keep
 * copies only when the key equals the last one seen. The copies rely on the state StateAllows
 * tests, above all on both framebuffer bindings being 0. A copy found inexact frees the layer and
 * sets unavailable_, after which Keep stores nothing.
 */
#define GL_GLEXT_PROTOTYPES
#include "OpenGL/KeptLayer.h"

#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstddef>

#include <initializer_list>
#include <vector>

namespace {

// The format of the window's depth buffer, or 0 when the layer has none like it: a copy of
// depth needs the very same format on both sides.
GLenum WindowDepthFormat() {
  GLint bits = 0, stencil = 0;
  glGetIntegerv(GL_DEPTH_BITS, &bits);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  // Depth with stencil is matched only in the packed 24 and 8 bit form; 24 bits without stencil go
  // on to the switch, and 16 bits with stencil give 0.
  if (bits == 24 && stencil == 8) return GL_DEPTH24_STENCIL8;
  if (stencil != 0) return 0;
  switch (bits) {
    case 16:
      return GL_DEPTH_COMPONENT16;
    case 24:
      return GL_DEPTH_COMPONENT24;
    case 32:
      return GL_DEPTH_COMPONENT32;
    default:
      return 0;
  }
}

GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Appends four values for each name however many GL writes. The zeros fill the rest, so equal
// states give equal bytes and each name takes the same room in the key.
void AppendIntegers(std::string& key, std::initializer_list<GLenum> names) {
  for (GLenum name : names) {
    GLint values[4] = {};
    glGetIntegerv(name, values);
    AppendToKey(key, values, 4);
  }
}

void AppendFloats(std::string& key, std::initializer_list<GLenum> names) {
  for (GLenum name : names) {
    GLfloat values[4] = {};
    glGetFloatv(name, values);
    AppendToKey(key, values, 4);
  }
}

// The capabilities a drawing's pixels depend on, and which a first part may leave changed.
const GLenum kCapabilities[] = {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING, GL_COLOR_MATERIAL,
                                GL_NORMALIZE, GL_RESCALE_NORMAL, GL_FOG, GL_LINE_SMOOTH,
                                GL_POINT_SMOOTH, GL_POLYGON_SMOOTH, GL_CULL_FACE, GL_DITHER,
                                GL_COLOR_SUM, GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE,
                                GL_POLYGON_OFFSET_POINT, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2,
                                GL_LIGHT3, GL_LIGHT4, GL_LIGHT5, GL_LIGHT6, GL_LIGHT7};

}  // namespace

// Appends the GL state that decides how a drawing looks. With current false it leaves out the
// normal and the enabled capabilities, which Keep saves in after_ and PutBack sets again; Keep
// uses that form to see whether the first part changed anything that would not be restored.
void KeptLayer::AppendDrawingState(std::string& key, bool current) {
  GLdouble matrix[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
  AppendToKey(key, matrix, 16);
  glGetDoublev(GL_PROJECTION_MATRIX, matrix);
  AppendToKey(key, matrix, 16);
  if (current) {
    AppendFloats(key, {GL_CURRENT_NORMAL});
    for (GLenum cap : kCapabilities) key.push_back(glIsEnabled(cap) ? '1' : '0');
  }
  AppendIntegers(key, {GL_MATRIX_MODE, GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK, GL_COLOR_WRITEMASK, GL_SHADE_MODEL,
                       GL_POLYGON_MODE, GL_CULL_FACE_MODE, GL_FRONT_FACE, GL_COLOR_MATERIAL_FACE,
                       GL_COLOR_MATERIAL_PARAMETER, GL_FOG_MODE, GL_FOG_COORD_SRC,
                       GL_FOG_HINT, GL_LINE_SMOOTH_HINT, GL_POINT_SMOOTH_HINT,
                       GL_POLYGON_SMOOTH_HINT, GL_PERSPECTIVE_CORRECTION_HINT,
                       GL_LIGHT_MODEL_COLOR_CONTROL, GL_LIGHT_MODEL_LOCAL_VIEWER,
                       GL_LIGHT_MODEL_TWO_SIDE, GL_PROVOKING_VERTEX, GL_CLAMP_VERTEX_COLOR,
                       GL_CLAMP_FRAGMENT_COLOR});
  AppendFloats(key, {GL_DEPTH_RANGE, GL_CURRENT_SECONDARY_COLOR, GL_POINT_SIZE,
                     GL_LIGHT_MODEL_AMBIENT, GL_FOG_COLOR, GL_FOG_DENSITY, GL_FOG_START,
                     GL_FOG_END, GL_POLYGON_OFFSET_FACTOR, GL_POLYGON_OFFSET_UNITS});
  // The material's colours but those the current colour sets (colour material): a drawing
  // that sets its own colours sets them too.
  const bool tracking = glIsEnabled(GL_COLOR_MATERIAL);
  const GLint trackedFace = Integer(GL_COLOR_MATERIAL_FACE);
  const GLint tracked = Integer(GL_COLOR_MATERIAL_PARAMETER);
  // With ambient and diffuse tracked on both faces, specular, emission and shininess remain: 3
  // names of 4 floats for 2 faces, 24 floats in all.
  for (GLenum face : {GL_FRONT, GL_BACK}) {
    const bool faceTracked =
        tracking && (GLenum(trackedFace) == face || trackedFace == GL_FRONT_AND_BACK);
    for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS}) {
      if (faceTracked && (GLenum(tracked) == name ||
                          (tracked == GL_AMBIENT_AND_DIFFUSE &&
                           (name == GL_AMBIENT || name == GL_DIFFUSE))))
        continue;
      GLfloat values[4] = {};
      glGetMaterialfv(face, name, values);
      AppendToKey(key, values, 4);
    }
  }
  for (GLint i = 0; i < 8; ++i) {
    const GLenum light = GLenum(GL_LIGHT0 + i);
    // A light that is off does not affect the pixels, and its flag is already in the key. Without
    // the flags, all eight lights are recorded whether on or off.
    if (current && !glIsEnabled(light)) continue;
    for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION, GL_SPOT_DIRECTION,
                        GL_SPOT_EXPONENT, GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION,
                        GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION}) {
      GLfloat values[4] = {};
      glGetLightfv(light, name, values);
      AppendToKey(key, values, 4);
    }
  }
}

// Adds the viewport, current colour and line width to the drawing state. The last two are kept out
// of AppendDrawingState because a first part may change them: Current restores them.
void KeptLayer::AppendState(std::string& key) {
  AppendIntegers(key, {GL_VIEWPORT});
  AppendFloats(key, {GL_CURRENT_COLOR, GL_LINE_WIDTH});
  AppendDrawingState(key);
}

// Records what a first part may leave changed. The flags are stored in the order of kCapabilities,
// and Apply relies on that same order.
void KeptLayer::Current::Read() {
  glGetFloatv(GL_CURRENT_COLOR, colour);
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  glGetFloatv(GL_LINE_WIDTH, &lineWidth);
  enabled.clear();
  for (GLenum cap : kCapabilities) enabled.push_back(glIsEnabled(cap));
}

void KeptLayer::Current::Apply() const {
  // The colour is set before the capabilities, so that switching on GL_COLOR_MATERIAL below takes
  // this colour into the material.
  glColor4fv(colour);
  glNormal3fv(normal);
  glLineWidth(lineWidth);
  for (size_t i = 0; i < enabled.size(); ++i) {
    if (enabled[i])
      glEnable(kCapabilities[i]);
    else
      glDisable(kCapabilities[i]);
  }
}

// Tells whether the window can be copied and drawn over as this class does it. It wants plain
// rendering to the back buffer, with no display list being compiled, no program, no multisampling
// and no framebuffer object bound. A bound pixel pack buffer is refused because SameAsWindow reads
// pixels into client memory, and GL would take its pointers as offsets into that buffer.
bool KeptLayer::StateAllows() {
  if (Integer(GL_RENDER_MODE) != GL_RENDER || Integer(GL_LIST_INDEX) != 0 ||
      Integer(GL_DRAW_FRAMEBUFFER_BINDING) != 0 || Integer(GL_READ_FRAMEBUFFER_BINDING) != 0 ||
      Integer(GL_CURRENT_PROGRAM) != 0 || Integer(GL_SAMPLE_BUFFERS) != 0 ||
      Integer(GL_DRAW_BUFFER) != GL_BACK || Integer(GL_READ_BUFFER) != GL_BACK ||
      Integer(GL_PIXEL_PACK_BUFFER_BINDING) != 0)
    return false;
  // The scissor test would clip the copies too, leaving part of the picture out.
  for (GLenum cap : {GL_BLEND, GL_COLOR_LOGIC_OP, GL_INDEX_LOGIC_OP, GL_STENCIL_TEST,
                     GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_LINE_STIPPLE, GL_POLYGON_STIPPLE,
                     GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP,
                     GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q,
                     GL_DEPTH_CLAMP, GL_RASTERIZER_DISCARD, GL_FRAMEBUFFER_SRGB,
                     GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_COVERAGE})
    if (glIsEnabled(cap)) return false;
  const GLint planes = Integer(GL_MAX_CLIP_PLANES);
  for (GLint i = 0; i < planes; ++i)
    if (glIsEnabled(GLenum(GL_CLIP_PLANE0 + i))) return false;
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  if (!glIsEnabled(GL_DEPTH_TEST) || depthWrites != GL_TRUE || !WindowDepthFormat()) return false;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Copy and SameAsWindow work from the corner 0, 0, and Keep takes the size of the layer from the
  // viewport, so an offset viewport would not match the area copied.
  return viewport[0] == 0 && viewport[1] == 0 && viewport[2] > 0 && viewport[3] > 0;
}

// Compares the window with the layer, colour and depth, and demands equality in every bit. Both
// are read back into client memory, which is slow, so the callers do it once for each direction
// and remember the result until Free.
bool KeptLayer::SameAsWindow() {
  const size_t pixels = size_t(width_) * size_t(height_);
  // Index 0 holds colour, four bytes to a pixel and so one GLuint; index 1 holds depth as unsigned
  // integers.
  std::vector<GLuint> window[2] = {std::vector<GLuint>(pixels), std::vector<GLuint>(pixels)};
  std::vector<GLuint> kept[2] = {std::vector<GLuint>(pixels), std::vector<GLuint>(pixels)};
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // The caller's pack settings could add gaps or offsets to the rows, and the vectors have room
  // for exactly width_ * height_ values.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  for (int side = 0; side < 2; ++side) {
    std::vector<GLuint>* out = side == 0 ? window : kept;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, side == 0 ? 0 : framebuffer_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out[0].data());
    glReadPixels(0, 0, width_, height_, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, out[1].data());
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPopClientAttrib();
  // The kept picture lies upside down (see Copy).
  const size_t row = size_t(width_);
  // Window row y is compared with kept row height_ - 1 - y: at a height of 600, row 0 with row
  // 599.
  for (int side = 0; side < 2; ++side)
    for (int y = 0; y < height_; ++y)
      if (!std::equal(window[side].begin() + std::ptrdiff_t(row * size_t(y)),
                      window[side].begin() + std::ptrdiff_t(row * size_t(y + 1)),
                      kept[side].begin() + std::ptrdiff_t(row * size_t(height_ - 1 - y))))
        return false;
  return true;
}

// Copies between window and layer by binding the layer on one side only; the other binding must
// already be 0, the window.
void KeptLayer::Copy(bool toWindow) {
  glBindFramebuffer(toWindow ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER, framebuffer_);
  // The destination runs from height_ down to 0, which turns the picture over. The same call
  // serves both directions, so a picture kept and put back stands upright again.
  glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(toWindow ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER, 0);
}

// Returns true when the window now holds the kept picture and the GL state is what the first part
// left. On false the first part has to be drawn, even if a copy was already made into the window.
bool KeptLayer::PutBack(const std::string& key) {
  outcome_ = Outcome::kDrawn;
  if (!valid_ || key != keptKey_) return false;
  Copy(true);
  // A renderer may copy depth through floating point and round it back otherwise: the first
  // copy back is checked, and the caller draws the frame again if it was not exact.
  if (!copiedBackExactly_) {
    if (!SameAsWindow()) {
      // Free resets the outcome through Drop but leaves unavailable_ alone, so the flag is set
      // here.
      Free();
      unavailable_ = true;
      return false;
    }
    copiedBackExactly_ = true;
  }
  // What follows the first part expects the colour, normal, line width and capabilities that part
  // left behind, not those from before it.
  after_.Apply();
  lastKey_ = key;
  outcome_ = Outcome::kPutBack;
  return true;
}

// To be called once the first part is drawn, with stateAtStart taken before it by
// AppendDrawingState with current false; any other form would never compare equal.
void KeptLayer::Keep(const std::string& key, const std::string& stateAtStart) {
  // A key that changes every frame would cost a copy each time and never be used. With keys A, B,
  // B the first two calls only record the key, the third copies, and the next frame with B can be
  // put back.
  const bool steady = key == lastKey_;

  lastKey_ = key;
  if (!steady || unavailable_) return;
  // A first part that leaves the state otherwise than it found it cannot be copied back: what
  // follows it would be drawn under another state.
  std::string now;
  AppendDrawingState(now, false);
  if (now != stateAtStart) return;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Make may replace the storage, so the old picture stops counting before it is touched; an early
  // return then leaves nothing to put back.
  valid_ = false;
  if (!Make(viewport[2], viewport[3])) {
    Free();
    unavailable_ = true;
    return;
  }
  Copy(false);
  if (!copiedExactly_) {
    if (!SameAsWindow()) {
      Free();
      unavailable_ = true;
      return;
    }
    copiedExactly_ = true;
  }
  // Read only after the copy has succeeded, so that picture, state and key describe the same
  // moment when valid_ is set.
  after_.Read();
  keptKey_ = key;
  valid_ = true;
  outcome_ = Outcome::kKept;
}

// Forgets the picture but keeps the GL objects for reuse. As lastKey_ goes too, a key must again
// be seen twice before it is kept.
void KeptLayer::Drop() {
  outcome_ = Outcome::kDrawn;
  valid_ = false;
  keptKey_.clear();
  lastKey_.clear();
}

void KeptLayer::Free() {
  // The names mean something only in the context that made them; in another one they could belong
  // to other objects, so they are then just forgotten.
  if (framebuffer_ && glXGetCurrentContext() == context_) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
  }
  framebuffer_ = colour_ = depth_ = 0;
  context_ = nullptr;
  width_ = height_ = 0;
  depthFormat_ = 0;
  // New storage has proved nothing yet, so both copy checks must run again.
  copiedExactly_ = copiedBackExactly_ = false;
  Drop();
}

// Makes the layer fit the window's size and depth format, and returns at once when it already
// does. The names are generated once and given new storage when the size or format changes. On
// false the objects still exist, and Keep frees them.
bool KeptLayer::Make(int width, int height) {
  const GLenum depthFormat = WindowDepthFormat();
  if (width == width_ && height == height_ && depthFormat == depthFormat_ && framebuffer_)
    return true;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    context_ = glXGetCurrentContext();
  }
  // The colour in the window's order of channels (blue, green, red, as the window's memory
  // holds them), so that a copy moves it as it lies: a renderbuffer of GL_RGBA8 is red first.
  const GLint texture = Integer(GL_TEXTURE_BINDING_2D);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // The default minifying filter expects mipmap levels, and only level 0 is given storage.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  // The texture and renderbuffer bindings are put back as found, so that building the layer does
  // not alter the caller's state.
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  const GLint renderbuffer = Integer(GL_RENDERBUFFER_BINDING);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A copy between depth formats that differ is refused: try one while errors can tell.
  if (complete) {
    // Errors raised earlier are cleared first; otherwise one of them would be taken for a failure
    // of the trial copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The read side is still the window, so this tries a real window depth copy. What it writes
    // does not matter, because Keep copies over it next.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    complete = glGetError() == GL_NO_ERROR;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  width_ = width;
  height_ = height;
  depthFormat_ = depthFormat;
  return complete;
}
