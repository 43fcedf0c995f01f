// Delimited text tables: one line per frame (or analog sample), one field per coordinate (or
// channel), fields separated by one character. The table reader runs twice: once to size the
// matrix and once to fill it.
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "platform/FileHandle.h"
#include "platform/Numbers.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

namespace {

bool IsSpecialMissing(const char* begin, const char* end) {
  const size_t n = size_t(end - begin);
  if (n == 0 || n > 4) return false;
  if (n == 1) return *begin == '#';
  for (const char* word : {"NAN", "-NAN", "+NAN", "NA"})
    if (strlen(word) == n && platform::CompareNoCaseN(begin, word, n) == 0) return true;
  return false;
}

// A field as a number: leading blanks skipped, text that is not a number 0, the missing
// markers and every infinite or not-a-number value the invalid value.
double FieldValue(const char* begin, const char* end, double invalid) {
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  const char* last = end;
  while (last > begin && static_cast<unsigned char>(last[-1]) <= ' ') --last;
  if (IsSpecialMissing(begin, last)) return invalid;
  const char* p = begin;
  if (p < last && *p == '+') ++p;
  double value = 0.0;
  const std::errc ec = std::from_chars(p, last, value).ec;
  if (ec == std::errc::result_out_of_range)
    value = platform::CStrToDouble(std::string(p, last).c_str());  // 1e999 is infinite
  else if (ec != std::errc())
    return 0.0;
  return std::isfinite(value) ? value : invalid;
}

// A field that is wholly a number (blanks around it allowed); empty and missing-value fields
// are neither numbers nor text.
enum class FieldKind { kEmpty, kNumber, kText };
FieldKind KindOf(const char* begin, const char* end) {
  while (begin < end && static_cast<unsigned char>(*begin) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(end[-1]) <= ' ') --end;
  if (begin == end || IsSpecialMissing(begin, end)) return FieldKind::kEmpty;
  const char* p = begin;
  if (*p == '+') ++p;
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(p, end, value);
  const bool number = r.ptr == end && (r.ec == std::errc() || r.ec == std::errc::result_out_of_range);
  return number ? FieldKind::kNumber : FieldKind::kText;
}

// The lines of a file read as stored, in blocks: a line is the text up to the next line-end
// byte. A line that does not fit the block is handed out cut to the block, longer than any
// line a table may hold.
class LineReader {
 public:
  static constexpr size_t kBlock = 1 << 20;

  LineReader(FILE* file, char end) : file_(file), end_(end), buffer_(kBlock) {}

  bool Next(const char*& begin, const char*& stop) {
    for (;;) {
      const char* from = buffer_.data() + pos_;
      const char* found = static_cast<const char*>(memchr(from, end_, len_ - pos_));
      if (found) {
        begin = from;
        stop = found;
        pos_ = size_t(found - buffer_.data()) + 1;
        return true;
      }
      if (eof_ || (pos_ == 0 && len_ == buffer_.size())) {
        if (pos_ == len_) return false;
        begin = from;
        stop = buffer_.data() + len_;
        pos_ = len_ = 0;  // an overlong line: the caller stops here
        return true;
      }
      memmove(buffer_.data(), from, len_ - pos_);
      len_ -= pos_;
      pos_ = 0;
      const size_t got = fread(buffer_.data() + len_, 1, buffer_.size() - len_, file_);
      len_ += got;
      if (got == 0) eof_ = true;
    }
  }

 private:
  FILE* file_;
  char end_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool eof_ = false;
};

// Whether a line of the table (past blank and comment lines) holds numbers and no text.
bool HasNumericRow(const char* path, char separator, char lineEnd, char commentChar) {
  const platform::FileHandle file = platform::OpenFile(path, "rb");
  if (!file) return true;  // the reader says why it cannot open the file
  LineReader lines(file.get(), lineEnd);
  const char* begin;
  const char* stop;
  while (lines.Next(begin, stop)) {
    while (begin < stop && static_cast<unsigned char>(*begin) <= ' ') ++begin;
    if (begin == stop || *begin == commentChar) continue;
    bool number = false, text = false;
    for (const char* c = begin; c <= stop && !text;) {
      const char* next = static_cast<const char*>(memchr(c, separator, size_t(stop - c)));
      if (!next) next = stop;
      const FieldKind kind = KindOf(c, next);
      number = number || kind == FieldKind::kNumber;
      text = kind == FieldKind::kText;
      c = next + 1;
    }
    if (number && !text) return true;
  }
  return false;
}

}  // namespace

void TDataFile::DetectLineEnd(const char* path) {
  const platform::FileHandle f = platform::OpenFile(path, "rb");
  if (!f) return;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    for (size_t i = 0; i < n; ++i)
      if (buffer[i] == '\r' || buffer[i] == '\n') {
        lineEnd = buffer[i];
        return;
      }
  }
}

bool TDataFile::ReadTextTable(const char* path, bool fill, int* columnCount, int* rowCount,
                              Matrix2D* matrix, char commentChar) {
  DetectLineEnd(path);
  *columnCount = *rowCount = 1;
  const platform::FileHandle file = platform::OpenFile(path, "rb");
  if (!file) return false;
  if (fill && matrix) matrix->Fill(invalidValue);

  const char sep = separator;
  LineReader lines(file.get(), lineEnd);
  const char* begin;
  const char* lineStop;
  std::string marked;
  int row = 0;
  int lineNumber = 0;
  while (lines.Next(begin, lineStop)) {
    ++lineNumber;
    if (begin < lineStop && (*begin == '\r' || *begin == '\n')) ++begin;
    if (lineStop - begin > kMaxTableLine) {
      snprintf(errorText, sizeof errorText,
               "Line %d of %s is longer than %d characters: reading stopped there", lineNumber,
               path, kMaxTableLine);
      break;
    }
    // "#" stands for every empty field: a separator at the start of the line or after another.
    marked.clear();
    for (const char* c = begin; c < lineStop;) {
      const char* next = static_cast<const char*>(memchr(c, sep, size_t(lineStop - c)));
      if (!next) next = lineStop;
      marked.append(c, next);
      if (next == lineStop) break;
      if (next == begin || next[-1] == sep) marked += '#';
      marked += sep;
      c = next + 1;
    }
    const char* s = marked.data();
    const char* e = s + marked.size();
    while (s < e && static_cast<signed char>(*s) >= 1 && static_cast<signed char>(*s) <= 32) ++s;
    if (s == e || *s == commentChar) continue;
    if (static_cast<signed char>(*s) < 32) continue;  // no data: control or non-ASCII start

    // Fields, a separator at the end of the line ending them.
    int field = 0;
    const bool store = fill && matrix;
    const bool inMatrix = store && row < matrix->cols;
    while (s < e) {
      const char* stop = static_cast<const char*>(memchr(s, sep, size_t(e - s)));
      if (!stop) stop = e;
      if (inMatrix && field < matrix->rows)
        matrix->Set(field, row, FieldValue(s, stop, invalidValue));
      ++field;
      s = stop + 1;
    }
    ++row;
    if (row > *rowCount) *rowCount = row;
    if (field > *columnCount) *columnCount = field;
  }
  return true;
}


bool TDataFile::ReadTextFile(const char* path, bool readData) {
  delete points;
  points = nullptr;
  ApplyDfnTableKeys(path, false);
  int columns = 0, rows = 0;
  DetectLineEnd(path);
  if (!HasNumericRow(path, separator, lineEnd, ';')) {
    SetErrorText("not a text table");
    return false;
  }
  if (!ReadTextTable(path, false, &columns, &rows, nullptr, ';')) return false;
  std::unique_ptr<Matrix2D> table(new Matrix2D());
  if (!table->Create(columns, rows, true)) {
    snprintf(errorText, sizeof errorText, "%s is too large: %d fields by %d lines", path, columns,
             rows);
    return false;
  }
  points = table.release();
  if (!readData) return true;
  ReadTextTable(path, true, &columns, &rows, points, ';');
  if (!ReadDfnFile(path, false, 0)) {
    pointRate = 50;
    dimension = 1;
    SetDefaultPointLabels(GetPointCount());
  }
  ApplyEventParameters();
  return true;
}

bool TDataFile::ReadTextAnalogFile(const char* path) {
  int channels = 0, samples = 0;
  std::unique_ptr<Matrix2D> table;
  ApplyDfnTableKeys(path, true);
  DetectLineEnd(path);
  if (!HasNumericRow(path, separator, lineEnd, ';')) {
    SetErrorText("not a text table");
    return false;
  }
  if (ReadTextTable(path, false, &channels, &samples, nullptr, ';')) {
    if (channels > kMaxChannels) {
      snprintf(errorText, sizeof errorText, "%s has %d channels: at most %d can be attached", path,
               channels, kMaxChannels);
      return false;
    }
    table.reset(new Matrix2D());
    if (!table->Create(channels, samples, true)) {
      snprintf(errorText, sizeof errorText, "%s is too large: %d fields by %d lines", path,
               channels, samples);
      return false;
    }
    ReadTextTable(path, true, &channels, &samples, table.get(), ';');
  }
  if (!ReadDfnFile(path, true, channels)) {
    // Without descriptor the table is taken to span the trial: its samples per point frame
    // times the point rate.
    const int frames = GetFrameCount();
    if (!points || frames <= 0) {
      analogRate = pointRate;
    } else {
      const double perFrame = std::floor(double(samples) / frames + 0.5);
      analogRate = float((perFrame < 1 ? 1 : perFrame) * pointRate);
    }
  }
  ApplyEventParameters();
  if (!table || channels == 0 || samples == 0) return false;
  // The table spans the trial at the analog ratio; a ratio from a damaged header (not a number,
  // or beyond any sample count) cannot say how long that is, so the samples held are kept.
  const double span = points ? GetFrameCount() * std::floor(GetAnalogRatio() + 0.5) : samples;
  const int kept = std::isfinite(span) && span <= INT_MAX ? int(span) : samples;
  if (kept <= 0) return false;
  std::unique_ptr<Matrix2D> attached(new Matrix2D());
  if (!attached->Create(channels, kept, true)) return false;
  const int copied = samples < kept ? samples : kept;
  for (int c = 0; c < copied; ++c)
    for (int r = 0; r < channels; ++r) attached->Set(r, c, table->Get(r, c));
  delete analog;
  analog = attached.release();
  return true;
}

bool TDataFile::WriteTextFile(const char* path) {
  if (RefusesSave(path, nullptr)) return false;
  platform::SafeFileWriter out;
  if (!out.Open(path)) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  // On the platform these files come from a text-mode line feed goes out as CR LF.
  const std::string end = lineEnd == '\n' ? std::string("\r\n") : std::string(1, lineEnd);
  std::string line;
  char number[32];
  for (int c = 0; c < points->cols; ++c) {
    line.clear();
    for (int r = 0; r < points->rows; ++r) {
      if (r) line += separator;
      platform::SnprintfC(number, sizeof number, "%g", PointRowValue(r, c));
      line += number;
    }
    line += end;
    if (!out.Write(line.data(), line.size())) break;
  }
  if (!out.Commit()) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  // The descriptor follows a complete table, so that a failed save leaves both files as they
  // were.
  return WriteDfnFile(path);
}

bool TDataFile::LooksLikeTextTable(const char* path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(path ? fopen(path, "rb") : nullptr, fclose);
  if (!file) return true;  // the reader says why it cannot open the file
  DetectLineEnd(path);
  bool numberLine = false;
  bool lineStart = true;
  std::vector<char> buffer(1 << 16);
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
    if (memchr(buffer.data(), 0, n)) {
      SetErrorText("Unknown file type, and not a text table: the file holds NUL bytes");
      return false;
    }
    // The first field of a line: blanks skipped, then a digit, a sign or a point before one.
    for (size_t i = 0; i < n && !numberLine; ++i) {
      const char c = buffer[i];
      if (c == lineEnd || c == '\r' || c == '\n') {
        lineStart = true;
      } else if (lineStart && (c == ' ' || c == separator)) {
        continue;
      } else if (lineStart) {
        const char* next = i + 1 < n ? &buffer[i + 1] : nullptr;
        const bool digitNext = next && isdigit(static_cast<unsigned char>(*next));
        numberLine = isdigit(static_cast<unsigned char>(c)) ||
                     ((c == '-' || c == '+' || c == '.') && digitNext);
        lineStart = false;
      }
    }
  }
  if (!numberLine) {
    SetErrorText("Unknown file type, and not a text table: no line starts with a number");
    return false;
  }
  return true;
}
