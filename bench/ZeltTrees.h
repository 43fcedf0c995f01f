// Builders of Zelt expression trees shared by the engine benchmarks: the nodes the grammar would
// make for declarations, reads, assignments, constants, arithmetic and counted loops.
#pragma once

#include "script/values/Values.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XControl.h"
#include "script/tree/XImmediate.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

namespace zelt_bench {

inline Var* Declare(XBlock& block, const char* name) {
  auto* v = new Var(name, 0);
  block.vars.Add(new LexVar(name, 301, v));
  return v;
}
inline Expression* Read(Var* v) {
  return new XVariable(v);
}
inline Expression* Assign(Var* v, Expression* e) {
  auto* node = new XVariable(v);
  node->Add(e);
  return node;
}
inline Expression* Num(int v) {
  return new XImmediate(new CLong(v));
}
inline Expression* Real(double v) {
  return new XImmediate(new CDouble(v));
}
inline Expression* Op(Expression* l, char op, Expression* r) {
  return new XAr2(l, op, r);
}

}  // namespace zelt_bench
