// Curves of the model checked against motions whose answer is known in closed
// form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "C3DFile/geometry/Matrix2D.h"
#include "SyntheticTrial.h"
#include "model/KelvraModel.h"

using namespace synthetic;

namespace {

// At 100 frames a second, 201 frames cover 0 to 2 s, and frame f is at time f / 100.
constexpr int kFrames = 201;
constexpr double kRate = 100;

using Result = std::unique_ptr<Matrix2D>;

// Caller-owned buffers for the title and row labels that the getters write. The labels array
// points into the same object, so a copied Texts would still point at the original's rows.
struct Texts {
  char title[256] = "";
  char label[4][256] = {"", "", "", ""};
  char* labels[4] = {label[0], label[1], label[2], label[3]};
};

// A model over the first `segments` three-marker segments of a trial, by marker
// numbers.
void Prepare(TKelvraModel& m, int segments) {
  // Without this the segments would be tied to markers by name and not by number.
  m.IsLabel = false;
  m.SegmentCount = segments;
  // Segment s starts at marker 3 * s, so segment 1 uses markers 3 to 5, matching the first index
  // given to AddSegment.
  for (int s = 0; s < segments; ++s) UseMarkers(m, s, 3 * s);
}

}  // namespace

TEST(LinearKinematics, PositionVelocityAccelerationAndMassTerms) {
  Trial trial(kFrames, kRate, 3);
  trial.AddSegment(
      0,
      [](double t) {
        return kBase + Vec{200 * t, 80 * std::sin(kPi * t), 150 * t * t};
      },
      [](double) { return RotX(0.2); });
  TKelvraModel m;
  Prepare(m, 1);
  Compute(m, trial);
  Texts p, v, a;
  // The second argument picks position, velocity or acceleration. The third is 0 for the plain
  // quantity, 1 to multiply by mass and 2 for energy. The caller owns the returned matrix, which
  // Result deletes.
  Result pos(m.GetSegmentLinearKinematics(0, 0, 0, p.title, p.labels, nullptr));
  Result vel(m.GetSegmentLinearKinematics(0, 1, 0, v.title, v.labels, nullptr));
  Result acc(m.GetSegmentLinearKinematics(0, 2, 0, a.title, a.labels, nullptr));
  ASSERT_TRUE(pos && vel && acc);
  EXPECT_STREQ(v.title, "Body #0 - Velocity (m/s) ");
  EXPECT_STREQ(v.label[3], "| V |");
  EXPECT_STREQ(a.title, "Body #0 - Acceleration (m/s/s) ");
  // The segment's centre lies 200 mm along its own Z axis, tilted by 0.2 rad. The tilt is
  // constant, so the offset changes the position but adds nothing to velocity or acceleration.
  const Vec offset = RotX(0.2) * Vec{0, 0, 200};
  // The derivatives are numerical, so ten frames at each end are left out and the tolerances apply
  // to the interior only.
  for (int f = 10; f < kFrames - 10; ++f) {
    const double t = f / kRate;
    // The trial is in millimetres and the results are in metres, hence the factor 1 / 1000.
    const Vec c =
        (1 / 1000.0) * (kBase + offset + Vec{200 * t, 80 * std::sin(kPi * t), 150 * t * t});
    // These are the exact derivatives of the motion in metres: 200 t mm gives 0.2 m/s, and 150 t^2
    // mm gives 0.3 t m/s and a constant 0.3 m/s/s.
    const Vec dv{0.2, 0.08 * kPi * std::cos(kPi * t), 0.3 * t};
    const Vec da{0, -0.08 * kPi * kPi * std::sin(kPi * t), 0.3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(pos->Get(i, f), c[i], 1e-12);
      EXPECT_NEAR(vel->Get(i, f), dv[i], 1e-3) << "frame " << f;
      EXPECT_NEAR(acc->Get(i, f), da[i], 5e-3) << "frame " << f;
    }
    // Row 3 of a vector result holds its length.
    EXPECT_NEAR(vel->Get(3, f), std::sqrt(dv.x * dv.x + dv.y * dv.y + dv.z * dv.z), 1e-3);
  }

  // Mass terms with the segment's 7 kg, at one frame.
  const int f = 100;
  Texts q, e, F;
  // The mass factor turns velocity into momentum and acceleration into force. The 7 kg are the
  // default fraction 0.1 of the default 70 kg.
  Result momentum(m.GetSegmentLinearKinematics(0, 1, 1, q.title, q.labels, nullptr));
  Result energy(m.GetSegmentLinearKinematics(0, 1, 2, e.title, e.labels, nullptr));
  Result force(m.GetSegmentLinearKinematics(0, 2, 1, F.title, F.labels, nullptr));
  EXPECT_STREQ(q.title, "Body #0 - Momentum  ");
  EXPECT_STREQ(e.label[3], "Ek");
  EXPECT_STREQ(F.title, "Body #0 - Force (N) ");
  double ek = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(momentum->Get(i, f), 7 * vel->Get(i, f), 1e-12);
    EXPECT_NEAR(force->Get(i, f), 7 * acc->Get(i, f), 1e-12);
    EXPECT_NEAR(energy->Get(i, f), 0.5 * 7 * vel->Get(i, f) * vel->Get(i, f), 1e-12);
    ek += energy->Get(i, f);
  }
  // For energy, row 3 is the sum of the three axis shares, not the length of a vector.
  EXPECT_NEAR(energy->Get(3, f), ek, 1e-12);

  // Potential energy |g| m z and the energy summary.
  Result ep(m.GetSegmentPotentialEnergy(0, nullptr));
  // The model stores gravity as -9.805 but the energy uses its magnitude, so it grows with height
  // z.
  EXPECT_NEAR(ep->Get(0, f), 9.805 * 7 * pos->Get(2, f), 1e-9);
  Texts s;
  Result total(m.GetSegmentEnergies(0, s.title, s.labels, nullptr));
  ASSERT_TRUE(total);
  EXPECT_STREQ(s.title, "Total Energies");
  EXPECT_STREQ(s.label[1], "E rot");
  // Row 0 is the translational kinetic energy, row 1 the rotational and row 3 the potential
  // energy.
  EXPECT_NEAR(total->Get(0, f), ek, 1e-12);
  EXPECT_NEAR(total->Get(1, f), 0, 1e-9) << "no rotation";
  EXPECT_NEAR(total->Get(3, f), ep->Get(0, f), 1e-12);

  // A reference moves the origin, then turns the axes.
  TReferenceFrame ref{{pos->Get(0, f), pos->Get(1, f), pos->Get(2, f)}, {0, 0, kPi / 2}};
  Result local(m.GetSegmentLinearKinematics(0, 0, 0, nullptr, nullptr, &ref));
  // The reference origin is the centre at frame f, so this frame maps to zero whatever the turn.
  // That holds only if the origin is subtracted before the axes are turned.
  EXPECT_NEAR(local->Get(0, f), 0, 1e-12);
  EXPECT_NEAR(local->Get(2, f), 0, 1e-12);
  // One frame later the centre has moved by d; Rz(pi/2) turns (dx, dy) into
  // (-dy, dx).
  const double dx = pos->Get(0, f + 1) - pos->Get(0, f), dy = pos->Get(1, f + 1) - pos->Get(1, f);
  // Here dx = 0.002 m and dy is about -0.0025 m, so the local step is about (0.0025, 0.002).
  EXPECT_NEAR(local->Get(0, f + 1), -dy, 1e-12);
  EXPECT_NEAR(local->Get(1, f + 1), dx, 1e-12);
}

namespace {

// A segment turning about the vertical while it rolls about its own axis X:
// R(t) = Rz(W t) Ry(B) Rx(G t). Its angular velocity in laboratory axes is
// W ez + Rz(W t) Ry(B) (G, 0, 0), and its angular acceleration W ez x Rz(W t)
// Ry(B) (G, 0, 0).
constexpr double kW = 1.0, kB = 0.3, kG = 0.5;
// The factors apply from right to left: roll about the body's X, then the fixed tilt, then the
// turn about the vertical.
Rot Tumble(double t) {
  return RotZ(kW * t) * RotY(kB) * RotX(kG * t);
}
// RotX leaves its own axis in place, so the roll rate vector passes only through RotY and RotZ on
// its way to laboratory axes.
Vec Roll(double t) {
  return RotZ(kW * t) * (RotY(kB) * Vec{kG, 0, 0});
}
// Angular velocities add as vectors once both are in laboratory axes.
Vec Omega(double t) {
  return Vec{0, 0, kW} + Roll(t);
}
// The vertical rate is constant and the roll vector has a fixed length and turns with it, so its
// derivative is just the cross product.
Vec OmegaDot(double t) {
  return Cross(Vec{0, 0, kW}, Roll(t));
}

}  // namespace

TEST(AngularKinematics, TumblingSegmentInLaboratoryAxes) {
  Trial trial(kFrames, kRate, 3);
  trial.AddSegment(
      0, [](double) { return kBase; }, Tumble);
  TKelvraModel m;
  Prepare(m, 1);
  // Three different inertias matter here: with equal ones the term w x Iw would vanish, and a
  // mix-up of axes would go unnoticed.
  const double I[3] = {0.1, 0.2, 0.05};
  // The inertias have to be in place before the results are read; the expected values below use
  // them as they stand, in kg.m^2.
  m.Bodies[0]->Ixx = I[0], m.Bodies[0]->Iyy = I[1], m.Bodies[0]->Izz = I[2];
  Compute(m, trial);
  Texts w, wd, tq, lm, er;
  // The arguments after the segment combine as in the linear case: order 1 with extra 1 is angular
  // momentum, order 2 with extra 1 is torque, and order 1 with extra 2 is energy.
  Result vel(m.GetSegmentAngularKinematics(0, 1, 0, w.title, w.labels));
  Result acc(m.GetSegmentAngularKinematics(0, 2, 0, wd.title, wd.labels));
  Result torque(m.GetSegmentAngularKinematics(0, 2, 1, tq.title, tq.labels));
  Result momentum(m.GetSegmentAngularKinematics(0, 1, 1, lm.title, lm.labels));
  Result energy(m.GetSegmentAngularKinematics(0, 1, 2, er.title, er.labels));
  ASSERT_TRUE(vel && acc && torque && momentum && energy);
  EXPECT_STREQ(w.title, "Body #0 - [Omega] Angular Velocity (Deg/s)");
  EXPECT_STREQ(w.label[0], "Omega x");
  EXPECT_STREQ(wd.title, "Body #0 - [Omega'] Angular Acceleration (Deg/s/s)");
  EXPECT_STREQ(tq.title, "Body #0 - Torque (N.m)");
  EXPECT_STREQ(lm.label[0], "Qr x");
  EXPECT_STREQ(er.title, "Body #0 - Angular Kinematic Energy");

  for (int f = 15; f < kFrames - 15; f += 5) {
    const double t = f / kRate;
    const Rot R = Tumble(t);
    const Vec wl = Omega(t), al = OmegaDot(t);
    // Body axes: w_b = R^T w, dw_b/dt = R^T dw/dt; Euler's equations there,
    // back to the lab.
    const Vec wb = Transpose(R) * wl, ab = Transpose(R) * al;
    // Multiplying axis by axis is valid only in body axes, where the inertia is diagonal and
    // constant.
    const Vec Iw{I[0] * wb.x, I[1] * wb.y, I[2] * wb.z};
    // The cross product is the gyroscopic part of the torque. It remains even when the angular
    // acceleration is zero.
    const Vec Mb = Vec{I[0] * ab.x, I[1] * ab.y, I[2] * ab.z} + Cross(wb, Iw);
    const Vec M = R * Mb, L = R * Iw;
    for (int i = 0; i < 3; ++i) {
      // Velocity and acceleration come out in degrees because Degre is on by default. Torque,
      // momentum and energy must still be formed from radians.
      EXPECT_NEAR(vel->Get(i, f), wl[i] * kDeg, 0.05) << "frame " << f << " axis " << i;
      EXPECT_NEAR(acc->Get(i, f), al[i] * kDeg, 0.1) << "frame " << f << " axis " << i;
      EXPECT_NEAR(torque->Get(i, f), M[i], 1e-3) << "SI units: frame " << f << " axis " << i;
      EXPECT_NEAR(momentum->Get(i, f), L[i], 1e-3);
      EXPECT_NEAR(energy->Get(i, f), 0.5 * I[i] * wb[i] * wb[i], 1e-3) << "per body axis";
    }
    EXPECT_NEAR(vel->Get(3, f), std::sqrt(wl.x * wl.x + wl.y * wl.y + wl.z * wl.z) * kDeg, 0.05);
    // The total energy is the same in any axes, although its three shares belong to the body's
    // own.
    EXPECT_NEAR(energy->Get(3, f), 0.5 * (wb.x * Iw.x + wb.y * Iw.y + wb.z * Iw.z), 1e-3);
  }
}

TEST(AngularKinematics, CardanRatesAndConstantOrientation) {
  Trial trial(kFrames, kRate, 6);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double t) { return RotX(0.4 * t); });
  trial.AddSegment(
      3, [](double) { return kBase; }, [](double) { return RotY(0.4) * RotZ(1); });
  TKelvraModel m;
  Prepare(m, 2);
  // With Degre off, titles and values switch to radians.
  m.Degre = false;
  Compute(m, trial);
  Texts c;
  // Order -1 asks for the rates of the Cardan angles instead of the angular velocity vector.
  // Segment 0 turns about X alone, so only the first rate differs from zero.
  Result rates(m.GetSegmentAngularKinematics(0, -1, 2, c.title, c.labels));
  ASSERT_TRUE(rates);
  EXPECT_STREQ(c.title, "Body #0 - [R'] Angular Velocity (Rad/s)");
  EXPECT_STREQ(c.label[0], "Rx'");
  EXPECT_NEAR(rates->Get(0, 100), 0.4, 1e-6) << "extra is ignored in the Cardan form";
  EXPECT_NEAR(rates->Get(1, 100), 0.0, 1e-9);
  Result still(m.GetSegmentAngularKinematics(1, 2, 1, nullptr, nullptr));
  Result stillEnergy(m.GetSegmentAngularKinematics(1, 1, 2, nullptr, nullptr));
  // Segment 1 is turned but does not move, so its torque and its rotational energy are zero in all
  // four rows.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(still->Get(i, 100), 0.0, 1e-9);
    EXPECT_NEAR(stillEnergy->Get(i, 100), 0.0, 1e-12);
  }
  Texts p;
  Result angles(m.GetSegmentAngularKinematics(0, 0, 0, p.title, p.labels));
  EXPECT_STREQ(p.title, "Body #0 - Angular Position (Rad)");
  // Frame 150 is at 1.5 s, and 0.4 * 1.5 = 0.6 rad.
  EXPECT_NEAR(angles->Get(0, 150), 0.6, 1e-9);
}

TEST(ResultQuantities, GettersRefuseUntilComputedAndOutOfRange) {
  Trial trial(20, kRate, 6);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return Rot(); });
  trial.AddSegment(
      3, [](double) { return kBase; }, [](double) { return Rot(); });
  TKelvraModel m;
  Prepare(m, 2);
  TReferenceFrame ref{{0, 0, 0}, {0, 0, 0}};
  // Deletes whatever comes back, so a matrix returned by mistake fails the check without leaking
  // as well.
  auto none = [&](Matrix2D* r, const char* what) {
    EXPECT_EQ(r, nullptr) << what;
    delete r;
  };
  // The segments are defined at this point, but Compute has not run.
  none(m.GetSegmentLinearKinematics(0, 0, 0, nullptr, nullptr, nullptr), "not computed");
  none(m.GetRelativeEulerAngles(0, 1, nullptr, nullptr, 0, 0, nullptr), "not computed");
  none(m.GetSegmentForce(0, nullptr, nullptr, nullptr), "no forces");
  Compute(m, trial);
  // With two segments, index 2 stands for the whole body and index 3 is the first invalid one. The
  // whole body has no orientation, so the angular getters already refuse index 2.
  none(m.GetSegmentLinearKinematics(3, 0, 0, nullptr, nullptr, nullptr), "beyond the body");
  none(m.GetSegmentLinearKinematics(-1, 0, 0, nullptr, nullptr, nullptr), "negative");
  none(m.GetSegmentAngularKinematics(2, 1, 0, nullptr, nullptr), "whole body has no rotation");
  none(m.GetSegmentAngleAxis(2), "whole body");
  none(m.GetSegmentQuaternion(-5), "negative");
  none(m.GetSegmentPotentialEnergy(3, nullptr), "beyond the body");
  none(m.GetJointAngles(0, 2, nullptr, nullptr, 0, true, nullptr), "B out of range");
  none(m.GetRelativeAngleAxis(5, 0, nullptr, nullptr, &ref), "A out of range");
  none(m.GetRelativeLinearKinematics(-1, 0, nullptr, nullptr, 0), "negative reference");
  none(m.GetRelativeLinearKinematics(0, 2, nullptr, nullptr, 0), "B out of range");
  none(m.GetJointAxis(trial.data.points, 0, 1, 3, 4), "type 4");
  none(m.GetJointAxis(trial.data.points, 0, 9, 3, 2), "B out of range");
  none(m.GetJointForce(0), "no joints computed");
  m.JointsComputed = true;
  none(m.GetJointForce(-1), "negative joint");
  // The flag alone is not enough: JointCount is still 0, so joint 0 is out of range.
  none(m.GetJointForce(0), "joint beyond JointCount");

  // Nine rows are three for each of the two segments and three for the whole body.
  m.SegmentForces = new Matrix2D(9, 20);
  m.SegmentMoments = new Matrix2D(9, 20);
  // Row 7 is the whole body's y component, 3 * 2 + 1. It comes back in row 1 of the result, and as
  // the only nonzero component it also equals the length in row 3.
  m.SegmentForces->Set(7, 4, 12.5);
  Texts t;
  Result body(m.GetSegmentForce(2, t.title, t.labels, nullptr));
  ASSERT_TRUE(body);
  EXPECT_STREQ(t.title, "CoM - Force (N)");
  EXPECT_STREQ(t.label[3], "| F |");
  EXPECT_EQ(body->Get(1, 4), 12.5);
  EXPECT_EQ(body->Get(3, 4), 12.5);
  // The moment table has the same nine rows, yet a whole-body moment is still refused.
  none(m.GetSegmentMoment(2, nullptr, nullptr, nullptr), "no whole-body moment");

  // The tables were sized for two segments, so with a count of one they no longer fit the model
  // and are refused even for the valid index 0.
  m.SegmentCount = 1;  // the model changed after the computation
  none(m.GetSegmentLinearKinematics(0, 0, 0, nullptr, nullptr, nullptr), "stale kinematics");
  none(m.GetSegmentForce(0, nullptr, nullptr, nullptr), "stale forces");
}

TEST(JointResults, PowersFromForcesMomentsAndMotion) {
  Trial trial(kFrames, kRate, 6);
  trial.AddSegment(
      0, [](double) { return kBase; }, [](double) { return RotZ(0.3); });
  trial.AddSegment(
      3, [](double) { return kBase; }, [](double t) { return RotZ(0.8 * t); });
  TKelvraModel m;
  Prepare(m, 2);
  Compute(m, trial);
  // The joint is filled in by hand instead of being computed, so the expected powers follow from
  // the numbers below.
  m.JointCount = 2;
  m.JointsComputed = true;
  TModelJoint* knee = m.Joints[0];
  // The distal segment turns at 0.8 rad/s about z and the proximal one stands still, which makes
  // the relative rate 0.8 rad/s.
  knee->Distal = 1;
  knee->Proximal = 0;
  knee->Center = new Matrix2D(3, kFrames);
  knee->Force = new Matrix2D(3, kFrames);
  knee->Moment = new Matrix2D(3, kFrames);
  for (int f = 0; f < kFrames; ++f) {
    const double t = f / kRate;
    // Joint centres are already in metres, unlike the markers of the trial.
    knee->Center->Set(0, f, 0.5 + 0.3 * t);  // 0.3 m/s along x
    knee->Center->Set(2, f, 1.0 - 0.1 * t);  // -0.1 m/s along z
    knee->Force->Set(0, f, 20);
    knee->Force->Set(2, f, -50);
    knee->Moment->Set(2, f, 2.0);
  }
  Result v(m.GetJointLinearKinematics(0, 1));
  Result power(m.GetJointPower(0));
  Result muscular(m.GetMuscularPower(0));
  ASSERT_TRUE(v && power && muscular);
  EXPECT_NEAR(v->Get(0, 100), 0.3, 1e-9);
  EXPECT_NEAR(power->Get(0, 100), 20 * 0.3, 1e-9);
  EXPECT_NEAR(power->Get(2, 100), -50 * -0.1, 1e-9);
  // Row 3 of a power is the sum over the axes, 6 + 5 = 11 W; a vector length would give about 7.8.
  EXPECT_NEAR(power->Get(3, 100), 6 + 5, 1e-9);
  // 2 N.m about z times the relative rate 0.8 rad/s: 1.6 W, whatever unit the
  // angles are shown in.
  EXPECT_NEAR(muscular->Get(2, 100), 1.6, 1e-6);
  EXPECT_NEAR(muscular->Get(3, 100), 1.6, 1e-6);
  Result force(m.GetJointForce(0));
  // For the force, row 3 is again the length: the square root of 2900, about 53.85 N.
  EXPECT_NEAR(force->Get(3, 7), std::sqrt(20 * 20 + 50 * 50), 1e-12);

  // Joint angles kept in the orientation table (rows 8-10) and their rate.
  knee->Axis = new Matrix2D(11, kFrames);
  // The table holds radians: at frame 100 the first angle is 0.4 rad, which the getter returns as
  // about 22.9 degrees.
  for (int f = 0; f < kFrames; ++f) knee->Axis->Set(8, f, 0.4 * f / kRate);
  Result angle(m.GetJointAngularKinematics(0, 0));
  Result rate(m.GetJointAngularKinematics(0, 1));
  ASSERT_TRUE(angle && rate);
  EXPECT_NEAR(angle->Get(0, 100), 0.4 * kDeg, 1e-9);
  EXPECT_NEAR(rate->Get(0, 100), 0.4 * kDeg, 1e-6);
  EXPECT_NEAR(rate->Get(3, 100), 0.4 * kDeg, 1e-6);

  // Distal keeps its default of -1. Power is refused although a centre and a force are present.
  TModelJoint* contact = m.Joints[1];  // no distal segment
  contact->Proximal = 1;
  contact->Center = new Matrix2D(3, kFrames);
  contact->Force = new Matrix2D(3, kFrames);
  EXPECT_EQ(m.GetJointPower(1), nullptr);
}
