// Binary tagged track files (.trb): a header of tagged fields, marker and link records, then a
// data section of frame records holding marker entries.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/formats/TaggedFields.h"
#include "C3DFile/formats/TrackHelpers.h"
#include "platform/ByteOrder.h"
#include "platform/FileHandle.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/TextCase.h"

namespace {

constexpr int kMarkerTag = 0x010C;
constexpr int kLinkTag = 0x010D;
constexpr int kFrameTag = 0x0600;
constexpr int kFrameHeaderBytes = 12;
constexpr int kEntryBytes = 24;
// An entry's last 4 bytes are unused; a record may end right after the residual.
constexpr int kEntryDataBytes = 20;

bool ReadWords(FILE* file, uint16_t* words, int n) {
  for (int i = 0; i < n; ++i)
    if (!ReadWord(file, words[i])) return false;
  return true;
}

// Trailing blanks first, then trailing NULs; the label is the text before the first NUL.
std::string CutName(std::string name) {
  name.erase(name.find_last_not_of(' ') + 1);
  name.erase(name.find_last_not_of('\0') + 1);
  return name.substr(0, name.find('\0'));
}

struct FrameHeader {
  int frame = 0;   // 1-based
  int length = 0;  // in 32-bit units, header included
};

// 0, 0, 0x0600, frame number, length (at least 3 units), one unused word.
bool ReadFrameHeader(FILE* file, FrameHeader& out) {
  uint16_t w[6];
  if (!ReadWords(file, w, 6) || w[0] != 0 || w[1] != 0 || w[2] != kFrameTag) return false;
  out.frame = w[3];
  out.length = int16_t(w[4]);
  return out.length >= 3;
}

struct MarkerRecord {
  std::string name;
  int number;
};

}  // namespace

bool TDataFile::ReadTrb(const char* path) {
  structureText[0] = 0;
  if (!path) return false;
  const platform::FileHandle file = platform::OpenFile(path, "rb");
  if (!file) return false;
  FILE* f = file.get();
  const long long fileBytes = platform::FileLength(path);

  uint16_t magic[6];
  if (!ReadWords(f, magic, 6) || magic[0] != 0 || magic[1] != 0 || magic[2] != 0xFFFF ||
      magic[3] != 0xFFFF)
    return false;
  const long long dataStart = 4LL * ((long long)(magic[4]) * 65536 + magic[5]);

  int unusedInt;
  float rate = 0, unusedFloat;
  if (!ReadIntTag(unusedInt, f, 0x0101) || !ReadIntTag(unusedInt, f, 0x0102) ||
      !ReadFloatTag(rate, f, 0x0103) || !ReadFloatTag(unusedFloat, f, 0x0104) ||
      !ReadFloatTag(unusedFloat, f, 0x0105) || !ReadIntTag(unusedInt, f, 0x0115))
    return false;

  // Marker and link records up to the first other tag.
  auto labels = std::make_unique<TLabelList>();
  std::vector<MarkerRecord> markers;
  std::string links;
  int highestMarker = -1;
  for (uint16_t tag; ReadWord(f, tag) && (tag == kMarkerTag || tag == kLinkTag);) {
    if (tag == kMarkerTag) {
      uint16_t w[3];  // length, number, unused
      if (!ReadWords(f, w, 3) || w[0] < 1) return false;
      const std::string name = CutName(ReadFixedString(f, 4 * size_t(w[0]) - 4));
      const int number = w[1];
      if (number > highestMarker) highestMarker = number;
      labels->Add(TLabelItem(number, name.c_str()));
      markers.push_back({name, number});
    } else {
      uint16_t w[5];  // length, unused, first point, second point, unused
      if (!ReadWords(f, w, 5) || w[0] < 2) return false;
      if (fseek(f, 4L * w[0] - 8, SEEK_CUR) != 0) return false;
      const std::string pair = platform::FormatC("%d-%d", int(w[2]), int(w[3]));
      // Pairs that no longer fit the structure text are dropped whole.
      if (links.size() + 1 + pair.size() < size_t(kStructureTextSize))
        links += (links.empty() ? "" : ",") + pair;
    }
  }

  // The frame records must cover the data section exactly.
  long long remaining = fileBytes - dataStart;
  int highestFrame = -1;
  for (long long at = dataStart; remaining > 0;) {
    FrameHeader header;
    if (fseek(f, long(at), SEEK_SET) != 0 || !ReadFrameHeader(f, header)) return false;
    if (header.frame > highestFrame) highestFrame = header.frame;
    remaining -= 4LL * header.length;
    at += 4LL * header.length;
  }
  if (remaining != 0 || highestFrame < 1 || highestMarker < 1) return false;

  const long long rows = 4LL * highestMarker;
  if (!MatrixFitsFile(rows, highestFrame, fileBytes)) return false;
  auto matrix = std::make_unique<Matrix2D>(int(rows), highestFrame);
  if (matrix->GetRows() == 0) return false;
  matrix->Fill(0.0);  // the invalid value of a track

  const size_t named = std::min(markers.size(), size_t(highestMarker));
  for (size_t i = 0; i < named; ++i)
    labels->SetName(markers[i].number - 1, markers[i].name.c_str());

  std::vector<unsigned char> record;
  for (long long at = dataStart; at < fileBytes;) {
    FrameHeader header;
    if (fseek(f, long(at), SEEK_SET) != 0 || !ReadFrameHeader(f, header)) return false;
    record.resize(size_t(4 * header.length - kFrameHeaderBytes));
    if (!record.empty() && fread(record.data(), 1, record.size(), f) != record.size()) return false;
    const int column = header.frame - 1;
    const int entries = int((record.size() + kEntryBytes - 1) / kEntryBytes);
    for (int e = 0; e < entries; ++e) {
      const size_t offset = size_t(e) * kEntryBytes;
      // An entry whose coordinates would lie in the next record is not read.
      if (offset + kEntryDataBytes > record.size()) break;
      const unsigned char* entry = record.data() + offset;
      const int number = platform::LoadI16(entry, platform::ByteOrder::Little);
      // Frame 0 and marker numbers outside 1 .. highest would land in another frame's column.
      if (column < 0 || number < 1 || number > highestMarker) continue;
      for (int k = 0; k < 4; ++k)
        matrix->Set(4 * (number - 1) + k, column,
                    platform::LoadF32(entry + 4 + 4 * k, platform::ByteOrder::Little));
    }
    at += 4LL * header.length;
  }

  dimension = 4;
  pointRate = rate;
  invalidValue = 0;
  delete points;
  points = matrix.release();
  delete pointLabels;
  pointLabels = labels.release();
  platform::CopyBounded(structureText, kStructureTextSize, links.c_str());
  return true;
}
