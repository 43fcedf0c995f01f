// Tab-separated track files (.trc): a header of keys and values, a title line with the marker
// names, then one line per frame with the frame number, the time and X, Y, Z of every marker.
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/formats/TaggedFields.h"
#include "C3DFile/formats/TrackHelpers.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

namespace {

bool IsSpace(char c) {
  return isspace(static_cast<unsigned char>(c)) != 0;
}

// Keys of line 2 paired with the values of line 3. A field ends at a tab, so the last field of
// each line is not stored; a key keeps its first value. False when the lines hold different
// numbers of tabs.
bool PairHeader(const std::string& keys, const std::string& values,
                std::map<std::string, std::string>& out) {
  size_t k = 0, v = 0;
  for (;;) {
    const size_t kt = keys.find('\t', k);
    const size_t vt = values.find('\t', v);
    if (kt == std::string::npos || vt == std::string::npos) return kt == vt;
    out.emplace(keys.substr(k, kt - k), values.substr(v, vt - v));
    k = kt + 1;
    v = vt + 1;
  }
}

// The value of key, or "" when the key is absent.
const std::string& Value(const std::map<std::string, std::string>& header, const char* key) {
  static const std::string none;
  const auto it = header.find(key);
  return it == header.end() ? none : it->second;
}

// The part of line after its first two white-space-separated words (frame and time, or their
// titles); empty when the line has fewer words.
std::string AfterTwoWords(const std::string& line) {
  size_t p = 0;
  for (int word = 0; word < 2; ++word) {
    while (p < line.size() && IsSpace(line[p])) ++p;
    if (p == line.size()) return std::string();
    while (p < line.size() && !IsSpace(line[p])) ++p;
  }
  return line.substr(p);
}

// Lines end with a tab after their last field, or not: drop that tab, never another character.
std::string WithoutTrailingTab(std::string line) {
  if (!line.empty() && line.back() == '\t') line.pop_back();
  return line;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A coordinate that is present: not empty, not blank, not spelled NaN in any case.
bool HasCoordinate(const std::string& field) {
  size_t p = field.find_first_not_of(" \t\v\f\r\n");
  if (p == std::string::npos) return false;
  if (field[p] == '+' || field[p] == '-') ++p;
  return platform::CompareNoCaseN(field.c_str() + p, "nan", 3) != 0;
}

}  // namespace

bool TDataFile::ReadTrc(const char* path) {
  std::string text;
  if (!path || !platform::ReadWholeFile(path, text)) return false;
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.size() < 3 || lines[0].compare(0, 12, "PathFileType") != 0) return false;

  std::map<std::string, std::string> header;
  if (!PairHeader(lines[1], lines[2], header)) return false;
  int markerCount = 0, frameCount = 0;
  if (!Value(header, "NumMarkers").empty()) FromString(Value(header, "NumMarkers"), markerCount);
  if (!Value(header, "NumFrames").empty()) FromString(Value(header, "NumFrames"), frameCount);
  double rate = pointRate;
  if (!Value(header, "DataRate").empty()) FromString(Value(header, "DataRate"), rate);
  if (markerCount == 0 || frameCount <= 0) return false;

  // Marker names: tab-separated fields after the frame and time titles; empty fields skipped.
  // NumMarkers only has to be non-zero: the names decide the point count.
  std::vector<std::string> names;
  if (lines.size() > 3) {
    const std::string titles = AfterTwoWords(WithoutTrailingTab(lines[3]));
    for (size_t p = 0; p <= titles.size();) {
      size_t tab = titles.find('\t', p);
      if (tab == std::string::npos) tab = titles.size();
      const std::string name = Trim(titles.substr(p, tab - p));
      if (!name.empty()) names.push_back(name);
      p = tab + 1;
    }
  }
  const int pointCount = int(names.size());
  // Line 5 holds the coordinate titles; the frames follow.
  const size_t firstData = 5;
  if (pointCount == 0 || lines.size() < firstData + size_t(frameCount)) return false;
  if (!MatrixFitsFile(4LL * pointCount, frameCount, (long long)(text.size()))) return false;
  auto labels = std::make_unique<TLabelList>();
  for (int p = 0; p < pointCount; ++p) labels->Add(TLabelItem(p + 1, names[size_t(p)].c_str()));
  auto matrix = std::make_unique<Matrix2D>(4 * pointCount, frameCount);
  if (matrix->GetRows() == 0) return false;
  matrix->Fill(0.0);  // the invalid value of a track

  std::vector<std::string> fields;
  for (int i = 0; i < frameCount; ++i) {
    // Column i is the i-th data line, whatever frame number it carries.
    const std::string rest = AfterTwoWords(lines[firstData + i]);
    if (rest.empty()) continue;
    // The separator after the time opens the first field; the line may end with a tab or not.
    const std::string row = WithoutTrailingTab(rest.substr(1));
    fields.clear();
    for (size_t p = 0; p <= row.size();) {
      size_t tab = row.find('\t', p);
      if (tab == std::string::npos) tab = row.size();
      fields.push_back(row.substr(p, tab - p));
      p = tab + 1;
    }
    for (int j = 0; j < pointCount && 3 * size_t(j) + 2 < fields.size(); ++j) {
      const std::string* xyz = &fields[3 * size_t(j)];
      if (!HasCoordinate(xyz[0]) || !HasCoordinate(xyz[1]) || !HasCoordinate(xyz[2])) continue;
      for (int k = 0; k < 3; ++k) {
        float value = 0;
        FromString(xyz[k], value);
        matrix->Set(4 * j + k, i, value);
      }
    }
  }

  dimension = 4;
  invalidValue = 0;
  pointRate = float(rate);
  delete points;
  points = matrix.release();
  delete pointLabels;
  pointLabels = labels.release();
  return true;
}
