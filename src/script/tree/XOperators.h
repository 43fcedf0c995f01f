// Operator nodes: unary plus and minus (XAr1), the four arithmetic operators and String
// concatenation (XAr2), logical NOT (XBool1), AND and OR (XBool2) and the six comparisons
// (XComparison). The operands are the children, evaluated before the node's own work; both
// operands of AND and OR are always evaluated. Each node owns its result value and reuses it
// from one evaluation to the next when it keeps its kind.
#pragma once

#include "script/tree/Expression.h"

class ZELT_API XAr1 : public Expression {
 public:
  // op is '+' or '-'.
  XAr1(char op, Expression* operand);

  // The operator character, then the operand.
  void print(std::ostream& out) const override;
  int op() const override { return 4; }

  char sign;

 protected:
  void Calc() override;
  // Reports message (already translated) as a run-time error and raises the error flag.
  void Fail(const wxString& message);
};

class ZELT_API XAr2 : public Expression {
 public:
  XAr2(Expression* left, char op, Expression* right);

  // Left operand, operator text, right operand.
  void print(std::ostream& out) const override;
  int op() const override { return 3; }
  int range() const override { return sign == '*' || sign == '/' ? 1 : 0; }

  // One family of the arithmetic each, called by Calc for its pair of operand kinds.
  void AddString();
  void ProcessIVector();
  void ProcessFVector();
  void ScalarIc();
  void ScalarFc();
  void ScalarcI();
  void ScalarcF();
  void ProcessArray();
  void ProcessArrayN();

  char sign;

  // The protocol of Expression::Calculate written out for the two operands.
  void Calculate() override;
  // Calculate for two leaf operands once the node has been evaluated before: false, and nothing
  // done, in any other case (Operands.h).
  inline bool CalculateLeaves();

 protected:
  void Calc() override;
  void Fail(const char* message);
  // Calculate when an operand is not a leaf.
  void CalculateOperands();
  // Calc, or the usual case of the node's kind and operator without its dispatch.
  void CombineOperands();

 private:
  void Numbers(int32_t a, int32_t b);
  void Reals(double a, double b);

  // The usual case of this node's kind and operator (OperatorKernels.h), picked at the first
  // evaluation.
  bool (*kernel_)(CType* value, const CType* l, const CType* r) = nullptr;
};

class ZELT_API XBool1 : public XAr1 {
 public:
  explicit XBool1(Expression* operand);
  int op() const override { return 1; }

 protected:
  void Calc() override;
};

class ZELT_API XBool2 : public XAr2 {
 public:
  // op is '&' (AND) or '|' (OR).
  XBool2(Expression* left, char op, Expression* right);
  int op() const override { return 0; }
  int range() const override;

 protected:
  void Calc() override;
};

class ZELT_API XComparison : public XAr2 {
 public:
  // op is one of '<', '>', '=', '~' (not equal), '}' (at least), '{' (at most).
  XComparison(Expression* left, char op, Expression* right);
  int op() const override { return 2; }

 private:
  void Calc() override;
};
