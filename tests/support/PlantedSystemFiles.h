// System files a test plants in a folder of its own, for code that reads them under a root
// folder (platform::MemoryGauge, platform::SetMemoryFilesRoot): "/proc/meminfo" is written to
// <root>/proc/meminfo. The folder goes with the object.
#pragma once

#include <cstddef>
#include <string>

class PlantedSystemFiles {
 public:
  PlantedSystemFiles();
  ~PlantedSystemFiles();
  PlantedSystemFiles(const PlantedSystemFiles&) = delete;
  PlantedSystemFiles& operator=(const PlantedSystemFiles&) = delete;

  const std::string& root() const { return root_; }
  // Writes text to path (from the root, folders made as needed).
  void Write(const std::string& path, const std::string& text);
  // A /proc/meminfo of a machine with total bytes of memory, available of them available now,
  // and swapFree bytes of free swap.
  void WriteMemInfo(std::size_t available, std::size_t total = std::size_t(64) << 30,
                    std::size_t swapFree = 0);

 private:
  std::string root_;
};
