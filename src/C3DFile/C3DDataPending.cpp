// Operations whose implementation has not been written yet: the C3D reader and writer. Each
// fails cleanly so that callers already handle their absence.
#include "C3DFile/C3DData.h"

bool TC3DData::ReadC3D(const char*, bool, bool, bool) {
  SetErrorText("C3D reading is not available yet");
  return false;
}

bool TC3DData::WriteC3D(const char*, const char*, const char*, const int*, bool) {
  SetErrorText("C3D writing is not available yet");
  return false;
}
