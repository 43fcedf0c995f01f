// How the engine turns file names written in scripts into paths of this machine.
#pragma once
#include <string>

// A file name as written in a script, made usable here: scripts written on Windows separate
// folders with backslashes, which are path separators on this platform too.
std::string LocalFileName(const std::string& name);

// folder, the platform's path separator and name (the folder is used as given, so a folder that
// already ends with a separator gets a second one, which the file system ignores).
std::string JoinFolder(const std::string& folder, const std::string& name);
