// XBlock: a statement block with the variables, constants, functions and structure types
// declared in it. Its statements are its children, in source order. A block does not reset its
// variables when it is entered again: a variable declared without initial value keeps what it
// held the last time the block ran.
#pragma once

#include "script/tree/Expression.h"

class ZELT_API XBlock : public Expression {
 public:
  XBlock();

  // BEGIN, the declarations, the statements, END.
  void print(std::ostream& out) const override;
  int AutoSpace() const override { return 1; }
  XBlock* xblock() override { return this; }
  // The block's own value, then each variable's value (first to last), left without value.
  void Push() override;
  // The mirror image: variables last to first, then the block's own value.
  void Pop() override;
  // Asks each declared function first, then the base rule.
  Expression* LocateError(int mask) override;
  // The protocol of Expression::Calculate: a block never reads its statements' values, so
  // nothing is pinned while they run.
  void Calculate() override;

  LexList vars;     // LexVar entries, in declaration order
  LexList funcs;    // LexFunc entries (the root block only)
  LexList structs;  // LexStruct entries

 private:
  // Calculate once it is known that no debugger steps through the statements.
  void RunStatements();
};

// Writes the statements of a block or branch: each on its own line after its indentation
// (unless it indents itself), followed by ";".
void PrintStatements(std::ostream& out, const Expression& list);
// Writes one statement or branch: its indentation unless it writes its own, then its text.
void PrintIndented(std::ostream& out, const Expression& node);
