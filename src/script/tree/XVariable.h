// XVariable: reads or writes one storage place: a variable (read, or assignment with one child)
// or an element or field of a container (children: container, index, and the value to assign).
//
// A read or an assignment exposes the variable's own value object and an Array element access
// the element object itself: the node refers to them and never releases them. An element of a
// String, FVector or IVector is exposed as a new value that the node owns.
#pragma once

#include "script/tree/Expression.h"

class Var;

class ZELT_API XVariable : public Expression {
 public:
  explicit XVariable(Var* v);
  // An element or field access: container is the container's node, slot its value member.
  XVariable(PrintObj* container, CType** slot);
  ~XVariable() override;

  // "VAR " and the print of what the node is bound to.
  void print(std::ostream& out) const override;
  // Sets the by-reference marker when m >= 0; answers it.
  int xref(int m) override;
  // The borrowed value is forgotten, never released, around the save and restore.
  void Push() override;
  void Pop() override;
  // Without children: takes the variable's current value and nothing else.
  void Calculate() override;

  // A plain read (no children, nothing owned) takes the variable's current value and nothing
  // else, as Calculate does: false, and nothing done, for any other access.
  bool ReadPlain() {
    if (count != 0 || owns_) return false;
    value = slot ? *slot : nullptr;
    return true;
  }
  // Whether the node owns its value (an element of a String or a vector).
  bool OwnsValue() const { return owns_; }
  // Drops the node's reference to its value when that value lives inside released (which its
  // owner is about to release), so that nothing reads it afterwards.
  void ForgetIfInside(const CType* released);

  PrintObj* var;
  CType** slot;
  int ref = 0;

 protected:
  void Calc() override;

 private:
  // Calculate for an owned value, an assignment or an element access.
  void CalculateAccess();
  void Assign();
  void Element();
  void ArrayElement(CType* container, const CType* index);
  void StringElement(CType* container, int position);
  void FVectorElement(CType* container, int position);
  void IVectorElement(CType* container, int position);
  // Replaces the node's value by v, which the node owns from now on.
  void Own(CType* v);
  void Borrow(CType* v);
  void Fail(const wxString& message);

  const char* name_ = nullptr;  // the variable's name, for the values assigned to it
  bool owns_ = false;
};
