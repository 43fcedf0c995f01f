// Reader of BVH skeleton animations: a HIERARCHY section (a tree of joints with their offsets
// and channel declarations) and a MOTION section (one line of channel values per frame).
//
// A recursive-descent parser over white-space separated tokens; keywords are matched exactly and
// as whole tokens. Nothing is printed: the first error stops the reading and is kept, with the
// line of the offending token, as "Parse error at line <line>: <message>" (Error()).
//
// Every joint keeps the rotation order of its own CHANNELS line.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "C3DFile/skeleton/SkeletonMotion.h"

// The reader's failure; raised and caught inside BvhParser.
class parse_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BvhParser {
 public:
  // Joints nested deeper than this are refused rather than recursed into.
  static constexpr int kMaxDepth = 1000;

  explicit BvhParser(const std::string& path);

  // Reads the file. On success root holds the skeleton (End Sites are joints named after their
  // parent followed by "-EF") and motion one channel per declared channel group, in declaration
  // order. On failure both are empty and false is returned.
  bool Parse(std::unique_ptr<Joint>* root, std::unique_ptr<RecordedMotion>* motion);

  int GetFrameCount() const { return frameCount; }
  // Why the last Parse failed, on one line ("line 12: ..."); empty after a success.
  const std::string& Error() const { return error; }
  double GetFrameTime() const { return frameTime; }

 private:
  void NextToken();
  [[noreturn]] void Fail(const std::string& message);
  void Expect(const std::string& token);
  void ReadInt(int* out);
  void ReadDouble(double* out);
  void ReadHierarchy();
  void ReadRoot();
  void ReadJoint(Joint* parent, int depth);
  void ReadJointBody(const std::string& name, Joint* parent, int depth);
  void ReadEndSite(Joint* parent);
  TVector3D ReadOffset();
  void ReadChannels(const std::string& name, int* translationChannel, int* rotationChannel);
  int ReadRotationOrder();
  int ReadRotationAxis();
  void ReadMotion();
  void ReadFrames();

  std::string path;
  std::string text;  // the whole file
  size_t cursor = 0;
  std::string token;
  std::string error;
  bool atEnd = false;
  int line = 1;
  std::vector<std::string> channelNames;
  std::vector<int> channelOrders;  // rotation order of each rotation group (-1 for positions)
  int channelCount = 0;
  int frameCount = 0;
  double frameTime = 0.0;
  std::unique_ptr<Joint> root;
  std::unique_ptr<RecordedMotion> motion;
};
