// A C script's memory: the allocation functions it calls work as the C library's, a request the
// machine cannot give ends the run with "Not enough memory" (never granted, so its pages never
// bring the out-of-memory killer), and what a run leaves is freed when it ends.
#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "CTestSupport.h"
#include "LowMemoryChild.h"
#include "PlantedSystemFiles.h"
#include "interp/c/CHostCalls.h"
#include "interp/c/CRunner.h"
#include "interp/c/CScriptHeap.h"
#include "platform/MemoryRoom.h"

namespace {

int RunHeapScript(const ScriptFolder& folder, const std::string& source) {
  const std::string path = folder.Write("memory.c", source);
  return PicocRunFile(path.c_str(), kTestStack, 1);
}

std::string HeapScript(const std::string& body) {
  return "#define _GNU_SOURCE\n#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include <wchar.h>\n"
         "int main(void) {\n" + body + "\n  return 0;\n}\n";
}

// Runs a script that must run out of memory; empty when it ended with the message (or one that
// begins with it) in the record and the console, and the next script ran.
std::string EndsOutOfMemory(const ScriptFolder& folder, const std::string& body, const std::string& message) {
  ConsoleCapture console;
  const int result = RunHeapScript(folder, HeapScript(body));
  const std::string record = ReadRecord().message;
  if (result != 1) return "result " + std::to_string(result) + ", record: " + record;
  if (record.rfind(message, 0) != 0) return "record: " + record;
  if (console.Text() != "\n" + record + "\n\nProgram exits with return value =  1\n")
    return "console: " + console.Text().substr(0, 200);
  if (RunHeapScript(folder, "int main(void) { return 6; }\n") != 6) return "the next script did not run";
  return "";
}

}  // namespace

TEST(CScriptHeap, TheAllocationFunctionsWorkAsTheCLibrarys) {
  ScriptFolder folder;
  const std::string lines = folder.Write("lines.txt", "first\n\nlast line without end");
  // Each check that fails returns its own number.
  const std::string body =
      "#include <malloc.h>\n"
      "  int i;\n"
      "  char* p = malloc(4000); if (!p) return 10;\n"
      "  for (i = 0; i < 4000; ++i) p[i] = (char)i;\n"
      "  p = realloc(p, 1 << 20); if (!p) return 11;\n"
      "  for (i = 0; i < 4000; ++i) if (p[i] != (char)i) return 12;\n"
      "  free(p);\n"
      "  int* z = calloc(1000, sizeof(int)); if (!z) return 13;\n"
      "  for (i = 0; i < 1000; ++i) if (z[i]) return 14;\n"
      "  z = reallocarray(z, 2000, sizeof(int)); if (!z || z[999]) return 15;\n"
      "  free(z);\n"
      "  char* d = strdup(\"motion\"); char* e = strndup(\"capture\", 3);\n"
      "  if (strcmp(d, \"motion\") || strcmp(e, \"cap\")) return 16;\n"
      "  wchar_t* w = wcsdup(L\"gait\"); if (wcscmp(w, L\"gait\")) return 17;\n"
      "  char* s = 0; if (asprintf(&s, \"%d-%s\", 42, d) != 9 || strcmp(s, \"42-motion\")) return "
      "18;\n"
      "  void* a = 0; if (posix_memalign(&a, 256, 100) || ((size_t)a & 255)) return 19;\n"
      "  void* b = aligned_alloc(64, 128); if (!b || ((size_t)b & 63)) return 20;\n"
      "  if (posix_memalign(&a, 3, 100) == 0) return 21;\n"
      "  FILE* f = fopen(\"" +
      lines +
      "\", \"r\"); if (!f) return 22;\n"
      "  char* line = 0; size_t size = 0;\n"
      "  if (getline(&line, &size, f) != 6 || strcmp(line, \"first\\n\")) return 23;\n"
      "  if (getline(&line, &size, f) != 1 || strcmp(line, \"\\n\")) return 24;\n"
      "  if (getdelim(&line, &size, ' ', f) != 5 || strcmp(line, \"last \")) return 25;\n"
      "  if (getline(&line, &size, f) != 16 || strcmp(line, \"line without end\")) return 26;\n"
      "  if (getline(&line, &size, f) != -1) return 27;\n"
      "  fclose(f);\n"
      // An aligned block resized keeps its bytes; one of a page's alignment; an empty one.
      "  for (i = 0; i < 100; ++i) ((char*)b)[i] = (char)(i + 1);\n"
      "  b = realloc(b, 5000); if (!b) return 28;\n"
      "  for (i = 0; i < 100; ++i) if (((char*)b)[i] != (char)(i + 1)) return 29;\n"
      "  void* g = aligned_alloc(4096, 10); if (!g || ((size_t)g & 4095)) return 30;\n"
      "  void* zero = malloc(0); if (!zero) return 31;\n"
      // Blocks the C library made, freed and resized by the script.
      "  char* r = realpath(\"/\", 0); if (!r || strcmp(r, \"/\")) return 32;\n"
      "  r = realloc(r, 3000); if (!r || strcmp(r, \"/\")) return 33;\n"
      "  char* q = realpath(\"/\", 0); free(q);\n"
      "  if (realloc(zero, 0)) return 34;\n"
      // Small blocks freed and taken again: calloc's are zeroed, resizing keeps the bytes.
      "  char* small = malloc(40); memset(small, 7, 40); free(small);\n"
      "  small = calloc(5, 8); for (i = 0; i < 40; ++i) if (small[i]) return 35;\n"
      "  for (i = 0; i < 40; ++i) small[i] = (char)(i + 3);\n"
      "  small = realloc(small, 44); small = realloc(small, 200); small = realloc(small, 100000);\n"
      "  for (i = 0; i < 40; ++i) if (small[i] != (char)(i + 3)) return 36;\n"
      "  small = realloc(small, 20); for (i = 0; i < 20; ++i) if (small[i] != (char)(i + 3)) "
      "return 37;\n"
      "  free(small);\n"
      // The C library's malloc_usable_size would read the block's header as its own size.
      "  small = malloc(100);\n"
      "  if (malloc_usable_size(small) < 100 || malloc_usable_size(small) > 200) return 38;\n"
      "  if (malloc_usable_size(g) < 10 || malloc_usable_size(g) > 8192) return 39;\n"
      "  if (malloc_usable_size(r) < 3000 || malloc_usable_size(0)) return 40;\n"
      "  free(small);\n"
      // Every block keeps the C library's alignment (max_align_t's 16 bytes).
      "  for (i = 1; i < 600; i += 7) {\n"
      "    char* m = malloc(i); char* c = calloc(i, 1); char* t = strndup(\"abcdefgh\", i);\n"
      "    if (((size_t)m | (size_t)c | (size_t)t) & 15) return 41;\n"
      "    m = realloc(m, i * 3); if ((size_t)m & 15) return 42;\n"
      "    free(m); free(c); free(t);\n  }\n"
      // A block grown step by step, then shrunk step by step, keeps its bytes.
      "  char* grown = 0; int length, j;\n"
      "  for (length = 300; length < 9000; length += 7) {\n"
      "    grown = realloc(grown, length); if (!grown) return 43;\n"
      "    for (j = length == 300 ? 0 : length - 7; j < length; ++j) grown[j] = (char)(j * 7);\n  "
      "}\n"
      "  for (length -= 7; length > 250; length -= 150) {\n"
      "    grown = realloc(grown, length); if (!grown) return 44;\n"
      "    for (j = 0; j < length; ++j) if (grown[j] != (char)(j * 7)) return 45;\n  }\n"
      "  free(grown);\n"
      "  free(d); free(e); free(w); free(s); free(a); free(b); free(g); free(r); free(line);\n"
      "  free(0);\n";
  EXPECT_EQ(RunHeapScript(folder, HeapScript(body)), 0) << ReadRecord().message;
}

// Alignments that the C library's malloc keeps anyway (up to 16 bytes) leave no room for the
// block's header before the script's bytes: the block is a plain one, its header inside the C
// library's block. Where the header lay before that block, the sanitizer or the C library's
// free would stop the program.
TEST(CScriptHeap, SmallAlignmentsTakePlainBlocks) {
  ScriptFolder folder;
  const std::string body =
      "#include <malloc.h>\n"
      "  void* blocks[12]; int i, n = 0;\n"
      "  for (i = 1; i <= 200; i += 199) {\n"
      "    if (posix_memalign(&blocks[n++], 8, i)) return 2;\n"
      "    if (posix_memalign(&blocks[n++], 16, i)) return 2;\n"
      "    blocks[n++] = aligned_alloc(1, i); blocks[n++] = aligned_alloc(8, i);\n"
      "    blocks[n++] = aligned_alloc(16, i); blocks[n++] = memalign(16, i);\n  }\n"
      "  for (i = 0; i < n; ++i) {\n"
      "    if (!blocks[i] || ((size_t)blocks[i] & 15)) return 3;\n"
      "    memset(blocks[i], 7, 1);\n"
      "    if (i % 2) { blocks[i] = realloc(blocks[i], 3000); if (!blocks[i]) return 4; }\n"
      "  }\n"
      "  for (i = 0; i < n; ++i) { if (*(char*)blocks[i] != 7) return 5; free(blocks[i]); }";
  EXPECT_EQ(RunHeapScript(folder, HeapScript(body)), 0) << ReadRecord().message;
}

// A buffer the script hands the C library to keep may be static, stack or mapped memory: what
// lies before it is none of the program's business, and may not even be there to read (a
// buffer at the start of a mapping after a page that cannot be read). Each of the calls works
// as the C library's on each kind of buffer.
TEST(CScriptHeap, BuffersHandedToTheCLibraryMayBeAnyMemory) {
  ScriptFolder folder;
  const std::string source =
      "#define _GNU_SOURCE\n#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "#include <sys/mman.h>\n"
      "static char still[3 * 8192];\n"
      "int Hand(char* area) {\n"
      "  FILE* f = fopen(\"/dev/null\", \"w\"); if (!f) return 10;\n"
      "  if (setvbuf(f, area, _IOFBF, 4096)) return 11;\n  fputs(\"gait\", f);\n"
      "  setbuf(f, area); setbuffer(f, area, 4096); fputs(\"gait\", f);\n"
      "  if (fclose(f)) return 12;\n"
      "  strcpy(area, \"VARODYN_HANDED=1\");\n"
      "  if (putenv(area) || strcmp(getenv(\"VARODYN_HANDED\"), \"1\")) return 13;\n"
      "  unsetenv(\"VARODYN_HANDED\");\n"
      "  f = fmemopen(area, 64, \"w\"); if (!f) return 14;\n"
      "  fputs(\"kinetic\", f); fclose(f);\n"
      "  return strcmp(area, \"kinetic\") ? 15 : 0;\n}\n"
      "int main(void) {\n  char onStack[8192]; int failed;\n"
      "  char* mapped =\n"
      "    mmap(0, 3 * 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);\n"
      "  if (mapped == MAP_FAILED || mprotect(mapped, 4096, PROT_NONE)) return 2;\n"
      "  if ((failed = Hand(mapped + 4096))) return failed;\n"
      "  if ((failed = Hand(still))) return 20 + failed;\n"
      "  if ((failed = Hand(onStack))) return 40 + failed;\n"
      "  if ((failed = Hand(still + 24))) return 60 + failed;\n"
      "  return munmap(mapped, 3 * 4096) ? 3 : 0;\n}\n";
  EXPECT_EQ(RunHeapScript(folder, source), 0) << ReadRecord().message;
}

// Requests no machine can give, or whose count and size overflow together (never wrapped into a
// small block), end the run at once, with or without a limit on the process.
TEST(CScriptHeap, RequestsBeyondAnyMachineEndTheRun) {
  ScriptFolder folder;
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"malloc((size_t)1 << 62);", "Not enough memory to allocate 4611686018427387904 bytes"},
      {"calloc((size_t)1 << 33, ((size_t)1 << 31) + 1);",
       "Not enough memory to allocate 8589934592 x 2147483649 bytes"},
      {"calloc((size_t)1 << 40, (size_t)1 << 20);", "Not enough memory to allocate 1099511627776 x 1048576 bytes"},
      {"char* p = malloc(10); realloc(p, (size_t)1 << 62);", "Not enough memory to allocate 4611686018427387904 bytes"},
      {"reallocarray(0, (size_t)1 << 62, 8);", "Not enough memory to allocate 4611686018427387904 x 8 bytes"},
      {"aligned_alloc(64, (size_t)1 << 62);", "Not enough memory to allocate 4611686018427387904 bytes"},
      {"void* p; posix_memalign(&p, 64, (size_t)1 << 62);", "Not enough memory to allocate 4611686018427387904 bytes"},
      {"valloc((size_t)-1);", "Not enough memory to allocate 18446744073709551615 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(EndsOutOfMemory(folder, std::string("  ") + c.body + "\n  return 2;", c.message), "");
  }
}

// Without a limit on the process, a block half as large again as the machine has room for ends
// the run as well, instead of a null the script may not look at (or a block the system grants
// and whose pages, once written, bring the out-of-memory killer).
TEST(CScriptHeap, ABlockTheMachineCannotHoldIsRefusedWithoutALimit) {
  ScriptFolder folder;
  const std::size_t room = platform::MemoryRoom();
  const std::string bytes = std::to_string(room + room / 2 + (std::size_t(1) << 30));
  EXPECT_EQ(EndsOutOfMemory(folder, "  char* p = malloc(" + bytes + "ul);\n  return p ? 2 : 3;",
                            "Not enough memory to allocate " + bytes + " bytes"),
            "");
}

// Under a limit on the process's address space (256 MiB above what it holds): what the script
// would fill or build beyond it.
TEST(CScriptHeap, RequestsBeyondTheProcesssLimitEndTheRun) {
  ScriptFolder folder;
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"size_t n = 20000000000ul; char* p = malloc(n); memset(p, 1, n);",
       "Not enough memory to allocate 20000000000 bytes"},
      {"char* p = calloc(5000000, 1000); p[0] = 1;", "Not enough memory to allocate 5000000 x 1000 bytes"},
      // A line without end: the device of zeros has no line ends.
      {"FILE* f = fopen(\"/dev/zero\", \"r\"); char* line = 0; size_t n = 0; getline(&line, &n, f);",
       "Not enough memory to allocate "},
      {"char* s; asprintf(&s, \"%300000000d\", 1);", "Not enough memory to allocate 300000001 bytes"},
      // 100 MB on one line, which the Log's text control would lay out in some 10 GB.
      {"printf(\"%100000000d\", 1);", "Not enough memory to complete a call of the C script to the program"},
  };
  // One child for all: each run gives back what it took before the next.
  const std::string failure = InLowMemoryChild([&]() -> std::string {
    NoWindowsInThisProcess();
    std::string failures;
    for (const auto& c : cases) {
      const std::string failed = EndsOutOfMemory(folder, std::string("  ") + c.body + "\n  return 2;", c.message);
      if (!failed.empty()) failures += std::string(c.body) + ": " + failed + "\n";
    }
    return failures;
  }, std::size_t(256) << 20);
  EXPECT_EQ(failure, "");
}

// Where the room the program weighs against is smaller than what the C library would give
// (a planted room of 64 MiB: requests are granted with 16 MiB to spare), the program's own
// check refuses first, for the script's blocks, a line's growth and the Log's copies of a text.
// The child's address space is limited too, so that requests left unweighed stop there.
TEST(CScriptHeap, RequestsBeyondThePlantedRoomEndTheRun) {
  ScriptFolder folder;
  PlantedSystemFiles files;
  files.WriteMemInfo(std::size_t(64) << 20);
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"malloc(100 << 20);", "Not enough memory to allocate 104857600 bytes"},
      {"char* p = malloc(10); realloc(p, 50 << 20);",
       "Not enough memory to allocate 52428800 bytes"},
      {"calloc(1000, 100000);", "Not enough memory to allocate 1000 x 100000 bytes"},
      {"void* p; posix_memalign(&p, 4096, 60 << 20);",
       "Not enough memory to allocate 62914560 bytes"},
      // It takes its alignment and its size: 64 MiB and 16 bytes.
      {"aligned_alloc((size_t)64 << 20, 16);", "Not enough memory to allocate 16 bytes"},
      {"char* s; asprintf(&s, \"%100000000d\", 1);",
       "Not enough memory to allocate 100000001 bytes"},
      // The line grows from 120 bytes by doubling: 31457280 bytes fit, 62914560 do not.
      {"FILE* f = fopen(\"/dev/zero\", \"r\"); char* line = 0; size_t n = 0; getline(&line, &n, "
       "f);",
       "Not enough memory to allocate 62914560 bytes"},
      // A line of 1 MB, which the Log would lay out in some 100 MB.
      {"printf(\"%1000000d\", 1);",
       "Not enough memory to complete a call of the C script to the program"},
  };
  const std::string failure = InLowMemoryChild(
      [&]() -> std::string {
        NoWindowsInThisProcess();
        platform::SetMemoryFilesRoot(files.root());
        std::string failures;
        for (const auto& c : cases) {
          const std::string failed =
              EndsOutOfMemory(folder, std::string("  ") + c.body + "\n  return 2;", c.message);
          if (!failed.empty()) failures += std::string(c.body) + ": " + failed + "\n";
        }
        return failures;
      },
      std::size_t(1) << 30);
  EXPECT_EQ(failure, "");
}

// Small requests are weighed in sums, each sum on its own: blocks taken and freed in turn, 70 MB
// in all, are not refused under a planted room of 64 MiB that each sum fits.
TEST(CScriptHeap, SmallBlocksTakenAndFreedInTurnAreNotRefusedForTheirSum) {
  ScriptFolder folder;
  PlantedSystemFiles files;
  files.WriteMemInfo(std::size_t(64) << 20);
  const std::string failure = InLowMemoryChild(
      [&]() -> std::string {
        NoWindowsInThisProcess();
        platform::SetMemoryFilesRoot(files.root());
        const int result = RunHeapScript(
            folder,
            HeapScript("  int i;\n  for (i = 0; i < 700000; ++i) { char* p = malloc(100); if (!p) "
                       "return 2; free(p); }"));
        return result == 0 ? "" : "result " + std::to_string(result) + ": " + ReadRecord().message;
      },
      std::size_t(1) << 30);
  EXPECT_EQ(failure, "");
}

// A block the C library cannot resize (the room weighed is planted larger than the address
// space left) stays the script's, and is freed with the run that the refusal ends.
TEST(CScriptHeap, ABlockThatCouldNotGrowIsFreedWithTheRun) {
  ScriptFolder folder;
  PlantedSystemFiles files;
  files.WriteMemInfo(std::size_t(1) << 50, std::size_t(1) << 50);
  files.Write("proc/self/status", "VmSize:\t0 kB\nVmData:\t0 kB\n");
  constexpr std::size_t kHeadroom = std::size_t(256) << 20;
  const std::string failure = InLowMemoryChild(
      [&]() -> std::string {
        NoWindowsInThisProcess();
        platform::SetMemoryFilesRoot(files.root());
        const std::size_t before = HeapInUse();
        // More than the headroom, less than the whole limit the planted status leaves as room.
        const std::string bytes = std::to_string(kHeadroom + platform::MemoryRoom() / 4);
        const std::string failed =
            EndsOutOfMemory(folder,
                            "  char* p = malloc(64 << 20); memset(p, 1, 64 << 20);\n"
                            "  char* q = realloc(p, " +
                                bytes + "ul);\n  return q ? 2 : 3;",
                            "Not enough memory to allocate " + bytes + " bytes");
        if (!failed.empty()) return failed;
        if (HeapInUse() > before + (std::size_t(16) << 20)) return "the old block was left taken";
        return "";
      },
      kHeadroom);
  EXPECT_EQ(failure, "");
}

// What a run took and did not free is freed when it ends, however it ends; what the script freed
// itself is not freed twice.
TEST(CScriptHeap, ARunLeavesNothingTaken) {
  ScriptFolder folder;
  const std::string takes =
      "  int i;\n  char* kept[8];\n"
      "  for (i = 0; i < 8; ++i) { kept[i] = malloc(1 << 20); memset(kept[i], 1, 1 << 20); }\n"
      "  free(kept[3]);\n  kept[4] = realloc(kept[4], 3 << 20);\n"
      "  calloc(1 << 18, 4); strdup(\"text\"); char* s; asprintf(&s, \"%5000d\", 1);\n";
  ASSERT_EQ(RunHeapScript(folder, HeapScript("  free(malloc(1));")), 0);  // what the first run keeps
  for (const char* end : {"", "  exit(4);", "  malloc((size_t)1 << 62);"}) {
    SCOPED_TRACE(end);
    ConsoleCapture console;
    const std::size_t before = HeapInUse();
    RunHeapScript(folder, HeapScript(takes + end));
    EXPECT_LT(HeapInUse(), before + (std::size_t(1) << 19)) << ReadRecord().message;
  }
}

namespace {
// What the heap holds for the script: the chunks it keeps for the next small blocks aside.
extern "C" size_t HeapNow() {
  return HeapInUse() - CScriptHeapPooledBytes();
}
}  // namespace

// Small blocks take no more of the C library than its own blocks of their size: 100,000 blocks
// of 64 bytes held take 80 bytes each by the allocator's count (a header of 32 bytes in front of
// the C library's block made it 112) and once freed go back (to the C library, or to the chunks
// kept for the next small blocks) while the run goes on; blocks of each size class are given and
// freed in any order with their bytes kept.
TEST(CScriptHeap, SmallBlocksTakeWhatTheCLibrarysOwnTakeAndGiveItBack) {
  ScriptFolder folder;
  SetCHostApiSymbols({{"HeapNow", reinterpret_cast<const void*>(&HeapNow)}});
  const std::string source =
      "#include <stdlib.h>\n#include <string.h>\n"
      "size_t HeapNow(void);\n"
      "#define N 100000\n"
      "char* kept[N];\n"
      "int main(void) {\n  int i, j, size; size_t start = HeapNow(), held;\n"
      "  for (i = 0; i < N; ++i) kept[i] = malloc(64);\n"
      "  held = HeapNow() - start;\n"
      "  if (held < (size_t)N * 64) return 2;\n"
      "  if (held > (size_t)N * 84) return 3;\n"
      "  for (i = 0; i < N; ++i) free(kept[i]);\n"
      "  if (HeapNow() > start + (1 << 18)) return 4;\n"
      "  for (size = 1; size <= 260; size += 13) {\n"
      "    for (i = 0; i < 5000; ++i) { kept[i] = malloc(size); memset(kept[i], i, size); }\n"
      "    for (i = 0; i < 5000; i += 2) free(kept[i]);\n"
      "    for (i = 1; i < 5000; i += 2) {\n"
      "      for (j = 0; j < size; ++j) if (kept[i][j] != (char)i) return 5;\n"
      "      free(kept[i]);\n    }\n  }\n"
      "  return 0;\n}\n";
  EXPECT_EQ(RunHeapScript(folder, source), 0) << ReadRecord().message;
  SetCHostApiSymbols({});
}

// A block the script hands the C library to keep (here an environment entry) stays taken after
// the run, which frees the script's other blocks: the program reads the environment on.
// It is kept as well when another thread of the script hands it on and main returns at once.
TEST(CScriptHeap, ABlockTheCLibraryKeepsOutlivesTheRun) {
  ScriptFolder folder;
  const std::string source =
      "#include <pthread.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "char* e;\n"
      "void* hand(void* unused) { return (void*)(long)putenv(e); }\n"
      "int main(void) {\n  void* failed = 0; pthread_t t;\n"
      "  e = malloc(64);\n  strcpy(e, \"VARODYN_KEPT_ENTRY=kept\");\n";
  for (const char* by :
       {"  failed = hand(0);\n",
        "  if (pthread_create(&t, 0, hand, 0)) return 3;\n  pthread_join(t, &failed);\n"}) {
    SCOPED_TRACE(by);
    ASSERT_EQ(RunHeapScript(folder, source + by + "  return failed ? 2 : 0;\n}\n"), 0)
        << ReadRecord().message;
    const char* value = std::getenv("VARODYN_KEPT_ENTRY");
    ASSERT_NE(value, nullptr);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(__asan_address_is_poisoned(value)) << "the entry was freed with the run";
#endif
    EXPECT_STREQ(value, "kept");
    // The entry is the script's block: taken out of the environment, it is freed here as the
    // script's free does.
    char* entry = const_cast<char*>(value) - std::strlen("VARODYN_KEPT_ENTRY=");
    unsetenv("VARODYN_KEPT_ENTRY");
    CScriptHeapFree(entry);
  }
}

namespace {
// From here on the system refuses this process process_vm_readv, as a sandbox's filter may.
bool RefuseReadingOwnMemory() {
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_process_vm_readv, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{sizeof code / sizeof code[0], code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Runs a script that hands a block at a page's start to putenv: empty where the entry outlived
// the run as written.
std::string HandOnAtPageStart(const ScriptFolder& folder, const std::string& source) {
  const int result = RunHeapScript(folder, source);
  if (result != 0) return "result " + std::to_string(result) + ": " + ReadRecord().message;
  const char* value = std::getenv("VARODYN_PAGE_ENTRY");
  if (!value) return "no entry";
#if defined(__SANITIZE_ADDRESS__)
  if (__asan_address_is_poisoned(value)) return "the entry was freed with the run";
#endif
  if (std::strcmp(value, "kept") != 0) return std::string("the entry reads ") + value;
  char* entry = const_cast<char*>(value) - std::strlen("VARODYN_PAGE_ENTRY=");
  unsetenv("VARODYN_PAGE_ENTRY");
  CScriptHeapFree(entry);
  return "";
}
}  // namespace

// A block of the script's that starts within a header's length of a page, handed to the C
// library to keep, is told from other memory by the bytes before it across the page's start,
// read by the system, or where a sandbox's filter refuses that, through a pipe: it is kept. A
// small block of main's (of a chunk, whose header lies pages before it) and of another thread's.
TEST(CScriptHeap, ABlockAtAPagesStartHandedOnIsKept) {
  ScriptFolder folder;
  // Found and handed on by main (a block of a chunk) or by another thread (a whole header).
  const auto source = [](const char* by) {
    return std::string(
               "#include <pthread.h>\n#include <stdlib.h>\n#include <string.h>\n"
               "void* Hand(void* unused) {\n  int i, s, found = 0; char* p = 0;\n"
               "  for (s = 64; s < 2000 && !found; s += 24)\n"
               "    for (i = 0; i < 512 && !found; ++i)\n"
               "      found = ((size_t)(p = malloc(s)) & 4095) < 32;\n"
               "  if (!found) return (void*)2;\n"
               "  strcpy(p, \"VARODYN_PAGE_ENTRY=kept\");\n"
               "  return (void*)(long)(putenv(p) ? 3 : 0);\n}\n"
               "int main(void) {\n  pthread_t t; void* failed = 0;\n") +
           by + "  return (int)(long)failed;\n}\n";
  };
  const auto handOn = [&]() -> std::string {
    for (const char* by :
         {"  failed = Hand(0);\n",
          "  if (pthread_create(&t, 0, Hand, 0)) return 4;\n  pthread_join(t, &failed);\n"}) {
      const std::string failed = HandOnAtPageStart(folder, source(by));
      if (!failed.empty()) return by + failed;
    }
    return "";
  };
  EXPECT_EQ(handOn(), "");
  EXPECT_EQ(InLowMemoryChild([&]() -> std::string {
              NoWindowsInThisProcess();
              if (!RefuseReadingOwnMemory()) return "no filter";
              return handOn();
            }),
            "");
}

// On another thread of the script the run cannot be left: a refused request gives null there,
// as the C library's does, and the script goes on.
TEST(CScriptHeap, AnotherThreadOfTheScriptIsGivenNull) {
  ScriptFolder folder;
  EXPECT_EQ(RunHeapScript(folder, "#include <pthread.h>\n#include <stdlib.h>\n"
                                  "void* grab(void* arg) { return malloc((size_t)1 << 62); }\n"
                                  "int main(void) {\n  pthread_t t;\n  void* got = &t;\n"
                                  "  if (pthread_create(&t, 0, grab, 0)) return 2;\n"
                                  "  pthread_join(t, &got);\n  return got ? 3 : 5;\n}\n"),
            5)
      << ReadRecord().message;
}

// A text past INT_MAX is refused as the C library refuses it (-1, EOVERFLOW), and the next
// text is made as before. (How soon is timed in bench_cscriptheap.)
TEST(CScriptHeap, ATextPastIntMaxIsRefused) {
  ScriptFolder folder;
  ConsoleCapture console;
  EXPECT_EQ(
      RunHeapScript(
          folder,
          HeapScript("#include <errno.h>\n#include <limits.h>\n"
                     "  char* s = (char*)&s; errno = 0;\n"
                     "  if (asprintf(&s, \"%*d%*d\", INT_MAX - 10, 1, 100, 2) != -1) return 2;\n"
                     "  if (errno != EOVERFLOW) return 3;\n"
                     "  if (asprintf(&s, \"%d\", 7) != 1 || strcmp(s, \"7\")) return 4;\n"
                     "  free(s);")),
      0)
      << ReadRecord().message;
}

namespace {
// The script's threads that outlive main: the test waits for them, and lets them go on only
// once the run has ended.
std::vector<pthread_t> g_scriptThreads;
std::atomic<bool> g_runEnded{false};
extern "C" void KeepScriptThread(pthread_t thread) {
  g_scriptThreads.push_back(thread);
}
extern "C" void AwaitRunEnd() {
  while (!g_runEnded.load()) usleep(1000);
}
}  // namespace

// Each block is weighed by what it takes of the C library (its header, its size class, the
// library's own size field), not by the bytes asked for, so that the memory is looked at again
// before the blocks made since the last look can take what that look left to spare. Under a
// planted room smaller than the spare, the first look refuses: by then the script's blocks
// hold, by the allocator's own count, no more than one step of the gauge. Floods of 16-byte
// and 100-byte blocks, of blocks that grow, and of a thread that runs on after main (given
// null there).
namespace {
// What the script's blocks hold since its first call (the run's own compiled program aside;
// what the run gives back as main returns, while a thread of the script floods on, does not
// count the other way).
std::atomic<std::size_t> g_heapAtStart{0}, g_heapTaken{0};
extern "C" void Took() {
  const std::size_t now = HeapInUse();
  if (!g_heapAtStart) g_heapAtStart = now;
  if (now > g_heapAtStart) g_heapTaken = std::max(g_heapTaken.load(), now - g_heapAtStart);
}
}  // namespace

TEST(CScriptHeap, FloodsAreRefusedBeforeTheyTakeMoreThanAStep) {
  ScriptFolder folder;
  PlantedSystemFiles files;
  files.WriteMemInfo(std::size_t(8) << 20);
  SetCHostApiSymbols({{"Took", reinterpret_cast<const void*>(&Took)},
                      {"KeepScriptThread", reinterpret_cast<const void*>(&KeepScriptThread)}});
  const std::string head =
      "#include <pthread.h>\n#include <stdlib.h>\n"
      "void Took(void); void KeepScriptThread(pthread_t thread);\n"
      "char* grown[64];\n"
      // Stops at 2,000,000 blocks (128 MB at most): a flood the weighing lets through ends.
      "long Flood(int size, int grow) {\n  long i;\n"
      "  for (i = 0; i < 2000000; ++i) {\n"
      "    if (grow) { char** p = &grown[i % 64]; char* q = realloc(*p, 64 + (i / 64) * 48);\n"
      "      if (!q) return i; *p = q; }\n"
      "    else if (!malloc(size)) return i;\n"
      "    if (i % 256 == 0) Took();\n  }\n  return -1;\n}\n"
      "void* Thread(void* unused) { return (void*)Flood(100, 0); }\n";
  const struct {
    const char* name;
    const char* main;
    int result;
  } cases[] = {
      {"16-byte blocks", "int main(void) { Flood(16, 0); return 2; }\n", 1},
      {"100-byte blocks", "int main(void) { Flood(100, 0); return 2; }\n", 1},
      {"growing blocks", "int main(void) { Flood(0, 1); return 2; }\n", 1},
      {"a thread after main",
       "int main(void) {\n  pthread_t t;\n  if (pthread_create(&t, 0, Thread, 0)) return 2;\n"
       "  KeepScriptThread(t);\n  return 0;\n}\n",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_scriptThreads.clear();
    const std::string failure = InLowMemoryChild(
        [&]() -> std::string {
          NoWindowsInThisProcess();
          ConsoleCapture console;
          platform::SetMemoryFilesRoot(files.root());
          g_heapAtStart = 0;
          g_heapTaken = 0;
          const int result = RunHeapScript(folder, head + c.main);
          std::string failed;
          if (result != c.result) failed = "result " + std::to_string(result) + "\n";
          if (c.result == 1 && ReadRecord().message.rfind("Not enough memory to allocate ", 0) != 0)
            failed += "record: " + ReadRecord().message + "\n";
          for (const pthread_t thread : g_scriptThreads) {
            void* blocks = nullptr;
            pthread_join(thread, &blocks);
            if (intptr_t(blocks) < 0) failed += "the thread's blocks were never refused\n";
          }
          if (g_heapTaken > platform::MemoryGauge::kStep + (std::size_t(1) << 20))
            failed += "the blocks took " + std::to_string(g_heapTaken.load()) + " bytes\n";
          return failed;
        },
        std::size_t(1) << 30);
    EXPECT_EQ(failure, "");
  }
  SetCHostApiSymbols({});
}

// A thread of the script that runs on after main frees blocks main took and takes and frees its
// own: none is freed twice (the sanitizer would say), none is left once the thread has ended,
// and the thread's code is there as long as it runs. A first thread, ended before main returns,
// frees a block of main's while main goes on allocating.
TEST(CScriptHeap, AThreadThatOutlivesMainNeitherFreesTwiceNorLeaves) {
  ScriptFolder folder;
  SetCHostApiSymbols({{"KeepScriptThread", reinterpret_cast<const void*>(&KeepScriptThread)},
                      {"AwaitRunEnd", reinterpret_cast<const void*>(&AwaitRunEnd)}});
  const std::string threads =
      "#include <pthread.h>\n#include <threads.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "void KeepScriptThread(pthread_t thread); void AwaitRunEnd(void);\n"
      "char* shared[64];\n"
      "void* during(void* block) { free(block); shared[1] = malloc(1000); return 0; }\n"
      "void after(void) {\n"
      "  int i; char* mine[32];\n"
      "  AwaitRunEnd();\n"
      "  for (i = 2; i < 64; ++i) free(shared[i]);\n"
      "  free(shared[1]);\n"
      "  for (i = 0; i < 20000; ++i) { mine[i % 32] = malloc(64 + i % 500); if (i % 3) free(mine[i "
      "% 32]); }\n"
      "  char* big = malloc(1 << 20); memset(big, 1, 1 << 20); big = realloc(big, 3 << 20);\n"
      "}\n"
      "void* afterPosix(void* unused) { after(); return 0; }\n"
      "int afterC11(void* unused) { after(); return 0; }\n";
  for (const char* start :
       {"pthread_t t; if (pthread_create(&t, 0, afterPosix, 0)) return 3;",
        "thrd_t t; if (thrd_create(&t, afterC11, 0) != thrd_success) return 3;"}) {
    SCOPED_TRACE(start);
    const std::size_t before = HeapInUse();
    g_scriptThreads.clear();
    g_runEnded = false;
    const std::string source = threads +
                               "int main(void) {\n  int i; pthread_t first;\n"
                               "  for (i = 0; i < 64; ++i) { shared[i] = malloc(1 << 16); "
                               "memset(shared[i], 2, 1 << 16); }\n"
                               "  if (pthread_create(&first, 0, during, shared[0])) return 2;\n"
                               "  pthread_join(first, 0);\n"
                               "  for (i = 0; i < 1000; ++i) free(malloc(100));\n  " +
                               std::string(start) +
                               "\n  KeepScriptThread((pthread_t)t);\n  return 0;\n}\n";
    ASSERT_EQ(RunHeapScript(folder, source), 0) << ReadRecord().message;
    g_runEnded = true;
    ASSERT_EQ(g_scriptThreads.size(), 1u);
    pthread_join(g_scriptThreads[0], nullptr);
    EXPECT_LT(HeapInUse(), before + (std::size_t(1) << 19));
  }
  SetCHostApiSymbols({});
}

// What threads that end took in small requests, each below the sum a thread weighs at once, is
// weighed too: under a planted room too small for any look to grant, threads started one after
// the other, each taking 60000 bytes in small blocks, are refused before 1000 of them (60 MB).
TEST(CScriptHeap, SmallRequestsOfThreadsThatEndAreWeighed) {
  ScriptFolder folder;
  PlantedSystemFiles files;
  files.WriteMemInfo(std::size_t(8) << 20);
  const std::string source =
      "#include <pthread.h>\n#include <stdlib.h>\n"
      "void* take(void* refused) {\n"
      "  int i; for (i = 0; i < 600; ++i) if (!malloc(100)) { *(int*)refused = 1; break; }\n"
      "  return 0;\n}\n"
      "int main(void) {\n  int n, refused = 0;\n"
      "  for (n = 0; n < 1000 && !refused; ++n) {\n"
      "    pthread_t t; if (pthread_create(&t, 0, take, &refused)) return 2;\n"
      "    pthread_join(t, 0);\n  }\n  return refused ? 5 : 3;\n}\n";
  const std::string failure = InLowMemoryChild(
      [&]() -> std::string {
        NoWindowsInThisProcess();
        platform::SetMemoryFilesRoot(files.root());
        const int result = RunHeapScript(folder, source);
        return result == 5 ? "" : "result " + std::to_string(result) + ": " + ReadRecord().message;
      },
      std::size_t(1) << 30);
  EXPECT_EQ(failure, "");
}

// A block of main's handed to the C library to keep and then freed (the stream closed), beside
// its neighbour freed as well, by main itself or by another thread while main waits; main's next
// allocations take them out of its list. The sanitizer would see a block unlinked twice.
TEST(CScriptHeap, ABlockKeptAndThenFreedLeavesMainsListWhole) {
  ScriptFolder folder;
  ConsoleCapture console;
  const std::string handle =
      "#include <pthread.h>\n#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "char* blocks[3];\n"
      "void* handle(void* unused) {\n"
      "  FILE* f = fmemopen(blocks[1], 64, \"w\"); if (!f) return (void*)1;\n"
      "  fputs(\"kept\", f); free(blocks[2]); fclose(f);\n"
      "  if (strcmp(blocks[1], \"kept\")) return (void*)1;\n"
      "  free(blocks[1]);\n  return 0;\n}\n"
      "int main(void) {\n  int i; void* failed = 0; pthread_t t;\n";
  const std::string rest =
      "  for (i = 0; i < 100; ++i) blocks[i % 3] = malloc(64 + i * 7);\n"
      "  free(blocks[0]);\n  return 0;\n}\n";
  for (const int size : {64, 1000}) {
    for (const char* by :
         {"  failed = handle(0);\n",
          "  if (pthread_create(&t, 0, handle, 0)) return 2;\n  pthread_join(t, &failed);\n"}) {
      SCOPED_TRACE(std::to_string(size) + by);
      const std::size_t before = HeapInUse();
      EXPECT_EQ(RunHeapScript(folder, handle + "  for (i = 0; i < 3; ++i) blocks[i] = malloc(" +
                                          std::to_string(size) + ");\n" + by +
                                          "  if (failed) return 3;\n" + rest),
                0)
          << ReadRecord().message;
      EXPECT_LT(HeapInUse(), before + (std::size_t(1) << 16));
    }
  }
}

// Several threads free, resize and take blocks main took, while main takes and frees its own and
// returns before some of them have ended: every byte main wrote is read back where it was, no
// block is freed twice or used after it was freed (the sanitizer would say), and once the
// threads have ended nothing is left taken.
TEST(CScriptHeap, ThreadsWorkingOnMainsBlocksWhileMainRunsOnLeaveNothingDamaged) {
  ScriptFolder folder;
  SetCHostApiSymbols({{"KeepScriptThread", reinterpret_cast<const void*>(&KeepScriptThread)}});
  const std::string source =
      "#include <pthread.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "void KeepScriptThread(pthread_t thread);\n"
      "#define N 4\n#define M 3000\n"
      "char* given[N][M];\n"
      "int Size(int i) { return 1 + (i * 37) % 600; }\n"
      "void* work(void* arg) {\n"
      "  int k = (int)(long)arg, i, j; char* mine[16] = {0};\n"
      "  for (i = 0; i < M; ++i) {\n"
      "    char* b = given[k][i];\n"
      "    for (j = 0; j < Size(i); ++j) if (b[j] != (char)(k + i + j)) return (void*)1;\n"
      "    if (i % 3 == 0) { free(b); }\n"
      "    else if (i % 3 == 1) { b = realloc(b, 700 + i); if (!b) return (void*)2;\n"
      "      for (j = 0; j < Size(i); ++j) if (b[j] != (char)(k + i + j)) return (void*)3;\n"
      "      b[699 + i] = 1; free(b); }\n"
      "    else { b = realloc(b, 8); if (!b || b[0] != (char)(k + i)) return (void*)4; free(b); }\n"
      "    free(mine[i % 16]); mine[i % 16] = calloc(1, 16 + i % 300);\n"
      "    if (!mine[i % 16] || mine[i % 16][15]) return (void*)5;\n"
      "    memset(mine[i % 16], 9, 16 + i % 300);\n"
      "  }\n"
      "  for (i = 0; i < 16; ++i) free(mine[i]);\n"
      "  return 0;\n}\n"
      "int main(void) {\n"
      "  int k, i, j; pthread_t t[N]; void* failed = 0; char* kept[64] = {0};\n"
      "  for (k = 0; k < N; ++k) for (i = 0; i < M; ++i) {\n"
      "    given[k][i] = malloc(Size(i));\n"
      "    for (j = 0; j < Size(i); ++j) given[k][i][j] = (char)(k + i + j);\n  }\n"
      "  for (k = 0; k < N; ++k) if (pthread_create(&t[k], 0, work, (void*)(long)k)) return 2;\n"
      "  for (i = 0; i < 30000; ++i) {\n"
      "    char** p = &kept[i % 64];\n"
      "    if (*p && (*p)[0] != (char)(i % 64)) return 3;\n"
      "    if (i % 5 == 0) { free(*p); *p = 0; }\n"
      "    else if (i % 5 == 1) *p = realloc(*p, 1 + i % 500);\n"
      "    else { free(*p); *p = i % 2 ? malloc(1 + i % 250) : calloc(1, 1 + i % 250); }\n"
      "    if (*p) (*p)[0] = (char)(i % 64);\n"
      "  }\n"
      "  for (k = 0; k < N / 2; ++k) { pthread_join(t[k], &failed); if (failed) return 10 + "
      "(int)(long)failed; }\n"
      "  for (k = N / 2; k < N; ++k) KeepScriptThread(t[k]);\n"
      "  return 0;\n}\n";
  const std::size_t before = HeapInUse();
  g_scriptThreads.clear();
  EXPECT_EQ(RunHeapScript(folder, source), 0) << ReadRecord().message;
  for (const pthread_t thread : g_scriptThreads) {
    void* failed = nullptr;
    pthread_join(thread, &failed);
    EXPECT_EQ(failed, nullptr);
  }
  EXPECT_LT(HeapInUse(), before + (std::size_t(1) << 19));
  SetCHostApiSymbols({});
}

// Main hands blocks it has just taken to a thread that frees them at once, while main goes on
// taking and freeing the blocks around them: the thread must leave main's list to main.
TEST(CScriptHeap, BlocksFreedByAnotherThreadAsMainTakesItsNextLeaveMainsListWhole) {
  ScriptFolder folder;
  const std::string source =
      "#include <pthread.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "#define R 64\n"
      "char* ring[R]; int stop;\n"
      "pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;\n"
      "char* Take(int i) {\n"
      "  char* p; pthread_mutex_lock(&lock); p = ring[i]; ring[i] = 0; "
      "pthread_mutex_unlock(&lock);\n"
      "  return p;\n}\n"
      "void* eat(void* unused) {\n"
      "  int i, done = 0;\n"
      "  for (i = 0; !done; i = (i + 1) % R) {\n"
      "    char* p = Take(i);\n"
      "    if (p) { if (p[0] != 5) return (void*)1; free(p); }\n"
      "    if (i == R - 1) { pthread_mutex_lock(&lock); done = stop; pthread_mutex_unlock(&lock); "
      "}\n"
      "  }\n"
      "  for (i = 0; i < R; ++i) free(Take(i));\n"
      "  return 0;\n}\n"
      "int main(void) {\n  int n; pthread_t t; void* failed = 0; char* mine = 0;\n"
      "  if (pthread_create(&t, 0, eat, 0)) return 2;\n"
      "  for (n = 0; n < 200000; ++n) {\n"
      "    char* q = malloc(300 + n % 100); if (!q) return 3; q[0] = 5;\n"
      "    pthread_mutex_lock(&lock);\n"
      "    if (!ring[n % R]) { ring[n % R] = q; q = 0; }\n"
      "    pthread_mutex_unlock(&lock);\n"
      "    free(q); free(mine); mine = malloc(400 + n % 50);\n"
      "  }\n"
      "  pthread_mutex_lock(&lock); stop = 1; pthread_mutex_unlock(&lock);\n"
      "  pthread_join(t, &failed);\n  free(mine);\n  return failed ? 4 : 0;\n}\n";
  const std::size_t before = HeapInUse();
  EXPECT_EQ(RunHeapScript(folder, source), 0) << ReadRecord().message;
  EXPECT_LT(HeapInUse(), before + (std::size_t(1) << 19));
}

namespace {
std::size_t g_heapBeforeRun = 0;
extern "C" int HeapGrewBy(size_t bytes) {
  return HeapInUse() > g_heapBeforeRun + bytes;
}
}  // namespace

// A block of main's freed by another thread is given back while the run goes on (at main's next
// allocation), not held to the run's end: after 100 blocks of 8 MiB freed so in turn, the
// program holds no more than two of them.
TEST(CScriptHeap, BlocksOfMainsFreedByAnotherThreadAreGivenBackDuringTheRun) {
  ScriptFolder folder;
  SetCHostApiSymbols({{"HeapGrewBy", reinterpret_cast<const void*>(&HeapGrewBy)}});
  const std::string source =
      "#include <pthread.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "int HeapGrewBy(size_t bytes);\n"
      "void* let(void* block) { free(block); return 0; }\n"
      "int main(void) {\n  int i; char* p = 0;\n"
      "  for (i = 0; i < 100; ++i) {\n"
      "    pthread_t t; p = malloc(8 << 20);\n    if (!p) return 2;\n    memset(p, 1, 8 << 20);\n"
      "    if (pthread_create(&t, 0, let, p)) return 3;\n    pthread_join(t, 0);\n  }\n"
      "  p = malloc(10);\n  return HeapGrewBy(17 << 20) ? 4 : 0;\n}\n";
  g_heapBeforeRun = HeapInUse();
  EXPECT_EQ(RunHeapScript(folder, source), 0) << ReadRecord().message;
  SetCHostApiSymbols({});
}

// A thread of the script that outlives main gives a key of its own a destructor of the script's,
// which frees a block: the C library calls it as the thread ends, while the run's code and
// blocks are still there.
TEST(CScriptHeap, AThreadsOwnKeyDestructorRunsBeforeTheRunIsGivenBack) {
  ScriptFolder folder;
  SetCHostApiSymbols({{"KeepScriptThread", reinterpret_cast<const void*>(&KeepScriptThread)},
                      {"AwaitRunEnd", reinterpret_cast<const void*>(&AwaitRunEnd)}});
  const std::string source =
      "#include <pthread.h>\n#include <stdlib.h>\n#include <string.h>\n"
      "void KeepScriptThread(pthread_t thread); void AwaitRunEnd(void);\n"
      "pthread_key_t key; char* kept;\n"
      "void drop(void* block) { if (strcmp(kept, \"main's\") == 0) free(block); free(kept); }\n"
      "void* after(void* unused) {\n"
      "  AwaitRunEnd();\n"
      "  if (pthread_key_create(&key, drop)) return (void*)1;\n"
      "  pthread_setspecific(key, malloc(100));\n  return 0;\n}\n"
      "int main(void) {\n  pthread_t t;\n  kept = strdup(\"main's\");\n"
      "  if (pthread_create(&t, 0, after, 0)) return 2;\n"
      "  KeepScriptThread(t);\n  return 0;\n}\n";
  const std::size_t before = HeapInUse();
  g_scriptThreads.clear();
  g_runEnded = false;
  ASSERT_EQ(RunHeapScript(folder, source), 0) << ReadRecord().message;
  g_runEnded = true;
  ASSERT_EQ(g_scriptThreads.size(), 1u);
  void* failed = &failed;
  pthread_join(g_scriptThreads[0], &failed);
  EXPECT_EQ(failed, nullptr);
  EXPECT_LT(HeapInUse(), before + (std::size_t(1) << 19));
  SetCHostApiSymbols({});
}
