/*
 * Builds a small tree of fake system files in a fresh temporary folder, which the constructor
 * makes and the destructor removes. WriteMemInfo composes its text and hands it to Write, which
 * places it under that folder.
 */
#include "PlantedSystemFiles.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

PlantedSystemFiles::PlantedSystemFiles() {
  const std::string pattern = (std::filesystem::temp_directory_path() / "planted-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("no folder for planted files");
  root_ = name.data();
}

PlantedSystemFiles::~PlantedSystemFiles() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void PlantedSystemFiles::Write(const std::string& path, const std::string& text) {
  // Joined as strings: the path operator / would drop the root before an absolute path.
  const std::filesystem::path file = root_ + path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void PlantedSystemFiles::WriteMemInfo(std::size_t available, std::size_t total,
                                      std::size_t swapFree) {
  const auto kB = [](std::size_t bytes) { return std::to_string(bytes / 1024) + " kB\n"; };
  Write("/proc/meminfo", "MemTotal:       " + kB(total) + "MemFree:        " + kB(available / 2) +
                             "MemAvailable:   " + kB(available) + "Buffers:        " + kB(0) +
                             "SwapTotal:      " + kB(swapFree) + "SwapFree:       " + kB(swapFree));
}
