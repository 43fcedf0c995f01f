#include "app/userfunc/UserFunctionProgram.h"

#include <algorithm>
#include <cmath>

#include "C3DFile/geometry/Matrix2D.h"

namespace {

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
  if (folded != instruction.op && !code.empty() && code.back().op == TUfOp::kConst) {
    code.back().op = folded;  // the constant was the right operand: it stays as the value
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

float CUserFunctionProgram::Run(const Matrix2D* points, const Matrix2D* analog, int frame,
                                int component) const {
  if (maxDepth > kMaxDepth) return 0.0f;  // never made by the parser
  float stack[kMaxDepth];
  int top = -1;
  for (const TUfInstruction& in : code) {
    switch (in.op) {
      case TUfOp::kConst:
        stack[++top] = in.value;
        break;
      case TUfOp::kPoint:
        stack[++top] = points ? float(points->Get(in.index, frame)) : 0.0f;
        break;
      case TUfOp::kPointWhole:
        stack[++top] = points ? float(points->Get(in.index + component, frame)) : 0.0f;
        break;
      case TUfOp::kAnalog:
        stack[++top] = analog ? float(analog->Get(in.index, frame)) : 0.0f;
        break;
      case TUfOp::kAdd:
        --top;
        stack[top] = stack[top] + stack[top + 1];
        break;
      case TUfOp::kSubtract:
        --top;
        stack[top] = stack[top] - stack[top + 1];
        break;
      case TUfOp::kMultiply:
        --top;
        stack[top] = stack[top] * stack[top + 1];
        break;
      case TUfOp::kDivide:
        --top;
        stack[top] = UfDivide(stack[top], stack[top + 1]);
        break;
      case TUfOp::kPower:
        --top;
        stack[top] = std::pow(stack[top], stack[top + 1]);
        break;
      case TUfOp::kNegate:
        stack[top] = -stack[top];
        break;
      case TUfOp::kFunction:
        stack[top] = UfApplyFunction(in.function, stack[top]);
        break;
      case TUfOp::kAddConst:
        stack[top] = stack[top] + in.value;
        break;
      case TUfOp::kSubtractConst:
        stack[top] = stack[top] - in.value;
        break;
      case TUfOp::kMultiplyConst:
        stack[top] = stack[top] * in.value;
        break;
      case TUfOp::kDivideConst:
        stack[top] = UfDivide(stack[top], in.value);
        break;
      case TUfOp::kPowerConst:
        stack[top] = std::pow(stack[top], in.value);
        break;
    }
  }
  return top >= 0 ? stack[top] : 0.0f;
}

bool CUserFunctionProgram::ReadsMissingMarker(const Matrix2D* points, int frame, int axes,
                                              float invalid) const {
  if (!points) return false;
  for (int row : markerRows) {
    bool missing = true;
    for (int a = 0; a < axes && missing; ++a)
      missing = float(points->Get(row + a, frame)) == invalid;
    if (missing) return true;
  }
  return false;
}
