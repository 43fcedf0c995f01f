// Zelt scripts run from a benchmark: a script file of its own, removed when done, and a run that
// compiles and evaluates it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "script/CalcPlus.h"
#include "script/RunTimeError.h"

namespace bench_scripts {

class ScriptFile {
 public:
  explicit ScriptFile(const std::string& source) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeltbench-XXXXXX").string();
    const int fd = mkstemp(&pattern[0]);
    if (fd >= 0) close(fd);
    path = pattern;
    std::ofstream(path) << source;
  }
  ~ScriptFile() { std::filesystem::remove(path); }
  std::string path;
};

// Whether the script compiled and ran without a run-time error.
inline bool Run(const ScriptFile& script) {
  TErrorReport reports[4];
  int count = 0;
  CalcPlus parser(script.path.c_str());
  return parser.Run(reports, count, 4) == 0 && !GetRunTimeError();
}

}  // namespace bench_scripts
