// Force plates and C3D parameters of the current trial through the host data API. Plate
// channels are 0-based here; the trial stores them 1-based.
#include <algorithm>

#include "C3DFile/C3DGroup.h"
#include "C3DFile/DataFile.h"
#include "C3DFile/ForcePlateTypes.h"
#include "C3DFile/geometry/Vector3D.h"
#include "host/HostData.h"
#include "host/HostState.h"

using host_detail::Data;
using host_detail::Refresh;

namespace {

// The smallest vertical force (N) for which a centre of pressure is computed.
constexpr float kMinPlateForce = 10.0f;

// The analog matrix is part of the test because HostGetForcePlateData reads its column count
// without asking again.
bool PlateExists(int plate) {
  return Data() && Data()->analog && plate >= 0 && plate < Data()->GetPlateCount();
}

// Channels 0 and 5 are stored as 1 and 6, and slots beyond the type's channel count stay 0. The
// caller's array must hold as many entries as the type has channels.
void StoredChannels(int type, const int* channels, int* stored) {
  std::fill(stored, stored + kMaxPlateChannels, 0);
  for (int k = 0; k < GetPlateChannelCount(type) && k < kMaxPlateChannels; ++k)
    stored[k] = channels[k] + 1;
}

}  // namespace

int HostGetForcePlateCount() {
  return Data() ? Data()->GetPlateCount() : 0;
}

bool HostAddForcePlate(int type, const int* channels, const double* corners12,
                       const double* origin3) {
  if (!Data() || !channels || !corners12 || !origin3) return false;
  int stored[kMaxPlateChannels];
  // A type below 1 only borrows the channel count of type 2; AddPlate still gets the type as it
  // was passed.
  StoredChannels(type < 1 ? 2 : type, channels, stored);
  const TVector3D origin(origin3[0], origin3[1], origin3[2]);
  const bool ok = Data()->AddPlate(type, stored, corners12, &origin);
  // Runs whether or not AddPlate succeeded; ok carries the outcome to the caller.
  Refresh();
  return ok;
}

// Each output may be null and is then skipped. The values are gathered in locals first, so a
// failed GetPlate leaves the caller's variables untouched.
bool HostGetForcePlateInfo(int plate, int* type, int* channels, double* corners12,
                           double* origin3) {
  if (!PlateExists(plate)) return false;
  int plateType = 0;
  int stored[kMaxPlateChannels] = {};
  double corners[12] = {};
  TVector3D origin;
  if (!Data()->GetPlate(plate, &plateType, stored, corners, &origin)) return false;
  if (type) *type = plateType;
  if (channels)
    for (int k = 0; k < GetPlateChannelCount(plateType); ++k) channels[k] = stored[k] - 1;
  if (corners12) std::copy(corners, corners + 12, corners12);
  if (origin3) {
    origin3[0] = origin.x;
    origin3[1] = origin.y;
    origin3[2] = origin.z;
  }
  return true;
}

bool HostSetForcePlateInfo(int plate, int type, const int* channels, const double* corners12,
                           const double* origin3) {
  if (!PlateExists(plate) || !channels || !corners12 || !origin3) return false;
  int stored[kMaxPlateChannels];
  // Types outside 1 to 3 are converted with the channel count of type 2, while SetPlate receives
  // the original number.
  StoredChannels(type < 1 || type > 3 ? 2 : type, channels, stored);
  const TVector3D origin(origin3[0], origin3[1], origin3[2]);
  const bool ok = Data()->SetPlate(plate, type, stored, corners12, &origin);
  Refresh();
  return ok;
}

// The matrix has a column per point frame or analog sample, with force in rows 0 to 2, moment in 3
// to 5 and centre of pressure in 6 to 8. The caller owns it and must delete it.
Matrix2D* HostGetForcePlateData(int plate, bool pointRate) {
  if (!PlateExists(plate)) return nullptr;
  TDataFile* trial = Data();
  // The ratio is cut to a whole number and kept at 1 or more. With a ratio of 20, point frame 3
  // reads analog sample 60.
  const int step = std::max(1, int(trial->GetAnalogRatio()));
  const int columns = pointRate ? trial->GetFrameCount() : trial->analog->cols;
  auto* forces = new Matrix2D(9, columns);  // empty without samples
  TPlateForces record;
  for (int j = 0; j < columns; ++j) {
    trial->GetPlateForces(plate, pointRate ? j * step : j, &record, kMinPlateForce, pointRate);
    const float values[9] = {record.force[0],           record.force[1],
                             record.force[2],           record.moment[0],
                             record.moment[1],          record.moment[2],
                             record.centreOfPressure[0], record.centreOfPressure[1],
                             record.centreOfPressure[2]};
    for (int r = 0; r < 9; ++r) forces->Set(r, j, double(values[r]));
  }
  return forces;
}

const void* HostGetC3DParam(const char* group, const char* name, int* count, int* type,
                            int* dimCount, const unsigned char** dims) {
  // The outputs are set before any early return, so a failed lookup leaves defined values. Callers
  // must test the returned pointer and not the type, because GetC3DParam reads -1 as character
  // data too.
  if (count) *count = 0;
  if (type) *type = -1;
  if (dimCount) *dimCount = 0;
  if (dims) *dims = nullptr;
  if (!Data() || !group || !name) return nullptr;
  const TC3DGroup* found = Data()->FindGroup(group);
  const TC3DParam* param = found ? found->FindParam(name) : nullptr;
  if (!param) return nullptr;
  if (count) *count = param->elementCount;
  if (type) *type = param->type;
  if (dimCount) *dimCount = param->dimCount;
  if (dims) *dims = param->dims;
  return param->GetData();
}
