/*
 * Builds small expression trees by hand from the script's unary, binary, boolean and comparison
 * nodes, evaluates them, and compares the printed result or error text with the expected one.
 * Table-driven tests hand each tree to a fixture helper that resets the run-time error, evaluates,
 * and frees the tree. Other tests keep the node and evaluate it repeatedly, because a node holds
 * its last result and must not let it leak into the next one. A node's flags tell failure from
 * success, so they are read before its value; the error text itself is state outside the node and
 * has to be reset before each evaluation that reports it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "TreeTestSupport.h"
#include "script/tree/Var.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

using namespace zelt_test;

namespace {

class Operators : public EngineTest {
 protected:
  // The run-time error reads as a prefix, " // " and the message. Skipping the four separator
  // characters leaves the message alone, so "P // M" gives "M"; a text without the separator is
  // returned whole.
  std::string LastError() const {
    const std::string type = platform::FromWx(GetRunTimeErrorType());
    const size_t at = type.find(" // ");
    return at == std::string::npos ? type : type.substr(at + 4);
  }
  // Evaluates node (owned) and answers its printed value, or the error text after "error: ".
  std::string Run(Expression* node) {
    // Takes ownership first, so the whole tree is freed on each return path, after the returned
    // string has been built from its value.
    std::unique_ptr<Expression> owner(node);
    ResetRunTimeError();
    node->Calculate();
    // Flags come first: after a failure the value may be missing or left from earlier, so it must
    // not be printed as a result.
    if (node->flags) return "error: " + LastError();
    return node->value ? node->value->name() + std::string(" ") + Printed(*node->value) : "none";
  }
};

XImmediate* IVec(std::vector<int> items) {
  auto* v = new CIVector(int(items.size()));
  for (size_t i = 0; i < items.size(); ++i) v->Elements()[i] = items[i];
  return new XImmediate(v);
}
XImmediate* FVec(std::vector<double> items) {
  auto* v = new CFVector(int(items.size()));
  for (size_t i = 0; i < items.size(); ++i) v->Elements()[i] = items[i];
  return new XImmediate(v);
}
// Each inner list becomes one FVector row of its own length, so uneven rows can be built on
// purpose; an empty outer list gives an Array without rows.
XImmediate* Matrix(std::vector<std::vector<double>> rows) {
  auto* a = new CArray;
  for (const auto& r : rows) {
    auto* v = new CFVector(int(r.size()));
    for (size_t i = 0; i < r.size(); ++i) v->Elements()[i] = r[i];
    a->add(v);
  }
  return new XImmediate(a);
}

// A node that prints as its name; for the printed forms.
struct NamedOperand : Expression {
  // Keeps the pointer, not a copy of the text, so the name must outlive the node; string literals
  // do.
  explicit NamedOperand(const char* n) : name(n) {}
  void print(std::ostream& out) const override { out << name; }
  const char* name;
};

// Evaluates its children in order and yields a copy of the last one's value.
struct Sequence : Expression {
  // Evaluates no child itself: it relies on the children's values being in place when it runs. At
  // least one child is needed, since the last is found at count - 1.
  void Calc() override {
    // Frees the result of the previous evaluation. The new one is a copy, so this node and its
    // child each have a value of their own to free.
    delete value;
    value = ChildValue(count - 1) ? ChildValue(count - 1)->copy() : nullptr;
  }
};

// Yields TRUE and counts its evaluations.
struct CountingTrue : Expression {
  int runs = 0;
  void Calc() override {
    ++runs;
    // Created on the first run only and kept afterwards, while the counter above still rises on
    // each run.
    if (!value) value = new CBool(1);
  }
};

const double kNaN = std::nan("");
const char* kWrongTypes = "error: Wrong types for binary arithmetic operation!";
const char* kNilTypes = "error: Wrong types (NIL) for binary arithmetic operation!";

}  // namespace

// Number arithmetic stays in 32-bit integers: 7/2 is 3 and -7/2 is -3, cut toward zero, and
// 65536*65536 = 2^32 wraps to 0. One Real operand makes the result Real, so 7/2.0 is 3.5. Unary
// minus also reverses a String and negates a Bool.
TEST_F(Operators, ScalarArithmetic) {
  // The nodes are raw pointers that Run deletes, so each case can be evaluated only once.
  struct Case {
    Expression* node;
    std::string expected;
  } cases[] = {
      {new XAr2(Num(7), '/', Num(2)), "Number 3"},
      {new XAr2(Num(7), '/', Real(2.0)), "Real 3.5"},
      {new XAr2(Num(-7), '/', Num(2)), "Number -3"},
      {new XAr2(Num(3), '*', Num(4)), "Number 12"},
      {new XAr2(Real(1.5), '-', Num(2)), "Real -0.5"},
      {new XAr2(Num(INT_MAX), '+', Num(1)), "Number -2147483648"},
      {new XAr2(Num(INT_MIN), '/', Num(-1)), "Number -2147483648"},
      {new XAr2(Num(65536), '*', Num(65536)), "Number 0"},
      {new XAr2(Num(6), '/', Num(0)), "Number 0"},
      {new XAr2(Real(6), '/', Real(0.0)), "Real 0"},
      {new XAr2(Str("ab"), '+', Str("cd")), "String abcd"},
      {new XAr2(Str("ab"), '-', Str("cd")), kWrongTypes},
      {new XAr2(Str("ab"), '+', Num(1)), kWrongTypes},
      {new XAr2(Num(1), '+', Str("ab")), kWrongTypes},
      {new XAr2(Bool(true), '+', Bool(true)), kWrongTypes},
      {new XAr2(Nil(), '+', Num(1)), kNilTypes},
      {new XAr2(Num(1), '*', Nil()), kNilTypes},
      {new XAr1('-', Str("abc")), "String cba"},
      {new XAr1('-', Bool(true)), "Bool FALSE"},
      {new XAr1('-', Num(INT_MIN)), "Number -2147483648"},
      {new XAr1('+', Real(2.5)), "Real 2.5"},
      {new XAr1('+', Str("a")), "error: Wrong type for unary arithmetic operation: String"},
      {new XAr1('-', Nil()), "error: Wrong type (NIL) for unary arithmetic operation"},
  };
  for (Case& c : cases) EXPECT_EQ(Run(c.node), c.expected);
}

// Vector results take the shorter length: [1,2,3] + [10,20] gives [11,22]. With an IVector, a Real
// operand is first cut to an integer, so 1.5 acts as 1 and [5,7] stays as it is, 0.5 acts as 0 and
// the division yields zeros, and 1e300 is clamped to 2147483647. Matrices need equal row counts,
// and a Number may stand only on their right.
TEST_F(Operators, VectorAndMatrixArithmetic) {
  struct Case {
    Expression* node;
    std::string expected;
  } cases[] = {
      {new XAr2(IVec({1, 2, 3}), '+', IVec({10, 20})), "IVector [11, 22] "},
      {new XAr2(IVec({6, 7}), '/', IVec({4, 0})), "IVector [1, 0] "},
      {new XAr2(IVec({5, 7}), '*', Real(1.5)), "IVector [5, 7] "},
      {new XAr2(IVec({5, 7}), '/', Real(0.5)), "IVector [0, 0] "},
      {new XAr2(Num(20), '/', IVec({3, 0})), "IVector [6, 0] "},
      {new XAr2(IVec({1}), '*', Real(1e300)), "IVector [2147483647] "},
      {new XAr2(Num(10), '-', FVec({1, 2})), "FVector [9, 8] "},
      {new XAr2(FVec({1, 2}), '-', Num(10)), "FVector [-9, -8] "},
      {new XAr2(Num(1), '/', FVec({2, 0})), "FVector [0.5, 0] "},
      {new XAr2(FVec({1, 2, 3}), '*', FVec({2, 2})), "FVector [2, 4] "},
      {new XAr2(IVec({1}), '+', FVec({1})), kWrongTypes},
      {new XAr1('-', FVec({1, -2})), "FVector [-1, 2] "},
      {new XAr2(Matrix({{1, 2}, {3, 4}}), '*', Num(2)), "Array {[2, 4] ,[6, 8] }"},
      {new XAr2(Matrix({{1, 2}, {3, 4}}), '-', Matrix({{1, 1}, {1, 1}})),
       "Array {[0, 1] ,[2, 3] }"},
      {new XAr2(Matrix({{1, 2}, {3, 4}}), '+', Matrix({{1, 1}})),
       "error: Arithmetic operation error (Matrix). Arrays have not NOT the same size"},
      // A shorter right row is never read past its end: the missing elements stay 0.
      {new XAr2(Matrix({{1, 2, 3}}), '+', Matrix({{10}})), "Array {[11, 0, 0] }"},
      {new XAr2(Matrix({{1, 2}}), '/', Matrix({{0, 4}})), "Array {[0, 0.5] }"},
      {new XAr2(Matrix({}), '*', Num(2)), "Array {}"},
      {new XAr2(Num(2), '*', Matrix({{1}})), kWrongTypes},
      {new XAr2(Matrix({{1}}), '*', FVec({1})), kWrongTypes},
  };
  for (Case& c : cases) EXPECT_EQ(Run(c.node), c.expected);

  // An Array counts as a matrix only if its elements are FVectors; a plain Number as element must
  // give the error, not be read as a row.
  auto* numbers = new CArray;
  numbers->add(new CLong(1));
  EXPECT_EQ(Run(new XAr2(new XImmediate(numbers), '*', Num(2))),
            "error: Arithmetic operation error (Matrix). Arrays are not NOT FVector");
}

// Division by zero is no error and yields 0 or 0.0, also when the same node gave another
// result before (not that stale result).
TEST_F(Operators, DivisionByZeroYieldsZeroNotAnEarlierResult) {
  // The pointer is kept so that the operand's value can be changed in place between two
  // evaluations of the same node.
  auto* divisor = Num(3);
  XAr2 node(Num(6), '/', divisor);
  node.Calculate();
  EXPECT_EQ(Printed(*node.value), "2");
  *static_cast<CLong*>(divisor->value) = 0;
  // The node still holds 2 from 6/3 here; skipping the division without storing a new result would
  // show that 2 again.
  node.Calculate();
  EXPECT_EQ(node.flags, 0);
  EXPECT_EQ(Printed(*node.value), "0");

  auto* realDivisor = Real(4.0);
  XAr2 real(Real(6.0), '/', realDivisor);
  real.Calculate();
  EXPECT_DOUBLE_EQ(static_cast<const CDouble*>(real.value)->value(), 1.5);
  *static_cast<CDouble*>(realDivisor->value) = 0.0;
  real.Calculate();
  EXPECT_EQ(real.flags, 0);
  EXPECT_EQ(static_cast<const CDouble*>(real.value)->value(), 0.0);
}

// In the operator codes '{' means <=, '}' means >= and '~' means !=. With NaN only '~' is TRUE.
// Strings can be compared by '=' and '~', with letter case counting, but not ordered; Bools accept
// '=' but not '~'. Mixed kinds are an error except Number with Real, and even NIL = NIL fails.
TEST_F(Operators, LogicAndComparisons) {
  struct Case {
    Expression* node;
    std::string expected;
  } cases[] = {
      {new XBool1(Bool(false)), "Bool TRUE"},
      {new XBool1(Num(1)), "error: Wrong type for boolean operation: Number"},
      {new XBool2(Bool(true), '&', Bool(false)), "Bool FALSE"},
      {new XBool2(Bool(true), '|', Bool(false)), "Bool TRUE"},
      {new XBool2(Bool(true), '&', Num(1)), "error: Wrong types for boolean operations!"},
      {new XComparison(Num(1), '<', Real(2.5)), "Bool TRUE"},
      {new XComparison(Num(3), '{', Num(3)), "Bool TRUE"},
      {new XComparison(Num(-1), '}', Num(0)), "Bool FALSE"},
      {new XComparison(Num(1), '=', Real(1.0)), "Bool TRUE"},
      {new XComparison(Real(0.0), '=', Real(-0.0)), "Bool TRUE"},
      {new XComparison(Real(kNaN), '=', Real(kNaN)), "Bool FALSE"},
      {new XComparison(Real(kNaN), '~', Num(1)), "Bool TRUE"},
      {new XComparison(Real(kNaN), '{', Num(1)), "Bool FALSE"},
      {new XComparison(Str("a"), '<', Str("b")), "error: Comparaison Error - "},
      {new XComparison(Str("a"), '~', Str("ab")), "Bool TRUE"},
      {new XComparison(Str("x"), '=', Str("x")), "Bool TRUE"},
      {new XComparison(Str("x"), '=', Str("X")), "Bool FALSE"},
      {new XComparison(Bool(true), '=', Bool(true)), "Bool TRUE"},
      {new XComparison(Bool(true), '~', Bool(true)), "error: Comparaison Error - "},
      {new XComparison(FVec({1, 2}), '=', FVec({1, 2})), "Bool TRUE"},
      {new XComparison(Str("1"), '=', Num(1)), "error: Comparaison Error - "},
      {new XComparison(Nil(), '=', Nil()), kNilTypes},
  };
  for (Case& c : cases) EXPECT_EQ(Run(c.node), c.expected);
}

// One node over two variables evaluated again and again while the variables change kind: each
// result is the one a node evaluated for the first time gives, whatever its earlier results
// (the usual case of Numbers and Reals is taken without the node's general work, and must step
// aside for the others).
TEST_F(Operators, ANodeOverVariablesFollowsItsOperandsFromKindToKind) {
  Var a("a", 0);
  Var b("b", 0);
  // Frees the old value and hands the new one to the variable, so a pointer passed here must not
  // be used for another variable.
  auto set = [](Var& v, CType* value) {
    delete v.value;
    v.value = value;
  };
  // For INT_MIN and 1 the difference wraps to 2147483647 while '<' must still be TRUE, so a
  // comparison derived from the sign of the difference would fail.
  struct Step {
    CType* a;
    CType* b;
    std::string difference;  // a - b
    std::string less;        // a < b
  } steps[] = {
      {new CLong(7), new CLong(2), "Number 5", "Bool FALSE"},
      {new CLong(2), new CLong(7), "Number -5", "Bool TRUE"},
      {new CDouble(2.5), new CLong(1), "Real 1.5", "Bool FALSE"},
      {new CLong(1), new CDouble(2.5), "Real -1.5", "Bool TRUE"},
      {new CLong(INT_MIN), new CLong(1), "Number 2147483647", "Bool TRUE"},
      {new CString("x"), new CLong(1), kWrongTypes, "error: Comparaison Error - "},
      {new CNil(), new CLong(1), kNilTypes, kNilTypes},
      {new CBool(1), new CBool(0), kWrongTypes, "error: Comparaison Error - "},
      {new CDouble(kNaN), new CDouble(1.0), "Real nan", "Bool FALSE"},
      {new CLong(4), new CLong(4), "Number 0", "Bool FALSE"},
  };
  // Both nodes are built once, outside the loop, so each step starts with the result or error the
  // previous step left in them.
  XAr2 difference(new XVariable(&a), '-', new XVariable(&b));
  XComparison less(new XVariable(&a), '<', new XVariable(&b));
  // Works like Run but only borrows the node, which has to survive for the next step. A step after
  // a failing one expects a value, so evaluation must also clear the node's old flags.
  auto run = [this](Expression& node) {
    ResetRunTimeError();
    node.Calculate();
    if (node.flags) return "error: " + LastError();
    return node.value->name() + std::string(" ") + Printed(*node.value);
  };
  for (const Step& step : steps) {
    set(a, step.a);
    set(b, step.b);
    // Printed after both variables are set, so a failing step is named by its operands.
    SCOPED_TRACE(Printed(*a.value) + " and " + Printed(*b.value));
    EXPECT_EQ(run(difference), step.difference);
    EXPECT_EQ(run(less), step.less);
  }
  // Division by zero yields 0 through either way of computing it.
  set(a, new CLong(9));
  set(b, new CLong(0));
  XAr2 quotient(new XVariable(&a), '/', new XVariable(&b));
  EXPECT_EQ(run(quotient), "Number 0");
  // The second evaluation differs from the first in that the node now has an earlier result to
  // deal with.
  EXPECT_EQ(run(quotient), "Number 0");
  set(b, new CLong(-1));
  EXPECT_EQ(run(quotient), "Number -9");
}

// FALSE on the left already settles the AND, yet the right operand must run once: there is no
// short circuit, so side effects on the right still happen.
TEST_F(Operators, AndOrEvaluateBothOperands) {
  auto* right = new CountingTrue;
  XBool2 node(Bool(false), '&', right);
  node.Calculate();
  EXPECT_EQ(right->runs, 1);
  EXPECT_EQ(Printed(*node.value), "FALSE");
}

// Parentheses are not stored but printed where the inner operator binds more loosely than the
// outer one: a sum inside a product gets them, a product inside a sum does not.
TEST_F(Operators, PrintedForms) {
  auto text = [](Expression* node) {
    std::unique_ptr<Expression> owner(node);
    return PrintedNode(*node);
  };
  EXPECT_EQ(text(new XComparison(new NamedOperand("a"), '~', new NamedOperand("b"))), "a!=b");
  EXPECT_EQ(text(new XComparison(new NamedOperand("a"), '}', new NamedOperand("b"))), "a>=b");
  EXPECT_EQ(text(new XBool2(new NamedOperand("a"), '&', new NamedOperand("b"))), "a AND b");
  EXPECT_EQ(text(new XBool1(new NamedOperand("a"))), "!a");
  EXPECT_EQ(text(new XAr2(new XAr2(new NamedOperand("a"), '+', new NamedOperand("b")), '*', new NamedOperand("c"))),
            "(a+b)*c");
  EXPECT_EQ(text(new XAr2(new NamedOperand("a"), '+', new XAr2(new NamedOperand("b"), '*', new NamedOperand("c")))),
            "a+b*c");
  EXPECT_EQ(text(new XAr1('-', new XAr2(new NamedOperand("a"), '+', new NamedOperand("b")))), "-(a+b)");
  EXPECT_EQ(text(new XBool2(new XBool2(new NamedOperand("a"), '|', new NamedOperand("b")), '&',
                            new XComparison(new NamedOperand("c"), '<', new NamedOperand("d")))),
            "(a OR b) AND c<d");
}

// The left operand is a variable's own value (or an Array element); a call in the right
// operand replaces that variable. The left value must still be readable.
TEST_F(Operators, LeftOperandSurvivesAReassignmentInTheRightOne) {
  Var v("v", 0);
  delete v.value;
  v.value = new CString("ab");
  // A variable node with a child added assigns that child's value when evaluated; without one it
  // just reads the variable.
  auto* assign = new XVariable(&v);
  assign->Add(Str("zz"));
  // Assigns "zz" to v and then yields "cd", so the join must give "ab" + "cd" although v no longer
  // holds "ab".
  auto* right = new Sequence;
  right->Add(assign)->Add(Str("cd"));
  XAr2 join(new XVariable(&v), '+', right);
  join.Calculate();
  ASSERT_EQ(join.flags, 0);
  EXPECT_EQ(Printed(*join.value), "abcd");
  EXPECT_EQ(Printed(*v.value), "zz");

  Var a("a", 0);
  delete a.value;
  a.value = new CArray;
  static_cast<CArray*>(a.value)->add(new CString("el"));
  auto* container = new XVariable(&a);
  // Reads an element of whatever value the container node has at that moment, here index 0, the
  // first one.
  auto* element = new XVariable(container, &container->value);
  element->Add(container)->Add(Num(0));
  // Overwrites the variable with the Number 0, which removes the Array and with it the "el"
  // already taken as the left operand.
  auto* clear = new XVariable(&a);
  clear->Add(Num(0));
  auto* right2 = new Sequence;
  right2->Add(clear)->Add(Str("!"));
  XAr2 join2(element, '+', right2);
  join2.Calculate();
  ASSERT_EQ(join2.flags, 0);
  EXPECT_EQ(Printed(*join2.value), "el!");
  join2.Calculate();  // the element is gone now: a Number cannot be indexed
  EXPECT_EQ(join2.flags, kFlagError);
}
