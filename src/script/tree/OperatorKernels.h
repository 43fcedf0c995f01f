// The arithmetic and comparisons of the operator nodes (XOperators.h) on plain numbers, and
// their usual case on values: two Numbers or Reals into a result that keeps its kind, which the
// nodes take without the dispatch of their Calc. A node picks the kernel of its operator once
// (Kernel), so that the operator is not looked at again on every evaluation.
#pragma once

#include <cstdint>

#include "script/values/CScalars.h"
#include "script/values/ValueReuse.h"

namespace operator_kernels {

inline bool IsScalar(int t) {
  return t == kTypeNumber || t == kTypeReal;
}

inline bool IsArithmetic(char op) {
  return op == '+' || op == '-' || op == '*' || op == '/';
}

// 32-bit integer arithmetic that wraps around; division by zero fails (the caller yields 0) and
// the most negative integer divided by -1 gives itself.
inline bool IntOp(char op, int32_t a, int32_t b, int32_t& result) {
  switch (op) {
    case '+':
      result = int32_t(uint32_t(a) + uint32_t(b));
      return true;
    case '-':
      result = int32_t(uint32_t(a) - uint32_t(b));
      return true;
    case '*':
      result = int32_t(uint32_t(a) * uint32_t(b));
      return true;
    case '/':
      if (b == 0) return false;
      result = b == -1 ? int32_t(0u - uint32_t(a)) : a / b;
      return true;
    default:
      return false;
  }
}

inline bool RealOp(char op, double a, double b, double& result) {
  switch (op) {
    case '+':
      result = a + b;
      return true;
    case '-':
      result = a - b;
      return true;
    case '*':
      result = a * b;
      return true;
    case '/':
      if (b == 0.0) return false;
      result = a / b;
      return true;
    default:
      return false;
  }
}

// op is one of '<', '>', '=', '~' (not equal), '}' (at least), '{' (at most); false for another.
template <typename T>
bool Compare(char op, T a, T b, bool& result) {
  switch (op) {
    case '<':
      result = a < b;
      return true;
    case '>':
      result = a > b;
      return true;
    case '=':
      result = a == b;
      return true;
    case '~':
      result = a != b;  // true for a NaN operand, as it must be
      return true;
    case '}':
      result = a >= b;
      return true;
    case '{':
      result = a <= b;
      return true;
    default:
      return false;
  }
}

// What an arithmetic node's Calc makes of two Numbers or Reals l and r, written into its result
// value when that already has the result's kind: false, and nothing done, in any other case.
inline bool ArithmeticInPlace(CType* value, char op, const CType* l, const CType* r) {
  if (!l || !r || !value) return false;
  const int lt = l->GetTypeCode();
  const int rt = r->GetTypeCode();
  const int vt = value->GetTypeCode();
  if (lt == kTypeNumber && rt == kTypeNumber) {
    int32_t result = 0;
    if (vt != kTypeNumber || !IsArithmetic(op)) return false;
    // Division by zero is no error and yields 0.
    if (!IntOp(op, int32_t(*static_cast<const CLong*>(l)), int32_t(*static_cast<const CLong*>(r)),
               result))
      result = 0;
    *static_cast<CLong*>(value) = result;
    return true;
  }
  if (!IsScalar(lt) || !IsScalar(rt) || vt != kTypeReal || !IsArithmetic(op)) return false;
  double result = 0.0;
  if (!RealOp(op, ScalarValue(l, lt), ScalarValue(r, rt), result)) result = 0.0;
  *static_cast<CDouble*>(value) = result;
  return true;
}

// What a comparison node's Calc makes of two Numbers or Reals, written into its Bool result:
// false, and nothing done, in any other case.
inline bool ComparisonInPlace(CType* value, char op, const CType* l, const CType* r) {
  if (!l || !r || !value || value->GetTypeCode() != kTypeBool) return false;
  const int lt = l->GetTypeCode();
  const int rt = r->GetTypeCode();
  bool result = false;
  if (lt == kTypeNumber && rt == kTypeNumber) {
    if (!Compare(op, int32_t(*static_cast<const CLong*>(l)), int32_t(*static_cast<const CLong*>(r)),
                 result))
      return false;
  } else if (IsScalar(lt) && IsScalar(rt)) {
    if (!Compare(op, ScalarValue(l, lt), ScalarValue(r, rt), result)) return false;
  } else {
    return false;
  }
  *static_cast<CBool*>(value) = result ? 1 : 0;
  return true;
}

// The usual case of one node kind and operator: the result written into value, as the node's
// Calc would, or false with nothing done. Picked once per node by KernelFor.
using Kernel = bool (*)(CType* value, const CType* l, const CType* r);

template <char Op>
bool NumbersOrReals(CType* value, const CType* l, const CType* r) {
  if (l && r && value && l->GetTypeCode() == kTypeNumber && r->GetTypeCode() == kTypeNumber &&
      value->GetTypeCode() == kTypeNumber) {
    int32_t result = 0;
    if (!IntOp(Op, int32_t(*static_cast<const CLong*>(l)), int32_t(*static_cast<const CLong*>(r)),
               result))
      result = 0;
    *static_cast<CLong*>(value) = result;
    return true;
  }
  return ArithmeticInPlace(value, Op, l, r);
}

template <char Op>
bool ComparedNumbersOrReals(CType* value, const CType* l, const CType* r) {
  if (l && r && value && l->GetTypeCode() == kTypeNumber && r->GetTypeCode() == kTypeNumber &&
      value->GetTypeCode() == kTypeBool) {
    bool result = false;
    Compare(Op, int32_t(*static_cast<const CLong*>(l)), int32_t(*static_cast<const CLong*>(r)),
            result);
    *static_cast<CBool*>(value) = result ? 1 : 0;
    return true;
  }
  return ComparisonInPlace(value, Op, l, r);
}

inline bool NoKernel(CType*, const CType*, const CType*) {
  return false;
}

// The kernel of an arithmetic node (comparison false) or a comparison with operator op.
inline Kernel KernelFor(bool comparison, char op) {
  if (comparison) {
    switch (op) {
      case '<':
        return ComparedNumbersOrReals<'<'>;
      case '>':
        return ComparedNumbersOrReals<'>'>;
      case '=':
        return ComparedNumbersOrReals<'='>;
      case '~':
        return ComparedNumbersOrReals<'~'>;
      case '}':
        return ComparedNumbersOrReals<'}'>;
      case '{':
        return ComparedNumbersOrReals<'{'>;
      default:
        return NoKernel;
    }
  }
  switch (op) {
    case '+':
      return NumbersOrReals<'+'>;
    case '-':
      return NumbersOrReals<'-'>;
    case '*':
      return NumbersOrReals<'*'>;
    case '/':
      return NumbersOrReals<'/'>;
    default:
      return NoKernel;
  }
}

}  // namespace operator_kernels
