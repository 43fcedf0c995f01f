// A script that asks for more memory than the machine gives ends with a run-time error that
// says so; the program, its trial and the next script go on. The requests are the largest
// counts a value can have, made in a child process that cannot grow by more than a little.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "HostTestSupport.h"
#include "LowMemoryChild.h"
#include "PlantedSystemFiles.h"
#include "platform/MemoryRoom.h"
#include "script/RunTimeError.h"

using namespace host_test;

namespace {

class ScriptMemory : public HostTest {};

// The process's peak resident size so far (VmHWM).
long long PeakResidentKilobytes() {
  FILE* in = std::fopen("/proc/self/status", "r");
  char line[256];
  long long kb = 0;
  while (in && std::fgets(line, sizeof line, in))
    if (std::sscanf(line, "VmHWM: %lld", &kb) == 1) break;
  if (in) std::fclose(in);
  return kb;
}

TEST_F(ScriptMemory, AValueTooLargeEndsTheScriptAndTheNextOneRuns) {
  const struct {
    const char* script;  // MAIN's body, or a whole script
    const char* message;
    const char* line;
  } cases[] = {
      {"VAR v := fvector(2147483647, 1, 1);", "Not enough memory to make a vector of 2147483647 elements", "Line 2 :"},
      {"VAR v := ivector(2147483647, 0, 0);", "Not enough memory to make a vector of 2147483647 elements", "Line 2 :"},
      {"VAR v := fvector(3, 0, 0); v := fvector(2147483647, 0, 0); probe(v);",
       "Not enough memory to make a vector of 2147483647 elements", "Line 2 :"},
      {"VAR a := array(2147483647);", "Not enough memory to make an Array of 2147483647 elements", "Line 2 :"},
      // Doubling a text until the machine refuses: the text that cannot be made is named.
      {"VAR s := 'x'; WHILE 1 = 1 DO s := s + s; END; probe(s);", "Not enough memory to make a text of", "Line 2 :"},
      // The same inside a procedure given the text by reference, and deep in a recursion: the
      // run ends cleanly from the middle of the calls.
      {"PROCEDURE grow(s)\n  WHILE 1 = 1 DO s := s + s; END;\nEND;\n"
       "PROCEDURE MAIN()\n  VAR t := 'x';\n  grow(*t);\n  probe(t);\nEND;\n",
       "Not enough memory to make a text of", "Line 2 :"},
      {"FUNCTION twice(s, n)\n  IF n = 0 THEN RETURN s; END;\n  RETURN twice(s + s, n - 1);\nEND;\n"
       "PROCEDURE MAIN()\n  probe(twice('x', 40));\nEND;\n",
       "Not enough memory to make a text of", "Line 3 :"},
  };
  const int frames = HostGetFrameCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string failure = InLowMemoryChild([&]() -> std::string {
      const std::string script = c.script;
      const ScriptRun run = script.rfind("PROCEDURE", 0) == 0 || script.rfind("FUNCTION", 0) == 0
                                ? RunZelt(script)
                                : RunMain(script);
      if (!run.runTimeError) return "no run-time error";
      if (run.errors.find(c.message) == std::string::npos) return "errors: " + run.errors;
      if (run.errors.find(c.line) == std::string::npos) return "not at its line: " + run.errors;
      if (!Probed().empty()) return "the script went on after the error";
      if (HostGetFrameCount() != frames) return "the trial changed";
      const ScriptRun next = RunMain("probe(fvector(3, 1, 1));");
      if (next.runTimeError || Probed().size() != 1 || Elements(*Probed()[0]) != std::vector<double>{1, 2, 3})
        return "the next script did not run: " + next.errors;
      return "";
    });
  EXPECT_EQ(failure, "");
  }
}

// Without a limit on the process, a value larger than the machine can hold with the copies it
// reaches its variable as is refused at once: the run ends with the same error, before any of its
// pages is written (without the check the system grants it, and filling it brings the
// out-of-memory killer). On a machine that could hold one, its case is left out.
TEST_F(ScriptMemory, AValueTheMachineCannotHoldFailsAtOnceWithoutALimit) {
  const struct {
    const char* script;
    std::size_t bytes;  // of the value, once
    const char* message;
  } cases[] = {
      {"VAR v := fvector(2147483647, 1, 1);", 2147483647ull * 8,
       "Not enough memory to make a vector of 2147483647 elements"},
      {"VAR v := ivector(2147483647, 0, 0);", 2147483647ull * 4,
       "Not enough memory to make a vector of 2147483647 elements"},
      {"VAR a := array(2147483647);", 2147483647ull * 8,
       "Not enough memory to make an Array of 2147483647 elements"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    if (platform::MemoryRoom() / 3 >= c.bytes) continue;
    ++run;
    const long long before = PeakResidentKilobytes();
    const ScriptRun failed = RunMain(c.script);
    EXPECT_TRUE(failed.runTimeError);
    EXPECT_NE(failed.errors.find(c.message), std::string::npos) << failed.errors;
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "the value's pages were written";
    const ScriptRun next = RunMain("probe(fvector(3, 1, 1));");
    EXPECT_FALSE(next.runTimeError) << next.errors;
    ASSERT_EQ(Probed().size(), 1u);
    EXPECT_EQ(Elements(*Probed()[0]), (std::vector<double>{1, 2, 3}));
  }
  if (run == 0) GTEST_SKIP() << "this machine could hold each value";
}

// A recursion that doubles a text at every level runs out of memory at some level, while the
// text is being made or while the call binds its copy to the parameter, after the copy of the
// first argument: which one depends on how much memory there is, so the run is made with a
// range of it. The run-time error must leave nothing behind: the parameters bound before the
// failure give their copies back (a 1 MiB text each) and take the caller's values again.
TEST_F(ScriptMemory, AFailedBindingLeavesNothingBoundWhateverTheRoomLeft) {
  const std::string script =
      "FUNCTION f(k, g, n)\n  IF n = 0 THEN RETURN 0; END;\n  RETURN f(k, g + g, n - 1);\nEND;\n"
      "PROCEDURE MAIN()\n  VAR i, k := 'x';\n  FOR i := 1 TO 20 DO k := k + k; END;\n"
      "  probe(f(k, 'x', 60));\nEND;\n";
  for (std::size_t room = 64; room <= 320; room += 8) {
    SCOPED_TRACE("MiB of room: " + std::to_string(room));
    const std::string failure = InLowMemoryChild(
        [&]() -> std::string {
          RunMain("probe(0);");  // what the first run of the engine keeps
          const std::size_t before = HeapInUse();
          const ScriptRun run = RunZelt(script);
          const std::size_t after = HeapInUse();
          if (!run.runTimeError) return "no run-time error";
          if (run.errors.find("Not enough memory") == std::string::npos) return "errors: " + run.errors;
          if (after > before + (std::size_t(1) << 19))
            return "left behind: " + std::to_string(after - before) + " bytes";
          return "";
        },
        room << 20);
    EXPECT_EQ(failure, "");
  }
}

// Where the system reports less room than a script's values need (as under a control group's
// limit, which the machine's memory does not show), a text doubled or a vector grown by joining
// it to itself is refused by the value's own check, which no built-in's check comes before
// (the operator and vadd have none), though the machine could still give it. The room is
// planted, in a child process that could grow by far more than the values.
TEST_F(ScriptMemory, AValueGrownPastTheReportedRoomEndsTheScript) {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"VAR i, s := 'x'; FOR i := 1 TO 24 DO s := s + s; END; probe(s);",
       "Not enough memory to make a text of"},
      {"VAR i, v := fvector(1, 1, 0); FOR i := 1 TO 22 DO v := vadd(v, v); END; probe(v);",
       "Not enough memory to make a vector of"},
  };
  PlantedSystemFiles files;
  files.WriteMemInfo(8 * kMiB);
  const int frames = HostGetFrameCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string failure = InLowMemoryChild(
        [&]() -> std::string {
          platform::SetMemoryFilesRoot(files.root());
          const ScriptRun run = RunMain(c.script);
          if (!run.runTimeError) return "no run-time error";
          if (run.errors.find(c.message) == std::string::npos) return "errors: " + run.errors;
          if (!Probed().empty()) return "the script went on after the error";
          if (HostGetFrameCount() != frames) return "the trial changed";
          const ScriptRun next = RunMain("probe(fvector(3, 1, 1));");
          if (next.runTimeError || Probed().size() != 1) return "the next script did not run: " + next.errors;
          return "";
        },
        std::size_t(2) << 30);
    EXPECT_EQ(failure, "");
  }
}

}  // namespace
