// The data section of a C3D file: frames of points (X, Y, Z and the residual word) followed by
// analog samples (for each sample of the frame, one value per channel), as 16-bit integers or
// as floats. Frames are decoded and encoded a whole buffer at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace c3d {

struct C3DFrameFormat {
  int points = 0;
  int channels = 0;
  int samplesPerFrame = 0;
  bool floatData = true;
  int processor = 1;

  size_t PointBytes() const { return size_t(points) * (floatData ? 16 : 8); }
  size_t FrameBytes() const {
    return PointBytes() + size_t(channels) * size_t(samplesPerFrame) * (floatData ? 4 : 2);
  }
};

// Decodes raw frames into the column-major sample blocks of a trial.
class C3DFrameDecoder {
 public:
  C3DFrameDecoder(const C3DFrameFormat& format) : format_(format) {}

  // Points: headerScale is the header's scale S, which scales integer coordinates and, by its
  // magnitude, every residual (float coordinates are stored in their units); dimension 4 or 5
  // (5 also keeps the camera mask).
  void SetPoints(double* data, int rows, int dimension, float headerScale);
  // Analog: value = (raw - offset[c]) x multiplier[c]; integer samples are signed unless
  // analogSigned is false.
  void SetAnalog(double* data, int rows, std::vector<float> offsets, std::vector<float> multipliers,
                 bool analogSigned);

  // Decodes count frames from raw (count x FrameBytes bytes) as frames first .. first + count - 1.
  void Decode(const uint8_t* raw, int first, int count) const;

 private:
  template <int Proc>
  void DecodeFrames(const uint8_t* raw, int first, int count) const;
  template <int Proc>
  void DecodePoints(const uint8_t* raw, int frame) const;
  template <int Proc>
  void DecodeAnalog(const uint8_t* raw, int frame) const;

  C3DFrameFormat format_;
  double* points_ = nullptr;
  int pointRows_ = 0;
  int dimension_ = 4;
  float headerScale_ = 1.0f;
  double* analog_ = nullptr;
  int analogRows_ = 0;
  std::vector<float> offsets_, multipliers_;
  bool analogSigned_ = true;
};

// The residual of a point from its residual word: the word read as a signed 16-bit number is
// negative for a point that was not measured (residual -1); otherwise the high byte is the
// camera mask and the low byte, unsigned, the residual in units of |scale|.
inline double DecodeResidual(int16_t word, float scale) {
  return word < 0 ? -1.0 : double(float(word & 0xFF) * (scale < 0 ? -scale : scale));
}

// The residual word of a point as the writer stores it: mask x 256 + the residual in steps of
// `step`, rounded to the nearest (at most maxSteps, 255 or less), or -1 for a point not
// measured.
float EncodeResidualWord(int dimension, double residual, double cameraMask, double step,
                         int maxSteps);

}  // namespace c3d
