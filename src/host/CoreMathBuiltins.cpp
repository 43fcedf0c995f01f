// The mathematical built-ins of the core set: on a Number or Real, and most of them element by
// element on an FVector (into the call's own vector: the argument is never changed). A wrong
// argument type is reported only with argument checking on; otherwise the call gives the
// neutral value. Only log checks its domain.
#include <cmath>
#include <cstdint>

#include "host/ArgumentChecking.h"
#include "host/BuiltinCall.h"
#include "host/CoreBuiltins.h"
#include "script/values/Values.h"

namespace core_builtins {

int ToInt32(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
  return int(x);
}

namespace {

bool IsScalar(const CType* v) {
  return v->type() == kTypeNumber || v->type() == kTypeReal;
}

// The argument in slot i, or null (reported) when the slot is missing; a slot that holds
// nothing is a wrong type, like a Nil.
bool ReadArg(XUserFunction* f, int i, CType*& v) {
  if (f->Args() <= i) {
    builtin::AnyArg(f, i);
    return false;
  }
  v = f->Arg(i);
  return true;
}

// A scalar result: the call's Real (or Number) given v, the slot reused when it holds one.
void SetReal(XUserFunction* f, double v) {
  *builtin::Result<CDouble>(f, kTypeReal) = v;
}
void SetNumber(XUserFunction* f, int v) {
  *builtin::Result<CLong>(f, kTypeNumber) = v;
}

// The neutral value, or the member's report and failure with argument checking on.
int WrongType(const char* message) {
  return GetHostCheckArguments() ? builtin::Fail(message) : 0;
}
int WrongReal(XUserFunction* f, const char* message) {
  SetReal(f, 0.0);
  return WrongType(message);
}

// The call's vector of n elements to be overwritten: the one it holds when that has the kind
// and length (a call evaluated in a loop keeps one vector, and a large one is not zero-filled
// again on every call), else a new one.
template <typename Vector>
Vector* VectorResult(XUserFunction* f, int typeCode, int n) {
  if (f->value && f->value->type() == typeCode && f->value->size() == n)
    return static_cast<Vector*>(f->value);
  auto* v = new Vector(0);
  v->reset(n);
  delete f->value;
  f->value = v;
  return v;
}

// An FVector of x's length whose element i is rule(x[i]), made the call's value.
template <typename Rule>
void Transform(XUserFunction* f, const CFVector& x, Rule rule) {
  const int n = x.Length();
  const double* in = x.Elements();
  double* o = VectorResult<CFVector>(f, kTypeFVector, n)->Elements();
  for (int i = 0; i < n; ++i) o[i] = rule(in[i]);
}

// The family pattern: a Number or Real gives the Real rule(x), an FVector the elementwise rule,
// any other type the Real 0 or the report.
template <typename Rule>
int Elementwise(XUserFunction* f, const char* message, Rule rule) {
  CType* x = nullptr;
  if (!ReadArg(f, 0, x)) return 1;
  if (x && IsScalar(x)) {
    SetReal(f, rule(x->value()));
    return 0;
  }
  if (x && x->type() == kTypeFVector) {
    Transform(f, static_cast<const CFVector&>(*x), rule);
    return 0;
  }
  return WrongReal(f, message);
}

// Outside [-1, 1] the nearer end; NaN passes.
double Clamp(double x) {
  return std::fabs(x) > 1 ? (x < 0 ? -1.0 : 1.0) : x;
}

double ArcTangent2(double y, double x) {
  return y == 0 ? 0.0 : std::atan2(y, x);
}

}  // namespace

int Abs(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling ABS", [](double x) { return std::fabs(x); });
}
int ACos(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Acos", [](double x) { return std::acos(Clamp(x)); });
}
int ASin(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Asin", [](double x) { return std::asin(Clamp(x)); });
}
int ATan(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Atan", [](double x) { return std::atan(x); });
}
int Cos(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Cos", [](double x) { return std::cos(x); });
}
int CosH(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling CosH", [](double x) { return std::cosh(x); });
}
int Sin(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Sin", [](double x) { return std::sin(x); });
}
int SinH(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling SinH", [](double x) { return std::sinh(x); });
}
int Tan(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling tan", [](double x) { return std::tan(x); });
}
int TanH(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling tanh", [](double x) { return std::tanh(x); });
}
int Exp(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Exp", [](double x) { return std::exp(x); });
}
int Log10(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Log10", [](double x) { return std::log10(x); });
}
int Ceil(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Ceil", [](double x) { return std::ceil(x); });
}
int Floor(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Floor", [](double x) { return std::floor(x); });
}

// Halves go toward minus infinity, through 32-bit whole numbers.
int Round(XUserFunction* f) {
  return Elementwise(f, "Wrong type in calling Round", [](double x) {
    const int lower = ToInt32(std::floor(x));
    return double(x > lower + 0.5 ? ToInt32(std::ceil(x)) : lower);
  });
}

// A scalar below 0 (or NaN) gives 0; in a vector only 0 is spared the square root.
int Sqrt(XUserFunction* f) {
  CType* x = nullptr;
  if (!ReadArg(f, 0, x)) return 1;
  if (x && x->type() == kTypeFVector) {
    Transform(f, static_cast<const CFVector&>(*x),
              [](double e) { return e == 0 ? 0.0 : std::sqrt(e); });
    return 0;
  }
  return Elementwise(f, "Wrong type in calling SQRT",
                     [](double e) { return e >= 0 ? std::sqrt(e) : 0.0; });
}

// Below 0 or NaN: the Real 0, "Log error DOMAIN" and failure, whatever the checking.
int Log(XUserFunction* f) {
  CType* x = nullptr;
  if (!ReadArg(f, 0, x)) return 1;
  if (x && IsScalar(x)) {
    const double v = x->value();
    if (!(v >= 0)) {
      SetReal(f, 0.0);
      return builtin::Fail("Log error DOMAIN");
    }
    SetReal(f, std::log(v));
    return 0;
  }
  if (x && x->type() == kTypeFVector) {
    const auto& in = static_cast<const CFVector&>(*x);
    for (int i = 0; i < in.Length(); ++i)
      if (!(in.Elements()[i] >= 0)) {
        SetReal(f, 0.0);
        return builtin::Fail("Log error DOMAIN");
      }
    Transform(f, in, [](double e) { return std::log(e); });
    return 0;
  }
  return WrongReal(f, "Wrong type in calling Log");
}

int ATan2(XUserFunction* f) {
  CType* y = nullptr;
  CType* x = nullptr;
  if (!ReadArg(f, 0, y) || !ReadArg(f, 1, x)) return 1;
  if (y && x && IsScalar(y) && IsScalar(x)) {
    SetReal(f, ArcTangent2(y->value(), x->value()));
    return 0;
  }
  if (!y || !x || y->type() != kTypeFVector || x->type() != kTypeFVector)
    return WrongReal(f, "Wrong type in calling tan2");
  const auto& ys = static_cast<const CFVector&>(*y);
  const auto& xs = static_cast<const CFVector&>(*x);
  if (ys.Length() != xs.Length())
    return WrongReal(f, "Wrong data size [ sizeof(x) <> sizeof(y) ] in calling tan2");
  double* out = VectorResult<CFVector>(f, kTypeFVector, ys.Length())->Elements();
  for (int i = 0; i < ys.Length(); ++i) out[i] = ArcTangent2(ys.Elements()[i], xs.Elements()[i]);
  return 0;
}

int Pow(XUserFunction* f) {
  CType* x = nullptr;
  CType* y = nullptr;
  if (!ReadArg(f, 0, x) || !ReadArg(f, 1, y)) return 1;
  if (!x || !y || !IsScalar(y)) return WrongReal(f, "Wrong type in calling pow");
  const double exponent = y->value();
  if (IsScalar(x)) {
    SetReal(f, std::pow(x->value(), exponent));
    return 0;
  }
  if (x->type() != kTypeFVector) return WrongReal(f, "Wrong type in calling pow");
  Transform(f, static_cast<const CFVector&>(*x),
            [exponent](double e) { return std::pow(e, exponent); });
  return 0;
}

// Two Reals only (a Number is refused); a zero divisor gives 0.
int FMod(XUserFunction* f) {
  CDouble* result = builtin::Result<CDouble>(f, kTypeReal);
  CType* x = nullptr;
  CType* y = nullptr;
  if (!ReadArg(f, 0, x) || !ReadArg(f, 1, y)) return 1;
  *result = 0.0;
  if (!x || !y || x->type() != kTypeReal || y->type() != kTypeReal)
    return WrongType("Wrong type in calling FMod");
  const double d = y->value();
  *result = d == 0 ? 0.0 : std::fmod(x->value(), d);
  return 0;
}

// Two Numbers only; the remainder of the truncating division, 0 for a zero divisor and for the
// one quotient that does not fit in 32 bits.
int Mod(XUserFunction* f) {
  CLong* result = builtin::Result<CLong>(f, kTypeNumber);
  CType* a = nullptr;
  CType* b = nullptr;
  if (!ReadArg(f, 0, a) || !ReadArg(f, 1, b)) return 1;
  *result = 0;
  if (!a || !b || a->type() != kTypeNumber || b->type() != kTypeNumber)
    return WrongType("Wrong type in calling Mod");
  const int32_t n = static_cast<CLong&>(*a), d = static_cast<CLong&>(*b);
  *result = d == 0 || (n == INT32_MIN && d == -1) ? 0 : n % d;
  return 0;
}

int Float(XUserFunction* f) {
  CType* x = nullptr;
  if (!ReadArg(f, 0, x)) return 1;
  if (x && IsScalar(x)) {
    SetReal(f, x->value());
    return 0;
  }
  if (!x || x->type() != kTypeIVector) return WrongReal(f, "Wrong type in calling Float");
  const auto& in = static_cast<const CIVector&>(*x);
  double* out = VectorResult<CFVector>(f, kTypeFVector, in.Length())->Elements();
  for (int i = 0; i < in.Length(); ++i) out[i] = in.Elements()[i];
  return 0;
}

int Integer(XUserFunction* f) {
  CType* x = nullptr;
  if (!ReadArg(f, 0, x)) return 1;
  if (x && IsScalar(x)) {
    SetNumber(f, ToInt32(x->value()));
    return 0;
  }
  if (x && x->type() == kTypeIVector) {
    const auto& in = static_cast<const CIVector&>(*x);
    int32_t* out = VectorResult<CIVector>(f, kTypeIVector, in.Length())->Elements();
    for (int i = 0; i < in.Length(); ++i) out[i] = in.Elements()[i];
    return 0;
  }
  if (x && x->type() == kTypeFVector) {
    const auto& in = static_cast<const CFVector&>(*x);
    int32_t* out = VectorResult<CIVector>(f, kTypeIVector, in.Length())->Elements();
    for (int i = 0; i < in.Length(); ++i) out[i] = ToInt32(in.Elements()[i]);
    return 0;
  }
  SetNumber(f, 0);
  return WrongType("Wrong type in calling Integer");
}

}  // namespace core_builtins
