#include "C3DFile/C3DFrames.h"

#include <cmath>
#include <utility>

#include "C3DFile/C3DNumbers.h"

namespace c3d {

void C3DFrameDecoder::SetPoints(double* data, int rows, int dimension, float headerScale,
                                float pointScale, double invalidValue) {
  points_ = data;
  pointRows_ = rows;
  dimension_ = dimension;
  headerScale_ = headerScale;
  coordScale_ = pointScale == headerScale ? 1.0f : pointScale;
  invalid_ = invalidValue;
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

// The residual word of a float file: the float truncated to an integer, its low 16 bits.
inline uint16_t FloatResidualWord(float value) {
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0xFFFF;  // NaN or huge
  return uint16_t(int32_t(value));
}

}  // namespace

void C3DFrameDecoder::DecodePoints(const uint8_t* raw, int frame) const {
  const int P = format_.points;
  if (!points_ || P <= 0) return;
  double* col = points_ + size_t(frame) * size_t(pointRows_);
  const int proc = format_.processor;
  const bool mask = dimension_ >= 5;
  const int dim = dimension_;
  if (format_.floatData) {
    const float s = coordScale_;
    for (int p = 0; p < P; ++p, raw += 16) {
      double* out = col + size_t(p) * size_t(dim);
      out[0] = DecodeF32(raw, proc) * s;
      out[1] = DecodeF32(raw + 4, proc) * s;
      out[2] = DecodeF32(raw + 8, proc) * s;
      const uint16_t word = FloatResidualWord(DecodeF32(raw + 12, proc));
      const int r = int8_t(word & 0xFF);
      out[3] = double(float(-r) * headerScale_);
      if (mask) out[4] = double(word >> 8);
    }
  } else {
    const float s = headerScale_;
    for (int p = 0; p < P; ++p, raw += 8) {
      double* out = col + size_t(p) * size_t(dim);
      out[0] = float(DecodeI16(raw, proc)) * s;
      out[1] = float(DecodeI16(raw + 2, proc)) * s;
      out[2] = float(DecodeI16(raw + 4, proc)) * s;
      const uint16_t word = DecodeU16(raw + 6, proc);
      const int r = int8_t(word & 0xFF);
      out[3] = r > 0 ? double(float(r) * s) : invalid_;
      if (mask) out[4] = double(word >> 8);
    }
  }
}

void C3DFrameDecoder::DecodeAnalog(const uint8_t* raw, int frame) const {
  const int C = format_.channels;
  const int M = format_.samplesPerFrame;
  if (!analog_ || C <= 0 || M <= 0) return;
  const int proc = format_.processor;
  const float* off = offsets_.data();
  const float* mul = multipliers_.data();
  double* col = analog_ + size_t(frame) * size_t(M) * size_t(analogRows_);
  for (int s = 0; s < M; ++s, col += analogRows_) {
    if (format_.floatData) {
      for (int c = 0; c < C; ++c, raw += 4) col[c] = (DecodeF32(raw, proc) - off[c]) * mul[c];
    } else if (analogSigned_) {
      for (int c = 0; c < C; ++c, raw += 2)
        col[c] = (float(DecodeI16(raw, proc)) - off[c]) * mul[c];
    } else {
      for (int c = 0; c < C; ++c, raw += 2)
        col[c] = (float(DecodeU16(raw, proc)) - off[c]) * mul[c];
    }
  }
}

void C3DFrameDecoder::Decode(const uint8_t* raw, int first, int count) const {
  const size_t frameBytes = format_.FrameBytes();
  const size_t pointBytes = format_.PointBytes();
  for (int i = 0; i < count; ++i, raw += frameBytes) {
    DecodePoints(raw, first + i);
    DecodeAnalog(raw + pointBytes, first + i);
  }
}

float EncodeResidualWord(int dimension, double residual, double cameraMask) {
  if (dimension < 4) return 768.0f;  // camera mask 3, residual 0
  // Residual in sixteenths, the header scale being -1/16. Positive residuals stop at 127 so
  // that a measured point never turns into a negative (unmeasured) one.
  double sixteenths = residual * 16.0;
  int b;
  if (!(sixteenths == sixteenths)) {
    b = 0;
  } else if (sixteenths >= 127.0) {
    b = 127;
  } else if (sixteenths <= -128.0) {
    b = -128;
  } else {
    b = int(sixteenths);
  }
  // Without a stored camera mask a negative residual is written as the word -1, which every
  // C3D reader takes for an unmeasured point; mask 3 with a negative residual byte would read
  // elsewhere as a measured point with a large residual.
  if (dimension == 4) return b < 0 ? -1.0f : float(3 * 256 + b);
  // With a stored camera mask, the word is put together bit by bit so that mask and residual
  // both come back; as a signed 16-bit number it is negative exactly when the high bit of the
  // mask is set, as unmeasured points (-1) are.
  int mask = 0;
  if (cameraMask == cameraMask && cameraMask > -2147483648.0 && cameraMask < 2147483648.0)
    mask = int(cameraMask) & 0xFF;
  const uint16_t word = uint16_t((mask << 8) | (b & 0xFF));
  return float(int16_t(word));
}

}  // namespace c3d
