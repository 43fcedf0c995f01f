// Splitting a script file into lines the way the engine's file tools see it.
#pragma once
#include <string>
#include <vector>

// Reads the whole file and splits it at every line feed. A carriage return just before a line
// feed is dropped, so scripts saved with CR LF line ends give the same lines as with LF. Lines
// have no length limit. A file whose last line ends with a line break yields one more, empty,
// line, and an empty file yields one empty line: the bundle and compiled-script formats have
// always counted lines this way. False when the file cannot be read.
bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines);
