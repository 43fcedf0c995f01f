// A trial with a body model for the trial-object tests: three rigid three-marker segments
// (markers S0A .. S2C, millimetres) written as C3D, and a body-model file of those three
// segments, the whole-body centre of mass and two joints, written as its text.
#pragma once

#include <fstream>
#include <string>

#include "C3DFile/DataFile.h"
#include "ModelFileSupport.h"

namespace trial_test {

constexpr int kModelFrames = 20;

inline bool WriteModelTrial(const std::string& path) {
  TDataFile trial(9, kModelFrames, 100, 0, 0, 3);
  modelgl_test::MakeSegmentTrial(trial, 3, kModelFrames);
  return trial.SaveAs(path.c_str(), kTypeC3D);
}

// Segments Thigh, Shank, Foot on the markers of segments 0 to 2; joints Knee (0 to 1) and
// Ankle (1 to 2); with the centre of mass.
inline void WriteModelFile(const std::string& path) {
  std::ofstream out(path);
  out << "[Parameters]\nLinks=3\nIsLabel=1\nDivide=1000\ncheckmarker=1\n";
  const char* names[3] = {"Thigh", "Shank", "Foot"};
  for (int s = 0; s < 3; ++s) {
    const std::string m = "S" + std::to_string(s);
    out << "[Segment" << s << "]\nName=" << names[s] << "\nP1=" << 3 * s + 1 << "\nP2=" << 3 * s + 2
        << "\nP3=" << 3 * s + 3 << "\nName1=" << m << "A\nName2=" << m << "B\nName3=" << m
        << "C\nMass=0.1\nCG=0.5\n";
  }
  out << "[Joint\\ Model]\nNbJoints=2\n"
      << "[Joint\\ 0]\nDistal=0\nProximal=1\nBaseName=S1A\nPosition=3\nType=2\n"
      << "[Joint\\ 1]\nDistal=1\nProximal=2\nBaseName=S2A\nPosition=6\nType=2\n"
      << "[COM\\ Model]\nis_applied=1\n";
}

}  // namespace trial_test
