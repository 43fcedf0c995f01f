// The data built-ins over the events of the current trial: the header events (at most 18) and
// the extended events, listed header events first. Without a current trial each answers a
// neutral value and raises nothing.
#include <wx/intl.h>

#include "host/BuiltinCall.h"
#include "host/DataBuiltins.h"
#include "host/DataResults.h"
#include "host/HostData.h"
#include "script/RunTimeError.h"
#include "script/values/CArray.h"

using builtin::Arg;
using builtin::Result;
using builtin::Text;

namespace data_builtins {

namespace {

// The frame of the event setters: any value, its numeric value truncated. A slot that holds
// nothing (or is not registered) stops the call naming the built-in, as the working-range
// setters do.
CType* FrameArg(XUserFunction* f) {
  CType* v = f->Args() > 0 ? f->Arg(0) : nullptr;
  if (!v) {
    const wxString message = wxGetTranslation("Wrong number of argument");
    RunTimeErrorFunction(message.utf8_str(), f->GetName() ? f->GetName() : "");
  }
  return v;
}

// An event's name or context: empty whenever the lookup finds nothing.
template <typename Lookup>
int NameResult(XUserFunction* f, Lookup lookup) {
  CType* index = Arg(f, 0, kTypeNumber);
  if (!index) return 1;
  char name[kHostNameSize] = {};
  if (!lookup(Number(index), name)) name[0] = 0;
  return SetText(f, name);
}

}  // namespace

int SetEventPosition(XUserFunction* f) {
  CType* frame = FrameArg(f);
  if (!frame) return 1;
  CType* name = Arg(f, 1, kTypeString);
  if (!name) return 1;
  return SetBool(f, HostAddHeaderEvent(TruncatedFrame(frame), Text(name).c_str()));
}

int SetEventPositionEx(XUserFunction* f) {
  CType* frame = FrameArg(f);
  if (!frame) return 1;
  CType* name = Arg(f, 1, kTypeString);
  if (!name) return 1;
  CType* context = Arg(f, 2, kTypeNumber);
  if (!context) return 1;
  CType* icon = Arg(f, 3, kTypeNumber);
  if (!icon) return 1;
  return SetBool(
      f, HostAddEvent(TruncatedFrame(frame), Text(name).c_str(), Number(context), Number(icon)));
}

int GetEventPosition(XUserFunction* f) {
  CType* name = Arg(f, 0, kTypeString);
  if (!name) return 1;
  return SetNumber(f, HostGetEventFrameFromName(Text(name).c_str()));
}

int GetEventPositions(XUserFunction* f) {
  HostGetEventPositions(Result<CArray>(f, kTypeArray));
  return 0;
}

int GetEventNumber(XUserFunction* f) {
  return SetNumber(f, HostGetEventCount());
}

int GetEventNames(XUserFunction* f) {
  HostGetEventNames(Result<CArray>(f, kTypeArray));
  return 0;
}

int GetEventName(XUserFunction* f) {
  return NameResult(f, HostGetEventName);
}

int GetEventContext(XUserFunction* f) {
  return NameResult(f, HostGetEventContext);
}

int GetEventContexts(XUserFunction* f) {
  CArray* contexts = Result<CArray>(f, kTypeArray);
  contexts->clear();
  HostGetEventContexts(contexts);
  return 0;
}

int DeleteEvent(XUserFunction* f) {
  CType* frame = Arg(f, 0, kTypeNumber);
  if (!frame) return 1;
  return SetBool(f, HostDeleteHeaderEvent(Number(frame)));
}

int GetEventNameFromFrame(XUserFunction* f) {
  return NameResult(f, HostGetEventNameFromFrame);
}

}  // namespace data_builtins
