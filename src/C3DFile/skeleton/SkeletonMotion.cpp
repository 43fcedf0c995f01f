/*
 * Samples recorded joint motion at a requested time and turns a tree of joints into world
 * positions, which are then drawn or written as scene text. A time goes through NormalizeTime to a
 * fraction u, the channel's Evaluate finds the samples around u and blends them, and Update
 * carries position and accumulated rotation from parent to child. Joints refer to channels by
 * index, while the motion owns the channels and is passed in with each query. Update has to run
 * before Draw or WritePov, because both read the positions it stored.
 */
#include "C3DFile/skeleton/SkeletonMotion.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace {

constexpr double kPi = 3.141592653589793;

std::string NoSamplesText(const std::string& name, const char* kind, int sampleCount) {
  return "Creating \"" + name + "\" " + kind +
         " with no samples (# of samples = " + std::to_string(sampleCount) + ")";
}

// Where u falls among n evenly spread samples: sample k and the fraction t towards sample k + 1.
// u before the first sample (or not a number) gives the first, u past the last gives the last.
void Locate(int n, double u, int* k, double* t) {
  *k = 0;
  *t = 0.0;
  // A single sample leaves no interval to divide, so k and t keep their zeros.
  if (n <= 1) return;
  const double a = n - 1;
  const double position = a * u;
  // With n = 5 and u = 0.3 the position is 4 * 0.3 = 1.2, giving k = 1 and t = 0.2. The last
  // sample is returned with t = 0, so k + 1 is a valid index whenever t is not 0. A NaN fails both
  // comparisons and keeps the first sample.
  if (position >= a) {
    *k = n - 1;
  } else if (position >= 0.0) {
    *k = static_cast<int>(position);
    *t = position - *k;
  }
}

TQuaternion AxisTurn(double ax, double ay, double az, double degrees) {
  TQuaternion q;
  q.SetFromAxisAngle(ax, ay, az, degrees * kPi / 180.0);
  return q;
}

// Computes (a * b) * c. Quaternion products do not commute, so the argument order decides the
// resulting rotation.
TQuaternion Product(const TQuaternion& a, const TQuaternion& b, const TQuaternion& c) {
  TQuaternion ab, abc;
  a.Multiply(&ab, b);
  ab.Multiply(&abc, c);
  return abc;
}

}  // namespace

RotationalTriDOF::RotationalTriDOF(const std::string& name, int sampleCount, const double* xAngles,
                                   const double* yAngles, const double* zAngles, int order)
    : TriDOF(name, sampleCount), order(order) {
  // Checked before the resize, where a negative count would convert to a huge unsigned size. Each
  // angle array must hold at least sampleCount values.
  if (sampleCount <= 0)
    throw std::invalid_argument(NoSamplesText(name, "RotationalTriDOF", sampleCount));
  samples.resize(sampleCount);
  for (int i = 0; i < sampleCount; ++i) {
    const TQuaternion qx = AxisTurn(1, 0, 0, xAngles[i]);
    const TQuaternion qy = AxisTurn(0, 1, 0, yAngles[i]);
    const TQuaternion qz = AxisTurn(0, 0, 1, zAngles[i]);
    switch (order) {
      case kRotationXYZ:
        samples[i] = Product(qx, qy, qz);
        break;
      case kRotationXZY:
        samples[i] = Product(qx, qz, qy);
        break;
      case kRotationYZX:
        samples[i] = Product(qy, qz, qx);
        break;
      case kRotationYXZ:
        samples[i] = Product(qy, qx, qz);
        break;
      case kRotationZYX:
        samples[i] = Product(qz, qy, qx);
        break;
      // Takes kRotationZXY as well, which has no case of its own.
      default:
        samples[i] = Product(qz, qx, qy);
        break;
    }
  }
}

TQuaternion* RotationalTriDOF::Evaluate(TQuaternion* out, double u) const {
  int k;
  double t;
  Locate(sampleCount, u, &k, &t);
  // At the last sample t is 0, and interpolating there would read samples[k + 1] past the end.
  if (t == 0.0)
    *out = samples[k];
  else
    SlerpQuaternion(out, samples[k], samples[k + 1], t);
  return out;
}

TQuaternion* RotationalTriDOF::GetSample(TQuaternion* out, int index) const {
  if (index < 0 || index >= sampleCount)
    throw std::out_of_range(
        "Evaluating " + std::to_string(index) +
        "-th RotationDOF in recorded motion : size = " + std::to_string(sampleCount));
  *out = samples[index];
  return out;
}

TranslationalTriDOF::TranslationalTriDOF(const std::string& name, int sampleCount, const double* x,
                                         const double* y, const double* z)
    : TriDOF(name, sampleCount) {
  if (sampleCount <= 0)
    throw std::invalid_argument(NoSamplesText(name, "TranslationalTriDOF", sampleCount));
  samples.resize(sampleCount);
  for (int i = 0; i < sampleCount; ++i) samples[i].Set(x[i], y[i], z[i]);
}

TVector3D* TranslationalTriDOF::Evaluate(TVector3D* out, double u) const {
  int k;
  double t;
  Locate(sampleCount, u, &k, &t);
  if (t == 0.0) {
    *out = samples[k];
  } else {
    const TVector3D& a = samples[k];
    const TVector3D& b = samples[k + 1];
    // With t = 0.25, a.x = 2 and b.x = 6, x becomes 0.75 * 2 + 0.25 * 6 = 3.
    out->Set((1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z);
  }
  return out;
}

RecordedMotion::RecordedMotion(const std::string& name, double duration,
                               std::vector<std::unique_ptr<TriDOF>> channels)
    : Motion(name, duration), channels(std::move(channels)) {}

double RecordedMotion::NormalizeTime(double time) const {
  // Written as a negated comparison so that a NaN duration also ends here; a plain "less than
  // 1e-8" test would let it through.
  if (!(std::abs(duration) >= 1e-8)) return 0.0;
  const double u = time / duration;
  // The motion holds its last pose rather than looping: with a duration of 2, time 0.5 gives 0.25,
  // while time 3 gives 1.5 and is cut to 1.
  if (u >= 1.0) return 1.0;
  if (u > 0.0) return u;
  return 0.0;
}

void RecordedMotion::CheckChannel(int channel) const {
  if (channel < 0 || channel >= GetChannelCount())
    throw std::out_of_range("Evaluating " + std::to_string(channel) +
                            "-th triDOF in recorded motion " + name + " with " +
                            std::to_string(GetChannelCount()) + " triDOFs.");
}

TVector3D* RecordedMotion::GetTranslation(TVector3D* out, int channel, double u) const {
  CheckChannel(channel);
  const auto* dof = dynamic_cast<const TranslationalTriDOF*>(channels[channel].get());
  // The cast yields null for a rotation channel and for an empty pointer alike, so both end in
  // this exception.
  if (!dof)
    throw std::invalid_argument("Channel " + std::to_string(channel) + " of recorded motion " +
                                name + " is not a translation.");
  return dof->Evaluate(out, u);
}

TQuaternion* RecordedMotion::GetRotation(TQuaternion* out, int channel, double u) const {
  CheckChannel(channel);
  const auto* dof = dynamic_cast<const RotationalTriDOF*>(channels[channel].get());
  if (!dof)
    throw std::invalid_argument("Channel " + std::to_string(channel) + " of recorded motion " +
                                name + " is not a rotation.");
  return dof->Evaluate(out, u);
}

TriDOF* RecordedMotion::GetChannel(int index) const {
  // The cast turns a negative index into a very large one, so a single comparison rejects both
  // ends. The motion keeps ownership of the returned channel.
  if (static_cast<unsigned>(index) >= channels.size()) return nullptr;
  return channels[index].get();
}

Joint::Joint(const std::string& name, const TVector3D& offset, const TQuaternion& restRotation,
             int translationChannel, int rotationChannel)
    : name(name),
      offset(offset),
      restRotation(restRotation),
      translationChannel(translationChannel),
      rotationChannel(rotationChannel) {}

// Deletion recurses through each child's own destructor, so children must come from new and must
// not be deleted separately while still listed here.
Joint::~Joint() {
  for (Joint* child : children) delete child;
}

// The child must not be null or already belong to another joint: the former parent's list is not
// updated, and both parents would delete it.
void Joint::AddChild(Joint* child) {
  children.push_back(child);
  child->parent = this;
}

// Without a motion a joint stands in its rest pose.
TVector3D* Joint::GetTranslation(TVector3D* out, const RecordedMotion* motion, double time) const {
  if (translationChannel == -1 || !motion) {
    *out = offset;
    return out;
  }
  // The channel's value replaces the offset; it is not added to it.
  return motion->GetTranslation(out, translationChannel, motion->NormalizeTime(time));
}

TQuaternion* Joint::GetRotation(TQuaternion* out, const RecordedMotion* motion, double time) const {
  if (rotationChannel == -1 || !motion) {
    *out = restRotation;
    return out;
  }
  return motion->GetRotation(out, rotationChannel, motion->NormalizeTime(time));
}

void Joint::Update(const RecordedMotion* motion, double time, const TVector3D& parentPosition,
                   const TQuaternion& parentRotation) {
  TVector3D local;
  GetTranslation(&local, motion, time);
  TQuaternion rotation;
  GetRotation(&rotation, motion, time);
  // The translation is given in the parent's frame, so it is rotated before the parent's position
  // is added. The joint's own rotation is left out here, as it moves only the descendants.
  RotateByQuaternion(&local, parentRotation);
  local.Plus(&position, parentPosition);
  TQuaternion accumulated;
  // The parent's rotation is the left factor, which applies the joint's own rotation within the
  // frame it inherits.
  parentRotation.Multiply(&accumulated, rotation);
  for (Joint* child : children) child->Update(motion, time, position, accumulated);
}

bool Joint::HasBone() const {
  if (!parent) return false;
  const double dx = position.x - parent->position.x;
  const double dy = position.y - parent->position.y;
  const double dz = position.z - parent->position.z;
  // The threshold is on the squared distance, so it corresponds to a distance of 1e-4.
  return dx * dx + dy * dy + dz * dz >= 1e-8;
}

void Joint::Draw() {
  if (HasBone()) DrawBone(parent->position, position);
  DrawJoint(position);
  for (Joint* child : children) child->Draw();
}

void Joint::WritePov(std::ostream& out) const {
  if (HasBone()) {
    const TVector3D& p = parent->position;
    out << "cylinder { <" << p.x << ", " << p.y << ", " << p.z << ">, <" << position.x << ", "
        << position.y << ", " << position.z << ">, th, 1 }\n";
    // A joint standing apart from its parent gets a sphere only if it has children; a leaf gets
    // just its cylinder, and the root gets neither.
    if (!children.empty())
      out << "sphere { <" << position.x << ", " << position.y << ", " << position.z
          << ">, th, jnt }\n";
  }
  for (const Joint* child : children) child->WritePov(out);
}
