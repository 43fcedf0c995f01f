// The host's door into the language: host functions registered by name, callback and argument
// count become callable from every script compiled afterwards; and the function list, a mark
// list refilled after each compilation with the compiled script's functions.
//
// The registry and the function list are process-wide and unguarded: register functions from
// the thread that compiles, before compiling.
#pragma once

#include <wx/arrstr.h>

#include "script/tree/MarkList.h"
#include "script/ZeltExport.h"

class XUserFunction;

// A host function: receives the node of the called function (arguments through Arg, result in
// the node's value) and returns 0 on success, anything else on failure.
using ZeltCallback = int (*)(XUserFunction*);

extern "C" {

// Registers name as a host function with n argument slots (procedure 1 for a procedure): every
// identifier classified afterwards may call it. The first registration of a name (in any letter
// case) stays; later ones are ignored. A null or empty name or a null callback is refused.
ZELT_API void RegFunc(const char* name, ZeltCallback callback, int n, int procedure);
ZELT_API void RegProc(const char* name, ZeltCallback callback, int n);

// Replaces the function list by a new empty one and returns it.
ZELT_API TMarkList* InitFuncList();
ZELT_API void DeleteFuncList();
// The function list, or null before InitFuncList.
ZELT_API TMarkList* GetFuncList();

}  // extern "C"

// What the extension-library manager needs: RegFunc that answers the node it created (null
// when the registration was refused or the name was taken), so that the library's functions can
// be taken out again when the library is released.
XUserFunction* RegisterHostFunction(const char* name, ZeltCallback callback, int n, int procedure);
// Takes the node out of the registry, so that later scripts no longer see the name and a later
// registration of it takes effect. A compiled tree may still point at the node, so it is kept
// until the process ends, with a callback that raises a run-time error instead of jumping into
// code that is no longer loaded.
void RetireHostFunction(XUserFunction* node);

// Clears names, then appends the name of every registered host function, lower-cased, in
// registration order.
ZELT_API void GetRegisteredFunctionNames(wxArrayString& names);
