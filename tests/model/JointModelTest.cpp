// Building the joint list: chain rules, nodes, contact joints from channels, plates and carried
// sensors, joints at markers and centres of rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Vector3D.h"
#include "SyntheticTrial.h"
#include "model/KelvraModel.h"

using namespace synthetic;

namespace {


// A model of `segments` three-marker segments by numbers, computed on the trial.
void Prepare(TKelvraModel& m, Trial& trial, int segments) {
  m.IsLabel = false;
  m.SegmentCount = segments;
  for (int s = 0; s < segments; ++s) UseMarkers(m, s, 3 * s);
  Compute(m, trial);
}

// One still segment over `frames` frames, with analog channels at twice the frame rate.
struct StillTrial {
  explicit StillTrial(int frames = 20, int channels = 6) : trial(frames, 100, 3) {
    trial.AddSegment(
        0, [](double) { return kBase; }, [](double) { return Rot(); });
    trial.data.analogRate = 200;
    trial.data.analog = new Matrix2D(channels, 2 * frames);
  }
  void SetChannel(int channel, double value) {
    for (int s = 0; s < trial.data.analog->cols; ++s) trial.data.analog->Set(channel, s, value);
  }
  Trial trial;
};


}  // namespace

TEST(JointList, ChainRulesAndCapacity) {
  Trial trial(10, 100, 9);
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 3;
  auto add = [&](int distal, int proximal) {
    return m.AddJointRecord(distal, proximal, -1, "j", new Matrix2D(3, 10), nullptr, 2, nullptr,
                            nullptr, 0, nullptr, nullptr, 0, -1, 1, true);
  };
  EXPECT_TRUE(m.TestJoint(2, 0));  // anything may start the list
  EXPECT_TRUE(add(-1, 0));         // contact on segment 0
  EXPECT_TRUE(add(0, 1));          // continues the chain from segment 0
  EXPECT_FALSE(add(0, 1));         // the same pair again
  EXPECT_FALSE(add(2, 0));         // breaks the chain: 2 is not the last proximal segment
  EXPECT_TRUE(add(1, 2));
  // Segment indices outside the model are refused before they index anything.
  EXPECT_FALSE(add(2, 3));
  EXPECT_FALSE(add(-1, 7));
  EXPECT_FALSE(add(-2, 1));
  ASSERT_EQ(m.JointCount, 3);
  EXPECT_EQ(m.Joints[1]->Index, 1);
  EXPECT_STREQ(m.Joints[1]->BaseName, "j");
  EXPECT_EQ(m.Joints[1]->Type, 0);  // no axis given: no type

  // A node on segment 2 lets a joint start from it even though the chain went elsewhere.
  const int gathered[] = {0, 2};
  ASSERT_TRUE(m.AddNode(2, gathered, 2));
  EXPECT_EQ(m.FindNode(2), 3);
  EXPECT_EQ(m.FindNode(-1), -1);
  EXPECT_TRUE(add(-1, 1));
  EXPECT_TRUE(m.TestJoint(2, 1));

  // Up to 256 records; contact joints are not chain-tested.
  while (m.JointCount < TKelvraModel::kMaxJoints) ASSERT_TRUE(add(-1, 0));
  EXPECT_FALSE(add(-1, 0));
  EXPECT_FALSE(m.AddNode(1, gathered, 1));
  EXPECT_EQ(m.JointCount, TKelvraModel::kMaxJoints);
}

TEST(JointList, NodesGatherUpToThirtyTwoValidJoints) {
  TKelvraModel m;
  m.SegmentCount = 2;
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(m.AddJointRecord(-1, 0, -1, "c", nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr,
                                 nullptr, 0, -1, 1, true));
  const int bad[] = {0, 3};
  const int negative[] = {-1};
  EXPECT_FALSE(m.AddNode(1, bad, 2));  // joint 3 does not exist yet
  EXPECT_FALSE(m.AddNode(1, negative, 1));
  EXPECT_FALSE(m.CheckJointIndices(bad, 2));
  EXPECT_TRUE(m.CheckJointIndices(bad, 0));

  const int first[] = {0, 1};
  const int second[] = {2};
  ASSERT_TRUE(m.AddNode(1, first, 2));
  ASSERT_TRUE(m.AddNode(1, second, 1));  // appended to the same node
  ASSERT_EQ(m.JointCount, 4);
  const TModelJoint* node = m.Joints[3];
  EXPECT_EQ(node->Distal, -1);
  EXPECT_EQ(node->Proximal, 1);
  ASSERT_EQ(node->Nodes, 3);
  EXPECT_EQ(node->Node[2], 2);

  std::vector<int> many(29, 0);
  EXPECT_TRUE(m.AddNode(1, many.data(), 29));  // exactly 32
  EXPECT_FALSE(m.AddNode(1, second, 1));       // a 33rd is refused
  EXPECT_EQ(node->Nodes, 32);
  EXPECT_EQ(m.JointCount, 4);
}

TEST(ContactJoint, ChannelsCentreOfPressureAndContactRows) {
  StillTrial still;
  still.SetChannel(0, 20);   // Fx
  still.SetChannel(2, 400);  // Fz
  still.SetChannel(3, 8);    // Mx
  still.SetChannel(4, -12);  // My
  TKelvraModel m;
  Prepare(m, still.trial, 1);
  // The file says no centre of pressure, but six channels of 3-D data give one: (-My, Mx) / Fz
  // from the point the moments are measured about, the offsets (0.1, -0.05, 0.02) m.
  double delta[4] = {100, -50, 20, 0.01};
  ASSERT_TRUE(m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, false, &still.trial.data, 1, 2, true,
                               0, 0, "p1", "p2"));
  const TModelJoint* j = m.Joints[0];
  EXPECT_TRUE(j->CoP);
  EXPECT_EQ(j->ContactRow, 0);
  EXPECT_EQ(j->Position, 0);
  EXPECT_STREQ(j->BaseName, "p1");
  EXPECT_NEAR(m.ContactPositions->Get(0, 5), 0.1 + 12.0 / 400, 1e-12);
  EXPECT_NEAR(m.ContactPositions->Get(1, 5), -0.05 + 8.0 / 400, 1e-12);
  EXPECT_NEAR(m.ContactPositions->Get(2, 5), 0.02, 1e-12);
  EXPECT_NEAR(m.ContactForces->Get(2, 5), 400, 1e-12);
  EXPECT_NEAR(j->Force->Get(0, 5), 20, 1e-12);
  EXPECT_NEAR(j->Moment->Get(1, 5), -12, 1e-12);
  // The point of application in metres; the record and the caller keep trial units, so a
  // second build from the record gives the same point.
  EXPECT_NEAR(j->Center->Get(0, 3), 0.1, 1e-12);
  EXPECT_NEAR(j->Center->Get(1, 3), -0.05, 1e-12);
  EXPECT_DOUBLE_EQ(delta[0], 100);
  EXPECT_DOUBLE_EQ(j->Delta[0], 100);
  EXPECT_DOUBLE_EQ(j->Delta[3], 0.01);

  // A second contact takes rows 3-5; below the threshold the centre of pressure is 0.
  still.SetChannel(2, 5);
  double again[4];
  std::memcpy(again, j->Delta, sizeof again);
  ASSERT_TRUE(m.MakeFirstJoint(0, again, kPlateChannels, 1, true, true, &still.trial.data, 1, 2, true, 0,
                               0, "p1", "p2"));
  EXPECT_EQ(m.Joints[1]->ContactRow, 3);
  EXPECT_EQ(m.ContactPositions->rows, 6);
  EXPECT_EQ(m.ContactForces->rows, 6);
  EXPECT_NEAR(m.ContactForces->Get(0, 5), 20, 1e-12);  // the first contact keeps its rows
  for (int k = 3; k < 6; ++k) EXPECT_EQ(m.ContactPositions->Get(k, 5), 0.0);
  EXPECT_NEAR(m.Joints[1]->Center->Get(0, 3), 0.1, 1e-12);

  // A rebuilt joint list (after every edit) starts the contact rows again.
  m.FreeJointResults();
  ASSERT_TRUE(m.MakeFirstJoint(0, again, kPlateChannels, 1, true, true, &still.trial.data, 1, 2, true, 0,
                               0, "p1", "p2"));
  EXPECT_EQ(m.Joints[0]->ContactRow, 0);
  EXPECT_EQ(m.ContactForces->rows, 3);

  // Without kinematics, or for a segment not in the model, nothing is built.
  TKelvraModel empty;
  EXPECT_FALSE(empty.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &still.trial.data, 1, 2,
                                    true, 0, 0, "", ""));
  EXPECT_FALSE(m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &still.trial.data, 1, 2, true,
                                0, 4, "", ""));
}

TEST(ContactJoint, SensorCarriedBySegmentMeasuresInItsAxes) {
  // The segment is turned 90 degrees about z: its x axis points along laboratory y.
  Trial trial(20, 100, 3);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return RotZ(kPi / 2); });
  trial.data.analogRate = 100;
  trial.data.analog = new Matrix2D(6, 20);
  for (int s = 0; s < 20; ++s) {
    trial.data.analog->Set(0, s, 30);   // fx along the sensor's x
    trial.data.analog->Set(2, s, 100);  // fz: a point of pressure, under the offset point
  }
  TKelvraModel m;
  Prepare(m, trial, 1);
  double delta[4] = {10, 0, 0, 0};  // 10 mm along the sensor's x
  ASSERT_TRUE(
      m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &trial.data, 1, 2, true, 1, 0, "", ""));
  const TModelJoint* j = m.Joints[0];
  EXPECT_NEAR(j->Force->Get(0, 4), 0, 1e-9);
  EXPECT_NEAR(j->Force->Get(1, 4), 30, 1e-9);
  EXPECT_NEAR(m.ContactForces->Get(1, 4), 30, 1e-9);
  // Origin at marker 1 plus the offset turned into laboratory axes.
  EXPECT_NEAR(j->Center->Get(0, 4), 0.5, 1e-9);
  EXPECT_NEAR(j->Center->Get(1, 4), 0.31, 1e-9);
  EXPECT_NEAR(j->Center->Get(2, 4), 1.0, 1e-9);
  // No moment about the offset point: the force acts there.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.ContactPositions->Get(k, 4), j->Center->Get(k, 4), 1e-9);

  // A marker offset (local < 0) puts the point at that marker: marker 2 is 400 mm up.
  ASSERT_TRUE(
      m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &trial.data, 1, 2, true, -2, 0, "", ""));
  EXPECT_NEAR(m.Joints[1]->Center->Get(0, 4), 0.51, 1e-9);
  EXPECT_NEAR(m.Joints[1]->Center->Get(2, 4), 1.4, 1e-9);
  EXPECT_NEAR(m.ContactPositions->Get(5, 4), 1.4, 1e-9);
  // A carried sensor whose origin marker is not in the trial is refused.
  EXPECT_FALSE(
      m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &trial.data, 1, 2, true, 9, 0, "", ""));
}

namespace {

// A type-2 plate centred on the laboratory origin with its axes along the laboratory's.
void AddPlate(TC3DData& data) {
  const int channels[6] = {1, 2, 3, 4, 5, 6};
  const double corners[12] = {300, 300, 0, -300, 300, 0, -300, -300, 0, 300, -300, 0};
  const TVector3D origin(1, 2, -40);
  ASSERT_TRUE(data.AddPlate(2, channels, corners, &origin));
}

}  // namespace

TEST(ContactJoint, PlateContactHoldsOnlyNearTheSurface) {
  StillTrial still;
  AddPlate(still.trial.data);
  still.SetChannel(2, 600);
  // The centre of pressure lies on the surface (z = 0) and the labelled marker at 1.0 m: out of
  // reach of a 0.1 m contact distance ...
  TKelvraModel m;
  Prepare(m, still.trial, 1);
  m.checkcontact = true;
  m.contactdistance = 0.1;
  double delta[4] = {0, 0, 0, 0};
  ASSERT_TRUE(m.MakeFirstJoint(1, delta, kPlateChannels, 1, true, true, &still.trial.data, 1, 2, true, 0,
                               0, "Marker 1", "Marker 2"));
  EXPECT_EQ(m.Joints[0]->Force->Get(2, 3), 0.0);
  EXPECT_NEAR(m.ContactForces->Get(2, 3), 600, 1e-3);  // the plate value is kept here
  // ... and within reach when the contact distance allows it.
  m.contactdistance = 1.0;
  ASSERT_TRUE(m.MakeFirstJoint(1, delta, kPlateChannels, 1, true, true, &still.trial.data, 1, 2, true, 0,
                               0, "Marker 1", "Marker 2"));
  EXPECT_NEAR(m.Joints[1]->Force->Get(2, 3), 600, 1e-3);

  // The plate's channels become 0-based and its sensor's origin the offsets, in trial units: the
  // plate's Z points up here, and ORIGIN (1, 2, -40) runs from the sensor to the surface centre.
  TModelJoint* j = m.Joints[0];
  ASSERT_TRUE(m.AssignForcePlate(j, &still.trial.data));
  EXPECT_EQ(j->Channels[0], 0);
  EXPECT_EQ(j->Channels[5], 5);
  EXPECT_EQ(j->Channels[6], -1);
  EXPECT_DOUBLE_EQ(j->Delta[0], -1);
  EXPECT_DOUBLE_EQ(j->Delta[1], -2);
  EXPECT_DOUBLE_EQ(j->Delta[2], 40);
  EXPECT_DOUBLE_EQ(j->Delta[3], 0);
  j->PF = 5;  // no such plate: nothing changes
  EXPECT_TRUE(m.AssignForcePlate(j, &still.trial.data));
  EXPECT_FALSE(m.AssignForcePlate(nullptr, &still.trial.data));
}

// The contact test compares heights in metres whatever unit the trial's points use: a trial and
// its copy in metres (points and plate divided by 1000, point unit "m"; no moments) drop
// the same frames under one model, the marker rising from 20 mm to 400 mm above the plate.
TEST(ContactJoint, AMetreTrialDropsTheFramesOfItsMillimetreCopy) {
  constexpr int kFrames = 20;
  auto droppedFrames = [&](bool metres) {
    Trial trial(kFrames, 100, 3);
    trial.AddSegment(
        0, [](double t) { return Vec{100, 50, 20 + 2000 * t}; }, [](double) { return Rot(); });
    trial.data.analogRate = 200;
    trial.data.analog = new Matrix2D(6, 2 * kFrames);
    for (int s = 0; s < 2 * kFrames; ++s) trial.data.analog->Set(2, s, 600);
    AddPlate(trial.data);
    const double scale = metres ? 1000 : 1;
    if (metres) {
      for (int i = 0; i < trial.data.points->size; ++i) trial.data.points->data[i] /= scale;
      for (int p = 0; p < 3; ++p) {
        char label[256];
        trial.data.GetPointLabel(label, p);
        trial.data.SetPointInfo(label, p, "m", "");
      }
      EXPECT_EQ(trial.data.GetUnitScale(0), 1.0);
      for (float& v : trial.data.plates[0].corners) v /= scale;
      for (float& v : trial.data.plates[0].origin) v /= scale;
    }
    TKelvraModel m;  // the same model (Divide 1000) for both trials
    Prepare(m, trial, 1);
    m.checkcontact = true;
    m.contactdistance = 0.1;
    double delta[4] = {0, 0, 0, 0};
    EXPECT_TRUE(m.MakeFirstJoint(1, delta, kPlateChannels, 1, true, true, &trial.data, 1, 2, true,
                                 0, 0, "Marker 1", "Marker 2"));
    std::vector<int> dropped;
    for (int f = 0; f < kFrames; ++f)
      if (m.Joints[0]->Force->Get(2, f) == 0.0) dropped.push_back(f);
    return dropped;
  };
  // |0 + 0.05 - z| <= 0.1 holds up to z = 0.15 m: frames 0 to 6 (z = 20 + 20 f mm) touch.
  const std::vector<int> millimetres = droppedFrames(false);
  ASSERT_EQ(millimetres.size(), 13u);
  EXPECT_EQ(millimetres.front(), 7);
  EXPECT_EQ(droppedFrames(true), millimetres);
}

TEST(SegmentJoint, CentreAtAMarkerWithAxisTable) {
  Trial trial(30, 100, 6);
  trial.AddSegment(
      0,
      [](double t) {
        return kBase + Vec{100 * t, 0, 0};
      },
      [](double) { return Rot(); });
  trial.AddSegment(
      3,
      [](double t) {
        return kBase + Vec{100 * t, 0, 400};
      },
      [](double) { return RotX(0.3); });
  TKelvraModel m;
  Prepare(m, trial, 2);
  ASSERT_TRUE(m.AddJointRecord(-1, 0, -1, "c", nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr,
                               nullptr, 0, -1, 1, true));
  ASSERT_TRUE(m.MakeJoint(0, 1, 2, "knee", 2, &trial.data));
  const TModelJoint* j = m.Joints[1];
  EXPECT_EQ(j->Position, 1);
  EXPECT_STREQ(j->BaseName, "knee");
  EXPECT_EQ(j->Type, 2);
  ASSERT_TRUE(j->Axis);
  EXPECT_NEAR(j->Center->Get(0, 10), 0.5 + 0.1 * 0.1, 1e-9);
  EXPECT_NEAR(j->Center->Get(2, 10), 1.4, 1e-9);
  ASSERT_TRUE(m.MakeLastJoint(1, 5, 7, "top", &trial.data));
  EXPECT_EQ(m.Joints[2]->Type, 0);
  EXPECT_EQ(m.Joints[2]->Position, 4);
  // A segment outside the model is refused.
  EXPECT_FALSE(m.MakeJoint(1, 4, 2, "x", 0, &trial.data));
  EXPECT_FALSE(m.MakeLastJoint(2, 5, 0, "x", &trial.data));
}

TEST(SegmentJoint, AxisTablesOfEveryTypeHoldTheSameAngles) {
  // A segment turned by Rx(0.3) Ry(-0.2) Rz(0.5): its X-Y-Z angles are those three. The table
  // built from the markers (type 1) must hold them as the segment-based one (type 3) does.
  Trial trial(20, 100, 3);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return RotX(0.3) * RotY(-0.2) * RotZ(0.5); });
  TKelvraModel m;
  Prepare(m, trial, 1);
  std::unique_ptr<Matrix2D> markers(m.GetJointAxis(trial.data.points, 0, 0, 3, 1));
  std::unique_ptr<Matrix2D> segment(m.GetJointAxis(trial.data.points, 0, 0, 3, 3));
  ASSERT_TRUE(markers && segment);
  const double expected[3] = {0.3, -0.2, 0.5};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(markers->Get(8 + k, 7), expected[k], 1e-9);
    EXPECT_NEAR(segment->Get(8 + k, 7), expected[k], 1e-9);
  }
}

namespace {

// A thigh moving and turning in the laboratory, and a shank that swings about a hinge along the
// thigh's x axis at (0, 60, -420) mm in the thigh's axes.
const Vec kHinge{0, 60, -420};
Rot ThighTurn(double t) {
  return RotZ(0.4 * t) * RotY(0.2 * std::sin(t));
}
Vec ThighOrigin(double t) {
  return kBase + Vec{300 * t, 50 * std::sin(2 * t), 20 * t};
}
Rot KneeTurn(double t) {
  return RotX(0.5 + 0.6 * std::sin(3 * t));
}

void AddHinge(Trial& trial) {
  trial.AddSegment(0, ThighOrigin, ThighTurn);
  // Shank markers sit 100 to 400 mm off the hinge in the shank's own axes.
  trial.AddSegment(
      3,
      [](double t) {
        const Rot shank = ThighTurn(t) * KneeTurn(t);
        return ThighOrigin(t) + ThighTurn(t) * kHinge + shank * Vec{20, 30, -100};
      },
      [](double t) { return ThighTurn(t) * KneeTurn(t); });
}

}  // namespace

TEST(CentreOfRotation, FixedHingeStaysInTheThigh) {
  Trial trial(300, 100, 6);
  AddHinge(trial);
  TKelvraModel m;
  m.IsLabel = false;
  m.SegmentCount = 2;
  UseMarkers(m, 0, 0);
  UseMarkers(m, 1, 3);
  m.Coupure = 10;  // step k = 2 * 100 / 10 + 1 = 21 frames
  Compute(m, trial);
  ASSERT_TRUE(m.AddJointRecord(-1, 1, -1, "c", nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr,
                               nullptr, 0, -1, 1, true));
  ASSERT_TRUE(m.MakeJoint(1, 0, -2, "ignored", 0, &trial.data));
  const TModelJoint* j = m.Joints[1];
  EXPECT_STREQ(j->BaseName, "CIRf 2-1");
  EXPECT_EQ(j->Position, -3);
  // The centre lies on the hinge line: in the thigh's axes about the midpoint of its first two
  // markers (0, 0, 200) its y and z are the hinge's; x runs along the hinge line itself.
  for (int f : {0, 120, 299}) {
    const double t = trial.Time(f);
    const Vec mid = ThighOrigin(t) + ThighTurn(t) * Vec{0, 0, 200};
    const Vec c{j->Center->Get(0, f) * 1000, j->Center->Get(1, f) * 1000,
                j->Center->Get(2, f) * 1000};
    const Vec local = Transpose(ThighTurn(t)) * (c - mid);
    EXPECT_NEAR(local.y, kHinge.y, 1.0) << f;
    EXPECT_NEAR(local.z, kHinge.z - 200, 1.0) << f;
  }

  // A moving centre fills only the first frames - k columns.
  m.FreeJointResults();
  ASSERT_TRUE(m.AddJointRecord(-1, 1, -1, "c", nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr,
                               nullptr, 0, -1, 1, true));
  ASSERT_TRUE(m.MakeJoint(1, 0, -3, "", 0, &trial.data));
  EXPECT_STREQ(m.Joints[1]->BaseName, "CIRm 2-1");
  EXPECT_EQ(m.Joints[1]->Position, -4);
  const Matrix2D& moving = *m.Joints[1]->Center;
  EXPECT_NE(moving.Get(2, 278), 0.0);
  for (int f = 279; f < 300; ++f) EXPECT_EQ(moving.Get(2, f), 0.0) << f;

  // Without a cut-off there is no step and no pair: the centre keeps zeros.
  m.Coupure = 0;
  Matrix2D none(3, 300);
  m.ComputeJointKinematics(1, 0, trial.data.points, &none, true, 3);
  for (int f = 0; f < 300; f += 50) EXPECT_EQ(none.Get(0, f), 0.0);
}
