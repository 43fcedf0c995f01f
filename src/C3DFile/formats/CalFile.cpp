// Force plates of a track: groups of six force channels found by their labels, scaled by the
// analog board's factor, and the plate blocks of a ".cal" calibration file.
#include "C3DFile/formats/CalFile.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/formats/TaggedFields.h"
#include "C3DFile/formats/TrackHelpers.h"
#include "C3DFile/geometry/Vector3D.h"
#include "platform/Numbers.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

namespace {

// The order matters: each group lists its channels in this order, and ReadCalFile hands them to
// AddPlate unchanged.
const char* const kStems[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
constexpr int kStemCount = 6;

bool IsSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

std::vector<std::string> Names(const char* const* stems, int stemCount,
                               std::string (*make)(const std::string& stem, char digit),
                               char digit) {
  std::vector<std::string> names;
  for (int k = 0; k < stemCount; ++k) names.push_back(make(stems[k], digit));
  return names;
}

// Each group scaled in place: the value and the product pass through single precision.
void ScaleGroup(TC3DData& trial, const std::vector<uint16_t>& group, float factor) {
  // Group entries are 1-based channel numbers, hence the - 1 for the row. The samples themselves
  // are changed, so scaling a group again multiplies the factor in once more.
  Matrix2D& analog = *trial.analog;
  for (int s = 0; s < analog.GetCols(); ++s)
    for (uint16_t channel : group)
      analog.Set(channel - 1, s, float(float(analog.Get(channel - 1, s)) * factor));
}

// The plate line: the plate number, then nothing or one word, and nothing after that (not even
// a blank). 0 when the line does not have that form.
int PlateNumber(const std::string& line) {
  // "2" and "2 left" give 2; "2 " and "2 left side" give 0. As the caller counts plates from 1, a
  // 0 never matches and ends its reading.
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end && IsSpace(*p)) ++p;
  const size_t length = NumberLength(p, end, false);
  if (length == 0) return 0;
  int number = 0;
  FromString(p, p + length, number);
  p += length;
  if (p == end) return number;
  while (p < end && IsSpace(*p)) ++p;
  if (p == end) return 0;
  while (p < end && !IsSpace(*p)) ++p;
  return p == end ? number : 0;
}

}  // namespace

// Returns a 1-based position, which serves as the channel number, or -1. Only the labels are put
// in upper case, so name must already be; of equal labels the first wins.
int FindLabelIndex(const std::string& name, const std::vector<std::string>& labels) {
  for (size_t i = 0; i < labels.size(); ++i)
    if (platform::ToUpperAscii(labels[i]) == name) return int(i) + 1;
  return -1;
}

// All or nothing: one name without a label, or with a label beyond channelCount, adds no group. A
// group that is added therefore has one channel for each name, in the order of names.
void MatchChannelGroup(PlateChannelGroups& groups, const std::vector<std::string>& labels,
                       const std::vector<std::string>& names, int channelCount) {
  std::vector<uint16_t> group;
  for (const std::string& name : names) {
    const int index = FindLabelIndex(name, labels);
    if (index < 1 || index > channelCount) return;
    group.push_back(uint16_t(index));
  }
  groups.push_back(group);
}

// The order in which groups are added decides their plates, since ReadCalFile gives plate n the
// group at n - 1. Unnumbered labels come first, then FX0 to FX8, then F0X to F9X. With FX1... and
// FX2... alone, plate 1 gets the first set; a complete plain FX... set would take plate 1 and move
// both up by one.
void FindPlateChannelGroups(PlateChannelGroups& groups, const std::vector<std::string>& labels,
                            const char* const* stems, int stemCount, int channelCount) {
  auto asIs = [](const std::string& stem, char) { return stem; };
  auto suffixed = [](const std::string& stem, char d) { return stem + d; };
  auto inserted = [](const std::string& stem, char d) {
    return stem.substr(0, 1) + d + stem.substr(1);
  };
  MatchChannelGroup(groups, labels, Names(stems, stemCount, asIs, 0), channelCount);
  // The suffixed family stops at 8: labels ending in 9 form no group this way.
  for (char d = '0'; d <= '8'; ++d)
    MatchChannelGroup(groups, labels, Names(stems, stemCount, suffixed, d), channelCount);
  for (char d = '0'; d <= '9'; ++d)
    MatchChannelGroup(groups, labels, Names(stems, stemCount, inserted, d), channelCount);
}

// Looks for FPFX and then FP0FX to FP8FX. FindTrialPlateGroups calls it last, so these groups come
// after the unprefixed ones.
void FindPrefixedPlateChannelGroups(PlateChannelGroups& groups,
                                    const std::vector<std::string>& labels,
                                    const std::string& prefix, const char* const* stems,
                                    int stemCount, int channelCount) {
  std::vector<std::string> names;
  for (int k = 0; k < stemCount; ++k) names.push_back(prefix + stems[k]);
  MatchChannelGroup(groups, labels, names, channelCount);
  for (char d = '0'; d <= '8'; ++d) {
    names.clear();
    for (int k = 0; k < stemCount; ++k) names.push_back(prefix + d + stems[k]);
    MatchChannelGroup(groups, labels, names, channelCount);
  }
}

// Labels are collected from channel 1 upwards without gaps, so a position found in the list is the
// channel number. The name families do not overlap, so no channel lands in two groups and gets
// scaled twice.
PlateChannelGroups FindTrialPlateGroups(TC3DData& trial) {
  const int count = trial.GetChannelCount();
  std::vector<std::string> labels;
  char label[TC3DData::kTextSize];
  for (int c = 1; c <= count; ++c) {
    trial.GetChannelLabel(label, c);
    labels.push_back(label);
  }
  PlateChannelGroups groups;
  FindPlateChannelGroups(groups, labels, kStems, kStemCount, count);
  FindPrefixedPlateChannelGroups(groups, labels, "FP", kStems, kStemCount, count);
  return groups;
}

// The storage is row after row. In a 4 x 6 matrix the element at row 1, column 2 moves from index
// 8 to 2 * 4 + 1 = 9. rows and cols are exchanged last because the loops need the old shape.
void TCalPlate::Transpose() {
  std::vector<double> transposed(matrix.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) transposed[size_t(c) * rows + r] = matrix[size_t(r) * cols + c];
  matrix.swap(transposed);
  std::swap(rows, cols);
}

// Stops at max numbers or at the first text that is not a number, and returns how many were
// stored. Numbers beyond max do not lower the result; only rest reveals them. "1 2 x" with max 3
// gives 2 and sets rest.
int ParseNumbers(const std::string& line, double* out, int max, bool* rest) {
  const char* p = line.data();
  const char* const end = p + line.size();
  int n = 0;
  for (; n < max; ++n) {
    while (p < end && IsSpace(*p)) ++p;
    const size_t length = NumberLength(p, end, true);
    if (length == 0) break;
    FromString(p, p + length, out[n]);
    p += length;
  }
  if (rest) {
    while (p < end && IsSpace(*p)) ++p;
    *rest = p < end;
  }
  return n;
}

// The line is consumed even when it holds too few numbers; text after the first count numbers is
// ignored.
bool ReadNumberLine(double* out, int count, std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return false;
  return ParseNumbers(line, out, count) == count;
}

void RotatePlateCorners(double corners[12], const double rotation[9]) {
  for (int k = 0; k < 4; ++k) {
    // v points into corners and is overwritten row by row, so the old coordinates are saved first.
    // The rotation is stored by rows.
    double* v = corners + 3 * k;
    const double x = v[0], y = v[1], z = v[2];
    for (int r = 0; r < 3; ++r)
      v[r] = rotation[3 * r] * x + rotation[3 * r + 1] * y + rotation[3 * r + 2] * z;
  }
}

// False when there is no analog data or no complete group. Each call scales the samples again.
bool TDataFile::ScalePlateChannels() {
  if (!analog || !analogLabels) return false;
  const PlateChannelGroups groups = FindTrialPlateGroups(*this);
  for (const auto& group : groups) ScaleGroup(*this, group, board16Bit ? -1.0f : -25.0f);
  return !groups.empty();
}

bool TDataFile::ReadCalFile(const char* calPath) {
  if (!analog || !analogLabels || !calPath) return false;
  const PlateChannelGroups groups = FindTrialPlateGroups(*this);
  std::string text;
  if (groups.empty() || !platform::ReadWholeFile(calPath, text)) return false;
  const std::vector<std::string> lines = SplitLines(text);
  // Each plate needs six channels: 14 channels allow two plates.
  const int maxPlate = GetChannelCount() / 6;
  size_t next = 0;
  // The next line as count numbers; false at the end of the file or when one is missing.
  auto numberLine = [&lines, &next](double* out, int count) {
    // The bounds test comes first; next moves on even when the line is refused.
    return next < lines.size() && ParseNumbers(lines[next++], out, count) == count;
  };

  // Reading stops at the first block that does not follow the layout; plates made from the
  // blocks before it stay.
  for (int expected = 1; next < lines.size(); ++expected) {
    const int plate = PlateNumber(lines[next++]);
    // Plates must be numbered 1, 2, 3 without gaps. The last test keeps the index into groups
    // within range.
    if (plate != expected || plate > maxPlate || plate > int(groups.size())) break;
    TCalPlate block;
    if (!numberLine(block.size, 3) || next >= lines.size()) break;

    // Matrix: a first line of numbers only (at least 4), then every following line holding as
    // many; at least 4 rows. It is checked and read, but plates keep no calibration matrix.
    std::vector<double> row(lines[next].size() / 2 + 1);
    bool rest = false;
    block.cols = ParseNumbers(lines[next], row.data(), int(row.size()), &rest);
    // The minimum of 4 also marks where the matrix ends: an origin line of three numbers cannot
    // fill a row, so the row count below stops there.
    if (rest || block.cols < 4) break;
    const size_t firstRow = next++;
    while (next < lines.size() && ParseNumbers(lines[next], row.data(), block.cols) == block.cols)
      ++next;
    block.rows = int(next - firstRow);
    if (block.rows < 4) break;
    // A second pass over the same lines, now that the row count is known and the storage can be
    // sized.
    block.matrix.resize(size_t(block.rows) * block.cols);
    for (int r = 0; r < block.rows; ++r)
      ParseNumbers(lines[firstRow + r], &block.matrix[size_t(r) * block.cols], block.cols);
    block.Transpose();

    if (!numberLine(block.origin, 3) || !numberLine(block.centre, 3) ||
        !numberLine(block.rotation[0], 3) || !numberLine(block.rotation[1], 3) ||
        !numberLine(block.rotation[2], 3))
      break;
    const std::vector<uint16_t>& group = groups[size_t(plate) - 1];
    // Done only after the whole block has been parsed, so a block that breaks off earlier leaves
    // its channels as they were.
    ScaleGroup(*this, group, board16Bit ? -1.0f : -25.0f);

    const double hx = block.size[1] / 2, hy = block.size[2] / 2;
    // Four corners around the centre, in the order (+,+), (-,+), (-,-), (+,-).
    double corners[12] = {hx, hy, 0, -hx, hy, 0, -hx, -hy, 0, hx, -hy, 0};
    // Turned before the centre is added, so the plate rotates about its own middle.
    RotatePlateCorners(corners, &block.rotation[0][0]);
    for (int k = 0; k < 4; ++k) {
      corners[3 * k] = (corners[3 * k] + block.centre[0]) * 10;
      corners[3 * k + 1] = (corners[3 * k + 1] + block.centre[1]) * 10;
      // All four corners share this z, taken from size[0] and the centre. Without rotation, size
      // 4, 40, 60 and centre 10, 20, 0 put the first corner at (300, 500, -20).
      corners[3 * k + 2] = (-block.size[0] / 2 + block.centre[2]) * 10;
    }
    const TVector3D origin(block.origin[0] * 10, block.origin[1] * 10, block.origin[2] * 10);
    // Six entries are certain, because only complete groups of the six stems are kept.
    const int channels[6] = {group[0], group[1], group[2], group[3], group[4], group[5]};
    if (!AddPlate(2, channels, corners, &origin)) break;
  }
  return false;
}
