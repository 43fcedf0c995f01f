#include "interp/c/CScriptHeap.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "interp/c/CGuard.h"
#include "platform/MemoryRoom.h"

namespace {

// The blocks of one run. A run that ended by a fault leaves its book behind (its lock may be
// held by the faulting thread, its table damaged by the script's writes): the next run starts a
// new one. A closed book is emptied but kept, never deleted: a thread of the script may still
// be about to note a block in it as the run closes.
struct Book {
  std::mutex mutex;
  std::unordered_set<void*> blocks;
  Book* older = nullptr;  // the books left behind before this one
};
std::atomic<Book*> g_book{nullptr};
Book* g_leftBehind = nullptr;

// Notes a block; a table that cannot grow leaves it unnoted (the script may still free it).
void Note(void* block) {
  Book* book = g_book.load();
  if (!book || !block) return;
  std::lock_guard<std::mutex> lock(book->mutex);
  try {
    book->blocks.insert(block);
  } catch (...) {
  }
}

void Forget(void* block) {
  Book* book = g_book.load();
  if (!book || !block) return;
  std::lock_guard<std::mutex> lock(book->mutex);
  book->blocks.erase(block);
}

// Whether count blocks of size bytes may be taken; on the run's thread a refusal ends the run
// and this does not return. No lock is held here, as the run is left by a jump.
bool Weigh(size_t count, size_t size) {
  size_t bytes = 0;
  if (!__builtin_mul_overflow(count, size, &bytes) && platform::MemoryCanHold(bytes)) return true;
  EndCScriptOutOfMemory(count, size);
  errno = ENOMEM;
  return false;
}

void* Allocate(size_t count, size_t size, bool zeroed) {
  if (!Weigh(count, size)) return nullptr;
  void* block = zeroed ? std::calloc(count, size) : std::malloc(count * size);
  if (!block && count * size > 0) {
    EndCScriptOutOfMemory(count, size);
    return nullptr;
  }
  Note(block);
  return block;
}

// The C library's realloc of a noted block, the result noted (the old block where it failed and
// is still valid).
void* ReallocNoted(void* old, size_t bytes) {
  Forget(old);
  void* block = std::realloc(old, bytes);
  if (block || bytes > 0) Note(block ? block : old);
  return block;
}

void* Resize(void* old, size_t count, size_t size) {
  if (!Weigh(count, size)) return nullptr;  // the old block stays the script's
  void* block = ReallocNoted(old, count * size);
  if (!block && count * size > 0) EndCScriptOutOfMemory(count, size);
  return block;
}

void* Duplicate(const void* from, size_t bytes, size_t terminator) {
  auto* block = static_cast<char*>(Allocate(1, bytes + terminator, false));
  if (!block) return nullptr;
  std::memcpy(block, from, bytes);
  std::memset(block + bytes, 0, terminator);
  return block;
}

void* Aligned(size_t alignment, size_t size) {
  if (!Weigh(1, size)) return nullptr;
  void* block = nullptr;
  const int failure = posix_memalign(&block, alignment, size);
  if (failure) {
    if (failure == ENOMEM) EndCScriptOutOfMemory(1, size);
    errno = failure;
    return nullptr;
  }
  Note(block);
  return block;
}

extern "C" void* VarodynCMalloc(size_t size) { return Allocate(1, size, false); }
extern "C" void* VarodynCCalloc(size_t count, size_t size) { return Allocate(count, size, true); }
extern "C" void* VarodynCRealloc(void* old, size_t size) { return Resize(old, 1, size); }
extern "C" void* VarodynCReallocArray(void* old, size_t count, size_t size) { return Resize(old, count, size); }

// A block the run did not note (the C library's, or one taken before the run) is freed too.
extern "C" void VarodynCFree(void* block) {
  Forget(block);
  std::free(block);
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
      if (grown > used + 1 && platform::MemoryCanHold(grown)) block = ReallocNoted(*line, grown);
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

// The C library's vasprintf builds the text with its own allocator: here its length is known
// first and the block weighed before any of it is written.
extern "C" int VarodynCVasprintf(char** to, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  errno = 0;
  const int n = std::vsnprintf(nullptr, 0, format, args);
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
  Forget(buffer);
  return std::setvbuf(file, buffer, mode, size);
}
extern "C" void VarodynCSetbuf(FILE* file, char* buffer) {
  Forget(buffer);
  std::setbuf(file, buffer);
}
extern "C" void VarodynCSetbuffer(FILE* file, char* buffer, size_t size) {
  Forget(buffer);
  setbuffer(file, buffer, size);
}
extern "C" int VarodynCPutenv(char* entry) {
  Forget(entry);
  return putenv(entry);
}
extern "C" FILE* VarodynCFmemopen(void* buffer, size_t size, const char* mode) {
  Forget(buffer);
  return fmemopen(buffer, size, mode);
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
          Symbol("fmemopen", &VarodynCFmemopen)};
}

void OpenCScriptHeap() { g_book.store(new Book); }

void CloseCScriptHeap(bool release) {
  Book* book = g_book.exchange(nullptr);
  if (!book) return;
  if (release) {  // a damaged book is left as it is
    std::lock_guard<std::mutex> lock(book->mutex);
    for (void* block : book->blocks) std::free(block);
    std::unordered_set<void*>().swap(book->blocks);
  }
  book->older = g_leftBehind;
  g_leftBehind = book;
}

void* CScriptHeapAllocate(std::size_t bytes) {
  if (!platform::MemoryCanHold(bytes)) return nullptr;
  void* block = std::malloc(bytes ? bytes : 1);
  Note(block);
  return block;
}

void CScriptHeapFree(void* block) { VarodynCFree(block); }
