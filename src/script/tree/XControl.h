// Control-flow nodes: IF (XConditional), the loops (XWhile: WHILE and both FOR forms), LOOP
// (XLoop), EXIT (XBreak) and RETURN (XReturn). The branches of an IF and the parts of a loop
// are owned by the node but are not children: the node evaluates them itself and passes their
// flags on. A loop consumes EXIT and lets LOOP end a pass early; RETURN climbs to the call.
#pragma once

#include "script/tree/Expression.h"

class ZELT_API XConditional : public Expression {
 public:
  // The condition becomes the only child; elseBranch may be null.
  XConditional(Expression* cond, Expression* thenBranch, Expression* elseBranch);
  ~XConditional() override;

  void print(std::ostream& out) const override;
  int AutoSpace() const override { return 1; }
  void Recursion(Operation op, int pre, int stop) override;
  // The protocol of Expression::Calculate written out for the condition.
  void Calculate() override;

  Expression* thenBranch;
  Expression* elseBranch;

 protected:
  void Calc() override;

 private:
  // Calc: the condition's truth picks the branch that runs.
  void TakeBranch();
};

class ZELT_API XWhile : public Expression {
 public:
  // step may be null (a WHILE loop).
  XWhile(Expression* cond, Expression* body, Expression* step);
  ~XWhile() override;

  // WHILE and its condition, or for a counted loop FOR, the variable, the limit and the step.
  void print(std::ostream& out) const override;
  int AutoSpace() const override { return 1; }
  void Recursion(Operation op, int pre, int stop) override;
  // Clears the flags and runs the loop: the parts are not children.
  void Calculate() override;

  Expression* cond;
  Expression* body;
  Expression* step;

 protected:
  void Calc() override;

 private:
  // Whether the parts have the shapes of a counted FOR loop, so that they can be printed so.
  bool IsCounted() const;
};

// LOOP: ends the pass of the innermost loop (flag 2).
class ZELT_API XLoop : public Expression {
 public:
  XLoop();
  void print(std::ostream& out) const override;
  void Push() override {}
  void Pop() override {}

 protected:
  void Calc() override;
};

// EXIT: leaves the innermost loop (flag 8).
class ZELT_API XBreak : public Expression {
 public:
  XBreak();
  void print(std::ostream& out) const override;
  void Push() override {}
  void Pop() override {}

 protected:
  void Calc() override;
};

// RETURN, with or without a value: leaves the function (flag 4) and hands it the value.
class ZELT_API XReturn : public Expression {
 public:
  XReturn();
  explicit XReturn(Expression* e);

  void print(std::ostream& out) const override;
  // Flag 0x40 when the RETURN does not fit its function (a value in a PROCEDURE, none in a
  // FUNCTION) or stands outside any function.
  void Link() override;
  // The protocol of Expression::Calculate written out for the value.
  void Calculate() override;

 protected:
  void Calc() override;

 private:
  // The function the RETURN stands in, as the last Link found it (null before any).
  XFunction* function_ = nullptr;
};
