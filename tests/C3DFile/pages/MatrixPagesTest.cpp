// The pages a matrix's block comes in: brought in whole when it is allocated (below 64 MiB), or
// ahead of the writes that fill it (from 64 MiB), in 2 MiB pages for its whole 2 MiB pieces
// where the machine gives them cheaply, small pages for the rest once one costs more (a large
// block trying 2 MiB pages again now and then), and never in 2 MiB pages that hold more than a
// quarter of its size unused beyond it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "C3DFile/geometry/Matrix2D.h"
#include "platform/PieceBudget.h"
#include "PlainAllocator.h"

namespace {

constexpr uintptr_t kPage = 4096;
constexpr size_t kHugePage = size_t(2) << 20;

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

// Why this process gets no 2 MiB page for memory advised for them; empty when it does (a
// mapping of its own, advised and touched, holds one).
std::string NoHugePages() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string enabled;
  std::getline(setting, enabled);
  if (enabled.empty()) return "the system has no transparent huge pages";
  if (enabled.find("[never]") != std::string::npos)
    return "transparent huge pages are off on this machine (enabled: " + enabled + ")";
  if (prctl(PR_GET_THP_DISABLE, 0, 0, 0, 0) == 1)
    return "transparent huge pages are off for this process";
  const size_t bytes = 2 * kHugePage;
  void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return "no memory for a probe";
  char* aligned = reinterpret_cast<char*>((uintptr_t(map) + kHugePage - 1) & ~(kHugePage - 1));
  madvise(aligned, kHugePage, MADV_HUGEPAGE);
  aligned[0] = 1;
  const bool given = HugePageBytes(aligned, kHugePage) >= kHugePage;
  munmap(map, bytes);
  return given ? "" : "the machine gives no 2 MiB page now (no free 2 MiB block)";
}

// Rows of a trial's points (five values a point) over its frames: from the 468 KB of a
// published walking trial's points to matrices of tens of megabytes.
const std::pair<int, int> kShapes[] = {
    {130, 450},  {300, 500}, {300, 650},  {300, 1000},
    {300, 1120}, {640, 540}, {300, 2232}, {300, 8929},
};

TEST(MatrixPages, BlocksComeInWholeAndHugePagesHoldLittleBeyondThem) {
  Matrix2D::SetHugePieceLimit(3600);  // every huge page taken, however long it takes
  const std::string none = NoHugePages();
  for (auto [rows, cols] : kShapes) {
    for (bool zero : {false, true}) {
      Matrix2D m;
      ASSERT_TRUE(m.Create(rows, cols, zero));
      const size_t bytes = size_t(rows) * size_t(cols) * sizeof(double);
      SCOPED_TRACE(std::to_string(bytes) + " bytes" + (zero ? ", zeroed" : ""));
      if (!zero) {
        EXPECT_GE(ResidentBytes(m.data, bytes), bytes - kPage);
      }
      m.Fill(1.0);  // as the frames fill it
      const size_t huge = HugePageBytes(m.data, bytes);
      EXPECT_LE(huge, bytes + bytes / 4);
      // Where the machine gives them: the block's whole 2 MiB pieces, and its last, partial one
      // where that page leaves at most a quarter of the block's size unused.
      size_t expected = bytes / kHugePage * kHugePage;
      if (expected < bytes && expected + kHugePage - bytes <= bytes / 4) expected += kHugePage;
      if (none.empty()) {
        EXPECT_GE(huge, expected);
      }
    }
  }
  if (!none.empty()) GTEST_SKIP() << "the lower bound on 2 MiB pages not checked: " << none;
}

TEST(MatrixPages, AHugePageTooSlowLeavesTheRestOfTheBlockInSmallPages) {
  const std::string none = NoHugePages();
  if (!none.empty()) GTEST_SKIP() << none;
  Matrix2D::SetHugePieceLimit(0);  // huge pages cost more than small pages would
  for (bool zero : {false, true}) {
    SCOPED_TRACE(zero ? "zeroed" : "not zeroed");
    Matrix2D m;
    ASSERT_TRUE(m.Create(300, 8929, zero));  // 21.4 MB: ten whole 2 MiB pieces
    const size_t bytes = size_t(m.size) * sizeof(double);
    EXPECT_GE(ResidentBytes(m.data, bytes), bytes - kPage);
    m.Fill(1.0);
    // The first piece, which showed the cost, and no other, even once written.
    EXPECT_LE(HugePageBytes(m.data, bytes), kHugePage);
    EXPECT_GE(ResidentBytes(m.data, bytes), bytes - kPage);
  }
  Matrix2D::SetHugePieceLimit(3600);
}

// A block's 2 MiB pieces are taken for as long as they have cost no more than the limit each,
// all told: pieces that came cheaply pay for a slower one after them (as when the host has to
// supply one piece's memory anew), a first piece that costs more ends them at once, and so do
// pieces that each cost a little more once their sum is over.
TEST(MatrixPages, HugePiecesAreTakenWhileTheyCostNoMoreAllTold) {
  const struct {
    const char* name;
    std::vector<int64_t> spentNs;  // since the first piece began, after each piece
    int taken;
  } cases[] = {
      {"cheap pieces pay for a slow one", {100, 1700, 1800, 1900}, 4},
      {"a slow first piece", {1500, 1600}, 0},
      {"pieces a little too slow each", {900, 1900, 3000, 4200, 4300}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::PieceBudget budget(1000);
    int taken = 0;
    for (int64_t spent : c.spentNs) {
      if (!budget.Allows(spent)) break;
      ++taken;
    }
    EXPECT_EQ(taken, c.taken);
  }
}

// A block of 64 MiB or more filled column by column in buffers of frames, as a read fills a
// trial's points: 134 MB, 65 pieces of 2 MiB.
constexpr int kBigRows = 1000, kBigCols = 16800, kColsPerBuffer = 11;

// Brings the big block's columns in as the reader does, a buffer at a time, each filled after
// its call; between runs of buffers the limit is set to what the step gives.
void FillInBuffers(Matrix2D& m, const std::vector<std::pair<int, double>>& limitFrom) {
  size_t step = 0;
  for (int first = 0; first < m.cols; first += kColsPerBuffer) {
    if (step < limitFrom.size() && first >= limitFrom[step].first)
      Matrix2D::SetHugePieceLimit(limitFrom[step++].second);
    m.Prefault(first, kColsPerBuffer);
    const int end = std::min(first + kColsPerBuffer, m.cols);
    for (int c = first; c < end; ++c)
      for (int r = 0; r < kBigRows; ++r) m.Set(r, c, 1.0);
  }
}

TEST(MatrixPages, ABigBlockComesInAheadOfItsWritesInHugePagesWhileCheap) {
  const std::string none = NoHugePages();
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> limitFrom;  // from column, limit
    size_t leastHuge, mostHuge;                     // in 2 MiB pieces
  };
  const size_t pieces = (size_t(kBigRows) * kBigCols * sizeof(double) + kHugePage - 1) / kHugePage;
  const Case cases[] = {
      {"every piece cheap", {{0, 3600}}, pieces - 1, pieces},
      // Each piece costs more than small pages would: the first, and the few tried again.
      {"every piece dear", {{0, 0}}, 1, pieces / 4},
      // Cheap again from a quarter of the block on: a piece tried again takes the rest back.
      {"dear, then cheap again", {{0, 0}, {kBigCols / 4, 3600}}, pieces / 2, pieces - 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Matrix2D::SetHugePieceLimit(c.limitFrom.front().second);
    Matrix2D m;
    ASSERT_TRUE(m.Create(kBigRows, kBigCols, false));
    const size_t bytes = size_t(m.size) * sizeof(double);
    // Not brought in before its columns are asked for.
    EXPECT_LE(ResidentBytes(m.data, bytes), kHugePage);
    FillInBuffers(m, c.limitFrom);
    EXPECT_GE(ResidentBytes(m.data, bytes), bytes - kPage);
    const size_t huge = HugePageBytes(m.data, bytes) / kHugePage;
    EXPECT_LE(huge, c.mostHuge);
    if (none.empty()) {
      EXPECT_GE(huge, c.leastHuge);
    }
    size_t wrong = 0;
    for (int i = 0; i < m.size; ++i) wrong += m.data[i] != 1.0;
    EXPECT_EQ(wrong, 0u);
  }
  Matrix2D::SetHugePieceLimit(3600);
  if (!none.empty()) GTEST_SKIP() << "the lower bounds on 2 MiB pages not checked: " << none;
}

// Once a big block's pieces have spent what they saved, a piece is tried in a 2 MiB page again
// after 32 pieces in small pages, then after 64, 128 ... more: where every piece is dear, a
// block of 130 pieces tries its pieces 0, 32 and 96 only (tries at a fixed step would take 0,
// 32, 64, 96 and 128).
TEST(MatrixPages, ABigBlockTriesHugePagesAgainEverTwiceAsLate) {
  Matrix2D::SetHugePieceLimit(0);
  Matrix2D m;
  ASSERT_TRUE(m.Create(kBigRows, 34000, false));
  ASSERT_EQ((size_t(m.size) * sizeof(double) + kHugePage - 1) / kHugePage, 130u);
  const int64_t before = Matrix2D::HugePiecesTried();
  FillInBuffers(m, {{0, 0}});
  EXPECT_EQ(Matrix2D::HugePiecesTried() - before, 3);
  Matrix2D::SetHugePieceLimit(3600);
}

// A zeroed big block needs no writes for its zeros: it stays out of the intake ahead of the
// writes, so that the columns asked for come in alone (none before them), with no piece tried
// in a 2 MiB page, and it holds zeros wherever it was not written.
TEST(MatrixPages, AZeroedBigBlockComesInOnlyWhereAsked) {
  Matrix2D::SetHugePieceLimit(3600);
  const int64_t before = Matrix2D::HugePiecesTried();
  Matrix2D m;
  ASSERT_TRUE(m.Create(kBigRows, kBigCols, true));
  const int first = kBigCols - kColsPerBuffer;
  m.Prefault(first, kColsPerBuffer);
  // A system that gives every mapping huge pages may bring in the 2 MiB about the columns.
  EXPECT_LE(ResidentBytes(m.data, size_t(first) * kBigRows * sizeof(double)), 2 * kHugePage);
  EXPECT_EQ(Matrix2D::HugePiecesTried() - before, 0);
  for (int c = first; c < kBigCols; ++c)
    for (int r = 0; r < kBigRows; ++r) m.Set(r, c, 1.0);
  size_t wrong = 0;
  for (int i = 0; i < first * kBigRows; ++i) wrong += m.data[i] != 0.0;
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
