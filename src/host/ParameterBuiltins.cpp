// The data built-ins that read a C3D parameter of the current trial as an Array, and the
// samples the selected plot curve published.
#include <algorithm>
#include <cstdint>
#include <string>

#include "host/BuiltinCall.h"
#include "host/DataBuiltins.h"
#include "host/DataResults.h"
#include "host/HostData.h"
#include "script/values/CArray.h"
#include "script/values/CVector.h"

using builtin::Arg;
using builtin::Result;
using builtin::Text;

namespace data_builtins {

namespace {

// One string of a character parameter: its printable characters up to the first other one,
// trailing blanks cut but the first character kept (a blank string reads as one blank).
std::string ParameterString(const char* chars, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(chars[i]);
    if (c < 32 || c > 127) break;
    s += char(c);
  }
  const size_t kept = s.find_last_not_of(' ');
  s.resize(kept == std::string::npos ? std::min<size_t>(s.size(), 1) : kept + 1);
  return s;
}

// Strings of the first dimension's length laid end to end, as many as the second dimension
// (one for a single dimension). Nothing is read past the element count: a parameter without
// dimensions is one string of its element count.
void AddStrings(CArray* out, const char* chars, int count, int dimCount, const uint8_t* dims) {
  const int length = dimCount > 0 ? dims[0] : count;
  const int strings = dimCount > 1 ? dims[1] : 1;
  for (int k = 0; k < strings && length > 0; ++k) {
    const int64_t start = int64_t(k) * length;
    if (start >= count) break;
    const int available = int(std::min<int64_t>(length, count - start));
    out->add(new CString(ParameterString(chars + start, available).c_str()));
  }
}

}  // namespace

int GetC3DParam(XUserFunction* f) {
  CType* group = Arg(f, 0, kTypeString);
  if (!group) return 1;
  CType* name = Arg(f, 1, kTypeString);
  if (!name) return 1;
  CArray* values = Result<CArray>(f, kTypeArray);
  values->clear();
  int count = 0, type = 0, dimCount = 0;
  const unsigned char* dims = nullptr;
  const void* data =
      HostGetC3DParam(Text(group).c_str(), Text(name).c_str(), &count, &type, &dimCount, &dims);
  if (!data || count <= 0) return 0;
  switch (type) {
    case -1:
      if (dims) AddStrings(values, static_cast<const char*>(data), count, dimCount, dims);
      break;
    case 1:
      for (int i = 0; i < count; ++i)
        values->add(new CLong(int32_t(static_cast<const int8_t*>(data)[i])));
      break;
    case 2:
      for (int i = 0; i < count; ++i)
        values->add(new CLong(int32_t(static_cast<const int16_t*>(data)[i])));
      break;
    case 4:
      for (int i = 0; i < count; ++i)
        values->add(new CDouble(double(static_cast<const float*>(data)[i])));
      break;
    default:
      break;
  }
  return 0;
}

int GetPlotBuffer(XUserFunction* f) {
  CFVector* out = Result<CFVector>(f, kTypeFVector);
  int first = 0, last = 0, count = 0;
  const double* y = HostGetPlotYBuffer(&first, &last, &count);
  out->reset(y ? count : 0);
  if (!y || count <= 0) return builtin::Fail("Error in calling GetPlotBuffer");
  std::copy(y, y + count, out->Elements());
  return 0;
}

int GetPlotFirst(XUserFunction* f) {
  return SetNumber(f, HostGetPlotFirst());
}

int GetPlotLast(XUserFunction* f) {
  return SetNumber(f, HostGetPlotLast());
}

}  // namespace data_builtins
