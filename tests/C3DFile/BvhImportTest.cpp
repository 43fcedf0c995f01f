#include "C3DFile/skeleton/BvhImport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BvhFixture.h"
#include "C3DFile/C3DData.h"
#include "C3DFile/DataFile.h"
#include "platform/SafeFile.h"

namespace {

using oracle::Vec3;

constexpr double kDeg = M_PI / 180;

std::string Chain(const std::string& joints, const std::string& frames = "1\n") {
  return "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n" +
         joints +
         "}\nMOTION\nFrames: " + std::to_string(std::count(frames.begin(), frames.end(), '\n')) +
         "\nFrame Time: 0.04\n" + frames;
}

struct Imported {
  bool ok = false;
  TBvhTrial bvh;
  TC3DData trial;
  std::string output;  // on standard output
  std::string error;

  Imported(const std::string& text, double scale = 1.0) {
    const std::string path = bvhfixture::WriteFile("import.bvh", text);
    ::testing::internal::CaptureStdout();
    ok = ReadBvhTrial(path.c_str(), scale, &bvh, &error);
    output = ::testing::internal::GetCapturedStdout();
    if (ok) StoreBvhTrial(&bvh, &trial);
  }
  std::string Label(int point) {
    char text[256];
    trial.GetPointLabel(text, point);
    return text;
  }
  Vec3 At(int point, int frame) {
    return {trial.points->Get(3 * point, frame), trial.points->Get(3 * point + 1, frame),
            trial.points->Get(3 * point + 2, frame)};
  }
};

void ExpectAt(const Vec3& expected, const Vec3& actual, double tol = 1e-9) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(expected[c], actual[c], tol) << "component " << c;
}

TEST(BvhImport, JointsBecomePointsInZUpAxesWithTheScale) {
  // The root stands at (1, 2, 3), then (4, 5, 6), turned by 90 degrees about the BVH Y axis in
  // the second frame; its End Site sits 2 further along the root's Z axis.
  Imported in(
      "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\n"
      "CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
      "End Site\n{\nOFFSET 0 0 2\n}\n}\n"
      "MOTION\nFrames: 2\nFrame Time: 0.5\n1 2 3 0 0 0\n4 5 6 0 0 90\n",
      10.0);
  ASSERT_TRUE(in.ok) << in.error;
  TC3DData& t = in.trial;
  EXPECT_EQ(3, t.dimension);
  EXPECT_EQ(2.0f, t.pointRate);
  EXPECT_EQ(0, t.firstFrame);
  EXPECT_EQ(1, t.lastFrame);
  EXPECT_TRUE(t.modified);
  ASSERT_EQ(3, t.GetPointCount());
  ASSERT_EQ(2, t.points->GetCols());
  EXPECT_EQ("hip", in.Label(0));
  EXPECT_EQ("hip-EF", in.Label(1));
  EXPECT_EQ("rot_hip", in.Label(2));
  EXPECT_TRUE(t.IsComputedPoint(2));
  char unit[256];
  t.GetPointUnit(unit, 2);
  EXPECT_STREQ("deg", unit);
  EXPECT_EQ("1-2 ", in.bvh.structure);

  ExpectAt({10, -30, 20}, in.At(0, 0));
  ExpectAt({10, -50, 20}, in.At(1, 0));
  // The last frame carries the last pose: +Z of the root now points along BVH +X.
  ExpectAt({40, -60, 50}, in.At(0, 1));
  ExpectAt({60, -60, 50}, in.At(1, 1));
  // A quarter turn about BVH Y: b = 90 and, on the gimbal branch, c = 0.
  ExpectAt({0, 0, 0}, in.At(2, 0));
  ExpectAt({0, 0, 90}, in.At(2, 1));
}

TEST(BvhImport, BonesBecomeTheStructureText) {
  const struct {
    const char* joints;
    const char* frames;
    const char* structure;
  } cases[] = {
      {"End Site\n{\nOFFSET 0 1 0\n}\n", "1 2 3\n", "1-2 "},
      {"JOINT knee\n{\nOFFSET 0 1 0\nCHANNELS 3 Xrotation Yrotation Zrotation\n"
       "End Site\n{\nOFFSET 0 1 0\n}\n}\n",
       "1 2 3 4 5 6\n", "1-2,2-3 "},
      // Two End Sites of one joint share a name; each keeps its own bone.
      {"JOINT knee\n{\nOFFSET 0 1 0\nCHANNELS 3 Xrotation Yrotation Zrotation\n"
       "End Site\n{\nOFFSET 0 1 0\n}\nEnd Site\n{\nOFFSET 1 0 0\n}\n}\n"
       "End Site\n{\nOFFSET 0 -1 0\n}\n",
       "1 2 3 4 5 6\n", "1-2,1-5,2-3,2-4 "},
  };
  for (const auto& c : cases) {
    Imported in(Chain(c.joints, c.frames));
    ASSERT_TRUE(in.ok) << in.error;
    EXPECT_EQ(c.structure, in.bvh.structure);
  }
}

TEST(BvhImport, ALongBoneTextStopsAtTheLastWholePair) {
  std::string joints, closing;
  for (int i = 0; i < 400; ++i) {
    joints += "JOINT j" + std::to_string(i) + "\n{\nOFFSET 0 1 0\n";
    closing += "}\n";
  }
  Imported in(Chain(joints + "End Site\n{\nOFFSET 0 1 0\n}\n" + closing, "0 0 0\n"));
  ASSERT_TRUE(in.ok) << in.error;
  const std::string& s = in.bvh.structure;
  ASSERT_LE(s.size(), size_t(TDataFile::kStructureTextSize - 1));
  // The full text would run 1-2,2-3,...,401-402; what is kept is its head up to a whole pair,
  // closed by a blank.
  std::string full;
  for (int k = 1; k <= 401; ++k) full += std::to_string(k) + "-" + std::to_string(k + 1) + ",";
  const size_t cut = full.rfind(',', TDataFile::kStructureTextSize - 2);
  EXPECT_EQ(full.substr(0, cut) + " ", s);
  EXPECT_GT(s.size(), size_t(TDataFile::kStructureTextSize - 10));
}

// A body as capture tools write it: every joint where composing its own channel rotations puts
// it, in the trial's axes, and every rotation point holding angles that rebuild the rotation.
TEST(BvhImport, ABodyImportsWithItsPosesAndRotations) {
  const bvhfixture::Skeleton body = bvhfixture::MakeBody(240);
  Imported in(body.Text(), 0.5);
  ASSERT_TRUE(in.ok) << in.error;
  TC3DData& t = in.trial;
  const int joints = static_cast<int>(body.joints.size());
  EXPECT_EQ(240, t.GetFrameCount());
  EXPECT_EQ(static_cast<float>(1 / 0.0083333), t.pointRate);
  ASSERT_EQ(joints + 22, t.GetPointCount());

  std::vector<int> withChannels;
  for (int j = 0; j < joints; ++j) {
    EXPECT_EQ(body.joints[j].name, in.Label(j));
    if (body.joints[j].channels) withChannels.push_back(j);
  }
  for (int r = 0; r < 22; ++r)
    EXPECT_EQ("rot_" + body.joints[withChannels[r]].name, in.Label(joints + r));

  for (int frame = 0; frame < 240; ++frame) {
    const std::vector<Vec3> expected = body.Positions(frame);
    for (int j = 0; j < joints; ++j) {
      SCOPED_TRACE(body.joints[j].name + " frame " + std::to_string(frame));
      const Vec3& p = expected[j];
      ExpectAt({0.5 * p[0], -0.5 * p[2], 0.5 * p[1]}, in.At(j, frame));
    }
    // The rotation of each joint's own channels, in the order they are listed.
    size_t v = 0;
    for (int r = 0; r < 22; ++r) {
      const bvhfixture::JointDef& joint = body.joints[withChannels[r]];
      if (joint.channels == 6) v += 3;
      const std::vector<double>& value = body.values[frame];
      const oracle::Mat3 expected =
          oracle::Compose(joint.axes[0], joint.axes[1], joint.axes[2], value[v] * kDeg,
                          value[v + 1] * kDeg, value[v + 2] * kDeg);
      v += 3;
      const Vec3 stored = in.At(joints + r, frame);  // (a, -c, b)
      SCOPED_TRACE(joint.name + " frame " + std::to_string(frame));
      oracle::ExpectNear(
          expected, oracle::Compose(2, 1, 0, -stored[1] * kDeg, stored[2] * kDeg, stored[0] * kDeg),
          1e-9);
    }
  }
}

TEST(BvhImport, ASingleFrameGivesTheFirstPose) {
  Imported in(Chain("End Site\n{\nOFFSET 0 1 0\n}\n", "0 90 0\n"));
  ASSERT_TRUE(in.ok) << in.error;
  EXPECT_EQ(1, in.trial.GetFrameCount());
  EXPECT_EQ(0, in.trial.lastFrame);
  // The quarter turn about X carries the BVH +Y offset to BVH +Z, the trial's -Y.
  ExpectAt({0, -1, 0}, in.At(1, 0));
}

TEST(BvhImport, AFileThatDoesNotReadImportsNothing) {
  TBvhTrial bvh;
  EXPECT_FALSE(ReadBvhTrial(nullptr, 1.0, &bvh));
  Imported in(Chain("End Site\n{\nOFFSET 0 1 0\n}\n", ""));
  EXPECT_FALSE(in.ok);
  EXPECT_EQ(nullptr, in.trial.points);
  EXPECT_EQ("Parse error at line 14: Number of frames and number of degrees-of-freedom must be > 0",
            in.error);
  EXPECT_EQ("", in.output);
}

const char kHip[] =
    "HIERARCHY\nROOT hip\n{\nOFFSET 0 0 0\n"
    "CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
    "End Site\n{\nOFFSET 0 0 2\n}\n}\nMOTION\nFrames: 1\nFrame Time: 0.01\n1 2 3 0 0 0\n";

TEST(BvhImport, ADataFileOpensABvhFileWithItsScaleAndKeepsItsType) {
  const std::string path = bvhfixture::WriteFile("hip.BVH", kHip);
  TDataFile data(path.c_str(), true, false, 10.0);
  ASSERT_TRUE(data.HasPoints());
  EXPECT_EQ(kTypeBvh, data.fileType);
  EXPECT_EQ(10.0, data.bvhScale);
  EXPECT_EQ(100.0f, data.pointRate);
  EXPECT_STREQ("1-2 ", data.structureText);
  EXPECT_EQ(20.0, data.points->Get(2, 0));
  char text[256];
  data.GetPath(text);
  EXPECT_EQ(path, text);

  // A plain Save would put a table where the BVH file is: it refuses and says why, and the file
  // keeps its content. Save As writes the trial in another type.
  EXPECT_FALSE(data.Save());
  EXPECT_STRNE("", data.GetErrorText());
  std::string content;
  ASSERT_TRUE(platform::ReadWholeFile(path, content));
  EXPECT_EQ(kHip, content);
  EXPECT_TRUE(data.SaveAs((bvhfixture::ScratchFolder() + "hip.c3d").c_str(), kTypeC3D));
  EXPECT_EQ(kTypeBvh, data.fileType);
}

TEST(BvhImport, AFailedConversionLeavesTheTrialAsItWas) {
  TDataFile data(2, 5, 50.0f, 1, 2, 3);
  data.bvhScale = 10.0;
  const Matrix2D* points = data.points;
  EXPECT_EQ(0, ConvertBvh(&data, nullptr));
  EXPECT_EQ(0, ConvertBvh(&data, bvhfixture::WriteFile("bad.bvh", "HIERARCHY\n").c_str()));
  EXPECT_EQ(points, data.points);
  EXPECT_EQ(2, data.GetPointCount());
  EXPECT_EQ(1, data.GetChannelCount());
  EXPECT_EQ(50.0f, data.pointRate);

  // A successful one replaces everything, analog data included.
  ASSERT_EQ(1, ConvertBvh(&data, bvhfixture::WriteFile("hip.bvh", kHip).c_str()));
  EXPECT_EQ(3, data.GetPointCount());
  EXPECT_EQ(0, data.GetChannelCount());
  EXPECT_EQ(kTypeBvh, data.fileType);
  EXPECT_EQ(20.0, data.points->Get(2, 0));
}

}  // namespace
