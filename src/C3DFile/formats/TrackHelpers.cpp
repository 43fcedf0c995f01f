/*
 * Splits text into lines, bounds matrix sizes, and joins analog channels to a trial.
 * AppendAnalogBlock repeats none of the tests in AnalogBlockFits, so call it only after a yes for
 * the same block and an unchanged trial.
 */
#include "C3DFile/formats/TrackHelpers.h"

#include <climits>

#include "C3DFile/C3DData.h"

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    // Without end > start, an empty line would look at the byte before its own start.
    if (end > start && text[end - 1] == '\r') --end;
    lines.emplace_back(text, start, end - start);
    start = next;
  }
  return lines;
}

bool MatrixFitsFile(long long rows, long long cols, long long fileBytes) {
  if (rows < 1 || cols < 1 || fileBytes < 0) return false;
  // Dividing keeps the product within int, so the multiplication below cannot overflow.
  if (rows > INT_MAX / cols) return false;
  return rows * cols <= 256 * fileBytes + (1LL << 20);
}

bool AnalogBlockFits(TC3DData& trial, int channels, int samples, double rate) {
  // Written as !(rate > 0) so that a NaN rate is refused too.
  if (channels < 1 || samples < 1 || !(rate > 0)) return false;
  const int oldRows = trial.GetChannelCount();
  if (channels > TC3DData::kMaxChannels - oldRows) return false;
  if (!trial.analog) return true;
  return double(trial.analogRate) == rate && trial.analog->GetCols() == samples;
}

void AppendAnalogBlock(TC3DData& trial, const Matrix2D& block,
                       const std::vector<std::string>& names, double rate) {
  // Taken before the matrix is replaced: with 8 old rows, the new rows and label ids both start at
  // 8.
  const int oldRows = trial.GetChannelCount();
  const int samples = block.cols;
  if (trial.analog) {
    auto* grown = new Matrix2D(oldRows + block.rows, samples);
    for (int s = 0; s < samples; ++s) {
      for (int r = 0; r < oldRows; ++r) grown->Set(r, s, float(trial.analog->Get(r, s)));
      for (int c = 0; c < block.rows; ++c) grown->Set(oldRows + c, s, block.Get(c, s));
    }
    delete trial.analog;
    trial.analog = grown;
  } else {
    trial.analog = new Matrix2D(block);
    trial.analogRate = float(rate);
  }
  if (!trial.analogLabels) trial.analogLabels = new TLabelList;
  for (size_t c = 0; c < names.size(); ++c)
    trial.analogLabels->Add(TLabelItem(oldRows + int(c), names[c].c_str()));
}
