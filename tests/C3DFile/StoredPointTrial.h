// A C3D trial of points made byte by byte, every sample as a file stores it: its coordinates
// and its residual word, so that a test can give a sample the file marks not measured (word
// -1) any coordinates, and name some points model outputs (POINT:ANGLES, MOMENTS ...).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "C3DTestFiles.h"

namespace c3dtest {

struct StoredSample {
  float x = 0, y = 0, z = 0;
  // The residual word: -1 (any value below 0) for a sample not measured, otherwise camera mask
  // x 256 + the residual in steps of |POINT:SCALE|.
  int word = 0;
};

struct StoredPointTrial {
  bool floatData = true;
  float scale = 0.1f;  // |POINT:SCALE|: the residual step, and the coordinate step of integers
  float rate = 100;
  std::string unit = "mm";
  std::vector<std::string> labels;
  std::vector<std::vector<StoredSample>> frames;  // frames[f][p]
  // Model outputs: a POINT parameter (ANGLES, FORCES, MOMENTS, POWERS ...) and the labels it
  // names.
  std::vector<std::pair<std::string, std::vector<std::string>>> outputs;
};

// The labels as one text parameter of the longest label's width.
inline void PutLabels(c3d::C3DRecordWriter& r, const char* name,
                      const std::vector<std::string>& labels) {
  size_t width = 1;
  for (const std::string& l : labels) width = std::max(width, l.size());
  std::string text;
  for (std::string l : labels) {
    l.resize(width, ' ');
    text += l;
  }
  r.Parameter(1, name, -1, {int(width), int(labels.size())}, text.data(), false);
}

inline std::vector<uint8_t> StoredPointTrialBytes(const StoredPointTrial& t) {
  const int points = int(t.labels.size()), frames = int(t.frames.size());
  c3d::C3DHeader h = FloatHeader(points, frames, t.rate);
  h.scale = t.floatData ? -t.scale : t.scale;
  c3d::C3DRecordWriter r = PointGroup(points);
  r.Float(1, "SCALE", h.scale, true);
  r.Float(1, "RATE", t.rate, true);
  r.Int16(1, "FRAMES", frames, true);
  PutLabels(r, "LABELS", t.labels);
  r.Parameter(1, "UNITS", -1, {int(t.unit.size())}, t.unit.data(), false);
  for (const auto& [name, labels] : t.outputs) PutLabels(r, name.c_str(), labels);
  std::vector<uint8_t> bytes;
  for (const std::vector<StoredSample>& frame : t.frames)
    for (const StoredSample& s : frame) {
      uint8_t word[4];
      if (t.floatData) {
        for (float v : {s.x, s.y, s.z, float(s.word)}) {
          c3d::EncodeF32(word, v);
          bytes.insert(bytes.end(), word, word + 4);
        }
      } else {
        for (float v : {s.x, s.y, s.z}) {
          c3d::EncodeU16(word, uint16_t(int16_t(std::lround(v / t.scale))));
          bytes.insert(bytes.end(), word, word + 2);
        }
        c3d::EncodeU16(word, uint16_t(int16_t(s.word)));
        bytes.insert(bytes.end(), word, word + 2);
      }
    }
  return MakeFile(h, r, bytes);
}

// The trial as a file at path; path.
inline std::string WriteStoredPointTrial(const std::string& path, const StoredPointTrial& t) {
  WriteBytes(path, StoredPointTrialBytes(t));
  return path;
}

// Points A, whose samples are given frame by frame, and B, standing at b in every frame.
inline StoredPointTrial MovingAStandingB(bool floatData, const std::vector<StoredSample>& a,
                                         const StoredSample& b) {
  StoredPointTrial t;
  t.floatData = floatData;
  t.labels = {"A", "B"};
  for (const StoredSample& s : a) t.frames.push_back({s, b});
  return t;
}

// Sample p of frame f of a float C3D file as its bytes hold it: x, y, z and the fourth word.
// The file's own header gives the data start and the point count; it must hold no analog data.
inline std::vector<float> FloatSampleOfFile(const std::vector<uint8_t>& file, int p, int f) {
  const int points = file[2] | file[3] << 8;
  const int dataStart = file[16] | file[17] << 8;
  const size_t at = size_t(dataStart - 1) * 512 + (size_t(f) * size_t(points) + size_t(p)) * 16;
  std::vector<float> out;
  for (int k = 0; k < 4 && at + 16 <= file.size(); ++k)
    out.push_back(c3d::DecodeF32(&file[at + 4 * size_t(k)], c3d::kIntel));
  return out;
}

}  // namespace c3dtest
