// The mathematical built-ins, checked against the C library and closed forms: the scalar and
// elementwise rules, the clamps and guards, rounding and remainders, and argument checking.
#include <gtest/gtest.h>

#include <cmath>
#include <climits>

#include "CoreBuiltinsSupport.h"

using namespace host_test;
using namespace core_test;

namespace {

// Evaluates mathematical calls inside scripts and compares type and value with results computed in
// C++. A table of MathCase entries becomes one script with a probe per call, and the probed values
// are matched to the table by position. Further tests run wrong types with argument checking off
// and on, look at what a failed log leaves behind, and make sure that neither arguments nor kept
// results change under later calls. Argument checking is a setting of the host and not of the
// script, so tests set it before the run that depends on it.
struct MathCase {
  const char* call;
  int type;
  std::vector<double> expected;  // one number for a scalar
};

const double kPi = std::acos(-1.0);
// NaN is not equal to itself, so an expected NaN only works because SameNumbers accepts two NaNs
// as a match.
const double kNaN = std::nan("");

// Several results differ from plain C. Arguments of acos and asin are clamped to -1..1, so acos(2)
// is acos(1) = 0. atan2(0, -1) is 0 and not pi. sqrt of a negative scalar is 0, but a negative
// vector element becomes NaN. An exact half rounds down: 2.5 gives 2 and -2.5 gives -3. A
// remainder by zero is 0, and a value beyond the int range, such as 3e10, turns into INT_MIN.
const MathCase kMathCases[] = {
    {"acos(2)", kTypeReal, {0}},
    {"acos(-5)", kTypeReal, {kPi}},
    {"asin(1.5)", kTypeReal, {kPi / 2}},
    {"acos(FV({2.0, 0.5}))", kTypeFVector, {0, std::acos(0.5)}},
    {"atan(1.0)", kTypeReal, {std::atan(1.0)}},
    {"atan2(0, -1)", kTypeReal, {0}},
    {"atan2(1, 0)", kTypeReal, {kPi / 2}},
    {"atan2(FV({0.0, 1.0, -1.0}), FV({-1.0, -1.0, 2.0}))", kTypeFVector,
     {0, std::atan2(1.0, -1.0), std::atan2(-1.0, 2.0)}},
    {"cos(FV({0.0, 1.0}))", kTypeFVector, {1, std::cos(1.0)}},
    {"cosh(FV({0.0, 1.0}))", kTypeFVector, {1, std::cosh(1.0)}},
    {"sin(2)", kTypeReal, {std::sin(2.0)}},
    {"sinh(-1.5)", kTypeReal, {std::sinh(-1.5)}},
    {"tan(0.5)", kTypeReal, {std::tan(0.5)}},
    {"tanh(FV({3.0}))", kTypeFVector, {std::tanh(3.0)}},
    {"exp(1)", kTypeReal, {std::exp(1.0)}},
    {"exp(1000.0)", kTypeReal, {HUGE_VAL}},
    {"log(0)", kTypeReal, {-HUGE_VAL}},
    {"log(FV({1.0, 10.0}))", kTypeFVector, {0, std::log(10.0)}},
    {"log10(-1)", kTypeReal, {kNaN}},
    {"log10(1000)", kTypeReal, {3}},
    {"sqrt(-4)", kTypeReal, {0}},
    {"sqrt(2)", kTypeReal, {std::sqrt(2.0)}},
    {"sqrt(FV({4.0, -4.0, 0.0}))", kTypeFVector, {2, kNaN, 0}},
    {"pow(FV({1.0, 2.0, 3.0}), 2)", kTypeFVector, {1, 4, 9}},
    {"pow(2, 0.5)", kTypeReal, {std::sqrt(2.0)}},
    {"abs(-3)", kTypeReal, {3}},
    {"abs(FV({-1.5, 2.0}))", kTypeFVector, {1.5, 2}},
    {"ceil(-2.5)", kTypeReal, {-2}},
    {"floor(FV({-2.5, 2.5}))", kTypeFVector, {-3, 2}},
    {"round(2.5)", kTypeReal, {2}},
    {"round(2.51)", kTypeReal, {3}},
    {"round(-2.5)", kTypeReal, {-3}},
    {"round(-2.4)", kTypeReal, {-2}},
    {"round(7)", kTypeReal, {7}},
    {"round(FV({0.5, 1.7}))", kTypeFVector, {0, 2}},
    {"round(3e10)", kTypeReal, {INT_MIN}},
    {"fmod(7.0, 2.0)", kTypeReal, {1}},
    {"fmod(-7.5, 2.0)", kTypeReal, {std::fmod(-7.5, 2.0)}},
    {"fmod(5.5, 0.0)", kTypeReal, {0}},
    {"mod(-7, 3)", kTypeNumber, {-1}},
    {"mod(7, 0)", kTypeNumber, {0}},
    {"mod(-2147483647 - 1, -1)", kTypeNumber, {0}},
    {"integer(-2.7)", kTypeNumber, {-2}},
    {"integer(3e10)", kTypeNumber, {INT_MIN}},
    {"integer(FV({1.9, -1.9}))", kTypeIVector, {1, -1}},
    {"integer(IV({4, -5}))", kTypeIVector, {4, -5}},
    {"float(7)", kTypeReal, {7}},
    {"float(IV({1, 2}))", kTypeFVector, {1, 2}},
};

}  // namespace

// The inherited teardown switches argument checking off again, which matters because tests here
// switch it on.
class CoreMath : public CoreTest {};

TEST_F(CoreMath, ScalarAndElementwiseResultsMatchTheCLibrary) {
  std::string body;
  // All calls go into one script in table order, so probe i belongs to case i.
  for (const MathCase& c : kMathCases) body += std::string("probe(") + c.call + ");\n";
  SetHostCheckArguments(true);  // none of the cases is a wrong type
  const ScriptRun run = RunWithVectors(body);
  ASSERT_FALSE(run.runTimeError) << run.errors;
  // A missing probe would shift the later ones onto the wrong cases, so the count is asserted
  // before pairing.
  ASSERT_EQ(Probed().size(), std::size(kMathCases));
  for (size_t i = 0; i < std::size(kMathCases); ++i) {
    const MathCase& c = kMathCases[i];
    const CType& v = *Probed()[i];
    EXPECT_EQ(v.type(), c.type) << c.call;
    // Numbers gives an empty list for a scalar, so scalars are wrapped into a list of one and both
    // kinds go through the same comparison.
    const std::vector<double> got = c.type == kTypeReal || c.type == kTypeNumber
                                        ? std::vector<double>{v.value()}
                                        : Numbers(v);
    EXPECT_TRUE(SameNumbers(got, c.expected)) << c.call << " gave " << v;
  }
}

TEST_F(CoreMath, WrongTypesGiveTheNeutralValueUnlessArgumentsAreChecked) {
  // Pairs a refused call with its message under checking and with the type of the zero it yields
  // without.
  struct Wrong {
    const char* call;
    const char* message;
    int neutralType;
  };
  // The rules are narrow: fmod refuses integers, mod refuses reals, pow takes no vector as
  // exponent, and atan2 needs two scalars or two vectors of equal length. The neutral value is a
  // scalar even where a vector was passed, an integer for mod and integer and a real for the
  // others.
  const Wrong wrong[] = {
      {"sin(IV({1}))", "Wrong type in calling Sin", kTypeReal},
      {"abs('x')", "Wrong type in calling ABS", kTypeReal},
      {"cos(NIL)", "Wrong type in calling Cos", kTypeReal},
      {"round(TRUE)", "Wrong type in calling Round", kTypeReal},
      {"fmod(7, 2)", "Wrong type in calling FMod", kTypeReal},
      {"mod(7.0, 2)", "Wrong type in calling Mod", kTypeNumber},
      {"pow(2, FV({1.0}))", "Wrong type in calling pow", kTypeReal},
      {"float(FV({1.0}))", "Wrong type in calling Float", kTypeReal},
      {"integer('3')", "Wrong type in calling Integer", kTypeNumber},
      {"atan2(1.0, FV({1.0}))", "Wrong type in calling tan2", kTypeReal},
      {"atan2(FV({1.0, 2.0, 3.0}), FV({1.0, 2.0, 3.0, 4.0}))",
       "Wrong data size [ sizeof(x) <> sizeof(y) ] in calling tan2", kTypeReal},
      {"log(array(1))", "Wrong type in calling Log", kTypeReal},
  };
  for (const Wrong& w : wrong) {
    // Needed on each pass, because the previous case ended with checking on.
    SetHostCheckArguments(false);
    const ScriptRun off = RunWithVectors(std::string("probe(") + w.call + ");");
    ASSERT_FALSE(off.runTimeError) << w.call << off.errors;
    ASSERT_EQ(Probed().size(), 1u) << w.call;
    EXPECT_EQ(Probed()[0]->type(), w.neutralType) << w.call;
    EXPECT_EQ(Probed()[0]->value(), 0.0) << w.call;

    SetHostCheckArguments(true);
    // The call is the same as above, so the different outcome comes from the switch alone.
    const ScriptRun on = RunWithVectors(std::string("probe(") + w.call + "); PRINT 'after';");
    EXPECT_TRUE(on.runTimeError) << w.call;
    EXPECT_NE(on.errors.find(w.message), std::string::npos) << w.call << on.errors;
    EXPECT_EQ(on.out.find("after"), std::string::npos) << w.call;
  }
}

TEST_F(CoreMath, LogOutsideItsDomainFailsWhateverTheCheckingAndLeavesTheRealZero) {
  for (bool checking : {false, true}) {
    SetHostCheckArguments(checking);
    // One negative element is enough to fail the whole vector call. Zero is not an error: log(0)
    // gives minus infinity in the table above.
    for (const char* call : {"log(-1)", "log(FV({1.0, -1.0, 2.0}))"}) {
      const ScriptRun run = RunWithVectors(std::string("VAR x := ") + call + "; PRINT 'after';");
      EXPECT_TRUE(run.runTimeError) << call;
      EXPECT_NE(run.errors.find("Log error DOMAIN"), std::string::npos) << call << run.errors;
      EXPECT_EQ(run.out.find("after"), std::string::npos);
      // The script stops before x could be probed, so the result is read from the built-in's own
      // value slot.
      const auto* log = static_cast<LexFunc*>(XUserFunction::funcs("log"));
      ASSERT_NE(log, nullptr);
      ASSERT_NE(log->func->value, nullptr);
      // The slot holds a plain real even after the vector call, so no half-filled vector is left
      // in it.
      EXPECT_EQ(log->func->value->type(), kTypeReal) << call;
      EXPECT_EQ(log->func->value->value(), 0.0) << call;
    }
  }
}

TEST_F(CoreMath, TheArgumentVectorIsNeverChanged) {
  // The vector mixes a negative, a fraction and a whole number, so the functions used here would
  // alter at least one element if they worked in place. log is left out because -4.0 would stop
  // the script; log10 and sqrt turn it into NaN and go on.
  const ScriptRun run = RunWithVectors(
      "VAR v := FV({-4.0, 0.25, 9.0}), w := IV({3, -3});\n"
      "VAR a := sqrt(v), b := abs(v), c := round(v), d := pow(v, 2), e := log10(v),\n"
      "    f := integer(v), g := float(w), h := integer(w), k := acos(v);\n"
      "probe(v); probe(w);");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(Numbers(*Probed()[0]), (std::vector<double>{-4, 0.25, 9}));
  EXPECT_EQ(Numbers(*Probed()[1]), (std::vector<double>{3, -3}));
}

TEST_F(CoreMath, AResultKeptInAVariableIsNotChangedByTheCallsNextValue) {
  // v[0] is 4, 16 and 64 in the three passes, so r ends as {8, 3}, while kept holds the first
  // result {2, 3}. If kept shared storage with the call's reused value, it would read {8, 3} too.
  const ScriptRun run = RunWithVectors(
      "VAR i, v := FV({4.0, 9.0}), kept, r;\n"
      "FOR i := 1 TO 3 DO r := sqrt(v); IF i = 1 THEN kept := r; END; v[0] := v[0] * 4.0; END;\n"
      "probe(kept); probe(r); probe(sqrt(IV({1})));");
  ASSERT_FALSE(run.runTimeError) << run.errors;
  EXPECT_EQ(Numbers(*Probed()[0]), (std::vector<double>{2, 3}));
  EXPECT_EQ(Numbers(*Probed()[1]), (std::vector<double>{8, 3}));
  // An IVector is a wrong type for sqrt, so after the vector results the same built-in has to
  // switch to its neutral real. This relies on checking being off.
  EXPECT_EQ(Probed()[2]->type(), kTypeReal);
}
