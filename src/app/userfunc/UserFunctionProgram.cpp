/*
 * Builds expressions as postfix code and runs them. The parser appends instructions in the order
 * it reduces them, while Append tracks how deep the operand stack gets; RunBlock replays them over
 * a block of frames, and Run is a block of one. Running changes nothing in the program, so one
 * compiled line serves any frame. The marker rows noted while parsing do not affect the values:
 * they serve the test for missing markers.
 */
#include "app/userfunc/UserFunctionProgram.h"

#include <algorithm>
#include <cmath>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"

namespace {

// Indexed by TUfFunction, so both lists must keep the same order. The scanner takes the first name
// that matches: with LOG ahead of LOG10, LOG10(5) would scan as LOG and then the number 10, and
// fail for want of a parenthesis.
const char* const kFunctionNames[kUfFunctionCount] = {
    "ABS",   "ACOS",  "ASIN", "ATAN", "COSH", "COS", "EXP",  "LOG10", "LOG",
    "POW10", "ROUND", "SINH", "SIN",  "SQRT", "SQR", "TANH", "TAN",   "TRUNC"};

float Clamp1(float x) {
  return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);  // NaN passes through
}

// Truncation toward zero done in double, so values past the 32-bit range, infinities and NaN
// keep a defined result; + 0.0 turns a negative zero into the zero an integer would give.
float TruncateInDouble(double x) {
  return float(std::trunc(x) + 0.0);
}

}  // namespace

const char* UfFunctionName(int function) {
  return function >= 0 && function < kUfFunctionCount ? kFunctionNames[function] : "";
}

float UfApplyFunction(int function, float x) {
  switch (function) {
    case kUfAbs:
      return std::fabs(x);
    case kUfAcos:
      return std::acos(Clamp1(x));
    case kUfAsin:
      return std::asin(Clamp1(x));
    case kUfAtan:
      return std::atan(x);
    case kUfCosh:
      return std::cosh(x);
    case kUfCos:
      return std::cos(x);
    case kUfExp:
      return std::exp(x);
    case kUfLog10:
      return std::log10(x);
    case kUfLog:
      return std::log(x);
    case kUfPow10:
      return float(std::pow(10.0, double(x)));
    case kUfRound:
      // The half is added in double: 8388609 + 0.5 in float would round to 8388610, while here it
      // stays 8388609.5 and truncates to 8388609.
      return TruncateInDouble(double(x) + 0.5);
    case kUfSinh:
      return std::sinh(x);
    case kUfSin:
      return std::sin(x);
    case kUfSqrt:
      return std::sqrt(x);
    case kUfSqr:
      return x * x;
    case kUfTanh:
      return std::tanh(x);
    case kUfTan:
      return std::tan(x);
    case kUfTrunc:
      return TruncateInDouble(double(x));
    default:
      return 0.0f;
  }
}

void CUserFunctionProgram::Clear() {
  code.clear();
  markerRows.clear();
  depth = 0;
  maxDepth = 0;
}

void CUserFunctionProgram::Append(const TUfInstruction& instruction) {
  TUfOp folded = instruction.op;
  switch (instruction.op) {
    case TUfOp::kAdd:
      folded = TUfOp::kAddConst;
      break;
    case TUfOp::kSubtract:
      folded = TUfOp::kSubtractConst;
      break;
    case TUfOp::kMultiply:
      folded = TUfOp::kMultiplyConst;
      break;
    case TUfOp::kDivide:
      folded = TUfOp::kDivideConst;
      break;
    case TUfOp::kPower:
      folded = TUfOp::kPowerConst;
      break;
    default:
      break;
  }
  // In postfix order a constant at the back is the whole right operand. With an item A, A*2
  // arrives as item, constant, multiply and is kept as item, multiply by 2; for 2*A the item is at
  // the back when the multiply arrives, so all three stay.
  if (folded != instruction.op && !code.empty() && code.back().op == TUfOp::kConst) {
    code.back().op = folded;  // the constant was the right operand: it stays as the value
    // maxDepth keeps the peak from before the fold, 2 for A*2 though one slot is enough to run it,
    // so it can be too high but not too low.
    --depth;
    return;
  }
  switch (instruction.op) {
    case TUfOp::kConst:
    case TUfOp::kPoint:
    case TUfOp::kPointWhole:
    case TUfOp::kAnalog:
      maxDepth = std::max(maxDepth, ++depth);
      break;
    case TUfOp::kAdd:
    case TUfOp::kSubtract:
    case TUfOp::kMultiply:
    case TUfOp::kDivide:
    case TUfOp::kPower:
      --depth;
      break;
    default:
      break;
  }
  code.push_back(instruction);
}

void CUserFunctionProgram::AddMarker(int firstRow) {
  if (std::find(markerRows.begin(), markerRows.end(), firstRow) == markerRows.end())
    markerRows.push_back(firstRow);
}

namespace {

// The item rows of count frames from frame, as floats; 0 without a matrix or outside it.
void Load(const Matrix2D* m, int row, int frame, int count, float* out) {
  if (!m) {
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    return;
  }
  // Fast path for a block that lies wholly inside the matrix. A block longer than the matrix makes
  // the limit negative and fails the test; Get then answers value by value.
  if (row >= 0 && row < m->rows && frame >= 0 && frame <= m->cols - count) {
    // Frames are columns stored one after another: with 6 rows, row 2 of frame 3 is element 20 and
    // that of the next frame is element 26.
    const double* p = m->data + row + size_t(frame) * size_t(m->rows);
    const size_t stride = size_t(m->rows);
    for (int i = 0; i < count; ++i) out[i] = float(p[size_t(i) * stride]);
    return;
  }
  for (int i = 0; i < count; ++i) out[i] = float(m->Get(row, frame + i));
}

}  // namespace

float CUserFunctionProgram::Run(const Matrix2D* points, const Matrix2D* analog, int frame,
                                int component) const {
  float value = 0.0f;
  RunBlock(points, analog, frame, 1, component, &value);
  return value;
}

// Instruction by instruction over the whole block: the dispatch is paid once per block, and
// each value goes through the same float operations as it would alone.
void CUserFunctionProgram::RunBlock(const Matrix2D* points, const Matrix2D* analog, int frame,
                                    int count, int component, float* out) const {
  if (code.empty() || maxDepth > kMaxDepth || count < 1 || count > kBlock) {
    for (int i = 0; i < count; ++i) out[i] = 0.0f;  // never made by the parser
    return;
  }
  float stack[kMaxDepth][kBlock];
  int top = -1;
  for (const TUfInstruction& in : code) {
    float* x = top >= 0 ? stack[top] : nullptr;
    const float* y = x;  // the right operand of a binary operation
    // Relies on the five two-operand operations standing together in TUfOp. After the pop x is the
    // left operand and receives the result, while y still points at the right one just above it.
    // The folded forms lie outside this range and work on the top in place.
    if (in.op >= TUfOp::kAdd && in.op <= TUfOp::kPower) {
      --top;
      x = stack[top];
    }
    const float c = in.value;
    switch (in.op) {
      case TUfOp::kConst:
        x = stack[++top];
        for (int i = 0; i < count; ++i) x[i] = c;
        break;
      case TUfOp::kPoint:
        Load(points, in.index, frame, count, stack[++top]);
        break;
      case TUfOp::kPointWhole:
        Load(points, in.index + component, frame, count, stack[++top]);
        break;
      case TUfOp::kAnalog:
        Load(analog, in.index, frame, count, stack[++top]);
        break;
      case TUfOp::kAdd:
        for (int i = 0; i < count; ++i) x[i] = x[i] + y[i];
        break;
      case TUfOp::kSubtract:
        for (int i = 0; i < count; ++i) x[i] = x[i] - y[i];
        break;
      case TUfOp::kMultiply:
        for (int i = 0; i < count; ++i) x[i] = x[i] * y[i];
        break;
      case TUfOp::kDivide:
        for (int i = 0; i < count; ++i) x[i] = UfDivide(x[i], y[i]);
        break;
      case TUfOp::kPower:
        for (int i = 0; i < count; ++i) x[i] = std::pow(x[i], y[i]);
        break;
      case TUfOp::kNegate:
        for (int i = 0; i < count; ++i) x[i] = -x[i];
        break;
      case TUfOp::kFunction:
        for (int i = 0; i < count; ++i) x[i] = UfApplyFunction(in.function, x[i]);
        break;
      case TUfOp::kAddConst:
        for (int i = 0; i < count; ++i) x[i] = x[i] + c;
        break;
      case TUfOp::kSubtractConst:
        for (int i = 0; i < count; ++i) x[i] = x[i] - c;
        break;
      case TUfOp::kMultiplyConst:
        for (int i = 0; i < count; ++i) x[i] = x[i] * c;
        break;
      case TUfOp::kDivideConst:
        for (int i = 0; i < count; ++i) x[i] = UfDivide(x[i], c);
        break;
      case TUfOp::kPowerConst:
        for (int i = 0; i < count; ++i) x[i] = std::pow(x[i], c);
        break;
    }
  }
  for (int i = 0; i < count; ++i) out[i] = stack[top][i];
}

bool CUserFunctionProgram::ReadsRowsDirectly(int first, int count) const {
  // Whole-marker items are left out, since the row they read depends on the component of the run.
  for (const TUfInstruction& in : code)
    if (in.op == TUfOp::kPoint && in.index >= first && in.index < first + count) return true;
  return false;
}

bool CUserFunctionProgram::ReadsMissingMarker(const TC3DData& trial, int frame, int axes,
                                              float invalid) const {
  const Matrix2D* points = trial.points;
  if (!points) return false;
  for (int row : markerRows) {
    // A first row divided by the dimension is the marker's index: row 6 in three dimensions is
    // marker 2.
    if (trial.dimension > 0 && trial.SampleFlagged(row / trial.dimension, frame)) return true;
    bool missing = true;
    // The stored double is narrowed before the comparison because invalid is a float: a double 0.1
    // differs from its own float copy. One differing axis ends the search.
    for (int a = 0; a < axes && missing; ++a)
      missing = float(points->Get(row + a, frame)) == invalid;
    if (missing) return true;
  }
  return false;
}
