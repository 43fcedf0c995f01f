// The data set of the built-in library: the Zelt built-ins over the current trial. Each is a
// callback of the contract in BuiltinCall.h over the host data API (HostData.h); the table in
// DataBuiltins.cpp registers them.
#pragma once

#include "host/BuiltinSets.h"

class XUserFunction;

namespace data_builtins {

// Data file, frames and working range, point samples and markers (DataFileBuiltins.cpp).
int OpenFile(XUserFunction* f);
int CloseData(XUserFunction* f);
int GetDataFileName(XUserFunction* f);
int GetMovieFileNames(XUserFunction* f);
int SaveCopyAs(XUserFunction* f);
int Save(XUserFunction* f);
int SetFullModelName(XUserFunction* f);
int GetNbCol(XUserFunction* f);
int GetNbFrames(XUserFunction* f);
int GetNbMarkers(XUserFunction* f);
int GetDimension(XUserFunction* f);
int GetRate(XUserFunction* f);
int GetFirstFrame(XUserFunction* f);
int SetFirstFrame(XUserFunction* f);
int GetLastFrame(XUserFunction* f);
int SetLastFrame(XUserFunction* f);
int CutBorder(XUserFunction* f);
int GetData(XUserFunction* f);
int PutData(XUserFunction* f);
int GetDataBuffer(XUserFunction* f);
int PutDataBuffer(XUserFunction* f);
int GetMarkerName(XUserFunction* f);
int GetMarkerNames(XUserFunction* f);
int GetMarkerNum(XUserFunction* f);
int NewMarker(XUserFunction* f);
int NewMarkerEx(XUserFunction* f);
int DeleteMarker(XUserFunction* f);
int RenameMarker(XUserFunction* f);
int RenameMarkerEx(XUserFunction* f);

// Analog channels and derived channels of six kinds (AnalogBuiltins.cpp).
int GetAnalogChannels(XUserFunction* f);
int GetAnalogFrames(XUserFunction* f);
int GetAnalogName(XUserFunction* f);
int GetAnalogRate(XUserFunction* f);
int GetAnalogNum(XUserFunction* f);
int GetAnalogData(XUserFunction* f);
int PutAnalogData(XUserFunction* f);
int SetAnalogData(XUserFunction* f);
int GetAnalogDataBuffer(XUserFunction* f);
int PutAnalogDataBuffer(XUserFunction* f);
int NewAnalog(XUserFunction* f);
int NewAnalogEx(XUserFunction* f);
int DeleteAnalog(XUserFunction* f);
int RenameAnalogChannel(XUserFunction* f);
int RenameAnalogChannelEx(XUserFunction* f);
int AddC3DScalar(XUserFunction* f);
int AddC3DScalarEx(XUserFunction* f);
int AddC3DAngle(XUserFunction* f);
int AddC3DAngleEx(XUserFunction* f);
int AddC3DPower(XUserFunction* f);
int AddC3DPowerEx(XUserFunction* f);
int AddC3DForce(XUserFunction* f);
int AddC3DForceEx(XUserFunction* f);
int AddC3DMoment(XUserFunction* f);
int AddC3DMomentEx(XUserFunction* f);
int AddC3DReaction(XUserFunction* f);
int AddC3DReactionEx(XUserFunction* f);
int GetScalarNames(XUserFunction* f);
int GetAngleNames(XUserFunction* f);
int GetPowerNames(XUserFunction* f);
int GetForceNames(XUserFunction* f);
int GetMomentNames(XUserFunction* f);
int GetReactionNames(XUserFunction* f);

// Events (EventBuiltins.cpp).
int SetEventPositionEx(XUserFunction* f);
int SetEventPosition(XUserFunction* f);
int GetEventPosition(XUserFunction* f);
int GetEventPositions(XUserFunction* f);
int GetEventNumber(XUserFunction* f);
int GetEventNames(XUserFunction* f);
int GetEventName(XUserFunction* f);
int GetEventContext(XUserFunction* f);
int GetEventContexts(XUserFunction* f);
int DeleteEvent(XUserFunction* f);
int GetEventNameFromFrame(XUserFunction* f);

// Force plates (PlateBuiltins.cpp).
int GetNbForcePlates(XUserFunction* f);
int AddForcePlate(XUserFunction* f);
int GetForcePlateInfo(XUserFunction* f);
int SetForcePlateInfo(XUserFunction* f);
int GetForcePlateData(XUserFunction* f);

// C3D parameters and the plot buffer (ParameterBuiltins.cpp).
int GetC3DParam(XUserFunction* f);
int GetPlotBuffer(XUserFunction* f);
int GetPlotFirst(XUserFunction* f);
int GetPlotLast(XUserFunction* f);

}  // namespace data_builtins
