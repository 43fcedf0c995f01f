// Whole C3D trials made record by record in the layouts of capture files, for the damaged-copies
// tests to damage where no published sample has the layout (or where the samples are absent):
// groups first and then their parameters mixed, a parameter of a one-character name in the
// middle of the section, and a last record whose link points past the section.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "C3DTestFiles.h"

namespace c3dtest {

// n texts prefix1, prefix2 ... each blank-padded to width.
inline std::string NumberedTexts(const char* prefix, int n, int width) {
  std::string out;
  for (int i = 1; i <= n; ++i) {
    std::string item = prefix + std::to_string(i);
    item.resize(size_t(width), ' ');
    out += item;
  }
  return out;
}

// The last record's link made to point past the section (past the end of the file), as a writer
// that counts it from another place gives it.
inline void LinkLastPastTheSection(c3d::C3DRecordWriter& r) {
  const std::vector<uint8_t>& b = r.Bytes();
  size_t last = 4;
  for (size_t at = 4; at < b.size() && b[at] != 0;) {
    last = at;
    const size_t link = at + 2 + size_t(std::abs(int8_t(b[at])));
    at = link + (b[link] | b[link + 1] << 8);
  }
  r.PatchU16(last + 2 + size_t(std::abs(int8_t(b[last]))), 0xF000);
}

struct MadeSampleLayout {
  const char* name;
  // POINT:LABELS comes last (as some writers put it), else ANALOG:RATE does.
  bool labelsLast = false;
  // The last record's link points past the section (past the end of the file), where a writer
  // counted it from another place.
  bool lastLinkPast = false;
};

// A float trial of 40 points, 64 channels of 2 samples per frame and 3 frames at 50 Hz.
// ANALOG:SCALE holds 64 floats, so its link is longer than 256 bytes.
inline std::vector<uint8_t> MadeSample(const MadeSampleLayout& layout) {
  const int points = 40, channels = 64, samples = 2, frames = 3;
  c3d::C3DRecordWriter r;
  const auto texts = NumberedTexts;
  auto chars = [&](int g, const char* name, int width, int n, const std::string& text,
                   const char* description) {
    r.Parameter(g, name, -1, {width, n}, text.data(), false, description);
  };
  r.Group(1, "POINT", "3-D point parameters");
  r.Group(2, "ANALOG", "Analog data parameters");
  r.Group(3, "FORCE_PLATFORM", "Force platform parameters");
  chars(1, "DESCRIPTIONS", 16, points, texts("Marker ", points, 16), "  Point descriptions");
  r.Parameter(1, "X_SCREEN", -1, {2}, "+Y", false, "  Lab. axis along X-screen axis");
  chars(2, "LABELS", 4, channels, texts("CH", channels, 4), "  Analog labels");
  chars(2, "DESCRIPTIONS", 8, channels, texts("Signal", channels, 8), "  Analog descriptions");
  std::vector<float> scales;
  std::vector<int16_t> offsets;
  for (int c = 0; c < channels; ++c) {
    scales.push_back(0.25f * float(c + 1));
    offsets.push_back(int16_t(2048 - c));
  }
  r.Parameter(2, "SCALE", 4, {channels}, scales.data(), false, "  Analog scale factors");
  const float genScale = 0.5f;
  r.Parameter(2, "GEN_SCALE", 4, {}, &genScale, false, "  General scale factor");
  r.Parameter(2, "OFFSET", 2, {channels}, offsets.data(), false, "  Analog offsets");
  std::string units;
  for (int c = 0; c < channels; ++c) units += "V   ";
  chars(2, "UNITS", 4, channels, units, "  Analog units");
  const int16_t one = 1, type[1] = {2}, zero[2] = {1, 2};
  r.Parameter(3, "USED", 2, {}, &one, false, "  Number of FP's used");
  r.Parameter(3, "TYPE", 2, {1}, type, false, "  Force platform type");
  const std::vector<float> corners = {200, 300, 0, -200, 300, 0, -200, -300, 0, 200, -300, 0};
  r.Parameter(3, "CORNERS", 4, {3, 4, 1}, corners.data(), false, "  Corner locations");
  const float origin[3] = {0.0f, 0.0f, -40.0f};
  r.Parameter(3, "ORIGIN", 4, {3, 1}, origin, false, "  FP relative to geometrical");
  const int16_t channel[6] = {1, 2, 3, 4, 5, 6};
  r.Parameter(3, "CHANNEL", 2, {6, 1}, channel, false, "  Analog channels used");
  r.Parameter(3, "ZERO", 2, {2}, zero, false, "  Frame interval to have zero offset");
  // A table of one-letter columns.
  r.Group(4, "TARGET_TABLE", "Targets");
  const float x[2] = {1.5f, 2.5f};
  r.Parameter(4, "X", 4, {2}, x, false, "Target X");
  r.Parameter(4, "Y", 4, {2}, x, false, "Target Y");
  r.Group(5, "SUBJECT", "Subject Parameters");
  r.Parameter(5, "NAME", -1, {10}, "subject 01", false, "");
  const float weight = 72.5f;
  r.Parameter(5, "WEIGHT", 4, {}, &weight, false, "UNITS=kg");
  const auto labels = [&] {
    chars(1, "LABELS", 32, points, texts("Marker", points, 32), "Point labels");
  };
  if (!layout.labelsLast) labels();
  r.Parameter(1, "UNITS", -1, {4}, "mm  ", false, "  Distance measurement units");
  const int16_t used = points, frameCount = frames, dataStart = 0;
  r.Parameter(1, "USED", 2, {}, &used, true, "* Number of points used");
  r.Parameter(1, "FRAMES", 2, {}, &frameCount, true, "* Number of video frames");
  const float scale = -1.0f, rate = 50.0f, analogRate = rate * samples;
  r.Parameter(1, "SCALE", 4, {}, &scale, true, "* Point data scale factor");
  r.Parameter(1, "DATA_START", 2, {}, &dataStart, true, "* First record of video/analog data");
  const size_t dataStartAt = r.LastDataOffset();
  r.Parameter(1, "RATE", 4, {}, &rate, true, "* Video data frame rate");
  const int16_t channelsUsed = channels;
  r.Parameter(2, "USED", 2, {}, &channelsUsed, true, "* Number of analog channels used");
  r.Parameter(2, "RATE", 4, {}, &analogRate, true, "* Analog data frame rate");
  if (layout.labelsLast) labels();
  // The last record's link: past the end of the file.
  if (layout.lastLinkPast) LinkLastPastTheSection(r);
  r.PadToBlock();
  const int blocks = int(r.Bytes().size() / 512);
  r.PatchU16(dataStartAt, uint16_t(2 + blocks));
  c3d::C3DHeader h = FloatHeader(points, frames, rate);
  h.firstFrame = 1;
  h.analogPerFrame = channels * samples;
  h.samplesPerFrame = samples;
  std::vector<uint8_t> data;
  for (int f = 0; f < frames; ++f) {
    for (int p = 0; p < points * 4; ++p) {
      uint8_t v[4];
      c3d::EncodeF32(v, p % 4 == 3 ? 0.0f : float(10 * p + f));
      data.insert(data.end(), v, v + 4);
    }
    for (int s = 0; s < channels * samples; ++s) {
      uint8_t v[4];
      c3d::EncodeF32(v, float(2048 + s));
      data.insert(data.end(), v, v + 4);
    }
  }
  return MakeFile(h, r, data);
}

}  // namespace c3dtest

namespace c3dtest {

// How the made trial of BadOffsetSample comes damaged: the link of ANALOG:LABELS is wrong (as a
// capture file of this layout comes, its labels' link counting from another place), by this
// many bytes; 0 leaves it sound.
struct BadOffsetLayout {
  const char* name;
  int labelsLinkOff = 0;
  // The last record's link points past the section (past the end of the file), where a writer
  // counted it from another place.
  bool lastLinkPast = false;
  // The parameter (group number, name) whose link is wrong by labelsLinkOff: ANALOG:LABELS
  // where none is given.
  int badGroup = 2;
  const char* badName = "LABELS";
};

// An integer trial laid out as capture systems write one group after another, each followed
// by its own parameters: POINT (USED, FRAMES, DATA_START, SCALE, RATE, UNITS, LABELS,
// DESCRIPTIONS, X_SCREEN, Y_SCREEN), ANALOG (USED, LABELS, UNITS, GEN_SCALE, RATE, SCALE,
// OFFSET, DESCRIPTIONS, BITS), FORCE_PLATFORM (USED, TYPE, ZERO, CORNERS, ORIGIN, CHANNEL),
// TRIAL, SUBJECTS and MANUFACTURER. 8 points, 12 channels of 2 samples per frame, 2 plates of
// type 2, 5 frames at 60 Hz.
inline std::vector<uint8_t> BadOffsetSample(const BadOffsetLayout& layout) {
  const int points = 8, channels = 12, samples = 2, frames = 5;
  c3d::C3DRecordWriter r;
  const auto texts = NumberedTexts;
  auto chars = [&](int g, const char* name, int width, int n, const std::string& text,
                   const char* description) {
    r.Parameter(g, name, -1, {width, n}, text.data(), false, description);
  };
  const float rate = 60.0f, analogRate = rate * samples, scale = 0.1f, genScale = 1.0f;
  r.Group(1, "POINT", "3-D point parameters");
  const int16_t used = points, frameCount = frames, dataStart = 0;
  r.Parameter(1, "USED", 2, {}, &used, true, "* Number of points used");
  r.Parameter(1, "FRAMES", 2, {}, &frameCount, true, "* Number of video frames");
  r.Parameter(1, "DATA_START", 2, {}, &dataStart, true, "* First record of video/analog data");
  const size_t dataStartAt = r.LastDataOffset();
  r.Parameter(1, "SCALE", 4, {}, &scale, true, "* Point data scale factor");
  r.Parameter(1, "RATE", 4, {}, &rate, true, "* Video data frame rate");
  r.Parameter(1, "UNITS", -1, {4}, "mm  ", false, "  Distance measurement units");
  chars(1, "LABELS", 4, points, texts("M", points, 4), "  Point labels");
  chars(1, "DESCRIPTIONS", 8, points, texts("Marker", points, 8), "  Point descriptions");
  r.Parameter(1, "X_SCREEN", -1, {2}, "+X", false, "  Lab. axis along X-screen axis");
  r.Parameter(1, "Y_SCREEN", -1, {2}, "+Z", false, "  Lab. axis along Y-screen axis");
  r.Group(2, "ANALOG", "Analog data parameters");
  const int16_t channelsUsed = channels;
  r.Parameter(2, "USED", 2, {}, &channelsUsed, true, "* Number of analog channels used");
  chars(2, "LABELS", 4, channels, texts("FZ", channels, 4), "  Analog labels");
  std::string units;
  for (int c = 0; c < channels; ++c) units += c % 6 < 3 ? "N   " : "Nmm ";
  chars(2, "UNITS", 4, channels, units, "  Analog units");
  r.Parameter(2, "GEN_SCALE", 4, {}, &genScale, true, "* General scale factor");
  r.Parameter(2, "RATE", 4, {}, &analogRate, true, "* Analog data sample rate");
  std::vector<float> scales;
  std::vector<int16_t> offsets;
  for (int c = 0; c < channels; ++c) {
    scales.push_back(0.5f + 0.25f * float(c));
    offsets.push_back(int16_t(10 - c));
  }
  r.Parameter(2, "SCALE", 4, {channels}, scales.data(), true, "* Analog scale factors");
  r.Parameter(2, "OFFSET", 2, {channels}, offsets.data(), true, "* Analog offsets");
  chars(2, "DESCRIPTIONS", 8, channels, texts("Force", channels, 8), "  Analog descriptions");
  const int16_t bits = 12;
  r.Parameter(2, "BITS", 2, {}, &bits, false, "  ADC resolution");
  r.Group(3, "FORCE_PLATFORM", "Force platform parameters");
  const int16_t plates = 2, type[2] = {2, 2}, zero[2] = {1, 3};
  r.Parameter(3, "USED", 2, {}, &plates, true, "* Number of force platforms");
  r.Parameter(3, "TYPE", 2, {2}, type, true, "* Force platform type");
  r.Parameter(3, "ZERO", 2, {2}, zero, false, "  Frames for the zero offset");
  const std::vector<float> corners = {200, 300, 0, -200, 300, 0, -200, -300, 0, 200, -300, 0,
                                      200, 900, 0, -200, 900, 0, -200, 300,  0, 200, 300,  0};
  r.Parameter(3, "CORNERS", 4, {3, 4, 2}, corners.data(), false, "  Corner locations");
  const float origin[6] = {0.0f, 0.0f, -40.0f, 0.0f, 0.0f, -40.0f};
  r.Parameter(3, "ORIGIN", 4, {3, 2}, origin, false, "  Origin of the sensors");
  const int16_t channel[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  r.Parameter(3, "CHANNEL", 2, {6, 2}, channel, false, "  Analog channels of each plate");
  r.Group(4, "TRIAL", "Trial parameters");
  const int16_t start[2] = {1, 0}, end[2] = {frames, 0};
  r.Parameter(4, "ACTUAL_START_FIELD", 2, {2}, start, true, "* First frame of the trial");
  r.Parameter(4, "ACTUAL_END_FIELD", 2, {2}, end, true, "* Last frame of the trial");
  r.Group(5, "SUBJECTS", "Subject parameters");
  const int16_t subjects = 1;
  r.Parameter(5, "USED", 2, {}, &subjects, true, "* Number of subjects");
  chars(5, "NAMES", 8, 1, "Subject1", "  Subject names");
  r.Group(6, "MANUFACTURER", "Manufacturer information");
  r.Parameter(6, "COMPANY", -1, {12}, "Lab Systems ", false, "  Company name");
  r.Parameter(6, "SOFTWARE", -1, {10}, "Capture 2 ", false, "  Software used");
  if (layout.labelsLinkOff != 0) {
    const std::vector<uint8_t> b = r.Bytes();
    const std::string bad = layout.badName;
    for (size_t at = 4; at < b.size() && b[at] != 0;) {
      const size_t length = size_t(std::abs(int8_t(b[at])));
      const size_t link = at + 2 + length;
      const unsigned distance = b[link] | b[link + 1] << 8;
      if (int8_t(b[at + 1]) == layout.badGroup &&
          std::string(b.begin() + long(at) + 2, b.begin() + long(link)) == bad)
        r.PatchU16(link, uint16_t(int(distance) + layout.labelsLinkOff));
      at = link + distance;
    }
  }
  if (layout.lastLinkPast) LinkLastPastTheSection(r);
  r.PadToBlock();
  const int blocks = int(r.Bytes().size() / 512);
  r.PatchU16(dataStartAt, uint16_t(2 + blocks));
  c3d::C3DHeader h;
  h.pointCount = points;
  h.analogPerFrame = channels * samples;
  h.samplesPerFrame = samples;
  h.firstFrame = 1;
  h.lastFrame = frames;
  h.scale = scale;
  h.frameRate = rate;
  std::vector<uint8_t> data;
  const auto word = [&](int v) {
    data.push_back(uint8_t(v & 0xFF));
    data.push_back(uint8_t((v >> 8) & 0xFF));
  };
  for (int f = 0; f < frames; ++f) {
    for (int p = 0; p < points * 4; ++p) word(p % 4 == 3 ? 1 : 10 * p + f);
    for (int s = 0; s < channels * samples; ++s) word(100 + 3 * s + f);
  }
  return MakeFile(h, r, data);
}

}  // namespace c3dtest

namespace c3dtest {

// A float trial laid out as a writer of group records without descriptions gives it: every
// group record first (POINT, ANALOG, FORCE_PLATFORM, TRIAL, SEG), each with a link of 2 and no
// description length, then the parameters. 2 points, 12 channels at one sample per frame, 2
// type-4 plates, 4 frames at 100 Hz. POINT:USED's description is usedDescription characters
// long, which moves every later record: a name length read short (FORCE_PLATFORM as "F") then
// sends the fields to one place or another.
inline std::vector<uint8_t> GroupsWithoutDescriptionsSample(int usedDescription) {
  const int points = 2, channels = 12, frames = 4;
  c3d::C3DRecordWriter r;
  std::vector<uint8_t> groups;
  int id = 0;
  for (const std::string name : {"POINT", "ANALOG", "FORCE_PLATFORM", "TRIAL", "SEG"}) {
    groups.push_back(uint8_t(name.size()));
    groups.push_back(uint8_t(int8_t(-++id)));
    groups.insert(groups.end(), name.begin(), name.end());
    groups.push_back(2);
    groups.push_back(0);
  }
  const int16_t used = points;
  r.Parameter(1, "USED", 2, {}, &used, false, std::string(size_t(usedDescription), 'u'));
  r.Int16(1, "FRAMES", frames, false);
  r.Float(1, "SCALE", -1.0f, false);
  r.Float(1, "RATE", 100.0f, false);
  r.Parameter(1, "LABELS", -1, {4, points}, "LHEERHEE", false);
  r.Int16(2, "USED", channels, false);
  r.Float(2, "RATE", 100.0f, false);
  r.Float(2, "GEN_SCALE", 1.0f, false);
  r.FloatArray(2, "SCALE", std::vector<float>(channels, 1.0f), {channels}, false);
  r.Int16Array(2, "OFFSET", std::vector<int16_t>(channels, 0), false);
  r.Int16(3, "USED", 2, false);
  r.Int16Array(3, "TYPE", {4, 4}, false);
  r.Int16Array(3, "ZERO", {1, 0}, false);
  r.FloatArray(3, "CORNERS",
               {300, 200, 0, -300, 200, 0, -300, -200, 0, 300, -200, 0,  //
                300, 800, 0, -300, 800, 0, -300, 400,  0, 300, 400,  0},
               {3, 4, 2}, false);
  r.FloatArray(3, "ORIGIN", {0, 0, -40, 0, 0, -40}, {3, 2}, false);
  r.Parameter(3, "CHANNEL", 2, {6, 2},
              std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}.data(), false);
  std::vector<float> cal(72, 0.0f);
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 6; ++i) cal[size_t(36 * p + 7 * i)] = 1.0f;
  r.FloatArray(3, "CAL_MATRIX", cal, {6, 6, 2}, false);
  r.Int16Array(4, "ACTUAL_START_FIELD", {1, 0}, false);
  r.Int16Array(4, "ACTUAL_END_FIELD", {frames, 0}, false);
  r.Float(5, "MARKER_DIAMETER", 14.0f, false);
  // The group records go in after the preamble, ahead of every parameter; the file as MakeFile
  // puts one together.
  std::vector<uint8_t> section = r.Bytes();
  section.insert(section.begin() + 4, groups.begin(), groups.end());
  section.resize((section.size() + 511) / 512 * 512, 0);
  const int blocks = int(section.size() / 512);
  section[2] = uint8_t(blocks);
  c3d::C3DHeader h = FloatHeader(points, frames, 100.0f);
  h.firstFrame = 1;
  h.analogPerFrame = channels;
  h.samplesPerFrame = 1;
  h.dataStart = 2 + blocks;
  std::vector<uint8_t> file(512);
  h.Encode(file.data());
  file.insert(file.end(), section.begin(), section.end());
  for (int f = 0; f < frames; ++f) {
    for (int v = 0; v < points * 4 + channels; ++v) {
      uint8_t x[4];
      c3d::EncodeF32(x, v < points * 4 && v % 4 == 3 ? 0.0f : float(10 * v + f));
      file.insert(file.end(), x, x + 4);
    }
  }
  return file;
}

// An EMG session as some recorders write it: no points, `channels` channels of 2 samples per
// frame at 100 Hz, float samples, a header that counts no frames (1 to 0) and gives no data
// start (word 9 is 0), so that POINT:DATA_START places the data and the data section counts
// the frames. 16 channels make a section of one block, 64 one of two.
struct EmgSession {
  std::vector<uint8_t> bytes;
  int blocks = 0;                           // the parameter section's
  size_t dataStartRecord = 0;               // POINT:DATA_START's record, from the section's start
  size_t dataStartAt = 0;                   // its value
  size_t framesAt = 0;                      // POINT:FRAMES' value
  static constexpr size_t kPointGroup = 4;  // the POINT group record
  static float Sample(int channel, int s) { return float((channel * 37 + s * 11) % 2001 - 1000); }
};

inline EmgSession MadeEmgSession(int channels, int frames) {
  const int samples = 2;
  EmgSession out;
  c3d::C3DRecordWriter r;
  r.Group(1, "POINT", "3-D point parameters");
  r.Int16(1, "USED", 0, true);
  r.Int16(1, "FRAMES", frames, true);
  out.framesAt = r.LastDataOffset();
  out.dataStartRecord = r.Bytes().size();
  r.Int16(1, "DATA_START", 0, true);
  out.dataStartAt = r.LastDataOffset();
  r.Float(1, "SCALE", -1.0f, true);
  r.Float(1, "RATE", 100.0f, true);
  r.Group(2, "ANALOG", "Analog data parameters");
  r.Int16(2, "USED", channels, true);
  const std::string labels = NumberedTexts("EMG", channels, 8);
  r.Parameter(2, "LABELS", -1, {8, channels}, labels.data(), false);
  r.Float(2, "RATE", 200.0f, true);
  r.Float(2, "GEN_SCALE", 1.0f, true);
  r.PadToBlock();
  out.blocks = int(r.Bytes().size() / 512);
  r.PatchU16(out.dataStartAt, uint16_t(2 + out.blocks));
  c3d::C3DHeader h;
  h.analogPerFrame = channels * samples;
  h.samplesPerFrame = samples;
  h.firstFrame = 1;
  h.lastFrame = 0;
  h.scale = -1.0f;
  h.frameRate = 100.0f;
  std::vector<uint8_t> data;
  for (int s = 0; s < frames * samples; ++s)
    for (int c = 0; c < channels; ++c) {
      uint8_t v[4];
      c3d::EncodeF32(v, EmgSession::Sample(c, s));
      data.insert(data.end(), v, v + 4);
    }
  out.bytes = MakeFile(h, r, data);
  out.bytes[16] = out.bytes[17] = 0;  // header word 9: no data start
  return out;
}

}  // namespace c3dtest
