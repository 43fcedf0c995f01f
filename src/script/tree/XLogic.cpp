/*
 * Evaluates the logical and comparison nodes. Each Calc sets its position, reads the values its
 * children already hold and checks their type codes, then either reports through Fail or stores a
 * Bool through SetBoolResult. A null child value counts as Nil, so the type checks turn it away
 * before it is dereferenced.
 */
#include <wx/intl.h>

#include "platform/Text8.h"
#include "script/RunTimeError.h"
#include "script/values/ValueReuse.h"
#include "script/values/Values.h"
#include "script/tree/OperatorKernels.h"
#include "script/tree/XOperators.h"

using operator_kernels::Compare;

namespace {

int TypeOf(const CType* v) {
  return v ? v->GetTypeCode() : kTypeNil;
}

// The cast is unchecked: callers first make sure that v has type code kTypeBool.
bool Truth(const CType* v) {
  return int(*static_cast<const CBool*>(v)) != 0;
}

}  // namespace

XBool1::XBool1(Expression* operand) : XAr1('!', operand) {
  nodeType = kNodeBool1;
}

void XBool1::Calc() {
  SetPosition();
  const CType* src = ChildValue(0);
  if (TypeOf(src) != kTypeBool)
    return Fail(wxString::Format(wxGetTranslation("Wrong type for boolean operation: %s"),
                                 platform::ToWx(src ? src->name() : "Nil")));
  SetBoolResult(value, Truth(src) ? 0 : 1);
}

XBool2::XBool2(Expression* left, char op, Expression* right) : XAr2(left, op, right) {
  nodeType = kNodeBool2;
}

int XBool2::range() const {
  switch (sign) {
    case '&':
      return 3;
    case '|':
      return 2;
    case 'i':
      return 1;
    default:
      return 0;
  }
}

void XBool2::Calc() {
  SetPosition();
  const CType* l = ChildValue(0);
  const CType* r = ChildValue(1);
  if (TypeOf(l) != kTypeBool || TypeOf(r) != kTypeBool)
    return Fail("Wrong types for boolean operations!");
  const bool a = Truth(l);
  const bool b = Truth(r);
  bool result = false;
  switch (sign) {
    case '&':
      result = a && b;
      break;
    case '|':
      result = a || b;
      break;
    case '=':
      result = a == b;
      break;
    case '~':
      result = a != b;
      break;
  }
  SetBoolResult(value, result ? 1 : 0);
}

XComparison::XComparison(Expression* left, char op, Expression* right) : XAr2(left, op, right) {
  nodeType = kNodeComparison;
}

void XComparison::Calc() {
  SetPosition();
  const CType* l = ChildValue(0);
  const CType* r = ChildValue(1);
  const int lt = TypeOf(l);
  const int rt = TypeOf(r);
  if (lt == kTypeNil || rt == kTypeNil)
    return Fail("Wrong types (NIL) for binary arithmetic operation!");
  bool result = false;
  bool done = false;
  // Two Numbers compare as 32-bit integers; as soon as one side is a Real, both go through
  // ScalarValue.
  if (lt == kTypeNumber && rt == kTypeNumber) {
    done = Compare(sign, int32_t(*static_cast<const CLong*>(l)),
                   int32_t(*static_cast<const CLong*>(r)), result);
  } else if ((lt == kTypeNumber || lt == kTypeReal) && (rt == kTypeNumber || rt == kTypeReal)) {
    done = Compare(sign, ScalarValue(l, lt), ScalarValue(r, rt), result);
  } else if (lt == rt && (lt == kTypeString || lt == kTypeBool || lt == kTypeIVector ||
                          lt == kTypeFVector || lt == kTypeArray)) {
    // Values of the same non-numeric kind have no order here: '=' works for all five kinds and '~'
    // for Strings alone. Another sign leaves done false and ends in the error below.
    if (sign == '=') {
      result = l->compare(*r) == 0;
      done = true;
    } else if (sign == '~' && lt == kTypeString) {
      result = l->compare(*r) != 0;
      done = true;
    }
  }
  if (!done) {
    // A node that fails on its first evaluation still gets a Bool; a value from an earlier pass
    // stays as it is.
    if (!value) value = new CBool(0);
    return Fail("Comparaison Error - ");
  }
  SetBoolResult(value, result ? 1 : 0);
}
