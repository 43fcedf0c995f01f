// The input layout of the fuzz targets that read files: after the kind byte, the main file,
// optionally followed by side files, each introduced by a line "@@<name>" (descriptors, plate
// files, material libraries), written into the target's scratch folder.
#pragma once
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

inline void WriteFile(const std::filesystem::path& path, const char* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
}

// A side-file name is a plain name in the scratch folder: letters, digits, '#', '_' and '.'.
inline bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 24 || name[0] == '.') return false;
  for (char c : name)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '#' && c != '_' && c != '.') return false;
  return true;
}

// Writes the main file mainName and the side files that follow it in folder; returns the main
// file's path.
inline std::string WriteFiles(const std::filesystem::path& folder, const char* mainName,
                              const std::string& rest) {
  static const std::string marker = "\n@@";
  size_t end = rest.find(marker);
  const std::filesystem::path main = folder / mainName;
  WriteFile(main, rest.data(), end == std::string::npos ? rest.size() : end);
  while (end != std::string::npos) {
    const size_t nameStart = end + marker.size();
    const size_t nameEnd = rest.find('\n', nameStart);
    if (nameEnd == std::string::npos) break;
    const std::string name = rest.substr(nameStart, nameEnd - nameStart);
    end = rest.find(marker, nameEnd);
    const size_t stop = end == std::string::npos ? rest.size() : end;
    if (PlainName(name) && name != mainName)
      WriteFile(folder / name, rest.data() + nameEnd + 1, stop - nameEnd - 1);
  }
  return main.string();
}

}  // namespace fuzz
