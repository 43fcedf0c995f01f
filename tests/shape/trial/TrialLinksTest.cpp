// The trial's links beyond its markers: the body model built from a model file or the file the
// trial names (also by a full rebuild), kept through undo; follow mode; marker names and
// distances; the videos found beside the trial, their delays, and cutting frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModelTrial.h"
#include "TrialFixture.h"
#include "model/gl/C3DModel.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

namespace {

void Touch(const std::string& path) {
  std::ofstream(path).put('\0');
}

bool AllModelLinks(wxStructure* structure, bool on) {
  for (int i = 0; i < structure->GetSegmentCount(); ++i)
    if (static_cast<wxSegment*>(structure->GetSegment(i))->modelLinks != on) return false;
  return structure->GetSegmentCount() > 0;
}

// Automatic model loading switched for one test.
class AutoLoad {
 public:
  explicit AutoLoad(bool on) : old_(CurrentTrialSettings().modelAutoLoad) {
    CurrentTrialSettings().modelAutoLoad = on;
  }
  ~AutoLoad() { CurrentTrialSettings().modelAutoLoad = old_; }

 private:
  bool old_;
};

bool Warned(const LogCapture& log, const std::string& function, const std::string& text) {
  for (const LogCapture::Line& line : log.lines)
    if (line.level == wxLOG_Warning && line.function == function && line.text == text) return true;
  return false;
}

// gait.c3d with its model leg.kv4, and empty.kv4, a model file that builds no segment.
bool WriteModelFiles(const TrialFolder& dir) {
  WriteModelFile(dir.File("leg.kv4"));
  std::ofstream(dir.File("empty.kv4")) << "[Parameters]\nLinks=0\n";
  return WriteModelTrial(dir.File("gait.c3d"));
}

}  // namespace

TEST(TrialLinks, ModelFromFileAndFromTheTrial) {
  AutoLoad autoLoad(true);
  TrialFolder dir;
  ASSERT_TRUE(WriteModelFiles(dir));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("gait.c3d")));
  EXPECT_EQ(trial.GetModel(), nullptr);  // the trial names no model

  // An empty model ready for loading; the stick structure's links are drawn as lines meanwhile.
  trial.structure = new wxStructure("", 9, 0);
  trial.structure->Set("1-2-3,4-5-6", 9, 0);
  ASSERT_TRUE(trial.CreateModel(""));
  ASSERT_NE(trial.GetModel(), nullptr);
  EXPECT_EQ(trial.GetModel()->Divide, 1000);
  EXPECT_TRUE(AllModelLinks(trial.structure, true));
  trial.DeleteModel();
  EXPECT_EQ(trial.GetModel(), nullptr);
  EXPECT_TRUE(AllModelLinks(trial.structure, false));

  ASSERT_TRUE(trial.RunModelFile(dir.File("leg.kv4")));
  C3DModel* model = trial.GetModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->SegmentCount, 3);
  EXPECT_EQ(model->JointCount, 2);
  EXPECT_TRUE(AllModelLinks(trial.structure, true));
  ASSERT_NE(trial.GetModelItem(2), nullptr);
  EXPECT_STREQ(trial.GetModelItem(2)->Name, "Foot");
  EXPECT_EQ(trial.GetModelItem(3), nullptr);
  EXPECT_EQ(trial.GetModelItem(-1), nullptr);
  const struct {
    int id;
    const char* name;
  } names[] = {{0, "S0A"}, {8, "S2C"}, {9, ""}, {-1, ""}, {100000, "Thigh"}, {100003, "CoM"}};
  for (const auto& n : names) EXPECT_EQ(Str(trial.GetMarkerName(n.id)), n.name) << n.id;

  // A build that gives no segment leaves no model, whatever the build says.
  LogCapture log;
  EXPECT_TRUE(trial.RunModelFile(dir.File("absent.kv4")));
  EXPECT_EQ(trial.GetModel(), nullptr);
  EXPECT_TRUE(AllModelLinks(trial.structure, false));
  EXPECT_FALSE(trial.RunModelFile(dir.File("empty.kv4")));
  EXPECT_EQ(trial.GetModel(), nullptr);

  // A full rebuild runs the model the trial names, when models load automatically.
  trial.data->SetDfnModel("LEG.kv4");
  trial.Rebuild(true);
  ASSERT_NE(trial.GetModel(), nullptr);
  EXPECT_EQ(trial.GetModel()->SegmentCount, 3);
  {
    AutoLoad off(false);
    trial.DeleteModel();
    trial.Rebuild(true);
    EXPECT_EQ(trial.GetModel(), nullptr);
  }
  EXPECT_FALSE(Warned(log, "shapeC3D::check_model", "Error running default model!"));
  trial.data->SetDfnModel("empty.kv4");
  trial.Rebuild(true);
  EXPECT_EQ(trial.GetModel(), nullptr);
  EXPECT_TRUE(Warned(log, "shapeC3D::check_model", "Error running default model!"));
}

// The model's units are those of the trial's points (a trial in metres is not taken for one in
// millimetres).
TEST(TrialLinks, ModelUnitsFollowTheTrial) {
  TrialFolder dir;
  TrialOptions metres;
  metres.unit = "m";
  ASSERT_TRUE(WriteTrial(dir.File("metres.c3d"), metres));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("metres.c3d")));
  ASSERT_TRUE(trial.CreateModel(""));
  EXPECT_EQ(trial.GetModel()->Divide, 1);
  shapeC3D none;
  ASSERT_TRUE(none.CreateModel(""));  // no trial: the model keeps its own default
  EXPECT_EQ(none.GetModel()->Divide, 1000);
}

// Undo with a model: the push saves the model too; the undo brings it back from its snapshot
// without running the model the trial names (which here would fail and remove it).
TEST(TrialLinks, UndoKeepsTheModelsSnapshot) {
  AutoLoad autoLoad(true);
  TrialFolder dir;
  ASSERT_TRUE(WriteModelFiles(dir));
  dir.Write("gait.dfn", "[DFN]\r\n#S:1-2-3\r\n");  // a stick structure
  {
    shapeC3D trial;
    ASSERT_TRUE(trial.Load(dir.File("gait.c3d")));
    ASSERT_NE(trial.structure, nullptr);
    ASSERT_TRUE(trial.RunModelFile(dir.File("leg.kv4")));
    trial.data->SetDfnModel("empty.kv4");
    ASSERT_TRUE(trial.PushUndo("Rename"));
    EXPECT_TRUE(trial.modelUndoPushed);
    trial.GetModel()->Bodies[0]->SetName("Renamed");
    LogCapture log;
    ASSERT_TRUE(trial.Undo());
    EXPECT_FALSE(Warned(log, "shapeC3D::check_model", "Error running default model!"));
    ASSERT_NE(trial.GetModel(), nullptr);
    EXPECT_EQ(trial.GetModel()->SegmentCount, 3);
    EXPECT_STREQ(trial.GetModel()->Bodies[0]->Name, "Thigh");
    // The stick structure, made again from the restored trial, knows the model is there.
    ASSERT_NE(trial.structure, nullptr);
    EXPECT_TRUE(AllModelLinks(trial.structure, true));

    // Clearing the undo clears both lists and their files.
    ASSERT_TRUE(trial.PushUndo("again"));
    trial.ClearUndo();
    EXPECT_EQ(trial.GetModel()->GetUndoCount(), 0);
    for (const std::string& name : dir.TempFiles()) EXPECT_NE(name.rfind("vd", 0), 0u) << name;
  }
  EXPECT_TRUE(dir.TempFiles().empty());
}

TEST(TrialLinks, FollowMode) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  shapeC3D empty;
  empty.SetFollowMarker(0, true);
  EXPECT_EQ(empty.GetFollowMarker(), -1);
  empty.SetFollowMarker(100005, true);  // a model part, taken without a model
  EXPECT_EQ(empty.GetFollowMarker(), 100005);
  EXPECT_TRUE(empty.IsFollowFrozen());

  shapeC3D trial;
  ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
  const struct {
    int target;
    bool freeze;
    int followed;
    bool frozen;
  } cases[] = {{kMarkers, true, -1, false}, {-1, true, -1, false},    {100005, true, 100005, true},
               {2, false, 2, false},        {99999, true, -1, false}, {kGapMarker, true, 1, true}};
  for (const auto& c : cases) {
    trial.SetFollowMarker(c.target, c.freeze);
    EXPECT_EQ(trial.GetFollowMarker(), c.followed) << c.target;
    EXPECT_EQ(trial.IsFollowFrozen(), c.frozen) << c.target;
  }
  EXPECT_EQ(trial.GetFollowPoint(), &trial.followPoint);

  // Frozen on B: the scene moves with B; where B is missing its last point stays.
  for (int frame : {kGapFrame - 1, kGapFrame}) {
    SCOPED_TRACE(frame);
    double time = frame / double(kRate);
    trial.SetTime(time);
    trial.UpdatePosition();
    const int seen = kGapFrame - 1;  // where B was last measured
    const double followed[3] = {trial.followPoint.x, trial.followPoint.y, trial.followPoint.z};
    for (int d = 0; d < 3; ++d) {
      const double b = Sample(kGapMarker, seen, d) / 1000;
      EXPECT_NEAR(followed[d], b, 1e-9);
      EXPECT_NEAR(trial.markers[2].position[d], Sample(2, frame, d) / 1000 - b, 1e-9);
    }
  }
}

TEST(TrialLinks, DistancesInMetres) {
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  shapeC3D trial;
  EXPECT_EQ(trial.GetDistanceAt(0, 1, 0), 0);
  EXPECT_EQ(trial.GetMeanDistance(0, 1), 0);
  ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
  // A and B are 100 mm apart on each axis, A and C 200 mm, in every frame they are measured.
  const double ab = 0.1 * std::sqrt(3.0), ac = 0.2 * std::sqrt(3.0);
  EXPECT_NEAR(trial.GetDistanceAt(0, 1, 0), ab, 1e-12);
  EXPECT_NEAR(trial.GetDistanceAt(2, 0, 9), ac, 1e-12);
  EXPECT_EQ(trial.GetDistanceAt(0, 1, kGapFrame), 0);  // B missing
  EXPECT_EQ(trial.GetDistanceAt(0, kMarkers, 0), 0);
  EXPECT_EQ(trial.GetDistanceAt(-1, 1, 0), 0);
  EXPECT_NEAR(trial.GetMeanDistance(0, 1), ab, 1e-12);  // the missing frame is not a zero
  // Over three frames with B missing in the middle one: the first and the last.
  trial.SetFirstFrame(kGapFrame - 1);
  trial.SetLastFrame(kGapFrame + 1);
  const int bx = kGapMarker * trial.data->GetDimension();  // the row of B's x
  trial.data->points->Set(bx, kGapFrame + 1, Sample(kGapMarker, kGapFrame + 1, 0) + 300);
  const double last = std::sqrt(400.0 * 400 + 100 * 100 + 100 * 100) / 1000;
  EXPECT_NEAR(trial.GetMeanDistance(0, 1), (ab + last) / 2, 1e-12);
  trial.SetFirstFrame(kGapFrame);
  trial.SetLastFrame(kGapFrame);
  EXPECT_EQ(trial.GetMeanDistance(0, 1), 0);
  EXPECT_EQ(trial.GetMeanDistance(0, 3), 0);
}

TEST(TrialLinks, MovieFilesBesideTheTrial) {
  TrialFolder dir;
  std::filesystem::create_directory(dir.File("data"));
  const std::string path = dir.File("data/walk01.c3d");
  ASSERT_TRUE(WriteTrial(path));
  {
    TDataFile file(path.c_str(), false, false, 10);
    for (const char* link : {"cam1.avi", "side", "gone.avi", "../outside.avi", "back"})
      ASSERT_TRUE(file.AddMovie(link, 0.25f));
    ASSERT_TRUE(file.SaveAs(path.c_str(), kTypeC3D));
  }
  // Videos beside the trial (one named in another case), and one a link would reach outside.
  for (const char* name :
       {"data/cam1.avi", "data/WALK01.Side.AVI", "data/walk01.avi", "outside.avi"})
    Touch(dir.File(name));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  ASSERT_EQ(trial.data->movieCount, 5);
  EXPECT_EQ(
      Strings(trial.GetMovieFiles()),
      (std::vector<std::string>{dir.File("data/cam1.avi"), dir.File("data/WALK01.Side.AVI")}));
  // Each listed video names its own link, whatever is missing before it; the path is compared
  // exactly.
  EXPECT_EQ(trial.GetMovieLink(dir.File("data/cam1.avi")), 0);
  EXPECT_EQ(trial.GetMovieLink(dir.File("data/WALK01.Side.AVI")), 1);
  EXPECT_EQ(trial.GetMovieLink(dir.File("data/walk01.side.avi")), -1);
  EXPECT_EQ(trial.GetMovieLink(dir.File("outside.avi")), -1);
  // An empty link names the video called like the trial.
  trial.data->movieIds[4][0] = 0;
  EXPECT_EQ(Strings(trial.GetMovieFiles()).back(), dir.File("data/walk01.avi"));
  EXPECT_EQ(trial.GetMovieLink(dir.File("data/walk01.avi")), 4);

  EXPECT_FLOAT_EQ(trial.GetMovieOffset(1), 0.25f);
  EXPECT_EQ(trial.GetMovieOffset(5), 0);
  trial.data->moviesModified = false;
  EXPECT_TRUE(trial.SetMovieOffset(4, 0.5f));
  EXPECT_FLOAT_EQ(trial.GetMovieOffset(4), 0.5f);
  EXPECT_TRUE(trial.data->moviesModified);
  EXPECT_FALSE(trial.data->IsModified());
  EXPECT_FALSE(trial.SetMovieOffset(5, 1));
  EXPECT_FALSE(trial.SetMovieOffset(-1, 1));
  shapeC3D empty;
  EXPECT_TRUE(empty.GetMovieFiles().empty());
  EXPECT_EQ(empty.GetMovieLink(dir.File("data/cam1.avi")), -1);
  EXPECT_FALSE(empty.SetMovieOffset(0, 1));
}

TEST(TrialLinks, CutFramesKeepsTheVideosInStep) {
  TrialFolder dir;
  const std::string path = dir.File("long.c3d");
  {
    TDataFile file(1, 120, 100, 0, 0, 3);
    file.SetPointInfo("A", 0, "mm", nullptr);
    for (int f = 0; f < 120; ++f) file.points->Set(0, f, f + 1);
    file.AddMovie("long.avi", 0);
    ASSERT_TRUE(file.SaveAs(path.c_str(), kTypeC3D));
  }
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  trial.CutFrames(10, 109);  // no video yet
  EXPECT_EQ(trial.GetCutOffset(), 0);
  EXPECT_EQ(trial.GetCutLength(), 100);
  EXPECT_EQ(trial.GetFrameCount(), 100);

  Touch(dir.File("long.avi"));
  ASSERT_TRUE(trial.Load(path));
  trial.SetModified(false);
  trial.CutFrames(10, 109);
  EXPECT_EQ(trial.GetCutOffset(), 11);
  EXPECT_EQ(trial.GetCutLength(), 100);
  EXPECT_EQ(trial.GetFrameCount(), 100);
  EXPECT_EQ(trial.GetFirstFrame(), 0);
  EXPECT_EQ(trial.GetLastFrame(), 99);
  EXPECT_TRUE(trial.IsModified());
  EXPECT_EQ(trial.data->points->Get(0, 0), 11);  // frame 10 comes first
  trial.CutFrames(5, 54);                        // cuts add up
  EXPECT_EQ(trial.GetCutOffset(), 17);
  EXPECT_EQ(trial.GetCutLength(), 50);

  // A range the trial cannot keep changes nothing, the videos' record included.
  for (auto range : {std::pair<int, int>{30, 20}, {-1, 10}, {10, 50}, {7, 7}}) {
    trial.CutFrames(range.first, range.second);
    EXPECT_EQ(trial.GetFrameCount(), 50) << range.first;
    EXPECT_EQ(trial.GetCutOffset(), 17) << range.first;
  }
}
