// The matrix that carries model-view coordinates to clip space under the current GL state.
#pragma once

#include "C3DFile/geometry/Matrix4.h"

// Projection x model-view, both read from GL now, in GL's column-major order: element (row r,
// column c) at m[c * 4 + r].
TMatrix4 CurrentClipMatrix();
