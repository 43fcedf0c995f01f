// libFuzzer target: the C3D reader on arbitrary bytes. Any crash, hang or sanitizer report is
// a fault; a false answer with a reason is the expected outcome for most inputs.
#include <cstdint>
#include <cstdio>
#include <string>

#include "C3DFile/C3DData.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (fuzz::Scratch::Folder("varodyn-fuzz-c3d") / "t.c3d").string();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
  for (bool mask : {true, false}) {
    TC3DData trial;
    trial.ReadC3D(path.c_str(), mask, true, true);
  }
  remove(path.c_str());
  return 0;
}
