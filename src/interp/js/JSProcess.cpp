/*
 * Lets a script hold another program through a small userdata record that points to a CExeProcess.
 * The constructor makes the record and its methods first and attaches the process last; each
 * method then finds the process again through its receiver. A record without a process is a valid
 * state that every method handles, and the finaliser releases the process together with the
 * record.
 */
#include "interp/js/JSProcess.h"

#include <wx/string.h>

#include <iostream>
#include <string>

#include "interp/js/JSFrame.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"
#include "interp/process/CExeProcess.h"

namespace {

const char kTag[] = "Process";

// Plain data in the state's memory: the process is released by the finaliser only.
struct ProcessRecord {
  // Null when no command was given or the process could not be set up.
  CExeProcess* process;
};

CExeProcess* Receiver(js_State* J) {
  // The interpreter raises a type error when the receiver is not userdata with this tag.
  auto* record = static_cast<ProcessRecord*>(js_touserdata(J, 0, kTag));
  return record ? record->process : nullptr;
}

void Finalize(js_State* J, void* data) {
  auto* record = static_cast<ProcessRecord*>(data);
  if (!record) return;
  if (record->process) record->process->Release();
  JSHostFree(J, record);
}

void Open(js_State* J) {
  CExeProcess* process = Receiver(J);
  if (!process) return js_pushundefined(J);
  js_pushnumber(J, process->Start() ? 1 : 0);
}

void Close(js_State* J) {
  CExeProcess* process = Receiver(J);
  if (!process) return js_pushundefined(J);
  process->Stop();
  js_pushnumber(J, 1);
}

void IsOpen(js_State* J) {
  CExeProcess* process = Receiver(J);
  js_pushboolean(J, process && process->IsRunning());
}

void Send(js_State* J) {
  CExeProcess* process = Receiver(J);
  // Converted before the process is looked at, so a failing conversion raises even on an object
  // without a process.
  const char* text = js_tostring(J, 1);
  js_pushnumber(J, process && process->SendLine(wxString::FromUTF8(text)) ? 1 : 0);
}

struct Method {
  const char* name;
  js_CFunction function;
  int length;
};

const Method kMethods[] = {
    {"open", JSGuarded<Open>, 0},
    {"close", JSGuarded<Close>, 0},
    {"is_open", JSGuarded<IsOpen>, 0},
    {"send", JSGuarded<Send>, 1},
};

void ReportOpenFailure(JSFrame* frame, const char* command) {
  const std::string text = std::string("cannot open process : ") + command + "\n";
  if (frame)
    frame->WriteJSErrors(wxString::FromUTF8(text.c_str()));
  else
    std::cerr << text;
}

void Construct(js_State* J) {
  // The arguments first: the new object goes on the stack above them.
  const bool given = !js_isundefined(J, 1);
  const char* command = given ? js_tostring(J, 1) : "";
  const char* arguments = given && !js_isundefined(J, 2) ? js_tostring(J, 2) : "";
  auto* record = static_cast<ProcessRecord*>(JSHostRealloc(J, nullptr, sizeof(ProcessRecord)));
  // Set before the userdata exists: if a later step raises, the finaliser finds null and frees
  // just the record.
  record->process = nullptr;
  js_getregistry(J, kTag);
  // Takes the prototype off the stack and leaves the new object there as the result.
  js_newuserdata(J, kTag, record, Finalize);
  for (const Method& m : kMethods) AddJSMethod(J, m.name, m.function, m.length, false);
  if (!given) return;
  auto* context = static_cast<JSRunContext*>(js_getcontext(J));
  JSFrame* frame = context ? context->frame : nullptr;
  // Created after the last interpreter call that could raise, so no jump can lose the pointer.
  auto* process = new CExeProcess(frame ? frame->GetProcessHost() : nullptr,
                                  frame ? frame->GetProcessConsole() : nullptr,
                                  wxString::FromUTF8(command), wxString::FromUTF8(arguments));
  if (process->IsOk()) {
    record->process = process;
  } else {
    // The failure is reported but not raised: the script still gets an object, whose open()
    // returns undefined.
    process->Release();
    ReportOpenFailure(frame, command);
  }
}

}  // namespace

void RegisterJSProcessConstructor(js_State* J) {
  js_newobject(J);  // the prototype shared by all processes
  js_setregistry(J, kTag);
  // js_setregistry popped the prototype, and js_newcconstructor expects it on the stack. Passing
  // one function twice makes Process(...) work with and without new.
  js_getregistry(J, kTag);
  js_newcconstructor(J, JSGuarded<Construct>, JSGuarded<Construct>, kTag, 1);
  js_defglobal(J, kTag, JS_DONTENUM);
}
