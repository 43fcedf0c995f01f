// Binary analog blocks of tagged fields: a header (bit depth, rate, channel count, ranges and
// names), then unsigned 16-bit samples, channel after channel within a sample.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/formats/TaggedFields.h"
#include "C3DFile/formats/TrackHelpers.h"
#include "platform/FileHandle.h"
#include "platform/Paths.h"

namespace {

// Takes two words off the stream and accepts them only when both are 0. A short read also gives
// false, and the stream is not wound back.
bool ReadZeroPair(FILE* file) {
  uint16_t a, b;
  return ReadWord(file, a) && ReadWord(file, b) && a == 0 && b == 0;
}

}  // namespace

bool TDataFile::ReadBinaryAnalog(const char* path) {
  if (!path) return false;
  const platform::FileHandle file = platform::OpenFile(path, "rb");
  if (!file) return false;
  FILE* f = file.get();
  if (!ReadZeroPair(f)) return false;

  int headerLength = 0, unusedInt = 0, bits = 0, rateBits = 0, channels = 0;
  std::string unusedText;
  std::vector<uint8_t> unusedBytes;
  std::vector<uint16_t> unusedShorts, ranges;
  const int headerSize = ReadIntTag(headerLength, f, 0x8000);
  if (!headerSize) return false;
  int sum = 0;
  // A braced list is evaluated left to right, so the tags are read in file order. The whole list
  // is built before the loop runs, so a reader that returns 0 refuses the file only after all five
  // have been tried.
  for (int size : {ReadIntTag(unusedInt, f, 0x0101), ReadStringTag(unusedText, f, 0x0108),
                   ReadIntTag(bits, f, 0x0109), ReadWordPairTag(rateBits, f, 0x010A),
                   ReadIntTag(channels, f, 0x0102)}) {
    if (!size) return false;
    sum += size;
  }
  // Checked before names is sized with this count.
  if (channels < 1 || channels > kMaxChannels) return false;
  for (int size :
       {ReadByteArrayTag(unusedBytes, f, 0x0103), ReadShortArrayTag(unusedShorts, f, 0x0104),
        ReadWordPairTag(unusedInt, f, 0x0105), ReadShortArrayTag(ranges, f, 0x0106)}) {
    if (!size) return false;
    sum += size;
  }
  std::vector<std::string> names(static_cast<size_t>(channels));
  for (std::string& name : names) {
    const int size = ReadStringTag(name, f, 0x0107);
    if (!size) return false;
    sum += size;
  }
  // The header's announced length must equal the sizes of all tags read, its own included, plus 1.
  if (headerSize + sum + 1 != headerLength) return false;

  int dataLength = 0;
  if (!ReadZeroPair(f) || !ReadIntTag(dataLength, f, 0x8100)) return false;
  // Whole samples per channel, computed in 64 bits; a remainder is dropped. A dataLength of 103
  // with 4 channels gives (206 - 6) / 4 = 50.
  const long long samples = (2LL * dataLength - 6) / channels;
  float rate;
  // rateBits holds the bit pattern of a float, so it is copied and not converted as a number.
  memcpy(&rate, &rateBits, sizeof rate);
  if (samples < 1 || samples > INT_MAX || !AnalogBlockFits(*this, channels, int(samples), rate))
    return false;
  if (!MatrixFitsFile(channels, samples, platform::FileLength(path))) return false;

  // A channel without an entry in the range table keeps its raw values.
  const double steps = std::ldexp(1.0, bits);
  std::vector<double> scale(size_t(channels), 1.0);
  // A range of 5000 at 12 bits gives 10 / 4096, about 0.00244 per step.
  for (size_t c = 0; c < scale.size() && c < ranges.size(); ++c)
    scale[c] = (ranges[c] * 2.0 / 1000.0) / steps;

  // Samples the file does not hold stay 0.
  Matrix2D block(channels, int(samples));
  // Ends both loops at the first word that cannot be read; the block is still appended.
  bool more = true;
  for (int s = 0; s < samples && more; ++s)
    for (int c = 0; c < channels && more; ++c) {
      uint16_t word;
      more = ReadWord(f, word);
      if (more) block.Set(c, s, word * scale[size_t(c)]);
    }
  AppendAnalogBlock(*this, block, names, rate);
  return true;
}
