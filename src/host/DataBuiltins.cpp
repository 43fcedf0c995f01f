// The registration table of the data set: every name in its fixed order, with its argument
// count and whether it is a procedure (a statement that yields Nil) or a function.
#include "host/DataBuiltins.h"

#include "host/BuiltinTable.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/XFunction.h"

namespace {

using namespace data_builtins;

using namespace builtin_kind;

// Each row ties the name a script calls to its callback, its argument count and its kind. Two
// names may share one callback: GetNbLig and GetNbFrames both run GetNbFrames, and GetAnalogNbCol
// runs GetAnalogChannels, so a change to such a callback shows under both names. The kind cannot
// be told from the name: PutAnalogData takes 3 arguments as a procedure, while SetAnalogData takes
// 1 and is a function. An Ex row takes two arguments more than its plain form, as NewMarker with 1
// and NewMarkerEx with 3. When a callback starts reading another argument, its count here must
// change too.
const BuiltinRow kDataBuiltins[] = {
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
    {"GetPlotBuffer", GetPlotBuffer, 0, F},
    {"GetPlotFirst", GetPlotFirst, 0, F},
    {"GetPlotLast", GetPlotLast, 0, F},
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
    {"GetAnalogNbCol", GetAnalogChannels, 0, F},
    {"GetAnalogChannels", GetAnalogChannels, 0, F},
    {"GetAnalogNbLig", GetAnalogFrames, 0, F},
    {"GetAnalogFrames", GetAnalogFrames, 0, F},
    {"GetAnalogName", GetAnalogName, 1, F},
    {"GetAnalogRate", GetAnalogRate, 0, F},
    {"GetAnalogNum", GetAnalogNum, 1, F},
    {"GetAnalogData", GetAnalogData, 2, F},
    {"PutAnalogData", PutAnalogData, 3, P},
    {"SetAnalogData", SetAnalogData, 1, F},
    {"GetAnalogDataBuffer", GetAnalogDataBuffer, 1, F},
    {"PutAnalogDataBuffer", PutAnalogDataBuffer, 2, P},
    {"NewAnalog", NewAnalog, 1, F},
    {"NewAnalogEx", NewAnalogEx, 3, F},
    {"DeleteAnalog", DeleteAnalog, 1, F},
    {"RenameAnalogChannel", RenameAnalogChannel, 2, F},
    {"RenameAnalogChannelEx", RenameAnalogChannelEx, 4, F},
    {"AddC3DScalar", AddC3DScalar, 1, P},
    {"AddC3DScalarEx", AddC3DScalarEx, 3, P},
    {"AddC3DAngle", AddC3DAngle, 1, P},
    {"AddC3DAngleEx", AddC3DAngleEx, 3, P},
    {"AddC3DPower", AddC3DPower, 1, P},
    {"AddC3DPowerEx", AddC3DPowerEx, 3, P},
    {"AddC3DForce", AddC3DForce, 1, P},
    {"AddC3DForceEx", AddC3DForceEx, 3, P},
    {"AddC3DMoment", AddC3DMoment, 1, P},
    {"AddC3DMomentEx", AddC3DMomentEx, 3, P},
    {"AddC3DReaction", AddC3DReaction, 1, P},
    {"AddC3DReactionEx", AddC3DReactionEx, 3, P},
    {"GetScalarNames", GetScalarNames, 0, F},
    {"GetAngleNames", GetAngleNames, 0, F},
    {"GetPowerNames", GetPowerNames, 0, F},
    {"GetForceNames", GetForceNames, 0, F},
    {"GetMomentNames", GetMomentNames, 0, F},
    {"GetReactionNames", GetReactionNames, 0, F},
    {"GetC3DParam", GetC3DParam, 2, F},
    {"SetEventPositionEx", SetEventPositionEx, 4, F},
    {"SetEventPosition", SetEventPosition, 2, F},
    {"GetEventPosition", GetEventPosition, 1, F},
    {"GetEventPositions", GetEventPositions, 0, F},
    {"GetEventNumber", GetEventNumber, 0, F},
    {"GetEventNames", GetEventNames, 0, F},
    {"GetEventName", GetEventName, 1, F},
    {"GetEventContext", GetEventContext, 1, F},
    {"GetEventContexts", GetEventContexts, 0, F},
    {"DeleteEvent", DeleteEvent, 1, F},
    {"GetEventNameFromFrame", GetEventNameFromFrame, 1, F},
    {"GetNbForcePlates", GetNbForcePlates, 0, F},
    {"AddForcePlate", AddForcePlate, 4, F},
    {"GetForcePlateInfo", GetForcePlateInfo, 5, F},
    {"SetForcePlateInfo", SetForcePlateInfo, 5, F},
    {"GetForcePlateData", GetForcePlateData, 2, F},
    {"SetFullModelName", SetFullModelName, 1, P},
};

}  // namespace

// The one way into this table from outside: the rows sit in the unnamed namespace, so no other
// source file can name them. A new data built-in therefore needs only its callback, declared where
// the using directives above can find it, and a row; this body stays as it is.
void RegisterDataFunctions() {
  // The array goes in whole, with no count beside it and no closing marker row, so its length has
  // to come from the array's own type. Added or removed rows are thus picked up without a number
  // to update, but passing a plain pointer to the first row instead would lose that length.
  RegisterBuiltinRows(kDataBuiltins);
}
