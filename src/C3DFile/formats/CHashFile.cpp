// "c#" files: kinds 1 and 16 store offset 12-bit words, kind 32 stores floats.
#include "C3DFile/formats/CHashFile.h"

#include <cmath>
#include <cstdint>

#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"

namespace {

using platform::ByteOrder;
constexpr ByteOrder kLittle = ByteOrder::Little;

// Floats far below any measurement mark samples the acquisition never wrote.
constexpr double kUnsetBelow = -3.5e28;

// Word 3000 gives 952 * 10 / 2048 = 4, which an exponent of 1 halves to 2.0. Words 1844 to 2252
// all become 0.
double WordValue(int16_t word, int exponent) {
  const int q = (int(word) - 2048) * 10 / 2048;  // whole-number division, towards zero
  return std::ldexp(double(q), -exponent);
}

}  // namespace

CHashFile::CHashFile(const char* path_) {
  if (path_) Read(path_);
}

CHashFile::~CHashFile() {
  delete data;
}

// Drops the previous result first, so an object can be read into again. The header fields are
// filled before they are checked and may hold refused values after a failure; ok tells whether
// they and data can be used.
bool CHashFile::Read(const char* path_) {
  ok = false;
  delete data;
  data = nullptr;
  path = path_ ? path_ : "";
  std::string bytes;
  if (!path_ || !platform::ReadWholeFile(path, bytes) || bytes.size() < size_t(kHeaderSize))
    return false;
  const unsigned char* h = reinterpret_cast<const unsigned char*>(bytes.data());
  kind = h[0];
  int exponent = 0;
  int cutOffWord = 0;
  if (kind == 32) {
    count = platform::LoadI16(h + 1, kLittle);
    components = platform::LoadI16(h + 3, kLittle);
    frameCount = platform::LoadI32(h + 5, kLittle);
    // 59.94 becomes ceil(59.44) = 60, while 120.5 becomes 120.
    rate = std::ceil(double(platform::LoadF32(h + 9, kLittle)) - 0.5);  // halves go down
    cutOffWord = platform::LoadI16(h + 163, kLittle);
  } else if (kind == 1 || kind == 16) {
    rate = platform::LoadI16(h + 3, kLittle);
    cutOffWord = platform::LoadI16(h + 8, kLittle);
    exponent = int8_t(h[93]);
    // Kind 1 holds three components per point and an unsigned count; kind 16 holds one component
    // and a signed count, whose negative values are refused below.
    if (kind == 1) {
      count = h[1];
      components = 3;
      frameCount = platform::LoadU16(h + 6, kLittle);
    } else {
      count = int8_t(h[90]);
      components = 1;
      frameCount = platform::LoadI32(h + 98, kLittle);
    }
  } else {
    return false;
  }
  cutOff = cutOffWord > 0 ? double(cutOffWord) : rate / 2;
  // Positive counts also keep the division for present from dividing by zero. The negated
  // comparison refuses a rate that is not a number.
  if (count <= 0 || components <= 0 || frameCount <= 0 || !(rate > 0)) return false;

  // 64 bits, because two 16-bit counts times the value size can exceed an int.
  const int64_t perFrame = int64_t(count) * components;
  const int64_t valueSize = kind == 32 ? 4 : 2;
  // The header's frame count is trusted only as far as the file holds whole frames.
  const int64_t present = int64_t(bytes.size() - kHeaderSize) / (perFrame * valueSize);
  // With 20 points of kind 1 a frame takes 60 * 2 = 120 bytes, so a file of 12256 bytes holds 100
  // frames even if its header says 150.
  if (present < frameCount) frameCount = int(present);
  // Tested again after the cut: a file without one whole frame is refused.
  if (frameCount <= 0 || perFrame * frameCount > INT32_MAX) return false;

  data = new Matrix2D(int(perFrame), frameCount);
  if (!data->data) return false;
  const unsigned char* p = h + kHeaderSize;
  for (int f = 0; f < frameCount; ++f) {
    // p runs on across frames, since the values of one frame lie together and fill one column.
    for (int r = 0; r < perFrame; ++r, p += valueSize) {
      double v = kind == 32 ? double(platform::LoadF32(p, kLittle))
                            : WordValue(platform::LoadI16(p, kLittle), exponent);
      if (v < kUnsetBelow) v = 0;
      data->Set(r, f, v);
    }
  }
  ok = true;
  return true;
}

// ---- The trial from a point file and its analog companion -----------------------------------

#include <cstdio>
#include <cstring>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "C3DFile/OwnedText.h"
#include "platform/Paths.h"

namespace {

// The caller owns the list. Ids run from 1, so no two items are the same and Add refuses none of
// them.
TLabelList* NumberedLabels(int count, const char* format) {
  TLabelList* list = new TLabelList;
  char name[64];
  for (int i = 1; i <= count; ++i) {
    snprintf(name, sizeof name, format, i);
    list->Add(TLabelItem(i, name));
  }
  return list;
}

}  // namespace

// Swaps the first character of the name for "v1": c#walk becomes v1#walk. An empty name is handled
// apart because substr(1) would throw on it.
std::string TDataFile::CHashCompanionPath(const char* path) {
  const platform::PathParts parts = platform::SplitPath(path ? path : "");
  const std::string rest = parts.name.empty() ? std::string() : parts.name.substr(1);
  return parts.folder + "v1" + rest + parts.extension;
}

// Success depends on the point file alone: a companion that is absent or unreadable still gives
// true. Without readData only formatText changes.
bool TDataFile::ReadCHash(const char* path, bool readData) {
  CHashFile pointFile(path);
  if (!pointFile.ok) return false;
  if (readData) {
    invalidValue = 0;
    delete points;
    // The trial needs a matrix of its own, as pointFile deletes its data on return.
    points = new Matrix2D(*pointFile.data);
    pointRate = float(pointFile.rate);
    dimension = pointFile.components;
    // The acquisition's vertical is Y; the trial's is Z. A file of fewer than three components
    // per point has no Z to exchange and is kept as it is.
    if (dimension >= 3) {
      const int pointCount = points->rows / dimension;
      for (int f = 0; f < points->cols; ++f) {
        for (int p = 0; p < pointCount; ++p) {
          const int y = dimension * p + 1;
          // Kept because the next line overwrites Y. The point (1, 2, 3) becomes (1, -3, 2): a
          // quarter turn about X, so the sign change keeps the axes right-handed.
          const double oldY = points->Get(y, f);
          points->Set(y, f, -points->Get(y + 1, f));
          points->Set(y + 1, f, oldY);
        }
      }
    }
    firstFrame = 0;
    lastFrame = pointFile.frameCount - 1;
    delete pointLabels;
    pointLabels = NumberedLabels(pointFile.count, "marker %d");
    // The old analog data go even when no companion follows, so they never stay beside the new
    // points.
    delete analog;
    analog = nullptr;
    delete analogLabels;
    analogLabels = nullptr;
  }
  owned_text::ReplaceText(formatText, platform::SplitPath(path).name);

  const std::string companion = platform::FindFileNoCase(CHashCompanionPath(path));
  if (companion.empty()) return true;
  CHashFile analogFile(companion.c_str());
  if (analogFile.ok && readData) {
    analogRate = float(analogFile.rate);
    analog = new Matrix2D(*analogFile.data);
    delete analogLabels;
    // One label per matrix row, so a companion with three components gets three labels per item.
    analogLabels = NumberedLabels(analogFile.count * analogFile.components, "Channel %d");
  }
  return true;
}
