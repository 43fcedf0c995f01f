// Hand-built expression trees for the engine's tests: probe nodes that count their own work or
// raise a flag, and shorthands for constants.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

#include "script/tree/Expression.h"
#include "script/values/Values.h"
#include "script/tree/XImmediate.h"
#include "script/tree/XVariable.h"

namespace zelt_test {

// Counts how often its own work ran; raises `raise` from Calc when non-zero.
class ProbeNode : public Expression {
 public:
  explicit ProbeNode(int raise = 0, int op = 7) : raise_(raise), op_(op) {}
  int op() const override { return op_; }
  void print(std::ostream& out) const override { out << "p" << op_; }
  int calls = 0;

 protected:
  void Calc() override {
    ++calls;
    Expression::Calc();
    flags = raise_;
  }

 private:
  int raise_;
  int op_;
};

// The assignment v = e.
inline XVariable* Assign(Var* v, Expression* e) {
  auto* node = new XVariable(v);
  node->Add(e);
  return node;
}

// An Array of the given Numbers.
inline CArray* Numbers(std::initializer_list<int> values) {
  auto* a = new CArray;
  for (int v : values) a->add(new CLong(v));
  return a;
}

inline XImmediate* Num(int v) {
  return new XImmediate(new CLong(v));
}
inline XImmediate* Real(double v) {
  return new XImmediate(new CDouble(v));
}
inline XImmediate* Str(const char* v) {
  return new XImmediate(new CString(v));
}
inline XImmediate* Bool(bool v) {
  return new XImmediate(new CBool(v ? 1 : 0));
}
inline XImmediate* Nil() {
  return new XImmediate(new CNil());
}

inline std::string PrintedNode(const PrintObj& node) {
  std::ostringstream out;
  node.print(out);
  return out.str();
}

}  // namespace zelt_test
