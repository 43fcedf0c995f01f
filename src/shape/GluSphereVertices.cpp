#include "shape/GluSphereVertices.h"

#include <GL/glu.h>

#include <cmath>

namespace {

// The angles GLU takes its sines of: its own value of pi, its angles rounded to float.
constexpr double kGluPi = 3.14159265358979323846;

}  // namespace

void GluSphereVertices::Build(double radius, int slices, int stacks) {
  std::vector<GLfloat> sinA(slices + 1), cosA(slices + 1), sinB(stacks + 1), cosB(stacks + 1),
      rSinB(stacks + 1), rCosB(stacks + 1);
  for (int i = 0; i < slices; ++i) {
    const GLfloat angle = GLfloat(2 * kGluPi * i / slices);
    sinA[i] = GLfloat(std::sin(double(angle)));
    cosA[i] = GLfloat(std::cos(double(angle)));
  }
  for (int j = 0; j <= stacks; ++j) {
    const GLfloat angle = GLfloat(kGluPi * j / stacks);
    sinB[j] = GLfloat(std::sin(double(angle)));
    cosB[j] = GLfloat(std::cos(double(angle)));
    rSinB[j] = GLfloat(radius * std::sin(double(angle)));
    rCosB[j] = GLfloat(radius * std::cos(double(angle)));
  }
  rSinB[0] = 0;  // the poles come to a point
  rSinB[stacks] = 0;
  sinA[slices] = sinA[0];
  cosA[slices] = cosA[0];

  // Top pole. Its normal is the one current at the fan's start.
  Normal(sinA[0] * sinB[0], cosA[0] * sinB[0], cosB[0]);
  Vertex(0, 0, GLfloat(radius));
  for (int i = slices; i >= 0; --i) {
    Normal(sinA[i] * sinB[1], cosA[i] * sinB[1], cosB[1]);
    Vertex(rSinB[1] * sinA[i], rSinB[1] * cosA[i], rCosB[1]);
  }
  // Bottom pole: straight down (GLU's own normal there differs from this by less than a
  // millionth).
  Normal(0, 0, cosB[stacks]);
  Vertex(0, 0, GLfloat(-radius));
  for (int i = 0; i <= slices; ++i) {
    Normal(sinA[i] * sinB[stacks - 1], cosA[i] * sinB[stacks - 1], cosB[stacks - 1]);
    Vertex(rSinB[stacks - 1] * sinA[i], rSinB[stacks - 1] * cosA[i], rCosB[stacks - 1]);
  }
  for (int j = 1; j < stacks - 1; ++j) {
    for (int i = 0; i <= slices; ++i) {
      Normal(sinA[i] * sinB[j + 1], cosA[i] * sinB[j + 1], cosB[j + 1]);
      Vertex(rSinB[j + 1] * sinA[i], rSinB[j + 1] * cosA[i], rCosB[j + 1]);
      Normal(sinA[i] * sinB[j], cosA[i] * sinB[j], cosB[j]);
      Vertex(rSinB[j] * sinA[i], rSinB[j] * cosA[i], rCosB[j]);
    }
  }
}

void AppendGluSphereTriangles(const GLuint* sent, int slices, int stacks,
                              std::vector<GLuint>* out) {
  // A fan into (centre, i, i + 1); a strip's quad (a, b, c, d), b and d its second edge, into
  // (a, b, d) and (c, a, d).
  for (int fan = 0; fan < 2; ++fan) {
    const GLuint* v = sent + fan * (slices + 2);
    for (int i = 1; i <= slices; ++i) out->insert(out->end(), {v[0], v[i], v[i + 1]});
  }
  for (int j = 1; j < stacks - 1; ++j) {
    const GLuint* v = sent + 2 * (slices + 2) + (j - 1) * 2 * (slices + 1);
    for (int i = 0; i < slices; ++i) {
      const GLuint a = v[2 * i], b = v[2 * i + 1], c = v[2 * i + 2], d = v[2 * i + 3];
      out->insert(out->end(), {a, b, d, c, a, d});
    }
  }
}

void SendGluSphere(float radius, int slices, int stacks) {
  if (!(radius >= 0 && slices >= 3 && slices < kGluCacheSize && stacks >= 2 &&
        stacks < kGluCacheSize)) {
    GLUquadric* q = gluNewQuadric();
    if (!q) return;
    gluQuadricNormals(q, GLU_SMOOTH);
    gluSphere(q, radius, slices, stacks);
    gluDeleteQuadric(q);
    return;
  }
  std::vector<GLfloat> vertices;
  GluSphereVertices{&vertices}.Build(radius, slices, stacks);
  const GLfloat* v = vertices.data();
  const auto send = [&v](GLenum mode, int count) {
    glBegin(mode);
    for (int k = 0; k < count; ++k, v += 6) {
      glNormal3fv(v);
      glVertex3fv(v + 3);
    }
    glEnd();
  };
  send(GL_TRIANGLE_FAN, slices + 2);
  send(GL_TRIANGLE_FAN, slices + 2);
  for (int j = 1; j < stacks - 1; ++j) send(GL_QUAD_STRIP, 2 * (slices + 1));
}
