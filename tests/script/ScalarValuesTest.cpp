/*
 * Pins down how the scalar script values behave through the common CType interface: type codes,
 * assignment, ordering, text, parsing, copying, byte output and exchange with wxVariant. A few
 * strings, vectors, arrays and dates join in where their behaviour differs. Expected run-time
 * errors are compared as the exact text on the standard error stream. Debug mode and number format
 * are process-wide, so tests change them freely and rely on the fixture to restore them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "script/values/Values.h"

using namespace zelt_test;

namespace {

class Scalars : public EngineTest {};

// The line break belongs to the text, because StderrOf returns everything written and the
// comparison is exact.
const char* kMismatch = "Run Time Error : Types or sizes of objects are not the same\n";

}  // namespace

TEST_F(Scalars, TypeCodesNamesAndSizes) {
  // The meaning of size() depends on the type: "abc" gives 3, its characters without the
  // terminator, and a vector gives its element count, while a real gives 8, its bytes.
  struct Case {
    std::shared_ptr<CType> value;
    int code;
    const char* name;
    int size;
  } cases[] = {
      {std::make_shared<CNil>(), 0, "Nil", 1},
      {std::make_shared<CBool>(1), 1, "Bool", 4},
      {std::make_shared<CLong>(7), 2, "Number", 4},
      {std::make_shared<CDouble>(1.5), 3, "Real", 8},
      {std::make_shared<CString>("abc"), 4, "String", 3},
      {std::make_shared<CArray>(), 5, "Array", 0},
      {std::make_shared<CDate>(1, 2, 2003), 6, "Date", 12},
      {std::make_shared<CIVector>(3), 8, "IVector", 3},
      {std::make_shared<CFVector>(2), 9, "FVector", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value->type(), c.code) << c.name;
    EXPECT_STREQ(c.value->name(), c.name);
    EXPECT_EQ(c.value->size(), c.size) << c.name;
  }
}

TEST_F(Scalars, AssignmentNeedsTheSameTypeAndSize) {
  CBool flag(1);
  CLong number(5);
  CDouble real(2.5);
  // Assigning through CType references picks the base class operator, which takes a right side of
  // another type and has to check it at run time.
  CType& asBool = flag;
  CType& asNumber = number;

  EXPECT_EQ(StderrOf([&] { asBool = CLong(0); }), kMismatch);
  EXPECT_EQ(int(flag), 1);
  EXPECT_TRUE(GetUserError());
  EXPECT_EQ(StderrOf([&] { asNumber = real; }), kMismatch);
  EXPECT_EQ(int32_t(number), 5);
  // With debug off the same mismatch passes without a message. Debug goes back on afterwards so
  // that the assignments below would report again.
  SetDebug(false);
  EXPECT_EQ(StderrOf([&] { asNumber = CDouble(1.0); }), "");
  SetDebug(true);

  // Same kinds copy the payload and never the variable name or saved flag.
  CLong named(9);
  named.SetVarName("n");
  named.SetSaved(true);
  asNumber = named;
  EXPECT_EQ(int32_t(number), 9);
  EXPECT_EQ(number.GetVarName(), nullptr);
  EXPECT_FALSE(number.Saved());
  asBool = CBool(0);
  EXPECT_EQ(int(flag), 0);
  CType& asReal = real;
  asReal = CDouble(-1.25);
  EXPECT_EQ(double(real), -1.25);
}

TEST_F(Scalars, OrderByValueEqualityByBytes) {
  CLong one(1);
  CBool yes(1);
  EXPECT_EQ(yes.compare(one), -1);  // different types are never equal
  EXPECT_EQ(one.compare(CLong(1)), 0);
  EXPECT_LT(CLong(1).compare(CLong(2)), 0);  // little-endian bytes: the low byte differs first
  EXPECT_EQ(CDouble(2.0).compare(CDouble(2.0)), 0);
  EXPECT_EQ(CNil().compare(CNil()), 0);

  // Ordering works on numeric values: "10" is above 9 although it sorts lower as text, and
  // CBool(2) is above "1.5" because its payload counts as 2, not 1. Pairs with no order, such as
  // nil, dates or two words, answer false to both operators. Nil against 1 shows this: its value()
  // is 0, yet it is not less.
  struct Case {
    std::shared_ptr<CType> a;
    std::shared_ptr<CType> b;
    bool less;
    bool greater;
  } cases[] = {
      {std::make_shared<CString>("10"), std::make_shared<CLong>(9), false, true},
      {std::make_shared<CString>("abc"), std::make_shared<CString>("abd"), false, false},
      {std::make_shared<CLong>(3), std::make_shared<CDouble>(3.5), true, false},
      {std::make_shared<CDouble>(-1), std::make_shared<CBool>(0), true, false},
      {std::make_shared<CBool>(2), std::make_shared<CString>("1.5"), false, true},
      {std::make_shared<CLong>(3), std::make_shared<CDate>(1, 1, 2000), false, false},
      {std::make_shared<CNil>(), std::make_shared<CLong>(1), false, false},
      {std::make_shared<CDate>(1, 1, 2000), std::make_shared<CDate>(1, 1, 2001), false, false},
  };
  // Both operators are checked, since for a pair without an order neither one is the negation of
  // the other.
  for (const Case& c : cases) {
    EXPECT_EQ(*c.a < *c.b, c.less) << Printed(*c.a) << " < " << Printed(*c.b);
    EXPECT_EQ(*c.a > *c.b, c.greater) << Printed(*c.a) << " > " << Printed(*c.b);
  }
}

TEST_F(Scalars, TextForms) {
  // One third tells the two text forms apart: printstr uses the number format, 5 significant
  // digits at the start, while print uses the stream's own precision of 6.
  const CDouble third(1.0 / 3.0);
  EXPECT_EQ(PrintStr(third), "0.33333");
  EXPECT_EQ(Printed(third), "0.333333");
  EXPECT_EQ(PrintStr(CDouble(2.0)), "2");
  EXPECT_EQ(PrintStr(CDouble(-123456789.0)), "-1.2346e+08");
  SetFormat(2);
  EXPECT_EQ(PrintStr(third), "0.33");
  // A format beyond what a double carries stays inside the caller's buffer.
  SetFormat(1000);
  EXPECT_EQ(PrintStr(third), "0.33333333333333331");
  // The format is still 1000 here, so only the size limits the text: five characters and the
  // terminator fill the 6 bytes.
  EXPECT_EQ(PrintStr(third, 6), "0.333");

  EXPECT_EQ(PrintStr(CNil()), "NIL");
  EXPECT_EQ(Printed(CNil()), "NIL");
  // Any payload other than 0 prints as TRUE, negative ones included.
  EXPECT_EQ(PrintStr(CBool(-4)), "TRUE");
  EXPECT_EQ(Printed(CBool(0)), "FALSE");
  EXPECT_EQ(PrintStr(CLong(INT_MIN)), "-2147483648");
  EXPECT_EQ(Printed(CLong(-7)), "-7");
  EXPECT_STREQ(CLong(42).s(nullptr), "42");
  char mine[kValueTextSize];
  // This compares pointers, not text: given a buffer, s() must return that same buffer. With
  // nullptr, as above, the value supplies the storage itself.
  EXPECT_EQ(CBool(1).s(mine), mine);
  EXPECT_STREQ(mine, "TRUE");
}

TEST_F(Scalars, Parsing) {
  CBool flag;
  flag.read("true");
  EXPECT_EQ(int(flag), 1);
  // Letter case and surrounding blanks do not matter to a boolean.
  flag.read("  False ");
  EXPECT_EQ(int(flag), 0);
  EXPECT_EQ(StderrOf([&] { flag.read("yes"); }), "Run Time Error : Bad initializer for boolean\n");
  // A rejected word still changes the value: the payload becomes 2, which is neither 0 nor 1 and
  // therefore prints as TRUE.
  EXPECT_EQ(int(flag), 2);
  EXPECT_EQ(Printed(flag), "TRUE");

  CLong number;
  // Leading blanks are skipped and reading ends at the first character that cannot belong to the
  // number, without an error.
  number.read(" -42 rest");
  EXPECT_EQ(int32_t(number), -42);
  CDouble real;
  real.read("2.5e1");
  EXPECT_EQ(double(real), 25.0);
  CNil nil;
  nil.read("anything");
  EXPECT_EQ(nil.empty(), 1);
}

TEST_F(Scalars, NegateAndEmpty) {
  // Negating a boolean is logical, not arithmetic: 5 becomes 0 rather than -5, and 0 becomes 1.
  CBool five(5), zero(0);
  five.negate();
  zero.negate();
  EXPECT_EQ(int(five), 0);
  EXPECT_EQ(int(zero), 1);
  CLong most(INT_MIN), seven(7);
  most.negate();  // wraps around instead of overflowing
  seven.negate();
  EXPECT_EQ(int32_t(most), INT_MIN);
  EXPECT_EQ(int32_t(seven), -7);
  CDouble real(0.0);
  real.negate();
  // The sign bit has to be tested because -0.0 == 0.0. For the same reason the negated zero still
  // counts as empty below, while NaN, equal to nothing, does not.
  EXPECT_TRUE(std::signbit(double(real)));
  EXPECT_EQ(real.empty(), 1);
  EXPECT_EQ(CDouble(NAN).empty(), 0);
  EXPECT_EQ(CNil().empty(), 1);
  EXPECT_EQ(CBool(0).empty(), 1);
  EXPECT_EQ(CLong(3).empty(), 0);
  EXPECT_EQ(CLong(3).value(), 3.0);
  EXPECT_EQ(CNil().value(), 0.0);
}

TEST_F(Scalars, CopyCarriesTheVariableName) {
  CLong named(3);
  named.SetVarName("x");
  named.SetSaved(true);
  // The caller owns what copy() returns, hence the unique_ptr.
  std::unique_ptr<CType> a(named.copy());
  EXPECT_EQ(a->type(), kTypeNumber);
  EXPECT_STREQ(a->GetVarName(), "x");
  EXPECT_TRUE(a->Saved());
  EXPECT_EQ(a->compare(named), 0);

  CDouble nameless(1.5);
  // The saved flag travels only together with a name: this value is marked saved but has no name,
  // so its copy is not saved.
  nameless.SetSaved(true);
  std::unique_ptr<CType> b(nameless.copy());
  EXPECT_EQ(b->GetVarName(), nullptr);
  EXPECT_FALSE(b->Saved());

  // The copy constructor copies the payload, not the marks.
  CLong constructed(named);
  EXPECT_EQ(constructed.GetVarName(), nullptr);
  named.SetVarName(nullptr);
  EXPECT_EQ(named.GetVarName(), nullptr);
  named.SetVarName("y");
  // On a number, clear() drops the name and leaves the payload, which is still 3.
  named.clear();
  EXPECT_EQ(named.GetVarName(), nullptr);
  EXPECT_EQ(int32_t(named), 3);
}

TEST_F(Scalars, BinaryOutput) {
  // Write answers the number of items written, 1 here and 0 for nil. A boolean takes one byte, and
  // 7 is stored as 1.
  EXPECT_EQ(WrittenBytes([](FILE* f) { EXPECT_EQ(CBool(7).Write(f), 1); }), "\x01");
  EXPECT_EQ(WrittenBytes([](FILE* f) { CLong(-2).Write(f); }), "\xFE\xFF\xFF\xFF");
  // The expected string needs its explicit length of 8, because the bytes of 1.0 start with zeros
  // that would end a plain literal.
  EXPECT_EQ(WrittenBytes([](FILE* f) { CDouble(1.0).Write(f); }),
            std::string("\0\0\0\0\0\0\xF0\x3F", 8));
  EXPECT_EQ(WrittenBytes([](FILE* f) { EXPECT_EQ(CNil().Write(f), 0); }), "");
  EXPECT_EQ(WrittenBytes([](FILE* f) { CNil().Writeb(f, "INT32"); }), "");
  EXPECT_EQ(WrittenBytes([](FILE* f) { CLong(-2).Writeb(f, "INT16"); }), "\xFE\xFF");
  EXPECT_EQ(WrittenBytes([](FILE* f) { CBool(1).Writeb(f, "CHAR"); }), "1");
  EXPECT_EQ(WrittenBytes([](FILE* f) { CDouble(0.25).Writeb(f, "CHAR"); }), "0.25");
  // The fraction is cut first and then the low byte is kept: 300.7 becomes 300, and 300 - 256 = 44
  // is 2C.
  EXPECT_EQ(WrittenBytes([](FILE* f) { CDouble(300.7).Writeb(f, "UINT8"); }), "\x2C");
}

TEST_F(Scalars, Variants) {
  EXPECT_EQ(CBool(3).GetVariant().GetType(), "bool");
  EXPECT_TRUE(CBool(3).GetVariant().GetBool());
  EXPECT_EQ(CLong(-9).GetVariant().GetLong(), -9);
  EXPECT_EQ(CDouble(2.5).GetVariant().GetDouble(), 2.5);
  // Nil has no variant type of its own and goes out as a long 0, so the receiver cannot tell it
  // from a number.
  EXPECT_EQ(CNil().GetVariant().GetType(), "long");
  EXPECT_EQ(CNil().GetVariant().GetLong(), 0);
  EXPECT_TRUE(CLong(1).GetVariant().GetName().empty());

  CBool flag;
  flag.SetVariant(wxVariant(true));
  EXPECT_EQ(int(flag), 1);
  CLong number;
  number.SetVariant(wxVariant(77L));
  EXPECT_EQ(int32_t(number), 77);
  number.SetVariant(wxVariant(1e30));  // out of range: the end of the range, not undefined
  EXPECT_EQ(int32_t(number), INT_MAX);
  CDouble real;
  real.SetVariant(wxVariant(0.5));
  EXPECT_EQ(double(real), 0.5);
  wxVariant list;
  list.NullList();
  real.SetVariant(list);  // no conversion: unchanged
  EXPECT_EQ(double(real), 0.5);
}
