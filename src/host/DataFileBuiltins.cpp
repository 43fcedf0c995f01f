// The data built-ins over the data file, its frames and working range, its point samples and
// its markers. Without a current trial each answers a neutral value and raises nothing, except
// PutDataBuffer with values to write.
#include <cstdint>
#include <string>

#include "host/BuiltinCall.h"
#include "host/DataBuiltins.h"
#include "host/DataResults.h"
#include "host/HostData.h"
#include "platform/Text8.h"
#include "script/values/CArray.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"
#include "script/values/CVector.h"

using builtin::Arg;
using builtin::Result;
using builtin::Text;

namespace data_builtins {

// A bad argument ends the call with 1, which Arg has already reported; a file the host cannot open
// is no such failure and reaches the script as a false result.
int OpenFile(XUserFunction* f) {
  CType* path = Arg(f, 0, kTypeString);
  if (!path) return 1;
  return SetBool(f, HostOpenDataFile(platform::ToWx(Text(path))));
}

// ProcedureResult comes before the work here and in the other procedures, ahead of their argument
// checks, so an early return leaves it in place too.
int CloseData(XUserFunction* f) {
  builtin::ProcedureResult(f);
  HostCloseData();
  return 0;
}

int GetDataFileName(XUserFunction* f) {
  // The converted text must be used within this one expression, since a temporary behind the
  // pointer lasts no longer.
  return SetText(f, platform::FromWx(HostGetDataFileName()).c_str());
}

int GetMovieFileNames(XUserFunction* f) {
  HostGetMovieFileNames(Result<CArray>(f, kTypeArray));
  return 0;
}

// The format number goes to the host unchecked; a save it turns down is a false result, not a
// failed call.
int SaveCopyAs(XUserFunction* f) {
  CType* path = Arg(f, 0, kTypeString);
  if (!path) return 1;
  CType* format = Arg(f, 1, kTypeNumber);
  if (!format) return 1;
  return SetBool(f, HostSaveAs(Text(path).c_str(), Number(format)));
}

int Save(XUserFunction* f) {
  return SetBool(f, HostSave());
}

int SetFullModelName(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* path = Arg(f, 0, kTypeString);
  if (!path) return 1;
  HostSetModelFileName(Text(path).c_str());
  return 0;
}

int GetNbCol(XUserFunction* f) {
  return SetNumber(f, HostGetColumnCount());
}

// GetDataBuffer sizes its vector by this same count.
int GetNbFrames(XUserFunction* f) {
  return SetNumber(f, HostGetFrameCount());
}

// Scripts number markers from 1, so the numbers GetMarkerName can look up run from 1 to this
// count.
int GetNbMarkers(XUserFunction* f) {
  return SetNumber(f, HostGetMarkerCount());
}

int GetDimension(XUserFunction* f) {
  return SetNumber(f, HostGetDimension());
}

int GetRate(XUserFunction* f) {
  return SetReal(f, HostGetRate());
}

int GetFirstFrame(XUserFunction* f) {
  return SetNumber(f, HostGetFirstFrame());
}

int GetLastFrame(XUserFunction* f) {
  return SetNumber(f, HostGetLastFrame());
}

// AnyArg lets the frame be a value of any type, not just a Number. A frame of 12.9 becomes 12, and
// NaN or a value too large for an int reaches the host as -1.
int SetFirstFrame(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* frame = builtin::AnyArg(f, 0);
  if (!frame) return 1;
  HostSetFirstFrame(TruncatedFrame(frame));
  return 0;
}

int SetLastFrame(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* frame = builtin::AnyArg(f, 0);
  if (!frame) return 1;
  HostSetLastFrame(TruncatedFrame(frame));
  return 0;
}

// Unlike the two setters above, both arguments must be Numbers, so no truncation is needed.
int CutBorder(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* first = Arg(f, 0, kTypeNumber);
  if (!first) return 1;
  CType* last = Arg(f, 1, kTypeNumber);
  if (!last) return 1;
  HostCutBorder(Number(first), Number(last));
  return 0;
}

int GetData(XUserFunction* f) {
  CType* frame = Arg(f, 0, kTypeNumber);
  if (!frame) return 1;
  CType* column = Arg(f, 1, kTypeNumber);
  if (!column) return 1;
  return SetReal(f, HostGetKineData(Number(frame), Number(column)));
}

// Samples written one by one are stored in single precision, as the file keeps them.
int PutData(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* value = Arg(f, 0, kTypeReal);
  if (!value) return 1;
  CType* frame = Arg(f, 1, kTypeNumber);
  if (!frame) return 1;
  CType* column = Arg(f, 2, kTypeNumber);
  if (!column) return 1;
  // The round trip through float drops the digits single precision cannot hold: 0.1 is passed on
  // as about 0.1000000015. GetData then need not return exactly the value a script wrote.
  HostPutKineData(double(float(Real(value))), Number(frame), Number(column));
  return 0;
}

// Gives one column over all frames as a vector of doubles.
int GetDataBuffer(XUserFunction* f) {
  CType* column = Arg(f, 0, kTypeNumber);
  if (!column) return 1;
  CFVector* out = Result<CFVector>(f, kTypeFVector);
  const int n = HostGetFrameCount();
  // The vector must have its n elements before the host writes through its pointer. With no frames
  // it is left empty and the host is not asked.
  out->reset(n);
  if (n == 0) return 0;
  if (!HostGetKineDataBuffer(static_cast<double*>(out->ptr()), Number(column), n))
    return builtin::Fail("Error in calling GetDataBuffer");
  return 0;
}

int PutDataBuffer(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* values = Arg(f, 0, kTypeFVector);
  if (!values) return 1;
  CType* column = Arg(f, 1, kTypeNumber);
  if (!column) return 1;
  // The length comes from the script's vector, not from the frame count, so the host is told how
  // many samples it may read. An empty vector writes nothing and still succeeds.
  const int n = values->size();
  const auto* samples = static_cast<const double*>(values->data());
  if (n <= 0 || !samples) return 0;
  if (!HostPutKineDataBuffer(samples, Number(column), n))
    return builtin::Fail("Error in calling PutDataBuffer");
  return 0;
}

int GetMarkerName(XUserFunction* f) {
  CType* marker = Arg(f, 0, kTypeNumber);
  if (!marker) return 1;
  // Zeroed so that a lookup that writes nothing gives an empty text. The host counts from 0, so
  // the script's marker 1 is index 0 there.
  char name[kHostNameSize] = {};
  HostGetMarkerName(name, Number(marker) - 1);
  return SetText(f, name);
}

int GetMarkerNames(XUserFunction* f) {
  CArray* names = Result<CArray>(f, kTypeArray);
  // The result slot may hold the array of an earlier call, whose names would otherwise stay in
  // front of the new ones.
  names->clear();
  char name[kHostNameSize];
  const int count = HostGetMarkerCount();
  for (int i = 0; i < count; ++i) {
    HostGetMarkerName(name, i);
    // A new CString for each name, as the buffer is overwritten on the next pass. Names keep the
    // host's order.
    names->add(new CString(name));
  }
  return 0;
}

int GetMarkerNum(XUserFunction* f) {
  CType* name = Arg(f, 0, kTypeString);
  if (!name) return 1;
  // Adding 1 undoes the shift in GetMarkerName: host index 4 is returned as 5, which GetMarkerName
  // turns back into 4.
  return SetNumber(f, HostGetMarkerNum(Text(name).c_str()) + 1);
}

// The null pointers stand for the two further texts that only NewMarkerEx takes; an empty string
// given there is passed as a text, not as null.
int NewMarker(XUserFunction* f) {
  CType* name = Arg(f, 0, kTypeString);
  if (!name) return 1;
  return SetBool(f, HostNewMarker(Text(name).c_str(), nullptr, nullptr));
}

int NewMarkerEx(XUserFunction* f) {
  CType* args[3];
  // All three texts are checked before the host is called, so a bad one creates no marker.
  for (int i = 0; i < 3; ++i)
    if (!(args[i] = Arg(f, i, kTypeString))) return 1;
  return SetBool(f, HostNewMarker(Text(args[0]).c_str(), Text(args[1]).c_str(),
                                  Text(args[2]).c_str()));
}

int DeleteMarker(XUserFunction* f) {
  CType* marker = Arg(f, 0, kTypeNumber);
  if (!marker) return 1;
  return SetBool(f, HostDeleteMarker(Number(marker)));
}

// Both arguments are checked before the host is called; the two nulls again mark the texts this
// short form does not take.
int RenameMarker(XUserFunction* f) {
  CType* marker = Arg(f, 0, kTypeNumber);
  if (!marker) return 1;
  CType* name = Arg(f, 1, kTypeString);
  if (!name) return 1;
  return SetBool(f, HostRenameMarker(Number(marker), Text(name).c_str(), nullptr, nullptr));
}

int RenameMarkerEx(XUserFunction* f) {
  CType* marker = Arg(f, 0, kTypeNumber);
  if (!marker) return 1;
  CType* texts[3];
  // The texts follow the marker number, so texts[0] is argument 1 and texts[2] is argument 3.
  for (int i = 0; i < 3; ++i)
    if (!(texts[i] = Arg(f, i + 1, kTypeString))) return 1;
  return SetBool(f, HostRenameMarker(Number(marker), Text(texts[0]).c_str(),
                                     Text(texts[1]).c_str(), Text(texts[2]).c_str()));
}

}  // namespace data_builtins
