// The File constructor of scripts: typed binary reads and writes of single values and of whole
// typed vectors, lines of text, positioning and status, on one runtime file per object. The
// file closes with close() or when the object is collected, at the latest when the run's state
// is released. Values use the machine's byte order.
#pragma once

#include <mujs.h>

// Defines the global File, not enumerable.
void RegisterJSFileConstructor(js_State* J);
