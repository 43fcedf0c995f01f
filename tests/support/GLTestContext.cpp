/*
 * Opens one offscreen GLX context for the process and turns what a drawing callback does into data
 * a test can compare: feedback primitives, selection hits or pixels. The three captures share that
 * context's state, so each sets the viewport and projection first and leaves the modelview matrix
 * to its caller. The counting and pairing functions then work on captured primitives alone,
 * without GL. A context must be current before a capture runs, which the fixture sees to.
 */
#include "GLTestContext.h"

#include <GL/glx.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "NoTestDisplay.h"

namespace gltest {
namespace {

struct Context {
  Display* display = nullptr;
  GLXPbuffer pbuffer = 0;
  GLXContext context = nullptr;
};

// Made once and never destroyed: the driver keeps what it allocates for a context until the
// process ends, and a context destroyed early is reported by the leak checker.
Context* Create() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    ReportNoTestDisplay();
    return nullptr;
  }
  const int attributes[] = {GLX_DRAWABLE_TYPE,
                            GLX_PBUFFER_BIT,
                            GLX_RENDER_TYPE,
                            GLX_RGBA_BIT,
                            GLX_RED_SIZE,
                            8,
                            GLX_GREEN_SIZE,
                            8,
                            GLX_BLUE_SIZE,
                            8,
                            GLX_ALPHA_SIZE,
                            8,
                            GLX_DEPTH_SIZE,
                            24,
                            GLX_DOUBLEBUFFER,
                            True,
                            None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  // The list puts deeper depth buffers first; Mesa's software path fails with an X error when a
  // pbuffer of a 32-bit depth configuration is drawn to, so take a depth of exactly 24.
  GLXFBConfig config = nullptr;
  // Stops at the first match, so the order of the list still decides among configurations of depth
  // 24.
  for (int i = 0; i < count && !config; ++i) {
    int depth = 0;
    glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
    if (depth == 24) config = configs[i];
  }
  if (!config) {
    std::fprintf(stderr, "no GLX pbuffer configuration with RGBA 8 and depth 24\n");
    if (configs) XFree(configs);
    return nullptr;
  }
  const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, kWidth, GLX_PBUFFER_HEIGHT, kHeight, None};
  auto* c = new Context;
  c->display = display;
  c->pbuffer = glXCreatePbuffer(display, config, pbufferAttributes);
  c->context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  XFree(configs);
  if (!c->pbuffer || !c->context) {
    std::fprintf(stderr, "unable to create the GLX pbuffer context\n");
    return nullptr;
  }
  return c;
}

// Leaves GL_MODELVIEW as the matrix mode, so transforms made by the drawing callback land there
// and not on the projection. The modelview matrix itself is not reset.
void SetOrtho(float range) {
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-range, range, -range, range, -range, range);
  glMatrixMode(GL_MODELVIEW);
}

// Window coordinates of the capture projection back to object coordinates.
void Unproject(float range, const GLfloat* w, float* x, float* y, float* z) {
  *x = (w[0] / kWidth * 2 - 1) * range;
  *y = (w[1] / kHeight * 2 - 1) * range;
  *z = -(w[2] * 2 - 1) * range;  // glOrtho maps eye z = -range to depth 0
}

}  // namespace

bool MakeCurrent() {
  // The static keeps a failed attempt too: after a null result later calls return false without
  // trying the display again.
  static Context* context = Create();
  return context && glXMakeContextCurrent(context->display, context->pbuffer, context->pbuffer,
                                          context->context);
}

MatrixState MatrixState::Modelview() {
  MatrixState s;
  glGetFloatv(GL_MODELVIEW_MATRIX, s.matrix);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.depth);
  return s;
}

// Compares the matrices bit for bit, with no tolerance: even 0.0 against -0.0 counts as a change.
bool MatrixState::operator==(const MatrixState& other) const {
  return depth == other.depth && std::memcmp(matrix, other.matrix, sizeof matrix) == 0;
}

// The callback runs again after each overflow, so it must draw the same thing every time and leave
// the modelview matrix as it found it.
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw, float range) {
  SetOrtho(range);
  std::vector<GLfloat> buffer(1 << 16);
  GLint size = 0;
  for (;;) {
    // Given anew on each pass because resize may move the storage; GL accepts a feedback buffer
    // only outside feedback mode.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many floats were written, or a negative number when they
    // did not fit. The buffer starts at 65536 floats and grows to 262144 on the first retry.
    size = glRenderMode(GL_RENDER);
    if (size >= 0) break;
    buffer.resize(buffer.size() * 4);  // overflow: try again with room
  }

  std::vector<FeedbackPrimitive> out;
  // A GL_4D_COLOR_TEXTURE vertex takes 12 floats: x, y, z, w, then four of colour, then four of
  // texture coordinates. The w and the last two texture values are skipped, but i must still pass
  // them to reach the next vertex or token.
  auto vertex = [&](GLint& i) {
    FeedbackVertex v;
    Unproject(range, &buffer[i], &v.x, &v.y, &v.z);
    v.r = buffer[i + 4];
    v.g = buffer[i + 5];
    v.b = buffer[i + 6];
    v.a = buffer[i + 7];
    v.s = buffer[i + 8];
    v.t = buffer[i + 9];
    i += 12;
    return v;
  };
  for (GLint i = 0; i < size;) {
    const GLenum token = static_cast<GLenum>(buffer[i++]);
    FeedbackPrimitive p{token, false, {}};
    int count = 0;
    switch (token) {
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        count = 1;
        break;
      // Stored as a plain line token with the reset flag set, so CountTokens and CountClosedLoops
      // treat both kinds of segment alike.
      case GL_LINE_RESET_TOKEN:
        p.token = GL_LINE_TOKEN;
        p.reset = true;
        count = 2;
        break;
      case GL_LINE_TOKEN:
        count = 2;
        break;
      case GL_POLYGON_TOKEN:
        // A polygon carries its vertex count as a float ahead of the vertices.
        count = static_cast<int>(buffer[i++]);
        break;
      case GL_PASS_THROUGH_TOKEN:
        // A pass-through marker holds one value and no vertex; it is stepped over and yields no
        // primitive.
        ++i;
        continue;
      default:
        // The length of an unknown record cannot be told, so the next token cannot be found; what
        // was read so far is returned.
        ADD_FAILURE() << "unknown feedback token " << token;
        return out;
    }
    for (int k = 0; k < count; ++k) p.vertices.push_back(vertex(i));
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<HitRecord> CaptureSelect(const std::function<void()>& draw, float range) {
  SetOrtho(range);
  std::vector<GLuint> buffer(1 << 16);
  glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  // Gives glLoadName in the callback an entry to replace, as it is an error on an empty stack.
  glPushName(0);
  draw();
  const GLint hits = glRenderMode(GL_RENDER);
  std::vector<HitRecord> out;
  EXPECT_GE(hits, 0) << "selection buffer overflow";
  size_t i = 0;
  for (GLint h = 0; h < hits; ++h) {
    HitRecord r;
    // Each hit record is the number of names, the least and greatest depth, then the names from
    // the bottom of the stack up. A record with two names takes five entries.
    const GLuint names = buffer[i++];
    r.zmin = buffer[i++];
    r.zmax = buffer[i++];
    r.names.assign(buffer.begin() + i, buffer.begin() + i + names);
    i += names;
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<Rgba> RenderPixels(const std::function<void()>& draw, float range) {
  SetOrtho(range);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  glFinish();
  std::vector<Rgba> image(kWidth * kHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  return image;
}

// Reads the depths left by the last drawing, so call it after RenderPixels and before another
// clear. GL scales them to the full unsigned range: the far plane reads as 4294967295.
std::vector<GLuint> ReadDepths() {
  std::vector<GLuint> depths(size_t(kWidth) * kHeight);
  glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depths.data());
  return depths;
}

Rgba PixelAt(const std::vector<Rgba>& image, int x, int y) {
  // A position outside the image gives the same value as the cleared background.
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return Rgba{0, 0, 0, 0};
  return image[y * kWidth + x];
}

// With range 4, x = 1 gives (0.25 + 1) / 2 * 256 = 160. A point at x = range gives 256, one past
// the last column, where PixelAt returns zeros.
void WindowOf(float range, double x, double y, double z, int* wx, int* wy) {
  (void)z;
  *wx = static_cast<int>((x / range + 1) / 2 * kWidth);
  *wy = static_cast<int>((y / range + 1) / 2 * kHeight);
}

void SaveScreenshot(const std::vector<Rgba>& image, const char* name) {
  const char* folder = std::getenv("VARODYN_SCREENSHOTS");
  if (!folder || !*folder) return;
  const std::string path = std::string(folder) + "/" + name + ".ppm";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
  // PPM stores the top row first while the image starts at the bottom, hence the descending rows.
  // Alpha is dropped.
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba& p = image[y * kWidth + x];
      std::fputc(p.r, f);
      std::fputc(p.g, f);
      std::fputc(p.b, f);
    }
  }
  std::fclose(f);
}

int CountTokens(const std::vector<FeedbackPrimitive>& primitives, GLenum token) {
  int n = 0;
  for (const auto& p : primitives) n += p.token == token;
  return n;
}

bool SamePoint(const FeedbackVertex& a, const FeedbackVertex& b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

// Four segments around a square count as one loop. A primitive that is not a line, or a segment
// that does not begin where the last one ended, abandons the chain so far.
int CountClosedLoops(const std::vector<FeedbackPrimitive>& primitives) {
  int loops = 0;
  const FeedbackVertex* start = nullptr;
  const FeedbackVertex* end = nullptr;
  for (const auto& p : primitives) {
    if (p.token != GL_LINE_TOKEN) {
      start = end = nullptr;
      continue;
    }
    // start and end are set and cleared together, so a non-null start means end may be read.
    if (!start || !SamePoint(*end, p.vertices[0])) start = &p.vertices[0];
    end = &p.vertices[1];
    if (SamePoint(*end, *start)) {
      ++loops;
      start = end = nullptr;
    }
  }
  return loops;
}

std::vector<std::vector<FeedbackVertex>> Quads(const std::vector<FeedbackPrimitive>& primitives) {
  std::vector<std::vector<FeedbackVertex>> quads;
  for (size_t i = 0; i + 1 < primitives.size(); i += 2) {
    const auto& t1 = primitives[i].vertices;
    const auto& t2 = primitives[i + 1].vertices;
    // For (a, b, d) and (b, c, d), b is t1[1] and t2[0], and d is t1[2] and t2[2]. The corner c
    // comes from t2[1], which restores the order a, b, c, d.
    if (t1.size() != 3 || t2.size() != 3 || !SamePoint(t1[1], t2[0]) || !SamePoint(t1[2], t2[2])) {
      ADD_FAILURE() << "primitives " << i << " and " << i + 1 << " are not the halves of a quad";
      return quads;
    }
    quads.push_back({t1[0], t1[1], t2[1], t1[2]});
  }
  return quads;
}

void GLTest::SetUp() {
  ASSERT_TRUE(MakeCurrent()) << "the GL tests need a display (scripts/test starts one)";
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glViewport(0, 0, kWidth, kHeight);
  // Pushing the attributes saves the matrix mode but not the matrices, so they are reset here.
  // GL_MODELVIEW comes last to stay the current mode for the test.
  for (GLenum m : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
    glMatrixMode(m);
    glLoadIdentity();
  }
}

void GLTest::TearDown() {
  // GoogleTest calls this even when SetUp failed its assertion; without a context nothing was
  // pushed, so nothing may be popped.
  if (!MakeCurrent()) return;
  glPopClientAttrib();
  glPopAttrib();
  // Drains pending errors so that the next test does not see them.
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace gltest
