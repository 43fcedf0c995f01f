#include "C3DFile/geometry/Matrix2D.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <sys/mman.h>

#include "platform/PieceBudget.h"

namespace {

// Fresh 4 KiB pages cost this virtual machine 2-4 us each, faulted in one by one or brought in
// by one call: 0.8-1.3 ms for the 512 of 2 MiB. A 2 MiB page advised for huge pages costs
// 0.2 ms where its memory was freed a moment before, and 1.5-2.7 ms where the host must supply
// it anew: the machine reports free 2 MiB blocks to its host (free page reporting, 2 s after a
// free), which takes their memory back, and a process that reads a file a second after the
// last mostly finds such blocks. Small pages come from smaller free pieces, which are never
// reported, and cost the same whether the reads come back to back or a second apart. Nothing
// tells the two kinds of 2 MiB block apart before one is touched, so a block's huge pages are
// brought in one at a time (BringInHuge), and once they have cost more than small pages would,
// the rest of the block comes in small pages. A huge page only half used also holds the
// memory: a 468 KB matrix in one held 2 MiB. How a block's pages come in is therefore chosen
// by its size:
// - below 64 KiB the writes fault its few pages in;
// - up to 64 MiB a block not zeroed is brought in whole when it is allocated, and from 1.6 MiB
//   any block starts on a 2 MiB boundary and its 2 MiB pieces are advised for huge pages: the
//   whole ones, and the last, partial one too where the page holds no more than a quarter of
//   the block's size unused (the rest of the block stays in small pages). A trial of 6.7 MB
//   then reads in 3 ms, where its points' last 1.2 MB in small pages cost another
//   millisecond, and a matrix below 1.6 MiB holds no huge page;
// - from 64 MiB on a block not zeroed starts on a 2 MiB boundary and its writer brings it in
//   just ahead of its writes (Prefault), 2 MiB at a time: in a 2 MiB page, timed, while they
//   have cost no more, all told, than small pages would have, and in small pages, a buffer of
//   the writer's at a time, from the first that spends what the others saved, a piece being
//   tried in a 2 MiB page again after 32 (then 64, 128 ...) in small pages. The memory a read
//   freed comes back as 2 MiB pages only to a read that takes it as such: one in small pages
//   leaves the next nothing but small free pieces, so that reads back to back that fell back
//   once would stay in small pages (0.11 s for 96 MB of frames instead of 0.04). The pieces
//   that came cheaply therefore pay for the dear ones that follow them (the system takes back
//   runs of 64 to 256 MiB of the memory freed at times, even a moment after the free), and a
//   piece tried again takes the rest back once the run is past; a read that finds its first
//   pieces dear, as one a second after the last mostly does, stays in small pages. A zeroed
//   block stays in 4 KiB pages that its first writes fault in.
// Pieces are timed by the thread's processor time, which counts the host's supply of the
// memory in and another process's turn on the processor out.
constexpr size_t kPopulateFrom = size_t(64) << 10;
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kAheadFrom = size_t(64) << 20;

// What 512 small pages cost here at best: huge pages slower than this do not pay.
std::atomic<int64_t> hugePieceLimitNs{800000};
// Once a block of 64 MiB or more has spent what its pieces saved, a piece in a 2 MiB page is
// tried again after this many in small pages (twice as many after each try that did not pay):
// a read that finds no memory freed a moment before pays for a few such pieces only.
constexpr int kTryAgainAfter = 32;

// The leading bytes of a block of this size given huge pages: its whole 2 MiB pieces, and the
// last, partial one where that leaves at most a quarter of the block's size unused. 0 for none.
size_t HugePart(size_t bytes) {
  if (bytes < kPopulateFrom || bytes >= kAheadFrom) return 0;
  size_t part = bytes / kHugePage * kHugePage;
  if (part < bytes && part + kHugePage - bytes <= bytes / 4) part += kHugePage;
  return part;
}

// The pages holding bytes [from, from + bytes) made present and writable in one call, rather
// than by a fault per page as writes reach them: on this kind of machine a fault costs more than
// the page's share of the call, and the pages come in step with the writes that follow, while
// they are still in the cache. Kernels without the call refuse it, and nothing changes.
void Populate(void* from, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (bytes == 0) return;
  const uintptr_t page = 4096;
  const uintptr_t first = uintptr_t(from) & ~(page - 1);
  const uintptr_t end = (uintptr_t(from) + bytes + page - 1) & ~(page - 1);
  madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)bytes;
#endif
}

int64_t ThreadNs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Pieces of blocks of 64 MiB or more tried in 2 MiB pages, process-wide.
std::atomic<int64_t> hugePiecesTried{0};

// Brings the 2 MiB piece at piece in (a block's, on a 2 MiB boundary and advised for huge
// pages), and returns what small pages would have cost it less what it cost.
int64_t BringInPiece(char* piece) {
  hugePiecesTried.fetch_add(1, std::memory_order_relaxed);
  const int64_t start = ThreadNs();
  Populate(piece, kHugePage);
  const int64_t took = ThreadNs() - start;
  return hugePieceLimitNs.load(std::memory_order_relaxed) - took;
}

// The first huge bytes of a block on a 2 MiB boundary advised for huge pages and brought in a
// 2 MiB piece at a time, for as long as the pieces brought in have cost no more, all told, than
// small pages would have: a first piece whose memory the host must supply anew ends them at
// once, and pieces that came cheaply pay for a few that do not, so that reads back to back,
// each finding the pages the last one freed, take their huge pages back after one that found
// none. The rest of those bytes is advised against huge pages (the system would otherwise still
// give them one at the first write). Returns the bytes brought in as huge pages were asked for.
size_t BringInHuge(char* block, size_t huge) {
  madvise(block, huge, MADV_HUGEPAGE);  // advice only: failure changes nothing
  platform::PieceBudget budget(hugePieceLimitNs.load(std::memory_order_relaxed));
  int64_t spent = 0;
  size_t done = 0;
  while (done < huge) {
    const int64_t start = ThreadNs();
    Populate(block + done, kHugePage);
    spent += ThreadNs() - start;
    done += kHugePage;
    if (!budget.Allows(spent)) break;
  }
  if (done < huge) madvise(block + done, huge - done, MADV_NOHUGEPAGE);
  return done;
}

}  // namespace

void Matrix2D::SetHugePieceLimit(double seconds) {
  // At most an hour a piece, so that the sum over any block's pieces stays in range.
  hugePieceLimitNs.store(int64_t(std::clamp(seconds, 0.0, 3600.0) * 1e9),
                         std::memory_order_relaxed);
}

int64_t Matrix2D::HugePiecesTried() {
  return hugePiecesTried.load(std::memory_order_relaxed);
}

double* Matrix2D::Allocate(int rows, int cols, bool zero, Intake& intake) {
  intake = {};
  if (rows <= 0 || cols <= 0) return nullptr;
  const int64_t n = int64_t(rows) * cols;
  if (n > INT_MAX) return nullptr;
  const size_t bytes = size_t(n) * sizeof(double);
  const size_t huge = HugePart(bytes);
  const bool ahead = !zero && bytes >= kAheadFrom;
  // A whole number of 2 MiB, as the call asks: a last piece brought in whole stays inside it.
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = huge > 0 || ahead ? aligned_alloc(kHugePage, rounded) : nullptr;
  if (block && ahead) {
    madvise(block, rounded, MADV_HUGEPAGE);  // advice only: failure changes nothing
    intake.ahead = true;
    intake.huge = true;
    intake.tryAfter = kTryAgainAfter;
  } else if (block) {
    const size_t done = BringInHuge(static_cast<char*>(block), huge);
    if (done < bytes) Populate(static_cast<char*>(block) + done, bytes - done);
    if (zero) memset(block, 0, bytes);
  } else {
    block = zero ? calloc(size_t(n), sizeof(double)) : malloc(bytes);
    if (block && !zero && bytes >= kPopulateFrom && bytes < kAheadFrom) Populate(block, bytes);
  }
  return static_cast<double*>(block);
}

void Matrix2D::BringIn(double* block, size_t bytes, size_t end, Intake& intake) {
  char* const start = reinterpret_cast<char*>(block);
  end = std::min(end, bytes);
  while (intake.done < end) {
    const size_t piece = intake.done / kHugePage * kHugePage;
    if (intake.done == piece) {
      if (intake.huge || ++intake.smallPieces >= intake.tryAfter) {
        const int64_t saved = BringInPiece(start + piece);
        intake.done = piece + kHugePage;
        if (intake.huge) {
          intake.creditNs += saved;
        } else if (saved >= 0) {  // memory freed a moment ago again: 2 MiB pieces from here on
          intake.huge = true;
          intake.creditNs = saved;
          intake.tryAfter = kTryAgainAfter;
        } else {
          intake.tryAfter *= 2;
        }
        if (intake.creditNs < 0 || !intake.huge) {
          intake.huge = false;
          intake.smallPieces = 0;
        }
        continue;
      }
      // The system would otherwise still give the piece a huge page as the writes reach it.
      madvise(start + piece, kHugePage, MADV_NOHUGEPAGE);
    }
    // In small pages just ahead of the writes, while what they write is still in the cache.
    const size_t to = std::min(end, piece + kHugePage);
    Populate(start + intake.done, to - intake.done);
    intake.done = to;
  }
}

void Matrix2D::Prefault(int64_t first, int64_t count) {
  // Smaller blocks came in whole at their allocation, or as their zeros were written.
  const size_t bytes = size_t(size) * sizeof(double);
  if (!data || count <= 0 || bytes < kAheadFrom) return;
  if (first < 0) {
    count += first;
    first = 0;
  }
  if (count <= 0 || first >= cols) return;
  count = std::min<int64_t>(count, cols - first);
  if (!intake_.ahead) {  // a zeroed block, or one the 2 MiB boundary could not be had for
    Populate(data + first * rows, size_t(count) * size_t(rows) * sizeof(double));
    return;
  }
  // The block comes in from its start, so the columns before these come in with them.
  BringIn(data, bytes, size_t(first + count) * size_t(rows) * sizeof(double), intake_);
}

bool Matrix2D::Reshape(int r, int c) {
  if (!data || r <= 0 || c <= 0 || int64_t(r) * c != int64_t(size)) return false;
  rows = r;
  cols = c;
  return true;
}

// Takes ownership of block (which may be null), come in as far as intake says, and frees the
// old one.
void Matrix2D::Adopt(double* block, int r, int c, const Intake& intake) {
  free(data);
  data = block;
  rows = block ? r : 0;
  cols = block ? c : 0;
  size = rows * cols;
  intake_ = block ? intake : Intake{};
}

Matrix2D::Matrix2D(int r, int c) {
  Intake intake;
  double* block = Allocate(r, c, true, intake);
  Adopt(block, r, c, intake);
}

Matrix2D::Matrix2D(const Matrix2D& other) {
  if (other.data) SetData(other.rows, other.cols, other.data);
}

Matrix2D& Matrix2D::operator=(const Matrix2D& other) {
  if (this != &other) Copy(other);
  return *this;
}

Matrix2D::~Matrix2D() {
  Adopt(nullptr, 0, 0, {});
}

void Matrix2D::Free() {
  Adopt(nullptr, 0, 0, {});
}

bool Matrix2D::Create(int r, int c, bool zero) {
  Free();
  Intake intake;
  double* block = Allocate(r, c, zero, intake);
  Adopt(block, r, c, intake);
  return data != nullptr;
}

bool Matrix2D::Copy(const Matrix2D& other) {
  return SetData(other.rows, other.cols, other.data);
}

bool Matrix2D::SetData(int r, int c, const double* values) {
  // The new block is filled before the old one goes, so values may point into this matrix.
  Intake intake;
  double* block = values ? Allocate(r, c, false, intake) : nullptr;
  if (block) {
    const size_t bytes = size_t(r) * size_t(c) * sizeof(double);
    // A copy fills the whole block at once: a large one is brought in whole as well.
    if (intake.ahead) BringIn(block, bytes, bytes, intake);
    memcpy(block, values, bytes);
  }
  Adopt(block, r, c, intake);
  return block != nullptr;
}

void Matrix2D::Fill(double value) {
  for (int i = 0; i < size; ++i) data[i] = value;
}

bool Matrix2D::AddRows(int n) {
  const int64_t newRows = int64_t(rows) + n;
  if (newRows <= 0 || newRows > INT_MAX) return false;
  Intake intake;
  double* block = Allocate(int(newRows), cols, true, intake);
  if (!block) return false;
  const int kept = newRows < rows ? int(newRows) : rows;
  for (int j = 0; j < cols; ++j)
    memcpy(block + size_t(j) * size_t(newRows), data + size_t(j) * size_t(rows),
           size_t(kept) * sizeof(double));
  Adopt(block, int(newRows), cols, intake);
  return true;
}

bool Matrix2D::RemoveRows(int first, int n) {
  if (first > rows) return false;
  if (rows - int64_t(n) <= 0) {
    // Through the standard stream, which the program shows in its log.
    std::cout << "Invalid col number" << std::endl;
    return false;
  }
  // Callers remove whole points or channels; a range reaching outside the matrix would copy
  // past the new block, so it is refused.
  if (first < 0 || n < 0 || int64_t(first) + n > rows) return false;
  const int newRows = rows - n;
  Intake intake;
  double* block = Allocate(newRows, cols, true, intake);
  if (!block) {
    std::cout << "unable to create new data!" << std::endl;
    return false;
  }
  const int tail = rows - first - n;
  for (int j = 0; j < cols; ++j) {
    const double* from = data + size_t(j) * size_t(rows);
    double* to = block + size_t(j) * size_t(newRows);
    memcpy(to, from, size_t(first) * sizeof(double));
    memcpy(to + first, from + first + n, size_t(tail) * sizeof(double));
  }
  Adopt(block, newRows, cols, intake);
  return true;
}
