// What the host's tests share: a main frame that records the calls the host makes, a small
// in-memory trial, and a runner of Zelt scripts that answers what they printed and the error
// they stopped on.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/log.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "host/HostFrame.h"
#include "host/ScriptHost.h"
#include "platform/Text8.h"
#include "script/CalcPlus.h"
#include "script/RunTimeError.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/XFunction.h"
#include "script/values/Values.h"

namespace host_test {

// Records each call as a line of text; SaveAsC3D and OpenScriptDataFile answer `answer`.
class RecordingFrame : public HostFrame {
 public:
  std::vector<std::string> calls;
  bool answer = true;
  // Made current when the frame is asked to open a data file.
  TDataFile* opens = nullptr;

  void UpdateCurrentData() override { calls.push_back("UpdateCurrentData"); }
  bool OpenScriptDataFile() override {
    calls.push_back("OpenScriptDataFile " + platform::FromWx(HostGetDataFileName()));
    if (opens) HostSetCurrentData(opens);
    return answer;
  }
  void CloseDataPage(TDataFile*) override {
    calls.push_back("CloseDataPage");
    HostResetCurrentData();
  }
  void CutBorder(int first, int last) override {
    calls.push_back("CutBorder " + std::to_string(first) + " " + std::to_string(last));
  }
  bool SaveAsC3D(const wxString& path) override {
    calls.push_back("SaveAsC3D " + platform::FromWx(path));
    return answer;
  }
  void SetCurrentFirstFrame(int frame) override {
    calls.push_back("SetCurrentFirstFrame " + std::to_string(frame));
  }
  void SetCurrentLastFrame(int frame) override {
    calls.push_back("SetCurrentLastFrame " + std::to_string(frame));
  }
  void ClearLog() override { calls.push_back("ClearLog"); }
  void CopyLog() override { calls.push_back("CopyLog"); }
  void SaveLog(bool ask) override { calls.push_back(ask ? "SaveLog ask" : "SaveLog"); }
  void RequestQuit() override { calls.push_back("RequestQuit"); }

  int Count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
  }
};

// 3 markers x 100 frames at 100 Hz, coordinate column c of frame f holding c * 1000 + f; two
// analog channels at 10 samples per frame; named t1.c3d in no folder.
inline std::unique_ptr<TDataFile> SmallTrial() {
  auto trial = std::make_unique<TDataFile>(3, 100, 100.0f, 2, 10, 3);
  for (int f = 0; f < 100; ++f)
    for (int c = 0; c < 9; ++c) trial->points->Set(c, f, c * 1000.0 + f);
  trial->SetPointInfo("LHEE", 0, nullptr, nullptr);
  trial->SetPointInfo("RHEE", 1, nullptr, nullptr);
  trial->SetPointInfo("LTOE", 2, nullptr, nullptr);
  trial->firstFrame = 0;
  trial->lastFrame = 99;
  trial->SetPath("t1.c3d");
  return trial;
}

struct ScriptRun {
  std::string out;          // what the script printed
  std::string errors;       // the standard error stream
  int compileErrors = 0;    // compile and link records
  bool runTimeError = false;
};

// Collects the error entries of the log, so that a run does not repeat them on the console.
class QuietLog : public wxLog {
 public:
  QuietLog() : previous_(wxLog::SetActiveTarget(this)) {}
  ~QuietLog() override { wxLog::SetActiveTarget(previous_); }

 protected:
  void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}

 private:
  wxLog* previous_;
};

// The values a script handed to the test's own procedure probe(x), copies in call order.
inline std::vector<std::unique_ptr<CType>>& Probed() {
  static std::vector<std::unique_ptr<CType>> values;
  return values;
}

inline int Probe(XUserFunction* f) {
  CType* v = f->Arg(0);
  Probed().emplace_back(v ? v->copy() : new CNil());
  return 0;
}

// The elements of a probed FVector.
inline std::vector<double> Elements(const CType& v) {
  const auto* d = static_cast<const double*>(v.data());
  return v.type() == kTypeFVector && d ? std::vector<double>(d, d + v.size()) : std::vector<double>();
}

// Compiles and runs source, with the debug switch on and no error pending beforehand.
inline ScriptRun RunZelt(const std::string& source) {
  static const bool started = (InitScriptHost(wxString()), RegProc("probe", Probe, 1), true);
  (void)started;
  char folder[] = "/tmp/host-test-XXXXXX";
  const std::string dir = mkdtemp(folder);
  const std::string path = dir + "/script.zlt";
  std::ofstream(path, std::ios::binary) << source;
  SetDebug(true);
  Probed().clear();
  ResetUserError();
  ResetRunTimeError();
  QuietLog quiet;
  ScriptRun run;
  TErrorReport reports[16];
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    CalcPlus parser(path.c_str());
    SetParser(&parser);
    parser.Run(reports, run.compileErrors, 16);
    SetParser(nullptr);
  }
  run.errors = testing::internal::GetCapturedStderr();
  run.out = testing::internal::GetCapturedStdout();
  run.runTimeError = GetRunTimeError();
  ResetRunTimeError();
  std::filesystem::remove_all(dir);
  return run;
}

// A script whose MAIN procedure is body.
inline ScriptRun RunMain(const std::string& body) {
  return RunZelt("PROCEDURE MAIN()\n" + body + "\nEND;\n");
}

// Every test starts with the trial current and the recording frame set, and ends with neither.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trial = SmallTrial();
    HostSetCurrentData(trial.get());
    HostSetMainFrame(&frame);
  }
  void TearDown() override {
    HostSetMainFrame(nullptr);
    HostResetCurrentData();
  }

  std::unique_ptr<TDataFile> trial;
  RecordingFrame frame;
};

}  // namespace host_test
