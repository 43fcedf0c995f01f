// An animated skeleton as a BVH file describes it: a tree of joints (name, offset from the
// parent, channel indices) and a recorded motion of sampled three-degree-of-freedom channels
// that yields, for a channel and a normalised time u in [0, 1], a translation or a rotation.
//
// Rotation channels keep the BVH convention: the angles of a sample are applied in the order in
// which the file lists them, each about the axis as already moved by the ones before (the first
// factor of the quaternion product is the first listed channel).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"

// Orders of the three rotation channels of a joint, as listed in the file.
enum TRotationOrder {
  kRotationXYZ = 0,
  kRotationXZY = 1,
  kRotationYZX = 2,
  kRotationYXZ = 3,
  kRotationZXY = 4,
  kRotationZYX = 5,
};

// A sampled channel of three degrees of freedom; samples are spread evenly over u in [0, 1]:
// sample k sits at u = k / (sampleCount - 1).
class TriDOF {
 public:
  TriDOF(const std::string& name, int sampleCount) : name(name), sampleCount(sampleCount) {}
  virtual ~TriDOF() = default;
  TriDOF(const TriDOF&) = delete;
  TriDOF& operator=(const TriDOF&) = delete;

  std::string name;  // the joint's name followed by ".position" or ".rotation"
  int sampleCount;
};

class RotationalTriDOF : public TriDOF {
 public:
  // Angles in degrees; sample i is the product of the rotations about X, Y and Z taken in the
  // given order (TRotationOrder; any other code is Z X Y). Throws std::invalid_argument when
  // sampleCount is not positive.
  RotationalTriDOF(const std::string& name, int sampleCount, const double* xAngles,
                   const double* yAngles, const double* zAngles, int order);

  // Spherical interpolation between the two samples around u; u outside [0, 1] gives the first
  // or the last sample.
  virtual TQuaternion* Evaluate(TQuaternion* out, double u) const;
  // Throws std::out_of_range for an index outside 0 .. sampleCount - 1.
  virtual TQuaternion* GetSample(TQuaternion* out, int index) const;

  int order;
  std::vector<TQuaternion> samples;
};

class TranslationalTriDOF : public TriDOF {
 public:
  // Sample i = (x[i], y[i], z[i]). Throws std::invalid_argument when sampleCount is not positive.
  TranslationalTriDOF(const std::string& name, int sampleCount, const double* x, const double* y,
                      const double* z);

  // Linear interpolation between the two samples around u; u outside [0, 1] gives the first or
  // the last sample.
  virtual TVector3D* Evaluate(TVector3D* out, double u) const;

  std::vector<TVector3D> samples;
};

class Motion {
 public:
  Motion(const std::string& name, double duration) : name(name), duration(duration) {}
  virtual ~Motion() = default;
  virtual TVector3D* GetTranslation(TVector3D* out, int channel, double u) const = 0;
  virtual TQuaternion* GetRotation(TQuaternion* out, int channel, double u) const = 0;

  std::string name;
  double duration;  // seconds
};

class RecordedMotion : public Motion {
 public:
  RecordedMotion(const std::string& name, double duration,
                 std::vector<std::unique_ptr<TriDOF>> channels);

  // time / duration clamped to [0, 1]; 0 for a motion of (nearly) no duration.
  double NormalizeTime(double time) const;

  // The channel evaluated at u. Throws std::out_of_range for a channel outside the motion, and
  // std::invalid_argument when the channel is not of the kind asked for.
  TVector3D* GetTranslation(TVector3D* out, int channel, double u) const override;
  TQuaternion* GetRotation(TQuaternion* out, int channel, double u) const override;

  // The channel, or null for an index outside the motion.
  TriDOF* GetChannel(int index) const;
  int GetChannelCount() const { return static_cast<int>(channels.size()); }

 private:
  void CheckChannel(int channel) const;

  std::vector<std::unique_ptr<TriDOF>> channels;
};

class Joint {
 public:
  Joint(const std::string& name, const TVector3D& offset, const TQuaternion& restRotation,
        int translationChannel, int rotationChannel);
  virtual ~Joint();  // deletes the subtree
  Joint(const Joint&) = delete;
  Joint& operator=(const Joint&) = delete;

  // Takes ownership of child and makes this its parent.
  void AddChild(Joint* child);
  int GetChildCount() const { return static_cast<int>(children.size()); }
  Joint* GetChild(int index) const { return children[index]; }

  // The translation channel at the time, or the offset for a joint without one.
  TVector3D* GetTranslation(TVector3D* out, const RecordedMotion* motion, double time) const;
  // The rotation channel at the time, or the rest rotation for a joint without one.
  TQuaternion* GetRotation(TQuaternion* out, const RecordedMotion* motion, double time) const;

  // Forward kinematics: the world position of this joint and of its subtree at the time, given
  // the parent's world position and accumulated rotation (the origin and the identity for the
  // root). A joint's position is its translation rotated by the parent's accumulated rotation
  // and added to the parent's position; the rotation passed down includes the joint's own.
  void Update(const RecordedMotion* motion, double time, const TVector3D& parentPosition,
              const TQuaternion& parentRotation);

  // Drawing hooks: a bone from the parent to every joint that does not coincide with it, and a
  // mark at every joint, for the whole subtree.
  virtual void Draw();
  // The bones of the subtree as cylinders of radius th and inner joints as spheres of radius th
  // with the texture jnt, in a scene-description text (th and jnt are declared by the scene).
  virtual void WritePov(std::ostream& out) const;
  virtual void DrawBone(const TVector3D& /*from*/, const TVector3D& /*to*/) {}
  virtual void DrawJoint(const TVector3D& /*at*/) {}

  std::string name;
  Joint* parent = nullptr;
  std::vector<Joint*> children;  // owned
  TVector3D position;            // world position left by the last Update
  TVector3D offset;              // in the parent's frame
  TQuaternion restRotation;
  int translationChannel;  // -1 when none
  int rotationChannel;     // -1 when none

 private:
  // The joint has a parent from which it stands apart (squared distance at least 1e-8).
  bool HasBone() const;
};
