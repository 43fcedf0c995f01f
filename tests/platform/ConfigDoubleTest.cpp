/*
 * Checks how a number is read from a configuration: a whole valid number is returned, while a
 * missing, empty or partly numeric value gives the default. One table of cases runs twice, under
 * the locale in force and under one with a decimal comma, because the result must not depend on
 * it.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <clocale>
#include <memory>
#include <string>

#include "platform/ConfigDouble.h"

namespace {

// A configuration held in memory, made from INI text.
std::unique_ptr<wxFileConfig> ConfigOf(const char* text) {
  // The configuration is parsed inside its constructor, so the stream need not outlive this
  // function.
  wxStringInputStream in(wxString::FromUTF8(text));
  return std::make_unique<wxFileConfig>(in);
}

struct Case {
  const char* key;
  double expected;
};

// Each key of this INI text read with default 7.
const char* const kIni =
    "[v]\n"
    "dot=1.5\n"
    "exponent=-2.5e3\n"
    "word=abc\n"
    "empty=\n"
    "tail=1.5x\n";
const Case kCases[] = {
    {"/v/dot", 1.5}, {"/v/exponent", -2500}, {"/v/word", 7},
    {"/v/empty", 7}, {"/v/tail", 7},         {"/v/missing", 7},
};

void ExpectCases(wxConfigBase* config) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ReadConfigDouble(config, c.key, 7), c.expected);
  }
}

}  // namespace

TEST(ReadConfigDouble, NullConfigAnswersZeroNotTheDefault) {
  EXPECT_EQ(ReadConfigDouble(nullptr, "/v/dot", 45), 0.0);
}

TEST(ReadConfigDouble, NumbersReadAndEverythingElseGivesTheDefault) {
  ExpectCases(ConfigOf(kIni).get());
}

TEST(ReadConfigDouble, DecimalPointTextReadsTheSameUnderACommaLocale) {
  // Copied into a string because a later setlocale call may overwrite the text that the pointer
  // refers to.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/install-deps can generate it)";
  auto config = ConfigOf(kIni);
  ExpectCases(config.get());
  // Text written in the user's own notation still reads in that locale.
  config->Write("/v/comma", wxString("2,25"));
  EXPECT_EQ(ReadConfigDouble(config.get(), "/v/comma", 7), 2.25);
  // The locale belongs to the whole process, so it is put back for later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
}
