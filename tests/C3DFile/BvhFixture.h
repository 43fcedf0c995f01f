// BVH files for the tests: a scratch-file writer and a generator of skeletons as
// motion-capture tools write them (a six-channel root and three-channel joints with assorted
// rotation orders), with the joint positions computed independently of the library by composing
// elementary rotations in each joint's own channel order.
#pragma once
#include <stdlib.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "C3DFile/geometry/Quaternion.h"
#include "RotationOracle.h"

namespace bvhfixture {

using oracle::Mat3;
using oracle::Vec3;

// R(q) for a unit quaternion, written out from its components.
inline Mat3 MatrixOf(const TQuaternion& q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  return {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
          2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
          2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
}

// A scratch folder of this test process: ctest runs the tests of one file in parallel
// processes, which must not write the same /tmp names.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string pattern = ::testing::TempDir() + "varodyn-bvh-XXXXXX";
    return std::string(mkdtemp(&pattern[0]) ? pattern : ::testing::TempDir()) + "/";
  }();
  return folder;
}

// Writes content to a file of that name in the test's scratch folder; returns its path.
inline std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = ScratchFolder() + name;
  std::ofstream out(path, std::ios::binary);
  out << content;
  return path;
}

struct JointDef {
  std::string name;  // an End Site is named after its parent followed by "-EF"
  int parent;        // index in the list, -1 for the root
  Vec3 offset;
  int channels;             // 6 (root), 3, or 0 for an End Site
  std::array<int, 3> axes;  // rotation axes in the order the CHANNELS line lists them
};

struct Skeleton {
  std::vector<JointDef> joints;  // in depth-first pre-order
  int frames = 0;
  double frameTime = 0;
  std::vector<std::vector<double>> values;  // per frame, the channel values in file order

  // The file text with the given line end.
  std::string Text(const char* eol = "\n") const {
    std::string s = std::string("HIERARCHY") + eol;
    Write(s, 0, 0, eol);
    s += std::string("MOTION") + eol;
    s += "Frames: " + std::to_string(frames) + eol;
    s += "Frame Time: " + Number(frameTime, "%.7f") + eol;
    for (const auto& frame : values) {
      for (size_t i = 0; i < frame.size(); ++i) s += (i ? " " : "") + Number(frame[i]);
      s += eol;
    }
    return s;
  }

  // World positions of every joint (pre-order) at a frame: each joint's rotation is
  // R_a(v0) R_b(v1) R_c(v2) for the axes a, b, c in the order its channels list them.
  std::vector<Vec3> Positions(int frame) const {
    std::vector<Vec3> position(joints.size());
    std::vector<Mat3> rotation(joints.size());
    size_t v = 0;
    const std::vector<double>& value = values[frame];
    for (size_t j = 0; j < joints.size(); ++j) {
      const JointDef& joint = joints[j];
      Vec3 local = joint.offset;
      Mat3 own = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      if (joint.channels == 6) {
        local = {value[v], value[v + 1], value[v + 2]};
        v += 3;
      }
      if (joint.channels >= 3) {
        const double k = M_PI / 180;
        own = oracle::Compose(joint.axes[0], joint.axes[1], joint.axes[2], value[v] * k,
                              value[v + 1] * k, value[v + 2] * k);
        v += 3;
      }
      if (joint.parent < 0) {
        position[j] = local;
        rotation[j] = own;
      } else {
        const Vec3 moved = oracle::Apply(rotation[joint.parent], local);
        const Vec3& p = position[joint.parent];
        position[j] = {p[0] + moved[0], p[1] + moved[1], p[2] + moved[2]};
        rotation[j] = oracle::Mul(rotation[joint.parent], own);
      }
    }
    return position;
  }

 private:
  static std::string Number(double x, const char* format = "%.6f") {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, x);
    return buffer;
  }

  void Write(std::string& s, size_t j, int depth, const char* eol) const {
    const std::string pad(2 * depth, ' ');
    const JointDef& joint = joints[j];
    if (joint.channels == 0) {
      s += pad + "End Site" + eol + pad + "{" + eol;
    } else {
      s += pad + (joint.parent < 0 ? "ROOT " : "JOINT ") + joint.name + eol + pad + "{" + eol;
    }
    s += pad + "  OFFSET " + Number(joint.offset[0]) + " " + Number(joint.offset[1]) + " " +
         Number(joint.offset[2]) + eol;
    if (joint.channels) {
      static const char* const axis[3] = {"Xrotation", "Yrotation", "Zrotation"};
      s += pad + "  CHANNELS " + std::to_string(joint.channels);
      if (joint.channels == 6) s += " Xposition Yposition Zposition";
      for (int a : joint.axes) s += std::string(" ") + axis[a];
      s += eol;
    }
    for (size_t c = j + 1; c < joints.size(); ++c)
      if (joints[c].parent == static_cast<int>(j)) Write(s, c, depth + 1, eol);
    s += pad + "}" + eol;
  }
};

// A body of 22 joints with channels and 5 End Sites, rotation orders mixed as capture tools
// write them (Z X Y mostly, some X Y Z, Z Y X and Y X Z), over the given number of frames at
// 120 Hz. Values follow smooth, joint-dependent waves, rounded to the six decimals written.
inline Skeleton MakeBody(int frames) {
  Skeleton s;
  const std::array<int, 3> zxy = {2, 0, 1}, xyz = {0, 1, 2}, zyx = {2, 1, 0}, yxz = {1, 0, 2};
  auto add = [&s](const std::string& name, int parent, Vec3 offset, int channels,
                  std::array<int, 3> axes) {
    s.joints.push_back({name, parent, offset, channels, axes});
    return static_cast<int>(s.joints.size()) - 1;
  };
  auto end = [&](int parent, Vec3 offset) {
    add(s.joints[parent].name + "-EF", parent, offset, 0, {0, 1, 2});
  };
  const int hips = add("Hips", -1, {0, 90, 0}, 6, zxy);
  int j = add("Spine", hips, {0, 8.5, -1}, 3, zxy);
  j = add("Spine1", j, {0, 9.2, 0.4}, 3, xyz);
  const int chest = add("Chest", j, {0, 10.1, 0}, 3, zxy);
  j = add("Neck", chest, {0, 14, 1.2}, 3, zyx);
  j = add("Head", j, {0, 6.5, 0.8}, 3, zxy);
  end(j, {0, 15, 0});
  for (int side = 0; side < 2; ++side) {
    const double m = side ? -1 : 1;
    const std::string n = side ? "Right" : "Left";
    j = add(n + "Shoulder", chest, {m * 3.5, 11, 0}, 3, side ? yxz : zxy);
    j = add(n + "Arm", j, {m * 12, 0, 0}, 3, zyx);
    j = add(n + "ForeArm", j, {m * 27, 0, 0}, 3, xyz);
    j = add(n + "Hand", j, {m * 24, 0, 0.3}, 3, zxy);
    end(j, {m * 9, 0, 0});
  }
  for (int side = 0; side < 2; ++side) {
    const double m = side ? -1 : 1;
    const std::string n = side ? "Right" : "Left";
    j = add(n + "UpLeg", hips, {m * 9, -3, 0}, 3, side ? xyz : zxy);
    j = add(n + "Leg", j, {0, -42, 0.5}, 3, zxy);
    j = add(n + "Foot", j, {0, -40, -1}, 3, side ? yxz : zyx);
    j = add(n + "ToeBase", j, {0, -6, 12}, 3, zxy);
    end(j, {0, 0, 5});
  }
  s.frames = frames;
  s.frameTime = 0.0083333;
  for (int f = 0; f < frames; ++f) {
    std::vector<double> frame;
    int channel = 0;
    for (const JointDef& joint : s.joints) {
      if (joint.channels == 6)
        for (int c = 0; c < 3; ++c) frame.push_back(20 * std::sin(0.02 * f + c) + 30 * c);
      if (joint.channels >= 3)
        for (int c = 0; c < 3; ++c, ++channel)
          frame.push_back((c == 1 ? 70 : 35) * std::sin(0.05 * f + 0.7 * channel + 1.3 * c));
    }
    for (double& v : frame) v = std::round(v * 1e6) / 1e6;
    s.values.push_back(frame);
  }
  return s;
}

}  // namespace bvhfixture
