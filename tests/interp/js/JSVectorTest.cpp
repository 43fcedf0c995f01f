// Typed vectors as scripts see them, and the conversions the host offers other objects.
#include <gtest/gtest.h>

#include <string>

#include "JSTestSupport.h"
#include "LowMemoryChild.h"
#include "PlantedSystemFiles.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSRunner.h"
#include "interp/js/JSVector.h"
#include "platform/MemoryRoom.h"

namespace {

const char kHelpers[] =
    "function mk(T, a) { var v = new T(a.length); for (var i = 0; i < a.length; i++) "
    "v.set(i, a[i]); return v; }\n"
    "function els(v) { var a = []; for (var i = 0; i < v.size(); i++) a.push(v.get(i)); "
    "return a.join(','); }\n";

// The array argument as GetJSNumberArray gives it: "count:v0,v1,..." or "null".
void Probe(js_State* J) {
  int count = -1;
  double* values = GetJSNumberArray(J, 1, &count);
  std::string text = values ? std::to_string(count) + ":" : "null";
  for (int i = 0; values && i < count; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%s%g", i ? "," : "", values[i]);
    text += number;
  }
  delete[] values;
  js_pushstring(J, text.c_str());
}

// Runs the source on a host state and gives the text of its global r, or "error: <text>".
std::string Eval(const std::string& source) {
  js_State* J = OpenJSHostState(nullptr, "vectors");
  js_newcfunction(J, Probe, "probe", 1);
  js_setglobal(J, "probe");
  const std::string text = kHelpers + source;
  std::string out;
  if (js_ploadstring(J, "[vectors]", text.c_str())) {
    out = std::string("error: ") + js_trystring(J, -1, "?");
  } else {
    js_pushundefined(J);
    if (js_pcall(J, 0)) {
      out = std::string("error: ") + js_trystring(J, -1, "?");
    } else {
      js_getglobal(J, "r");
      out = js_trystring(J, -1, "?");
    }
  }
  CloseJSHostState(J);
  return out;
}

}  // namespace

TEST(JSVector, ScriptCases) {
  struct Case {
    const char* source;
    const char* result;
  };
  const Case cases[] = {
      // Conversions of set by type: integer part, then the type's low bits.
      {"var v = new Int8Vector(3); v.set(0, 200); var r = v.get(0);", "-56"},
      {"var v = new UInt8Vector(1); v.set(0, 300); var r = v.get(0);", "44"},
      {"var r = els(mk(Int32Vector, [2.9, -2.9]));", "2,-2"},
      {"var r = els(mk(Int16Vector, [40000, -1.5]));", "-25536,-1"},
      {"var r = els(mk(UInt16Vector, [70000, -1]));", "4464,65535"},
      {"var r = els(mk(UInt32Vector, [-1, 4294967297]));", "4294967295,1"},
      {"var r = els(mk(Float32Vector, [0.1]));", "0.10000000149011612"},
      {"var r = els(mk(Int8Vector, [NaN, Infinity]));", "0,0"},
      {"var r = els(mk(Float64Vector, [0.1, NaN]));", "0.1,NaN"},
      // Indices outside the vector change nothing and read undefined.
      {"var v = new Float64Vector(2); v.set(-1, 5); v.set(2, 5); var r = els(v) + '|' + v.get(2);",
       "0,0|undefined"},
      // fill: start and end inclusive, nothing unless start < end < size.
      {"var v = new Float64Vector(1); v.fill(7); var r = els(v);", "0"},
      {"var v = new Float64Vector(3); v.fill(7); var r = els(v);", "7,7,7"},
      {"var v = new Float64Vector(3); v.fill(7, 1); var r = els(v);", "0,7,7"},
      {"var v = new Float64Vector(3); v.fill(7, 0, 3); var r = els(v);", "0,0,0"},
      // slice: a full copy unless start < end < size; of the same type.
      {"var r = els(mk(Float64Vector, [1, 2, 3]).slice(1, 1));", "1,2,3"},
      {"var r = els(mk(Float64Vector, [1, 2, 3]).slice(1, 2));", "2,3"},
      {"var s = mk(UInt16Vector, [1, 2, 3]).slice(0, 1); s.set(0, -1); var r = els(s) + s.type();",
       "65535,2Uint16"},
      // shift keeps the only element.
      {"var v = mk(Float64Vector, [5]); var r = v.shift() + '|' + els(v);", "5|5"},
      {"var v = mk(Float64Vector, [5, 6]); var r = v.shift() + '|' + els(v);", "5|6"},
      {"var r = new Float64Vector(0).shift();", "0"},
      {"var v = mk(Float64Vector, [1]); v.unshift(7, 'x', 8); var r = els(v);", "7,8,1"},
      {"var v = mk(Float64Vector, [1, 2]); v.scale(0); var r = els(v);", "1,2"},
      {"var v = mk(Float64Vector, [1, 2]); v.scale(-2); var r = els(v);", "-2,-4"},
      {"var v = new Float64Vector(2); v.normalize(); var r = els(v);", "0,0"},
      {"var v = mk(Float64Vector, [3, 4]); var r = v.norm(); v.normalize(); r += '|' + els(v);",
       "5|0.6000000000000001,0.8"},
      {"var r = new Float64Vector(0).concat(1, 2).size();", "0"},
      // concat appends numbers and vectors raw, skips anything else, keeps the type.
      {"var c = mk(Int8Vector, [1]).concat(2.5, mk(Float64Vector, [300, 4]), 'x'); "
       "var r = els(c) + c.type();",
       "1,2.5,300,4Int8"},
      {"var v = mk(Float64Vector, [1, 2, 3]); v.reverse(); var r = els(v);", "3,2,1"},
      {"var r = new UInt16Vector(1).type();", "Uint16"},
      // sort is the insertion sort on <: nothing passes a NaN.
      {"var v = mk(Float64Vector, [3, NaN, 2, 1]); v.sort(); var r = els(v);", "3,NaN,1,2"},
      {"var v = mk(Float64Vector, [2, -1, 0, 2, -3]); v.sort(); var r = els(v);", "-3,-1,0,2,2"},
      // Constructors: a call works like new; no argument gives a vector without record.
      {"var r = Float64Vector(2).size();", "2"},
      {"var v = new Float64Vector(); var r = v.size() + '|' + v.get(0) + '|' + v.type();",
       "undefined|undefined|undefined"},
      {"var r = new Float64Vector(2.7).size();", "2"},
      {"var r = new Float64Vector(-1);", "error: RangeError: invalid vector size"},
      {"var r = new Float64Vector('3');", "error: RangeError: invalid vector size"},
      {"var r = new Float64Vector(268435457);", "error: RangeError: invalid vector size"},
      {"var r = new Float64Vector(1).get.call({}, 0);", "error: TypeError: not a jsVector"},
      {"var r = Object.keys(new Float64Vector(1)).length;", "0"},
      // GetJSNumberArray: holes, null and texts that do not parse give 0.
      {"var r = probe([, 'x', null, '2.5', 4]);", "5:0,0,0,2.5,4"},
      {"var r = probe(mk(Int8Vector, [1, -2]));", "2:1,-2"},
      {"var r = probe([]) + probe({}) + probe(new Float64Vector(0));", "nullnullnull"},
      {"var r = probe(3);", "error: TypeError: not an array or vector"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Eval(c.source), c.result);
  }
}

TEST(JSVector, MakeConvertsByType) {
  js_State* J = OpenJSHostState(nullptr, "vectors");
  const double values[] = {1.7, -300, 65.5};
  MakeJSVector(J, values, 3, kJSInt8);
  int count = 0;
  double* back = GetJSNumberArray(J, -1, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[1], -44);
  EXPECT_EQ(back[2], 65);
  delete[] back;
  MakeJSVector(J, nullptr, 5, kJSUInt16);
  EXPECT_EQ(GetJSNumberArray(J, -1, &count), nullptr);
  EXPECT_EQ(count, 0);
  CloseJSHostState(J);
}

// A vector or buffer the machine cannot give memory for ends the script with an error that
// says so, in the Errors list and on the "RunTime Errors" page; the next script runs. The
// counts are the largest a vector may have, asked for in a child process that cannot grow.
TEST(JSVectorMemory, AVectorTooLargeEndsTheScriptAndTheNextOneRuns) {
  ScriptFolder folder;
  const std::string failure = InLowMemoryChild([&]() -> std::string {
    NoWindowsInThisProcess();
    RecordingJSFrame frame;
    const std::string path = folder.Write("big.js", "var n = 1;\nvar v = new Float64Vector(268435455);\n");
    if (RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame)) return "the run succeeded";
    if (frame.errors.Find("Not enough memory to allocate 2147483640 bytes") == wxNOT_FOUND)
      return "errors: " + frame.errors.ToStdString();
    if (GetJSErrorCount() != 1 || GetJSErrorList()[0].line != 2) return "no entry at line 2 in the Errors list";
    const std::string next = folder.Write("next.js", "var v = new Float64Vector(3);\nprint(v.size());\n");
    RecordingJSFrame after;
    if (!RunJSScript(next.c_str(), true, nullptr, nullptr, nullptr, &after) || after.console != "3\n")
      return "the next script did not run: " + after.errors.ToStdString();
    return "";
  });
  EXPECT_EQ(failure, "");
}

// Where the system reports less room than a script's values need (as under a control group's
// limit, which the machine's memory does not show), the state's allocations and a vector's are
// refused before the system grants them, though the machine could still give them: the script
// ends with the error, the next one runs. The room is planted, in a child process that could
// grow by far more than the values.
TEST(JSVectorMemory, AllocationsBeyondTheReportedRoomEndTheScript) {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  const struct {
    const char* name;
    const char* script;
    const char* error;
  } cases[] = {
      {"a vector", "var n = 1;\nvar v = new Float64Vector(4194304);\n",
       "Not enough memory to allocate 33554432 bytes"},
      {"texts of the state's own", "var s = 'x';\nfor (var i = 0; i < 25; ++i) s = s + s;\n",
       "out of memory"},
  };
  PlantedSystemFiles files;
  files.WriteMemInfo(8 * kMiB);
  ScriptFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string failure = InLowMemoryChild(
        [&]() -> std::string {
          NoWindowsInThisProcess();
          platform::SetMemoryFilesRoot(files.root());
          RecordingJSFrame frame;
          const std::string path = folder.Write("big.js", c.script);
          if (RunJSScript(path.c_str(), true, nullptr, nullptr, nullptr, &frame)) return "the run succeeded";
          if (frame.errors.Find(c.error) == wxNOT_FOUND) return "errors: " + frame.errors.ToStdString();
          // Nothing printed: the console's yield would take the parent's events in this child.
          const std::string next = folder.Write(
              "next.js", "var v = new Float64Vector(3);\nif (v.size() != 3) throw new Error('size');\n");
          RecordingJSFrame after;
          if (!RunJSScript(next.c_str(), true, nullptr, nullptr, nullptr, &after))
            return "the next script did not run: " + after.errors.ToStdString();
          return "";
        },
        std::size_t(2) << 30);
    EXPECT_EQ(failure, "");
  }
}
