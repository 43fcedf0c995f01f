// Where C script sources come from: the working folder first, then the library folders, then
// the include folders, which the script runner hands over before every run. The lists are
// program-wide and keep their content between runs.
#pragma once

#include <string>
#include <vector>

void SetCLibPaths(const std::vector<std::string>& folders);
void SetCIncludePaths(const std::vector<std::string>& folders);
const std::vector<std::string>& GetCLibPaths();
const std::vector<std::string>& GetCIncludePaths();

// The first folder + "/" + name at which a file exists, in list order; name when none has it.
std::string ResolveCIncludePath(const std::string& name, const std::vector<std::string>& folders);
// The file a run reads for name: name itself when it exists, else its bare file name looked up
// in the library folders, then in the include folders; the bare name when found nowhere.
std::string ResolveCSourceName(const std::string& name);

// Reads the whole file. A first line "#!..." is blanked, keeping the line numbers. On failure
// writes the console's line (if the failure has one) and returns false with the record's
// message, e.g. "can't read file <path>\n"; a file holding a NUL byte is not a text file.
bool ReadCSourceFile(const std::string& path, std::string* text, std::string* message);
