#include "C3DFile/C3DFrames.h"

#include <cmath>
#include <utility>

#include "C3DFile/C3DNumbers.h"

namespace c3d {

void C3DFrameDecoder::SetPoints(double* data, int rows, int dimension, float headerScale) {
  points_ = data;
  pointRows_ = rows;
  dimension_ = dimension;
  headerScale_ = headerScale;
}

void C3DFrameDecoder::SetAnalog(double* data, int rows, std::vector<float> offsets,
                                std::vector<float> multipliers, bool analogSigned) {
  analog_ = data;
  analogRows_ = rows;
  offsets_ = std::move(offsets);
  multipliers_ = std::move(multipliers);
  offsets_.resize(size_t(rows), 0.0f);
  multipliers_.resize(size_t(rows), 1.0f);
  analogSigned_ = analogSigned;
}

namespace {

// The residual word of a float file: the float truncated to an integer, its low 16 bits. A
// float too large for an integer (some writers fill the word with 1.7e38) is a measured point
// whose mask and residual are not stored: 0 for both. NaN and floats below the integer range
// keep the word of a point not measured.
inline uint16_t FloatResidualWord(float value) {
  if (value > -2147483648.0f && value < 2147483648.0f) return uint16_t(int32_t(value));
  return value > 0.0f ? 0 : 0xFFFF;
}

// Whether the fourth word of a float point marks a point not measured. Writers of float files
// store the 16-bit residual word as its number, so a whole number below 65536 whose 16-bit sign
// bit is set is a word below 0 (65535.0 is the word 0xFFFF, -1), as other C3D readers take it;
// so is a float below 0, and NaN. Larger numbers, and fractions, are no word a writer stored as
// a number: their low 16 bits stand as the word of a measured point.
inline bool FloatWordMissing(float value) {
  if (!(value >= 0.0f)) return true;
  if (!(value < 65536.0f)) return false;
  const int32_t whole = int32_t(value);
  return (whole & 0x8000) != 0 && float(whole) == value;
}

}  // namespace

// The loops below are instantiated once for each processor convention, so that a sample's
// decoding has no test of the convention in it and the analog loop runs on vectors.
template <int Proc>
void C3DFrameDecoder::DecodePoints(const uint8_t* raw, int frame) const {
  const int P = format_.points;
  if (!points_ || P <= 0) return;
  double* col = points_ + size_t(frame) * size_t(pointRows_);
  const bool mask = dimension_ >= 5;
  const size_t dim = size_t(dimension_);
  if (format_.floatData) {
    const float step = headerScale_ < 0 ? -headerScale_ : headerScale_;
    for (int p = 0; p < P; ++p, raw += 16) {
      double* out = col + size_t(p) * dim;
      out[0] = DecodeF32(raw, Proc);
      out[1] = DecodeF32(raw + 4, Proc);
      out[2] = DecodeF32(raw + 8, Proc);
      const float fourth = DecodeF32(raw + 12, Proc);
      const uint16_t word = FloatResidualWord(fourth);
      out[3] = FloatWordMissing(fourth) ? -1.0 : double(float(word & 0xFF) * step);
      if (mask) out[4] = double(word >> 8);
    }
  } else {
    const float s = headerScale_;
    for (int p = 0; p < P; ++p, raw += 8) {
      double* out = col + size_t(p) * dim;
      out[0] = float(DecodeI16(raw, Proc)) * s;
      out[1] = float(DecodeI16(raw + 2, Proc)) * s;
      out[2] = float(DecodeI16(raw + 4, Proc)) * s;
      const uint16_t word = DecodeU16(raw + 6, Proc);
      out[3] = DecodeResidual(int16_t(word), s);
      if (mask) out[4] = double(word >> 8);
    }
  }
}

template <int Proc>
void C3DFrameDecoder::DecodeAnalog(const uint8_t* raw, int frame) const {
  const int C = format_.channels;
  const int M = format_.samplesPerFrame;
  if (!analog_ || C <= 0 || M <= 0) return;
  const float* off = offsets_.data();
  const float* mul = multipliers_.data();
  const size_t wordBytes = format_.floatData ? 4 : 2;
  double* col = analog_ + size_t(frame) * size_t(M) * size_t(analogRows_);
  for (int s = 0; s < M; ++s, col += analogRows_, raw += size_t(C) * wordBytes) {
    if (format_.floatData) {
      for (int c = 0; c < C; ++c) col[c] = (DecodeF32(raw + 4 * c, Proc) - off[c]) * mul[c];
    } else if (analogSigned_) {
      for (int c = 0; c < C; ++c)
        col[c] = (float(DecodeI16(raw + 2 * c, Proc)) - off[c]) * mul[c];
    } else {
      for (int c = 0; c < C; ++c)
        col[c] = (float(DecodeU16(raw + 2 * c, Proc)) - off[c]) * mul[c];
    }
  }
}

template <int Proc>
void C3DFrameDecoder::DecodeFrames(const uint8_t* raw, int first, int count) const {
  const size_t frameBytes = format_.FrameBytes();
  const size_t pointBytes = format_.PointBytes();
  for (int i = 0; i < count; ++i, raw += frameBytes) {
    DecodePoints<Proc>(raw, first + i);
    DecodeAnalog<Proc>(raw + pointBytes, first + i);
  }
}

void C3DFrameDecoder::Decode(const uint8_t* raw, int first, int count) const {
  switch (format_.processor) {
    case kIntel:
      return DecodeFrames<kIntel>(raw, first, count);
    case kDec:
      return DecodeFrames<kDec>(raw, first, count);
    case kMips:
      return DecodeFrames<kMips>(raw, first, count);
    default:  // no convention: every float is 0, integers little-endian
      return DecodeFrames<0>(raw, first, count);
  }
}

float EncodeResidualWord(int dimension, double residual, double cameraMask, double step,
                         int maxSteps) {
  if (dimension < 4) return 768.0f;  // camera mask 3, residual 0
  // A point not measured is the word -1 for every reader, whatever its stored camera mask.
  if (residual < 0) return -1.0f;
  // Residual in steps of |scale|, to the nearest step, up to the last step the byte may take.
  const double steps = residual / step;
  const int b = !(steps == steps) ? 0 : steps >= maxSteps - 0.5 ? maxSteps : int(steps + 0.5);
  if (dimension == 4) return float(3 * 256 + b);
  // With a stored camera mask: mask x 256 + b, the mask's high bit left out, since it makes
  // the word negative, which marks a point not measured.
  int mask = 0;
  if (cameraMask == cameraMask && cameraMask > -2147483648.0 && cameraMask < 2147483648.0)
    mask = int(cameraMask) & 0x7F;
  return float(mask * 256 + b);
}

}  // namespace c3d
