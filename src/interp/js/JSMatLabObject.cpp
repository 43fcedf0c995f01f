/*
 * Builds a script object whose methods forward to one process-wide MATLAB bridge, so a session
 * opened in one run is still open in the next. Calls on a closed bridge do not raise for that
 * reason but answer with false, -1 or undefined. Number arrays cross as plain C++ buffers, which
 * these functions must release by hand because the interpreter raises errors by jumping past
 * destructors.
 */
#include "interp/js/JSMatLabObject.h"

#include <wx/string.h>

#include "interp/js/JSDataMethods.h"
#include "interp/js/JSGuard.h"
#include "interp/js/JSRunner.h"
#include "interp/js/JSVector.h"
#include "interp/matlab/MatlabBridge.h"

namespace {

// The folder of the last Open that gave one, for every later Open.
wxString& RememberedFolder() {
  static wxString folder;
  return folder;
}

void Open(js_State* J) {
  // Open("/m") followed by Open() uses "/m" both times, as an undefined argument leaves the
  // remembered folder alone.
  if (js_isdefined(J, 1)) RememberedFolder() = wxString::FromUTF8(js_tostring(J, 1));
  js_pushboolean(J, TheMatlabBridge().Open(RememberedFolder()));
}

void Close(js_State* J) {
  if (TheMatlabBridge().IsOpen()) TheMatlabBridge().Close();
  js_pushundefined(J);
}

void IsOpen(js_State* J) {
  js_pushboolean(J, TheMatlabBridge().IsOpen());
}

void Eval(js_State* J) {
  const char* command = js_tostring(J, 1);
  js_pushboolean(J, TheMatlabBridge().IsOpen() && TheMatlabBridge().Eval(command) != -1);
}

void PutVector(js_State* J) {
  if (!TheMatlabBridge().IsOpen()) return js_pushnumber(J, -1);
  // The name first: once the values are taken nothing may raise before they are released.
  const char* name = js_tostring(J, 2);
  int count = 0;
  double* values = GetJSNumberArray(J, 1, &count);
  // A null or empty array never reaches the bridge and gives -1, the same answer as a closed
  // bridge.
  const int result = values && count > 0 ? TheMatlabBridge().PutVector(values, count, name) : -1;
  delete[] values;
  js_pushnumber(J, result);
}

// Pushes the variable's values with push, or undefined when the bridge gives none.
void PushVector(js_State* J, void (*push)(js_State*, const double*, int)) {
  if (!TheMatlabBridge().IsOpen()) return js_pushundefined(J);
  const char* name = js_tostring(J, 1);
  int count = 0;
  // Released into a raw pointer, so from here every way out has to delete it.
  double* values = TheMatlabBridge().GetVector(&count, name).release();
  if (!values || count <= 0) {
    delete[] values;
    return js_pushundefined(J);
  }
  // Building the script's array allocates, and each allocation is a check point that may raise;
  // the values are freed before the error is passed on.
  if (JS_HOST_TRY(J)) {
    delete[] values;
    js_throw(J);
  }
  push(J, values, count);
  js_endtry(J);
  delete[] values;
}

void PushFloat64Vector(js_State* J, const double* values, int count) {
  MakeJSVector(J, values, count, kJSFloat64);
}

void GetVector(js_State* J) {
  PushVector(J, jsdata::PushArray);
}

void GetVector64(js_State* J) {
  PushVector(J, PushFloat64Vector);
}

}  // namespace

void RegisterJSMatLabObject(js_State* J) {
  js_newobject(J);
  AddJSMethod(J, "Open", JSGuarded<Open>, 1, true);
  AddJSMethod(J, "Close", JSGuarded<Close>, 0, true);
  AddJSMethod(J, "IsOpen", JSGuarded<IsOpen>, 0, true);
  AddJSMethod(J, "Eval", JSGuarded<Eval>, 1, true);
  AddJSMethod(J, "PutVector", JSGuarded<PutVector>, 2, true);
  AddJSMethod(J, "GetVector", JSGuarded<GetVector>, 1, true);
  AddJSMethod(J, "GetVector64", JSGuarded<GetVector64>, 1, true);
  js_defglobal(J, "MatLab", JS_DONTENUM);
}
