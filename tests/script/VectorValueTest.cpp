/*
 * Checks the Float and Int Vector values: construction, filling, joining, text and binary output,
 * variants, conversion between the two kinds, and indexing. FVec and IVec build a vector from a
 * plain list, and the Elements overloads turn one back into a std::vector, so that whole contents
 * are compared at once. Assignments are mostly made through a CType reference, which selects the
 * operator the base class declares rather than the one for the same vector kind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "script/values/Values.h"

using namespace zelt_test;

namespace {

class Vectors : public EngineTest {};

CFVector FVec(std::vector<double> values) {
  CFVector v(int(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v[int(i)] = values[i];
  return v;
}

CIVector IVec(std::vector<int32_t> values) {
  CIVector v(int(values.size()));
  for (size_t i = 0; i < values.size(); ++i) v[int(i)] = values[i];
  return v;
}

std::vector<double> Elements(const CFVector& v) {
  return std::vector<double>(v.Elements(), v.Elements() + v.Length());
}

std::vector<int32_t> Elements(const CIVector& v) {
  return std::vector<int32_t>(v.Elements(), v.Elements() + v.Length());
}

}  // namespace

// A default vector has one zero element, unlike one built with length 0 or less, which has none.
// reset drops the old contents: {4, 5} becomes three zeros, not {4, 5, 0}.
TEST_F(Vectors, ConstructionAndReset) {
  const CFVector f;
  EXPECT_EQ(f.size(), 1);
  EXPECT_EQ(f[0], 0.0);
  const CIVector i;
  EXPECT_EQ(Elements(i), std::vector<int32_t>{0});
  const CFVector none(-3);  // a negative length makes an empty vector
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(none.empty(), 1);
  CIVector v = IVec({4, 5});
  v.reset(3);
  EXPECT_EQ(Elements(v), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(v.data(), v.Elements());
  v.clear();
  EXPECT_EQ(v.size(), 0);
  EXPECT_EQ(v.data(), nullptr);
}

TEST_F(Vectors, InitAccumulatesTheStep) {
  CFVector f(11);
  f.Init(0, 0.1);
  double running = 0;
  // running has had k additions of 0.1 when f[k] is compared, so exact equality holds only if Init
  // adds in the same way.
  for (int k = 0; k < 11; ++k, running += 0.1) EXPECT_EQ(f[k], running) << k;
  EXPECT_NE(f[10], 1.0);  // repeated addition, not 0 + 10 * 0.1
  EXPECT_NEAR(f[10], 1.0, 1e-12);

  CIVector i(4);
  i.Init(1, 2);
  EXPECT_EQ(Elements(i), (std::vector<int32_t>{1, 3, 5, 7}));
  CIVector down(3);
  down.Init(INT_MAX, INT_MAX);  // past the range: its end, not undefined behaviour
  EXPECT_EQ(Elements(down), (std::vector<int32_t>{INT_MAX, INT_MAX, INT_MAX}));
  CFVector empty(0);
  empty.Init(1, 1);
  EXPECT_EQ(empty.size(), 0);
}

TEST_F(Vectors, JoiningConcatenates) {
  const CFVector f = FVec({1, 2});
  const CIVector i = IVec({3});
  std::unique_ptr<CFVector> fi(AddFIVector(&f, &i));
  EXPECT_EQ(Elements(*fi), (std::vector<double>{1, 2, 3}));
  // The same vector may stand on both sides. The result is a new object that the caller has to
  // delete.
  std::unique_ptr<CFVector> ff(AddFVector(&f, &f));
  EXPECT_EQ(Elements(*ff), (std::vector<double>{1, 2, 1, 2}));
  const CIVector j = IVec({-4, 5});
  std::unique_ptr<CIVector> ii(AddIVector(&i, &j));
  EXPECT_EQ(Elements(*ii), (std::vector<int32_t>{3, -4, 5}));
  const CFVector e1(0), e2(0);
  std::unique_ptr<CFVector> empty(AddFVector(&e1, &e2));
  EXPECT_EQ(empty->size(), 0);
  // A null argument counts as an empty vector.
  std::unique_ptr<CFVector> withNull(AddFIVector(nullptr, &i));
  EXPECT_EQ(Elements(*withNull), std::vector<double>{3});
  EXPECT_EQ(Elements(f), (std::vector<double>{1, 2}));  // arguments unchanged
}

TEST_F(Vectors, TextForms) {
  EXPECT_EQ(Printed(IVec({1, 2})), "[1, 2] ");
  EXPECT_EQ(Printed(CIVector(0)), "[] ");
  // Printed shows six significant digits and ends with a blank; PrintStr shows five and has no
  // blank at the end.
  EXPECT_EQ(Printed(FVec({1.0 / 3.0, -2})), "[0.333333, -2] ");
  EXPECT_EQ(PrintStr(FVec({1.0 / 3.0, 1e20})), "[0.33333, 1e+20]");
  EXPECT_EQ(PrintStr(IVec({INT_MIN})), "[-2147483648]");

  // The bracket takes one character and each number with its separator five: after seven numbers
  // 36 are in use, so an eighth is added; then 41 are, and "...]" closes the text.
  CIVector many(100);
  many.Init(100, 1);
  // Elements are added while fewer than 40 characters are in use.
  EXPECT_EQ(PrintStr(many, 60), "[100, 101, 102, 103, 104, 105, 106, 107, ...]");
  // The limit includes the terminator: "[...]" just fits into 6, while 3 leaves room for two
  // characters.
  EXPECT_EQ(PrintStr(many, 6), "[...]");
  EXPECT_EQ(PrintStr(many, 3), "[.");
  CIVector longer(300);
  EXPECT_EQ(std::string(longer.s(nullptr)).size(), size_t(kValueTextSize - 1));
}

// compare only tells equal (0) from different (1) and gives no order, so neither < nor > holds
// between vectors. Different kinds are never equal here, even with the same numbers, and a NaN
// makes a vector differ from itself.
TEST_F(Vectors, EqualityAndNegation) {
  EXPECT_EQ(FVec({1, 2}).compare(FVec({1, 2})), 0);
  EXPECT_EQ(FVec({1}).compare(FVec({1, 0})), 1);
  EXPECT_EQ(FVec({1, 2}).compare(IVec({1, 2})), 1);
  EXPECT_EQ(IVec({1, 2}).compare(IVec({1, 3})), 1);
  const CFVector withNan = FVec({NAN});
  EXPECT_EQ(withNan.compare(withNan), 1);
  EXPECT_FALSE(FVec({1}) < FVec({2}));
  EXPECT_FALSE(FVec({3}) > FVec({2}));

  CFVector f = FVec({0, 1});
  f.negate();
  // -0.0 == 0.0 is true, so only the sign bit shows that the zero was negated.
  EXPECT_TRUE(std::signbit(f[0]));
  EXPECT_EQ(f[1], -1.0);
  // INT_MIN has no positive counterpart in 32 bits and stays as it is.
  CIVector i = IVec({5, -3, INT_MIN});
  i.negate();
  EXPECT_EQ(Elements(i), (std::vector<int32_t>{-5, 3, INT_MIN}));
}

// Writeb returns the number of elements, not bytes. "CHAR" writes text with a newline between
// elements but none after the last; the other formats write little-endian binary, so 1.0 ends in
// F0 3F. The format name is accepted in either case, and Write gives the same bytes as "FLOAT64".
TEST_F(Vectors, Output) {
  const CFVector f = FVec({1, 2, 3});
  EXPECT_EQ(WrittenBytes([&](FILE* file) { EXPECT_EQ(f.Writeb(file, "CHAR"), 3); }), "1\n2\n3");
  EXPECT_EQ(WrittenBytes([&](FILE* file) { EXPECT_EQ(f.Writeb(file, "float64"), 3); }),
            std::string("\0\0\0\0\0\0\xF0\x3F\0\0\0\0\0\0\0\x40\0\0\0\0\0\0\x08\x40", 24));
  EXPECT_EQ(WrittenBytes([&](FILE* file) { EXPECT_EQ(f.Write(file), 3); }),
            WrittenBytes([&](FILE* file) { f.Writeb(file, "FLOAT64"); }));
  EXPECT_EQ(WrittenBytes([&](FILE* file) { f.Writeb(file, "INT8"); }), "\x01\x02\x03");

  // 258 is 0x0102, so its low byte 02 comes first, and -2 fills its upper bytes with FF.
  const CIVector i = IVec({-2, 258});
  EXPECT_EQ(WrittenBytes([&](FILE* file) { EXPECT_EQ(i.Writeb(file, "INT32"), 2); }),
            std::string("\xFE\xFF\xFF\xFF\x02\x01\0\0", 8));
  EXPECT_EQ(WrittenBytes([&](FILE* file) { i.Writeb(file, "INT16"); }),
            std::string("\xFE\xFF\x02\x01", 4));
  EXPECT_EQ(WrittenBytes([&](FILE* file) { i.Writeb(file, "CHAR"); }), "-2\n258");
  EXPECT_EQ(WrittenBytes([&](FILE* file) { EXPECT_EQ(CFVector(0).Writeb(file, "CHAR"), 0); }), "");
}

TEST_F(Vectors, Variants) {
  const wxVariant out = IVec({7, 8}).GetVariant();
  ASSERT_EQ(out.GetType(), "list");
  ASSERT_EQ(out.GetCount(), 2u);
  EXPECT_EQ(out[1].GetType(), "long");
  EXPECT_EQ(out[1].GetLong(), 8);
  EXPECT_EQ(FVec({2.5}).GetVariant()[0].GetDouble(), 2.5);

  wxVariant list;
  // Append needs a variant that is already a list; NullList makes it an empty one.
  list.NullList();
  list.Append(wxVariant(1.5));
  list.Append(wxVariant(wxString("text")));
  list.Append(wxVariant(4L));
  CFVector f;
  f.SetVariant(list);
  // The length comes from the list, but an item of an unsuitable type is skipped and later ones
  // move up: the text is left out, 4 takes the second place and the last element stays 0. An Int
  // Vector skips the double 1.5 as well.
  EXPECT_EQ(Elements(f), (std::vector<double>{1.5, 4, 0}));
  CIVector i;
  i.SetVariant(list);
  EXPECT_EQ(Elements(i), (std::vector<int32_t>{4, 0, 0}));
  i.SetVariant(wxVariant(9L));  // not a list: unchanged
  EXPECT_EQ(Elements(i), (std::vector<int32_t>{4, 0, 0}));
}

TEST_F(Vectors, AssignmentConvertsBetweenVectorKinds) {
  // The target takes over the source's length, shrinking from 5 to 2.
  CFVector f(5);
  static_cast<CType&>(f) = IVec({1, 2});
  EXPECT_EQ(Elements(f), (std::vector<double>{1, 2}));
  CIVector i;
  // Fractions are cut towards zero, 1e12 ends at INT_MAX and NaN becomes 0.
  static_cast<CType&>(i) = FVec({1.9, -1.9, 1e12, NAN});
  EXPECT_EQ(Elements(i), (std::vector<int32_t>{1, -1, INT_MAX, 0}));
  static_cast<CType&>(i) = IVec({6});
  EXPECT_EQ(Elements(i), std::vector<int32_t>{6});
  f = FVec({3});
  EXPECT_EQ(Elements(f), std::vector<double>{3});

  EXPECT_EQ(StderrOf([&] { static_cast<CType&>(f) = CLong(1); }),
            "Run Time Error : Types or sizes of objects are not the same\n");
  EXPECT_EQ(Elements(f), std::vector<double>{3});
}

TEST_F(Vectors, IndexOutOfRange) {
  CFVector f = FVec({4, 5});
  // After reporting the error the operator answers with element 0, so comparing addresses shows
  // where a write through a bad index would land.
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(&f[2], &f[0]); }),
            "Run Time Error : Wrong index in Float Vector [2]\n");
  CIVector i = IVec({1});
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(&i[-1], &i[0]); }),
            "Run Time Error : Wrong index in Int Vector [-1]\n");
  // An empty vector has no element 0: a spare zero answers, cleared at every use.
  CFVector empty(0);
  StderrOf([&] {
    double& spare = empty[0];
    EXPECT_EQ(spare, 0.0);
    spare = 8;
    EXPECT_EQ(empty[3], 0.0);
  });
}

// copy() takes the name along but not the saved mark, whereas the copy constructor takes the
// elements and leaves the name null.
TEST_F(Vectors, CopyKeepsTheNameNotTheSavedFlag) {
  CIVector v = IVec({1, 2});
  v.SetVarName("v");
  v.SetSaved(true);
  std::unique_ptr<CType> copy(v.copy());
  EXPECT_EQ(copy->compare(v), 0);
  EXPECT_STREQ(copy->GetVarName(), "v");
  EXPECT_FALSE(copy->Saved());
  CIVector constructed(v);
  EXPECT_EQ(constructed.GetVarName(), nullptr);
  EXPECT_EQ(Elements(constructed), (std::vector<int32_t>{1, 2}));
}
