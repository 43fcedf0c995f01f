// A trial's page closed gives back what opening it took: the bytes its trial, scene and data
// tree held are freed, and the free room left inside the C library's heap is no longer resident
// (tens of megabytes for a trial of many markers, held for nothing). What gives memory back
// touches only what nobody holds: another thread's memory, written meanwhile, stays as written.
#include <GL/gl.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LowMemoryChild.h"
#include "TrialCanvasSupport.h"
#include "app/frame/MyFrame.h"

// The C library's own allocator, which stays beside a sanitizer's: the sanitized tree takes
// every block of the program from the sanitizer, so the blocks of the heap that a close gives
// back are taken here.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* block);

namespace apptest {
namespace {

constexpr std::size_t kMiB = 1 << 20;

// The resident bytes of the C library's heap (its [heap] mapping).
long long HeapResident() {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool counted = false;
  long long resident = 0;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first.empty()) continue;
    if (first.back() != ':') {
      counted = line.size() >= 6 && line.compare(line.size() - 6, 6, "[heap]") == 0;
    } else if (counted && first == "Rss:") {
      long long kB = 0;
      fields >> kB;
      resident += kB * 1024;
    }
  }
  return resident;
}

// The resident bytes of the heap's free room: its pages in memory less the bytes of its blocks
// in use (those of every arena, which errs on the small side).
long long FreeHeapResident() {
  return HeapResident() - static_cast<long long>(mallinfo2().uordblks);
}

// Free room of about 16 MiB inside the C library's heap, written and so resident, with a block
// kept above it so that no trim at the heap's end reaches it: what a closed trial's many small
// blocks leave there. Made with the library's allocator itself, so that the sanitized tree has
// such room too. Frees the kept block when destroyed.
class FreeRoomInHeap {
 public:
  FreeRoomInHeap() {
    std::vector<void*> blocks;
    for (int n = 0; n < 256; ++n) {
      blocks.push_back(__libc_malloc(64 * 1024));
      if (blocks.back()) std::memset(blocks.back(), 1, 64 * 1024);
    }
    kept_ = __libc_malloc(64);
    for (void* block : blocks) __libc_free(block);
  }
  ~FreeRoomInHeap() { __libc_free(kept_); }
  FreeRoomInHeap(const FreeRoomInHeap&) = delete;
  FreeRoomInHeap& operator=(const FreeRoomInHeap&) = delete;

 private:
  void* kept_ = nullptr;
};

class PageCloseMemory : public TrialCanvasTest {
 protected:
  // A trial of `markers` unlabelled markers of 10 frames, each on a point of its own.
  std::string WriteTrial(int markers) {
    const std::string path = scratch + "/many.c3d";
    TDataFile trial(markers, 10, 100, 0, 1, 3);
    for (int p = 0; p < markers; ++p)
      for (int f = 0; f < 10; ++f)
        for (int d = 0; d < 3; ++d) trial.points->Set(3 * p + d, f, 3.0 * p + 50.0 * d + f);
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    return path;
  }
  // The notice that a views page is gone, as the book sends it after deleting one.
  void NoticePageClosed() {
    wxAuiNotebookEvent closed(wxEVT_AUINOTEBOOK_PAGE_CLOSED, book->GetId());
    closed.SetEventObject(book);
    book->GetEventHandler()->ProcessEvent(closed);
  }
  // The page closed as its tab's close button closes it: the request, the page deleted, then
  // the notice that it is gone.
  void ClosePage(wxWindow* page) {
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
    close.SetEventObject(book);
    close.SetSelection(book->GetPageIndex(page));
    book->GetEventHandler()->ProcessEvent(close);
    ASSERT_TRUE(close.IsAllowed());
    book->DeletePage(book->GetPageIndex(page));
    NoticePageClosed();
  }
  // A trial's page opened and drawn once.
  myGLCanvas* OpenAndDraw(const std::string& path) {
    if (!frame->OpenFile(path, 0)) return nullptr;
    myGLCanvas* canvas = frame->GetCurrentCanvas();
    if (canvas && canvas->MakeCurrent()) {
      canvas->Render();
      glFinish();
    }
    return canvas;
  }
};

TEST_F(PageCloseMemory, ClosingATrialsPageGivesBackWhatOpeningItTook) {
  const std::string path = WriteTrial(15000);
  // The first round makes what stays for the process's life (the view's shared pieces).
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const std::size_t before = HeapInUse();
    myGLCanvas* canvas = OpenAndDraw(path);
    ASSERT_TRUE(canvas);
    const std::size_t opened = HeapInUse();
    EXPECT_GT(opened, before + 8 * kMiB);  // the trial and its tree are held while open
    if (round == 1) {
      ClosePage(canvas);
      continue;
    }
    const FreeRoomInHeap planted;
    ASSERT_GT(FreeHeapResident(), 12 * static_cast<long long>(kMiB));
    ClosePage(canvas);
    EXPECT_EQ(frame->GetCanvasCount(), 0);
    EXPECT_LT(HeapInUse(), before + kMiB) << "of " << (opened - before) / kMiB << " MiB";
    EXPECT_LT(FreeHeapResident(), 2 * static_cast<long long>(kMiB));
  }
}

// Another thread of the program (the renderer's, a video decoder's) goes on mapping, writing and
// freeing memory while pages close: files mapped for reading and then unmapped, fresh memory
// mapped where they were and written, blocks taken from the C library's heap and written. Every
// byte it wrote reads back as written.
TEST_F(PageCloseMemory, AnotherThreadsMemoryWrittenWhilePagesCloseStaysAsWritten) {
  // A view made and closed first: what the close gives back after the last view runs then.
  myGLCanvas* canvas = OpenAndDraw(WriteTrial(200));
  ASSERT_TRUE(canvas);
  ClosePage(canvas);
  ASSERT_EQ(frame->GetCanvasCount(), 0);

  constexpr std::size_t kBytes = 16 * 4096;
  const std::string file = scratch + "/mapped by another thread";
  std::ofstream(file, std::ios::binary) << std::string(kBytes, 'f');
  std::atomic<bool> stop{false}, ended{false};
  std::atomic<long> rounds{0}, wrong{0};
  std::thread other([&] {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      wrong = -1;
      ended = true;
      return;
    }
    const auto written = [&](const unsigned char* bytes, std::size_t size, unsigned char value) {
      for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != value) ++wrong;
    };
    while (!stop) {
      // Never 0: what a wrongly dropped page reads as.
      const auto round = static_cast<unsigned char>(1 + rounds++ % 255);
      // A file read through a mapping of its own, which then goes.
      void* at = mmap(nullptr, kBytes, PROT_READ, MAP_PRIVATE, fd, 0);
      if (at == MAP_FAILED) break;
      volatile unsigned sum = 0;
      for (std::size_t i = 0; i < kBytes; i += 4096) sum = sum + static_cast<unsigned char*>(at)[i];
      std::this_thread::yield();
      munmap(at, kBytes);
      // Fresh memory where it was, written; and a block of the heap, written.
      void* fresh = mmap(at, kBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
      if (fresh == MAP_FAILED)
        fresh = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (fresh == MAP_FAILED) break;
      auto* block = static_cast<unsigned char*>(__libc_malloc(3 * 4096 + round));
      std::memset(fresh, round, kBytes);
      if (block) std::memset(block, round, 3 * 4096 + round);
      std::this_thread::yield();
      written(static_cast<unsigned char*>(fresh), kBytes, round);
      if (block) written(block, 3 * 4096 + round, round);
      __libc_free(block);
      munmap(fresh, kBytes);
    }
    close(fd);
    ended = true;
  });
  // Closing pages, as many times as a long session closes them, the other thread at work
  // between any two.
  for (long n = 0; n < 300 && wrong == 0; ++n) {
    while (rounds <= n && !ended) std::this_thread::yield();
    NoticePageClosed();
  }
  stop = true;
  other.join();
  EXPECT_GT(rounds.load(), 0);
  EXPECT_EQ(wrong.load(), 0) << "bytes the other thread wrote read back otherwise, in "
                             << rounds.load() << " rounds";
}

}  // namespace
}  // namespace apptest
