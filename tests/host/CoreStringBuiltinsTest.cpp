// The text built-ins: searching, trimming, cutting, case, and the conversions between texts,
// numbers and byte codes, with their own wrong-type reports.
#include <gtest/gtest.h>

#include <clocale>

#include "CoreBuiltinsSupport.h"
#include "script/RunTimeError.h"
#include "script/StopRequest.h"

using namespace host_test;
using namespace core_test;

namespace {

// One row: the script expression, the type its result must have, and its rendering by Shown. Type
// and text are checked apart because the text alone is ambiguous: "1" is what both a Bool and a
// Number print.
struct TextCase {
  const char* call;
  int type;
  std::string text;  // a String's text, or the number printed by the probe
};

// Every result comes back as a String (for Strings) or as its value printed with %.17g.
std::string Shown(const CType& v) {
  // The text ends at its first zero byte, as a C string does. An empty String must still give a
  // non-null pointer here, since a std::string cannot be built from null.
  if (v.type() == kTypeString) return static_cast<const char*>(v.data());
  char buffer[64];
  // Seventeen significant digits tell any two doubles apart, while a whole value prints without a
  // point: atof('1e3') gives "1000".
  snprintf(buffer, sizeof buffer, "%.17g", v.value());
  return buffer;
}

// Positions count from 0 and -1 means not found. Codes are cut to one byte, so charpos with 66 +
// 256 = 322 looks for 66, 'B', and bytetoascii of 328 gives 72, 'H'. A hexadecimal text fills a
// signed 32-bit number, hence -1 for 0xFFFFFFFF. A substring that starts outside the text, or has
// a negative length, is empty, while one that runs past the end is cut there.
const TextCase kTextCases[] = {
    {"Contains('abc', '')", kTypeBool, "1"},
    {"Contains('abc', 'B')", kTypeBool, "0"},
    {"Contains('abcabd', 'abd')", kTypeBool, "1"},
    {"charpos('hello', 'l')", kTypeNumber, "2"},
    {"charpos('hello', 'z')", kTypeNumber, "-1"},
    {"charpos('a b', NIL)", kTypeNumber, "1"},
    {"charpos('ABC', 66)", kTypeNumber, "1"},
    {"charpos('ABC', 66 + 256)", kTypeNumber, "1"},
    {"charpos('ABC', '')", kTypeNumber, "-1"},
    {"charpos('ABC', 1.0)", kTypeNumber, "-1"},
    {"str(3)", kTypeString, "3"},
    {"str(2.5)", kTypeString, "2.5"},
    {"str(NIL)", kTypeString, "NIL"},
    {"str(FV({1.0, 2.0}))", kTypeString, "[1, 2] "},
    {"str({1, 2})", kTypeString, "{1,2}"},
    {"left('  ab  ')", kTypeString, "ab"},
    {"left('   ')", kTypeString, ""},
    {"right('  ab  ')", kTypeString, "  ab  "},
    {"substring('abcdef', 2, 3)", kTypeString, "cde"},
    {"substring('abc', 0, 0)", kTypeString, ""},
    {"substring('abc', 1, 10)", kTypeString, "bc"},
    {"substring('abc', 5, 2)", kTypeString, ""},
    {"substring('abc', -1, 2)", kTypeString, ""},
    {"substring('abc', 1, -1)", kTypeString, ""},
    {"atol('42abc')", kTypeNumber, "42"},
    {"atol('0x1F')", kTypeNumber, "31"},
    {"atol('0XFF')", kTypeNumber, "255"},
    {"atol('-12')", kTypeNumber, "-12"},
    {"atol('1X5')", kTypeNumber, "1"},
    {"atol('0xFFFFFFFF')", kTypeNumber, "-1"},
    {"atol('0x')", kTypeNumber, "0"},
    {"atol('')", kTypeNumber, "0"},
    {"atof('3.25')", kTypeReal, "3.25"},
    {"atof('1e3')", kTypeReal, "1000"},
    {"atof('12.5abc')", kTypeReal, "12.5"},
    {"atof('')", kTypeReal, "0"},
    {"chr(65)", kTypeString, "A"},
    {"chr(0)", kTypeString, ""},
    {"chr(255)", kTypeString, ""},
    {"chr(-1)", kTypeString, ""},
    {"chr(254)", kTypeString, "\xFE"},
    {"strupr('abc1')", kTypeString, "ABC1"},
    {"strlwr('AbC\xC3\x89')", kTypeString, "abc\xC3\x89"},
    {"bytetoascii(IV({72, 105}))", kTypeString, "Hi"},
    {"bytetoascii(IV({72, 0, 105}))", kTypeString, "H"},
    {"bytetoascii(IV({328}))", kTypeString, "H"},
};

}  // namespace

class CoreStrings : public CoreTest {};

// The whole table runs as one script with one probe for each row, so result i belongs to row i. A
// run-time error in a single row would end the script and lose the rows after it, which is why the
// error is checked first.
TEST_F(CoreStrings, ResultsFollowTheTextRules) {
  std::string body;
  for (const TextCase& c : kTextCases) body += std::string("probe(") + c.call + ");\n";
  const ScriptRun run = RunWithVectors(body);
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // The counts must agree before the loop indexes Probed() by row.
  ASSERT_EQ(Probed().size(), std::size(kTextCases));
  for (size_t i = 0; i < std::size(kTextCases); ++i) {
    EXPECT_EQ(Probed()[i]->type(), kTextCases[i].type) << kTextCases[i].call;
    EXPECT_EQ(Shown(*Probed()[i]), kTextCases[i].text) << kTextCases[i].call;
  }
}

TEST_F(CoreStrings, AsciiToByteGivesSignedCodes) {
  // The C++ escape puts the single byte 0xE9 in the script. Its code is 233, which as a signed
  // byte is 233 - 256 = -23. The empty text must give an empty vector.
  const ScriptRun run = RunMain("probe(asciitobyte('A\xE9')); probe(asciitobyte(''));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(Probed()[0]->type(), kTypeIVector);
  EXPECT_EQ(Numbers(*Probed()[0]), (std::vector<double>{65, -23}));
  EXPECT_EQ(Probed()[1]->size(), 0);
}

TEST_F(CoreStrings, ArgumentsPassedByValueKeepTheirTextAndByReferenceTakeTheChange) {
  // s and t are passed plainly and u with a star, by reference. The results go to a, b and c, so
  // what is printed shows the arguments themselves: 'xY' has become 'xy', and the other two are as
  // they were.
  const ScriptRun run = RunMain(
      "VAR s := '  ab  ', t := 'abc1', u := 'xY';\n"
      "VAR a := left(s), b := strupr(t), c := strlwr(*u);\n"
      "PRINT '[', s, '][', t, '][', u, ']';");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(run.out, "[  ab  ][abc1][xy]");
}

TEST_F(CoreStrings, ConversionsReportAWrongTypeWhateverTheChecking) {
  struct Wrong {
    const char* call;
    const char* message;
  };
  // These errors are expected although the test does not switch argument checking on.
  const Wrong wrong[] = {
      {"atol(5)", "Wrong type in calling AtoL"},
      {"atof(5.0)", "Wrong type in calling AtoF"},
      {"chr(65.0)", "Wrong type in calling Chr"},
      {"left(5)", "Wrong type or number of argument"},
      {"substring('abc', 1.0, 1)", "Wrong type or number of argument"},
      {"bytetoascii(FV({72.0}))", "Wrong type or number of argument"},
      {"Contains('abc', 1)", "Wrong type or number of argument"},
  };
  for (const Wrong& w : wrong) {
    // Each call gets a script of its own, because the error ends the run. 'after' in the output
    // would mean that the script had gone on past the wrong call.
    const ScriptRun run = RunWithVectors(std::string("VAR x := ") + w.call + "; PRINT 'after';");
    EXPECT_TRUE(run.runTimeError) << w.call;
    EXPECT_NE(run.errors.find(w.message), std::string::npos) << w.call << run.errors;
    EXPECT_EQ(run.out.find("after"), std::string::npos) << w.call;
  }
}

TEST_F(CoreStrings, AtofReadsThePointWhateverTheLocale) {
  // The name is copied into a string because a later setlocale call may overwrite the text that
  // the returned pointer refers to.
  const std::string previous = setlocale(LC_ALL, nullptr);
  // German writes the decimal point as a comma, so a conversion that followed the locale would
  // stop at the point and read '12.5abc' as 12.
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/install-deps installs it";
  const ScriptRun run = RunMain(
      "probe(atof('12.5abc')); probe(atof('3.25')); probe(atof(' -0.5')); probe(atof('1e3'));");
  // The locale belongs to the whole process. It is put back before the assertions below, which can
  // leave the test early.
  setlocale(LC_ALL, previous.c_str());
  ASSERT_FALSE(run.runTimeError) << run.errors;
  const double expected[] = {12.5, 3.25, -0.5, 1000};
  ASSERT_EQ(Probed().size(), std::size(expected));
  // The four values have exact binary forms, so they can be compared without a tolerance.
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Probed()[i]->value(), expected[i]) << i;
}

namespace {
// The window's poll, asked for at every test of the run: it presses Stop the second time it is
// called on line 3, the first being the call of strupr itself, so the Stop arrives inside it.
int g_pollsOnLine3 = 0;
void PressStopInsideLine3() {
  int line = 0, column = 0;
  GetCurrentLinePos(line, column, nullptr);
  if (line == 3 && ++g_pollsOnLine3 == 2) ZeltRequestStop();
  // Asks for the next poll from inside this one, so that the count can get to two.
  ZeltRequestPoll();
}
}  // namespace

// A long text's case change looks at the stop request as a loop does: Stop ends it at its own
// line, not at the next call after it.
TEST_F(CoreStrings, StopEndsACaseChangeOfALongText) {
  // The counter is a global, so a repeated run of this test must start it from zero.
  g_pollsOnLine3 = 0;
  ZeltSetPollHook(PressStopInsideLine3);
  ZeltRequestPoll();
  const ScriptRun run = RunMain(
      "VAR i, s := 'ab'; FOR i := 1 TO 17 DO s := s + s; END;\ns := strupr(s);\nprobe(1);");
  // The hook and the stop request outlive the run, so both are cleared before anything is checked.
  // Otherwise they would carry over into the next test.
  ZeltSetPollHook(nullptr);
  ZeltClearStop();
  EXPECT_TRUE(run.runTimeError);
  EXPECT_NE(run.errors.find("Script stopped by the user"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Line 3 :"), std::string::npos) << run.errors;
  EXPECT_TRUE(Probed().empty());
}
