// libFuzzer target: the text files of the analysis that the program reads back: processing
// pipelines (.pip), user-function files run over a trial (computing, not only checking), and
// body-model files (.kv4, segments then the joint model, over a trial whose markers the seeds
// name). The first byte picks the kind; the rest is the file. A false answer is the expected
// outcome for most inputs; a crash, hang or sanitizer report is a fault.
#include <wx/arrstr.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "FuzzScratch.h"
#include "C3DFile/DataFile.h"
#include "app/userfunc/UserFunctionFile.h"
#include "model/gl/C3DModel.h"
#include "plot/commands/PipelineFile.h"

namespace {

enum Kind { kPipeline, kUserFunction, kBodyModel, kKindCount };
const char* const kNames[] = {"f.pip", "f.uff", "f.kv4"};

constexpr int kFrames = 8;

// Four pelvis markers and two three-marker segments (S0A .. S1C), two analog channels.
void MakeTrial(TDataFile& trial) {
  const char* names[] = {"LASI", "RASI", "LPSI", "RPSI", "S0A", "S0B", "S0C", "S1A", "S1B", "S1C"};
  for (int p = 0; p < 10; ++p) {
    trial.SetPointInfo(names[p], p, nullptr, nullptr);
    for (int a = 0; a < 3; ++a)
      for (int f = 0; f < kFrames; ++f)
        trial.points->Set(p * 3 + a, f, 100.0 * p + 10.0 * a + f + (a == 2 ? 400.0 * (p % 3) : 0));
  }
  trial.SetChannelInfo("EMG1", 0, nullptr, nullptr);
  trial.SetChannelInfo("EMG2", 1, nullptr, nullptr);
  for (int s = 0; s < trial.analog->cols; ++s) {
    trial.analog->Set(0, s, s / 2.0);
    trial.analog->Set(1, s, 1000.0 + s);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wxInitialize();
  wxLog::EnableLogging(false);  // refusals are logged; the log is not what is tested
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* pinned = getenv("VARODYN_FUZZ_KIND");  // one reader for a local run
  const int kind = int((pinned ? size_t(atoi(pinned)) : data[0]) % kKindCount);
  const auto& folder = fuzz::Scratch::Folder("varodyn-fuzz-model");
  fuzz::Scratch::Empty(folder);
  const wxString path = wxString::FromUTF8(fuzz::WriteFiles(
      folder, kNames[kind], std::string(reinterpret_cast<const char*>(data) + 1, size - 1)));
  TDataFile trial(10, kFrames, 100.0f, 2, 4, 3);
  MakeTrial(trial);
  switch (kind) {
    case kPipeline: {
      wxArrayString entries;
      ReadPipelineFile(path, entries);
      break;
    }
    case kUserFunction: {
      CUserFunctionNullSink sink;
      RunUserFunctionFile(&trial, 0, kFrames - 1, path, false, true, sink);
      break;
    }
    case kBodyModel: {
      C3DModel model;
      if (model.LoadSegmentModel(path, &trial)) model.LoadJointModel(path, &trial);
      break;
    }
  }
  return 0;
}
