// Writes the seed corpus of the capture readers' fuzz target into the folder given: one small
// valid file of each kind (with its side files where the reader looks for them), in the
// target's input layout: a kind byte, the main file, then "\n@@<name>\n<bytes>" per side file.
// TRT, TRX, text tables and descriptors come from the project's own writers; binary layouts
// follow the reader tests' fixtures.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/C3DFile/CodaMdfFixture.h"
#include "../tests/C3DFile/TrackFixture.h"
#include "C3DFile/formats/CHashFile.h"
#include "C3DFile/DataFile.h"
#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"

using platform::ByteOrder;

namespace {

// Kind numbers: the position of the kind in the target's table.
enum {
  kMdf = 0,
  kTaf,
  kMpc,
  kCme,
  kRic,
  kRaw,
  kEmg,
  kCHash,
  kTrt,
  kTrx,
  kText,
  kBvh,
  kTrc,
  kTrb,
  kTextAnalog,
  kTafAnalog,
  kTrtAnalog,
};

struct Side {
  std::string name;
  std::string bytes;
};

std::string Input(int kind, const std::string& main, const std::vector<Side>& sides = {}) {
  std::string s(1, char(kind));
  s += main;
  for (const Side& side : sides) s += "\n@@" + side.name + "\n" + side.bytes;
  return s;
}

std::string I16(int v) {
  std::string s(2, '\0');
  platform::StoreI16(&s[0], int16_t(v), ByteOrder::Little);
  return s;
}
std::string I32(int32_t v) {
  std::string s(4, '\0');
  platform::StoreI32(&s[0], v, ByteOrder::Little);
  return s;
}
std::string F32(float v) {
  std::string s(4, '\0');
  platform::StoreF32(&s[0], v, ByteOrder::Little);
  return s;
}
std::string F64(double v) {
  std::string s(8, '\0');
  platform::StoreF64(&s[0], v, ByteOrder::Little);
  return s;
}

std::string Mdf() {
  using namespace mdf_test;
  return MdfBuilder(3, 0)
      .Add(kMarkers, {MarkerItem(3, {1, 2, 3, 4, 5, 6}), MarkerItem(3, {7, 8, 9, 10, 11, 12})})
      .Add(kMarkerRate, {FloatItem(100)})
      .Add(kMarkerName, {TextItem("RHEE"), TextItem("LHEE")})
      .Add(kEmg, {ChannelItem({1, 2, 3, 4})})
      .Add(kEmgRate, {FloatItem(1000)})
      .Add(kEmgName, {TextItem("EMG1")})
      .Bytes();
}

// Two sensors of seven numbers over two frames, a model name and one event.
std::string Taf() {
  const std::string metadata = std::string("\x04\x02", 2) + I32(4) + "walk";
  std::string s = I32(0x05F42A96) + F64(60) + I32(2) + I32(7) + I32(2) +
                  I32(int32_t(metadata.size())) + metadata;
  for (int f = 0; f < 2; ++f)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 7; ++k) s += F64(1000.0 * f + 100.0 * j + k + 0.25);
  return s + I32(1) + I32(1) + I32(1);
}

std::string Mpc() {
  return "MARKERS 2\nSTICKS 1\nSTICK 2 1 2\nMARKERNAMES Y\nMARKER 1 RKNE\nMARKER 2 LKNE\n"
         "FRAMES 2\nframes : 2 markers : 2 Hz : 60\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n";
}

// Two points over two frames with names and one event word.
std::string Ric() {
  std::string s(512, '\0');
  platform::StoreI16(&s[2], 2, ByteOrder::Little);
  platform::StoreI16(&s[4], 2, ByteOrder::Little);
  platform::StoreI16(&s[430], 50, ByteOrder::Little);
  platform::StoreU16(&s[8], 1, ByteOrder::Little);
  for (int f = 0; f < 2; ++f)
    for (int p = 0; p < 2; ++p)
      for (int k = 0; k < 4; ++k) s += F32(float(100 * p + 10 * k + f));
  s.append(512 - (s.size() - 512) % 512, '\0');
  return s + "RHEE    LHEE    ";
}

std::string Emg() {
  std::string s(1024, '\0');
  platform::StoreI16(&s[6], 1, ByteOrder::Little);   // from 0 s to 1 s
  platform::StoreI16(&s[8], 2, ByteOrder::Little);   // two channels
  platform::StoreI16(&s[10], 4, ByteOrder::Little);  // at 4 Hz
  for (int i = 0; i < 6; ++i) s += I16(100 * i);
  return s;
}

std::string CHashPoints() {
  std::string b(CHashFile::kHeaderSize, '\0');
  b[0] = 32;
  platform::StoreI16(&b[1], 2, ByteOrder::Little);
  platform::StoreI16(&b[3], 3, ByteOrder::Little);
  platform::StoreI32(&b[5], 2, ByteOrder::Little);
  platform::StoreF32(&b[9], 50, ByteOrder::Little);
  for (int i = 0; i < 12; ++i) b += F32(float(i + 1));
  return b;
}

std::string CHashChannels() {
  std::string b(CHashFile::kHeaderSize, '\0');
  b[0] = 16;
  platform::StoreI16(&b[3], 200, ByteOrder::Little);
  b[90] = 2;
  platform::StoreI32(&b[98], 3, ByteOrder::Little);
  for (int w : {2048, 2458, 4096, 2048, 1638, 2048}) b += I16(w);
  return b;
}

std::string Bvh() {
  return "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 6 Xposition Yposition Zposition "
         "Zrotation Xrotation Yrotation\nJOINT knee\n{\nOFFSET 0 -40 0\nCHANNELS 3 Zrotation "
         "Xrotation Yrotation\nEnd Site\n{\nOFFSET 0 -40 0\n}\n}\n}\nMOTION\nFrames: 2\n"
         "Frame Time: 0.04\n0 90 0 0 0 0 10 20 30\n1 90 0 5 5 5 15 25 35\n";
}

std::string Trc() {
  return "PathFileType\t4\t(X/Y/Z)\twalk.trc\n"
         "DataRate\tCameraRate\tNumFrames\tNumMarkers\tUnits\tOrigDataRate\tOrigDataStartFrame\t"
         "OrigNumFrames\n60.00\t60.00\t2\t2\tmm\t60.00\t1\t2\nFrame#\tTime\tHead\t\t\tToe\n"
         "\t\tX1\tY1\tZ1\tX2\tY2\tZ2\n1\t0.000\t1.5\t2.25\t-3\t4\t5\t6\n"
         "2\t0.017\t4\t5\t6\tNaN\t\t\n";
}

std::string Trb() {
  track_test::TrbWriter w(120.0f);
  w.Marker(1, "Head").Marker(2, "Toe").Link(1, 2).Data();
  w.Frame(1, {{1, 1, 2, 3, 0.5f}, {2, 4, 5, 6, 0.5f}});
  w.Frame(2, {{1, 7, 8, 9, 0.5f}});
  return w.Text();
}

std::string ReadBack(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  return bytes;
}

// A trial of two points over three frames with a descriptor, written in the project's own
// TRT, TRX or text layout; the main file and its descriptor.
std::vector<std::string> Written(const std::string& scratch, const char* name, int type) {
  TDataFile trial(2, 3, 100.0f, 0, 1, 3);
  for (int r = 0; r < trial.points->GetRows(); ++r)
    for (int f = 0; f < 3; ++f) trial.points->Set(r, f, 100.0 * r + f + 0.5);
  trial.AddEvent(1, "RHS");
  const std::string path = scratch + "/" + name;
  const bool written = type == kTypeTrt && path.back() == 'x' ? trial.WriteTrxFile(path.c_str())
                                                              : trial.SaveAs(path.c_str(), type);
  if (!written) fprintf(stderr, "cannot write %s\n", path.c_str());
  return {ReadBack(path), ReadBack(TDataFile::DfnPathForRead(path.c_str()))};
}

bool Save(const std::string& dir, const std::string& name, const std::string& bytes) {
  FILE* f = fopen((dir + "/" + name).c_str(), "wb");
  if (!f) {
    fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
    return false;
  }
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::string pattern = "/tmp/varodyn-fuzz-seeds-XXXXXX";
  if (!mkdtemp(&pattern[0])) return 1;
  const std::string scratch = pattern;
  const auto trt = Written(scratch, "walk.trt", kTypeTrt);
  const auto trx = Written(scratch, "walk.trx", kTypeTrt);
  const auto txt = Written(scratch, "walk.txt", kTypeText);
  std::filesystem::remove_all(scratch);

  // Side files of a RIC trial: an angle file of one named point, an .inf record and a plate.
  std::string inf(783, '\0');
  platform::StoreI16(&inf[6], 100, ByteOrder::Little);  // 100 Hz for 0.02 s: two samples
  platform::StoreI16(&inf[8], 2, ByteOrder::Little);
  std::string pl1;
  for (int i = 0; i < 2 * 6; ++i) pl1 += std::string(6, char(i));

  bool ok = true;
  ok &= Save(dir, "mdf", Input(kMdf, Mdf()));
  ok &= Save(dir, "taf", Input(kTaf, Taf()));
  ok &= Save(dir, "mpc", Input(kMpc, Mpc(), {{"t.vm", "RKNE\nLKNE\n"}}));
  ok &= Save(dir, "cme", Input(kCme, Mpc()));
  ok &= Save(dir, "ric", Input(kRic, Ric(), {{"t.ang", Ric()}, {"t.inf", inf}, {"t.pl1", pl1}}));
  ok &= Save(dir, "raw", Input(kRaw, Ric()));
  ok &= Save(dir, "emg", Input(kEmg, Emg()));
  ok &= Save(dir, "chash", Input(kCHash, CHashPoints(), {{"v1#t.dat", CHashChannels()}}));
  ok &= Save(dir, "trt", Input(kTrt, trt[0], {{"t.dfn", trt[1]}}));
  ok &= Save(dir, "trx", Input(kTrx, trx[0], {{"t.dfn", trx[1]}}));
  ok &= Save(dir, "txt", Input(kText, txt[0], {{"t.dfn", txt[1]}}));
  ok &= Save(dir, "bvh", Input(kBvh, Bvh()));
  ok &= Save(dir, "trc", Input(kTrc, Trc(), {{"t.anc", track_test::Anc().Text()}}));
  ok &= Save(dir, "trb", Input(kTrb, Trb(), {{"t.anc", track_test::Anc().Text()}}));
  ok &= Save(dir, "txt-analog", Input(kTextAnalog, txt[0], {{"t.dfn", txt[1]}}));
  ok &= Save(dir, "taf-analog", Input(kTafAnalog, Taf()));
  ok &= Save(dir, "trt-analog", Input(kTrtAnalog, trt[0], {{"t.dfn", trt[1]}}));
  return ok ? 0 : 1;
}
