// libFuzzer target: the capture readers other than C3D, reached the way the program reaches
// them, through TDataFile::Load by extension (or LoadAnalogFile for analog files). The first
// byte picks the file kind; the rest is the main file, optionally followed by side files, each
// introduced by a line "@@<name>" (descriptors, plate files, companions). Any crash, hang or
// sanitizer report is a fault; a false answer is the expected outcome for most inputs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "C3DFile/DataFile.h"
#include "FuzzFiles.h"
#include "FuzzScratch.h"

namespace {

struct Kind {
  const char* name;  // main file name in the scratch folder
  bool analog;       // through LoadAnalogFile on a small trial instead of Load
};

const Kind kKinds[] = {
    {"t.mdf", false}, {"t.taf", false}, {"t.mpc", false},   {"t.cme", false}, {"t.ric", false},
    {"t.raw", false}, {"t.emg", true},  {"c#t.dat", false}, {"t.trt", false}, {"t.trx", false},
    {"t.txt", false}, {"t.bvh", false}, {"t.trc", false},   {"t.trb", false}, {"t.txt", true},
    {"t.taf", true},  {"t.trt", true},
};
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

namespace fs = std::filesystem;

const fs::path& Scratch() {
  return fuzz::Scratch::Folder("varodyn-fuzz-readers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // VARODYN_FUZZ_KIND pins the kind, to spend a local run on one reader.
  static const char* pinned = getenv("VARODYN_FUZZ_KIND");
  const size_t pick = pinned ? size_t(atoi(pinned)) : data[0];
  const Kind& kind = kKinds[pick % kKindCount];
  fuzz::Scratch::Empty(Scratch());
  const std::string path =
      fuzz::WriteFiles(Scratch(), kind.name,
                       std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (kind.analog) {
    TDataFile trial(2, 10, 100.0f, 0, 1, 3);
    trial.LoadAnalogFile(path.c_str());
  } else {
    TDataFile trial;
    trial.Load(path.c_str(), kTypeDetect, true);
  }
  return 0;
}
