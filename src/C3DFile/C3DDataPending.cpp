// Operations whose implementation has not been written yet: the C3D reader and writer and the
// force-plate operations. Each fails cleanly (false, 0, null or nothing) so that callers
// already handle their absence.
#include "C3DFile/C3DData.h"

bool TC3DData::ReadC3D(const char*, bool, bool, bool) {
  SetErrorText("C3D reading is not available yet");
  return false;
}

bool TC3DData::WriteC3D(const char*, const char*, const char*, const int*, bool) {
  SetErrorText("C3D writing is not available yet");
  return false;
}

bool TC3DData::GetPlateSize(int, float*, float*) {
  return false;
}
bool TC3DData::GetPlateCenter(int, float*) {
  return false;
}
bool TC3DData::GetPlateChannels(int, int*, int*) {
  return false;
}
bool TC3DData::GetPlateCorners(int, float*) {
  return false;
}
float* TC3DData::GetAllPlateCorners() {
  return nullptr;
}
void TC3DData::SetAllPlateCorners(const float*) {}
void TC3DData::SetPlateCorners(int, const float*) {}
void TC3DData::GetPlateAngle(int, float* degrees) {
  if (degrees) *degrees = 0.0f;
}
int TC3DData::GetPlateType(int) {
  return 0;
}
void TC3DData::SetPlateType(int, int) {}
int TC3DData::GetPlateZeroStart() {
  return 0;
}
void TC3DData::SetPlateZeroStart(int) {}
int TC3DData::GetPlateZeroEnd() {
  return 0;
}
void TC3DData::SetPlateZeroEnd(int) {}
float* TC3DData::GetPlateOrigins() {
  return nullptr;
}
void TC3DData::SetPlateOrigins(const float*) {}
float* TC3DData::GetCalibrationMatrices() {
  return nullptr;
}
void TC3DData::SetCalibrationMatrices(const float*) {}
int* TC3DData::GetAllPlateChannels() {
  return nullptr;
}
void TC3DData::SetAllPlateChannels(const int*) {}
