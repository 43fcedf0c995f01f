/*
 * Writes small BVH texts to scratch files, parses them with BvhParser and checks the joint tree,
 * motion channels, error text and timing that come back. A valid sample serves as the base: the
 * error cases are made by editing one place in it, so their expected line numbers depend on its
 * layout. Parsing goes through one helper that captures standard output and gathers the outcome in
 * a struct owning the tree and the motion. The larger tests then call Update on the parsed tree
 * and compare joint positions with values computed without the reader.
 */
#include "C3DFile/skeleton/BvhReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include "BvhFixture.h"

namespace {

const char kMinimal[] =
    "HIERARCHY\n"
    "ROOT hip\n"
    "{\n"
    "  OFFSET 1 2 3\n"
    "  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
    "  End Site\n"
    "  {\n"
    "    OFFSET 0 5 0\n"
    "  }\n"
    "}\n"
    "MOTION\n"
    "Frames: 2\n"
    "Frame Time: 0.5\n"
    "1 2 3 10 20 30\n"
    "4 5 6 40 50 60\n";

// Replaces the first match only. A missing pattern fails the test but returns the text unchanged;
// EXPECT is used because the ASSERT macros cannot appear in a function that returns a value.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(std::string::npos, at) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string WithLineEnd(const std::string& text, const std::string& eol) {
  std::string out;
  for (char c : text) out += c == '\n' ? eol : std::string(1, c);
  return out;
}

struct Result {
  bool ok;
  std::string output;  // what the reading printed on standard output: nothing, ever
  std::string error;
  std::unique_ptr<Joint> root;
  std::unique_ptr<RecordedMotion> motion;
  int frames;
  double frameTime;
};

// The parser is local to this function, so its error text, frame count and frame time are copied
// out before it goes away, while the tree and motion pass to the caller through the unique
// pointers.
Result ParseFile(const std::string& path) {
  Result r;
  BvhParser parser(path);
  ::testing::internal::CaptureStdout();
  r.ok = parser.Parse(&r.root, &r.motion);
  r.output = ::testing::internal::GetCapturedStdout();
  r.error = parser.Error();
  r.frames = parser.GetFrameCount();
  r.frameTime = parser.GetFrameTime();
  return r;
}

// The file name matters where the motion's name is checked: it is the base name with only the last
// extension removed, so walk.trial.bvh gives walk.trial.
Result ParseText(const std::string& text, const std::string& name = "test.bvh") {
  return ParseFile(bvhfixture::WriteFile(name, text));
}

TEST(BvhReader, ReadsAMinimalFile) {
  Result r = ParseText(kMinimal, "walk.trial.bvh");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ("", r.output);
  EXPECT_EQ("", r.error);
  EXPECT_EQ(2, r.frames);
  EXPECT_EQ(0.5, r.frameTime);
  const Joint& root = *r.root;
  EXPECT_EQ("hip", root.name);
  EXPECT_EQ(nullptr, root.parent);
  // Channel indices count whole translation or rotation groups, not columns: the root's six
  // columns make channel 0 for position and channel 1 for rotation.
  EXPECT_EQ(0, root.translationChannel);
  EXPECT_EQ(1, root.rotationChannel);
  EXPECT_EQ(2.0, root.offset.y);
  ASSERT_EQ(1, root.GetChildCount());
  const Joint& end = *root.GetChild(0);
  EXPECT_EQ("hip-EF", end.name);
  EXPECT_EQ(&root, end.parent);
  EXPECT_EQ(-1, end.translationChannel);
  EXPECT_EQ(-1, end.rotationChannel);
  EXPECT_EQ(5.0, end.offset.y);
  EXPECT_EQ(0, end.GetChildCount());

  const RecordedMotion& m = *r.motion;
  EXPECT_EQ("walk.trial", m.name);
  // Two frames 0.5 apart span one interval, so the duration is (2 - 1) * 0.5, not 2 * 0.5.
  EXPECT_EQ(0.5, m.duration);
  ASSERT_EQ(2, m.GetChannelCount());
  EXPECT_EQ("hip.position", m.GetChannel(0)->name);
  EXPECT_EQ("hip.rotation", m.GetChannel(1)->name);
  // The positions are read as X, Y, Z, and the Z X Y angles go to their own axes.
  TVector3D p;
  m.GetTranslation(&p, 0, 1.0);
  EXPECT_EQ(4.0, p.x);
  EXPECT_EQ(6.0, p.z);
  auto* rotation = dynamic_cast<RotationalTriDOF*>(m.GetChannel(1));
  ASSERT_NE(nullptr, rotation);
  EXPECT_EQ(kRotationZXY, rotation->order);
  TQuaternion q;
  rotation->GetSample(&q, 1);
  const double k = M_PI / 180;
  // Matrices are compared rather than quaternions because q and -q stand for the same rotation.
  oracle::ExpectNear(oracle::Compose(2, 0, 1, 40 * k, 50 * k, 60 * k), bvhfixture::MatrixOf(q));
}

// The reason is the reader's error text, for the load's message; nothing reaches the terminal.
TEST(BvhReader, ReportsEachErrorWithItsLineWhateverTheLineEnds) {
  const struct {
    const char* from;
    const char* to;
    const char* error;
  } cases[] = {
      {"Frames: 2", "Frames: 0",
       "Parse error at line 14: Number of frames and number of degrees-of-freedom must be > 0"},
      {"CHANNELS 6", "CHANNELS 4",
       "Parse error at line 5: Only 3 or 6 channels per joint is supported"},
      {"6 Xposition Yposition Zposition Zrotation Xrotation Yrotation",
       "3 Xrotation Xrotation Yrotation", "Parse error at line 6:  Get Rotation Error 0, 0, 1"},
      {"Xrotation Yrotation", "Xrotation Wrotation",
       "Parse error at line 5:  Rotation expected, but \"Wrotation\" found instead"},
      {"Xposition Yposition", "Yposition Xposition",
       "Parse error at line 5: Token \"Xposition\" expected, but \"Yposition\" found instead"},
      {"  End Site\n  {\n    OFFSET 0 5 0\n  }\n", "",
       "Parse error at line 6: \"JOINT\" or \"End Site\" expected, but \"}\" found instead"},
      {"40 50 60", "40 1.2.3 60",
       "Parse error at line 15: \"1.2.3\" cannot be converted to double"},
      {"OFFSET 1 2 3", "OFFSET 1 2 1e999",
       "Parse error at line 4: \"1e999\" cannot be converted to double"},
      {"Frames: 2", "Frames: many", "Parse error at line 12: \"many\" cannot be converted to int"},
      {"Frame Time:", "FrameTime:",
       "Parse error at line 13: Token \"Frame\" expected, but \"FrameTime:\" found instead"},
      {"40 50 60", "40 50 60 7",
       "Parse error at line 15: end of file expected, but \"7\" found instead"},
      {"4 5 6 40 50 60\n", "",
       "Parse error at line 15: \"end-of-file\" cannot be converted to double"},
      // A frame count far beyond what the file holds fails at its end, without first asking
      // for memory for all those frames.
      {"Frames: 2", "Frames: 2000000000",
       "Parse error at line 16: \"end-of-file\" cannot be converted to double"},
      {"Frame Time: 0.5", "Frame Time: 0", "Parse error at line 13: Frame time must be > 0"},
      {"Frame Time: 0.5", "Frame Time: -0.01", "Parse error at line 13: Frame time must be > 0"},
  };
  for (const char* eol : {"\n", "\r\n"}) {
    for (const auto& c : cases) {
      // The edit comes before the line ends are converted, since a pattern spanning several lines
      // contains plain \n and would not match CRLF text.
      const std::string text = WithLineEnd(Replace(kMinimal, c.from, c.to), eol);
      const std::string path = bvhfixture::WriteFile("bad.bvh", text);
      Result r = ParseFile(path);
      EXPECT_FALSE(r.ok);
      // A failed parse must hand back neither a tree nor a motion, even when the hierarchy was
      // read before the error turned up in the samples.
      EXPECT_EQ(nullptr, r.root);
      EXPECT_EQ(nullptr, r.motion);
      EXPECT_EQ(c.error, r.error) << c.to << (eol[0] == '\r' ? " CRLF" : "");
      EXPECT_EQ("", r.output) << c.to;
    }
  }
}

TEST(BvhReader, AnUnreadableFileIsReportedOnce) {
  const std::string path = ::testing::TempDir() + "no such file.bvh";
  // ParseText would create the file, so the path goes straight to ParseFile.
  Result r = ParseFile(path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ("Unable to open the file", r.error);
  EXPECT_EQ("", r.output);
}

TEST(BvhReader, RefusesJointsNestedTooDeepInsteadOfExhaustingTheStack) {
  // Only the root has channels, so three values fill the frame at whatever depth. The closing loop
  // runs depth + 1 times to close the root as well.
  auto nested = [](int depth) {
    std::string s =
        "HIERARCHY\nROOT r\n{\nOFFSET 0 0 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n";
    for (int i = 0; i < depth; ++i) s += "JOINT j\n{\nOFFSET 0 1 0\n";
    s += "End Site\n{\nOFFSET 0 1 0\n}\n";
    for (int i = 0; i <= depth; ++i) s += "}\n";
    return s + "MOTION\nFrames: 1\nFrame Time: 0.1\n0 0 0\n";
  };
  Result deep = ParseText(nested(100000));
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ("Parse error at line 3008: Joints nested deeper than 1000 levels are not supported",
            deep.error);
  Result fine = ParseText(nested(BvhParser::kMaxDepth));
  ASSERT_TRUE(fine.ok) << fine.error;
  fine.root->Update(fine.motion.get(), 0, TVector3D(), TQuaternion());
  const Joint* leaf = fine.root.get();
  while (leaf->GetChildCount()) leaf = leaf->GetChild(0);
  // With all angles zero the offsets simply add up: one unit for each nested joint and one for the
  // End Site.
  EXPECT_EQ(BvhParser::kMaxDepth + 1.0, leaf->position.y);
}

TEST(BvhReader, ParsesNumbersWhateverTheLocale) {
  // Copied into a string because later setlocale calls may overwrite the returned buffer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  Result r = ParseText(kMinimal);
  // Restored before the assertions, so that a failing ASSERT cannot leave the comma locale set for
  // later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(0.5, r.frameTime);
}

// A body as capture tools write it, with rotation orders that differ from joint to joint: every
// joint lands where composing its own channels' rotations in their listed order puts it.
TEST(BvhReader, ForwardKinematicsOfAMixedOrderBodyMatchesAnIndependentComputation) {
  const bvhfixture::Skeleton body = bvhfixture::MakeBody(240);
  Result r = ParseText(body.Text("\r\n"), "body.bvh");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(240, r.frames);
  EXPECT_EQ(0.0083333, r.frameTime);
  // One translation for the root plus a rotation for each of the 22 joints with channels; End
  // Sites add none.
  ASSERT_EQ(23, r.motion->GetChannelCount());

  std::vector<Joint*> preorder;
  // A std::function, so the lambda can call itself by name. Visiting a parent before its children
  // gives the same order as the skeleton's joint list, which lets both be compared by index.
  std::function<void(Joint*)> walk = [&](Joint* j) {
    preorder.push_back(j);
    for (Joint* c : j->children) walk(c);
  };
  walk(r.root.get());
  ASSERT_EQ(body.joints.size(), preorder.size());
  for (size_t j = 0; j < preorder.size(); ++j) EXPECT_EQ(body.joints[j].name, preorder[j]->name);

  for (int frame : {0, 1, 117, 239}) {
    // Update overwrites the positions in the same tree, so each frame must be checked before the
    // next one is posed.
    r.root->Update(r.motion.get(), frame * r.frameTime, TVector3D(), TQuaternion());
    const std::vector<oracle::Vec3> expected = body.Positions(frame);
    for (size_t j = 0; j < preorder.size(); ++j) {
      SCOPED_TRACE(body.joints[j].name + " frame " + std::to_string(frame));
      EXPECT_NEAR(expected[j][0], preorder[j]->position.x, 1e-9);
      EXPECT_NEAR(expected[j][1], preorder[j]->position.y, 1e-9);
      EXPECT_NEAR(expected[j][2], preorder[j]->position.z, 1e-9);
    }
  }
}

}  // namespace
