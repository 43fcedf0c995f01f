/*
 * Checks how variable and element nodes read and assign script values, which errors refused
 * accesses report, and how nested activations set values aside and get them back. A test puts a
 * value into a Var, builds a node over it by hand, calls Calculate and then looks at the node's
 * flags, the node's value and the Var's value. Calculate has to come before any look at a result.
 * The run-time error is state that outlives a node, so a test provoking several errors in a row
 * resets it before each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

using namespace zelt_test;

namespace {

class Variables : public EngineTest {
 protected:
  // The text of the last run-time error.
  std::string LastError() const {
    // The message follows the first " // "; at + 4 skips the separator itself, and a text without
    // a separator is returned whole.
    const std::string type = platform::FromWx(GetRunTimeErrorType());
    const size_t at = type.find(" // ");
    return at == std::string::npos ? type : type.substr(at + 4);
  }
  // Deletes the value the Var was constructed with and puts v in its place; nullptr gives a
  // variable without a value. The pointer returned stays valid for the whole test, also after
  // further calls.
  Var* Declare(const char* name, CType* v) {
    vars_.push_back(std::make_unique<Var>(name, 0));
    delete vars_.back()->value;
    vars_.back()->value = v;
    return vars_.back().get();
  }
  // Held by pointer so that a Var keeps its address when the vector grows, since nodes refer to it
  // by raw pointer. The fixture outlives the locals of a test body, so the nodes go before their
  // Vars.
  std::vector<std::unique_ptr<Var>> vars_;
};

// c[i], or c[i] := e when e is given.
std::unique_ptr<XVariable> Element(Var* c, Expression* index, Expression* e = nullptr) {
  // The element node is given the address of the container node's value field rather than the
  // value, so it finds whatever that field holds at the time of the access.
  auto* container = new XVariable(c);
  auto node = std::make_unique<XVariable>(container, &container->value);
  // The order of the children matters: container, index, then the new value, whose presence turns
  // the read into an assignment.
  node->Add(container)->Add(index);
  if (e) node->Add(e);
  return node;
}

// Here the new value is the first child, children[0], as there is no container or index before it.
std::unique_ptr<XVariable> Assignment(Var* v, Expression* e) {
  auto node = std::make_unique<XVariable>(v);
  node->Add(e);
  return node;
}

}  // namespace

TEST_F(Variables, StringElementsReadAndReplaceOneCharacter) {
  Var* s = Declare("s", new CString("abc"));
  auto read = Element(s, Num(1));
  read->Calculate();
  ASSERT_EQ(read->flags, 0);
  EXPECT_EQ(Printed(*read->value), "b");

  // Only the first character of "xy" is stored, so "abc" becomes "axc" and keeps its length.
  auto write = Element(s, Num(1), Str("xy"));
  write->Calculate();
  EXPECT_EQ(Printed(*s->value), "axc");
  EXPECT_EQ(Printed(*write->value), "b");  // the character that was there

  // An empty String offers no character to store, so the target stays as it is.
  auto empty = Element(s, Num(0), Str(""));
  empty->Calculate();
  EXPECT_EQ(Printed(*s->value), "axc");
  // A Number is taken as a character code: 90 is 'Z'.
  auto code = Element(s, Num(2), Num(90));
  code->Calculate();
  EXPECT_EQ(Printed(*s->value), "axZ");
}

// Each row tries to assign 9 through an index or container that must be refused. The limits are
// tried on both sides: 3 is one past the end of a three-element Array, -1 is before its start. A
// Real index is refused even when it is whole, as 1.0 is.
TEST_F(Variables, ElementAccessErrorsTable) {
  Var* s = Declare("s", new CString("abc"));
  Var* a = Declare("a", Numbers({1, 2, 3}));
  Var* n = Declare("n", new CLong(4));
  Var* iv = Declare("iv", new CIVector(2));
  Var* fv = Declare("fv", new CFVector(2));
  struct Case {
    Var* container;
    Expression* index;
    const char* message;
  } cases[] = {
      {s, Num(5), "String[5] : out of String !"},
      {s, Num(-1), "String[-1] : out of String !"},
      {s, Str("f"), "String : Wrong type in String access (must be an integer)!"},
      {a, Num(3), "Array : out of array!"},
      {a, Num(-1), "Array : out of array!"},
      {a, Real(1.0), "Wrong type in array access: Real"},
      {a, Str("f"), "Array : out of array!"},  // no field names
      {n, Num(0), "Number is not array!)"},
      {iv, Str("f"), "IVector : Wrong type in Int Vector access (must be an integer) !"},
      {iv, Num(2), "IVector[2] : out of IVector !"},
      {fv, Str("f"), "FVector : Wrong type in Float Vector access (must be an integer) !"},
      {fv, Num(-1), "FVector[-1] : out of FVector !"},
  };
  for (const Case& c : cases) {
    // Without the reset, an error left by the previous row could pass for the one expected here.
    ResetRunTimeError();
    auto node = Element(c.container, c.index, Num(9));
    node->Calculate();
    EXPECT_EQ(node->flags, kFlagError) << c.message;
    EXPECT_TRUE(GetRunTimeError()) << c.message;
    EXPECT_EQ(LastError(), c.message);
  }
  // A refused assignment must not have touched its container.
  EXPECT_EQ(Printed(*s->value), "abc");
  EXPECT_EQ(Printed(*a->value), "{1,2,3}");
}

TEST_F(Variables, VectorElementsConvertWhatIsAssigned) {
  Var* iv = Declare("iv", new CIVector(2));
  Var* fv = Declare("fv", new CFVector(2));
  // The fraction is dropped towards zero, not rounded down: 2.9 gives 2 and -2.9 gives -2.
  auto up = Element(iv, Num(0), Real(2.9));
  auto down = Element(iv, Num(1), Real(-2.9));
  up->Calculate();
  down->Calculate();
  EXPECT_EQ(Printed(*iv->value), "[2, -2] ");
  // A Real beyond the int32 range ends at the limit of the range.
  auto huge = Element(iv, Num(0), Real(1e300));
  huge->Calculate();
  EXPECT_EQ((*static_cast<CIVector*>(iv->value))[0], INT32_MAX);

  // The Number 3 is stored as 3.0, and the node's own value is a Real too, not the Number that was
  // assigned.
  auto real = Element(fv, Num(1), Num(3));
  real->Calculate();
  EXPECT_EQ((*static_cast<CFVector*>(fv->value))[1], 3.0);
  EXPECT_EQ(real->value->type(), kTypeReal);
  auto read = Element(fv, Num(1));
  read->Calculate();
  EXPECT_EQ(read->value->value(), 3.0);
}

TEST_F(Variables, ArrayElementsAndFieldsAreTheElementObjects) {
  auto* record = Numbers({1, 2});
  auto* names = new CArray;
  names->add(new CString("X"));
  names->add(new CString("Y"));
  record->SetFieldNames(names);
  Var* r = Declare("r", record);
  // "Y" is the second field name and so selects element 1. The comparison is of addresses: the
  // node yields the element object itself, not a copy.
  auto field = Element(r, Str("Y"));
  field->Calculate();
  ASSERT_EQ(field->flags, 0);
  EXPECT_EQ(field->value, record->At(1));

  auto write = Element(r, Num(0), Str("new"));
  write->Calculate();
  EXPECT_EQ(Printed(*record), "{new,2}");
  EXPECT_EQ(write->value, record->At(0));

  // An Array assigned into one of its own elements is copied intact first.
  Var* a = Declare("a", Numbers({1, 2}));
  auto self = Element(a, Num(1), new XVariable(a));
  self->Calculate();
  EXPECT_EQ(Printed(*a->value), "{1,{1,2}}");
}

TEST_F(Variables, AssignmentCopiesAndSurvivesSelfReference) {
  Var* v = Declare("v", new CString("keep"));
  // v := v: the source is the very object being replaced, so it must not be released before it has
  // been copied.
  auto self = Assignment(v, new XVariable(v));
  self->Calculate();
  EXPECT_EQ(Printed(*v->value), "keep");
  EXPECT_STREQ(v->value->GetVarName(), "v");

  // a becomes {5,6,{7}} and is then assigned its own element 2. Releasing the old Array takes that
  // element with it, so the copy has to be made first.
  Var* a = Declare("a", Numbers({5, 6}));
  static_cast<CArray*>(a->value)->add(Numbers({7}));
  auto inner = Assignment(a, Element(a, Num(2)).release());
  inner->Calculate();
  EXPECT_EQ(Printed(*a->value), "{7}");

  Var* w = Declare("w", new CNil);
  auto literal = Assignment(w, Num(3));
  literal->Calculate();
  // The variable holds an object of its own, which leaves the constant 3 in the tree untouched for
  // the next calculation.
  EXPECT_NE(w->value, literal->children[0]->value);
  EXPECT_EQ(literal->value, w->value);
  EXPECT_EQ(Printed(*w->value), "3");
  auto retype = Assignment(w, Str("t"));
  retype->Calculate();
  EXPECT_EQ(Printed(*w->value), "t");
}

// s := s + 'b' hands the new String to the variable instead of a copy; it carries the variable's
// name whether the value it replaces had that name (taken over) or another one.
TEST_F(Variables, ConcatenationHandedToTheVariableCarriesItsName) {
  // The cast gives all three entries one type; a bare nullptr would keep the list's type from
  // being deduced.
  for (const char* before : {"s", "stale", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(before ? before : "no name");
    Var* s = Declare("s", new CString("a"));
    s->value->SetVarName(before);
    auto node = Assignment(s, new XAr2(new XVariable(s), '+', Str("b")));
    // Calculating the same node again appends again: "a", "ab", "abb", "abbb". From the second
    // pass on, the replaced value already carries the name "s".
    for (int pass = 0; pass < 3; ++pass) {
      node->Calculate();
      ASSERT_EQ(node->flags, 0);
      EXPECT_STREQ(s->value->GetVarName(), "s");
      EXPECT_EQ(node->value, s->value);
    }
    EXPECT_EQ(Printed(*s->value), "abbb");
  }
}

// A value of the same kind and size may be overwritten in place rather than replaced by a copy;
// the result must not be told apart from the copy: same payload, and the name and saved mark
// the copy would carry (a vector copy never carries the saved mark).
TEST_F(Variables, SameKindAndSizeAssignmentsLookLikeCopies) {
  auto vector = [](double a, double b) {
    auto* v = new CFVector(2);
    v->Elements()[0] = a;
    v->Elements()[1] = b;
    return v;
  };
  struct Case {
    const char* label;
    CType* before;
    CType* assigned;
    const char* printed;
  };
  // In the "another mode" row both Strings have Length() 4, "abc" with its terminator and "wxyz"
  // without one, yet size() is 3 against 4. Copying just the bytes would leave the old mode
  // behind, which the size checks below would show.
  const Case cases[] = {
      {"Number", new CLong(1), new CLong(2), "2"},
      {"Real", new CDouble(1.5), new CDouble(-0.25), "-0.25"},
      {"Bool", new CBool(0), new CBool(1), "TRUE"},
      {"String", new CString("abc"), new CString("xyz"), "xyz"},
      {"binary String", new CString("ab\0d", 4), new CString("wxyz", 4), "wxyz"},
      {"String of another mode", new CString("abc"), new CString("wxyz", 4), "wxyz"},
      {"FVector", vector(1, 2), vector(3, 4), "[3, 4] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both rounds work on copies of before and assigned, so the originals can serve twice and are
    // deleted after the loop.
    for (bool element : {false, true}) {
      SCOPED_TRACE(element ? "element" : "variable");
      c.before->SetVarName("stale");
      c.before->SetSaved(true);
      CType* source = c.assigned->copy();
      source->SetVarName("src");
      source->SetSaved(true);
      const bool vector = source->type() == kTypeFVector;
      if (!element) {
        // The assignment names the source after the variable first.
        Var* v = Declare("v", c.before->copy());
        // Set again on the copy because a vector's copy() drops the mark. A vector overwritten in
        // place must therefore lose a mark it really had.
        v->value->SetSaved(true);
        auto node = Assignment(v, new XImmediate(source));
        node->Calculate();
        ASSERT_EQ(node->flags, 0);
        EXPECT_EQ(Printed(*v->value), c.printed);
        EXPECT_EQ(v->value->size(), c.assigned->size());
        EXPECT_STREQ(v->value->GetVarName(), "v");
        EXPECT_EQ(v->value->Saved(), !vector);
      } else {
        auto* array = new CArray;
        array->add(c.before->copy());
        array->At(0)->SetSaved(true);
        Var* a = Declare("a", array);
        auto node = Element(a, Num(0), new XImmediate(source));
        node->Calculate();
        ASSERT_EQ(node->flags, 0);
        const CType* now = static_cast<CArray*>(a->value)->At(0);
        EXPECT_EQ(Printed(*now), c.printed);
        EXPECT_EQ(now->size(), c.assigned->size());
        // An element has no variable to be named after, so the source's name comes along and
        // "stale" must be gone.
        EXPECT_STREQ(now->GetVarName(), "src");
        EXPECT_EQ(now->Saved(), !vector);
      }
    }
    delete c.before;
    delete c.assigned;
  }
}

// A variable whose value pointer is null reads as null without a crash and counts as Nil, both for
// its type and in the message for an element access. The index does not appear in the printed form
// of the element node.
TEST_F(Variables, ReadWithoutValueCountsAsMissing) {
  Var* v = Declare("v", nullptr);
  XVariable read(v);
  read.Calculate();
  EXPECT_EQ(read.value, nullptr);
  EXPECT_EQ(read.GetVarId(), kTypeNil);
  EXPECT_EQ(PrintedNode(read), "VAR v");
  auto element = Element(v, Num(0));
  element->Calculate();
  EXPECT_EQ(LastError(), "Nil is not array!)");
  EXPECT_EQ(PrintedNode(*element), "VAR VAR v");
}

// Push sets the variables' values aside and leaves null in their place; Pop brings back the same
// objects, which is why addresses are compared. Only x gets a value in between, so Pop also has to
// cope with y still being null.
TEST_F(Variables, BlockSavesAndRestoresItsVariablesForANestedActivation) {
  XBlock block;
  auto* x = new Var("x", 0);
  auto* y = new Var("y", 0);
  block.vars.Add(new LexVar("x", 301, x));
  block.vars.Add(new LexVar("y", 301, y));
  CType* xs = x->value;
  CType* ys = y->value;
  CType* own = block.value;
  block.Push();
  EXPECT_EQ(x->value, nullptr);
  EXPECT_EQ(y->value, nullptr);
  x->value = new CLong(1);  // the nested activation's values are released on restore
  block.Pop();
  EXPECT_EQ(x->value, xs);
  EXPECT_EQ(y->value, ys);
  EXPECT_EQ(block.value, own);
}

// Reading a String element gives the node a value that it owns. Push and Pop must carry the
// ownership along with the pointer, or the node would later leak the value or release one that is
// not its own.
TEST_F(Variables, ElementNodeGetsItsOwnedValueBackAfterANestedActivation) {
  Var* s = Declare("s", new CString("abc"));
  auto node = Element(s, Num(0));
  node->Calculate();
  CType* outer = node->value;
  node->Push();
  node->Calculate();  // nested activation: a value of its own
  EXPECT_NE(node->value, nullptr);
  node->Pop();
  EXPECT_EQ(node->value, outer);
  EXPECT_TRUE(node->OwnsValue());
}
