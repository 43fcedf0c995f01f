// The global object R: the program's R bridge (interp/r/RBridge.h) for every script, open
// across runs until a script closes it. Its five methods are check points of the run guard and
// are listed in GetJSFunctionNames.
#pragma once

#include <mujs.h>

// Defines R, not enumerable, in the state's global object.
void RegisterJSRObject(js_State* J);
