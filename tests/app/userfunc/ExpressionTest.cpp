// Expressions without a trial: results worked out by hand in single precision, and the error
// code of each kind of mistake.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "app/userfunc/UserFunctionCalc.h"
#include "platform/Text8.h"

namespace {

// Expected both for overflow past the float range, as in "1E39", and for any division by zero:
// "5/0", "-5/0" and "0/0" all give the positive infinity.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row of the tables below. A row with a non-zero code leaves its value unread, since a failed
// evaluation must give 0.
struct Case {
  // Not owned: the framework copies the struct and keeps only this pointer, so a row needs a
  // string literal or other text that outlives the tests.
  const char* text;
  float value;  // when code is 0
  int code;     // 0: succeeds
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be shown as raw bytes. A tab is spelled out, so that "\t3" can be
// told from " 3".
void PrintTo(const Case& c, std::ostream* os) {
  *os << '"';
  for (const char* p = c.text; *p; ++p)
    *os << (*p == '\t' ? std::string("\\t") : std::string(1, *p));
  *os << '"';
}

// The framework builds a new fixture for every row, so no row sees the error code left by another.
class Expressions : public ::testing::TestWithParam<Case> {
 protected:
  // Declared before calc, which is constructed with it: members are initialised in the order of
  // their declaration.
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc{nullptr, 0, true, sink};
};

TEST_P(Expressions, ValueOrError) {
  const Case& c = GetParam();
  // Starts at neither 0 nor a usual result, so in the failing rows the 0 must have been written by
  // Evaluate.
  int status = -7;
  const float v = calc.Evaluate(c.text, &status);
  if (c.code == 0) {
    // The two results run opposite ways: a status of 0 means failure, while an error code of 0
    // means success.
    EXPECT_NE(status, 0);
    EXPECT_EQ(calc.GetError(nullptr), 0);
    // EXPECT_FLOAT_EQ allows a distance of four representable values, and the largest finite float
    // is only one away from infinity, so infinities are compared exactly.
    if (std::isinf(c.value))
      EXPECT_EQ(v, c.value);  // the sign of an infinity counts
    else
      EXPECT_FLOAT_EQ(v, c.value);
  } else {
    EXPECT_EQ(status, 0);
    // What was worked out before the mistake is not returned: "2*1E999" gives 0, not 2.
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(calc.GetError(nullptr), c.code);
  }
}

// Precedence, associativity and the unary minus (tighter than "^").
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Expressions,
    ::testing::Values(Case{"2+3*4", 14, 0}, Case{"(2+3)*4", 20, 0}, Case{"2^3^2", 512, 0},
                      Case{"-2^2", 4, 0}, Case{"2^-1", 0.5f, 0}, Case{"3*-2", -6, 0},
                      Case{"3--2", 5, 0}, Case{"10-4-3", 3, 0}, Case{"24/4/3", 2, 0},
                      Case{"-(2+3)", -5, 0}, Case{"  7 ; 8", 7, 0}, Case{"5/0", kInf, 0},
                      Case{"-5/0", kInf, 0}, Case{"0/0", kInf, 0}, Case{"1/-0", kInf, 0}));

// Numbers as the scanner cuts them: at most one ".", "E" with an optional sign and at most
// three digits.
INSTANTIATE_TEST_SUITE_P(Numbers, Expressions,
                         ::testing::Values(Case{"1E2", 100, 0}, Case{"1e2", 100, 0},
                                           Case{"1.", 1, 0}, Case{".5", 0.5f, 0}, Case{"2E", 2, 0},
                                           Case{"2E+", 2, 0}, Case{"2.5E-1", 0.25f, 0},
                                           Case{"1E0005", 0, 6}, Case{"1.2.3", 0, 6},
                                           Case{".", 0, 5}, Case{"1E999", 0, 5},
                                           Case{"1E-999", 0, 5}, Case{"2*1E999", 0, 5},
                                           Case{"3 1E999", 0, 6}, Case{"1E39", kInf, 0},
                                           Case{"EXP(100)+1", kInf, 0}));

// The 18 functions, names in either case, longer names before their prefixes.
INSTANTIATE_TEST_SUITE_P(
    Functions, Expressions,
    ::testing::Values(Case{"ROUND(-2.4)", -1, 0}, Case{"ROUND(2.5)", 3, 0},
                      Case{"ROUND(-0.7)", 0, 0}, Case{"TRUNC(-2.6)", -2, 0},
                      Case{"TRUNC(3E9)", 3e9f, 0}, Case{"ROUND(-1E12)", -1e12f, 0},
                      Case{"TRUNC(EXP(100))", kInf, 0}, Case{"ROUND(-EXP(100))", -kInf, 0},
                      Case{"ACOS(2)", 0, 0}, Case{"ASIN(-5)*2", -3.14159265f, 0},
                      Case{"COSH(0)", 1, 0}, Case{"cos(0)", 1, 0}, Case{"COS(0)", 1, 0},
                      Case{"SINH(0)", 0, 0}, Case{"SIN(0)", 0, 0}, Case{"TANH(0)", 0, 0},
                      Case{"TAN(0)", 0, 0}, Case{"ATAN(1)*4", 3.14159265f, 0},
                      Case{"SQR(-3)", 9, 0}, Case{"SQRT(16)", 4, 0}, Case{"POW10(2)", 100, 0},
                      Case{"LOG10(1000)", 3, 0}, Case{"LOG(1)", 0, 0}, Case{"EXP(0)", 1, 0},
                      Case{"ABS(-2.5)", 2.5f, 0}, Case{"SQRT(ABS(-9))+1", 4, 0}));

// Each error where it arrives; parsing stops at the first.
INSTANTIATE_TEST_SUITE_P(
    Errors, Expressions,
    ::testing::Values(Case{"--2", 0, 7}, Case{"-*2", 0, 7}, Case{"+2", 0, 5}, Case{"3)", 0, 6},
                      Case{"(3", 0, 10}, Case{"(3 4)", 0, 10}, Case{"SIN(3", 0, 11},
                      Case{"SIN(3 4)", 0, 11}, Case{"SIN 3", 0, 8}, Case{"3+", 0, 5},
                      Case{"2 3", 0, 6}, Case{"", 0, 5}, Case{"\t3", 0, 5}, Case{"3\t", 0, 6},
                      Case{"3+\t", 0, 5}, Case{"3 = 4", 0, 6}, Case{"3 # 4", 0, 6},
                      Case{"X+1", 0, 5}, Case{"3*X", 0, 5}, Case{"COSX", 0, 8}));

// Nested(2) gives "((3))": the value stays 3 at any depth, so only the depth can make an
// evaluation fail.
std::string Nested(int depth) {
  return std::string(size_t(depth), '(') + "3" + std::string(size_t(depth), ')');
}

// Pins the exact limit from both sides, on one calculator that is used again after a success and
// after a failure.
TEST(ExpressionStack, SeventeenParenthesesFitEighteenOverflow) {
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(nullptr, 0, true, sink);
  int status = 0;
  EXPECT_EQ(calc.Evaluate(Nested(17).c_str(), &status), 3.0f);
  EXPECT_NE(status, 0);
  EXPECT_EQ(calc.Evaluate(Nested(18).c_str(), &status), 0.0f);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calc.GetError(nullptr), 1);
  // Deep right-nested operators fill the stack the same way.
  std::string chain;
  // "^" groups to the right, so in "2^-2^-...1" no power can be worked out before the final 1 is
  // read, and the waiting operands pile up without a single parenthesis.
  for (int i = 0; i < 10; ++i) chain += "2^-";
  calc.Evaluate((chain + "1").c_str(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calc.GetError(nullptr), 1);
}

TEST(ExpressionPrecision, SinglePrecisionThroughout) {
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(nullptr, 0, true, sink);
  int status = 0;
  // 0.1f + 0.2f rounds to the float nearest 0.3, which widens to 0.300000011920929 (a double
  // sum would give 0.30000000000000004).
  const double v = calc.Evaluate("0.1+0.2", &status);
  // Widening a float to double is exact, so this comparison needs no tolerance.
  EXPECT_EQ(v, 0.30000001192092896);
  // 16777217 is not a float: 2^24 + 1 rounds back to 2^24.
  EXPECT_EQ(calc.Evaluate("16777216+1", &status), 16777216.0f);
  // POW10 works in double and rounds once: 10^0.5 to the float nearest sqrt(10).
  EXPECT_EQ(calc.Evaluate("POW10(0.5)", &status), float(std::sqrt(10.0)));
  // The logarithm of a negative number is NaN, which ROUND passes on. NaN equals nothing, itself
  // included, hence isnan.
  EXPECT_TRUE(std::isnan(calc.Evaluate("ROUND(LOG(-1))", &status)));
  // A NaN result counts as a success, as the infinities do.
  EXPECT_NE(status, 0);
}

TEST(ExpressionLength, LongerThan1023IsRefusedWhole) {
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(nullptr, 0, true, sink);
  int status = 0;
  // 1 + 1020 + 2 characters, with spaces as padding because they do not change the sum.
  std::string text = "1" + std::string(1020, ' ') + "+1";  // 1023 characters
  EXPECT_EQ(calc.Evaluate(text.c_str(), &status), 2.0f);
  // One more space makes 1024 characters with the same meaning, so only the length can explain the
  // refusal.
  text.insert(1, " ");
  calc.Evaluate(text.c_str(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calc.GetError(nullptr), 14);
}

// A comma locale must not change how numbers read, nor hide their range errors.
TEST(ExpressionLocale, NumbersIgnoreTheNumericLocale) {
  // Copied into a string because a later setlocale call may overwrite the text this pointer leads
  // to.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // Systems spell the name differently, so both forms are tried. A failed call leaves the locale
  // as it was, so the skip has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/install-deps generates it)";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(nullptr, 0, true, sink);
  int status = 0;
  // 0.5 + 12.5, both exact in binary, so the sum can be compared with 13 exactly.
  const float sum = calc.Evaluate("0.5+1.25E1", &status);
  // Kept aside because the next Evaluate writes to the same status.
  const int okStatus = status;
  calc.Evaluate("1E999", &status);
  const int rangeStatus = status;
  const int rangeCode = calc.GetError(nullptr);
  // The number ends at the comma, leaving 1 followed by something that cannot continue an
  // expression, as in "2 3".
  calc.Evaluate("1,5", &status);
  const int commaCode = calc.GetError(nullptr);
  // The locale belongs to the whole process, so it is put back before the results are checked and
  // before other tests run.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_NE(okStatus, 0);
  EXPECT_EQ(sum, 13.0f);
  EXPECT_EQ(rangeStatus, 0);
  EXPECT_EQ(rangeCode, 5);
  EXPECT_EQ(commaCode, 6);  // "," is no part of a number
}

// The texts are compared character for character, their spelling included. Codes without a text of
// their own, such as 2, 9 and 99, share one fallback.
TEST(ExpressionErrors, TextsOfTheCodes) {
  const struct {
    int code;
    const char* text;
  } table[] = {{-1, "No Error"},      {0, "Bad destination"},
               {1, "Stack overflow"}, {5, "Unknow operator"},
               {6, "Invalid item"},   {7, "Synthaxe Error"},
               {8, "Expected ("},     {10, "Expected + or -"},
               {11, "Expected +/-"},  {13, "Marker and Analog Data in the same function"},
               {14, "Line too long"}, {2, "Unkown error"},
               {9, "Unkown error"},   {99, "Unkown error"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(platform::FromWx(UserFunctionErrorText(row.code)), row.text);
  }
  CUserFunctionNullSink sink;
  CUserFunctionCalc calc(nullptr, 0, true, sink);
  // GetError is given no size, so the buffer must have room for the longest text, 43 characters in
  // the table above. The initial "x" shows whether it was written at all.
  char text[256] = "x";
  // The -1 is seen only until the first Evaluate, after which the code is 0 or that of the
  // mistake.
  EXPECT_EQ(calc.GetError(text), -1);  // before the first line
  EXPECT_STREQ(text, "No Error");
  int status = 0;
  calc.Evaluate("SIN 3", &status);
  EXPECT_EQ(calc.GetError(text), 8);
  EXPECT_STREQ(text, "Expected (");
  EXPECT_EQ(platform::FromWx(UserFunctionProgressText(12)), "Frame 12");
}

}  // namespace
