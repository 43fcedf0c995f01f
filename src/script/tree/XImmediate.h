// Constant nodes: a literal of the script, and the ENDL and TAB constants. A constant owns its
// value from construction on and is never changed by evaluation.
#pragma once

#include "script/tree/Expression.h"

class ZELT_API XImmediate : public Expression {
 public:
  // Takes ownership of v.
  explicit XImmediate(CType* v);

  // The value, between single quotes when it is a String.
  void print(std::ostream& out) const override;
  // Nothing to evaluate, nothing to save for recursion.
  void Push() override {}
  void Pop() override {}
  void Calculate() override {}

 protected:
  void Calc() override {}
};

// The ENDL constant: a String holding one line feed.
class ZELT_API XEndl : public XImmediate {
 public:
  XEndl();
  void print(std::ostream& out) const override;
};

// A TAB constant: a String holding one tab character.
class ZELT_API XTab : public XImmediate {
 public:
  XTab();
  void print(std::ostream& out) const override;
};
