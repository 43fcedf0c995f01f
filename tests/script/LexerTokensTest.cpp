/*
 * Feeds short sources to the lexer and compares the printed token sequence with the expected one,
 * then checks the keyword table and the handing over of token values. Each source passes through a
 * temporary file, so the text takes the same path as a script on disk. In the printed form, tokens
 * with a value show kind and value, single characters stand in quotes and other tokens appear as
 * their number.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "TestLexer.h"
#include "script/lex/Lexema.h"

namespace {

using zelt_test::TempDir;
using zelt_test::TestLexer;

// The folder is declared before the lexer, so the lexer is destroyed first and the file outlives
// its reader.
std::string Lex(const std::string& source) {
  TempDir dir;
  TestLexer lexer(dir.File("s.zlt", source).c_str());
  return lexer.All();
}

struct TokenCase {
  const char* what;
  // A std::string rather than a C string, because one of the sources contains a NUL character in
  // its middle.
  std::string source;
  std::string tokens;
};

class LexerTokens : public zelt_test::EngineTest {};

TEST_F(LexerTokens, Table) {
  const std::string name64(64, 'n');
  // Number limits go by value: hexadecimal may use all 32 bits, so 0xFFFFFFFF reads as -1, and
  // nine digits are accepted if they amount to 1. Decimal 2147483648 is one past the largest int
  // and illegal, yet with ".0" it is a valid real. Text over a length limit gives one illegal
  // token for the whole of it, and reading goes on behind it.
  const TokenCase cases[] = {
      {"keywords in any case", "begin Begin BEGIN func PROCEDURE", "280 280 280 263 293"},
      {"directive words are reserved", "define use Include endif", "298 306 286 297"},
      {"hex", "0x1F 0XfF 0xFFFFFFFF 0x7fffffff", "int:31 int:255 int:-1 int:2147483647"},
      {"hex point is a real of the integer part", "0x1F.8", "real:31"},
      {"hex over 32 bits", "0x1FFFFFFFF 0x000000001", "illegal int:1"},
      {"integers at 32 bits", "2147483647 2147483648 99999999999",
       "int:2147483647 illegal illegal"},
      {"reals", "2147483648.0 1e10 1. 1.5e3 1.5E-3 2e+2",
       "real:2147483648 real:1e+10 real:1 "
       "real:1500 real:0.0015 real:200"},
      {"malformed numbers", "1.2.3 1e3.5 1e2e3", "illegal illegal illegal"},
      {"x as exponent marker, d ends a number", "1x5 12d3", "real:1 int:12 name:d3"},
      {"a sign is a token", "-5 \"-x\"-5", "'-' int:5 str:-x '-' int:5"},
      {"two-character operators", "a--b a->b ++ <= >= <> := < > : - +",
       "name:a 295 name:b name:a 272 name:b 294 265 264 266 262 '<' '>' ':' '-' '+'"},
      {"single characters", "!&()*,.;=[]^{}/",
       "'!' '&' '(' ')' '*' ',' '.' ';' '=' '[' ']' '^' "
       "'{' '}' '/'"},
      {"illegal characters", "$ % ? \\ ` | ~ \x7f",
       "illegal illegal illegal illegal illegal "
       "illegal illegal illegal"},
      {"names with @ and .", "@obj.field obj.field a@b _x1",
       "name:@obj.field name:obj '.' name:field name:a name:@b name:_x1"},
      {"strings without escapes", "'say \"hi\"' \"it's\" 'a\\b' \"two\nlines\"",
       "str:say \"hi\" str:it's str:a\\b str:two\nlines"},
      {"unterminated string keeps what was read", "x 'abc", "name:x str:abc"},
      {"comments", "a /* x ** y **/ b // rest\nc /*/ d */ e // last",
       "name:a name:b name:c name:e"},
      {"comment to the end of input", "a /* open", "name:a"},
      {"blanks: NUL, control and high bytes", std::string("a\0\x01\x80\xff\tb", 8),
       "name:a name:b"},
      {"64-character name", name64 + ";", "name:" + name64 + " ';'"},
      {"longer name is refused whole", "n" + name64 + " ;", "illegal ';'"},
      {"65-character number is refused whole", std::string(65, '1') + ";", "illegal ';'"},
      {"string over 1023 is refused, scanning goes on after it",
       "'" + std::string(1024, 's') + "' x", "illegal name:x"},
      {"string of 1023", "'" + std::string(1023, 's') + "'", "str:" + std::string(1023, 's')},
      {"# delivered as a token", "x # y", "name:x '#' name:y"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Lex(c.source), c.tokens) << c.what;
}

TEST_F(LexerTokens, CrLfSourceGivesTheSameTokens) {
  const std::string lf = "x := 'a\nb'; // c\ny\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Comparing the two forms alone would miss a mistake common to both, so the next check spells
  // the tokens out. The line break inside the string arrives as a plain newline.
  EXPECT_EQ(Lex(crlf), Lex(lf));
  EXPECT_EQ(Lex(crlf), "name:x 262 str:a\nb ';' name:y");
}

TEST_F(LexerTokens, KeywordTableAndValueSlot) {
  char buffer[16] = "unchanged";
  GetKeyWord(0, buffer);
  EXPECT_STREQ(buffer, "FUNCTION");
  GetKeyWord(kKeywordCount - 1, buffer);
  EXPECT_STREQ(buffer, "USE");
  // Refilled because the valid calls above overwrote it. An index just past the end or below zero
  // must leave the caller's buffer as it was.
  strcpy(buffer, "unchanged");
  GetKeyWord(kKeywordCount, buffer);
  GetKeyWord(-1, buffer);
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(Keywords::Dictionary.count, kKeywordCount);

  zelt_test::LogCapture log;
  auto* keyword = static_cast<Lexema*>(Keywords::Dictionary("while"));
  ASSERT_NE(keyword, nullptr);
  // With nowhere to store the value the call raises a run-time error but still returns the token
  // number.
  EXPECT_EQ(keyword->setYyLval(nullptr), lxWhile) << "the token comes back even without a slot";
  EXPECT_TRUE(GetRunTimeError());
  EXPECT_NE(GetRunTimeErrorType().Find("Zelt general error !!!"), wxNOT_FOUND);

  // The argument selects between two tokens: 1 gives the procedure token, 0 the function token.
  EXPECT_EQ(YLex::TokenProc(1), yyProc);
  EXPECT_EQ(YLex::TokenProc(0), yyFunc);
}

}  // namespace
