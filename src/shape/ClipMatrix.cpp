#include "shape/ClipMatrix.h"

#include <GL/gl.h>

TMatrix4 CurrentClipMatrix() {
  // TMatrix4 applies to row vectors in the same memory order, so GL's P x MV is MV * P there.
  TMatrix4 modelView, projection, clip;
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView.m);
  glGetDoublev(GL_PROJECTION_MATRIX, projection.m);
  modelView.Multiply(&clip, projection);
  return clip;
}
