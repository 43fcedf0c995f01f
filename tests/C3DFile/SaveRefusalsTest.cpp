// Every save a writer refuses names its own reason, in one sentence that does not repeat its
// start, on nothing but the trial's error text: never the note an earlier load left there, never
// a line on the standard output. The file it would replace stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <string>

#include "FormatFixture.h"
#include "C3DFile/skeleton/MarkerSet.h"
#include "platform/TextCase.h"

namespace format_test {
namespace {

TEST(SaveRefusals, EachNamesItsOwnReason) {
  const auto c3d = [](TDataFile& t, const std::string& path) {
    return t.SaveAs(path.c_str(), kTypeC3D);
  };
  enum { kNone, kOld, kReadOnly };
  const struct Case {
    const char* name;
    const char* target;  // in the scratch folder
    int before;          // the target: kNone, kOld (a file it would replace), kReadOnly
    std::function<void(TDataFile&, Scratch&)> setUp;
    std::function<bool(TDataFile&, const std::string&)> save;
    const char* reason;  // after "Unable to save <the file>: "
    const char* named;   // the file the sentence names, when not the target
  } cases[] = {
      {"C3D with a frame rate that is not a number", "nan.c3d", kOld,
       [](TDataFile& t, Scratch&) {
         t.pointRate = std::nanf("");
         t.analog = new Matrix2D(2, 40);
         t.analogRate = 1000;
       },
       c3d,
       "the frame rate (nan Hz) and the analog rate (1000 Hz) give no count of analog samples "
       "per frame",
       nullptr},
      {"C3D without frames", "none.c3d", kOld,
       [](TDataFile& t, Scratch&) { MakePoints(t, 6, 0, 3, 50); }, c3d, "the trial holds no frames",
       nullptr},
      {"C3D of two coordinates a point", "flat.c3d", kOld,
       [](TDataFile& t, Scratch&) { MakePoints(t, 4, 10, 2, 50); }, c3d,
       "a point needs at least 3 coordinates", nullptr},
      {"C3D into a missing folder", "absent/walk.c3d", kNone, nullptr, c3d,
       "No such file or directory", nullptr},
      {"TRT of more than 255 rows", "many.trt", kOld,
       [](TDataFile& t, Scratch&) { MakePoints(t, 256, 2, 4, 50); },
       [](TDataFile& t, const std::string& path) { return t.WriteTrtFile(path.c_str()); },
       "a TRT file holds at most 255 points", nullptr},
      {"TRX over a read-only file", "kept.trx", kReadOnly, nullptr,
       [](TDataFile& t, const std::string& path) { return t.WriteTrxFile(path.c_str()); },
       "the file is read-only", nullptr},
      {"its descriptor over a read-only file", "new.tr1", kNone,
       [](TDataFile&, Scratch& dir) { chmod(dir.Write("new.dfn", "old").c_str(), 0444); },
       [](TDataFile& t, const std::string& path) { return t.SaveAs(path.c_str(), kTypeTrt); },
       "the file is read-only", "new.dfn"},
      {"text table into a missing folder", "absent/walk.txt", kNone, nullptr,
       [](TDataFile& t, const std::string& path) { return t.SaveAs(path.c_str(), kTypeText); },
       "No such file or directory", nullptr},
      {"MAT over a read-only file", "kept.mat", kReadOnly, nullptr,
       [](TDataFile& t, const std::string& path) { return t.SaveAs(path.c_str(), kTypeMat); },
       "the file is read-only", nullptr},
      {"a type that is never written", "walk.bvh", kOld, nullptr,
       [](TDataFile& t, const std::string& path) { return t.SaveAs(path.c_str(), kTypeBvh); },
       "this file type cannot be written", nullptr},
      {"Save of a trial read from such a type", "read.bvh", kOld,
       [](TDataFile& t, Scratch& dir) {
         t.SetPath(dir.File("read.bvh").c_str());
         t.fileType = kTypeBvh;
       },
       [](TDataFile& t, const std::string&) { return t.Save(); },
       "this file type cannot be written, use Save As", nullptr},
      {"a trial without points", "empty.c3d", kOld,
       [](TDataFile& t, Scratch&) {
         delete t.points;
         t.points = nullptr;
       },
       c3d, "the trial holds no points", nullptr},
      {"marker set into a missing folder", "absent/walk.mkr", kNone, nullptr,
       [](TDataFile& t, const std::string& path) {
         t.WriteMkrFile(path.c_str(), false);
         return t.markerSetPath != nullptr;
       },
       "No such file or directory", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    const std::string target = dir.File(c.target);
    if (c.before != kNone) dir.Write(c.target, "old");
    if (c.before == kReadOnly) chmod(target.c_str(), 0444);
    TDataFile trial;
    MakePoints(trial, 6, 10, 3, 50);
    if (c.setUp) c.setUp(trial, dir);
    // What the load of a damaged file leaves.
    platform::CopyBounded(trial.errorText, sizeof trial.errorText,
                          "The file ends early: 3 of 5 frames kept");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(c.save(trial, target));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string named = c.named ? dir.File(c.named) : target;
    EXPECT_EQ(trial.GetErrorText(), "Unable to save " + named + ": " + c.reason);
    if (c.before != kNone) {
      EXPECT_EQ(dir.Read(c.target), "old");
    }
  }
}

// A save that succeeds leaves no earlier note behind as if it were its own.
TEST(SaveRefusals, ASaveThatSucceedsLeavesNoOldNote) {
  Scratch dir;
  TDataFile trial;
  MakePoints(trial, 6, 10, 3, 50);
  for (int type : {kTypeC3D, kTypeTrt, kTypeText, kTypeMat}) {
    SCOPED_TRACE(type);
    platform::CopyBounded(trial.errorText, sizeof trial.errorText,
                          "The file ends early: 3 of 5 frames kept");
    EXPECT_TRUE(trial.SaveAs(dir.File("walk." + std::to_string(type)).c_str(), type));
    EXPECT_STREQ(trial.GetErrorText(), "");
  }
}

}  // namespace
}  // namespace format_test
