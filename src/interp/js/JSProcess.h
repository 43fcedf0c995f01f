// The constructor Process(command, arguments): another program with piped standard streams
// (interp/process/CExeProcess.h), started by open(), fed by send() and stopped by close().
// Its lines go to the frame's console while the frame polls it. When the state lets go of a
// Process object (collected, or the state closed at the run's end) the process goes on
// reporting until its child ends; it never ends the child.
#pragma once

#include <mujs.h>

// Defines Process, not enumerable, in the state's global object.
void RegisterJSProcessConstructor(js_State* J);
