// The global object MatLab: the program's MATLAB bridge (interp/matlab/MatlabBridge.h) for every
// script, open across runs until a script closes it; it remembers the engine folder given to
// Open. Its seven methods are check points of the run guard and are listed in
// GetJSFunctionNames.
#pragma once

#include <mujs.h>

// Defines MatLab, not enumerable, in the state's global object.
void RegisterJSMatLabObject(js_State* J);
