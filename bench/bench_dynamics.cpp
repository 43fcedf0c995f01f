// libs: model c3dfile
// Joint model and inverse dynamics throughput on a 7-segment leg model (pelvis, two thighs,
// shanks and feet) over 10,000 frames: the centre-of-rotation fit of the two hips and knees,
// and the Newton-Euler pass over the joint list with two plates. Reported as frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/geometry/Vector3D.h"
#include "model/KelvraModel.h"

namespace {

constexpr int kSegments = 7;
constexpr int kFrames = 10000;
constexpr double kRate = 100;

struct V {
  double x, y, z;
};
V Add(V a, V b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
// Row-major 3x3 rotation.
struct R {
  double m[9];
};
R Mul(const R& a, const R& b) {
  R r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i * 3 + j] += a.m[i * 3 + k] * b.m[k * 3 + j];
  return r;
}
V Apply(const R& a, V v) {
  return {a.m[0] * v.x + a.m[1] * v.y + a.m[2] * v.z, a.m[3] * v.x + a.m[4] * v.y + a.m[5] * v.z,
          a.m[6] * v.x + a.m[7] * v.y + a.m[8] * v.z};
}
R RotX(double a) {
  return {{1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}};
}
R RotZ(double a) {
  return {{std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1}};
}

// Segment s: parent, the hinge in the parent's axes (mm) and the swing amplitude about x.
struct Link {
  int parent;
  V hinge;
  double amplitude, phase;
};
const Link kLinks[kSegments] = {
    {-1, {0, 0, 0}, 0, 0},         // pelvis
    {0, {-100, 0, -50}, 0.5, 0},   // left thigh
    {1, {0, 0, -420}, 0.6, 0.5},   // left shank
    {2, {0, 0, -400}, 0.3, 1.0},   // left foot
    {0, {100, 0, -50}, 0.5, 3.1},  // right thigh
    {4, {0, 0, -420}, 0.6, 3.6},   // right shank
    {5, {0, 0, -400}, 0.3, 4.1},   // right foot
};

// Markers of a segment in its own axes: P1 at the hinge, P2 400 mm below, P3 100 mm along x.
const V kMarkers[3] = {{0, 0, 0}, {0, 0, -400}, {100, 0, 0}};

std::unique_ptr<TC3DData> MakeTrial() {
  auto trial = std::make_unique<TC3DData>();
  trial->dimension = 3;
  trial->pointRate = float(kRate);
  trial->points = new Matrix2D(3 * 3 * kSegments, kFrames);
  trial->SetDefaultPointLabels(3 * kSegments);
  trial->analogRate = float(2 * kRate);
  trial->analog = new Matrix2D(12, 2 * kFrames);
  const double corners[2][12] = {
      {-500, 600, 0, -500, 0, 0, 0, 0, 0, 0, 600, 0},
      {0, 600, 0, 0, 0, 0, 500, 0, 0, 500, 600, 0},
  };
  for (int p = 0; p < 2; ++p) {
    const int channels[6] = {6 * p + 1, 6 * p + 2, 6 * p + 3, 6 * p + 4, 6 * p + 5, 6 * p + 6};
    const TVector3D origin(0, 0, -40);
    trial->AddPlate(2, channels, corners[p], &origin);
  }
  for (int s = 0; s < 2 * kFrames; ++s) {
    const double t = s / (2 * kRate);
    for (int p = 0; p < 2; ++p) {
      trial->analog->Set(6 * p, s, 20 * std::sin(t + p));
      trial->analog->Set(6 * p + 2, s, 400 + 300 * std::sin(2 * t + 3 * p));
      trial->analog->Set(6 * p + 5, s, 1000 * std::cos(t));
    }
  }
  for (int f = 0; f < kFrames; ++f) {
    const double t = f / kRate;
    R turn[kSegments];
    V origin[kSegments];
    for (int s = 0; s < kSegments; ++s) {
      const Link& l = kLinks[s];
      if (l.parent < 0) {
        turn[s] = RotZ(0.2 * std::sin(0.5 * t));
        origin[s] = {1000 * t / 10, 0, 950 + 20 * std::sin(4 * t)};
      } else {
        turn[s] = Mul(turn[l.parent], RotX(l.amplitude * std::sin(2 * t + l.phase)));
        origin[s] = Add(origin[l.parent], Apply(turn[l.parent], l.hinge));
      }
      for (int k = 0; k < 3; ++k) {
        const V p = Add(origin[s], Apply(turn[s], kMarkers[k]));
        const int row = (3 * s + k) * 3;
        trial->points->Set(row, f, p.x);
        trial->points->Set(row + 1, f, p.y);
        trial->points->Set(row + 2, f, p.z);
      }
    }
  }
  return trial;
}

void SetUpModel(TKelvraModel& model, TC3DData* trial) {
  model.IsLabel = false;
  model.SegmentCount = kSegments;
  const double mass[kSegments] = {0.14, 0.1, 0.0465, 0.0145, 0.1, 0.0465, 0.0145};
  for (int s = 0; s < kSegments; ++s) {
    TModelBody* b = model.Bodies[s];
    b->P1 = 3 * s + 1, b->P2 = 3 * s + 2, b->P3 = 3 * s + 3;
    b->Mass = mass[s];
    b->Ixx = b->Iyy = 0.1, b->Izz = 0.01;
  }
  model.ComputeSegmentModel(trial, 0, kFrames, nullptr);
}

// The leg chains from each plate up to the pelvis, gathered by a node; joints at the hinge
// markers (P1 of the distal segment).
void BuildJoints(TKelvraModel& model, TC3DData* trial) {
  model.FreeJointResults();
  const int channels[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int hips[2];
  for (int leg = 0; leg < 2; ++leg) {
    const int foot = 3 + 3 * leg, shank = foot - 1, thigh = foot - 2;
    double delta[4] = {0, 0, 0, 0};
    model.MakeFirstJoint(leg + 1, delta, channels, 1, true, true, trial, 3 * foot + 2, 0, true, 0,
                         foot, "", "");
    model.MakeJoint(foot, shank, 3 * foot + 1, "ankle", 2, trial);
    model.MakeJoint(shank, thigh, 3 * shank + 1, "knee", 2, trial);
    model.MakeJoint(thigh, 0, 3 * thigh + 1, "hip", 2, trial);
    hips[leg] = model.JointCount - 1;
  }
  model.AddNode(0, hips, 2);
  model.MakeLastJoint(0, 1, 0, "trunk", trial);
}

void BM_CentreOfRotation(benchmark::State& state) {
  auto trial = MakeTrial();
  TKelvraModel model;
  SetUpModel(model, trial.get());
  model.Coupure = 6;
  Matrix2D centre(3, kFrames);
  for (auto _ : state) {
    // Both hips (fixed) and both knees (moving).
    model.ComputeJointKinematics(1, 0, trial->points, &centre, true, 3);
    model.ComputeJointKinematics(4, 0, trial->points, &centre, true, 3);
    model.ComputeJointKinematics(2, 1, trial->points, &centre, false, 3);
    model.ComputeJointKinematics(5, 4, trial->points, &centre, false, 3);
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CentreOfRotation)->Unit(benchmark::kMillisecond);

void BM_InverseDynamics(benchmark::State& state) {
  auto trial = MakeTrial();
  TKelvraModel model;
  SetUpModel(model, trial.get());
  for (auto _ : state) {
    // The pass changes the records in place, so each run starts from a fresh joint list, as the
    // model of a trial does.
    BuildJoints(model, trial.get());
    if (!model.InverseDynamics(trial.get())) state.SkipWithError("inverse dynamics failed");
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InverseDynamics)->Unit(benchmark::kMillisecond);

void BM_SegmentForcesAndMoments(benchmark::State& state) {
  auto trial = MakeTrial();
  TKelvraModel model;
  SetUpModel(model, trial.get());
  for (auto _ : state) {
    delete model.ComputeSegmentForces(false);
    delete model.ComputeSegmentMoments(false);
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SegmentForcesAndMoments)->Unit(benchmark::kMillisecond);

}  // namespace
