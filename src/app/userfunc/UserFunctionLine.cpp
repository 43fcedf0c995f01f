// One line of a user-function file: split into destination and expression the way strtok
// splits it ("=" then ";"), the destination resolved (and created when missing), the expression
// parsed once, then computed at every frame of the range.
#include <wx/translation.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "C3DFile/DataFile.h"
#include "app/userfunc/UserFunctionCalc.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// strtok's next token of text from position *from: leading delimiters skipped, the token runs
// to the next delimiter, and *from moves past that delimiter. False when only delimiters remain.
bool NextField(const std::string& text, size_t* from, char delimiter, std::string* token) {
  const size_t start = text.find_first_not_of(delimiter, *from);
  if (start == std::string::npos) {
    *from = text.size();
    return false;
  }
  const size_t end = text.find(delimiter, start);
  *token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  *from = end == std::string::npos ? text.size() : end + 1;
  return true;
}

}  // namespace

CUserFunctionCalc::CUserFunctionCalc(TDataFile* trial_, int frame, bool createMissing_,
                                     CUserFunctionSink& sink_)
    : trial(trial_), sink(sink_), currentFrame(frame), createMissing(createMissing_) {
  if (trial) dimension = std::max(1, trial->GetDimension());
}

int CUserFunctionCalc::GetError(char* text) const {
  if (text)
    platform::CopyBounded(text, 256, platform::FromWx(UserFunctionErrorText(error)).c_str());
  return error;
}

bool CUserFunctionCalc::EvaluateLine(const char* line, int first, int last, bool check) {
  error = 0;
  wholePoint = false;
  pointData = false;
  analogData = false;
  component = 0;
  checkOnly = check;
  if (!line) return true;
  if (std::strlen(line) > size_t(kUfMaxLine)) {
    error = kUfLineTooLong;  // refused whole, not cut
    return false;
  }
  const std::string text(line);
  size_t from = 0;
  std::string target;
  if (!NextField(text, &from, '=', &target)) return true;  // empty, or "=" only
  const size_t firstShown = target.find_first_not_of(" \t");
  if (firstShown != std::string::npos && target[firstShown] == ';') return true;  // comment
  if (!IsAsciiLetter(line[0])) return false;  // error 0: "Bad destination"

  target = platform::ToUpperAscii(target);
  int length = 0;
  TUfItemKind kind = TUfItemKind::kNone;
  const int column = ResolveName(target.c_str(), &length, true, &kind);
  if (column < 0) return false;  // error 0
  wholePoint = kind == TUfItemKind::kMarker;

  std::string expression;
  if (!NextField(text, &from, ';', &expression)) return true;  // a destination alone
  const bool parsed = Compile(expression.c_str(), lineProgram);
  if (pointData && analogData) {
    error = kUfMixedData;
    return false;
  }
  if (!parsed) return false;
  if (checkOnly) return true;
  ComputeFrames(lineProgram, line, column, first, last);
  return true;
}

float CUserFunctionCalc::RunProgram(const CUserFunctionProgram& program) const {
  return program.Run(trial ? trial->points : nullptr, trial ? trial->analog : nullptr, currentFrame,
                     component);
}

void CUserFunctionCalc::ComputeFrames(const CUserFunctionProgram& program, const char* line,
                                      int column, int first, int last) {
  Matrix2D* target = analogData ? trial->analog : trial->points;
  if (!target) return;
  // Points are written with their residual kept coherent: a value fills a sample the file
  // marked not measured, a whole marker made a gap is marked not measured.
  const int rowsPerPoint = trial->GetDimension();
  const auto store = [&](int row, int f, double value) {
    if (analogData || rowsPerPoint <= 0)
      target->Set(row, f, value);
    else
      trial->SetCoordinate(row / rowsPerPoint, row % rowsPerPoint, f, value);
  };
  bool whole = wholePoint;
  const int columns = target->GetCols();
  if (analogData) {
    // Every analog sample of frames first .. last (the last frame's too), none past the end.
    const float ratio = trial->GetAnalogRatio();
    auto sample = [columns](double v) { return v >= 0 ? (v < columns ? int(v) : columns) : 0; };
    first = sample(float(first) * ratio);
    last = sample(double(float(double(last) + 1.0) * ratio)) - 1;
    whole = false;
  }
  // Nothing is kept before the first frame or past the last.
  first = std::max(first, 0);
  last = std::min(last, columns - 1);
  const int components = whole ? std::min(dimension, 3) : 1;
  const bool gapTest = !analogData;
  const int axes = std::min(dimension, 3);
  const float invalid = trial->invalidValue;
  // Frames are computed a block at a time and then written one by one, each followed by its
  // progress report, so that a stop leaves exactly the frames before it written. A whole
  // marker whose later components read its earlier ones through a suffix or a column (LASI =
  // LASI.X + 1) must see them written first: such a line goes frame by frame.
  const bool dependent = components > 1 && program.ReadsRowsDirectly(column, components);
  const int block = dependent ? 1 : CUserFunctionProgram::kBlock;
  float values[3][CUserFunctionProgram::kBlock];
  bool gap[CUserFunctionProgram::kBlock];

  sink.BeginProgress(_("User Function"), platform::ToWx(line), last + 1);
  for (int f0 = first; f0 <= last; f0 += block) {
    const int count = std::min(block, last - f0 + 1);
    for (int i = 0; i < count; ++i)
      gap[i] = gapTest && program.ReadsMissingMarker(*trial, f0 + i, axes, invalid);
    for (int j = 0; j < components; ++j) {
      program.RunBlock(trial->points, trial->analog, f0, count, j, values[j]);
      if (dependent && !gap[0]) store(column + j, f0, double(values[j][0]));
    }
    for (int i = 0; i < count; ++i) {
      const int f = f0 + i;
      if (gap[i]) {
        // A gap in what the line reads: a whole marker becomes a gap too, a single
        // coordinate keeps its value.
        if (whole)
          for (int j = 0; j < components; ++j) store(column + j, f, double(invalid));
      } else if (!dependent) {
        for (int j = 0; j < components; ++j) store(column + j, f, double(values[j][i]));
      }
      if (!sink.UpdateProgress(f)) {
        currentFrame = f;
        sink.EndProgress();
        return;
      }
    }
    currentFrame = f0 + count - 1;
  }
  sink.EndProgress();
}
