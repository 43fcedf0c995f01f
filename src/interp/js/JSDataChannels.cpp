// Vd's derived channels (markers listed as angles, scalars, forces, moments, powers,
// reactions), events and force plates.
#include <memory>

#include "C3DFile/geometry/Matrix2D.h"
#include "host/HostData.h"
#include "interp/js/JSDataMethods.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSVector.h"

namespace jsdata {
namespace {

// The host function is a template argument, so one body serves all six kinds and each instance is
// still a plain function of the state alone. Whatever the host does, the script gets undefined,
// since New returns nothing.
template <void (*New)(const char*, const char*, const char*)>
void NewDerived(js_State* J) {
  // Name and unit go into locals so that the texts are converted in argument order, 1, 2, 3.
  // Written inside the call, their order would be left to the compiler.
  const char* name = Text(J, 1);
  const char* unit = Text(J, 2);
  New(name, unit, Text(J, 3));
  js_pushundefined(J);
}

template <bool (*Get)(char*, int)>
void DerivedName(js_State* J) {
  // A negative index is refused here, before the host is asked, and gives undefined. The upper end
  // is left to Get, whose false also gives undefined. The buffer starts as an empty string, so it
  // is valid text even when Get never ran.
  const int index = Int(J, 1);
  char name[kHostNameSize] = "";
  PushText(J, index >= 0 && Get(name, index), name);
}

// The plate's description; false when the plate does not exist.
struct PlateInfo {
  int type = 0;
  int channels[8] = {};
  double corners[12] = {};
  double origin[3] = {};
};

// The plate number is the script's argument 1 for all readers. No range is checked here: the
// host's false means there is no such plate, and each caller turns it into its own result.
bool ReadPlate(js_State* J, PlateInfo* info) {
  return HostGetForcePlateInfo(Int(J, 1), &info->type, info->channels, info->corners,
                               info->origin);
}

// Type 3 has 8 channels; any other value, unknown types included, counts as 6.
int ChannelCount(int type) { return type == 3 ? 8 : 6; }

// The type and the three arrays from argument first on; the host gets them only when each
// holds at least what it reads (8 or 6 channels, 12 corner and 3 origin values).
void WritePlate(js_State* J, int plate, int first, bool add) {
  // AddForcePlate passes first = 1, so type, channels, corners and origin are arguments 1 to 4.
  // SetForcePlateInfo passes 2, because argument 1 is the plate, and they are arguments 2 to 5.
  const int type = Int(J, first);
  int channelCount = 0, cornerCount = 0, originCount = 0;
  // Read before the jump point, since nothing is held yet that a raise here could leak. The
  // pointer does not change afterwards, so it needs no volatile.
  double* channels = GetJSNumberArray(J, first + 1, &channelCount);
  // Set after the jump point: volatile, so that the clean-up sees their values.
  double* volatile corners = nullptr;
  double* volatile origin = nullptr;
  // Reading the next two arrays may raise and jump back here. Those not yet read are still null,
  // which delete[] accepts, so all three can be freed whichever read failed; js_throw then passes
  // the error on to the script.
  if (JS_HOST_TRY(J)) {
    delete[] channels;
    delete[] corners;
    delete[] origin;
    js_throw(J);
  }
  corners = GetJSNumberArray(J, first + 2, &cornerCount);
  origin = GetJSNumberArray(J, first + 3, &originCount);
  js_endtry(J);
  // Longer arrays are accepted and the surplus is ignored. With type 3 and 6 channel numbers, 6 >=
  // 8 fails, the host is not called and the script gets false.
  bool ok = channels && corners && origin && channelCount >= ChannelCount(type) &&
            cornerCount >= 12 && originCount >= 3;
  if (ok) {
    // Zero filled, so a 6-channel type leaves the last two entries 0. The conversion drops
    // fractions: 3.9 becomes 3.
    int numbers[8] = {};
    for (int i = 0; i < ChannelCount(type); ++i) numbers[i] = int(channels[i]);
    ok = add ? HostAddForcePlate(type, numbers, corners, origin)
             : HostSetForcePlateInfo(plate, type, numbers, corners, origin);
  }
  // Freed before the push, because a push may raise on a full interpreter stack and the jump point
  // is already closed.
  delete[] channels;
  delete[] corners;
  delete[] origin;
  js_pushboolean(J, ok);
}

}  // namespace

void NewAngle(js_State* J) { NewDerived<HostNewAngle>(J); }
void NewScalar(js_State* J) { NewDerived<HostNewScalar>(J); }
void NewForce(js_State* J) { NewDerived<HostNewForce>(J); }
void NewMoment(js_State* J) { NewDerived<HostNewMoment>(J); }
void NewPower(js_State* J) { NewDerived<HostNewPower>(J); }
void NewReaction(js_State* J) { NewDerived<HostNewReaction>(J); }
void GetScalarCount(js_State* J) { js_pushnumber(J, HostGetScalarCount()); }
void GetAngleCount(js_State* J) { js_pushnumber(J, HostGetAngleCount()); }
void GetPowerCount(js_State* J) { js_pushnumber(J, HostGetPowerCount()); }
void GetForceCount(js_State* J) { js_pushnumber(J, HostGetForceCount()); }
void GetMomentCount(js_State* J) { js_pushnumber(J, HostGetMomentCount()); }
void GetReactionCount(js_State* J) { js_pushnumber(J, HostGetReactionCount()); }
void GetAngleName(js_State* J) { DerivedName<HostGetAngleName>(J); }
void GetScalarName(js_State* J) { DerivedName<HostGetScalarName>(J); }
void GetForceName(js_State* J) { DerivedName<HostGetForceName>(J); }
void GetMomentName(js_State* J) { DerivedName<HostGetMomentName>(J); }
void GetPowerName(js_State* J) { DerivedName<HostGetPowerName>(J); }
void GetReactionName(js_State* J) { DerivedName<HostGetReactionName>(J); }

void SetEventPosition(js_State* J) {
  // As in NewDerived, locals fix the order of the conversions. The fourth argument is converted
  // last, inside the call.
  const int frame = Int(J, 1);
  const char* name = Text(J, 2);
  const int context = Int(J, 3);
  js_pushboolean(J, HostAddEvent(frame, name, context, Int(J, 4)));
}

void GetEventCount(js_State* J) { js_pushnumber(J, HostGetEventCount()); }

void GetEventContext(js_State* J) {
  // The index goes to the host unchecked; its answer alone decides between the text and undefined.
  const int index = Int(J, 1);
  char text[kHostNameSize] = "";
  PushText(J, HostGetEventContext(index, text), text);
}

void GetEventName(js_State* J) {
  const int index = Int(J, 1);
  char text[kHostNameSize] = "";
  PushText(J, HostGetEventName(index, text), text);
}

void GetEventFrameFromName(js_State* J) {
  js_pushnumber(J, HostGetEventFrameFromName(Text(J, 1)));
}
void GetEventFrameFromId(js_State* J) { js_pushnumber(J, HostGetEventFrameFromId(Int(J, 1))); }
void DeleteEvent(js_State* J) { js_pushboolean(J, HostDeleteEvent(Int(J, 1))); }

void GetForcePlateCount(js_State* J) { js_pushnumber(J, HostGetForcePlateCount()); }
// The plate number 0 is only a filler: WritePlate does not use it when adding.
void AddForcePlate(js_State* J) { WritePlate(J, 0, 1, true); }
void SetForcePlateInfo(js_State* J) { WritePlate(J, Int(J, 1), 2, false); }

void GetForcePlateType(js_State* J) {
  PlateInfo info;
  // A missing plate gives -1 here, while the array getters below give undefined.
  js_pushnumber(J, ReadPlate(J, &info) ? info.type : -1);
}

void GetForcePlateChannels(js_State* J) {
  PlateInfo info;
  if (!ReadPlate(J, &info)) {
    js_pushundefined(J);
    return;
  }
  // PushArray takes doubles, so the ints are widened first. All 8 are copied, but a type other
  // than 3 gets an array of 6.
  double numbers[8];
  for (int i = 0; i < 8; ++i) numbers[i] = info.channels[i];
  PushArray(J, numbers, ChannelCount(info.type));
}

void GetForcePlateCorners(js_State* J) {
  PlateInfo info;
  // The 12 corner values come back as one flat array, the same form WritePlate expects.
  if (ReadPlate(J, &info))
    PushArray(J, info.corners, 12);
  else
    js_pushundefined(J);
}

void GetForcePlateOrigin(js_State* J) {
  PlateInfo info;
  if (ReadPlate(J, &info))
    PushArray(J, info.origin, 3);
  else
    js_pushundefined(J);
}

void GetForcePlateData(js_State* J) {
  const int plate = Int(J, 1);
  const int component = Int(J, 2);
  const bool pointRate = js_toboolean(J, 3);
  // The matrix belongs to this function and is deleted on each way out. Components 0 to 8 are its
  // rows, so the host is not asked for any other, and a matrix without exactly 9 rows is refused
  // before Get can use the component as a row.
  Matrix2D* data = component >= 0 && component <= 8 ? HostGetForcePlateData(plate, pointRate)
                                                     : nullptr;
  if (!data || data->rows != 9) {
    delete data;
    js_pushundefined(J);
    return;
  }
  // Building the array may raise, for instance when memory runs out. The jump lands here so that
  // the matrix is freed before the error goes on to the script.
  if (JS_HOST_TRY(J)) {
    delete data;
    js_throw(J);
  }
  js_newarray(J);
  // One element per column; js_setindex takes the number off the stack, so the array is on top
  // again for the next round. A matrix without columns gives an empty array, not undefined.
  for (int j = 0; j < data->cols; ++j) {
    js_pushnumber(J, data->Get(component, j));
    js_setindex(J, -2, j);
  }
  js_endtry(J);
  delete data;
}

}  // namespace jsdata
