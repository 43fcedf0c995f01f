// Runs one JavaScript file inside the program, or only compiles it, on a fresh strict
// interpreter state equipped with the host's globals, with the file's folder current during
// the run. After a call, GetJSErrorCount and GetJSError (JSErrors.h) give its errors.
#pragma once

#include <mujs.h>
#include <wx/arrstr.h>

class JSFrame;

// True when no error occurred (always true without a path). The library folders stay set after
// the call; the extension folders and the frame only during it. With run false the file is
// compiled, not run.
bool RunJSScript(const char* path, bool run, const wxArrayString* libraryFolders,
                 const wxArrayString* extensionFolders, wxArrayString* functionList,
                 JSFrame* frame);

const wxArrayString& GetJSFunctionNames();
const wxArrayString* GetJSLibraryFolders();
const wxArrayString* GetJSExtensionFolders();
// The frame of the running script, null between runs.
JSFrame* GetJSFrame();

// Defines one method on the object on top of the stack, not enumerable; listed names are kept
// for GetJSFunctionNames.
void AddJSMethod(js_State* J, const char* name, js_CFunction function, int length, bool listed);

// Reports the uncaught value on top of the stack: captured when it is an Error (capture), its
// text and trace written to the frame's error stream (write). Leaves values on the stack.
void ReportJSUncaught(js_State* J, bool capture, bool write);

// A fresh strict state with the host's globals and the prelude, its memory in its own context
// (js_getcontext); CloseJSHostState releases both. For the runner and for measurements.
js_State* OpenJSHostState(JSFrame* frame, const char* file);
void CloseJSHostState(js_State* J);
