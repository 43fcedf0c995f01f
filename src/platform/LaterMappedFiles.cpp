#include "platform/LaterMappedFiles.h"

#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace platform {

namespace {

struct Mapping {
  std::uintptr_t start = 0, end = 0;
  std::string perms, path;
  long inode = 0;
  long residentKiB = 0, ownKiB = 0;  // Rss, and Anonymous: pages copied from the file
};

// The file mappings of this process, with their sizes from /proc/self/smaps when sized (the
// system walks every page of the process for those), else from /proc/self/maps.
std::vector<Mapping> FileMappings(bool sized) {
  std::vector<Mapping> mappings;
  std::ifstream smaps(sized ? "/proc/self/smaps" : "/proc/self/maps");
  std::string line;
  Mapping* current = nullptr;
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (!first.empty() && first.back() == ':') {
      if (!current) continue;
      long kib = 0;
      fields >> kib;
      if (first == "Rss:") current->residentKiB = kib;
      if (first == "Anonymous:") current->ownKiB = kib;
      continue;
    }
    // A mapping's header: start-end perms offset device inode [path]
    Mapping m;
    const auto dash = first.find('-');
    if (dash == std::string::npos) {
      current = nullptr;
      continue;
    }
    m.start = std::uintptr_t(std::stoull(first.substr(0, dash), nullptr, 16));
    m.end = std::uintptr_t(std::stoull(first.substr(dash + 1), nullptr, 16));
    std::string offset, device;
    fields >> m.perms >> offset >> device >> m.inode;
    std::getline(fields >> std::ws, m.path);
    if (m.inode == 0 || m.path.empty() || m.path.front() != '/') {
      current = nullptr;
      continue;
    }
    mappings.push_back(m);
    current = &mappings.back();
  }
  return mappings;
}

std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

bool& Noted() {
  static bool noted = false;
  return noted;
}

std::set<std::string>& NotedFiles() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

void NoteMappedFiles() {
  const std::lock_guard<std::mutex> lock(Guard());
  if (Noted()) return;
  for (const Mapping& m : FileMappings(false)) NotedFiles().insert(m.path);
  Noted() = true;
}

std::size_t DropPagesOfFilesMappedSinceNoted() {
  const std::lock_guard<std::mutex> lock(Guard());
  if (!Noted()) return 0;
  std::size_t dropped = 0;
  for (const Mapping& m : FileMappings(true)) {
    if (m.residentKiB == 0 || m.ownKiB != 0 || m.perms.size() < 4 || m.perms[1] == 'w' ||
        NotedFiles().count(m.path))
      continue;
    // Without write access no page can become the process's own meanwhile: each one dropped
    // is read again from the file.
    if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
      dropped += std::size_t(m.residentKiB) * 1024;
  }
  return dropped;
}

}  // namespace platform
