// PRINT (XEcho) and the array literal {e1, e2, ...} (XSet); their items are their children.
#pragma once

#include "script/tree/Expression.h"

// Room of the text of one PRINT item.
constexpr int kEchoBufferSize = 20480;

class ZELT_API XEcho : public Expression {
 public:
  XEcho();

  // "PRINT " and the items separated by ",".
  void print(std::ostream& out) const override;

  // Lets the GUI process its pending events after each PRINT. The default does so only while
  // an event loop runs (a console runner has none); a GUI host may install a safe yield that
  // disables its windows meanwhile.
  static void (*Yield)();

 protected:
  // Writes each item's text to the standard output stream, back to back, nothing added.
  void Calc() override;
};

class ZELT_API XSet : public Expression {
 public:
  XSet();

  // "{", the items separated by ",", "}".
  void print(std::ostream& out) const override;
  // An array literal is always passed by value: -1.
  int xref(int m) override;
  // 1 when the current value of one of the (evaluated) items equals v.
  int Contains(const CType* v) const;

 protected:
  // The same Array is refilled in place while the number of items matches.
  void Calc() override;
};
