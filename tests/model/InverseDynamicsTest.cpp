// Joint forces and moments of the Newton-Euler pass checked against mechanics worked out by
// hand: statics on a plate, a driven pendulum and free fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Vector3D.h"
#include "SyntheticTrial.h"
#include "model/KelvraModel.h"

using namespace synthetic;

namespace {

constexpr double kG = 9.805;

// One segment with markers 1 (bottom), 2 (top, 400 mm above along the segment) and 3, by numbers.
void OneSegment(TKelvraModel& m, double totalMass, double fraction) {
  m.IsLabel = false;
  m.SegmentCount = 1;
  m.TotalMass = totalMass;
  UseMarkers(m, 0, 0, fraction);
}

Vec Force(const TModelJoint& j, int f) {
  return {j.Force->Get(0, f), j.Force->Get(1, f), j.Force->Get(2, f)};
}
Vec Moment(const TModelJoint& j, int f) {
  return {j.Moment->Get(0, f), j.Moment->Get(1, f), j.Moment->Get(2, f)};
}

}  // namespace

TEST(InverseDynamics, SegmentAtRestOnAPlateCarriesThePlateForcePlusItsWeight) {
  struct Case {
    const char* what;
    Vec plateForce;    // what the plate measures (N)
    double sign;       // channels carry sign x the force on the segment
    bool inverse;      // InverseReaction
    double addedMass;  // kg
    Vec onSegment;     // force and moment read by the segment's own channels (CF)
    Vec momentOnSegment;
  };
  const Case cases[] = {
      {"leaning", {10, -4, 500}, 1, false, 0, {}, {}},
      {"reversed channels", {10, -4, 500}, -1, true, 0, {}, {}},
      {"plate force equals the weight", {0, 0, 7 * kG}, 1, false, 0, {}, {}},
      {"added mass", {0, 0, 600}, 1, false, 1.5, {}, {}},
      {"segment channels", {0, 0, 400}, 1, false, 0, {30, 0, 100}, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int kFrames = 40;
    Trial trial(kFrames, 100, 3);
    trial.AddSegment(
        0, [](double) { return kBase; }, [](double) { return Rot(); });
    // A type-2 plate centred on the origin; the force acts at the bottom marker, so the plate's
    // moment about its centre is P1 x F (channels in N.mm).
    trial.data.analogRate = 200;
    trial.data.analog = new Matrix2D(12, 2 * kFrames);
    const int plateChannels[6] = {1, 2, 3, 4, 5, 6};
    const double corners[12] = {300, 300, 0, -300, 300, 0, -300, -300, 0, 300, -300, 0};
    const TVector3D origin(0, 0, 0);
    ASSERT_TRUE(trial.data.AddPlate(2, plateChannels, corners, &origin));
    const Vec F = c.plateForce;
    const Vec M = Cross((1 / 1000.0) * kBase, F);
    for (int s = 0; s < 2 * kFrames; ++s)
      for (int k = 0; k < 3; ++k) {
        trial.data.analog->Set(k, s, c.sign * F[k]);
        trial.data.analog->Set(3 + k, s, c.sign * M[k] * 1000);
        trial.data.analog->Set(6 + k, s, c.onSegment[k]);
        trial.data.analog->Set(9 + k, s, c.momentOnSegment[k]);
      }

    TKelvraModel m;
    OneSegment(m, 70, 0.1);  // 7 kg
    m.Bodies[0]->AddMass = c.addedMass;
    m.InverseReaction = c.inverse;
    for (int k = 0; k < 6; ++k) m.Bodies[0]->CF[k] = 6 + k;
    m.ResampleContactForces(trial.data.analog, kFrames);
    ASSERT_TRUE(m.ComputeSegmentModel(&trial.data, 0, kFrames, nullptr));
    double delta[4] = {0, 0, 0, 0};
    ASSERT_TRUE(m.MakeFirstJoint(1, delta, kPlateChannels, 1, true, true, &trial.data, 1, 1, true, 0, 0,
                                 "Marker 1", ""));
    ASSERT_TRUE(m.MakeLastJoint(0, 2, 0, "top", &trial.data));
    ASSERT_TRUE(m.InverseDynamics(&trial.data));
    ASSERT_TRUE(m.JointsComputed);

    const double weight = (7 + c.addedMass) * kG;
    const Vec top{0, 0, 0.4}, bottom{0, 0, 0}, com{0, 0, 0.2};  // relative to marker 1 (m)
    for (int f : {5, 20, 34}) {
      // The contact joint: the force on the segment and its moment at marker 1 (zero there).
      const TModelJoint& contact = *m.Joints[0];
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Force(contact, f)[k], F[k], 1e-3);
        EXPECT_NEAR(Moment(contact, f)[k], 0, 1e-4);
        EXPECT_NEAR(contact.Center->Get(k, f), kBase[k] / 1000, 1e-9);
      }
      // The top joint carries what the segment passes on: the plate force plus the weight, and
      // the moment of both about the top. Forces read by the segment's own channels act at its
      // centre of mass.
      const Vec atCentre = c.onSegment + Vec{0, 0, -weight};
      const Vec load = F + atCentre;
      const Vec moment = Cross(bottom - top, F) + Cross(com - top, atCentre) + c.momentOnSegment;
      const TModelJoint& last = *m.Joints[1];
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(Force(last, f)[k], load[k], 1e-3) << "frame " << f;
        EXPECT_NEAR(Moment(last, f)[k], moment[k], 1e-4) << "frame " << f;
      }
    }
  }
}

namespace {

// A type-2 plate of 600 x 600 mm centred at `centre` (mm) and turned by `turn` about the
// vertical, its origin given in plate axes; corner 1 - corner 2 runs along the plate's X axis and
// corner 2 - corner 3 along its Y axis.
void AddTurnedPlate(TC3DData& data, Vec centre, double turn, Vec origin) {
  const Vec inPlate[4] = {{300, 300, 0}, {-300, 300, 0}, {-300, -300, 0}, {300, -300, 0}};
  double corners[12];
  for (int i = 0; i < 4; ++i) {
    const Vec c = centre + RotZ(turn) * inPlate[i];
    for (int k = 0; k < 3; ++k) corners[3 * i + k] = c[k];
  }
  const int channels[6] = {1, 2, 3, 4, 5, 6};
  const TVector3D o(origin.x, origin.y, origin.z);
  ASSERT_TRUE(data.AddPlate(2, channels, corners, &o));
}

}  // namespace

TEST(InverseDynamics, FootAndShankOnAPlateAnywhereGiveTheLeverArmMoments) {
  // The plate measures its moment about its sensor's origin, which the plate's origin places in
  // the laboratory: ORIGIN runs from the sensor to the surface centre in plate axes (Z here up, so
  // a negative Z puts the sensor above) or is stored reversed (positive Z). Feet, shank and
  // centre of pressure stand at the same place relative to the plate in every case, so every
  // case has the same answer, and the contact's centre of pressure is the point the force acts
  // at.
  struct Case {
    const char* what;
    Vec centre;  // mm
    double turn;
    Vec origin;  // plate axes, mm
  };
  const Case cases[] = {
      {"away from the origin, a quarter turn", {600, 400, 0}, kPi / 2, {15, -25, -40}},
      {"away from the origin, not turned", {600, 400, 0}, 0, {0, 0, -40}},
      {"on the origin, a quarter turn", {0, 0, 0}, kPi / 2, {0, 0, -40}},
      {"away, a quarter turn, origin stored reversed", {600, 400, 0}, kPi / 2, {-15, 25, 40}},
  };
  constexpr int kFrames = 30;
  constexpr double kTotal = 70, kFootShare = 0.0145, kShankShare = 0.0465;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Foot: markers 1-3 from P1 up to the ankle at P2; shank: markers 4-6 from the ankle up to
    // the knee at its P2. Both stand still; 700 N push up at the centre of pressure.
    const Vec foot = c.centre + Vec{60, 30, 80}, ankle = foot + Vec{0, 0, kSegmentLength},
              knee = ankle + Vec{0, 0, kSegmentLength};
    const Vec cop = c.centre + Vec{40, -20, 0}, F{0, 0, 700};
    Trial trial(kFrames, 100, 6);
    trial.AddSegment(
        0, [&](double) { return foot; }, [](double) { return Rot(); });
    trial.AddSegment(
        3, [&](double) { return ankle; }, [](double) { return Rot(); });
    trial.data.analogRate = 200;
    trial.data.analog = new Matrix2D(6, 2 * kFrames);
    AddTurnedPlate(trial.data, c.centre, c.turn, c.origin);
    // The channels, in plate axes: the force, and its moment about the measuring point (N mm).
    const Rot toPlate = Transpose(RotZ(c.turn));
    const Vec sensor = c.origin.z > 0 ? c.origin : -1.0 * c.origin;
    const Vec measuringPoint = c.centre + RotZ(c.turn) * sensor;
    const Vec channelForce = toPlate * F, channelMoment = toPlate * Cross(cop - measuringPoint, F);
    for (int s = 0; s < 2 * kFrames; ++s)
      for (int k = 0; k < 3; ++k) {
        trial.data.analog->Set(k, s, channelForce[k]);
        trial.data.analog->Set(3 + k, s, channelMoment[k]);
      }

    TKelvraModel m;
    m.IsLabel = false;
    m.SegmentCount = 2;
    m.TotalMass = kTotal;
    UseMarkers(m, 0, 0, kFootShare);
    UseMarkers(m, 1, 3, kShankShare);
    ASSERT_TRUE(m.ComputeSegmentModel(&trial.data, 0, kFrames, nullptr));
    // The editor gives the contact its plate; the joint list is then rebuilt from the record, as
    // a body-model file saved after that reads back.
    double delta[4] = {0, 0, 0, 0};
    ASSERT_TRUE(m.MakeFirstJoint(1, delta, kPlateChannels, 1, true, true, &trial.data, 1, 1, true, 0, 0,
                                 "Marker 1", ""));
    ASSERT_TRUE(m.AssignForcePlate(m.Joints[0], &trial.data));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.Joints[0]->Delta[k], measuringPoint[k], 1e-3);
    double saved[4];
    std::copy(m.Joints[0]->Delta, m.Joints[0]->Delta + 4, saved);
    m.FreeJointResults();
    ASSERT_TRUE(m.MakeFirstJoint(1, saved, kPlateChannels, 1, true, true, &trial.data, 1, 1, true, 0, 0,
                                 "Marker 1", ""));
    ASSERT_TRUE(m.MakeJoint(0, 1, 2, "ankle", 0, &trial.data));
    ASSERT_TRUE(m.MakeLastJoint(1, 5, 0, "knee", &trial.data));
    ASSERT_TRUE(m.InverseDynamics(&trial.data));

    // Lever arms in metres from each joint to the centre of pressure and the centres of mass.
    const double mm = 1 / 1000.0;
    const Vec footWeight{0, 0, -kTotal * kFootShare * kG},
        shankWeight{0, 0, -kTotal * kShankShare * kG};
    const Vec footCentre = foot + Vec{0, 0, kSegmentLength / 2},
              shankCentre = ankle + Vec{0, 0, kSegmentLength / 2};
    const Vec ankleForce = F + footWeight, kneeForce = ankleForce + shankWeight;
    const Vec ankleMoment =
        Cross(mm * (cop - ankle), F) + Cross(mm * (footCentre - ankle), footWeight);
    const Vec kneeMoment = Cross(mm * (cop - knee), F) +
                           Cross(mm * (footCentre - knee), footWeight) +
                           Cross(mm * (shankCentre - knee), shankWeight);
    for (int f : {3, 15, 26}) {
      for (int k = 0; k < 3; ++k) {
        const int row = m.Joints[0]->ContactRow + k;
        EXPECT_NEAR(m.ContactPositions->Get(row, f), mm * cop[k], 1e-6) << "frame " << f;
        EXPECT_NEAR(Force(*m.Joints[1], f)[k], ankleForce[k], 1e-3) << "frame " << f;
        EXPECT_NEAR(Moment(*m.Joints[1], f)[k], ankleMoment[k], 1e-3) << "frame " << f;
        EXPECT_NEAR(Force(*m.Joints[2], f)[k], kneeForce[k], 1e-3) << "frame " << f;
        EXPECT_NEAR(Moment(*m.Joints[2], f)[k], kneeMoment[k], 1e-3) << "frame " << f;
      }
    }
  }
}

namespace {

// A bar of 5 kg hanging from a pivot at its top marker, driven through theta(t) about the
// laboratory y axis; its centre of mass is d = 0.2 m below the pivot.
constexpr double kMass = 5, kD = 0.2, kIc = 0.05;
double Theta(double t) {
  return 0.6 * std::sin(kPi * t);
}
double ThetaDot(double t) {
  return 0.6 * kPi * std::cos(kPi * t);
}
double ThetaDdot(double t) {
  return -0.6 * kPi * kPi * std::sin(kPi * t);
}
const Vec kPivot{400, 0, 1500};

}  // namespace

TEST(InverseDynamics, DrivenPendulumMatchesTheAnalyticPendulum) {
  for (int dimension : {3, 2}) {
    SCOPED_TRACE(dimension == 3 ? "3-D" : "planar");
    constexpr int kFrames = 401;
    Trial trial(kFrames, 200, 3, dimension);
    trial.AddSegment(
        0,
        [](double t) {
          return kPivot - RotY(Theta(t)) * Vec{0, 0, kSegmentLength};
        },
        [](double t) { return RotY(Theta(t)); });
    TKelvraModel m;
    OneSegment(m, 10, 0.5);
    TModelBody* b = m.Bodies[0];
    b->Ixx = b->Iyy = kIc;
    b->Izz = 0.002;
    ASSERT_TRUE(m.ComputeSegmentModel(&trial.data, 0, kFrames, nullptr));
    // No external force at the free end (no analog data), then the pivot as the last joint.
    double delta[4] = {0, 0, 0, 0};
    ASSERT_TRUE(m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &trial.data, 1, 1, true, 0, 0,
                                 "", ""));
    ASSERT_TRUE(m.MakeLastJoint(0, 2, 0, "pivot", &trial.data));
    ASSERT_TRUE(m.InverseDynamics(&trial.data));
    const TModelJoint& pivot = *m.Joints[1];

    double worstForce = 0, worstMoment = 0;
    for (int f = 20; f < kFrames - 20; ++f) {
      const double t = trial.Time(f), th = Theta(t), w = ThetaDot(t), a = ThetaDdot(t);
      // Centre of mass c = pivot + d (-sin th, 0, -cos th), differentiated twice.
      const Vec acc{kD * (std::sin(th) * w * w - std::cos(th) * a), 0,
                    kD * (std::cos(th) * w * w + std::sin(th) * a)};
      // The bar pushes on the pivot with m g - m a; the pivot must drive it with
      // tau = I_O theta'' + m g d sin(theta) about +y, and the bar answers with -tau.
      const Vec force = Vec{0, 0, -kMass * kG} - kMass * acc;
      const double tau = (kIc + kMass * kD * kD) * a + kMass * kG * kD * std::sin(th);
      for (int k = 0; k < 3; ++k)
        worstForce = std::max(worstForce, std::fabs(Force(pivot, f)[k] - force[k]));
      worstMoment = std::max(worstMoment, std::fabs(Moment(pivot, f).y + tau));
      EXPECT_NEAR(Moment(pivot, f).x, 0, 1e-6);
      EXPECT_NEAR(Moment(pivot, f).z, 0, 1e-6);
    }
    // Peak values are about 60 N and 6 N.m; the derivatives of sampled data carry a small
    // smoothing error.
    EXPECT_LT(worstForce, 0.05);
    EXPECT_LT(worstMoment, 0.01);
  }
}

TEST(InverseDynamics, FreeFallingTumblingSegmentHasNoJointLoad) {
  constexpr int kFrames = 201;
  constexpr double kSpin = 2.0;  // rad/s about the segment's own x axis, a principal axis
  Trial trial(kFrames, 100, 3);
  auto turn = [](double t) { return RotX(kSpin * t); };
  // The centre of mass flies on a parabola under gravity (mm): marker 1 is placed from it.
  auto com = [](double t) {
    return Vec{100 + 800 * t, 200 - 300 * t, 2000 + 1500 * t - 0.5 * kG * 1000 * t * t};
  };
  trial.AddSegment(
      0,
      [&](double t) {
        return com(t) - turn(t) * Vec{0, 0, kSegmentLength / 2};
      },
      turn);
  TKelvraModel m;
  OneSegment(m, 70, 0.1);
  m.Bodies[0]->Ixx = m.Bodies[0]->Iyy = 0.1;
  m.Bodies[0]->Izz = 0.01;
  ASSERT_TRUE(m.ComputeSegmentModel(&trial.data, 0, kFrames, nullptr));
  double delta[4] = {0, 0, 0, 0};
  ASSERT_TRUE(
      m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &trial.data, 1, 1, true, 0, 0, "", ""));
  ASSERT_TRUE(m.MakeLastJoint(0, 2, 0, "end", &trial.data));
  ASSERT_TRUE(m.InverseDynamics(&trial.data));
  // The segment's own resultant is its weight, so nothing is left for the joint.
  const Matrix2D& resultant = *m.SegmentForces;
  for (int f = 20; f < kFrames - 20; ++f) {
    EXPECT_NEAR(resultant.Get(2, f), -7 * kG, 0.05) << f;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(Force(*m.Joints[1], f)[k], 0, 0.05) << f;
      EXPECT_NEAR(Moment(*m.Joints[1], f)[k], 0, 0.01) << f;
    }
  }
}

TEST(InverseDynamics, NodeGathersTwoContactsOnOneSegment) {
  // Two feet of a still segment, each with its own channels: 300 N at marker 1 and 200 N with a
  // forward push at marker 3 (100 mm along x). The node hands both to the top joint.
  constexpr int kFrames = 30;
  Trial trial(kFrames, 100, 3);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return Rot(); });
  trial.data.analogRate = 100;
  trial.data.analog = new Matrix2D(12, kFrames);
  const Vec F1{0, 0, 300}, F2{15, 0, 200};
  for (int s = 0; s < kFrames; ++s)
    for (int k = 0; k < 3; ++k) {
      trial.data.analog->Set(k, s, F1[k]);
      trial.data.analog->Set(6 + k, s, F2[k]);
    }
  TKelvraModel m;
  OneSegment(m, 70, 0.1);
  ASSERT_TRUE(m.ComputeSegmentModel(&trial.data, 0, kFrames, nullptr));
  const int second[8] = {6, 7, 8, 9, 10, 11, -1, -1};
  double delta[4] = {0, 0, 0, 0};
  ASSERT_TRUE(m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, false, &trial.data, 1, 1, true, -1, 0,
                               "", ""));
  ASSERT_TRUE(
      m.MakeFirstJoint(0, delta, second, 1, true, false, &trial.data, 3, 3, true, -3, 0, "", ""));
  const int both[] = {0, 1};
  ASSERT_TRUE(m.AddNode(0, both, 2));
  ASSERT_TRUE(m.MakeLastJoint(0, 2, 0, "top", &trial.data));
  ASSERT_TRUE(m.InverseDynamics(&trial.data));
  const Vec W{0, 0, -7 * kG};
  const Vec top{0, 0, 0.4}, foot2{0.1, 0, 0}, com{0, 0, 0.2};  // relative to marker 1 (m)
  const Vec load = F1 + F2 + W;
  const Vec moment = Cross(Vec{} - top, F1) + Cross(foot2 - top, F2) + Cross(com - top, W);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(Force(*m.Joints[3], 10)[k], load[k], 1e-6);
    EXPECT_NEAR(Moment(*m.Joints[3], 10)[k], moment[k], 1e-6);
  }
}

TEST(InverseDynamics, RefusesWithoutItsInputs) {
  Trial trial(10, 100, 3);
  TKelvraModel m;
  OneSegment(m, 70, 0.1);
  EXPECT_FALSE(m.InverseDynamics(&trial.data));  // no kinematics, no joints
  ASSERT_TRUE(m.ComputeSegmentModel(&trial.data, 0, 10, nullptr));
  EXPECT_FALSE(m.InverseDynamics(&trial.data));  // no joints
  EXPECT_FALSE(m.InverseDynamics(nullptr));
  // A last joint with nothing before it gets no results, and the pass still completes.
  ASSERT_TRUE(m.MakeLastJoint(0, 2, 0, "top", &trial.data));
  EXPECT_TRUE(m.InverseDynamics(&trial.data));
  EXPECT_EQ(m.Joints[0]->Force, nullptr);

  // A contact without a marker keeps its moment at its point of application.
  m.FreeJointResults();
  trial.data.analogRate = 100;
  trial.data.analog = new Matrix2D(6, 10);
  for (int s = 0; s < 10; ++s) trial.data.analog->Set(2, s, 100);
  const double delta[4] = {200, 0, 0, 0};
  ASSERT_TRUE(
      m.MakeFirstJoint(0, delta, kPlateChannels, 1, true, true, &trial.data, 0, 0, true, 0, 0, "", ""));
  EXPECT_EQ(m.Joints[0]->Position, -1);
  EXPECT_TRUE(m.InverseDynamics(&trial.data));
  EXPECT_NEAR(m.Joints[0]->Center->Get(0, 4), 0.2, 1e-12);
  EXPECT_EQ(m.Joints[0]->Moment->Get(1, 4), 0.0);
  EXPECT_EQ(m.Joints[0]->Force->Get(2, 4), 100.0);
  // The segment results need kinematics that match the model.
  m.SegmentCount = 2;
  EXPECT_EQ(m.ComputeSegmentForces(false), nullptr);
  EXPECT_EQ(m.ComputeSegmentMoments(false), nullptr);
}
