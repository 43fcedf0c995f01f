// Body-model files: the writer's text against a golden file, reading it back, the readers'
// defaults and limits, and what they report about bad files.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "ModelFileSupport.h"
#include "ModelTestSupport.h"
#include "ScratchFolder.h"

namespace {

using modelgl_test::LogCapture;
using modelgl_test::MakeSegmentTrial;
using modelgl_test::TestMesh;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two segments, a contact joint, a joint, a last joint and a node, every value set apart from
// its default; segment object 0 carries a mesh from a file of the scratch folder.
void MakeModel(C3DModel& m, const std::string& meshPath) {
  m.SegmentCount = 2;
  m.TotalMass = 72.5;
  m.FZseuil = 15;
  m.IsRadius = true;
  m.Type = 2;
  m.Coupure = 6;
  m.FirstFrame = 2;
  m.LastFrame = 15;
  m.AngleType = 3;
  m.Degre = false;
  m.AutoScale = true;
  m.checkcom = false;
  m.checkcontact = true;
  m.contactdistance = 25;
  const char* names[] = {"Foot", "Size X/Shank"};
  for (int s = 0; s < 2; ++s) {
    TModelBody& b = *m.Bodies[s];
    const std::string base = "S" + std::to_string(s);
    b.SetName(names[s]);
    b.SetMarkerNames((base + "A").c_str(), (base + "B").c_str(), (base + "C").c_str());
    b.P1 = 3 * s + 1, b.P2 = 3 * s + 2, b.P3 = 3 * s + 3;
    b.Mass = s == 0 ? 0.0123456789 : 0.2;
    b.CG = 0.45, b.Ixx = 0.3, b.Iyy = 0.31, b.Izz = 0.05;
    b.R1 = 0.12, b.R2 = 0.11, b.Long = 1.5;
    b.AddMass = 1.5, b.AddIxx = 0.01, b.AddIyy = 0.02, b.AddIzz = 0.03;
    b.AddOffsetX = 0.1, b.AddOffsetY = -0.1, b.AddOffsetZ = 0.2;
    b.P3Axis = 1, b.P1P2Axis = 2;
    b.CF[0] = 4, b.CF[5] = 9;
    b.ModelSegment = 5 + s;
    b.Left = s == 1;
  }
  struct J {
    int distal, proximal, position, type, nodes;
    const char* name;
  };
  const J joints[] = {{-1, 0, 0, 0, 0, "S0A"},
                      {0, 1, 3, 1, 0, "S1A"},
                      {1, 1, 4, 2, 0, "S1B"},
                      {-1, 1, -1, 2, 2, "Joint_Node[4]"}};
  m.JointCount = 4;
  for (int j = 0; j < 4; ++j) {
    TModelJoint& t = *m.Joints[j];
    t.Distal = joints[j].distal, t.Proximal = joints[j].proximal;
    t.Position = joints[j].position, t.Type = joints[j].type;
    t.SetBaseName(joints[j].name);
    t.Nodes = joints[j].nodes;
    t.PF = 0, t.Local = 0, t.Normal = 1, t.CoP = j != 0;
  }
  for (int k = 0; k < 8; ++k) m.Joints[0]->Channels[k] = k < 6 ? k + 10 : -1;
  const double delta[4] = {10, -5, 0.25, 0.01};
  for (int k = 0; k < 4; ++k) m.Joints[0]->Delta[k] = delta[k];
  m.Joints[3]->Node[0] = 1, m.Joints[3]->Node[1] = 2;

  m.CreateObjects();
  TModelObject& o = *m.SegmentObjects[0];
  o.Rot[0] = 10, o.Rot[1] = -20, o.Rot[2] = 30;
  o.Dep[0] = 0.01f, o.Dep[1] = 0.02f, o.Dep[2] = -0.03f;
  o.Colour[3] = 0.5f;
  o.Size[0] = 0.05f, o.Size[1] = 0.06f, o.Size[2] = 0.3f;
  o.SetPosition(1.5, -2, 0.75);
  o.Show = false;
  o.DrawCM = o.ResultantForce = o.Velocity = o.Vectogramme = o.A_Vectogramme = true;
  o.Trajectoire = true;
  auto* mesh = new TestMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {3, 0, 1, 2, 0});
  mesh->SetFileName(meshPath);
  o.Shape = mesh;
  o.Type = kModelShapeFile;
  o.ShapeNumber = 0;
  o.Axis = 1;
  m.ComApplied = true;
  m.ComObject.ObjectName = "Centre";
}

TEST(C3DModelFile, WritesEveryKeyInOrderAndReadsItBack) {
  c3d_test::ScratchFolder source, target;
  const std::string mesh = source.Write("leg.obj", "g leg\nv 0 0 0\nv 2 0 0\nv 0 1 0\nf 1 2 3\n");
  C3DModel m;
  MakeModel(m, mesh);
  const std::string path = target.File("model.kv4");
  ASSERT_TRUE(m.SaveModel(path));
  EXPECT_EQ(m.GetFileName(), path);
  EXPECT_FALSE(m.IsModified());

  const std::string golden = ReadFile(std::string(VARODYN_TEST_SOURCE_DIR) + "/golden.kv4");
  const std::string written = ReadFile(path);
  EXPECT_EQ(written, golden) << written;
  EXPECT_EQ(ReadFile(target.File("leg.obj")), ReadFile(mesh)) << "the mesh copied beside";

  // A mesh of that name already beside the model file is kept.
  const std::string other = target.File("other.kv4");
  source.Write("leg.obj", "g changed\nv 0 0 0\nv 3 0 0\nv 0 1 0\nf 1 2 3\n");
  ASSERT_TRUE(m.SaveModel(other));
  EXPECT_NE(ReadFile(target.File("leg.obj")), ReadFile(mesh));

  // Read back on a trial whose labels the segments name: the whole model again.
  TDataFile trial(9, 20, 100, 0, 1, 3);
  MakeSegmentTrial(trial, 3, 20);
  C3DModel r;
  ASSERT_TRUE(r.BuildModel(&trial, path, false));
  ASSERT_EQ(r.SegmentCount, 2);
  EXPECT_EQ(r.TotalMass, 72.5);
  EXPECT_EQ(r.FZseuil, 15);
  EXPECT_TRUE(r.IsRadius);
  EXPECT_EQ(r.Type, 2);
  EXPECT_EQ(r.Coupure, 6);
  EXPECT_EQ(r.AngleType, 3);
  EXPECT_FALSE(r.Degre);
  EXPECT_TRUE(r.AutoScale);
  EXPECT_FALSE(r.checkcom);
  EXPECT_TRUE(r.checkcontact);
  EXPECT_EQ(r.contactdistance, 25);
  EXPECT_EQ(r.Bodies[0]->Mass, 0.0123457) << "six significant digits";
  const TModelBody& b = *r.Bodies[1];
  EXPECT_STREQ(b.Name, "Size X/Shank");
  EXPECT_STREQ(b.Name3, "S1C");
  EXPECT_EQ(b.P1, 4);
  EXPECT_EQ(b.P3, 6);
  EXPECT_EQ(b.CG, 0.45);
  EXPECT_EQ(b.Izz, 0.05);
  EXPECT_EQ(b.R2, 0.11);
  EXPECT_EQ(b.Long, 1.5);
  EXPECT_EQ(b.AddOffsetY, -0.1);
  EXPECT_EQ(b.AddIzz, 0.03);
  EXPECT_EQ(b.P3Axis, 1);
  EXPECT_EQ(b.CF[0], 4);
  EXPECT_EQ(b.CF[5], 9);
  EXPECT_EQ(b.CF[2], -1);
  EXPECT_EQ(b.ModelSegment, 6);
  EXPECT_TRUE(b.Left);

  C3DModel frames;  // the computation sets its own window
  ASSERT_TRUE(frames.LoadSegmentModel(path, &trial));
  EXPECT_EQ(frames.FirstFrame, 2);
  EXPECT_EQ(frames.LastFrame, 15);

  // The joint model is rebuilt step by step from its groups.
  ASSERT_EQ(r.JointCount, 4);
  EXPECT_EQ(r.Joints[0]->Distal, -1);
  EXPECT_EQ(r.Joints[0]->Proximal, 0);
  EXPECT_EQ(r.Joints[0]->Channels[0], 10);
  EXPECT_EQ(r.Joints[0]->Delta[0], 10);
  EXPECT_FALSE(r.Joints[0]->CoP);
  EXPECT_EQ(r.Joints[1]->Distal, 0);
  EXPECT_EQ(r.Joints[1]->Proximal, 1);
  EXPECT_EQ(r.Joints[1]->Position, 3);
  EXPECT_EQ(r.Joints[2]->Distal, 1);
  EXPECT_EQ(r.Joints[2]->Proximal, 1);
  EXPECT_EQ(r.Joints[3]->Nodes, 2);
  EXPECT_EQ(r.Joints[3]->Node[1], 2);

  // The objects' look, the mesh found beside the model file.
  ASSERT_EQ(r.SegmentObjects.size(), 2u);
  const TModelObject& o = *r.SegmentObjects[0];
  EXPECT_EQ(o.ObjectName, "Foot");
  EXPECT_FLOAT_EQ(o.Rot[1], -20);
  EXPECT_FLOAT_EQ(o.Dep[2], -0.03f);
  EXPECT_FLOAT_EQ(o.Colour[3], 0.5f);
  EXPECT_FLOAT_EQ(o.Size[0], 0.05f);
  EXPECT_FALSE(o.Show);
  EXPECT_TRUE(o.DrawCM && o.ResultantForce && o.Velocity && o.Vectogramme && o.A_Vectogramme &&
              o.Trajectoire);
  EXPECT_FALSE(o.TorqueArrow || o.CentralForce || o.Acceleration || o.P_Vectogramme);
  EXPECT_EQ(o.Type, kModelShapeFile);
  ASSERT_NE(o.Shape, nullptr);
  EXPECT_EQ(wxFileName(o.Shape->GetFileName()).GetPath(), wxString(target.Path()));
  EXPECT_EQ(o.Axis, 1);
  EXPECT_EQ(r.SegmentObjects[1]->ObjectName, "Size X/Shank");
  EXPECT_EQ(r.SegmentObjects[1]->Type, kModelBone) << "no Type key read: as created";
  EXPECT_EQ(r.ComObject.ObjectName, "Centre");
  EXPECT_EQ(r.JointObjects[3]->Type, kModelSphere);
}

// A model file that runs out of room keeps the file it would replace and says why after the
// name.
TEST(C3DModelFile, AModelFileThatCannotBeWrittenKeepsTheOldOneAndSaysWhy) {
  c3d_test::ScratchFolder source, target;
  C3DModel m;
  MakeModel(m, source.Write("leg.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
  m.Quiet = false;
  const std::string path = target.File("model.kv4");
  ASSERT_TRUE(m.SaveModel(path));
  const std::string good = ReadFile(path);
  struct Warnings : wxLog {
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
      if (level == wxLOG_Warning) lines.push_back(msg.utf8_string());
    }
    std::vector<std::string> lines;
  } log;
  wxLog* previous = wxLog::SetActiveTarget(&log);
  {
    FileSizeLimit full(16);
    EXPECT_FALSE(m.SaveModel(path));
  }
  wxLog::SetActiveTarget(previous);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Unable to create file : " + path + ": " +
                                                FileSizeLimit::Reason()});
  EXPECT_EQ(ReadFile(path), good);
}

// A mesh copy that runs out of room leaves no half mesh beside the model file (a file there is
// never replaced, so it would stay broken), says why, and the next save copies it whole.
TEST(C3DModelFile, AMeshCopyThatFailsLeavesNoHalfMesh) {
  c3d_test::ScratchFolder source, target;
  std::string text = "g leg\n";
  while (text.size() < 64 * 1024) text += "v 0.125 0.25 0.5\n";
  const std::string mesh = source.Write("leg.obj", text + "f 1 2 3\n");
  C3DModel m;
  MakeModel(m, mesh);
  m.Quiet = false;
  const std::string path = target.File("model.kv4");
  std::vector<std::string> warnings;
  {
    struct Warnings : wxLog {
      explicit Warnings(std::vector<std::string>* out) : out(out) {}
      void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
        if (level == wxLOG_Warning) out->push_back(msg.utf8_string());
      }
      std::vector<std::string>* out;
    } log(&warnings);
    wxLog* previous = wxLog::SetActiveTarget(&log);
    {
      FileSizeLimit full(16 * 1024);  // room for the model file, not for the mesh
      EXPECT_TRUE(m.SaveModel(path));
    }
    wxLog::SetActiveTarget(previous);
  }
  EXPECT_EQ(warnings, std::vector<std::string>{"Unable to save " + target.File("leg.obj") + ": " +
                                               FileSizeLimit::Reason()});
  EXPECT_FALSE(target.Exists("leg.obj"));
  ASSERT_TRUE(m.SaveModel(path));
  EXPECT_TRUE(ReadFile(target.File("leg.obj")) == ReadFile(mesh)) << "the mesh copied whole";
}

TEST(C3DModelFile, ReaderDefaultsAndLimits) {
  c3d_test::ScratchFolder folder;
  TDataFile trial(3, 5, 100, 0, 1, 3);
  trial.RenamePoint(0, "P1", "mm", "");
  trial.RenamePoint(1, "P2", "mm", "");
  trial.RenamePoint(2, "P3", "mm", "");
  C3DModel m;
  ASSERT_TRUE(m.LoadSegmentModel(folder.Write("only.kv4", "[Parameters]\nLinks=1\n"), &trial));
  EXPECT_EQ(m.SegmentCount, 1);
  EXPECT_EQ(m.TotalMass, 70);
  EXPECT_EQ(m.FZseuil, 10);
  EXPECT_EQ(m.Divide, 1000) << "the trial's millimetres";
  EXPECT_EQ(m.Coupure, 10);
  EXPECT_EQ(m.contactdistance, -1);
  EXPECT_TRUE(m.IsLabel && m.checkmarker && m.checkcom && m.Degre);
  EXPECT_EQ(m.Type, 0);
  const TModelBody& b = *m.Bodies[0];
  EXPECT_STREQ(b.Name, "Segment0");
  EXPECT_STREQ(b.Name1, "P1");
  EXPECT_STREQ(b.Name3, "P3");
  EXPECT_EQ(b.P2, 2) << "by label";
  EXPECT_EQ(b.Mass, 0.1);
  EXPECT_EQ(b.Ixx, 0.1);
  EXPECT_EQ(b.Izz, 0.01);
  EXPECT_EQ(b.R1, 0.01);
  EXPECT_EQ(b.Long, 0.1);
  EXPECT_EQ(b.P1P2Axis, 2);
  EXPECT_EQ(b.P3Axis, 0);
  EXPECT_EQ(b.CF[3], -1);
  EXPECT_EQ(b.ModelSegment, -1);
  EXPECT_TRUE(m.IsModified());
  EXPECT_EQ(m.Folder, wxString(folder.Path()));

  ASSERT_TRUE(m.LoadSegmentModel(folder.Write("many.kv4", "[Parameters]\nLinks=300\n"), &trial));
  EXPECT_EQ(m.SegmentCount, 256);
  ASSERT_TRUE(m.LoadSegmentModel(folder.Write("none.kv4", "[Parameters]\nLinks=-4\n"), &trial));
  EXPECT_EQ(m.SegmentCount, 0);
  EXPECT_FALSE(m.LoadSegmentModel(folder.File("missing.kv4"), &trial));
  EXPECT_FALSE(m.LoadSegmentModel(folder.File("only.kv4"), nullptr));

  // Texts are taken as written: no environment variable of this machine is read into them.
  ASSERT_TRUE(m.LoadSegmentModel(
      folder.Write("dollar.kv4", "[Parameters]\nLinks=1\n[Segment0]\nName=$HOME/${PATH}\n"),
      &trial));
  EXPECT_STREQ(m.Bodies[0]->Name, "$HOME/${PATH}");

  // An old file in the Windows code page: its names still read.
  ASSERT_TRUE(m.LoadSegmentModel(
      folder.Write("old.kv3", "[Parameters]\nLinks=1\n[Segment0]\nName=Genou \xe9t\xe9\n"),
      &trial));
  EXPECT_STREQ(m.Bodies[0]->Name, "Genou \xc3\xa9t\xc3\xa9");

  // 256 joints: written and read back (the joint model is kept).
  C3DModel big;
  big.JointCount = 256;
  big.SegmentCount = 1;
  for (int j = 0; j < 256; ++j) big.Joints[j]->Distal = big.Joints[j]->Proximal = 0;
  ASSERT_TRUE(big.SaveModel(folder.File("big.kv4")));
  EXPECT_NE(ReadFile(folder.File("big.kv4")).find("NbJoints=256"), std::string::npos);
}

TEST(C3DModelFile, MessagesOfBadFiles) {
  c3d_test::ScratchFolder folder;
  TDataFile trial(9, 20, 100, 0, 1, 3);
  MakeSegmentTrial(trial, 3, 20);
  trial.SetPath(folder.File("trial.c3d").c_str());
  const std::string head = "[Parameters]\nLinks=1\nIsLabel=1\n[Segment0]\n";

  struct Case {
    const char* name;
    std::string text;
    bool loads;
    std::string log;
  };
  const std::string hanavan = [] {
    std::string t = "[Parameters]\nLinks=1\nIsLabel=1\nType=4\nHanavanSize=41\n";
    for (int k = 1; k <= 41; ++k)
      t += "Hanavan[" + std::to_string(k) + "]=" + (k == 7 ? "0" : "1.5") + "\n";
    return t + "[Segment0]\nName1=S0A\nName2=S0B\nName3=S0C\n";
  }();
  const Case cases[] = {
      {"first marker", head + "Name1=NOPE\nName2=S0B\n", false, "Error : Invalid marker NOPE\n"},
      {"second marker", head + "Name1=S0A\nName2=GONE\n", true, "Warning : Invalid marker GONE\n"},
      {"hanavan value", hanavan, true,
       "Error reading hanavan databse id = /Parameters/Hanavan[7]\n"},
      {"hanavan size",
       "[Parameters]\nLinks=1\nIsLabel=1\nType=4\nHanavanSize=30\n[Segment0]\nName1=S0A\nName2="
       "S0B\n",
       true, "Error reading hanavan databse id = /Parameters/HanavanSize\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("bad.kv4", c.text);
    C3DModel m;
    LogCapture log;
    EXPECT_EQ(m.LoadSegmentModel(path, &trial), c.loads);
    EXPECT_EQ(log.Text(), c.log);
    EXPECT_NE(m.Type, 4);
    EXPECT_EQ(m.Hanavan, nullptr);
    EXPECT_EQ(m.HanavanSize, 0);
  }
  {
    // BuildModel names the file it could not load; Quiet silences the marker checks.
    const std::string path = folder.Write("bad.kv4", head + "Name1=NOPE\nName2=S0B\n");
    C3DModel m;
    LogCapture log;
    EXPECT_FALSE(m.BuildModel(&trial, path, true));
    EXPECT_EQ(log.Text(), "Error : Invalid marker NOPE\nUnable to load model : " + path + "\n");
    log.messages.clear();
    m.Quiet = true;
    EXPECT_TRUE(m.LoadSegmentModel(path, &trial));
    EXPECT_EQ(log.Text(), "");
  }
  {
    // A two-marker segment warns through the computation, unless Quiet.
    const std::string path = folder.Write(
        "two.kv4",
        "[Parameters]\nLinks=1\nIsLabel=1\n[Segment0]\nName1=S0A\nName2=S0B\nName3=NONE\n");
    C3DModel m;
    LogCapture log;
    EXPECT_TRUE(m.BuildModel(&trial, path, true));
    EXPECT_EQ(log.Text(), "Warning 1 : Segment 1 : 2 markers only\n");
    log.messages.clear();
    EXPECT_TRUE(m.BuildModel(&trial, path, false));
    EXPECT_EQ(log.Text(), "") << "warnings only when asked for";
    m.Quiet = true;
    EXPECT_TRUE(m.BuildModel(&trial, path, true));
    EXPECT_EQ(log.Text(), "");
  }
  {
    // Joint groups: a failed last joint is reported and reading goes on; a node list longer
    // than 32 stops it; a shape file that is not there leaves a bone and a line on stdout.
    const std::string path = folder.Write(
        "joints.kv4",
        "[Parameters]\nLinks=1\nIsLabel=1\n[Segment0]\nName1=S0A\nName2=S0B\nName3=S0C\n"
        "[Joint\\ Model]\nNbJoints=3\n"
        "[Joint\\ 0]\nDistal=7\nProximal=7\nPosition=1\n"
        "[Joint\\ 1]\nDistal=-1\nProximal=0\nPosition=0\n"
        "[Joint\\ 2]\nDistal=-1\nProximal=0\nNodes=40\n"
        "[Object0]\nType=4\nFileName=gone.obj\n");
    C3DModel m;
    LogCapture log;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m.BuildModel(&trial, path, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to find " + folder.File("gone.obj") + "\n");
    EXPECT_EQ(
        log.Text(),
        "Error building joint model : MakeLastJoint.\nError building joint model : AddNode\n");
    EXPECT_EQ(m.JointCount, 1) << "the contact joint after the failed one";
    ASSERT_EQ(m.SegmentObjects.size(), 1u);
    EXPECT_EQ(m.SegmentObjects[0]->Type, kModelBone);

    // Only failed last joints: a joint model of none, which the inverse dynamics refuses; Quiet
    // silences that, not the joint model's own error.
    const std::string none = folder.Write(
        "none.kv4",
        "[Parameters]\nLinks=1\nIsLabel=1\n[Segment0]\nName1=S0A\nName2=S0B\nName3=S0C\n"
        "[Joint Model]\nNbJoints=1\n[Joint 0]\nDistal=7\nProximal=7\n");
    log.messages.clear();
    EXPECT_TRUE(m.BuildModel(&trial, none, false));
    EXPECT_EQ(log.Text(),
              "Error building joint model : MakeLastJoint.\nError in Inverse Dynamics method\n");
    log.messages.clear();
    m.Quiet = true;
    EXPECT_TRUE(m.BuildModel(&trial, none, false));
    EXPECT_EQ(log.Text(), "Error building joint model : MakeLastJoint.\n");
    m.Quiet = false;

    // 256 joints are a joint model the writer writes, so the reader builds it (here its first
    // step fails, and says so); 257 are not one.
    for (const char* count : {"256", "257"}) {
      SCOPED_TRACE(count);
      const std::string many =
          folder.Write("many.kv4",
                       "[Parameters]\nLinks=1\nIsLabel=1\n[Segment0]\nName1=S0A\nName2=S0B\n"
                       "Name3=S0C\n[Joint Model]\nNbJoints=" +
                           std::string(count) + "\n[Joint 0]\nDistal=0\nProximal=5\n");
      log.messages.clear();
      EXPECT_TRUE(m.BuildModel(&trial, many, false));
      EXPECT_EQ(log.Text(),
                count == std::string("256") ? "Error building joint model : MakeJoint\n" : "");
    }
  }
}

}  // namespace
