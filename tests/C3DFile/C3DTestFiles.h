// Small C3D files made by hand for the reader's tests: a header, a parameter section and raw
// frame bytes, put together exactly as given (so that a test can make them wrong on purpose).
#pragma once
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DNumbers.h"
#include "C3DFile/C3DParameterRecords.h"

namespace c3dtest {

// A scratch folder removed after the test.
class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/varodyn-c3d-XXXXXX";
    path_ = mkdtemp(templ);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    fclose(f);
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// Header block, parameter section at block 2 padded to whole blocks, then the frames; header
// word 9 is set to the block after the section unless the header names one.
inline std::vector<uint8_t> MakeFile(c3d::C3DHeader header, c3d::C3DRecordWriter records,
                                     const std::vector<uint8_t>& frames) {
  records.PadToBlock();
  const int blocks = int(records.Bytes().size() / 512);
  records.SetBlockCount(blocks);
  if (header.dataStart == 0) header.dataStart = 2 + blocks;
  std::vector<uint8_t> file(512);
  header.Encode(file.data());
  file.insert(file.end(), records.Bytes().begin(), records.Bytes().end());
  file.insert(file.end(), frames.begin(), frames.end());
  return file;
}

// The header of a float file (scale -1) of points over frames 1 to frames, and a parameter
// section that opens with its POINT group and POINT:USED.
inline c3d::C3DHeader FloatHeader(int points, int frames, float rate) {
  c3d::C3DHeader h;
  h.pointCount = points;
  h.lastFrame = frames;
  h.scale = -1.0f;
  h.frameRate = rate;
  return h;
}
inline c3d::C3DRecordWriter PointGroup(int points) {
  c3d::C3DRecordWriter r;
  r.Group(1, "POINT");
  r.Int16(1, "USED", points, true);
  return r;
}

inline void PutI16(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(unsigned(v) >> 8));
}

// A float file of one point over 10 frames at 50 Hz numbered from 705 (14.08 s on), whose
// header events lie before those frames (two of one label), on one of them and after them,
// with display flags 1 and 0; with an EVENT group, two events of it lie before the frames and
// on one of them.
struct HeaderEventOfFile {
  const char* label;
  float seconds;
  uint8_t flag;
};
inline const std::vector<HeaderEventOfFile>& EventsOfFileFrom705() {
  static const std::vector<HeaderEventOfFile> events{{"RIC", 2.72f, 1},  {"RHS", 5.40f, 1},
                                                     {"RHS", 6.0f, 0},   {"RTO", 7.32f, 1},
                                                     {"LHS", 14.16f, 1}, {"LTO", 30.0f, 0}};
  return events;
}
inline std::vector<uint8_t> FileFrom705WithHeaderEvents(bool eventGroup = false) {
  c3d::C3DHeader h;
  h.pointCount = 1;
  h.firstFrame = 705;
  h.lastFrame = 714;
  h.scale = -1.0f;
  h.frameRate = 50.0f;
  h.eventKey = 12345;
  const auto& events = EventsOfFileFrom705();
  h.eventCount = int(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    h.eventTimes[i] = events[i].seconds;
    h.eventFlags[i] = events[i].flag;
    snprintf(h.eventLabels[i], sizeof h.eventLabels[i], "%s", events[i].label);
  }
  c3d::C3DRecordWriter r;
  r.Group(1, "POINT");
  r.Int16(1, "USED", 1, true);
  if (eventGroup) {
    r.Group(2, "EVENT");
    r.Int16(2, "USED", 2, false);
    r.Parameter(2, "LABELS", -1, {12, 2}, "Foot Strike Foot Off    ", false);
    r.Parameter(2, "CONTEXTS", -1, {4, 2}, "LeftLeft", false);
    r.FloatArray(2, "TIMES", {0.0f, 2.72f, 0.0f, 14.16f}, {2, 2}, false);
  }
  std::vector<uint8_t> frames;
  for (int f = 0; f < 10; ++f) {
    uint8_t x[4];
    c3d::EncodeF32(x, 1.0f + float(f));
    frames.insert(frames.end(), x, x + 4);
    frames.insert(frames.end(), 12, 0);
  }
  return MakeFile(h, r, frames);
}

// A float file laid out as gait-analysis pipelines write one: 20 frames at 100 Hz numbered from
// firstFrame (header and TRIAL group), two points whose labels carry the subject's prefix
// (SUBJECTS:USES_PREFIXES 1, one subject), three events whose EVENT:TIMES is one dimension of
// (minutes, seconds) pairs one after another, and two event contexts whose COLOURS are one flat
// list of three values per context and whose DESCRIPTIONS have a first dimension of 0.
struct PipelineEvent {
  const char* context;
  const char* label;
  const char* description;
  float minutes, seconds;
};
inline std::vector<PipelineEvent> PipelineEvents(float minutes) {
  return {{"Left", "Foot Strike", "heel down", minutes, 0.05f},
          {"Right", "Foot Off", "toe off", minutes, 0.021f},
          {"Left", "Foot Strike", "heel down", minutes, 0.129f}};
}
constexpr int16_t kPipelineColours[6] = {255, 0, 0, 0, 128, 255};
inline std::vector<uint8_t> PipelineFile(int firstFrame, float minutes) {
  c3d::C3DHeader h = FloatHeader(2, firstFrame + 19, 100.0f);
  h.firstFrame = firstFrame;
  c3d::C3DRecordWriter r = PointGroup(2);
  r.Float(1, "SCALE", -1.0f, true);
  r.Float(1, "RATE", 100.0f, true);
  r.Int16(1, "FRAMES", 20, true);
  r.Parameter(1, "LABELS", -1, {8, 2}, "Bob:RASIBob:LASI", false);
  r.Parameter(1, "UNITS", -1, {2}, "mm", false);
  r.Group(2, "SUBJECTS");
  r.Int16(2, "USED", 1, true);
  r.Int16(2, "USES_PREFIXES", 1, true);
  r.Parameter(2, "NAMES", -1, {3, 1}, "Bob", true);
  r.Group(3, "TRIAL");
  const int last = firstFrame + 19;
  r.Int16Array(3, "ACTUAL_START_FIELD", {int16_t(firstFrame & 0xFFFF), int16_t(firstFrame >> 16)},
               false);
  r.Int16Array(3, "ACTUAL_END_FIELD", {int16_t(last & 0xFFFF), int16_t(last >> 16)}, false);
  r.Group(4, "EVENT");
  const std::vector<PipelineEvent> events = PipelineEvents(minutes);
  r.Int16(4, "USED", int(events.size()), false);
  std::string contexts, labels, descriptions, subjects;
  std::vector<float> times;
  for (const PipelineEvent& e : events) {
    char text[32];
    snprintf(text, sizeof text, "%-5s", e.context);
    contexts += text;
    snprintf(text, sizeof text, "%-11s", e.label);
    labels += text;
    snprintf(text, sizeof text, "%-10s", e.description);
    descriptions += text;
    subjects += "Bob";
    times.push_back(e.minutes);
    times.push_back(e.seconds);
  }
  const int n = int(events.size());
  r.Parameter(4, "CONTEXTS", -1, {5, n}, contexts.data(), false);
  r.Parameter(4, "LABELS", -1, {11, n}, labels.data(), false);
  r.Parameter(4, "DESCRIPTIONS", -1, {10, n}, descriptions.data(), false);
  r.FloatArray(4, "TIMES", times, {2 * n}, false);
  r.Parameter(4, "SUBJECTS", -1, {3, n}, subjects.data(), false);
  r.Int16Array(4, "ICON_IDS", {0, 1, 0}, false);
  const int8_t flags[3] = {1, 1, 1};
  r.Parameter(4, "GENERIC_FLAGS", 1, {n}, flags, false);
  r.Group(5, "EVENT_CONTEXT");
  r.Int16(5, "USED", 2, false);
  r.Int16Array(5, "ICON_IDS", {0, 1}, false);
  r.Parameter(5, "LABELS", -1, {5, 2}, "Left Right", false);
  r.Parameter(5, "DESCRIPTIONS", -1, {0, 2}, nullptr, false);
  r.Parameter(5, "COLOURS", 2, {6}, kPipelineColours, false);
  std::vector<uint8_t> frames;
  for (int f = 0; f < 20; ++f)
    for (int p = 0; p < 2; ++p) {
      const float v[4] = {float(100 * p + f), 1.0f, 2.0f, float(3 * 256 + 2)};
      uint8_t bytes[16];
      for (int k = 0; k < 4; ++k) c3d::EncodeF32(bytes + 4 * k, v[k]);
      frames.insert(frames.end(), bytes, bytes + 16);
    }
  return MakeFile(h, r, frames);
}

// A float file of one point at 100 Hz and one type-4 force plate on six analog channels (one
// sample per frame, so frame f holds sample f): each row of raw holds the six stored values of
// one frame. The channels' scales, offsets and general scale are those given, and the plate's
// calibration matrix is cal, element (row, column) at cal[column * 6 + row], as CAL_MATRIX
// stores it (first index fastest). Corners (300, 200, 0), (-300, 200, 0), (-300, -200, 0),
// (300, -200, 0): plate axes are laboratory axes, centre at the origin.
struct TypeFourPlateLayout {
  std::vector<std::array<float, 6>> raw;
  std::array<float, 6> scales;
  std::array<int16_t, 6> offsets;
  float generalScale;
  std::array<float, 36> cal;
  std::array<float, 3> origin;
};
inline std::vector<uint8_t> TypeFourPlateFile(const TypeFourPlateLayout& l) {
  const int frames = int(l.raw.size());
  c3d::C3DHeader h = FloatHeader(1, frames, 100.0f);
  h.analogPerFrame = 6;
  h.samplesPerFrame = 1;
  c3d::C3DRecordWriter r = PointGroup(1);
  r.Float(1, "RATE", 100.0f, true);
  r.Parameter(1, "LABELS", -1, {4, 1}, "HEEL", false);
  r.Group(2, "ANALOG");
  r.Int16(2, "USED", 6, true);
  r.Float(2, "RATE", 100.0f, true);
  r.Float(2, "GEN_SCALE", l.generalScale, true);
  r.FloatArray(2, "SCALE", std::vector<float>(l.scales.begin(), l.scales.end()), {6}, true);
  r.Int16Array(2, "OFFSET", std::vector<int16_t>(l.offsets.begin(), l.offsets.end()), true);
  r.Parameter(2, "LABELS", -1, {3, 6}, "FX1FY1FZ1MX1MY1MZ1", false);
  r.Group(3, "FORCE_PLATFORM");
  r.Int16(3, "USED", 1, true);
  r.Int16Array(3, "TYPE", {4}, true);
  r.Parameter(3, "CHANNEL", 2, {6, 1}, std::vector<int16_t>{1, 2, 3, 4, 5, 6}.data(), false);
  r.FloatArray(3, "CORNERS", {300, 200, 0, -300, 200, 0, -300, -200, 0, 300, -200, 0}, {3, 4, 1},
               false);
  r.FloatArray(3, "ORIGIN", std::vector<float>(l.origin.begin(), l.origin.end()), {3, 1}, false);
  r.FloatArray(3, "CAL_MATRIX", std::vector<float>(l.cal.begin(), l.cal.end()), {6, 6, 1}, false);
  std::vector<uint8_t> bytes;
  auto put = [&bytes](float v) {
    uint8_t x[4];
    c3d::EncodeF32(x, v);
    bytes.insert(bytes.end(), x, x + 4);
  };
  for (int f = 0; f < frames; ++f) {
    for (float v : {10.0f + float(f), 20.0f, 30.0f, float(3 * 256 + 2)}) put(v);
    for (float v : l.raw[size_t(f)]) put(v);
  }
  return MakeFile(h, r, bytes);
}

// The header's event table as stored (words 151-234), one line per event: label, time and
// display flag, then any byte of the table's unused room that is not 0.
inline std::string HeaderEventTable(const std::vector<uint8_t>& file) {
  if (file.size() < 468) return "no header";
  const uint8_t* h = file.data();
  const int count = h[300] | h[301] << 8;
  std::string out = std::to_string(count) + " events\n";
  for (int i = 0; i < 18; ++i) {
    float seconds;
    memcpy(&seconds, h + 304 + 4 * i, 4);
    char line[64];
    snprintf(line, sizeof line, "%.4s %.9g flag %d\n",
             reinterpret_cast<const char*>(h + 396 + 4 * i), double(seconds), h[376 + i]);
    if (i < count || seconds != 0.0f || h[376 + i] != 0 || memcmp(h + 396 + 4 * i, "\0\0\0\0", 4))
      out += line;
  }
  return out;
}

}  // namespace c3dtest
