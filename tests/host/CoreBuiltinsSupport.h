// What the core built-ins' tests share: script helpers that build vectors from Array literals,
// a switch for argument checking that every test leaves off, and readers of probed values.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "host/ArgumentChecking.h"

namespace core_test {

// FV({...}) and IV({...}): an FVector and an IVector of an Array's elements.
inline const char* const kVectorHelpers =
    "FUNCTION FV(a)\n"
    "  VAR i, v := fvector(sizeOf(a), 0, 0);\n"
    "  FOR i := 0 TO sizeOf(a) - 1 DO v[i] := a[i]; END;\n"
    "  RETURN v;\n"
    "END;\n"
    "FUNCTION IV(a)\n"
    "  VAR i, v := ivector(sizeOf(a), 0, 0);\n"
    "  FOR i := 0 TO sizeOf(a) - 1 DO v[i] := a[i]; END;\n"
    "  RETURN v;\n"
    "END;\n";

// A script of the vector helpers and a MAIN procedure of body.
inline host_test::ScriptRun RunWithVectors(const std::string& body) {
  return host_test::RunZelt(std::string(kVectorHelpers) + "PROCEDURE MAIN()\n" + body + "\nEND;\n");
}

// The elements of an IVector or FVector as doubles; empty for any other value.
inline std::vector<double> Numbers(const CType& v) {
  if (v.type() == kTypeFVector) return host_test::Elements(v);
  std::vector<double> out;
  if (v.type() == kTypeIVector) {
    const auto* e = static_cast<const int32_t*>(v.data());
    for (int i = 0; i < v.size(); ++i) out.push_back(e[i]);
  }
  return out;
}

// Equal element by element, NaN matching NaN.
inline bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const bool bothNaN = std::isnan(a[i]) && std::isnan(b[i]);
    if (!bothNaN && !(a[i] == b[i] || std::fabs(a[i] - b[i]) <= 1e-12 * std::fabs(b[i])))
      return false;
  }
  return true;
}

class CoreTest : public ::testing::Test {
 protected:
  void TearDown() override { SetHostCheckArguments(false); }
};

}  // namespace core_test
