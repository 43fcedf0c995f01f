#define GL_GLEXT_PROTOTYPES
#include "shape/RodBatch.h"

#include <GL/glext.h>

#include <cmath>

#include "shape/DrawPrimitives.h"

namespace {

// The cylinder DrawArrowShaft asks GLU for.
constexpr int kSlices = 7;
constexpr int kStacks = 3;
constexpr double kGluPi = 3.14159265358979323846;

// GLU's sines around the cylinder, rounded as it rounds them.
struct Ring {
  GLfloat sin[kSlices + 1], cos[kSlices + 1];
  Ring() {
    for (int i = 0; i < kSlices; ++i) {
      const GLfloat angle = GLfloat(2 * kGluPi * i / kSlices);
      sin[i] = GLfloat(std::sin(double(angle)));
      cos[i] = GLfloat(std::cos(double(angle)));
    }
    sin[kSlices] = sin[0];
    cos[kSlices] = cos[0];
  }
};

}  // namespace

void RodBatch::Add(const float from[3], const float to[3], const GLubyte colour[3]) {
  ArrowAngles turn;
  if (!ArrowTurn(to[0] - from[0], to[1] - from[1], to[2] - from[2], &turn)) return;
  static const Ring ring;
  const float length = float(turn.length);
  const GLfloat radius = ArrowShaftRadius(length);
  // The rotation about Z after the one about X, as the matrix stack composes them.
  const double z = turn.aboutZ * M_PI / 180, x = turn.aboutX * M_PI / 180;
  const double cz = std::cos(z), sz = std::sin(z), cx = std::cos(x), sx = std::sin(x);
  const double m[3][3] = {{cz, -sz * cx, sz * sx}, {sz, cz * cx, -cz * sx}, {0, sx, cx}};
  auto vertex = [&](int i, int j) {
    const double local[3] = {double(radius * ring.sin[i]), double(radius * ring.cos[i]),
                             double(GLfloat(j * double(length) / kStacks))};
    for (int r = 0; r < 3; ++r)
      positions_.push_back(
          GLfloat(from[r] + m[r][0] * local[0] + m[r][1] * local[1] + m[r][2] * local[2]));
    colours_.insert(colours_.end(), colour, colour + 3);
  };
  // GLU's quad strips, one a stack: the low and the high ring at each slice in turn.
  for (int j = 0; j < kStacks; ++j) {
    stripFirsts_.push_back(GLint(positions_.size() / 3));
    stripCounts_.push_back(2 * (kSlices + 1));
    for (int i = 0; i <= kSlices; ++i) {
      vertex(i, j);
      vertex(i, j + 1);
    }
  }
}

void RodBatch::Draw() {
  if (positions_.empty()) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions_.data());
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours_.data());
  glMultiDrawArrays(GL_QUAD_STRIP, stripFirsts_.data(), stripCounts_.data(),
                    GLsizei(stripFirsts_.size()));
  glPopClientAttrib();
  glColor3ubv(&colours_[colours_.size() - 3]);
  positions_.clear();
  colours_.clear();
  stripFirsts_.clear();
  stripCounts_.clear();
}
