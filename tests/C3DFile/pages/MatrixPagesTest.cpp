// The pages a matrix's block comes in: brought in whole when it is allocated (below 64 MiB), and
// never in 2 MiB pages that hold more than a quarter of its size unused beyond it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "C3DFile/geometry/Matrix2D.h"
#include "PlainAllocator.h"

namespace {

constexpr uintptr_t kPage = 4096;

// The bytes of [from, from + bytes) in memory, by whole small pages.
size_t ResidentBytes(const void* from, size_t bytes) {
  const uintptr_t first = uintptr_t(from) & ~(kPage - 1);
  const uintptr_t end = (uintptr_t(from) + bytes + kPage - 1) & ~(kPage - 1);
  std::vector<unsigned char> in((end - first) / kPage);
  if (mincore(reinterpret_cast<void*>(first), end - first, in.data()) != 0) return 0;
  size_t count = 0;
  for (unsigned char page : in) count += page & 1;
  return count * kPage;
}

// The memory in 2 MiB pages of the mappings that hold any byte of [from, from + bytes).
size_t HugePageBytes(const void* from, size_t bytes) {
  std::ifstream smaps("/proc/self/smaps");
  const uintptr_t first = uintptr_t(from), end = first + bytes;
  bool overlaps = false;
  size_t total = 0;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long start = 0, stop = 0;
    long kib = 0;
    if (sscanf(line.c_str(), "%lx-%lx ", &start, &stop) == 2)  // a mapping's first line
      overlaps = start < end && stop > first;
    else if (overlaps && sscanf(line.c_str(), "AnonHugePages: %ld kB", &kib) == 1)
      total += size_t(kib) << 10;
  }
  return total;
}

TEST(MatrixPages, BlocksComeInWholeAndHugePagesHoldLittleBeyondThem) {
  // Rows of a trial's points (five values a point) over its frames: from the 468 KB of a
  // published walking trial's points to matrices of tens of megabytes.
  const std::pair<int, int> shapes[] = {
      {130, 450},  {300, 500}, {300, 650},  {300, 1000},
      {300, 1120}, {640, 540}, {300, 2232}, {300, 8929},
  };
  for (auto [rows, cols] : shapes) {
    for (bool zero : {false, true}) {
      Matrix2D m;
      ASSERT_TRUE(m.Create(rows, cols, zero));
      const size_t bytes = size_t(rows) * size_t(cols) * sizeof(double);
      SCOPED_TRACE(std::to_string(bytes) + " bytes" + (zero ? ", zeroed" : ""));
      if (!zero) {
        EXPECT_GE(ResidentBytes(m.data, bytes), bytes - kPage);
      }
      m.Fill(1.0);  // as the frames fill it
      EXPECT_LE(HugePageBytes(m.data, bytes), bytes + bytes / 4);
    }
  }
}

}  // namespace
