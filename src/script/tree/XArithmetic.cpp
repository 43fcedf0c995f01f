/*
 * Evaluates the unary and binary arithmetic nodes of the script tree and prints them back as
 * source text. A binary node evaluates its left operand, then its right, then tries a cached
 * kernel; what the kernel declines goes to Calc, which picks a routine from the two operand types.
 * Results live in the node's own value, which is reused where its type already fits and otherwise
 * deleted and replaced; operand values are only read. Failures go through Fail, which reports a
 * run-time error and sets the node's flag, so callers must test flags before using value.
 */
#include <wx/intl.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/Text8.h"
#include "script/RunTimeError.h"
#include "script/values/ValueReuse.h"
#include "script/values/Values.h"
#include "script/tree/OperatorKernels.h"
#include "script/tree/Operands.h"

using operator_kernels::IntOp;
using operator_kernels::IsArithmetic;
using operator_kernels::IsScalar;
using operator_kernels::RealOp;

namespace {

int TypeOf(const CType* v) {
  return v ? v->GetTypeCode() : kTypeNil;
}

// The cast is unchecked, so the caller must already know that v is a String, as Calc does before
// AddString. A null buffer reads as empty text.
const char* Text(const CType* v) {
  const char* s = static_cast<const char*>(*static_cast<const CString*>(v));
  return s ? s : "";
}

}  // namespace

XAr1::XAr1(char op, Expression* operand) : Expression(1, operand), sign(op) {
  nodeType = kNodeAr1;
}

void XAr1::print(std::ostream& out) const {
  out << sign;
  printx(out, children[0]);
}

void XAr1::Fail(const wxString& message) {
  RunTimeError(message);
  flags = kFlagError;
}

void XAr1::Calc() {
  SetPosition();
  const CType* src = ChildValue(0);
  const int t = TypeOf(src);
  if (sign == '+') {
    // Unary plus is the identity on numbers.
    if (!IsScalar(t))
      return Fail(
          wxString::Format(wxGetTranslation("Wrong type for unary arithmetic operation: %s"),
                           platform::ToWx(src ? src->name() : "Nil")));
    // Only when the present value cannot take the operand's is it replaced by a copy; either way
    // the node ends with an object of its own, not the operand's.
    if (!AssignInPlace(value, src)) {
      delete value;
      value = src->copy();
    }
    return;
  }
  // Nil replaces the old result before the failure, so a number from an earlier evaluation cannot
  // pass for this one's.
  if (t == kTypeNil) {
    delete value;
    value = new CNil();
    return Fail(wxGetTranslation("Wrong type (NIL) for unary arithmetic operation"));
  }
  // The subtraction is unsigned because negating the smallest int32 would overflow: -2147483648 is
  // 0x80000000, and 0 minus that wraps to 0x80000000, which is -2147483648 again.
  if (value && value->GetTypeCode() == t && t == kTypeNumber) {
    *static_cast<CLong*>(value) = int32_t(0u - uint32_t(int32_t(*static_cast<const CLong*>(src))));
    return;
  }
  if (value && value->GetTypeCode() == t && t == kTypeReal) {
    *static_cast<CDouble*>(value) = -double(*static_cast<const CDouble*>(src));
    return;
  }
  // Reached by the other types, and by numbers while value is not yet of the operand's type.
  // Negating a copy leaves the operand as it was.
  delete value;
  value = src->copy();
  value->negate();
}

XAr2::XAr2(Expression* left, char op, Expression* right) : Expression(2, left, right), sign(op) {
  nodeType = kNodeAr2;
}

void XAr2::Calculate() {
  if (!CalculateLeaves()) CalculateOperands();
}

void XAr2::CalculateOperands() {
  Expression* left = count == 2 ? children[0] : nullptr;
  Expression* right = count == 2 ? children[1] : nullptr;
  // The base evaluation takes over unless there are exactly two operands, both present, and
  // PlainChildren agrees.
  if (!left || !right || !PlainChildren()) {
    Expression::Calculate();
    return;
  }
  // The position becomes this node's in Calc: the operands make their own current, and a
  // leaf operand (a constant or a variable read) reports nothing.
  flags = 0;
  CalculateOperand(left);
  if (left->flags) flags = left->flags;
  if (flags == 0) {
    CalculateOperand(right);
    if (right->flags) flags = right->flags;
  }
  // With a flagged operand the operator is not applied: value stays as it was and the parent
  // receives the flag as well.
  if (flags != 0) {
    if (parent) parent->flags |= flags;
    return;
  }
  CombineOperands();
}

void XAr2::CombineOperands() {
  // The kernel is chosen at the first evaluation and kept, so nodeType and sign must be final by
  // then; a later change would still run the old operator.
  if (!kernel_) {
    kernel_ = nodeType == kNodeAr2          ? operator_kernels::KernelFor(false, sign)
              : nodeType == kNodeComparison ? operator_kernels::KernelFor(true, sign)
                                            : operator_kernels::NoKernel;
  }
  // A false result means the kernel did not handle these operands, and Calc does the whole
  // operation, including any error report. Calc sets the position itself.
  if (kernel_(value, children[0]->value, children[1]->value))
    SetPosition();
  else
    Calc();
}

void XAr2::print(std::ostream& out) const {
  printx(out, children[0]);
  // The sign is a single char, so longer operators are held as one-letter or one-symbol codes and
  // spelled out here; '+' or '<' prints as it is.
  switch (sign) {
    case '}':
      out << ">=";
      break;
    case '{':
      out << "<=";
      break;
    case '~':
      out << "!=";
      break;
    case 'i':
      out << "->";
      break;
    case '&':
      out << " AND ";
      break;
    case '|':
      out << " OR ";
      break;
    default:
      out << sign;
  }
  printx(out, children[1]);
}

// Takes the untranslated message and translates it here, whereas XAr1::Fail expects text that is
// already translated.
void XAr2::Fail(const char* message) {
  RunTimeError(wxGetTranslation(message));
  flags = kFlagError;
}

void XAr2::Numbers(int32_t a, int32_t b) {
  if (!value || value->GetTypeCode() != kTypeNumber) {
    delete value;
    value = new CLong(0);
  }
  // Division by zero is no error and yields 0, never what an earlier evaluation left.
  int32_t result = 0;
  if (!IntOp(sign, a, b, result)) result = 0;
  *static_cast<CLong*>(value) = result;
}

// As in Numbers, a result that RealOp declines to give becomes 0 instead of the previous one.
void XAr2::Reals(double a, double b) {
  if (!value || value->GetTypeCode() != kTypeReal) {
    delete value;
    value = new CDouble(0.0);
  }
  double result = 0.0;
  if (!RealOp(sign, a, b, result)) result = 0.0;
  *static_cast<CDouble*>(value) = result;
}

// The order of the tests matters. Nil is refused first, two Numbers stay in integer arithmetic,
// and the remaining scalar pairs are computed in double. Only then come strings, vectors and
// arrays, whose routines rely on these type tests for their unchecked casts.
void XAr2::Calc() {
  SetPosition();
  const CType* l = ChildValue(0);
  const CType* r = ChildValue(1);
  const int lt = TypeOf(l);
  const int rt = TypeOf(r);
  if (lt == kTypeNil || rt == kTypeNil)
    return Fail("Wrong types (NIL) for binary arithmetic operation!");
  if (lt == kTypeNumber && rt == kTypeNumber) {
    if (IsArithmetic(sign))
      Numbers(int32_t(*static_cast<const CLong*>(l)), int32_t(*static_cast<const CLong*>(r)));
    return;
  }
  if (IsScalar(lt) && IsScalar(rt)) {
    if (!IsArithmetic(sign)) return;
    const double a = ScalarValue(l, lt);
    const double b = ScalarValue(r, rt);
    if (value && value->GetTypeCode() == kTypeReal) {
      // The usual case in a loop: the Real of the last evaluation takes the new result.
      double result = 0.0;
      if (!RealOp(sign, a, b, result)) result = 0.0;
      *static_cast<CDouble*>(value) = result;
      return;
    }
    Reals(a, b);
    return;
  }
  if (lt == kTypeString && rt == kTypeString && sign == '+') return AddString();
  if (lt == kTypeIVector && rt == kTypeIVector) return ProcessIVector();
  if (lt == kTypeFVector && rt == kTypeFVector) return ProcessFVector();
  if (lt == kTypeIVector && IsScalar(rt)) return ScalarIc();
  if (lt == kTypeFVector && IsScalar(rt)) return ScalarFc();
  if (IsScalar(lt) && rt == kTypeIVector) return ScalarcI();
  if (IsScalar(lt) && rt == kTypeFVector) return ScalarcF();
  if (lt == kTypeArray && rt == kTypeArray) return ProcessArray();
  // An Array accepts a scalar only on its right; with the scalar on the left no case matches and
  // the final Fail is reached.
  if (lt == kTypeArray && IsScalar(rt)) return ProcessArrayN();
  Fail("Wrong types for binary arithmetic operation!");
}

void XAr2::AddString() {
  const char* a = Text(ChildValue(0));
  const char* b = Text(ChildValue(1));
  const size_t na = strlen(a);
  const size_t nb = strlen(b);
  const int length = JoinedStringLength(na, nb);
  // A negative length means the joined text is too long; failing here, before anything is
  // allocated or deleted, keeps the old value.
  if (length < 0) return Fail("String too long!");
  // For "abc" and "de" the length is 5: bytes 0 to 2 come from a, 3 and 4 from b, and byte 5 is
  // the terminator, so the buffer must hold length + 1 bytes.
  auto* joined = new CString(length);
  char* out = static_cast<char*>(joined->ptr());
  memcpy(out, a, na);
  memcpy(out + na, b, nb);
  out[na + nb] = 0;
  delete value;
  value = joined;
}

namespace {

// Element-wise combination of two vectors of one kind over the shorter length.
template <typename V, typename Op>
V* Combine(const V& a, const V& b, Op op) {
  // Lengths 5 and 3 give a result of 3; the extra elements of the longer vector are ignored.
  const int n = a.Length() < b.Length() ? a.Length() : b.Length();
  auto* result = new V(n);
  for (int i = 0; i < n; ++i) op(a.Elements()[i], b.Elements()[i], result->Elements()[i]);
  return result;
}

}  // namespace

void XAr2::ProcessIVector() {
  const auto& a = *static_cast<const CIVector*>(ChildValue(0));
  const auto& b = *static_cast<const CIVector*>(ChildValue(1));
  // The sign is refused only if both vectors have elements. If either is empty, the result is an
  // empty vector whatever the sign.
  if (!IsArithmetic(sign) && a.Length() > 0 && b.Length() > 0)
    return Fail("Wrong sign for arithmetic IVector operation!");
  const char op = sign;
  // The old result can go before Combine runs because a and b belong to the child nodes, not to
  // this one.
  delete value;
  value = Combine(a, b, [op](int32_t x, int32_t y, int32_t& out) { IntOp(op, x, y, out); });
}

void XAr2::ProcessFVector() {
  const auto& a = *static_cast<const CFVector*>(ChildValue(0));
  const auto& b = *static_cast<const CFVector*>(ChildValue(1));
  if (!IsArithmetic(sign) && a.Length() > 0 && b.Length() > 0)
    return Fail("Wrong sign for arithmetic FVector operation!");
  const char op = sign;
  delete value;
  value = Combine(a, b, [op](double x, double y, double& out) { RealOp(op, x, y, out); });
}

namespace {

// An IVector combined with a scalar (truncated to an integer first), element by element in
// double and truncated back; scalarFirst puts the scalar on the left.
CIVector* IntWithScalar(const CIVector& v, double scalar, char op, bool scalarFirst) {
  // The scalar loses its fraction before the operation, not after it: element 10 times 2.9 is
  // computed as 10 * 2 and gives 20, not 29.
  const double s = TruncToInt32(scalar);
  auto* result = new CIVector(v.Length());
  for (int i = 0; i < v.Length(); ++i) {
    const double e = v.Elements()[i];
    double out = 0.0;
    if (scalarFirst ? RealOp(op, s, e, out) : RealOp(op, e, s, out))
      result->Elements()[i] = TruncToInt32(out);
  }
  return result;
}

// Here the scalar keeps its fraction. The side matters for '-' and '/': element 2 and scalar 10
// with '-' give 8 when scalarFirst is set and -8 otherwise.
CFVector* RealWithScalar(const CFVector& v, double s, char op, bool scalarFirst) {
  auto* result = new CFVector(v.Length());
  for (int i = 0; i < v.Length(); ++i) {
    const double e = v.Elements()[i];
    double out = 0.0;
    if (scalarFirst ? RealOp(op, s, e, out) : RealOp(op, e, s, out)) result->Elements()[i] = out;
  }
  return result;
}

}  // namespace

void XAr2::ScalarIc() {
  const auto& v = *static_cast<const CIVector*>(ChildValue(0));
  if (!IsArithmetic(sign) && v.Length() > 0)
    return Fail("Wrong sign for arithmetic (IVector and Scalar) operation!");
  delete value;
  value = IntWithScalar(v, ChildValue(1)->value(), sign, false);
}

void XAr2::ScalarFc() {
  const auto& v = *static_cast<const CFVector*>(ChildValue(0));
  if (!IsArithmetic(sign) && v.Length() > 0)
    return Fail("Wrong sign for arithmetic (Vector and scalar) operation!");
  delete value;
  value = RealWithScalar(v, ChildValue(1)->value(), sign, false);
}

// The vector is child 1 here, so the last argument is true to keep the operands in source order.
void XAr2::ScalarcI() {
  const auto& v = *static_cast<const CIVector*>(ChildValue(1));
  if (!IsArithmetic(sign) && v.Length() > 0)
    return Fail("Wrong sign for arithmetic (Scalar and IVector) operation!");
  delete value;
  value = IntWithScalar(v, ChildValue(0)->value(), sign, true);
}

void XAr2::ScalarcF() {
  const auto& v = *static_cast<const CFVector*>(ChildValue(1));
  if (!IsArithmetic(sign) && v.Length() > 0)
    return Fail("Wrong sign for arithmetic (Scalar and Vector) operation!");
  delete value;
  value = RealWithScalar(v, ChildValue(0)->value(), sign, true);
}

void XAr2::ProcessArray() {
  const auto& a = *static_cast<const CArray*>(ChildValue(0));
  const auto& b = *static_cast<const CArray*>(ChildValue(1));
  if (a.size() != b.size())
    return Fail("Arithmetic operation error (Matrix). Arrays have not NOT the same size");
  // The new array becomes the node's value before it is filled, so a failure halfway leaks
  // nothing: value then holds the rows finished so far.
  auto* result = new CArray;
  delete value;
  value = result;
  for (int i = 0; i < a.size(); ++i) {
    const CType* left = a.At(i);
    const CType* right = b.At(i);
    if (TypeOf(left) != kTypeFVector || TypeOf(right) != kTypeFVector)
      return Fail("Arithmetic operation error (Matrix). Arrays are not NOT FVector");
    // Checked per row, so two empty arrays give an empty array with any sign.
    if (!IsArithmetic(sign)) return Fail("Wrong sign for arithmetic Matrix operation!");
    const auto& l = *static_cast<const CFVector*>(left);
    const auto& r = *static_cast<const CFVector*>(right);
    // The row has the left row's length; where the right row is shorter, the element stays 0
    // (nothing is read past the right row's end).
    auto* row = new CFVector(l.Length());
    // With a left row of 4 and a right row of 2, elements 0 and 1 are combined and elements 2 and
    // 3 stay 0.
    const int n = l.Length() < r.Length() ? l.Length() : r.Length();
    for (int j = 0; j < n; ++j) RealOp(sign, l.Elements()[j], r.Elements()[j], row->Elements()[j]);
    result->add(row);
  }
}

// Applies the scalar to each row through RealWithScalar, with the row on the left. As in
// ProcessArray, the result is owned by the node from the start, and a row that is not an FVector
// stops the work.
void XAr2::ProcessArrayN() {
  const auto& a = *static_cast<const CArray*>(ChildValue(0));
  const double s = ChildValue(1)->value();
  auto* result = new CArray;
  delete value;
  value = result;
  for (int i = 0; i < a.size(); ++i) {
    const CType* element = a.At(i);
    if (TypeOf(element) != kTypeFVector)
      return Fail("Arithmetic operation error (Matrix). Arrays are not NOT FVector");
    if (!IsArithmetic(sign)) return Fail("Wrong sign for arithmetic Matrix operation!");
    result->add(RealWithScalar(*static_cast<const CFVector*>(element), s, sign, false));
  }
}
