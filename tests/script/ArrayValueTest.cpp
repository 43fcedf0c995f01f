/*
 * Exercises the script array value: printing into bounded buffers, comparison, element and field
 * access, copying, binary output, conversion to and from wxVariant, and type and matrix checks.
 * Elements are created on the heap and handed to add, while arrays a test holds itself live on the
 * stack or in a unique_ptr. Failed accesses do not throw: they return a fallback, and the tests
 * capture the run-time message from the standard error stream. Field names are kept apart from the
 * elements, so some operations carry them along and others drop them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/values/Values.h"

using namespace zelt_test;

namespace {

class Arrays : public EngineTest {};

// A record with fields x and y holding 1 and 2.
CArray Record() {
  CArray record;
  record.add(new CLong(1));
  record.add(new CLong(2));
  // Names match elements by position, so "x" is index 0 and "y" index 1. The list is a heap array
  // of its own, handed to the record by SetFieldNames.
  CArray* names = new CArray;
  names->add(new CString("x"));
  names->add(new CString("y"));
  record.SetFieldNames(names);
  return record;
}

}  // namespace

TEST_F(Arrays, PrintForms) {
  CArray a;
  a.add(new CLong(1));
  a.add(new CString("a"));
  a.add(new CArray);
  EXPECT_EQ(Printed(a), "{1,a,{}}");
  EXPECT_EQ(PrintStr(a), "{1,a,{}}");
  EXPECT_STREQ(a.s(nullptr), "{1,a,{}}");

  std::unique_ptr<CArray> longArray(Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(PrintStr(*longArray, 30), "{1,2,3,4,5,...}");  // stops once 10 characters are used
  // An element too long for the buffer is cut, and the text still closes.
  CArray wide;
  wide.add(new CString(std::string(400, 'w').c_str()));
  wide.add(new CLong(1));
  const std::string cut = PrintStr(wide, 64);
  // A buffer of 64 holds 63 characters and the terminating zero. The ending is kept within that
  // limit by cutting the long element further.
  EXPECT_EQ(cut.size(), 63u);
  EXPECT_EQ(cut.substr(cut.size() - 4), "...}");
  // With room for two characters even the ending is cut, and no closing brace appears.
  EXPECT_EQ(PrintStr(wide, 3), "{.");

  // The shared text of s() holds 511 characters.
  CArray many;
  for (int i = 0; i < 300; ++i) many.add(new CLong(i));
  // The 300 numbers need far more than the shared text can hold, so the length ends exactly at its
  // limit, one below kValueTextSize for the terminator.
  EXPECT_EQ(std::string(many.s(nullptr)).size(), size_t(kValueTextSize - 1));
}

TEST_F(Arrays, CompareElementByElement) {
  std::unique_ptr<CArray> a(Numbers({1, 2})), b(Numbers({1, 2})), c(Numbers({1, 2, 3}));
  std::unique_ptr<CArray> d(Numbers({1, 3}));
  EXPECT_EQ(a->compare(*b), 0);
  // The result tells only equal (0) from different (1). It gives no order: the longer array, the
  // larger element and the plain number all yield 1.
  EXPECT_EQ(a->compare(*c), 1);
  EXPECT_EQ(a->compare(*d), 1);
  EXPECT_EQ(a->compare(CLong(1)), 1);
  EXPECT_EQ(Record().compare(*a), 0);  // field names play no part
  EXPECT_FALSE(*a < *c);
  EXPECT_EQ(CArray().empty(), 1);
  EXPECT_EQ(a->empty(), 0);
}

TEST_F(Arrays, ElementAccessAndRemoval) {
  std::unique_ptr<CArray> a(Numbers({10, 20, 30}));
  EXPECT_EQ((*a)[1].value(), 20.0);
  static_cast<CType&>((*a)[1]) = CLong(21);  // in place, by the element's assignment
  EXPECT_EQ((*a)[1].value(), 21.0);

  // A wrong index yields the array itself, so the caller still gets a valid reference; comparing
  // addresses proves it.
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(&(*a)[3], a.get()); }),
            "Run Time Error : Wrong index in array [3]\n");
  // Debug mode governs only the message. The fallback to the array stays the same, and the mode is
  // switched back on for the checks that follow.
  SetDebug(false);
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(&(*a)[-1], a.get()); }), "");
  SetDebug(true);
  // A null element takes up a place: index 3 is now in range but undefined, which gives a
  // different message and prints as nothing after the last comma.
  a->add(nullptr);
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(&(*a)[3], a.get()); }),
            "Run Time Error : Element not defined [3]\n");
  EXPECT_EQ(Printed(*a), "{10,21,30,}");

  EXPECT_EQ(a->remove(3), 0);
  // remove returns 0 on success and 1 on a wrong index. Later elements move down, so 21 becomes
  // the first.
  EXPECT_EQ(a->remove(0), 0);
  EXPECT_EQ(Printed(*a), "{21,30}");
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(a->remove(2), 1); }),
            "Run Time Error : Wrong index in array [2]\n");
  // Index 0 is used twice because the remaining element moves into its place.
  a->remove(0);
  a->remove(0);
  EXPECT_EQ(a->size(), 0);
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(a->remove(0), 1); }),
            "Run Time Error : Wrong index in array [0]\n");

  // reset sets the size as well: the empty array now has two elements, both Nil.
  a->reset(2);
  EXPECT_EQ(Printed(*a), "{NIL,NIL}");
}

TEST_F(Arrays, Records) {
  CArray record = Record();
  EXPECT_EQ(record.index("y"), 1);
  EXPECT_EQ(record["y"].value(), 2.0);
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(record.index("z"), -1); }),
            "Run Time Error : Field not found \n");
  // The lookup by name passes its -1 on to the access by index, so one missing field gives two
  // messages and then the array itself.
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(&record["z"], &record); }),
            "Run Time Error : Field not found \nRun Time Error : Wrong index in array [-1]\n");
  // An array without field names fails with a message of its own, which also quotes the name asked
  // for.
  std::unique_ptr<CArray> plain(Numbers({1, 2}));
  EXPECT_EQ(StderrOf([&] { EXPECT_EQ(plain->index("z"), -1); }),
            "Run Time Error : No structure in array [z]\n");

  // Assignment copies the elements but not the names; copy keeps them.
  static_cast<CType&>(*plain) = record;
  EXPECT_EQ(plain->FieldNames(), nullptr);
  EXPECT_EQ(plain->compare(record), 0);
  std::unique_ptr<CType> copy(record.copy());
  EXPECT_EQ(static_cast<CArray&>(*copy).index("x"), 0);
  CArray constructed(record);
  EXPECT_EQ(constructed.index("y"), 1);
  // Resetting drops the names together with the elements they described.
  constructed.reset(1);
  EXPECT_EQ(constructed.FieldNames(), nullptr);

  EXPECT_EQ(StderrOf([&] { static_cast<CType&>(record) = CLong(1); }),
            "Run Time Error : Types or sizes of objects are not the same\n");
  // The refused assignment must leave the record as it was, with both elements.
  EXPECT_EQ(record.size(), 2);
}

TEST_F(Arrays, CopiesAreDeep) {
  CArray outer;
  outer.add(Numbers({1, 2}));
  outer.SetVarName("m");
  outer.SetSaved(true);
  std::unique_ptr<CType> copy(outer.copy());
  CArray& copiedRow = static_cast<CArray&>(static_cast<CArray&>(*copy)[0]);
  // The write goes to a nested row of the copy. Had the copy shared its rows, the original would
  // print 99 too.
  static_cast<CType&>(copiedRow[0]) = CLong(99);
  EXPECT_EQ(Printed(outer), "{{1,2}}");
  EXPECT_EQ(Printed(*copy), "{{99,2}}");
  // The variable name and the saved flag travel with the copy, not only the elements.
  EXPECT_STREQ(copy->GetVarName(), "m");
  EXPECT_TRUE(copy->Saved());

  // Assigning an Array its own element, or itself, reads the source before clearing.
  outer = static_cast<CArray&>(outer[0]);
  EXPECT_EQ(Printed(outer), "{1,2}");
  outer = outer;
  EXPECT_EQ(Printed(outer), "{1,2}");
  // Negation changes the array in place, element by element.
  outer.negate();
  EXPECT_EQ(Printed(outer), "{-1,-2}");
  outer.clear();
  EXPECT_EQ(outer.size(), 0);
  outer.add(new CLong(5));
  EXPECT_EQ(Printed(outer), "{5}");
}

TEST_F(Arrays, WritesTheElementsOnly) {
  CArray a;
  a.add(new CLong(1));
  CArray* inner = new CArray;
  inner->add(new CBool(1));
  inner->add(new CString("hi"));
  a.add(inner);
  // Neither array writes a size or a type. The long takes 4 bytes with the lowest first, the bool
  // 1 and the text 2 without a terminator, 7 in all; the 3 returned matches the three innermost
  // values.
  EXPECT_EQ(WrittenBytes([&](FILE* f) { EXPECT_EQ(a.Write(f), 3); }),
            std::string("\x01\0\0\0\x01hi", 7));
  // INT16 narrows the long and widens the bool to 2 bytes each, while the text keeps its 2, giving
  // 6. The explicit length is needed because the expected bytes contain zeros.
  EXPECT_EQ(WrittenBytes([&](FILE* f) { a.Writeb(f, "INT16"); }), std::string("\x01\0\x01\0hi", 6));
}

TEST_F(Arrays, Variants) {
  std::unique_ptr<CArray> one(Numbers({1}));
  // A single element becomes a plain variant, not a list of one, and an empty array becomes a null
  // variant.
  EXPECT_EQ(one->GetVariant().GetType(), "long");
  EXPECT_TRUE(CArray().GetVariant().IsNull());
  CArray mixed;
  mixed.add(new CLong(1));
  mixed.add(new CDouble(2.5));
  const wxVariant list = mixed.GetVariant();
  ASSERT_EQ(list.GetType(), "list");
  ASSERT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(list[0].GetType(), "long");
  EXPECT_EQ(list[1].GetDouble(), 2.5);

  wxVariant inner;
  inner.NullList();
  inner.Append(wxVariant(3L));
  inner.Append(wxVariant(wxString("s")));
  wxVariant outer;
  outer.NullList();
  outer.Append(inner);
  outer.Append(wxVariant(true));
  // The character arrives as a signed 8-bit number: 0xE9 is 233, and 233 - 256 = -23.
  outer.Append(wxVariant(wxUniChar(0xE9)));
  // The null pointer adds no element: the printed result goes straight from -23 to p.
  outer.Append(wxVariant(static_cast<void*>(nullptr)));
  wxArrayString names;
  names.Add("p");
  names.Add("q");
  outer.Append(wxVariant(names));
  CArray record = Record();
  record.SetVariant(outer);  // nested lists flattened, field names dropped
  EXPECT_EQ(Printed(record), "{3,s,TRUE,-23,p,q}");
  EXPECT_EQ(record.FieldNames(), nullptr);
  CArray fromVariant(wxVariant(1.5));
  EXPECT_EQ(Printed(fromVariant), "{1.5}");
}

TEST_F(Arrays, ShapeChecks) {
  CArray rows;
  rows.add(Numbers({1, 2}));
  CArray* second = Numbers({3});
  second->add(new CString("a"));
  rows.add(second);
  int type = 0;
  EXPECT_TRUE(rows.CheckSameType(0, type));
  EXPECT_EQ(type, kTypeNumber);
  // The second row mixes a number with a string. The check fails, yet type still reports that of
  // the row's first element.
  EXPECT_FALSE(rows.CheckSameType(1, type));
  EXPECT_EQ(type, kTypeNumber);
  // There is no row 2, so the check fails and type becomes -1.
  EXPECT_FALSE(rows.CheckSameType(2, type));
  EXPECT_EQ(type, -1);
  EXPECT_FALSE(rows.CheckAllSameType(type));
  // With no elements there is nothing to differ: the check succeeds, but type is -1, so the result
  // alone does not promise a usable type.
  EXPECT_TRUE(CArray().CheckAllSameType(type));
  EXPECT_EQ(type, -1);
  CArray withEmptyRow;
  withEmptyRow.add(new CArray);
  withEmptyRow.add(Numbers({4, 5}));
  // The empty first row is passed over, and the type comes from the second.
  EXPECT_TRUE(withEmptyRow.CheckAllSameType(type));
  EXPECT_EQ(type, kTypeNumber);
  CArray scalarRow;
  scalarRow.add(new CFVector(2));
  EXPECT_FALSE(scalarRow.CheckSameType(0, type));  // a vector row has no element values

  // An array without rows counts as a matrix, and as a square one.
  EXPECT_TRUE(CArray().IsMatrix());
  EXPECT_TRUE(CArray().IsSquareMatrix());
  CArray square;
  square.add(new CFVector(2));
  square.add(new CFVector(2));
  EXPECT_TRUE(square.IsMatrix());
  EXPECT_TRUE(square.IsSquareMatrix());
  CArray wide;
  wide.add(new CFVector(3));
  wide.add(new CFVector(3));
  EXPECT_TRUE(wide.IsMatrix());
  EXPECT_FALSE(wide.IsSquareMatrix());
  // The new row has the same length, 3, but a different vector type, and that alone ends the
  // matrix.
  wide.add(new CIVector(3));
  EXPECT_FALSE(wide.IsMatrix());
}
