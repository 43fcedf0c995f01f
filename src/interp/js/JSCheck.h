// The compile check of a script: compiles the file and every module it requires, without
// running any of them, so that syntax errors are captured, and lists the functions they define.
#pragma once

#include <mujs.h>
#include <wx/arrstr.h>

#include <string>
#include <vector>

// True when a file failed to compile (its error captured, nothing printed). The modules are
// compiled before the file, the last discovered first; each file that compiles adds to the
// list (may be null) an entry "name,parameters,file,line" per named top-level function and
// "Class.method,0,file,line" per prototype assignment line, the latter after the entry of the
// file's first top-level function, and only when it has one.
bool CheckJSScript(js_State* J, const char* path, wxArrayString* functionList);

// The modules that the file's require("name") lines name, resolved like load does, in order
// of discovery, each once and followed by its own.
void CollectJSRequires(const std::string& path, std::vector<std::string>& modules);

// One entry per line holding ".prototype." followed by an assignment.
void CollectJSPrototypeMethods(const std::string& file, wxArrayString& functionList);
