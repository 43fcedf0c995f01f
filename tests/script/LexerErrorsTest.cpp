/*
 * Drives a lexer over small files and raises errors by hand to see which are kept, what position
 * each gets and how they are handed out. Errors collect in the lexer's own list, limited by line
 * and by total, and are then copied into report records or printed as text. The position comes
 * from the stream being read, or from the engine when there is none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "ScriptTestSupport.h"
#include "TestLexer.h"
#include "script/lex/SyntaxError.h"

namespace {

using zelt_test::TempDir;
using zelt_test::TestLexer;

class LexerErrors : public zelt_test::EngineTest {
 protected:
  // A source of n lines, one name on each.
  std::string Lines(int n) {
    // One name per line lets a test move to the next line with each call of Next().
    std::string text;
    for (int i = 0; i < n; ++i) text += "x\n";
    return dir.File("lines.zlt", text);
  }
  TempDir dir;
};

TEST_F(LexerErrors, OnePerLineAndAtMostTwoHundredFiftySixThenTooMany) {
  TestLexer lexer(Lines(300).c_str());
  for (int line = 1; line <= 300; ++line) {
    ASSERT_EQ(lexer.Next(), "name:x");
    lexer.yyerror("bad ", "thing", "");
    lexer.yyerror("second on the same line", "", "");
  }
  ASSERT_EQ(lexer.errors->count, 257);
  const auto* first = static_cast<SyntaxError*>(lexer.errors->head);
  EXPECT_EQ(first->message, "bad thing");
  EXPECT_EQ(first->line, 1);
  EXPECT_EQ(first->file, dir.path() + "/lines.zlt");
  const auto* last = static_cast<SyntaxError*>(lexer.errors->tail);
  EXPECT_EQ(last->message, "too many errors");
  EXPECT_EQ(last->line, 257);
}

TEST_F(LexerErrors, NothingIsRecordedWhileSkipping) {
  TestLexer lexer(Lines(2).c_str());
  lexer.Next();
  lexer.skipping = 1;
  lexer.yyerror("hidden", "", "");
  EXPECT_TRUE(lexer.errors->isEmpty());
}

TEST_F(LexerErrors, ListErrorsFillsUpToTheMaximumAndCountsAll) {
  TestLexer lexer(Lines(7).c_str());
  const std::string longText(100, 'm');
  for (int i = 0; i < 7; ++i) {
    lexer.Next();
    lexer.yyerror(i == 0 ? longText.c_str() : "e", "", "");
  }
  TErrorReport reports[5];
  // The fill pattern makes records that were not written recognisable.
  memset(reports, 0x7f, sizeof reports);
  int count = 2;  // gathering after two earlier records
  // Writing starts at the count passed in, so the seven errors meet three free records, 2 to 4.
  // The count still rises by all seven, to 9, which tells the caller how much room was needed.
  lexer.ListErrors(reports, count, 5);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(reports[1].line, 0x7f7f7f7f) << "records below the count are left alone";
  EXPECT_EQ(reports[2].line, 1);
  EXPECT_EQ(reports[2].pos, 1);
  EXPECT_EQ(std::string(reports[2].message), longText.substr(0, 79));
  EXPECT_EQ(std::string(reports[2].file), dir.path() + "/lines.zlt");
  EXPECT_EQ(reports[2].flag, 0);
  EXPECT_EQ(reports[4].line, 3);

  int counted = 0;
  // With no array and a maximum of 0 the call only counts.
  lexer.ListErrors(nullptr, counted, 0);
  EXPECT_EQ(counted, 7);
}

TEST_F(LexerErrors, ErrorWithoutStreamTakesTheEnginePosition) {
  TestLexer lexer;
  SetCurrentLinePos(12, 4, "engine.zlt");
  lexer.yyerror("late", "", "");
  TErrorReport report;
  int count = 0;
  lexer.ListErrors(&report, count, 1);
  EXPECT_EQ(report.line, 12);
  EXPECT_EQ(report.pos, 4);
  EXPECT_STREQ(report.file, "engine.zlt");
  std::ostringstream out;
  lexer.Errors(out);
  EXPECT_EQ(out.str(), "\t12: late\n");
}

}  // namespace
