// Helpers of the tests of the shell's services (associations, update check, crash report).
#pragma once

#include <string>

namespace apptest {

// The file's text, or "<missing>".
std::string ReadTextFile(const std::string& path);
// A message logged since entry from of the captured log (after the log's time stamp, if any).
bool Logged(size_t from, const std::string& message);

}  // namespace apptest
