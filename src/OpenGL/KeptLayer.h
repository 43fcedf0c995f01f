// The first part of a frame kept as the picture it left (colour and depth of the window's back
// buffer) and copied back at the start of later frames in place of drawing it again. The 3D
// view's whole-range marker paths cost the software renderer about a microsecond a line (it
// cuts smoothed wide lines into textured quads), yet they make the same pixels frame after
// frame while the camera, the window and the paths stay as they are: the view draws them
// first, after its decorations, keeps that picture, and each later frame starts from a copy
// of it and draws only what moves on top. The copies are exact, colour and depth alike, so a
// frame drawn from the layer is the frame drawn whole, pixel for pixel.
//
// A picture is kept when the same key comes twice running (a still view, not each frame of a
// camera drag) and copied back while the key comes again. The key is the caller's digest of
// everything the first part draws (vertices, colours, widths, decorations) with the GL state
// its pixels depend on, which AppendState gives (matrices, viewport, lighting and the current
// values, fog, smoothing, depth function, masks). Only where a copy of pixels stands for
// drawing them (StateAllows): the window's back buffer drawn and read in GL_RENDER, no
// display list being compiled, no shader, blending, logic operation, stencil, alpha or scissor test, stipple,
// texturing or clip plane, no multisampling, the depth test on with depth writes.
//
// Its GL objects belong to the context current when they were made. Free, and the destructor,
// delete them only while that context is current: under any other the same names are another
// context's objects (every context numbers its own from 1), and they are left to go with their
// own context. The owner calls Free before it destroys that context.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <string>
#include <vector>

// Appends the bytes of count values to a layer key (the key is compared byte for byte).
template <typename T>
void AppendToKey(std::string& key, const T* values, std::size_t count = 1) {
  key.append(reinterpret_cast<const char*>(values), count * sizeof(T));
}

class KeptLayer {
 public:
  // What the last frame did: drew its first part (kDrawn), drew it and kept the picture
  // (kKept), or copied the kept picture back (kPutBack).
  enum class Outcome { kDrawn, kKept, kPutBack };

  KeptLayer() = default;
  KeptLayer(const KeptLayer&) = delete;
  KeptLayer& operator=(const KeptLayer&) = delete;
  ~KeptLayer() { Free(); }

  // Copies the picture kept for key into the window's back buffer, colour and depth, and the
  // current values and capabilities the first part left (colour, normal, line width, lighting,
  // smoothing...); false when none is kept for that key. The caller then clears, draws the
  // first part and calls Keep. Each copy, there and back, is read back once and compared:
  // where the renderer does not copy exactly the layer is never used again.
  bool PutBack(const std::string& key);
  // The window's back buffer as the first part of key left it: kept when the key came the
  // frame before too and the state, but for what PutBack sets again, is as stateAtStart
  // (AppendDrawingState without the current values, before the first part) says it was.
  void Keep(const std::string& key, const std::string& stateAtStart);
  Outcome LastOutcome() const { return outcome_; }
  // False once the renderer was found not to copy the window's pixels exactly.
  bool Available() const { return !unavailable_; }
  // The picture kept goes; the next frame draws.
  void Drop();
  // A frame that does without the layer: the picture kept stays for later frames.
  void Skip() { outcome_ = Outcome::kDrawn; }
  // The GL objects deleted where their context is current, else left to it; the picture goes.
  void Free();

  // Whether the current GL state lets a copy of pixels stand for drawing them (see above).
  static bool StateAllows();
  // The GL state the pixels of a drawing depend on beside what the drawing sets itself: the
  // viewport, the current colour and line width, then AppendDrawingState.
  static void AppendState(std::string& key);
  // The state a drawing that sets its own colours and widths is drawn under at a point of
  // the frame: matrices, with current the current normal and the capabilities enabled, then
  // lights, materials, fog, hints, depth function and masks.
  static void AppendDrawingState(std::string& key, bool current = true);

 private:
  // The current values and capabilities a first part leaves for what follows it.
  struct Current {
    GLfloat colour[4];
    GLfloat normal[3];
    GLfloat lineWidth;
    std::vector<bool> enabled;
    void Read();
    void Apply() const;
  };
  // Whether the kept colour and depth are those of the window's back buffer, read back.
  bool SameAsWindow();

  // One copy of the whole picture, colour and depth, into the window or from it. The copy
  // turns the picture upside down: the window's rows lie top row first in memory and a
  // framebuffer object's bottom row first, so a turned copy moves memory as it lies, where a
  // straight one is drawn pixel by pixel (on the software renderer about 3 ms each for colour
  // and depth at 1280 x 720, most of a frame with the paths). Turned twice, the picture comes
  // back as it was; nothing else reads or draws the buffers.
  void Copy(bool toWindow);
  // Makes the buffers for a window of width x height; false when the context cannot copy
  // its back buffer into them and back.
  bool Make(int width, int height);

  Outcome outcome_ = Outcome::kDrawn;
  bool unavailable_ = false;  // the context cannot keep the window's pixels
  bool valid_ = false;        // the buffers hold the picture of keptKey_
  // The copies into the buffers and back were found exact (checked once each).
  bool copiedExactly_ = false, copiedBackExactly_ = false;
  std::string lastKey_, keptKey_;
  Current after_{};  // what the first part left
  int width_ = 0, height_ = 0;
  GLenum depthFormat_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;  // a texture, a renderbuffer
  const void* context_ = nullptr;                     // the context they were made in
};
