// The data built-ins over the force plates of the current trial. A plate is a type, its analog
// channels (IVector, 0-based: 8 for type 3, else 6), four corners (FVector of 12) and an
// origin (FVector of 3). Without a current trial each answers a neutral value.
#include <algorithm>
#include <memory>

#include "C3DFile/geometry/Matrix2D.h"
#include "host/BuiltinCall.h"
#include "host/DataBuiltins.h"
#include "host/DataResults.h"
#include "host/HostData.h"
#include "script/values/CArray.h"
#include "script/values/CVector.h"

using builtin::Arg;
using builtin::Result;

namespace data_builtins {

namespace {

constexpr int kChannelSlots = 8;

int ChannelsOfType(int type) {
  return type == 3 ? 8 : 6;
}

// The plate description of arguments first .. first + 2: channels, corners and origin.
struct PlateVectors {
  CIVector* channels = nullptr;
  CFVector* corners = nullptr;
  CFVector* origin = nullptr;

  bool Read(XUserFunction* f, int first) {
    CType* c = Arg(f, first, kTypeIVector);
    if (!c) return false;
    CType* k = Arg(f, first + 1, kTypeFVector);
    if (!k) return false;
    CType* o = Arg(f, first + 2, kTypeFVector);
    if (!o) return false;
    channels = static_cast<CIVector*>(c);
    corners = static_cast<CFVector*>(k);
    origin = static_cast<CFVector*>(o);
    return true;
  }

  // Whether the vectors hold enough values, channelCount channels among them.
  bool Enough(int channelCount) const {
    return channels->Length() >= channelCount && channels->Elements() && corners->Length() >= 12 &&
           corners->Elements() && origin->Length() >= 3 && origin->Elements();
  }

  // The first channel numbers, the rest 0.
  void Channels(int* out, int count) const {
    std::fill(out, out + kChannelSlots, 0);
    std::copy(channels->Elements(), channels->Elements() + count, out);
  }
};

}  // namespace

int GetNbForcePlates(XUserFunction* f) {
  return SetNumber(f, HostGetForcePlateCount());
}

int AddForcePlate(XUserFunction* f) {
  CType* type = Arg(f, 0, kTypeNumber);
  if (!type) return 1;
  PlateVectors plate;
  if (!plate.Read(f, 1)) return 1;
  const int count = ChannelsOfType(Number(type));
  if (!plate.Enough(count)) return SetBool(f, false);
  int channels[kChannelSlots];
  plate.Channels(channels, count);
  return SetBool(f, HostAddForcePlate(Number(type), channels, plate.corners->Elements(),
                                      plate.origin->Elements()));
}

int GetForcePlateInfo(XUserFunction* f) {
  CType* index = Arg(f, 0, kTypeNumber);
  if (!index) return 1;
  CType* typeArg = Arg(f, 1, kTypeNumber);
  if (!typeArg) return 1;
  PlateVectors plate;
  if (!plate.Read(f, 2)) return 1;
  int type = 0;
  int channels[kChannelSlots] = {};
  double corners[12] = {};
  double origin[3] = {};
  if (!HostGetForcePlateInfo(Number(index), &type, channels, corners, origin))
    return SetBool(f, false);
  // The vectors are the caller's own; the type reaches it when passed by reference.
  *static_cast<CLong*>(typeArg) = int32_t(type);
  plate.channels->reset(kChannelSlots);
  std::copy(channels, channels + ChannelsOfType(type), plate.channels->Elements());
  plate.corners->reset(12);
  std::copy(corners, corners + 12, plate.corners->Elements());
  plate.origin->reset(3);
  std::copy(origin, origin + 3, plate.origin->Elements());
  return SetBool(f, true);
}

// Eight channel entries are wanted whatever the type.
int SetForcePlateInfo(XUserFunction* f) {
  CType* index = Arg(f, 0, kTypeNumber);
  if (!index) return 1;
  CType* type = Arg(f, 1, kTypeNumber);
  if (!type) return 1;
  PlateVectors plate;
  if (!plate.Read(f, 2)) return 1;
  if (!plate.Enough(kChannelSlots)) return SetBool(f, false);
  int channels[kChannelSlots];
  plate.Channels(channels, kChannelSlots);
  return SetBool(f, HostSetForcePlateInfo(Number(index), Number(type), channels,
                                          plate.corners->Elements(), plate.origin->Elements()));
}

// Nine FVectors (force, moment, centre of pressure, x y z each), one element per analog
// sample or per point frame; an empty Array for a plate that does not exist.
int GetForcePlateData(XUserFunction* f) {
  CType* index = Arg(f, 0, kTypeNumber);
  if (!index) return 1;
  CType* pointRate = Arg(f, 1, kTypeBool);
  if (!pointRate) return 1;
  CArray* rows = Result<CArray>(f, kTypeArray);
  rows->clear();
  const std::unique_ptr<Matrix2D> forces(
      HostGetForcePlateData(Number(index), pointRate->value() != 0));
  if (!forces) return 0;
  const int columns = forces->rows == 9 ? forces->cols : 0;  // a trial without samples
  for (int r = 0; r < 9; ++r) {
    auto* row = new CFVector(0);
    row->reset(columns);
    for (int j = 0; j < columns; ++j) row->Elements()[j] = forces->Get(r, j);
    rows->add(row);
  }
  return 0;
}

}  // namespace data_builtins
