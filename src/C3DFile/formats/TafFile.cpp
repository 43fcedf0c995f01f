// Motion tracker files (".taf"): a little-endian header, a block of metadata items naming the
// tracker model and the sensors, then per frame one record of doubles per sensor (position,
// and for most trackers an orientation quaternion w, x, y, z), then optional sensor events.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "C3DFile/geometry/Quaternion.h"
#include "platform/ByteOrder.h"
#include "platform/FileHandle.h"
#include "platform/Paths.h"
#include "platform/TextCase.h"

namespace {

using platform::ByteOrder;
constexpr ByteOrder kLittle = ByteOrder::Little;

constexpr int32_t kTafMagic = 0x05F42A96;
constexpr long long kTafHeaderSize = 28;
// The known trackers write centimetres; the trial is in millimetres.
constexpr double kKnownTrackerScale = 10.0;
// Length of the three axes drawn from each sensor, in trial units.
constexpr double kAxisLength = 25.0;
// Extended events of the sensors go under the default context "General".
constexpr int kGeneralContext = 2;

// Sequential reads of an open file that never go past its end: a read that would stops short,
// consumes nothing and marks the input as ended.
class TafInput {
 public:
  TafInput(FILE* file, long long length) : file_(file), length_(length) {}

  long long Position() const { return position_; }
  long long Remaining() const { return length_ - position_; }
  bool Ended() const { return ended_; }

  bool Bytes(void* out, long long count) {
    if (ended_ || count < 0 || count > Remaining() ||
        std::fread(out, 1, size_t(count), file_) != size_t(count)) {
      ended_ = true;
      return false;
    }
    position_ += count;
    return true;
  }
  bool Skip(long long count) {
    if (ended_ || count < 0 || count > Remaining() ||
        std::fseek(file_, long(count), SEEK_CUR) != 0) {
      ended_ = true;
      return false;
    }
    position_ += count;
    return true;
  }
  bool Byte(uint8_t* value) { return Bytes(value, 1); }
  bool I32(int32_t* value) {
    unsigned char b[4];
    if (!Bytes(b, 4)) return false;
    *value = platform::LoadI32(b, kLittle);
    return true;
  }
  bool F64(double* value) {
    unsigned char b[8];
    if (!Bytes(b, 8)) return false;
    *value = platform::LoadF64(b, kLittle);
    return true;
  }

 private:
  FILE* file_;
  long long length_;
  long long position_ = 0;
  bool ended_ = false;
};

enum class TafText { kNone, kText, kBad };

// The text of a type-4 metadata item, read after its type byte: a byte that must be 2, an
// int32 length and the text. Any other second byte means the item carries no text. A negative
// length or one past the end of the file is a damaged item.
TafText ReadTafText(TafInput& in, std::string* text) {
  uint8_t marker = 0;
  if (!in.Byte(&marker)) return TafText::kBad;
  if (marker != 2) return TafText::kNone;
  int32_t length = 0;
  if (!in.I32(&length) || length < 0 || length > in.Remaining()) return TafText::kBad;
  text->assign(size_t(length), '\0');
  return in.Bytes(&(*text)[0], length) ? TafText::kText : TafText::kBad;
}

struct TafMetadata {
  bool hasModel = false;
  std::string model;               // the first text
  std::vector<std::string> names;  // every further text, in order
};

// Items are read while the position lies inside the block; an item that runs past the block's
// end is read whole and the frames start after it.
bool ReadTafMetadata(TafInput& in, int32_t blockLength, TafMetadata* meta) {
  const long long end = kTafHeaderSize + blockLength;
  while (in.Position() < end) {
    uint8_t type = 0;
    if (!in.Byte(&type)) return false;
    bool ok = true;
    if (type == 1) {
      ok = in.Skip(1);
    } else if (type == 2) {
      ok = in.Skip(4);
    } else if (type == 3) {
      ok = in.Skip(8);
    } else if (type == 4) {
      std::string text;
      const TafText got = ReadTafText(in, &text);
      ok = got != TafText::kBad;
      if (got == TafText::kText) {
        if (meta->hasModel) {
          meta->names.push_back(text);
        } else {
          meta->hasModel = true;
          meta->model = text;
        }
      }
    }
    if (!ok) return false;
  }
  return true;
}

bool IsKnownTracker(const TafMetadata& meta, int valuesPerSensor) {
  if (!meta.hasModel) return valuesPerSensor == 6 || valuesPerSensor == 10;
  for (const char* model : {"Liberty", "Patriot", "Liberty LATUS", "MinuteMan", "Fast Track"})
    if (platform::EqualNoCase(meta.model.c_str(), model)) return true;
  return false;
}

// The collected names when there is exactly one per item, else prefix1, prefix2, ...
TLabelList* TafLabels(const TafMetadata& meta, int count, const char* prefix) {
  if (meta.names.size() != size_t(count)) return TC3DData::CreateLabelList(count, prefix);
  TLabelList* list = new TLabelList;
  for (int i = 0; i < count; ++i) list->Add(TLabelItem(i + 1, meta.names[size_t(i)].c_str()));
  return list;
}

// Sensor points of dimension 4 followed by three axis points per sensor: the ends of the
// sensor's X, Y and Z axes, kAxisLength long, turned by the inverse of the record's
// orientation. The fourth row of every point stays 0.
Matrix2D* TafAxisPoints(const Matrix2D& records, int sensors, int valuesPerSensor) {
  const int quaternionAt = valuesPerSensor == 10 ? 6 : 3;
  const int frames = records.cols;
  Matrix2D* out = new Matrix2D(16 * sensors, frames);
  if (!out->data) return out;
  for (int f = 0; f < frames; ++f) {
    for (int j = 0; j < sensors; ++j) {
      const int in = j * valuesPerSensor;
      double p[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = records.Get(in + k, f);
        out->Set(4 * j + k, f, p[k]);
      }
      double q[4];
      for (int k = 0; k < 4; ++k) q[k] = records.Get(in + quaternionAt + k, f);
      for (int a = 0; a < 3; ++a) {
        double axis[3] = {0, 0, 0};
        axis[a] = kAxisLength;
        RotatePointByQuaternionInverse(&axis[0], &axis[1], &axis[2], q);
        const int row = 4 * (sensors + 3 * j + a);
        for (int k = 0; k < 3; ++k) out->Set(row + k, f, p[k] + axis[k]);
      }
    }
  }
  return out;
}

}  // namespace

bool TDataFile::ReadTaf(const char* path, bool asPoints) {
  if (asPoints) {
    delete points;
    points = nullptr;
  }
  delete analog;
  analog = nullptr;

  const long long length = path ? platform::FileLength(path) : -1;
  platform::FileHandle file = platform::OpenFile(length >= 0 ? path : nullptr, "rb");
  if (!file) {
    SetErrorText("Unable to open the tracker file");
    return false;
  }
  TafInput in(file.get(), length);
  int32_t magic = 0;
  if (!in.I32(&magic) || magic != kTafMagic) {
    SetErrorText("Not a tracker file: wrong magic number");
    return false;
  }
  double rate = 0;
  int32_t sensors = 0, valuesPerSensor = 0, frameCount = 0, metadataLength = 0;
  if (!in.F64(&rate) || !in.I32(&sensors) || !in.I32(&valuesPerSensor) || !in.I32(&frameCount) ||
      !in.I32(&metadataLength) || sensors < 0 || valuesPerSensor < 0 || frameCount < 0) {
    SetErrorText("Damaged tracker file header");
    return false;
  }
  TafMetadata meta;
  if (!ReadTafMetadata(in, metadataLength, &meta)) {
    SetErrorText("Damaged tracker file metadata");
    return false;
  }

  // The header's counts are trusted only as far as the file holds whole frames; a short file
  // keeps the frames it holds.
  const long long valuesPerFrame = (long long)sensors * valuesPerSensor;
  const long long framesHeld = valuesPerFrame > 0 ? in.Remaining() / 8 / valuesPerFrame : 0;
  const int frames = int(framesHeld < frameCount ? framesHeld : frameCount);
  if (frames <= 0) {
    SetErrorText("The tracker file holds no frames");
    return false;
  }
  // Room for the sensor and axis points of a record in one column of the point matrix.
  if (valuesPerFrame > INT32_MAX / 16) {
    SetErrorText("Too many values per tracker frame");
    return false;
  }
  const int rows = int(valuesPerFrame);
  Matrix2D* matrix = new Matrix2D(rows, frames);
  if (!matrix->data) {
    delete matrix;
    SetErrorText("Not enough memory for the tracker frames");
    return false;
  }

  const bool readPoints = asPoints && valuesPerSensor > 2;
  const bool known = IsKnownTracker(meta, valuesPerSensor);
  std::vector<unsigned char> record(size_t(rows) * 8);
  for (int f = 0; f < frames && in.Bytes(record.data(), (long long)record.size()); ++f) {
    for (int r = 0; r < rows; ++r) {
      double v = platform::LoadF64(&record[size_t(r) * 8], kLittle);
      if (readPoints && known && r % valuesPerSensor < 3) v *= kKnownTrackerScale;
      matrix->Set(r, f, v);
    }
  }

  if (readPoints) {
    invalidValue = 0;
    dimension = valuesPerSensor;
    delete pointLabels;
    pointLabels = TafLabels(meta, sensors, "Sensor#");
    if (known && valuesPerSensor > 6) {
      Matrix2D* withAxes = TafAxisPoints(*matrix, sensors, valuesPerSensor);
      delete matrix;
      if (!withAxes->data) {
        delete withAxes;
        SetErrorText("Not enough memory for the tracker frames");
        return false;
      }
      matrix = withAxes;
      dimension = 4;
      char label[32];
      for (int j = 1; j <= sensors; ++j) {
        for (int a = 0; a < 3; ++a) {
          snprintf(label, sizeof label, "frame_marker_%d.%c", j, "xyz"[a]);
          pointLabels->Add(TLabelItem(sensors + 3 * (j - 1) + a + 1, label));
        }
      }
    }
    points = matrix;
    pointRate = float(rate);
    windowFirst = 0;
    firstFrame = 0;
    lastFrame = windowLast = frames - 1;
  } else {
    analog = matrix;
    delete analogLabels;
    analogLabels = TafLabels(meta, rows, "Channel #");
    analogRate = float(rate);
  }

  // Events follow only a complete frame block.
  int32_t eventCount = 0;
  if (frames == frameCount && in.I32(&eventCount)) {
    for (int32_t e = 0; e < eventCount; ++e) {
      int32_t sensor = 0, frame = 0;
      if (!in.I32(&sensor) || !in.I32(&frame)) break;
      if (frame < 0 || frame >= frameCount) continue;
      char label[32];
      snprintf(label, sizeof label, "Sensor %d", int(sensor));
      AddExtendedEvent(frame, label, kGeneralContext, 0, false);
    }
  }
  file.reset();

  // A trial is shown through its points: analog data alone gets one placeholder point.
  if (!points) {
    dimension = 4;
    headerPointCount = 1;
    points = new Matrix2D(4, frames);
    SetDefaultPointLabels(1);
    pointRate = analogRate;
    lastFrame = windowLast = frames - 1;
  }
  return true;
}
