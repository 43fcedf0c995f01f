#include "interp/c/CScriptHeap.h"

#include <malloc.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <threads.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "interp/c/CGuard.h"
#include "platform/MemoryRoom.h"

namespace {

// Every block the script is given ends its header with a check word just before the script's
// bytes, which tells the script's free a block of its own from one the C library made (realpath,
// scandir), freed as it is: before a block of the C library that word is its allocator's size
// field, which never matches.
//
// A larger block (or a small one of a thread other than the run's) is a block of the C library's
// with a whole header in front, so that noting it and forgetting it costs no search: the run's
// blocks are a list through their headers.
struct Book;
struct alignas(16) Header {
  Header* next;
  Header* prev;
  uintptr_t book;  // its Book, or 0 for a block of no run; the low bit: in the run thread's list
  uint64_t check;  // kCheck; its second byte the alignment's logarithm
};
static_assert(sizeof(Header) == 32, "a header keeps the C library's alignment");
// Never an allocator's size field (below 2^48), nor a size with its flags.
constexpr uint64_t kCheck = 0xA50000D2B4E1F05Aull;
constexpr uint64_t kAlignmentBits = uint64_t(0xFF) << 48;
constexpr uint64_t kClassBits = uint64_t(0xFF) << 40;

// Small blocks of the run thread come in size classes of 16 bytes, up to kClasses - 1, and lie in
// chunks the heap takes from the C library, one class a chunk (ChunkOf). Their header is the
// check word, its third byte the size class, and a word that says whether the C library keeps
// the block: a 64-byte block takes 80 bytes, as the C library's own does. The run's book lists
// the chunks, not their blocks; a freed block waits in its chunk for the next request of its
// class, and a chunk whose blocks are all freed goes back to the C library.
constexpr size_t kClasses = 17;
unsigned SizeClass(size_t bytes) {
  return bytes <= 16 * (kClasses - 1) ? std::max(1u, unsigned(bytes + 15) >> 4) : 0;
}
struct alignas(16) Slot {
  uint64_t kept;   // 1 while the C library keeps the block, which then outlives the run
  uint64_t check;  // kCheck with the size class
};

uint64_t CheckWord(unsigned alignmentLog, unsigned sizeClass = 0) {
  return kCheck | (uint64_t(alignmentLog) << 48) | (uint64_t(sizeClass) << 40);
}

// The check word before a block. The word read lies in the C library's own header where the
// block is not ours: not the script's memory, which the address sanitizer would report.
__attribute__((no_sanitize("address"))) inline uint64_t CheckBefore(const void* block) {
  return static_cast<const uint64_t*>(block)[-1];
}
inline bool IsOurs(uint64_t check) {
  return (check & ~(kAlignmentBits | kClassBits)) == kCheck;
}
inline unsigned SizeClassOf(uint64_t check) {
  return unsigned(check >> 40) & 0xFF;
}
// The header of a block with a whole header, or null for one the C library made or one in a chunk.
inline Header* HeaderOf(void* block) {
  const uint64_t check = CheckBefore(block);
  return IsOurs(check) && !SizeClassOf(check) ? static_cast<Header*>(block) - 1 : nullptr;
}
// The header of a block in a chunk, or null.
inline Slot* SlotOf(void* block) {
  const uint64_t check = CheckBefore(block);
  return IsOurs(check) && SizeClassOf(check) ? static_cast<Slot*>(block) - 1 : nullptr;
}
unsigned AlignmentLog(const Header* h) {
  return unsigned(h->check >> 48) & 0xFF;
}
// Where the C library's block starts: the header itself, or an alignment before the script's bytes.
void* RawOf(Header* h) {
  const unsigned log = AlignmentLog(h);
  return log ? reinterpret_cast<char*>(h + 1) - (size_t(1) << log) : static_cast<void*>(h);
}

void Link(Header* list, Header* h) {
  h->next = list->next;
  h->prev = list;
  list->next->prev = h;
  list->next = h;
}
void Unlink(Header* h) {
  h->prev->next = h->next;
  h->next->prev = h->prev;
}

// A chunk of small blocks of one size class. Its blocks find it by masking their address: the
// C library is asked for it with its own size as alignment, a little less than that size so
// that the library's heap lays such chunks one after another (a whole 64 KiB would have it map
// each on its own with twice the room around it). A chunk is the run thread's, as its blocks'
// list is (Book).
constexpr size_t kChunkAlignment = size_t(64) << 10;
constexpr size_t kChunkBytes = kChunkAlignment - 80;
struct alignas(16) Chunk {
  Chunk* next;  // the book's chunks
  Chunk* prev;
  Chunk* nextWithRoom;  // the class's chunks with a free block
  Chunk* prevWithRoom;
  Book* book;
  void* freed;  // freed blocks, linked through their first bytes
  char* fresh;  // the first block never given
  unsigned sizeClass, used, capacity, kept;
  bool left;  // its run has ended: only blocks the C library keeps are left in it
};
inline Chunk* ChunkOf(const Slot* s) {
  return reinterpret_cast<Chunk*>(uintptr_t(s) & ~(kChunkAlignment - 1));
}

// Chunks whose blocks are all free wait here, up to 64 MiB, for the next chunk any run takes:
// given back to the C library they would join the free room at its heap's end, which goes back to
// the system past that much, so that a script run again would find every page of its blocks
// fresh (zeroed by the system), where the C library's own small blocks wait in its lists. A plain
// array, never destroyed, so that the chunks in it stay reachable to the leak checker.
constexpr size_t kPooledChunks = (size_t(64) << 20) / kChunkAlignment;
std::mutex g_poolMutex;
void* g_pool[kPooledChunks];
size_t g_pooled = 0;

void* TakeChunkRoom() {
  {
    std::lock_guard<std::mutex> lock(g_poolMutex);
    if (g_pooled) return g_pool[--g_pooled];
  }
  void* raw = nullptr;
  return posix_memalign(&raw, kChunkAlignment, kChunkBytes) == 0 ? raw : nullptr;
}

void GiveChunkRoom(void* raw) {
  {
    std::lock_guard<std::mutex> lock(g_poolMutex);
    if (g_pooled < kPooledChunks) {
      g_pool[g_pooled++] = raw;
      return;
    }
  }
  std::free(raw);
}
constexpr size_t SlotBytes(unsigned sizeClass) {
  return sizeof(Slot) + (size_t(sizeClass) << 4);
}

// The blocks of one run. The thread that runs main notes and forgets its blocks in its own list
// without a lock (the run's thread: an allocation costs little more than the C library's), and
// takes its small blocks from its chunks; the script's other threads note theirs in a second
// list under the lock, and a block of the run thread's list or chunks that another thread frees
// waits, under the lock, for the run thread to take it out (its next call, or the run's end).
//
// Threads the script starts with pthread_create or thrd_create hold the run open: when main
// returns, its blocks are freed once the last of them has ended, so that a thread that outlives
// main neither finds its blocks freed under it nor leaves the ones it takes after main behind.
//
// A run that ended by a fault leaves its book behind (its lock may be held by the faulting
// thread, its lists damaged by the script's writes): the next run starts a new one. Books are
// never deleted: a block of an old run may still be freed by a later one.
struct Book {
  Header own{&own, &own, 0, 0};           // the run thread's blocks
  Header others{&others, &others, 0, 0};  // the other threads' blocks, under mutex
  std::mutex mutex;
  // Blocks of own or of the chunks freed by other threads; the low bit: kept, not freed; the
  // next: a block of a chunk (its Slot).
  std::vector<uintptr_t> waiting;
  std::atomic<bool> anyWaiting{false};
  std::atomic<bool> runThread{true};  // the run thread still owns own (until the run closes)
  std::atomic<bool> closed{false};    // its blocks freed, or a fault's book left as it is
  std::atomic<int> holders{1};        // the run, and the threads it started that still run
  std::function<void()> afterLastThread;
  Book* older = nullptr;  // the books left before this one
  // The run thread's chunks (under mutex once the run closed): all of them, and by size class
  // those with a free block and one whose blocks are all free, kept for the next.
  Chunk* chunks = nullptr;
  Chunk* withRoom[kClasses] = {};
  Chunk* spare[kClasses] = {};
};
std::atomic<Book*> g_book{nullptr};  // the open run's book, for threads not started through us
std::atomic<Book*> g_leftBehind{nullptr};   // the books of the runs that ended, newest first
thread_local Book* t_runBook = nullptr;     // set on the run's thread while the run is open
thread_local Book* t_threadBook = nullptr;  // the run that started this thread

Book* BookOf(const Header* h) {
  return reinterpret_cast<Book*>(h->book & ~uintptr_t(1));
}
bool InRunThreadsList(const Header* h) {
  return h->book & 1;
}

void LinkWithRoom(Book* book, Chunk* chunk) {
  Chunk*& first = book->withRoom[chunk->sizeClass];
  chunk->prevWithRoom = nullptr;
  chunk->nextWithRoom = first;
  if (first) first->prevWithRoom = chunk;
  first = chunk;
}
void UnlinkWithRoom(Book* book, Chunk* chunk) {
  if (chunk->prevWithRoom)
    chunk->prevWithRoom->nextWithRoom = chunk->nextWithRoom;
  else
    book->withRoom[chunk->sizeClass] = chunk->nextWithRoom;
  if (chunk->nextWithRoom) chunk->nextWithRoom->prevWithRoom = chunk->prevWithRoom;
}

// A new chunk of a size class for the book (already weighed), or null where the C library has
// no room.
Chunk* MakeChunk(Book* book, unsigned sizeClass) {
  void* raw = TakeChunkRoom();
  if (!raw) return nullptr;
  auto* chunk = static_cast<Chunk*>(raw);
  chunk->prev = nullptr;
  chunk->next = book->chunks;
  if (book->chunks) book->chunks->prev = chunk;
  book->chunks = chunk;
  chunk->book = book;
  chunk->freed = nullptr;
  chunk->fresh = reinterpret_cast<char*>(chunk + 1);
  chunk->sizeClass = sizeClass;
  chunk->used = chunk->kept = 0;
  chunk->capacity = unsigned((kChunkBytes - sizeof(Chunk)) / SlotBytes(sizeClass));
  chunk->left = false;
  LinkWithRoom(book, chunk);
  return chunk;
}

// A block of the class's first chunk with room; null when none has room. On the run thread.
inline void* TakeSlot(Book* book, unsigned sizeClass, bool zeroed) {
  Chunk* chunk = book->withRoom[sizeClass];
  if (!chunk) return nullptr;
  void* block = chunk->freed;
  if (block) {
    chunk->freed = *static_cast<void**>(block);
  } else {
    auto* s = reinterpret_cast<Slot*>(chunk->fresh);
    chunk->fresh += SlotBytes(sizeClass);
    s->kept = 0;
    s->check = CheckWord(0, sizeClass);
    block = s + 1;
  }
  if (++chunk->used == chunk->capacity) UnlinkWithRoom(book, chunk);
  if (zeroed) std::memset(block, 0, size_t(sizeClass) << 4);
  return block;
}

// A chunk whose blocks are all free: it stays where it is the class's only chunk with room, is
// kept for the class's next chunk, or goes back to the C library.
void Emptied(Book* book, Chunk* chunk) {
  const unsigned sizeClass = chunk->sizeClass;
  if (book->withRoom[sizeClass] == chunk && !chunk->nextWithRoom) return;
  UnlinkWithRoom(book, chunk);
  if (!book->spare[sizeClass]) {
    book->spare[sizeClass] = chunk;
    return;
  }
  if (chunk->prev)
    chunk->prev->next = chunk->next;
  else
    book->chunks = chunk->next;
  if (chunk->next) chunk->next->prev = chunk->prev;
  GiveChunkRoom(chunk);
}

// A block of a chunk of the book freed, by the run thread (or under the lock once the run closed).
inline void PutBack(Book* book, Slot* s) {
  Chunk* chunk = ChunkOf(s);
  if (s->kept) {
    s->kept = 0;
    --chunk->kept;
  }
  *reinterpret_cast<void**>(s + 1) = chunk->freed;
  chunk->freed = s + 1;
  if (chunk->used-- == chunk->capacity) LinkWithRoom(book, chunk);
  if (chunk->used == 0) Emptied(book, chunk);
}
// A block of a chunk handed to the C library to keep: its chunk stays after the run.
void MarkKept(Slot* s) {
  if (s->kept) return;
  s->kept = 1;
  ++ChunkOf(s)->kept;
}

// The blocks other threads freed or handed on from the run thread's list or chunks (on the run
// thread, or under the lock once the run closed). A block handed to the C library and then freed
// waits twice: the second time it is out of the list already.
void TakeOutWaiting(Book* book, const std::vector<uintptr_t>& waiting) {
  for (const uintptr_t entry : waiting) {
    if (entry & 2) {
      Slot* s = reinterpret_cast<Slot*>(entry & ~uintptr_t(3));
      if (entry & 1)
        MarkKept(s);
      else
        PutBack(book, s);
      continue;
    }
    Header* h = reinterpret_cast<Header*>(entry & ~uintptr_t(1));
    if (h->book) Unlink(h);
    h->book = 0;
    if (!(entry & 1)) std::free(RawOf(h));
  }
}
void TakeOutWaiting(Book* book) {
  std::vector<uintptr_t> waiting;
  {
    std::lock_guard<std::mutex> lock(book->mutex);
    waiting.swap(book->waiting);
    book->anyWaiting.store(false, std::memory_order_relaxed);
  }
  TakeOutWaiting(book, waiting);
}

// The book a thread notes its blocks in: its run's, or the open one's for a thread the script
// did not start through us (a timer's); null outside any run.
Book* ThreadsBook() {
  if (Book* book = t_runBook) return book;
  if (Book* book = t_threadBook) return book;
  return g_book.load(std::memory_order_acquire);
}

void NoteElsewhere(Header* h);

// Notes a block (its header written but for its links) in the book of the calling thread.
inline void Note(Header* h) {
  if (Book* book = t_runBook) {
    if (book->anyWaiting.load(std::memory_order_relaxed)) TakeOutWaiting(book);
    h->book = uintptr_t(book) | 1;
    Link(&book->own, h);
    return;
  }
  NoteElsewhere(h);
}

// Off the run's thread: in the book of the run that started the thread, under its lock.
__attribute__((noinline)) void NoteElsewhere(Header* h) {
  h->book = 0;
  Book* book = ThreadsBook();
  if (!book) return;
  std::lock_guard<std::mutex> lock(book->mutex);
  if (book->closed.load(std::memory_order_relaxed)) return;
  h->book = uintptr_t(book);
  Link(&book->others, h);
}

bool ForgetElsewhere(Book* book, Header* h, bool keep);

// Takes a block out of its book: true when it is out (the caller may free it), false when the
// run thread will take it out (and free it unless kept) at its next call.
inline bool Forget(Header* h, bool keep) {
  // What other threads handed on first: a block one of them handed to the C library is out of
  // the list already, and must not be unlinked again.
  if (Book* run = t_runBook; run && run->anyWaiting.load(std::memory_order_relaxed))
    TakeOutWaiting(run);
  Book* book = BookOf(h);
  if (!book) return true;
  if (book == t_runBook && InRunThreadsList(h)) {
    Unlink(h);
    if (keep) h->book = 0;
    return true;
  }
  return ForgetElsewhere(book, h, keep);
}

// A block of another thread's list, or of the run thread's taken out by another thread.
__attribute__((noinline)) bool ForgetElsewhere(Book* book, Header* h, bool keep) {
  std::lock_guard<std::mutex> lock(book->mutex);
  if (book->closed.load(std::memory_order_relaxed)) return true;  // a fault's book: left as it is
  if (!h->book) return true;  // kept, and taken out by the run thread meanwhile
  if (InRunThreadsList(h) && book->runThread.load(std::memory_order_relaxed)) {
    try {
      book->waiting.push_back(uintptr_t(h) | (keep ? 1 : 0));
      book->anyWaiting.store(true, std::memory_order_relaxed);
    } catch (...) {  // no room to wait: it stays noted, and is freed with the run
    }
    return false;
  }
  Unlink(h);
  h->book = 0;
  return true;
}

// A block of a chunk freed (or with keep, handed to the C library) off the run thread or by a
// later run: it waits for the run thread, or once the run closed is put back under the lock. Of
// a run that has ended only the blocks the C library keeps are left, each chunk going back to
// the C library with the last of them; a fault's book is left as it is.
__attribute__((noinline)) void ForgetSlotElsewhere(Slot* s, bool keep) {
  Chunk* chunk = ChunkOf(s);
  Book* book = chunk->book;
  std::lock_guard<std::mutex> lock(book->mutex);
  if (book->closed.load(std::memory_order_relaxed)) {
    if (!keep && chunk->left && s->kept) {
      s->kept = 0;
      if (--chunk->kept == 0) GiveChunkRoom(chunk);
    }
    return;
  }
  if (book->runThread.load(std::memory_order_relaxed)) {
    try {
      book->waiting.push_back(uintptr_t(s) | 2 | (keep ? 1 : 0));
      book->anyWaiting.store(true, std::memory_order_relaxed);
    } catch (...) {  // no room to wait: it stays taken, and goes with its chunk at the run's end
    }
    return;
  }
  if (keep)
    MarkKept(s);
  else
    PutBack(book, s);
}

inline void ForgetSlot(Slot* s, bool keep) {
  Book* book = t_runBook;
  if (!book || ChunkOf(s)->book != book) return ForgetSlotElsewhere(s, keep);
  // What other threads handed on first, so that a block one of them handed to the C library is
  // marked kept before its chunk can be emptied and given away.
  if (book->anyWaiting.load(std::memory_order_relaxed)) TakeOutWaiting(book);
  if (keep)
    MarkKept(s);
  else
    PutBack(book, s);
}

// Whether only the run thread may take the block out of its list (another thread resizing it
// moves it into a new block instead).
bool HeldByRunThread(const Header* h) {
  return InRunThreadsList(h) && BookOf(h) != t_runBook &&
         BookOf(h)->runThread.load(std::memory_order_relaxed);
}

// The run's blocks are freed once neither the run nor a thread it started holds it.
void Release(Book* book) {
  if (!book || book->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  {
    std::lock_guard<std::mutex> lock(book->mutex);
    if (!book->closed.load(std::memory_order_relaxed)) {
      for (Header* list : {&book->own, &book->others}) {
        for (Header* h = list->next; h != list;) {
          Header* next = h->next;
          std::free(RawOf(h));
          h = next;
        }
        list->next = list->prev = list;
      }
      for (Chunk* chunk = book->chunks; chunk;) {
        Chunk* next = chunk->next;
        if (chunk->kept)
          chunk->left = true;
        else
          GiveChunkRoom(chunk);
        chunk = next;
      }
      book->chunks = nullptr;
      std::fill(std::begin(book->withRoom), std::end(book->withRoom), nullptr);
      std::fill(std::begin(book->spare), std::end(book->spare), nullptr);
      book->closed.store(true, std::memory_order_relaxed);
    }
  }
  std::function<void()> after;
  after.swap(book->afterLastThread);
  if (after) after();
}

// A hold on a book for a thread starting: none once the book's blocks are freed.
bool Hold(Book* book) {
  int holders = book->holders.load(std::memory_order_relaxed);
  while (holders > 0)
    if (book->holders.compare_exchange_weak(holders, holders + 1, std::memory_order_acq_rel))
      return true;
  return false;
}

// What a block with a whole header takes of the machine: its bytes in 16 (16 at least), its
// header, and the C library's size field in its chunks of 16 bytes; a block that library maps on
// its own takes whole pages, a page more at most. A 16-byte block takes 64 bytes so, a 100-byte
// one 160: it is this that the weighing counts, not the bytes asked for. The run thread's small
// blocks are weighed by their chunks, 64 KiB each when it is taken.
constexpr size_t kBatch = size_t(64) << 10;
constexpr size_t kChunkOverhead = 16;
// Beyond any machine: refused before their cost is worked out.
constexpr size_t kLargest = SIZE_MAX >> 2;
inline size_t Cost(size_t bytes) {
  const size_t chunk =
      ((std::max(bytes, size_t(16)) + 15) & ~size_t(15)) + sizeof(Header) + kChunkOverhead;
  return bytes < kBatch ? chunk : chunk + 4096;
}

// Small costs are weighed ahead, in sums of kBatch a thread: the gauge's own sum (an atomic
// addition shared by all threads) costs as much as a small block's malloc. What a thread has
// left of its sum was weighed already, so the gauge never lags behind what the threads take.
// Below 0, what the thread took beyond what was weighed (a block the C library moved to grow
// it, its old room left to the library), weighed with the next request.
thread_local ptrdiff_t t_weighedAhead = 0;

// Refuses count blocks of size bytes: on the run's thread the run ends and this does not
// return. No lock is held here, as the run is left by a jump.
bool Refuse(size_t count, size_t size) {
  EndCScriptOutOfMemory(count, size);
  errno = ENOMEM;
  return false;
}

__attribute__((noinline)) bool WeighAhead(size_t cost, size_t count, size_t size) {
  if (cost > kLargest) return Refuse(count, size);
  const size_t owed = size_t(ptrdiff_t(cost) - t_weighedAhead);  // the thread's debt included
  const size_t asked = std::max(owed, kBatch);
  if (!platform::MemoryCanHold(asked)) return Refuse(count, size);
  t_weighedAhead = ptrdiff_t(asked - owed);
  return true;
}

// Whether a block that takes cost bytes may be made for count blocks of size bytes.
inline bool WeighCost(size_t cost, size_t count, size_t size) {
  if (ptrdiff_t(cost) <= t_weighedAhead) {
    t_weighedAhead -= ptrdiff_t(cost);
    return true;
  }
  return WeighAhead(cost, count, size);
}

// count x size, or SIZE_MAX where no machine could give it (the product overflows, or is
// beyond kLargest).
inline size_t RequestBytes(size_t count, size_t size) {
  size_t bytes = 0;
  return __builtin_mul_overflow(count, size, &bytes) || bytes > kLargest ? SIZE_MAX : bytes;
}

// What a block is for: count blocks of size bytes, weighed as it is made; or weighed already by
// the caller, which must not be left by a jump.
struct Asked {
  size_t count, size;
  bool weigh;
};

// A small block of the run thread's where no chunk of its class has room: the blocks other
// threads freed taken back first, then the class's spare chunk, else a new chunk, weighed by
// all of it (as asked: refused, the run ends, or null comes back).
__attribute__((noinline)) void* SlotOfNewChunk(Book* book, unsigned sizeClass, bool zeroed,
                                               const Asked& asked) {
  if (book->anyWaiting.load(std::memory_order_relaxed)) TakeOutWaiting(book);
  if (!book->withRoom[sizeClass]) {
    if (Chunk* spare = std::exchange(book->spare[sizeClass], nullptr)) {
      LinkWithRoom(book, spare);
    } else {
      if (asked.weigh ? !WeighCost(kChunkAlignment, asked.count, asked.size)
                      : !platform::MemoryCanHold(kChunkAlignment))
        return nullptr;
      if (!MakeChunk(book, sizeClass)) {
        if (asked.weigh) EndCScriptOutOfMemory(asked.count, asked.size);
        return nullptr;
      }
    }
  }
  return TakeSlot(book, sizeClass, zeroed);
}
inline void* SmallBlock(Book* book, unsigned sizeClass, bool zeroed, const Asked& asked) {
  if (void* block = TakeSlot(book, sizeClass, zeroed)) return block;
  return SlotOfNewChunk(book, sizeClass, zeroed, asked);
}

// A new block of bytes with a whole header from the C library, already weighed; null when it
// has none.
inline void* MadeBlock(size_t bytes, bool zeroed) {
  void* raw = zeroed ? std::calloc(1, sizeof(Header) + bytes) : std::malloc(sizeof(Header) + bytes);
  if (!raw) return nullptr;
  auto* h = static_cast<Header*>(raw);
  h->check = CheckWord(0);
  Note(h);
  return h + 1;
}

// A block of bytes for the script, already weighed (a new chunk too); null when the C library
// has none.
inline void* NewBlock(size_t bytes, bool zeroed) {
  if (Book* book = t_runBook)
    if (const unsigned sizeClass = SizeClass(bytes))
      return SmallBlock(book, sizeClass, zeroed, {1, bytes, false});
  return MadeBlock(bytes, zeroed);
}

// The bytes of a block the script may use (for a copy into a new one).
size_t UsableBytes(void* block) {
  const uint64_t check = CheckBefore(block);
  if (!IsOurs(check)) return malloc_usable_size(block);
  if (SizeClassOf(check)) return size_t(SizeClassOf(check)) << 4;
  Header* h = static_cast<Header*>(block) - 1;
  return malloc_usable_size(RawOf(h)) -
         size_t(static_cast<char*>(block) - static_cast<char*>(RawOf(h)));
}

inline void FreeBlock(void* block) {
  if (!block) return;
  const uint64_t check = CheckBefore(block);
  if (!IsOurs(check)) {
    std::free(block);  // the C library's own
    return;
  }
  if (SizeClassOf(check)) return ForgetSlot(static_cast<Slot*>(block) - 1, false);
  Header* h = static_cast<Header*>(block) - 1;
  if (Forget(h, false)) std::free(RawOf(h));
}

// Whether book is the book of a run, open or ended.
bool IsBook(uintptr_t book) {
  if (book == uintptr_t(g_book.load(std::memory_order_acquire)) || book == uintptr_t(t_threadBook))
    return true;
  for (Book* b = g_leftBehind.load(std::memory_order_acquire); b; b = b->older)
    if (book == uintptr_t(b)) return true;
  return false;
}

// Where the system will not read the process's own memory for it (a sandbox's filter), a pipe
// does: the kernel refuses to copy what cannot be read. The raw call, as the sanitizer's write
// would check the bytes itself.
bool ReadThroughPipe(uintptr_t from, void* to, size_t bytes) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  const bool copied = syscall(SYS_write, ends[1], from, bytes) == long(bytes) &&
                      read(ends[0], to, bytes) == ssize_t(bytes);
  close(ends[0]);
  close(ends[1]);
  return copied;
}

// Copies bytes from where they may not be there to read, through the system. The script's
// errno is kept.
bool ReadBySystem(uintptr_t from, void* to, size_t bytes) {
  const int saved = errno;
  iovec local{to, bytes}, remote{reinterpret_cast<void*>(from), bytes};
  const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  const bool copied =
      got == ssize_t(bytes) || (got < 0 && errno != EFAULT && ReadThroughPipe(from, to, bytes));
  errno = saved;
  return copied;
}

// Copies the header-sized bytes just before buffer where they can be read without a fault:
// read as they are when they lie in the buffer's page (which the C library is about to use),
// else through the system. Neither the script's memory nor a block's header: the address
// sanitizer is not asked.
__attribute__((no_sanitize("address"))) bool ReadBefore(const void* buffer, Header* to) {
  const uintptr_t end = uintptr_t(buffer), from = end - sizeof(Header);
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  if ((from & ~(page - 1)) == (end & ~(page - 1))) {
    const auto* in = reinterpret_cast<const volatile uint64_t*>(from);
    auto* out = reinterpret_cast<uint64_t*>(to);
    for (size_t i = 0; i < sizeof(Header) / sizeof(uint64_t); ++i) out[i] = in[i];
    return true;
  }
  return ReadBySystem(from, to, sizeof(Header));
}

// A buffer handed to the C library to keep leaves its book where it is a block of the script's
// heap. It may be static, stack or mapped memory, whose bytes before it may not be there to
// read, or may by chance hold the check word: a header is taken for one only where it can be
// read and also names the book of a run (a block of a chunk: where its chunk's header does).
void Keep(void* buffer) {
  Header copy;
  if (!buffer || !ReadBefore(buffer, &copy) || !IsOurs(copy.check)) return;
  if (const unsigned sizeClass = SizeClassOf(copy.check)) {
    Slot* s = static_cast<Slot*>(buffer) - 1;
    Chunk chunk;
    if (ReadBySystem(uintptr_t(ChunkOf(s)), &chunk, sizeof chunk) &&
        IsBook(uintptr_t(chunk.book)) && chunk.sizeClass == sizeClass)
      ForgetSlot(s, true);
    return;
  }
  if (copy.book && IsBook(copy.book & ~uintptr_t(1)))
    Forget(static_cast<Header*>(buffer) - 1, true);
}

// A small block freed and taken again from its chunk takes nothing new, and is not weighed.
void* Allocate(size_t count, size_t size, bool zeroed) {
  const size_t bytes = RequestBytes(count, size);
  if (bytes == SIZE_MAX) {
    Refuse(count, size);
    return nullptr;
  }
  if (Book* book = t_runBook)
    if (const unsigned sizeClass = SizeClass(bytes))
      return SmallBlock(book, sizeClass, zeroed, {count, size, true});
  if (!WeighCost(Cost(bytes), count, size)) return nullptr;
  void* block = MadeBlock(bytes, zeroed);
  if (!block) EndCScriptOutOfMemory(count, size);
  return block;
}

// Whether the C library resizes the block where it is (else it moves into a new block of ours):
// not the C library's own, not an aligned one (its realloc keeps no alignment but its own), not
// one that only the run thread may take out of its list, not one becoming small on the run
// thread.
bool ResizedInPlace(const Header* h, size_t bytes) {
  return h && !AlignmentLog(h) && !HeldByRunThread(h) && !(t_runBook && SizeClass(bytes));
}

// A plain block resized by the C library. A small one (below kBatch) that holds the new size
// with no more than a quarter of it unused stays as it is; one that grows is given an eighth
// more, so that a block grown step by step reaches the C library at one step in several. Only
// the growth is weighed (unless weighed already); where the library moves a block of its heap,
// the old room stays the library's, owed by the thread until its next request (a block mapped
// on its own is moved by the system, which keeps nothing of the old place). Null where the
// library has no room, the old block then still the script's and noted.
void* Regrow(Header* h, size_t bytes, const Asked& asked) {
  const size_t usable = malloc_usable_size(h), needed = sizeof(Header) + bytes;
  if (usable < kBatch && needed <= usable && usable - needed <= needed / 4) return h + 1;
  const size_t request = needed > usable && needed < kBatch ? needed + needed / 8 : needed;
  const size_t oldCost = usable + kChunkOverhead, cost = Cost(request - sizeof(Header));
  // The C library's heap blocks come in 16 bytes with one size field, its mapped ones in pages
  // with two: their usable sizes end in 8 and in 0.
  const ptrdiff_t leftBehind = (usable & 15) == sizeof(size_t) ? ptrdiff_t(oldCost) : 0;
  if (asked.weigh && cost > oldCost && !WeighCost(cost - oldCost, asked.count, asked.size))
    return nullptr;
  if (BookOf(h) == t_runBook && InRunThreadsList(h)) {
    // Only the run thread changes its own list: the links moved with the header are mended.
    auto* kept = static_cast<Header*>(std::realloc(h, request));
    if (!kept) return nullptr;
    if (kept != h) {
      kept->prev->next = kept;
      kept->next->prev = kept;
      t_weighedAhead -= leftBehind;
    }
    return kept + 1;
  }
  Forget(h, false);
  void* raw = std::realloc(h, request);
  Header* kept = raw ? static_cast<Header*>(raw) : h;  // where it failed, the old block stays valid
  if (raw && raw != h) t_weighedAhead -= leftBehind;
  Note(kept);
  return raw ? kept + 1 : nullptr;
}

// A noted block resized to bytes; null where refused or the C library has no room, the old
// block then still the script's and noted.
void* ResizeBlock(void* old, size_t bytes, const Asked& asked) {
  if (Slot* s = SlotOf(old))
    if (bytes <= size_t(SizeClassOf(s->check)) << 4) return old;  // it fits already
  Header* h = HeaderOf(old);
  if (ResizedInPlace(h, bytes)) return Regrow(h, bytes, asked);
  void* block = nullptr;
  const unsigned sizeClass = t_runBook ? SizeClass(bytes) : 0;
  if (sizeClass) {
    block = SmallBlock(t_runBook, sizeClass, false, asked);
  } else if (!asked.weigh || WeighCost(Cost(bytes), asked.count, asked.size)) {
    block = MadeBlock(bytes, false);
  }
  if (!block) return nullptr;
  std::memcpy(block, old, std::min(bytes, UsableBytes(old)));
  FreeBlock(old);
  return block;
}

void* Resize(void* old, size_t count, size_t size) {
  if (!old) return Allocate(count, size, false);
  const size_t bytes = RequestBytes(count, size);
  if (bytes == SIZE_MAX) {
    Refuse(count, size);
    return nullptr;  // the old block stays the script's
  }
  // As the C library's realloc: a size of 0 frees the block.
  if (bytes == 0) {
    FreeBlock(old);
    return nullptr;
  }
  void* block = ResizeBlock(old, bytes, {count, size, true});
  if (!block) EndCScriptOutOfMemory(count, size);
  return block;
}

void* Duplicate(const void* from, size_t bytes, size_t terminator) {
  auto* block = static_cast<char*>(Allocate(1, bytes + terminator, false));
  if (!block) return nullptr;
  std::memcpy(block, from, bytes);
  std::memset(block + bytes, 0, terminator);
  return block;
}

// The C library's malloc_usable_size would take the header for its own block's.
extern "C" size_t VarodynCMallocUsableSize(void* block) {
  return block ? UsableBytes(block) : 0;
}

// An aligned block: the C library's block starts an alignment before the script's bytes, the
// header just before them, so it takes alignment + size (weighed so). An alignment the C
// library's malloc keeps anyway takes a plain block: before the script's bytes it leaves no
// room for the header, which would lie before the C library's block.
static_assert(sizeof(Header) <= 2 * alignof(std::max_align_t), "a header fits a larger alignment");
void* Aligned(size_t alignment, size_t size) {
  if (alignment <= alignof(std::max_align_t)) return Allocate(1, size, false);
  if (alignment > kLargest || size > kLargest - alignment) {
    Refuse(1, size);
    return nullptr;
  }
  if (!WeighCost(Cost(alignment + size), 1, size)) return nullptr;
  void* raw = nullptr;
  const int failure = posix_memalign(&raw, alignment, alignment + size);
  if (failure) {
    if (failure == ENOMEM) EndCScriptOutOfMemory(1, size);
    errno = failure;
    return nullptr;
  }
  auto* h = reinterpret_cast<Header*>(static_cast<char*>(raw) + alignment) - 1;
  h->check = CheckWord(unsigned(__builtin_ctzll(alignment)));
  Note(h);
  return h + 1;
}

extern "C" void* VarodynCMalloc(size_t size) { return Allocate(1, size, false); }
extern "C" void* VarodynCCalloc(size_t count, size_t size) { return Allocate(count, size, true); }
extern "C" void* VarodynCRealloc(void* old, size_t size) { return Resize(old, 1, size); }
extern "C" void* VarodynCReallocArray(void* old, size_t count, size_t size) { return Resize(old, count, size); }

// A block the run did not note (the C library's, or one taken before the run) is freed too.
extern "C" void VarodynCFree(void* block) {
  FreeBlock(block);
}

extern "C" int VarodynCPosixMemalign(void** to, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1))) return EINVAL;
  void* block = Aligned(alignment, size);
  if (!block && size > 0) return errno;
  *to = block;
  return 0;
}
extern "C" void* VarodynCAlignedAlloc(size_t alignment, size_t size) {
  if (alignment == 0 || (alignment & (alignment - 1))) {
    errno = EINVAL;
    return nullptr;
  }
  return Aligned(alignment < sizeof(void*) ? sizeof(void*) : alignment, size);
}
extern "C" void* VarodynCValloc(size_t size) { return Aligned(size_t(sysconf(_SC_PAGESIZE)), size); }
extern "C" void* VarodynCPvalloc(size_t size) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  if (size > SIZE_MAX - page) {
    EndCScriptOutOfMemory(1, size);
    errno = ENOMEM;
    return nullptr;
  }
  return Aligned(page, (size + page - 1) / page * page);
}

extern "C" char* VarodynCStrdup(const char* text) {
  return static_cast<char*>(Duplicate(text, std::strlen(text), 1));
}
extern "C" char* VarodynCStrndup(const char* text, size_t most) {
  return static_cast<char*>(Duplicate(text, strnlen(text, most), 1));
}
extern "C" wchar_t* VarodynCWcsdup(const wchar_t* text) {
  return static_cast<wchar_t*>(Duplicate(text, std::wcslen(text) * sizeof(wchar_t), sizeof(wchar_t)));
}

// The C library's getdelim grows the line with its own allocator, without end for a file
// without delimiters (a device of zeros): here each growth is weighed.
extern "C" ssize_t VarodynCGetdelim(char** line, size_t* capacity, int delimiter, FILE* file) {
  if (!line || !capacity || !file) {
    errno = EINVAL;
    return -1;
  }
  if (!*line) *capacity = 0;
  size_t used = 0, refused = 0;
  flockfile(file);
  for (;;) {
    if (used + 1 >= *capacity) {
      const size_t grown = *capacity < 60 ? 120 : *capacity <= SIZE_MAX / 2 ? *capacity * 2 : SIZE_MAX;
      // Not weighed through Resize: the stream's lock must be given back before the run ends.
      void* block = nullptr;
      if (grown > used + 1 && grown <= SIZE_MAX - 2 * sizeof(Header) &&
          platform::MemoryCanHold(grown))
        block = *line ? ResizeBlock(*line, grown, {1, grown, false}) : NewBlock(grown, false);
      if (!block) {
        refused = grown;
        break;
      }
      *line = static_cast<char*>(block);
      *capacity = grown;
    }
    const int c = getc_unlocked(file);
    if (c == EOF) break;
    (*line)[used++] = char(c);
    if (c == delimiter) break;
  }
  funlockfile(file);
  if (refused) {
    EndCScriptOutOfMemory(1, refused);
    errno = ENOMEM;
    return -1;
  }
  (*line)[used] = '\0';
  return used == 0 ? -1 : ssize_t(used);
}
extern "C" ssize_t VarodynCGetline(char** line, size_t* capacity, FILE* file) {
  return VarodynCGetdelim(line, capacity, '\n', file);
}

// The length of a formatted text, counted by a stream that makes none of it; -1 with EOVERFLOW
// once it passes INT_MAX, where the counting stops. (The C library's vsnprintf counts a width
// of a billion through its small buffer for seconds before it gives up.)
ssize_t CountWritten(void* total, const char*, size_t bytes) {
  auto* sum = static_cast<size_t*>(total);
  if (bytes > size_t(INT_MAX) - *sum) {
    *sum = size_t(INT_MAX) + 1;
    return -1;
  }
  *sum += bytes;
  return ssize_t(bytes);
}
int FormattedLength(const char* format, va_list args) {
  size_t total = 0;
  cookie_io_functions_t counting{};
  counting.write = &CountWritten;
  FILE* counter = fopencookie(&total, "w", counting);
  if (!counter) return std::vsnprintf(nullptr, 0, format, args);
  char buffer[8192];
  std::setvbuf(counter, buffer, _IOFBF, sizeof buffer);
  const int n = std::vfprintf(counter, format, args);
  const int saved = errno;
  const bool flushed = std::fclose(counter) == 0;
  if (total > size_t(INT_MAX)) {
    errno = EOVERFLOW;
    return -1;
  }
  errno = saved;
  return n >= 0 && flushed ? int(total) : -1;
}

// The C library's vasprintf builds the text with its own allocator: here its length is known
// first and the block weighed before any of it is written.
extern "C" int VarodynCVasprintf(char** to, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  errno = 0;
  const int n = FormattedLength(format, args);
  char* text = nullptr;
  if (n >= 0) {
    text = static_cast<char*>(Allocate(1, size_t(n) + 1, false));  // may end the run
    if (text) std::vsnprintf(text, size_t(n) + 1, format, again);
  }
  va_end(again);
  if (n < 0 && errno == ENOMEM) EndCScriptOutOfMemory(0, 0);  // the C library's own buffer
  *to = text;
  return text ? n : -1;
}
extern "C" int VarodynCAsprintf(char** to, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = VarodynCVasprintf(to, format, args);
  va_end(args);
  return n;
}

// A buffer or text the script hands the C library to keep (a stream's buffer, an environment
// entry, the memory of a stream on memory) must outlive the run: it leaves the run's book, and
// stays taken as it would without the program, rather than be freed with the run's blocks under
// the library's feet.
extern "C" int VarodynCSetvbuf(FILE* file, char* buffer, int mode, size_t size) {
  Keep(buffer);
  return std::setvbuf(file, buffer, mode, size);
}
extern "C" void VarodynCSetbuf(FILE* file, char* buffer) {
  Keep(buffer);
  std::setbuf(file, buffer);
}
extern "C" void VarodynCSetbuffer(FILE* file, char* buffer, size_t size) {
  Keep(buffer);
  setbuffer(file, buffer, size);
}
extern "C" int VarodynCPutenv(char* entry) {
  Keep(entry);
  return putenv(entry);
}
extern "C" FILE* VarodynCFmemopen(void* buffer, size_t size, const char* mode) {
  Keep(buffer);
  return fmemopen(buffer, size, mode);
}

// The threads the script starts hold its run open while they run (Book). A thread's hold is
// given back when it ends, by returning or by pthread_exit (a key's destructor runs either way).
struct Start {
  void* (*function)(void*);
  int (*c11Function)(void*);
  void* argument;
  Book* book;
};

// The key's value of a thread started outside any run.
char g_noBook;

thread_local bool t_letGoLater = true;
pthread_key_t ThreadHoldKey();

// The script's own keys' destructors (code of the script's that may free its blocks) may come
// after this one in the C library's round of destructors: the hold is set once more, and given
// back in the next round.
void LetGo(void* book) {
  if (std::exchange(t_letGoLater, false) && pthread_setspecific(ThreadHoldKey(), book) == 0) return;
  if (book != &g_noBook) Release(static_cast<Book*>(book));
}

pthread_key_t ThreadHoldKey() {
  static const pthread_key_t key = [] {
    pthread_key_t made;
    pthread_key_create(&made, &LetGo);
    return made;
  }();
  return key;
}

void* StartThread(void* from) {
  const Start start = *static_cast<Start*>(from);
  delete static_cast<Start*>(from);
  t_threadBook = start.book;
  pthread_setspecific(ThreadHoldKey(), start.book ? static_cast<void*>(start.book) : &g_noBook);
  if (start.c11Function)
    return reinterpret_cast<void*>(intptr_t(start.c11Function(start.argument)));
  return start.function(start.argument);
}

int StartHeld(pthread_t* thread, const pthread_attr_t* attributes, const Start& given) {
  Start* start = new (std::nothrow) Start(given);
  if (!start) return EAGAIN;
  ThreadHoldKey();
  Book* book = ThreadsBook();
  start->book = book && Hold(book) ? book : nullptr;
  const int failure = pthread_create(thread, attributes, &StartThread, start);
  if (failure) {
    Release(start->book);
    delete start;
  }
  return failure;
}

extern "C" int VarodynCPthreadCreate(pthread_t* thread, const pthread_attr_t* attributes,
                                     void* (*function)(void*), void* argument) {
  return StartHeld(thread, attributes, {function, nullptr, argument, nullptr});
}
// The C library's thrd_create is its pthread_create with an int for the thread's value.
extern "C" int VarodynCThrdCreate(thrd_t* thread, int (*function)(void*), void* argument) {
  pthread_t made;
  const int failure = StartHeld(&made, nullptr, {nullptr, function, argument, nullptr});
  if (failure) return failure == EAGAIN ? thrd_nomem : thrd_error;
  *thread = thrd_t(made);
  return thrd_success;
}

template <typename F>
CHostSymbol Symbol(const char* name, F* function) {
  return {name, reinterpret_cast<const void*>(function)};
}

}  // namespace

std::vector<CHostSymbol> CScriptHeapSymbols() {
  return {Symbol("malloc", &VarodynCMalloc),
          Symbol("calloc", &VarodynCCalloc),
          Symbol("realloc", &VarodynCRealloc),
          Symbol("reallocarray", &VarodynCReallocArray),
          Symbol("free", &VarodynCFree),
          Symbol("malloc_usable_size", &VarodynCMallocUsableSize),
          Symbol("posix_memalign", &VarodynCPosixMemalign),
          Symbol("aligned_alloc", &VarodynCAlignedAlloc),
          Symbol("memalign", &VarodynCAlignedAlloc),
          Symbol("valloc", &VarodynCValloc),
          Symbol("pvalloc", &VarodynCPvalloc),
          Symbol("strdup", &VarodynCStrdup),
          Symbol("strndup", &VarodynCStrndup),
          Symbol("wcsdup", &VarodynCWcsdup),
          Symbol("getdelim", &VarodynCGetdelim),
          Symbol("getline", &VarodynCGetline),
          Symbol("vasprintf", &VarodynCVasprintf),
          Symbol("asprintf", &VarodynCAsprintf),
          Symbol("setvbuf", &VarodynCSetvbuf),
          Symbol("setbuf", &VarodynCSetbuf),
          Symbol("setbuffer", &VarodynCSetbuffer),
          Symbol("putenv", &VarodynCPutenv),
          Symbol("fmemopen", &VarodynCFmemopen),
          Symbol("pthread_create", &VarodynCPthreadCreate),
          Symbol("thrd_create", &VarodynCThrdCreate)};
}

void OpenCScriptHeap() {
  Book* book = new Book;
  t_runBook = book;
  g_book.store(book, std::memory_order_release);
}

void CloseCScriptHeap(bool release, std::function<void()> afterLastThread) {
  Book* book = t_runBook;
  t_runBook = nullptr;
  if (!book) {
    if (afterLastThread) afterLastThread();
    return;
  }
  // Listed among the ended runs before it stops being the open one, so that a block of it handed
  // to the C library meanwhile is still known for the run's.
  book->older = g_leftBehind.load(std::memory_order_relaxed);
  g_leftBehind.store(book, std::memory_order_release);
  g_book.store(nullptr, std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(book->mutex);
    book->afterLastThread = std::move(afterLastThread);
    book->runThread.store(false, std::memory_order_relaxed);
    if (release) {
      // From here on the other threads take the run thread's blocks out themselves.
      TakeOutWaiting(book, book->waiting);
      book->waiting.clear();
    } else {
      book->closed.store(true, std::memory_order_relaxed);  // a damaged book is left as it is
    }
  }
  Release(book);
}

void* CScriptHeapAllocate(std::size_t bytes) {
  if (!platform::MemoryCanHold(bytes) || bytes > SIZE_MAX - 2 * sizeof(Header)) return nullptr;
  return NewBlock(bytes, false);
}

void CScriptHeapFree(void* block) {
  FreeBlock(block);
}

std::size_t CScriptHeapPooledBytes() {
  std::lock_guard<std::mutex> lock(g_poolMutex);
  return g_pooled * kChunkAlignment;
}
