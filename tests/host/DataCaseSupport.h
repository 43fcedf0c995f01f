// What the tables of data built-in cases share: a few helper built-ins that make vectors
// (the core set's own makers are not needed for these tests), and a one-line rendering of
// what a script probed, so that a case states its expected values as text.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "HostTestSupport.h"

namespace host_test {

// ivec(n): the IVector 0, 1, ..., n-1. fvec(n): the FVector 0.5, 1.5, ..., n-0.5.
inline int MakeIVector(XUserFunction* f) {
  CType* n = f->Arg(0);
  auto* v = new CIVector(0);
  v->reset(n ? int(n->value()) : 0);
  for (int i = 0; i < v->Length(); ++i) v->Elements()[i] = i;
  delete f->value;
  f->value = v;
  return 0;
}

inline int MakeFVector(XUserFunction* f) {
  CType* n = f->Arg(0);
  auto* v = new CFVector(0);
  v->reset(n ? int(n->value()) : 0);
  for (int i = 0; i < v->Length(); ++i) v->Elements()[i] = i + 0.5;
  delete f->value;
  f->value = v;
  return 0;
}

// Starts the host and registers the helpers, once.
inline void UseVectorMakers() {
  static const bool registered =
      (RunMain(""), RegFunc("ivec", MakeIVector, 1, 0), RegFunc("fvec", MakeFVector, 1, 0), true);
  (void)registered;
}

inline std::string ShowReal(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  std::string s = text;
  if (std::isfinite(x) && s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Bool TRUE/FALSE, Number 7, Real 7.0, String 'x', Array {a,b}, vectors [a,b] (IVector i[a,b])
// or, past twelve elements, [#length].
inline std::string Show(CType& v) {
  switch (v.type()) {
    case kTypeNil:
      return "nil";
    case kTypeBool:
      return v.value() ? "TRUE" : "FALSE";
    case kTypeNumber:
      return std::to_string(int(v.value()));
    case kTypeReal:
      return ShowReal(v.value());
    case kTypeString:
      return "'" +
             std::string(static_cast<const char*>(v.data()) ? static_cast<const char*>(v.data())
                                                            : "") +
             "'";
    case kTypeArray: {
      auto& a = static_cast<CArray&>(v);
      std::string s = "{";
      for (int i = 0; i < a.size(); ++i) s += (i ? "," : "") + Show(a[i]);
      return s + "}";
    }
    case kTypeIVector:
    case kTypeFVector: {
      const bool ints = v.type() == kTypeIVector;
      std::string s = ints ? "i[" : "[";
      if (v.size() > 12) return s + "#" + std::to_string(v.size()) + "]";
      for (int i = 0; i < v.size(); ++i) {
        const double x = ints ? static_cast<const int32_t*>(v.data())[i]
                              : static_cast<const double*>(v.data())[i];
        s += (i ? "," : "") + (ints ? std::to_string(int(x)) : ShowReal(x));
      }
      return s + "]";
    }
    default:
      return "?";
  }
}

// Every probed value, rendered, separated by blanks.
inline std::string ShowProbed() {
  std::string s;
  for (auto& v : Probed()) s += (s.empty() ? "" : " ") + Show(*v);
  return s;
}

// A table row: a script body and what it must probe, or the error it must stop on.
struct DataCase {
  const char* body;
  const char* expected;  // the probed values; for a stop, a text the error output holds
};

// Runs a case; a case whose expected text begins with '!' must stop on that error.
inline void CheckCase(const DataCase& c) {
  SCOPED_TRACE(c.body);
  const ScriptRun run = RunMain(std::string(c.body) + "\nPRINT 'after';");
  if (c.expected[0] == '!') {
    EXPECT_TRUE(run.runTimeError);
    EXPECT_EQ(run.out.find("after"), std::string::npos);
    EXPECT_NE(run.errors.find(c.expected + 1), std::string::npos) << run.errors;
  } else {
    ASSERT_FALSE(run.runTimeError) << run.errors;
    EXPECT_EQ(ShowProbed(), c.expected);
  }
}

// A fixture whose cases each run over a fresh small trial, with the vector makers.
class DataCaseTest : public HostTest {
 protected:
  void SetUp() override {
    UseVectorMakers();
    HostTest::SetUp();
  }
  // Fills what a family's cases read, on each fresh trial.
  virtual void Prepare(TDataFile&) {}
  void Check(const DataCase& c) {
    trial = SmallTrial();
    Prepare(*trial);
    HostSetCurrentData(trial.get());
    CheckCase(c);
  }
};

}  // namespace host_test
