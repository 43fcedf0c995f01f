// The registration table of the data set: every name in its fixed order, with its argument
// count and whether it is a procedure (a statement that yields Nil) or a function.
#include "host/DataBuiltins.h"

#include "script/RunTimeError.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/XFunction.h"

namespace data_builtins {

int NotBuiltYet(XUserFunction* f) {
  RunTimeError(wxString(f->GetName() ? f->GetName() : "") + " : not built yet");
  return 1;
}

}  // namespace data_builtins

namespace {

using namespace data_builtins;

struct DataBuiltin {
  const char* name;
  ZeltCallback callback;
  int arguments;
  bool procedure;
};

constexpr bool F = false;
constexpr bool P = true;
const ZeltCallback Later = NotBuiltYet;

const DataBuiltin kDataBuiltins[] = {
    {"OpenFile", OpenFile, 1, F},
    {"CloseData", CloseData, 0, P},
    {"GetDataFileName", GetDataFileName, 0, F},
    {"GetMovieFileNames", GetMovieFileNames, 0, F},
    {"SaveCopyAs", SaveCopyAs, 2, F},
    {"Save", Save, 0, F},
    {"GetNbCol", GetNbCol, 0, F},
    {"GetNbLig", GetNbFrames, 0, F},
    {"GetNbFrames", GetNbFrames, 0, F},
    {"GetNbMarker", GetNbMarkers, 0, F},
    {"GetNbMarkers", GetNbMarkers, 0, F},
    {"GetDimension", GetDimension, 0, F},
    {"GetRate", GetRate, 0, F},
    {"GetData", GetData, 2, F},
    {"PutData", PutData, 3, P},
    {"GetDataBuffer", GetDataBuffer, 1, F},
    {"PutDataBuffer", PutDataBuffer, 2, P},
    {"GetPlotBuffer", Later, 0, F},
    {"GetPlotFirst", Later, 0, F},
    {"GetPlotLast", Later, 0, F},
    {"GetFirstFrame", GetFirstFrame, 0, F},
    {"SetFirstFrame", SetFirstFrame, 1, P},
    {"GetLastFrame", GetLastFrame, 0, F},
    {"SetLastFrame", SetLastFrame, 1, P},
    {"CutBorder", CutBorder, 2, P},
    {"GetMarkerName", GetMarkerName, 1, F},
    {"RenameMarker", RenameMarker, 2, F},
    {"RenameMarkerEx", RenameMarkerEx, 4, F},
    {"GetMarkerNameS", GetMarkerNames, 0, F},
    {"GetMarkerNum", GetMarkerNum, 1, F},
    {"NewMarker", NewMarker, 1, F},
    {"NewMarkerEx", NewMarkerEx, 3, F},
    {"DeleteMarker", DeleteMarker, 1, F},
    {"GetAnalogNbCol", Later, 0, F},
    {"GetAnalogChannels", Later, 0, F},
    {"GetAnalogNbLig", Later, 0, F},
    {"GetAnalogFrames", Later, 0, F},
    {"GetAnalogName", Later, 1, F},
    {"GetAnalogRate", Later, 0, F},
    {"GetAnalogNum", Later, 1, F},
    {"GetAnalogData", Later, 2, F},
    {"PutAnalogData", Later, 3, P},
    {"SetAnalogData", Later, 1, F},
    {"GetAnalogDataBuffer", Later, 1, F},
    {"PutAnalogDataBuffer", Later, 2, P},
    {"NewAnalog", Later, 1, F},
    {"NewAnalogEx", Later, 3, F},
    {"DeleteAnalog", Later, 1, F},
    {"RenameAnalogChannel", Later, 2, F},
    {"RenameAnalogChannelEx", Later, 4, F},
    {"AddC3DScalar", Later, 1, P},
    {"AddC3DScalarEx", Later, 3, P},
    {"AddC3DAngle", Later, 1, P},
    {"AddC3DAngleEx", Later, 3, P},
    {"AddC3DPower", Later, 1, P},
    {"AddC3DPowerEx", Later, 3, P},
    {"AddC3DForce", Later, 1, P},
    {"AddC3DForceEx", Later, 3, P},
    {"AddC3DMoment", Later, 1, P},
    {"AddC3DMomentEx", Later, 3, P},
    {"AddC3DReaction", Later, 1, P},
    {"AddC3DReactionEx", Later, 3, P},
    {"GetScalarNames", Later, 0, F},
    {"GetAngleNames", Later, 0, F},
    {"GetPowerNames", Later, 0, F},
    {"GetForceNames", Later, 0, F},
    {"GetMomentNames", Later, 0, F},
    {"GetReactionNames", Later, 0, F},
    {"GetC3DParam", Later, 2, F},
    {"SetEventPositionEx", Later, 4, F},
    {"SetEventPosition", Later, 2, F},
    {"GetEventPosition", Later, 1, F},
    {"GetEventPositions", Later, 0, F},
    {"GetEventNumber", Later, 0, F},
    {"GetEventNames", Later, 0, F},
    {"GetEventName", Later, 1, F},
    {"GetEventContext", Later, 1, F},
    {"GetEventContexts", Later, 0, F},
    {"DeleteEvent", Later, 1, F},
    {"GetEventNameFromFrame", Later, 1, F},
    {"GetNbForcePlates", Later, 0, F},
    {"AddForcePlate", Later, 4, F},
    {"GetForcePlateInfo", Later, 5, F},
    {"SetForcePlateInfo", Later, 5, F},
    {"GetForcePlateData", Later, 2, F},
    {"SetFullModelName", SetFullModelName, 1, P},
};

}  // namespace

void RegisterDataFunctions() {
  for (const DataBuiltin& b : kDataBuiltins) RegFunc(b.name, b.callback, b.arguments, b.procedure);
}
