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

// The analog, derived-channel, event, force-plate, parameter and plot-buffer members wait for
// their own files: until then each call fails with "<name> : not built yet".
int NotBuiltYet(XUserFunction* f);

}  // namespace data_builtins
