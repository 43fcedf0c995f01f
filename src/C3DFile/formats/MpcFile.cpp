// MPC and CME files: keyword text files of marker trajectories, with an optional ".vm" side file
// that names the markers and sticks of a file that has none.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/LabelList.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

namespace {

constexpr size_t kMaxLine = 255;
// Trials in these files are taken at 120 frames per second; the number after "Hz" in the data
// header is not applied.
constexpr float kMpcPointRate = 120.0f;

using Words = std::vector<std::string>;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

Words SplitWords(const std::string& line) {
  Words words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A decimal integer at the start of word ("12abc" gives 12); false when there is none or it does
// not fit an int.
bool WordInt(const Words& words, size_t index, int& value) {
  long long v = 0;
  if (index >= words.size() || !platform::ParseInteger(words[index].c_str(), v)) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = int(v);
  return true;
}

bool WordIs(const Words& words, size_t index, const char* keyword) {
  return index < words.size() && platform::EqualNoCase(words[index].c_str(), keyword);
}

// The lines of a keyword file, split into words when asked for. Every search of the format runs
// from the first line and a line longer than 255 characters ends it as the end of the file does,
// so nothing after such a line is ever reached and it is not kept.
class KeywordFile {
 public:
  bool Read(const char* path) {
    if (!path || !platform::ReadWholeFile(path, bytes_)) return false;
    size_t start = 0;
    while (start < bytes_.size()) {
      size_t end = bytes_.find('\n', start);
      const size_t next = end == std::string::npos ? bytes_.size() : end + 1;
      if (end == std::string::npos) end = bytes_.size();
      if (end > start && bytes_[end - 1] == '\r') --end;  // part of the line end
      if (end - start > kMaxLine) break;
      lines_.push_back({start, end - start});
      start = next;
    }
    return true;
  }

  int Size() const { return int(lines_.size()); }

  Words Line(int i) const {
    return SplitWords(bytes_.substr(lines_[size_t(i)].start, lines_[size_t(i)].length));
  }

  // The first line before end whose first word is keyword; -1 when none.
  int Find(const char* keyword, int end) const {
    for (int i = 0; i < end && i < Size(); ++i)
      if (WordIs(Line(i), 0, keyword)) return i;
    return -1;
  }

  // The number after the keyword of the first such line before end; 0 when there is no such
  // line or its second word is not a number.
  int CountOf(const char* keyword, int end) const {
    const int at = Find(keyword, end);
    int value = 0;
    if (at < 0 || !WordInt(Line(at), 1, value)) return 0;
    return value;
  }

  // The first "MARKERNAMES Y" line before end; -1 when none.
  int FindNamesLine(int end) const {
    for (int i = 0; i < end && i < Size(); ++i) {
      const Words w = Line(i);
      if (w.size() == 2 && WordIs(w, 0, "MARKERNAMES") && WordIs(w, 1, "Y")) return i;
    }
    return -1;
  }

 private:
  struct Span {
    size_t start;
    size_t length;
  };
  std::string bytes_;
  std::vector<Span> lines_;
};

// "frames <w> N markers <w> M Hz <w> r": the line after which N x M lines of X Y Z follow.
struct DataHeader {
  int line = -1;
  int frames = 0;
  int markers = 0;
  int dataLines = 0;  // lines after the header
};

DataHeader FindDataHeader(const KeywordFile& file) {
  DataHeader header;
  for (int i = 0; i < file.Size(); ++i) {
    const Words w = file.Line(i);
    if (WordIs(w, 0, "frames") && WordIs(w, 3, "markers") && WordIs(w, 6, "Hz") &&
        WordInt(w, 2, header.frames) && WordInt(w, 5, header.markers)) {
      header.line = i;
      header.dataLines = file.Size() - i - 1;
      return header;
    }
    header.frames = header.markers = 0;
  }
  return header;
}

// Frames of a point matrix whose size comes from counts in the file: never more cells than the
// data lines of the file can fill (a last frame cut short keeps its zeros), so that counts that
// do not match the file cannot make a huge matrix. 0 refuses the counts.
int FramesHeld(int frames, int markers, int dataLines) {
  if (frames <= 0 || markers <= 0 || markers > dataLines) return 0;
  const int64_t held = (int64_t(dataLines) + markers - 1) / markers;
  const int64_t kept = std::min<int64_t>(frames, held);
  if (int64_t(3) * markers * kept > INT32_MAX) return 0;
  return int(kept);
}

TLabelList* MarkerLabels(int count) {
  TLabelList* list = new TLabelList;
  char name[32];
  for (int i = 1; i <= count; ++i) {
    snprintf(name, sizeof name, "Marker %d", i);
    list->Add(TLabelItem(i, name));
  }
  return list;
}

// Appends the sticks of the n lines after line at to text ("a-b" or "a-b-c", joined by ",").
// Sticks with a point number 0 are left out; when the next stick does not fit the text, the
// sticks end there so that the text never holds part of a stick.
void ReadSticks(const KeywordFile& file, int at, char* text, size_t capacity) {
  int n = 0;
  if (!WordInt(file.Line(at), 1, n)) return;
  const int end = int(std::min<int64_t>(file.Size(), int64_t(at) + 1 + std::max(n, 0)));
  for (int i = at + 1; i < end; ++i) {
    const Words w = file.Line(i);
    int count = 0, a = 0, b = 0, c = 0;
    if (!WordIs(w, 0, "STICK") || !WordInt(w, 1, count)) continue;
    char stick[48] = {};
    if (count == 2 && WordInt(w, 2, a) && WordInt(w, 3, b)) {
      if (a == 0 || b == 0) continue;
      snprintf(stick, sizeof stick, "%d-%d", a, b);
    } else if (count == 3 && WordInt(w, 2, a) && WordInt(w, 3, b) && WordInt(w, 4, c)) {
      if (a == 0 || b == 0 || c == 0) continue;
      snprintf(stick, sizeof stick, "%d-%d-%d", a, b, c);
    } else {
      continue;
    }
    const size_t used = strlen(text);
    const size_t comma = used ? 1 : 0;
    if (used + comma + strlen(stick) + 1 > capacity) return;
    if (comma) strcat(text, ",");
    strcat(text, stick);
  }
}

// Renames points from the MARKER lines after line at: "MARKER k name" names point k (1-based).
// Lines whose point is outside the trial are skipped; any other first word ends the names.
void ReadNames(const KeywordFile& file, int at, TLabelList* labels, int pointCount) {
  const int end = int(std::min<int64_t>(file.Size(), int64_t(at) + 1 + pointCount));
  for (int i = at + 1; i < end; ++i) {
    const Words w = file.Line(i);
    if (!WordIs(w, 0, "MARKER")) return;
    int k = 0;
    if (!WordInt(w, 1, k) || w.size() < 3 || k < 1 || k > pointCount || k > labels->count) continue;
    labels->Remove(k - 1);
    labels->Insert(TLabelItem(k, w[2].c_str()), k - 1);
  }
}

// X, Y and Z of a data line into rows row .. row + 2 of column col, as single-precision numbers.
// A line of fewer numbers sets those it has; a word that only begins with a number gives that
// number and ends the line.
void StoreCoordinates(const Words& w, Matrix2D* points, int row, int col) {
  for (size_t axis = 0; axis < 3 && axis < w.size(); ++axis) {
    double v = 0;
    const char* end = nullptr;
    if (!platform::ParseDouble(w[axis].c_str(), v, &end)) return;
    const float single = v > FLT_MAX ? HUGE_VALF : v < -FLT_MAX ? -HUGE_VALF : float(v);
    points->Set(row + int(axis), col, single);
    if (*end) return;
  }
}

std::string VmPath(const char* path) {
  const platform::PathParts parts = platform::SplitPath(path);
  const std::string exact = parts.folder + parts.name + ".vm";
  const std::string found = platform::FindFileNoCase(exact);
  return found.empty() ? exact : found;
}

}  // namespace

bool TDataFile::ReadMpc(const char* path, bool readFrames) {
  KeywordFile file;
  if (!file.Read(path)) return false;
  delete points;
  points = nullptr;
  dimension = 3;
  structureText[0] = 0;

  // The keyword lines of the main file lie before its first FRAMES line.
  const int framesLine = file.Find("FRAMES", file.Size());
  const int keywordEnd = framesLine < 0 ? file.Size() : framesLine;
  const int frames = file.CountOf("FRAMES", file.Size());
  const int markers = file.CountOf("MARKERS", keywordEnd);
  const DataHeader data = FindDataHeader(file);

  int announcedFrames = 0;
  int announcedMarkers = 0;
  auto makePoints = [&](int frameCount, int markerCount) {
    announcedFrames = frameCount;
    announcedMarkers = markerCount;
    const int held = FramesHeld(frameCount, markerCount, data.dataLines);
    if (held <= 0) {
      SetErrorText("The marker and frame counts do not match the data in the file");
      return;
    }
    points = new Matrix2D(3 * markerCount, held);
    if (!points->data) {
      delete points;
      points = nullptr;
      SetErrorText("Not enough memory for the frames");
      return;
    }
    delete pointLabels;
    pointLabels = MarkerLabels(markerCount);
  };

  if (frames != 0 && markers != 0) makePoints(frames, markers);
  if (points) {
    const int sticks = file.Find("STICKS", keywordEnd);
    if (sticks >= 0) ReadSticks(file, sticks, structureText, kStructureTextSize);
    const int names = file.FindNamesLine(keywordEnd);
    if (names >= 0) ReadNames(file, names, pointLabels, GetPointCount());
  }

  if (readFrames && data.line >= 0) {
    if (!points) makePoints(data.frames, data.markers);
    if (points) {
      const int pointCount = GetPointCount();
      int line = data.line + 1;
      // The data runs frame by frame in the header's layout; values outside the matrix are not
      // stored, and at the end of the file the remaining values stay 0.
      for (int f = 0; f < data.frames && line < file.Size(); ++f) {
        if (f >= points->cols) break;
        for (int m = 0; m < data.markers && line < file.Size(); ++m, ++line)
          if (m < pointCount) StoreCoordinates(file.Line(line), points, 3 * m, f);
      }
    }
  }

  invalidValue = 0;
  pointRate = kMpcPointRate;
  if (points) {
    errorText[0] = 0;
    if (!structureText[0]) ReadVmFile(VmPath(path).c_str());
    // Fewer data lines than the counts announce: the frames held are kept, a last frame cut
    // short with zeros where its lines are missing.
    if (int64_t(announcedFrames) * announcedMarkers > data.dataLines) {
      const int whole = data.dataLines / announcedMarkers;
      snprintf(errorText, sizeof errorText, "The file ends early: %d of %d frames kept%s",
               points->cols, announcedFrames,
               whole < points->cols ? ", the last one incomplete" : "");
    }
  }
  return true;
}

bool TDataFile::ReadVmFile(const char* path) {
  if (!points) return false;
  KeywordFile file;
  if (!file.Read(path)) return false;
  if (file.CountOf("FRAMES", file.Size()) != GetFrameCount() ||
      file.CountOf("MARKERS", file.Size()) != points->rows / 3)
    return false;
  const int names = file.FindNamesLine(file.Size());
  if (names >= 0 && pointLabels) ReadNames(file, names, pointLabels, GetPointCount());
  const int sticks = file.Find("STICKS", file.Size());
  if (sticks >= 0) {
    structureText[0] = 0;
    ReadSticks(file, sticks, structureText, kStructureTextSize);
  }
  return true;
}
