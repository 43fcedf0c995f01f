// One chain of the stick figure: marker spheres at its known points, rods or lines between them.
#include <algorithm>

#include "shape/DrawPrimitives.h"
#include "shape/LinkColour.h"
#include "shape/RodBatch.h"
#include "shape/StickStructure.h"

namespace {

// The clamp comes before the narrowing because a GLubyte keeps only the low 8 bits: 300 becomes
// 255 here, where the bare cast would give 44.
void Clamped(const int rgb[3], GLubyte out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = GLubyte(std::clamp(rgb[k], 0, 255));
}

void ColourOf(const int rgb[3]) {
  GLubyte c[3];
  Clamped(rgb, c);
  glColor3ubv(c);
}

}  // namespace

wxSegment::wxSegment(const char* text, int maxPoint, int capacity, float invalidValue)
    : TSegment(text, maxPoint, capacity, invalidValue) {
  GetDefaultLinkColour(colour);
}

// Points are numbered from 1 and records from 0, so point 5 uses markerStyles[4]. The maxPoint
// test keeps a point number beyond the trial's markers from reading past the records.
MarkerDisplay* wxSegment::RecordOf(int index) {
  if (!markerStyles || index < 0 || index >= count) return nullptr;
  const int marker = points[index] - 1;
  if (marker < 0 || marker >= maxPoint) return nullptr;
  return &markerStyles[marker];
}

// px, py and pz hold the last known point. A missing one sets runStarts, so the next point gets
// its sphere but no link back: for A, missing, B, C only B-C is drawn.
void wxSegment::Draw() {
  if (count < 2) return;
  float px = 0, py = 0, pz = 0;
  bool runStarts = true;
  for (int i = 0; i < count; ++i) {
    if (x[i] == invalidValue && y[i] == invalidValue && z[i] == invalidValue) {
      runStarts = true;
      continue;
    }
    DrawVertex(i, x[i], y[i], z[i]);
    if (!runStarts && visible && showLinks) DrawLine(px, py, pz, x[i], y[i], z[i]);
    runStarts = false;
    px = x[i];
    py = y[i];
    pz = z[i];
  }
}

void wxSegment::DrawVertex(int index, float vx, float vy, float vz) {
  if (!showMarkers || index < 0 || index >= count) return;
  if (markerStyles) {
    const MarkerDisplay* record = RecordOf(index);
    if (!record || !record->visible) return;
  }
  if (vx == invalidValue && vy == invalidValue && vz == invalidValue) return;
  if (vx == 0 && vy == 0 && vz == 0) return;
  glPushMatrix();
  glTranslatef(vx, vy, vz);
  DrawPointSphere(index);
  glPopMatrix();
}

void wxSegment::DrawPointSphere(int index) {
  float radius;
  if (markerStyles) {
    const MarkerDisplay* record = RecordOf(index);
    if (!record) return;
    float rgb[3] = {record->red, record->green, record->blue};
    radius = record->size;
    // A selected marker is lightened and half as large again: red 0.2 becomes 0.7, red 0.8 stops
    // at 1, and size 10 is drawn as 15.
    if (record->selectionOrder != 0) {
      for (float& c : rgb) c = std::min(c + 0.5f, 1.0f);
      radius *= 1.5f;
    }
    glColor3f(rgb[0], rgb[1], rgb[2]);
  } else {
    const TPointStyle& style = styles[index];
    ColourOf(style.colour);
    radius = style.radius;
  }
  DrawSolidSphere(radius, 10, 15);
}

void wxSegment::DrawLine(float x0, float y0, float z0, float x1, float y1, float z1) {
  if (x0 == invalidValue && y0 == invalidValue && z0 == invalidValue) return;
  if (x1 == invalidValue && y1 == invalidValue && z1 == invalidValue) return;
  if (renderMode != GL_RENDER) return;
  // Batched rods leave the GL state alone; wxStructure::Draw switches the lights off once for all
  // of them.
  if (rods && !modelLinks) {
    const float from[3] = {x0, y0, z0}, to[3] = {x1, y1, z1};
    GLubyte c[3];
    Clamped(colour, c);
    rods->Add(from, to, c);
    return;
  }
  // Unlit, so that the link shows its plain colour. The end of the method turns lighting and both
  // lights on whatever they were before.
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHT1);
  ColourOf(colour);
  if (modelLinks) {
    glLineWidth(2.5f);
    glBegin(GL_LINES);
    glVertex3f(x0, y0, z0);
    glVertex3f(x1, y1, z1);
    glEnd();
    glLineWidth(1);
  } else {
    glPushMatrix();
    glTranslatef(x0, y0, z0);
    DrawArrow(x1 - x0, y1 - y0, z1 - z0, true, false, 1);
    glPopMatrix();
  }
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
}
