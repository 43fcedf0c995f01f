/*
 * Builds a script object that forwards to one process-wide R bridge and keeps no state of its own.
 * GetVersion gives undefined and Eval false while the bridge is closed.
 */
#include "interp/js/JSRObject.h"

#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"
#include "interp/r/RBridge.h"

namespace {

void Open(js_State* J) {
  js_pushboolean(J, TheRBridge().Open());
}

void IsOpen(js_State* J) {
  js_pushboolean(J, TheRBridge().IsOpen());
}

void Close(js_State* J) {
  TheRBridge().Close();
  js_pushundefined(J);
}

void GetVersion(js_State* J) {
  if (TheRBridge().IsOpen())
    js_pushstring(J, TheRBridge().GetVersion().c_str());
  else
    js_pushundefined(J);
}

void Eval(js_State* J) {
  // Converted before the bridge is asked, so a value whose toString raises does so even when R is
  // closed.
  const char* script = js_tostring(J, 1);
  js_pushboolean(J, TheRBridge().IsOpen() && TheRBridge().Eval(script));
}

}  // namespace

void RegisterJSRObject(js_State* J) {
  js_newobject(J);
  AddJSMethod(J, "Open", JSGuarded<Open>, 0, true);
  AddJSMethod(J, "IsOpen", JSGuarded<IsOpen>, 0, true);
  AddJSMethod(J, "Close", JSGuarded<Close>, 0, true);
  AddJSMethod(J, "GetVersion", JSGuarded<GetVersion>, 0, true);
  AddJSMethod(J, "Eval", JSGuarded<Eval>, 1, true);
  js_defglobal(J, "R", JS_DONTENUM);
}
