// Analog text files (.anc) lying beside a track under the same name: a header of keys, the rows
// of channel names, rates and ranges, then the samples as numbers separated by white space.
#include "C3DFile/formats/AncFile.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/formats/TaggedFields.h"
#include "C3DFile/formats/TrackHelpers.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

namespace {

const char kFileTypeKey[] = "File_Type:\tAnalog R/C ASCII\tGeneration#:\t";
constexpr size_t kFileTypeKeyLength = sizeof kFileTypeKey - 1;  // 41 characters
constexpr size_t kFirstSampleLine = 11;                         // 0-based: line 12

bool IsSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A header value, read with FromString when its key is present; false when it is not.
template <typename T>
bool KeyValue(const std::string& line, const char* key, T& out) {
  bool found = false;
  const std::string value = GetValueAfterKey(line, key, &found);
  if (found) FromString(value, out);
  return found;
}

}  // namespace

bool SplitKeyRow(const std::string& line, const std::string& key, std::vector<std::string>& out) {
  if (line.compare(0, key.size(), key) != 0) return false;
  std::string row = line;
  if (!row.empty() && row.back() == '\r') row.pop_back();
  if (!row.empty() && row.back() == '\t') row.pop_back();
  size_t p = 0;
  while (p < row.size() && !IsSpace(row[p])) ++p;
  ++p;  // the separator after the first word
  out.clear();
  if (p >= row.size()) return true;
  for (;;) {
    const size_t tab = row.find('\t', p);
    out.push_back(
        TrimBlanks(row.substr(p, tab == std::string::npos ? std::string::npos : tab - p)));
    if (tab == std::string::npos) break;
    p = tab + 1;
  }
  return true;
}

std::string GetValueAfterKey(const std::string& line, const std::string& key, bool* found) {
  const size_t at = line.find(key);
  if (found) *found = at != std::string::npos;
  if (at == std::string::npos) return std::string();
  const size_t start = at + key.size();
  const size_t tab = line.find('\t', start);
  return line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
}

bool TDataFile::ReadAnc(const char* trackPath) {
  board16Bit = false;
  if (!trackPath) return false;
  const platform::PathParts parts = platform::SplitPath(trackPath);
  const std::string ancPath = platform::FindFileNoCase(parts.folder + parts.name + ".anc");
  std::string text;
  if (ancPath.empty() || !platform::ReadWholeFile(ancPath, text)) return false;
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.size() < 11 || lines[0].compare(0, kFileTypeKeyLength, kFileTypeKey) != 0 ||
      lines[0].size() <= kFileTypeKeyLength)
    return false;
  const int generation = lines[0][kFileTypeKeyLength] - '0';
  if (generation != 1 && generation != 2) return false;

  // Every key the samples depend on must be there; a missing one refuses the file.
  double duration = 0, rate = 0;
  unsigned declaredChannels = 0;
  int bits = 0;
  if (!KeyValue(lines[2], "Duration(Sec.):\t", duration) ||
      !KeyValue(lines[2], "#Channels:\t", declaredChannels) ||
      !KeyValue(lines[3], "BitDepth:\t", bits) || !KeyValue(lines[3], "PreciseRate:\t", rate))
    return false;
  if (declaredChannels == 0 || !(duration >= 0)) return false;

  // The Name row decides the channel count, whatever #Channels said.
  // The Rate row (line 10) is not used.
  std::vector<std::string> names, ranges;
  SplitKeyRow(lines[8], "Name", names);
  SplitKeyRow(lines[10], "Range", ranges);
  const int channels = int(names.size());
  const double wanted = std::floor(duration * rate) + 1;
  if (!(wanted >= 1) || wanted > double(INT_MAX)) return false;
  const int samples = int(wanted);
  if (!AnalogBlockFits(*this, channels, samples, rate)) return false;
  if (!MatrixFitsFile(channels, samples, (long long)(text.size()))) return false;

  // A channel without a range (a Range row shorter than the Name row), or with range 0 in a
  // first-generation file, keeps the numbers as read.
  const double steps = std::ldexp(1.0, bits);
  std::vector<double> scale(size_t(channels), 1.0);
  for (int c = 0; c < channels && size_t(c) < ranges.size(); ++c) {
    uint16_t range = 0;
    FromString(ranges[size_t(c)], range);
    if (generation == 2) {
      scale[size_t(c)] = (range * 2.0 / 1000.0) / steps;
    } else if (range != 0) {
      scale[size_t(c)] = steps / range;
    }
  }

  // Samples: the time, then one number per channel, all separated by white space. Samples the
  // file does not hold stay 0.
  Matrix2D block(channels, samples);
  size_t offset = 0;
  for (size_t l = 0; l < kFirstSampleLine && offset < text.size(); ++l) {
    const size_t lf = text.find('\n', offset);
    offset = lf == std::string::npos ? text.size() : lf + 1;
  }
  const char* p = text.data() + offset;
  const char* const end = text.data() + text.size();
  auto nextWord = [&p, end](const char*& begin) {
    while (p < end && IsSpace(*p)) ++p;
    begin = p;
    while (p < end && !IsSpace(*p)) ++p;
    return p > begin;
  };
  const char* word;
  for (int s = 0; s < samples && nextWord(word); ++s) {
    for (int c = 0; c < channels; ++c) {
      if (!nextWord(word)) break;
      double value = 0;
      FromString(word, p, value);
      block.Set(c, s, value * scale[size_t(c)]);
    }
  }
  board16Bit = bits == 16;

  AppendAnalogBlock(*this, block, names, rate);
  return true;
}
