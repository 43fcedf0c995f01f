// Pages of files mapped after the files were noted dropped from the process: a read-only copy
// of a file loses its resident pages and reads the same after; pages the process wrote (a
// writable mapping, a copy written and then made read-only as a loader does with its
// relocations) and files mapped before keep theirs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/LaterMappedFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSize = 16 * 4096;

// The resident KiB of the mapping that starts at address, from /proc/self/smaps; -1 if none.
long ResidentKiBAt(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    const auto dash = first.find('-');
    if (first.back() != ':' && dash != std::string::npos) {
      inside = std::stoull(first.substr(0, dash), nullptr, 16) ==
               std::uintptr_t(address);
    } else if (inside && first == "Rss:") {
      long kib = 0;
      fields >> kib;
      return kib;
    }
  }
  return -1;
}

// A file of kSize bytes, each the low byte of its offset plus seed.
fs::path WriteFile(const fs::path& dir, const char* name, int seed) {
  std::string bytes(kSize, '\0');
  for (std::size_t i = 0; i < kSize; ++i) bytes[i] = char((i + std::size_t(seed)) & 0xff);
  const fs::path path = dir / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The file mapped privately with those protections, every page read.
unsigned char* Map(const fs::path& path, int protection) {
  const int fd = open(path.c_str(), O_RDONLY);
  void* at = mmap(nullptr, kSize, protection, MAP_PRIVATE, fd, 0);
  close(fd);
  if (at == MAP_FAILED) return nullptr;
  auto* bytes = static_cast<unsigned char*>(at);
  volatile unsigned sum = 0;
  for (std::size_t i = 0; i < kSize; i += 4096) sum = sum + bytes[i];
  return bytes;
}

TEST(LaterMappedFiles, OnlyCopiesOfFilesMappedSinceTheNoteAreDropped) {
  char pattern[] = "/tmp/latermapped-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const fs::path early = WriteFile(dir, "early", 1);
  unsigned char* atStart = Map(early, PROT_READ);
  ASSERT_NE(atStart, nullptr);
  platform::NoteMappedFiles();

  unsigned char* readOnly = Map(WriteFile(dir, "read-only", 2), PROT_READ);
  unsigned char* writable = Map(WriteFile(dir, "writable", 3), PROT_READ | PROT_WRITE);
  unsigned char* relocated = Map(WriteFile(dir, "relocated", 4), PROT_READ | PROT_WRITE);
  ASSERT_TRUE(readOnly && writable && relocated);
  writable[100] = 0xAB;
  relocated[5000] = 0xCD;
  ASSERT_EQ(mprotect(relocated, kSize, PROT_READ), 0);
  for (const void* at : {static_cast<const void*>(atStart), static_cast<const void*>(readOnly)})
    ASSERT_EQ(ResidentKiBAt(at), long(kSize / 1024));

  EXPECT_GE(platform::DropPagesOfFilesMappedSinceNoted(), kSize);
  EXPECT_EQ(ResidentKiBAt(readOnly), 0);
  EXPECT_EQ(ResidentKiBAt(atStart), long(kSize / 1024));
  EXPECT_EQ(ResidentKiBAt(relocated), long(kSize / 1024));
  // What the process wrote stays; what was dropped reads as the file again.
  EXPECT_EQ(writable[100], 0xAB);
  EXPECT_EQ(relocated[5000], 0xCD);
  EXPECT_EQ(relocated[5001], (5001 + 4) & 0xff);
  for (std::size_t i = 0; i < kSize; i += 997) EXPECT_EQ(readOnly[i], (i + 2) & 0xff) << i;

  for (unsigned char* at : {atStart, readOnly, writable, relocated}) munmap(at, kSize);
  fs::remove_all(dir);
}

}  // namespace
