/*
 * Stores parameters as typed arrays with dimensions, gathered in named groups. A parameter is
 * built from raw bytes, which are converted from the given processor's number format once, on
 * construction, so readers get native values. Its element type selects which one of four arrays is
 * allocated. Groups own their parameters and find them by name without regard to case.
 */
#include "C3DFile/C3DGroup.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "C3DFile/OwnedText.h"
#include "C3DFile/ProcessorFormat.h"
#include "platform/TextCase.h"

namespace {

// Group and parameter names are owned texts of the trial (see C3DData.h); never null.
char* CopyName(const char* text) {
  return owned_text::NewText(text ? text : "");
}

}  // namespace

// Dimensions (3, 20) give 60 and any zero dimension gives 0. A dimCount of 0 gives 1 without
// reading dims; -1 means an unacceptable number of dimensions.
int64_t TC3DParam::CountElements(const uchar* dims, int dimCount) {
  if (dimCount < 0 || dimCount > kMaxDimensions) return -1;
  int64_t n = 1;
  for (int i = 0; i < dimCount; ++i) n *= dims[i];
  return n;
}

int TC3DParam::ElementSize(int type) {
  switch (type) {
    case -1:
    case 1:
      return 1;
    case 2:
      return 2;
    case 4:
      return 4;
    default:
      return 0;
  }
}

TC3DParam::TC3DParam(const char* name_, int type_, const uchar* dims_, int dimCount_,
                     const void* data, int processor, bool locked_)
    : name(CopyName(name_)), type(static_cast<signed char>(type_)), locked(locked_) {
  static const uchar kScalar[1] = {1};
  // No dimensions at all means a scalar: dimCount stays 0, but dims[0] is stored as 1 and one
  // element is allocated.
  if (!dims_ && dimCount_ <= 0) dims_ = kScalar;
  const int64_t n = dims_ ? CountElements(dims_, dimCount_ > 0 ? dimCount_ : 1) : -1;
  if (n < 0 || n > INT_MAX) return;  // no sound shape: no dimensions and no data
  dimCount = static_cast<signed char>(dimCount_);
  memcpy(dims, dims_, size_t(dimCount_ > 0 ? dimCount_ : 1));
  elementCount = int(n);
  const size_t count = size_t(n);
  const uchar* in = static_cast<const uchar*>(data);
  switch (type_) {
    case 1:
      byteData = new uchar[count];
      // With null data the array is allocated but not filled, here and for the other types, so it
      // must be written before it is read.
      if (in) memcpy(byteData, in, count);
      break;
    case -1:
      charData = new char[count];
      if (in) memcpy(charData, in, count);
      break;
    case 2:
      int16Data = new short[count];
      // The word is put together low byte first, whatever the host, and ConvertWord then applies
      // the processor's order: bytes 34 12 (hex) enter it as 0x1234.
      for (size_t i = 0; in && i < count; ++i)
        int16Data[i] = short(ConvertWord(uint16_t(in[2 * i] | (in[2 * i + 1] << 8)), processor));
      break;
    case 4:
      floatData = new float[count];
      for (size_t i = 0; in && i < count; ++i)
        floatData[i] = ConvertFloat(reinterpret_cast<const char*>(in + 4 * i), processor);
      break;
    default:
      break;
  }
}

TC3DParam::~TC3DParam() {
  owned_text::FreeText(name);
  owned_text::FreeText(description);
  delete[] byteData;
  delete[] charData;
  delete[] int16Data;
  delete[] floatData;
}

// The constructor allocates at most one array, so the first one found is the data. Null when the
// type is unknown or the shape was refused.
void* TC3DParam::GetData() const {
  if (byteData) return byteData;
  if (charData) return charData;
  if (int16Data) return int16Data;
  return floatData;
}

// The id is kept without its sign, matching GetGroupName, which drops the sign of the id it looks
// up.
TC3DGroup::TC3DGroup(int id_, const char* name_, bool locked_)
    : id(id_ < 0 ? -id_ : id_), locked(locked_), name(CopyName(name_)) {}

TC3DGroup::~TC3DGroup() {
  owned_text::FreeText(name);
  owned_text::FreeText(description);
  for (int i = 0; i < paramCount; ++i) delete params[i];
}

TC3DParam* TC3DGroup::FindParam(const char* paramName) const {
  for (int i = 0; i < paramCount; ++i)
    if (platform::EqualNoCase(params[i]->name, paramName)) return params[i];
  return nullptr;
}

// Takes ownership even on failure: a full group deletes the parameter, so the caller must not use
// the pointer after false.
bool TC3DGroup::AddParam(TC3DParam* param) {
  if (!param) return false;
  if (paramCount >= kMaxParams) {
    delete param;
    return false;
  }
  params.push_back(param);
  ++paramCount;
  return true;
}
