// A small trial and a sink that records what a user-function run asks of the view.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "app/userfunc/UserFunctionSink.h"
#include "platform/Text8.h"

// Undo labels, modified marks and progress, with an optional abort after a number of updates.
class RecordingSink : public CUserFunctionSink {
 public:
  std::vector<std::string> undo;
  int modified = 0;
  int lines = 0;             // BeginProgress calls
  int maximum = -1;          // of the last BeginProgress
  std::vector<int> updates;  // every UpdateProgress position
  int abortAfter = -1;       // UpdateProgress answers false from this many updates on

  void PushUndo(const wxString& label) override { undo.push_back(platform::FromWx(label)); }
  void SetModified() override { ++modified; }
  void BeginProgress(const wxString&, const wxString&, int max) override {
    ++lines;
    maximum = max;
  }
  bool UpdateProgress(int position) override {
    updates.push_back(position);
    return abortAfter < 0 || int(updates.size()) < abortAfter;
  }
  void EndProgress() override {}
};

// LASI, RASI, LPSI, RPSI over 10 frames at 100 Hz, and EMG1, EMG2 at 10 samples per frame.
// Coordinate a (0 X, 1 Y, 2 Z) of marker p at frame f is 100 p + 10 a + f + 1; EMG1 at sample
// s is s / 2 and EMG2 is 1000 + s. No sample is missing (the invalid value is 0).
class UserFunctionTrial : public ::testing::Test {
 protected:
  static constexpr int kFrames = 10;
  static constexpr int kRatio = 10;
  TDataFile trial{4, kFrames, 100.0f, 2, kRatio, 3};
  RecordingSink sink;

  void SetUp() override {
    const char* names[] = {"LASI", "RASI", "LPSI", "RPSI"};
    for (int p = 0; p < 4; ++p) {
      trial.SetPointInfo(names[p], p, nullptr, nullptr);
      for (int a = 0; a < 3; ++a)
        for (int f = 0; f < kFrames; ++f) trial.points->Set(p * 3 + a, f, Original(p, a, f));
    }
    trial.SetChannelInfo("EMG1", 0, nullptr, nullptr);
    trial.SetChannelInfo("EMG2", 1, nullptr, nullptr);
    for (int s = 0; s < kFrames * kRatio; ++s) {
      trial.analog->Set(0, s, s / 2.0);
      trial.analog->Set(1, s, 1000.0 + s);
    }
    trial.SetModified(false);
  }

  static double Original(int p, int a, int f) { return 100.0 * p + 10.0 * a + f + 1; }
  double Point(int p, int a, int f) { return trial.points->Get(p * trial.dimension + a, f); }
  double Sample(int channel, int s) { return trial.analog->Get(channel, s); }
};
