// Small valid capture files, built byte by byte, for the fuzz seeds and the damaged-file tests:
// each builder takes its sizes, so that a test can make a file long enough to cut in places.
// Values are small integers or halves, exact in every format.
#pragma once
#include <string>

#include "CodaMdfFixture.h"
#include "TrackFixture.h"
#include "C3DFile/formats/CHashFile.h"
#include "platform/ByteOrder.h"

namespace capture_samples {

using platform::ByteOrder;

inline std::string I16(int v) {
  std::string s(2, '\0');
  platform::StoreI16(&s[0], int16_t(v), ByteOrder::Little);
  return s;
}
inline std::string I32(int32_t v) {
  std::string s(4, '\0');
  platform::StoreI32(&s[0], v, ByteOrder::Little);
  return s;
}
inline std::string F32(float v) {
  std::string s(4, '\0');
  platform::StoreF32(&s[0], v, ByteOrder::Little);
  return s;
}
inline std::string F64(double v) {
  std::string s(8, '\0');
  platform::StoreF64(&s[0], v, ByteOrder::Little);
  return s;
}

// A CODA motion file: markers over frames at 100 Hz, with names, and one EMG channel.
inline std::string Mdf(int markers = 2, int frames = 2) {
  using namespace mdf_test;
  std::vector<std::string> samples, names;
  for (int m = 0; m < markers; ++m) {
    std::vector<float> xyz;
    for (int f = 0; f < frames; ++f)
      for (int k = 0; k < 3; ++k) xyz.push_back(float(100 * m + 10 * k + f));
    samples.push_back(MarkerItem(3, xyz));
    names.push_back(TextItem("M" + std::to_string(m + 1)));
  }
  std::vector<int> emg;
  for (int s = 0; s < 2 * frames; ++s) emg.push_back(s);
  return MdfBuilder(3, 0)
      .Add(kMarkers, samples)
      .Add(kMarkerRate, {WordItem(100)})
      .Add(kMarkerName, names)
      .Add(kEmg, {ChannelItem(emg)})
      .Add(kEmgRate, {WordItem(200)})
      .Add(kEmgName, {TextItem("EMG1")})
      .Bytes();
}

// A tracker file: sensors of seven numbers over frames at 60 Hz, a model name and one event.
inline std::string Taf(int frames = 2, int sensors = 2) {
  const std::string metadata = std::string("\x04\x02", 2) + I32(4) + "walk";
  std::string s = I32(0x05F42A96) + F64(60) + I32(sensors) + I32(7) + I32(frames) +
                  I32(int32_t(metadata.size())) + metadata;
  for (int f = 0; f < frames; ++f)
    for (int j = 0; j < sensors; ++j)
      for (int k = 0; k < 7; ++k) s += F64(1000.0 * f + 100.0 * j + k + 0.25);
  return s + I32(1) + I32(1) + I32(1);
}

// An MPC file: two named markers and a stick over frames.
inline std::string Mpc(int frames = 2) {
  std::string s = "MARKERS 2\nSTICKS 1\nSTICK 2 1 2\nMARKERNAMES Y\nMARKER 1 RKNE\nMARKER 2 LKNE\n"
                  "FRAMES " + std::to_string(frames) + "\nframes : " + std::to_string(frames) +
                  " markers : 2 Hz : 60\n";
  for (int f = 0; f < frames; ++f)
    for (int m = 0; m < 2; ++m)
      s += std::to_string(f) + " " + std::to_string(10 * m + 1) + " " + std::to_string(m + 2) +
           "\n";
  return s;
}

// A marker file of the RIC family: points over frames at 50 Hz, one event word, then names.
inline std::string Ric(int points = 2, int frames = 2) {
  std::string s(512, '\0');
  platform::StoreI16(&s[2], int16_t(frames), ByteOrder::Little);
  platform::StoreI16(&s[4], int16_t(points), ByteOrder::Little);
  platform::StoreI16(&s[430], 50, ByteOrder::Little);
  platform::StoreU16(&s[8], 1, ByteOrder::Little);
  for (int f = 0; f < frames; ++f)
    for (int p = 0; p < points; ++p)
      for (int k = 0; k < 4; ++k) s += F32(float(100 * p + 10 * k + f));
  s.append(512 - (s.size() - 512) % 512, '\0');
  for (int p = 0; p < points; ++p) {
    std::string name = "M" + std::to_string(p + 1);
    name.resize(8, ' ');
    s += name;
  }
  return s;
}

// An EMG file: channels sampled at 4 Hz from 0 s to seconds s (4 x seconds - 1 samples).
inline std::string Emg(int channels = 2, int seconds = 1) {
  std::string s(1024, '\0');
  platform::StoreI16(&s[6], int16_t(seconds), ByteOrder::Little);
  platform::StoreI16(&s[8], int16_t(channels), ByteOrder::Little);
  platform::StoreI16(&s[10], 4, ByteOrder::Little);
  for (int i = 0; i < channels * (4 * seconds - 1); ++i) s += I16(i % 1000);
  return s;
}

// A "c#" point file: points of three float components over frames at 50 Hz.
inline std::string CHashPoints(int points = 2, int frames = 2) {
  std::string b(CHashFile::kHeaderSize, '\0');
  b[0] = 32;
  platform::StoreI16(&b[1], int16_t(points), ByteOrder::Little);
  platform::StoreI16(&b[3], 3, ByteOrder::Little);
  platform::StoreI32(&b[5], frames, ByteOrder::Little);
  platform::StoreF32(&b[9], 50, ByteOrder::Little);
  for (int i = 0; i < 3 * points * frames; ++i) b += F32(float(i % 1000 + 1));
  return b;
}

// Its analog companion: two word channels over three samples at 200 Hz.
inline std::string CHashChannels() {
  std::string b(CHashFile::kHeaderSize, '\0');
  b[0] = 16;
  platform::StoreI16(&b[3], 200, ByteOrder::Little);
  b[90] = 2;
  platform::StoreI32(&b[98], 3, ByteOrder::Little);
  for (int w : {2048, 2458, 4096, 2048, 1638, 2048}) b += I16(w);
  return b;
}

// A BVH animation: a root of six channels and a knee of three, over frames at 25 Hz.
inline std::string Bvh(int frames = 2) {
  std::string s =
      "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 6 Xposition Yposition Zposition "
      "Zrotation Xrotation Yrotation\nJOINT knee\n{\nOFFSET 0 -40 0\nCHANNELS 3 Zrotation "
      "Xrotation Yrotation\nEnd Site\n{\nOFFSET 0 -40 0\n}\n}\n}\nMOTION\nFrames: " +
      std::to_string(frames) + "\nFrame Time: 0.04\n";
  for (int f = 0; f < frames; ++f)
    s += std::to_string(f % 100) + " 90 0 5 5 5 15 25 35\n";
  return s;
}

// A TRC track: two markers over frames at 60 Hz (the second one missing in frame 2).
inline std::string Trc(int frames = 2) {
  std::string s =
      "PathFileType\t4\t(X/Y/Z)\twalk.trc\n"
      "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\tOrigDataRate\tOrigDataStartFrame\t"
      "OrigNumFrames\n60.00\t60.00\t" + std::to_string(frames) + "\t2\tmm\t60.00\t1\t" +
      std::to_string(frames) + "\nFrame#\tTime\tHead\t\t\tToe\n\t\tX1\tY1\tZ1\tX2\tY2\tZ2\n";
  for (int f = 1; f <= frames; ++f)
    s += std::to_string(f) + "\t0.0\t1.5\t2.25\t-3\t4\t5\t" + (f == 2 ? "NaN\t\t\n" : "6\n");
  return s;
}

// A TRB track: two linked markers over frames at 120 Hz (the second one missing in frame 2).
inline std::string Trb(int frames = 2) {
  track_test::TrbWriter w(120.0f);
  w.Marker(1, "Head").Marker(2, "Toe").Link(1, 2).Data();
  for (int f = 1; f <= frames; ++f) {
    if (f == 2)
      w.Frame(f, {{1, 7, 8, 9, 0.5f}});
    else
      w.Frame(f, {{1, 1, 2, 3, 0.5f}, {2, 4, 5, 6, 0.5f}});
  }
  return w.Text();
}

}  // namespace capture_samples
