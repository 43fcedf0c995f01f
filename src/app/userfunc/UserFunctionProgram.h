// A user-function expression as the calculator's parser leaves it: the parser's reductions, in
// the order it makes them, as instructions of a small stack machine. A line is parsed and its
// names resolved once, then run at every frame (and, for a whole marker, every component). The
// results are those of re-reading the text each time, because each instruction is the grammar's
// own operation in single precision, applied to the same operands in the same order.
#pragma once
#include <vector>

class Matrix2D;
class TC3DData;

// The functions of the expression language, in the order the scanner tries their names: a
// longer name comes before the shorter one it starts with.
enum TUfFunction : unsigned char {
  kUfAbs,
  kUfAcos,
  kUfAsin,
  kUfAtan,
  kUfCosh,
  kUfCos,
  kUfExp,
  kUfLog10,
  kUfLog,
  kUfPow10,
  kUfRound,
  kUfSinh,
  kUfSin,
  kUfSqrt,
  kUfSqr,
  kUfTanh,
  kUfTan,
  kUfTrunc,
  kUfFunctionCount
};

// The name of a function as written in an expression (upper case).
const char* UfFunctionName(int function);
float UfApplyFunction(int function, float x);
// a / b, with positive infinity whenever b is zero (0 / 0 included).
inline float UfDivide(float a, float b) {
  return b == 0.0f ? __builtin_inff() : a / b;
}

enum class TUfOp : unsigned char {
  kConst,       // push value
  kPoint,       // push the point matrix at (index, frame)
  kPointWhole,  // push the point matrix at (index + component, frame): a marker without suffix
  kAnalog,      // push the analog matrix at (index, frame)
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kPower,
  kNegate,
  kFunction,  // replace the top with function(top)
  // The binary operations with a constant right operand folded in.
  kAddConst,
  kSubtractConst,
  kMultiplyConst,
  kDivideConst,
  kPowerConst,
};

struct TUfInstruction {
  TUfOp op = TUfOp::kConst;
  unsigned char function = 0;
  int index = 0;
  float value = 0.0f;
};

class CUserFunctionProgram {
 public:
  // The parser never holds more than this many operands at once (its stack has 20 entries).
  static constexpr int kMaxDepth = 24;
  // The most frames RunBlock computes at once.
  static constexpr int kBlock = 128;

  void Clear();
  // Appends an instruction; a binary operation right after a constant takes the constant in.
  void Append(const TUfInstruction& instruction);
  // Remembers a marker the expression reads (its first row), for the gap test.
  void AddMarker(int firstRow);

  // The value at frame. Point items read the point matrix and channel items the analog one
  // (missing matrices and places outside them read 0); component is added to the rows of
  // whole-marker items.
  float Run(const Matrix2D* points, const Matrix2D* analog, int frame, int component) const;
  // The values at count (1 .. kBlock) frames from frame into out: each one what Run gives.
  void RunBlock(const Matrix2D* points, const Matrix2D* analog, int frame, int count, int component,
                float* out) const;
  // True when a coordinate or column item reads one of rows first .. first + count - 1.
  bool ReadsRowsDirectly(int first, int count) const;
  // True when a marker the expression reads is missing at frame: its first axes coordinates all
  // equal invalid, or the file marks it not measured there.
  bool ReadsMissingMarker(const TC3DData& trial, int frame, int axes, float invalid) const;

  bool Empty() const { return code.empty(); }

 private:
  std::vector<TUfInstruction> code;
  std::vector<int> markerRows;
  int depth = 0;
  int maxDepth = 0;
};
