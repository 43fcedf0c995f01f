// Vd: the trial, its frames, samples, markers and analog channels, the selected plot curve's
// buffers and the post-run refresh switch; the registration table of all its methods.
#include "interp/js/JSData.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "host/HostData.h"
#include "host/ScriptRunRefresh.h"
#include "interp/js/JSDataMethods.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"
#include "interp/js/JSVector.h"

namespace jsdata {

// Converting a double outside int's range is undefined in C++, so both ends saturate: 1e12 gives
// 2147483647 and -Infinity gives -2147483648. NaN, which undefined or unreadable text converts to,
// gives 0. Other fractions are cut toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
int Int(js_State* J, int k) {
  const double value = js_tonumber(J, k);
  if (std::isnan(value)) return 0;
  if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(value);
}

// The text belongs to the interpreter and must not be freed by the caller. Converting an object
// may run the script's own toString, so this call can throw.
const char* Text(js_State* J, int k) { return js_tostring(J, k); }

// With ok false the text is not looked at, so a caller may pass a name buffer that the host did
// not fill.
void PushText(js_State* J, bool ok, const char* text) {
  if (ok)
    js_pushstring(J, text);
  else
    js_pushundefined(J);
}

// The UTF-8 form may be a temporary that lives only until the end of this call, so its pointer
// must not be stored first and used later. Empty text reaches the script as undefined.
void PushWxText(js_State* J, const wxString& text) {
  PushText(J, !text.empty(), text.utf8_str().data());
}

// Leaves the new array on top of the stack. js_setindex pops the number just pushed, which is why
// the array is found at -2 in each round. A count of 0 gives an empty array.
void PushArray(js_State* J, const double* values, int count) {
  js_newarray(J);
  for (int i = 0; i < count; ++i) {
    js_pushnumber(J, values[i]);
    js_setindex(J, -2, i);
  }
}

namespace {

// Reads two arguments, the marker at markerArg and the coordinate right after it, and joins them
// into one column number. With dimension 3, marker 2 and coordinate 1 give 2 * 3 + 1 = 7. The sum
// is formed in long and clamped, because saturated arguments from Int could exceed an int where
// long is wider.
int Column(js_State* J, int markerArg) {
  const long column = long(Int(J, markerArg)) * HostGetDimension() + Int(J, markerArg + 1);
  return int(std::clamp<long>(column, std::numeric_limits<int>::min(),
                              std::numeric_limits<int>::max()));
}

void GetVersion(js_State* J) { js_pushstring(J, "1.9"); }

void OpenDataFile(js_State* J) {
  const wxString path = wxString::FromUTF8(Text(J, 1));
  // The host is asked only when the file exists; a missing file gives false and leaves the host
  // uncalled.
  js_pushboolean(J, wxFileExists(path) && HostOpenDataFile(path));
}

void CloseData(js_State* J) {
  HostCloseData();
  js_pushundefined(J);
}

void SetModelFileName(js_State* J) {
  HostSetModelFileName(Text(J, 1));
  js_pushundefined(J);
}

void Save(js_State* J) { js_pushboolean(J, HostSave()); }

void SaveAs(js_State* J) {
  // The path is converted before the number below, so any script code run by the conversions runs
  // in argument order.
  const char* path = Text(J, 1);
  js_pushboolean(J, HostSaveAs(path, Int(J, 2)));
}

void GetFrameCount(js_State* J) { js_pushnumber(J, HostGetFrameCount()); }
void GetAnalogFrameCount(js_State* J) { js_pushnumber(J, HostGetAnalogFrameCount()); }
void GetMarkerCount(js_State* J) { js_pushnumber(J, HostGetMarkerCount()); }
void GetAnalogCount(js_State* J) { js_pushnumber(J, HostGetAnalogCount()); }
void GetFirstFrame(js_State* J) { js_pushnumber(J, HostGetFirstFrame()); }
void GetLastFrame(js_State* J) { js_pushnumber(J, HostGetLastFrame()); }
void GetDimension(js_State* J) { js_pushnumber(J, HostGetDimension()); }
void GetRate(js_State* J) { js_pushnumber(J, HostGetRate()); }
void GetAnalogRate(js_State* J) { js_pushnumber(J, HostGetAnalogRate()); }

// A negative frame is ignored without an error, and the script gets undefined either way.
void SetFirstFrame(js_State* J) {
  const int frame = Int(J, 1);
  if (frame >= 0) HostSetFirstFrame(frame);
  js_pushundefined(J);
}

void SetLastFrame(js_State* J) {
  const int frame = Int(J, 1);
  if (frame >= 0) HostSetLastFrame(frame);
  js_pushundefined(J);
}

// Acts only on a range whose first frame is not negative and lies before the last: 10 and 20 pass,
// while 10 and 10 or 20 and 10 change nothing. The script is not told which case it was.
void CutBorder(js_State* J) {
  const int first = Int(J, 1);
  const int last = Int(J, 2);
  if (first >= 0 && first < last) HostCutBorder(first, last);
  js_pushundefined(J);
}

void GetKineData(js_State* J) { js_pushnumber(J, HostGetKineData(Int(J, 1), Column(J, 2))); }

void PutKineData(js_State* J) {
  // Frame and column are read into locals first because C++ leaves the order of evaluating call
  // arguments open. Column uses arguments 2 and 3, which puts the value at 4.
  const int frame = Int(J, 1);
  const int column = Column(J, 2);
  HostPutKineData(js_tonumber(J, 4), frame, column);
  js_pushundefined(J);
}

void GetAnalogData(js_State* J) { js_pushnumber(J, HostGetAnalogData(Int(J, 1), Int(J, 2))); }

void PutAnalogData(js_State* J) {
  // A channel is a single number, not a marker and coordinate pair, so the value is argument 3
  // here, one place earlier than in PutKineData.
  const int sample = Int(J, 1);
  const int channel = Int(J, 2);
  HostPutAnalogData(js_tonumber(J, 3), sample, channel);
  js_pushundefined(J);
}

// A whole column as an Array or a Float64 vector; undefined without samples or on failure.
void PushColumn(js_State* J, bool analog, int column, bool vector) {
  // Analog samples and frames are counted separately, so the buffer must be sized by the kind of
  // column asked for. Stopping below 1 also keeps a zero or negative size from the allocation.
  const int count = analog ? HostGetAnalogFrameCount() : HostGetFrameCount();
  if (count < 1) {
    js_pushundefined(J);
    return;
  }
  auto* values = static_cast<double*>(JSHostRealloc(J, nullptr, sizeof(double) * count));
  const bool ok = analog ? HostGetAnalogDataBuffer(values, column, count)
                         : HostGetKineDataBuffer(values, column, count);
  // Building the result can throw, and a mujs error jumps out without running any cleanup written
  // further down. The handler frees the buffer and passes the error on. The buffer pointer is set
  // before the try and not changed after it, so it is still valid here.
  if (JS_HOST_TRY(J)) {
    JSHostFree(J, values);
    js_throw(J);
  }
  if (!ok)
    js_pushundefined(J);
  else if (vector)
    MakeJSVector(J, values, count, kJSFloat64);
  else
    PushArray(J, values, count);
  // The handler must be removed on the normal path before leaving the function; the throwing path
  // has already left it. The buffer is thus freed once on either path.
  js_endtry(J);
  JSHostFree(J, values);
}

// In the four getters below, a marker column takes arguments 1 and 2, whereas an analog channel
// takes argument 1 alone. The last flag selects a Float64 vector instead of an Array.
void GetKineDataBuffer(js_State* J) { PushColumn(J, false, Column(J, 1), false); }
void GetKineDataBuffer64(js_State* J) { PushColumn(J, false, Column(J, 1), true); }
void GetAnalogDataBuffer(js_State* J) { PushColumn(J, true, Int(J, 1), false); }
void GetAnalogDataBuffer64(js_State* J) { PushColumn(J, true, Int(J, 1), true); }

// Hands an Array or vector argument to the host; true when it held at least one element.
void PutValues(js_State* J, bool analog, int column, int valuesArg) {
  int count = 0;
  // The array returned here is owned by this function and released with delete[], which accepts
  // null as well. Nothing that could throw into the interpreter should be put between this line
  // and the delete, or the array would be lost.
  double* values = GetJSNumberArray(J, valuesArg, &count);
  const bool any = values && count > 0;
  if (any) {
    if (analog)
      HostPutAnalogDataBuffer(values, column, count);
    else
      HostPutKineDataBuffer(values, column, count);
  }
  // Released before the push, so an error raised by the push cannot skip it; the result is already
  // held in any.
  delete[] values;
  js_pushboolean(J, any);
}

void PutKineDataBuffer(js_State* J) { PutValues(J, false, Column(J, 1), 3); }
void PutAnalogDataBuffer(js_State* J) { PutValues(J, true, Int(J, 1), 2); }

// js_touserdata throws a TypeError unless the argument carries the "jsVector" tag, so v can be
// used without a null check. The elements go to the host straight from the vector, with no array
// in between to free. An empty vector is skipped, and unlike PutValues the script gets undefined
// in both cases.
void PutVector(js_State* J, bool analog, int column, int vectorArg) {
  const auto* v = static_cast<JSVector*>(js_touserdata(J, vectorArg, "jsVector"));
  if (v->elements && v->count > 0) {
    if (analog)
      HostPutAnalogDataBuffer(v->elements, column, int(v->count));
    else
      HostPutKineDataBuffer(v->elements, column, int(v->count));
  }
  js_pushundefined(J);
}

void PutKineDataBuffer64(js_State* J) { PutVector(J, false, Column(J, 1), 3); }
void PutAnalogDataBuffer64(js_State* J) { PutVector(J, true, Int(J, 1), 2); }

// The published plot buffer from its first to its last index, kept inside the buffer.
void PushPlotBuffer(js_State* J, bool x) {
  int first = 0, last = 0, count = 0;
  const double* values = nullptr;
  // Without frames the host is not asked for a buffer; values then stays null and the result is
  // undefined.
  if (HostGetFrameCount() >= 1)
    values = x ? HostGetPlotXBuffer(&first, &last, &count) : HostGetPlotYBuffer(&first, &last, &count);
  if (!values || count <= 0) {
    js_pushundefined(J);
    return;
  }
  // Both indices are brought inside the buffer before they are used for pointer arithmetic. With
  // count 100, a first of -5 and a last of 120 become 0 and 99. A range that is still reversed
  // afterwards gives undefined.
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, 0, count - 1);
  if (last < first) {
    js_pushundefined(J);
    return;
  }
  // Both ends belong to the range, hence the + 1: first 10 and last 19 give 10 elements.
  MakeJSVector(J, values + first, last - first + 1, kJSFloat64);
}

void GetCurrentXBuffer64(js_State* J) { PushPlotBuffer(J, true); }
void GetCurrentYBuffer64(js_State* J) { PushPlotBuffer(J, false); }

void GetMarkerNum(js_State* J) { js_pushnumber(J, HostGetMarkerNum(Text(J, 1))); }
void GetAnalogNum(js_State* J) { js_pushnumber(J, HostGetAnalogNum(Text(J, 1))); }

// The sign is tested before the host is called, so a negative index gives undefined at once, as
// does a name the host does not supply.
void GetMarkerName(js_State* J) {
  const int marker = Int(J, 1);
  char name[kHostNameSize] = "";
  PushText(J, marker >= 0 && HostGetMarkerName(name, marker), name);
}

void GetAnalogName(js_State* J) {
  const int channel = Int(J, 1);
  char name[kHostNameSize] = "";
  // The host's name lookup is called with the script's index plus one, so channel 0 asks for 1.
  // The largest int is ruled out first because Int saturates to it and adding one would overflow.
  PushText(J, channel >= 0 && channel < std::numeric_limits<int>::max() &&
                  HostGetAnalogName(name, channel + 1),
           name);
}

void GetDataFileName(js_State* J) { PushWxText(J, HostGetDataFileName()); }

void RenameMarker(js_State* J) {
  const int marker = Int(J, 1);
  // Each text goes into a local in argument order, since a conversion may run script code and the
  // order inside the host call would be open.
  const char* name = Text(J, 2);
  const char* unit = Text(J, 3);
  const char* description = Text(J, 4);
  js_pushboolean(J, HostRenameMarker(marker, name, unit, description));
}

void RenameAnalog(js_State* J) {
  const int channel = Int(J, 1);
  const char* name = Text(J, 2);
  const char* unit = Text(J, 3);
  const char* description = Text(J, 4);
  js_pushboolean(J, HostRenameAnalog(channel, name, unit, description));
}

void NewMarker(js_State* J) {
  const char* name = Text(J, 1);
  const char* unit = Text(J, 2);
  // The third text can be converted inside the call, because the first two are already done and no
  // other conversion competes with it.
  js_pushboolean(J, HostNewMarker(name, unit, Text(J, 3)));
}

void NewAnalog(js_State* J) {
  const char* name = Text(J, 1);
  const char* unit = Text(J, 2);
  js_pushboolean(J, HostNewAnalog(name, unit, Text(J, 3)));
}

void DeleteMarker(js_State* J) { js_pushboolean(J, HostDeleteMarker(Int(J, 1))); }
void DeleteMarkerFromName(js_State* J) { js_pushboolean(J, HostDeleteMarkerFromName(Text(J, 1))); }
void DeleteAnalog(js_State* J) { js_pushboolean(J, HostDeleteAnalog(Int(J, 1))); }

// Changes no data itself; it only records whether the refresh after the run is wanted. Any truthy
// value turns it on, and undefined turns it off.
void ResetData(js_State* J) {
  SetScriptRefreshAfterRun(js_toboolean(J, 1));
  js_pushundefined(J);
}

// One row of the table below. Each function is stored as its JSGuarded instance, so a method added
// here should be wrapped the same way as its neighbours.
struct Method {
  const char* name;
  js_CFunction function;
  int length;
};

// The registration order is the order scripts and the function list see.
const Method kMethods[] = {
    {"GetVersion", JSGuarded<GetVersion>, 0},
    {"OpenDataFile", JSGuarded<OpenDataFile>, 1},
    {"CloseData", JSGuarded<CloseData>, 0},
    {"SetModelFileName", JSGuarded<SetModelFileName>, 0},
    {"Save", JSGuarded<Save>, 0},
    {"SaveAs", JSGuarded<SaveAs>, 1},
    {"GetFrameCount", JSGuarded<GetFrameCount>, 0},
    {"GetAnalogFrameCount", JSGuarded<GetAnalogFrameCount>, 0},
    {"GetMarkerCount", JSGuarded<GetMarkerCount>, 0},
    {"GetAnalogCount", JSGuarded<GetAnalogCount>, 0},
    {"GetFirstFrame", JSGuarded<GetFirstFrame>, 0},
    {"SetFirstFrame", JSGuarded<SetFirstFrame>, 1},
    {"GetLastFrame", JSGuarded<GetLastFrame>, 0},
    {"SetLastFrame", JSGuarded<SetLastFrame>, 1},
    {"CutBorder", JSGuarded<CutBorder>, 2},
    {"GetDimension", JSGuarded<GetDimension>, 0},
    {"GetRate", JSGuarded<GetRate>, 0},
    {"GetAnalogRate", JSGuarded<GetAnalogRate>, 0},
    {"GetKineData", JSGuarded<GetKineData>, 3},
    {"PutKineData", JSGuarded<PutKineData>, 4},
    {"GetAnalogData", JSGuarded<GetAnalogData>, 3},
    {"PutAnalogData", JSGuarded<PutAnalogData>, 4},
    {"GetKineDataBuffer", JSGuarded<GetKineDataBuffer>, 2},
    {"GetKineDataBuffer64", JSGuarded<GetKineDataBuffer64>, 2},
    {"GetAnalogDataBuffer", JSGuarded<GetAnalogDataBuffer>, 1},
    {"GetAnalogDataBuffer64", JSGuarded<GetAnalogDataBuffer64>, 1},
    {"PutKineDataBuffer", JSGuarded<PutKineDataBuffer>, 3},
    {"PutKineDataBuffer64", JSGuarded<PutKineDataBuffer64>, 3},
    {"PutAnalogDataBuffer", JSGuarded<PutAnalogDataBuffer>, 2},
    {"PutAnalogDataBuffer64", JSGuarded<PutAnalogDataBuffer64>, 2},
    {"GetCurrentXBuffer64", JSGuarded<GetCurrentXBuffer64>, 0},
    {"GetCurrentYBuffer64", JSGuarded<GetCurrentYBuffer64>, 0},
    {"GetMarkerNum", JSGuarded<GetMarkerNum>, 1},
    {"GetMarkerName", JSGuarded<GetMarkerName>, 1},
    {"GetAnalogName", JSGuarded<GetAnalogName>, 1},
    {"GetAnalogNum", JSGuarded<GetAnalogNum>, 1},
    {"GetDataFileName", JSGuarded<GetDataFileName>, 1},
    {"RenameMarker", JSGuarded<RenameMarker>, 4},
    {"RenameAnalog", JSGuarded<RenameAnalog>, 4},
    {"NewMarker", JSGuarded<NewMarker>, 3},
    {"NewAnalog", JSGuarded<NewAnalog>, 3},
    {"DeleteMarker", JSGuarded<DeleteMarker>, 1},
    {"DeleteMarkerFromName", JSGuarded<DeleteMarkerFromName>, 1},
    {"DeleteAnalog", JSGuarded<DeleteAnalog>, 1},
    {"NewAngle", JSGuarded<NewAngle>, 3},
    {"NewScalar", JSGuarded<NewScalar>, 3},
    {"NewForce", JSGuarded<NewForce>, 3},
    {"NewMoment", JSGuarded<NewMoment>, 3},
    {"NewPower", JSGuarded<NewPower>, 3},
    {"NewReaction", JSGuarded<NewReaction>, 3},
    {"GetScalarCount", JSGuarded<GetScalarCount>, 0},
    {"GetAngleCount", JSGuarded<GetAngleCount>, 0},
    {"GetPowerCount", JSGuarded<GetPowerCount>, 0},
    {"GetForceCount", JSGuarded<GetForceCount>, 0},
    {"GetMomentCount", JSGuarded<GetMomentCount>, 0},
    {"GetReactionCount", JSGuarded<GetReactionCount>, 0},
    {"GetAngleName", JSGuarded<GetAngleName>, 1},
    {"GetScalarName", JSGuarded<GetScalarName>, 1},
    {"GetForceName", JSGuarded<GetForceName>, 1},
    {"GetMomentName", JSGuarded<GetMomentName>, 1},
    {"GetPowerName", JSGuarded<GetPowerName>, 1},
    {"GetReactionName", JSGuarded<GetReactionName>, 1},
    {"SetEventPosition", JSGuarded<SetEventPosition>, 4},
    {"GetEventCount", JSGuarded<GetEventCount>, 0},
    {"GetEventContext", JSGuarded<GetEventContext>, 1},
    {"GetEventName", JSGuarded<GetEventName>, 1},
    {"GetEventFrameFromName", JSGuarded<GetEventFrameFromName>, 1},
    {"GetEventFrameFromId", JSGuarded<GetEventFrameFromId>, 1},
    {"DeleteEvent", JSGuarded<DeleteEvent>, 1},
    {"GetForcePlateCount", JSGuarded<GetForcePlateCount>, 0},
    {"AddForcePlate", JSGuarded<AddForcePlate>, 4},
    {"GetForcePlateType", JSGuarded<GetForcePlateType>, 1},
    {"GetForcePlateChannels", JSGuarded<GetForcePlateChannels>, 1},
    {"GetForcePlateCorners", JSGuarded<GetForcePlateCorners>, 1},
    {"GetForcePlateOrigin", JSGuarded<GetForcePlateOrigin>, 1},
    {"SetForcePlateInfo", JSGuarded<SetForcePlateInfo>, 5},
    {"GetForcePlateData", JSGuarded<GetForcePlateData>, 3},
    {"GetDirectory", JSGuarded<GetDirectory>, 2},
    {"GetFileName", JSGuarded<GetFileName>, 3},
    {"GetFileList", JSGuarded<GetFileList>, 3},
    {"GetDirList", JSGuarded<GetDirList>, 2},
    {"GetTmpDirectory", JSGuarded<GetTmpDirectory>, 0},
    {"GetTmpFileName", JSGuarded<GetTmpFileName>, 0},
    {"SetCurrentDirectory", JSGuarded<SetCurrentDirectory>, 1},
    {"GetCurrentDirectory", JSGuarded<GetCurrentDirectory>, 0},
    {"GetUserDirectory", JSGuarded<GetUserDirectory>, 0},
    {"FileExists", JSGuarded<FileExists>, 1},
    {"DirExists", JSGuarded<DirExists>, 1},
    {"MakeDirectory", JSGuarded<MakeDirectory>, 1},
    {"RemoveDirectory", JSGuarded<RemoveDirectory>, 1},
    {"RemoveFile", JSGuarded<RemoveFile>, 1},
    {"GetTickCount", JSGuarded<GetTickCount>, 0},
    {"MilliSleep", JSGuarded<MilliSleep>, 1},
    {"ResetData", JSGuarded<ResetData>, 1},
};

}  // namespace
}  // namespace jsdata

// Builds the object on the interpreter's stack, adds the methods in table order and then binds it
// to the global name, which also pops it. JS_DONTENUM keeps Vd out of a script's for-in loop over
// the global object.
void RegisterJSDataObject(js_State* J) {
  js_newobject(J);
  for (const auto& method : jsdata::kMethods)
    AddJSMethod(J, method.name, method.function, method.length, true);
  js_defglobal(J, "Vd", JS_DONTENUM);
}
