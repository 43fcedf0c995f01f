// The global functions of every script: print, write, writeln, alert, confirm, prompt, gc,
// load and loadlibrary, and the lookup of script files that load and the compile check share.
#pragma once

#include <mujs.h>

#include <string>

// Defines the global functions, not enumerable, in the state's global object.
void RegisterJSGlobalFunctions(js_State* J);

// Forgets the files that load has run: every run starts with none.
void ResetJSLoadedFiles();

// The name itself when a file of that name exists (relative names from the current folder) or
// no library folders are set; else the first library folder holding the name's file part, as
// folder + "/" + file part; else the name.
std::string FindJSScript(const std::string& name);

// Loads "<name>.so" from the current folder, else from the first extension folder that holds
// a valid one; nothing when a library of that base name is already loaded. False when the
// name is not a plain file name (it must not lead out of those folders).
bool LoadJSExtensionByName(const std::string& name);
