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

#include "../tests/C3DFile/CaptureSamples.h"
#include "C3DFile/DataFile.h"
#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"

using platform::ByteOrder;
using namespace capture_samples;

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
