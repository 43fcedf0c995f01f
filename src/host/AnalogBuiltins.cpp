// The data built-ins over the analog channels and the six kinds of derived channels. Analog
// channels count from 1 where a name is looked up or returned, from 0 where samples or edits
// are addressed. Without a current trial each answers a neutral value and raises nothing,
// except PutAnalogDataBuffer.
#include <string>

#include "host/BuiltinCall.h"
#include "host/DataBuiltins.h"
#include "host/DataResults.h"
#include "host/HostData.h"
#include "script/values/CArray.h"
#include "script/values/CString.h"
#include "script/values/CVector.h"

using builtin::Arg;
using builtin::Result;
using builtin::Text;

namespace data_builtins {

namespace {

using NewKind = void (*)(const char* name, const char* unit, const char* description);
using KindCount = int (*)();
using KindName = bool (*)(char* out, int index);

// An existing marker listed as a derived channel of a kind; a label that is no marker
// changes nothing, and neither way gives a result.
int AddKind(XUserFunction* f, NewKind add) {
  // Nil goes into the slot before the argument is checked, so a call that fails with 1 has a value
  // in its slot too.
  builtin::ProcedureResult(f);
  CType* name = Arg(f, 0, kTypeString);
  if (!name) return 1;
  // Null stands in for the unit and description, which this form does not take. The string from
  // Text is a temporary, so its pointer is good for this statement only.
  add(Text(name).c_str(), nullptr, nullptr);
  return 0;
}

// Takes name, unit and description as three String arguments, in that order. The first one that
// fails ends the call, so the host is never reached with only part of the texts.
int AddKindEx(XUserFunction* f, NewKind add) {
  builtin::ProcedureResult(f);
  CType* texts[3];
  for (int i = 0; i < 3; ++i)
    if (!(texts[i] = Arg(f, i, kTypeString))) return 1;
  add(Text(texts[0]).c_str(), Text(texts[1]).c_str(), Text(texts[2]).c_str());
  return 0;
}

int KindNames(XUserFunction* f, KindCount count, KindName name) {
  CArray* names = Result<CArray>(f, kTypeArray);
  // Result hands back the same Array when a call is evaluated again in a loop. Without the clear,
  // two calls over 3 names would leave 6.
  names->clear();
  char label[kHostNameSize];
  const int n = count();
  for (int i = 0; i < n; ++i) {
    name(label, i);
    names->add(new CString(label));
  }
  return 0;
}

}  // namespace

int GetAnalogChannels(XUserFunction* f) {
  return SetNumber(f, HostGetAnalogCount());
}

int GetAnalogFrames(XUserFunction* f) {
  return SetNumber(f, HostGetAnalogFrameCount());
}

int GetAnalogRate(XUserFunction* f) {
  return SetReal(f, HostGetAnalogRate());
}

int GetAnalogName(XUserFunction* f) {
  CType* channel = Arg(f, 0, kTypeNumber);
  if (!channel) return 1;
  // Zeroed first, so the script gets an empty text when the host writes no name.
  char name[kHostNameSize] = {};
  HostGetAnalogName(name, Number(channel));
  return SetText(f, name);
}

int GetAnalogNum(XUserFunction* f) {
  CType* name = Arg(f, 0, kTypeString);
  if (!name) return 1;
  // The host's answer counts from 0 and the script's from 1: 4 is returned as 5, and a host answer
  // of -1 would come out as 0.
  return SetNumber(f, HostGetAnalogNum(Text(name).c_str()) + 1);
}

// Sample comes before channel, and both go to the host unshifted, counting from 0. A channel
// number obtained from GetAnalogNum has to be lowered by 1 first: 5 there is 4 here.
int GetAnalogData(XUserFunction* f) {
  CType* sample = Arg(f, 0, kTypeNumber);
  if (!sample) return 1;
  CType* channel = Arg(f, 1, kTypeNumber);
  if (!channel) return 1;
  return SetReal(f, HostGetAnalogData(Number(sample), Number(channel)));
}

// Samples written one by one are stored in single precision, as the file keeps them.
int PutAnalogData(XUserFunction* f) {
  builtin::ProcedureResult(f);
  // Arg compares type codes exactly, so an integer Number is refused as the value, and a Real as
  // the sample or channel.
  CType* value = Arg(f, 0, kTypeReal);
  if (!value) return 1;
  CType* sample = Arg(f, 1, kTypeNumber);
  if (!sample) return 1;
  CType* channel = Arg(f, 2, kTypeNumber);
  if (!channel) return 1;
  // The cast to float rounds before the value is widened again: 0.1 reaches the host as about
  // 0.10000000149.
  HostPutAnalogData(double(float(Real(value))), Number(sample), Number(channel));
  return 0;
}

int SetAnalogData(XUserFunction* f) {
  CType* path = Arg(f, 0, kTypeString);
  if (!path) return 1;
  return SetBool(f, HostSetAnalogData(Text(path).c_str()));
}

int GetAnalogDataBuffer(XUserFunction* f) {
  CType* channel = Arg(f, 0, kTypeNumber);
  if (!channel) return 1;
  CFVector* out = Result<CFVector>(f, kTypeFVector);
  const int n = HostGetAnalogFrameCount();
  // The vector is sized before its elements are handed out, because the host fills them in place.
  // With no frames the script gets an empty vector and success, and the host is not asked for
  // data.
  out->reset(n);
  if (n == 0) return 0;
  if (!HostGetAnalogDataBuffer(out->Elements(), Number(channel), n))
    return builtin::Fail("Error in calling GetADataBuffer");
  return 0;
}

// Unlike its point twin, an empty vector is an error here.
int PutAnalogDataBuffer(XUserFunction* f) {
  builtin::ProcedureResult(f);
  CType* values = Arg(f, 0, kTypeFVector);
  if (!values) return 1;
  CType* channel = Arg(f, 1, kTypeNumber);
  if (!channel) return 1;
  // The count is the vector's own size, not the trial's frame count. The cast to double below
  // relies on the check above that the value is an FVector.
  const int n = values->size();
  const auto* samples = static_cast<const double*>(values->data());
  if (n <= 0 || !samples)
    return builtin::Fail("Error in calling PutAnalogDataBuffer (bad argument(s)");
  if (!HostPutAnalogDataBuffer(samples, Number(channel), n))
    return builtin::Fail("Error in calling PutAnalogDataBuffer");
  return 0;
}

int NewAnalog(XUserFunction* f) {
  CType* name = Arg(f, 0, kTypeString);
  if (!name) return 1;
  return SetBool(f, HostNewAnalog(Text(name).c_str(), nullptr, nullptr));
}

int NewAnalogEx(XUserFunction* f) {
  CType* texts[3];
  for (int i = 0; i < 3; ++i)
    if (!(texts[i] = Arg(f, i, kTypeString))) return 1;
  return SetBool(
      f, HostNewAnalog(Text(texts[0]).c_str(), Text(texts[1]).c_str(), Text(texts[2]).c_str()));
}

// The channel counts from 0, as for samples: the one GetAnalogNum calls 3 is deleted with 2, and
// passing 3 would address the one after it.
int DeleteAnalog(XUserFunction* f) {
  CType* channel = Arg(f, 0, kTypeNumber);
  if (!channel) return 1;
  return SetBool(f, HostDeleteAnalog(Number(channel)));
}

int RenameAnalogChannel(XUserFunction* f) {
  CType* channel = Arg(f, 0, kTypeNumber);
  if (!channel) return 1;
  CType* name = Arg(f, 1, kTypeString);
  if (!name) return 1;
  return SetBool(f, HostRenameAnalog(Number(channel), Text(name).c_str(), nullptr, nullptr));
}

int RenameAnalogChannelEx(XUserFunction* f) {
  CType* channel = Arg(f, 0, kTypeNumber);
  if (!channel) return 1;
  CType* texts[3];
  // The channel takes slot 0, so texts[0] to texts[2] come from arguments 1 to 3.
  for (int i = 0; i < 3; ++i)
    if (!(texts[i] = Arg(f, i + 1, kTypeString))) return 1;
  return SetBool(f, HostRenameAnalog(Number(channel), Text(texts[0]).c_str(),
                                     Text(texts[1]).c_str(), Text(texts[2]).c_str()));
}

int AddC3DScalar(XUserFunction* f) {
  return AddKind(f, HostNewScalar);
}
int AddC3DScalarEx(XUserFunction* f) {
  return AddKindEx(f, HostNewScalar);
}
int AddC3DAngle(XUserFunction* f) {
  return AddKind(f, HostNewAngle);
}
int AddC3DAngleEx(XUserFunction* f) {
  return AddKindEx(f, HostNewAngle);
}
int AddC3DPower(XUserFunction* f) {
  return AddKind(f, HostNewPower);
}
int AddC3DPowerEx(XUserFunction* f) {
  return AddKindEx(f, HostNewPower);
}
int AddC3DForce(XUserFunction* f) {
  return AddKind(f, HostNewForce);
}
int AddC3DForceEx(XUserFunction* f) {
  return AddKindEx(f, HostNewForce);
}
int AddC3DMoment(XUserFunction* f) {
  return AddKind(f, HostNewMoment);
}
int AddC3DMomentEx(XUserFunction* f) {
  return AddKindEx(f, HostNewMoment);
}
int AddC3DReaction(XUserFunction* f) {
  return AddKind(f, HostNewReaction);
}
int AddC3DReactionEx(XUserFunction* f) {
  return AddKindEx(f, HostNewReaction);
}

// The count and the name function must belong to the same kind. Their signatures are alike across
// kinds, so the compiler accepts a mixed pair.
int GetScalarNames(XUserFunction* f) {
  return KindNames(f, HostGetScalarCount, HostGetScalarName);
}
int GetAngleNames(XUserFunction* f) {
  return KindNames(f, HostGetAngleCount, HostGetAngleName);
}
int GetPowerNames(XUserFunction* f) {
  return KindNames(f, HostGetPowerCount, HostGetPowerName);
}
int GetForceNames(XUserFunction* f) {
  return KindNames(f, HostGetForceCount, HostGetForceName);
}
int GetMomentNames(XUserFunction* f) {
  return KindNames(f, HostGetMomentCount, HostGetMomentName);
}
int GetReactionNames(XUserFunction* f) {
  return KindNames(f, HostGetReactionCount, HostGetReactionName);
}

}  // namespace data_builtins
