/*
 * Turns a parsed skeleton animation into the point matrix, labels and bone text of a motion trial.
 * The joints are flattened into one pre-order list, and that list fixes the point rows, the labels
 * and the numbers in the bone text alike, so all three must keep using it. Joint positions fill
 * the first rows and the rotation channels, as angles, the rows after them. Everything is
 * collected in a TBvhTrial first; the data file is cleared only once that has succeeded.
 */
#include "C3DFile/skeleton/BvhImport.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "C3DFile/skeleton/BvhReader.h"
#include "C3DFile/C3DData.h"
#include "platform/TextCase.h"

namespace {

constexpr double kPi = 3.141592653589793;
const char kRotationSuffix[] = ".rotation";

// A parent is listed before its children, so the root is entry 0 and a bone's first number is
// below its second.
void PreOrder(Joint* joint, std::vector<Joint*>* out) {
  out->push_back(joint);
  for (Joint* child : joint->children) PreOrder(child, out);
}

// Bones are named by the points' own numbers, so joints that share a name (two End Sites of one
// joint, say) each keep their bone.
std::string BoneText(const std::vector<Joint*>& joints) {
  // Keyed by joint address rather than name; the numbers are 1-based, as in the point labels.
  std::unordered_map<const Joint*, int> number;
  for (size_t k = 0; k < joints.size(); ++k) number[joints[k]] = static_cast<int>(k) + 1;
  std::string text;
  for (const Joint* joint : joints)
    for (const Joint* child : joint->children) {
      const std::string pair =
          std::to_string(number[joint]) + "-" + std::to_string(number[child]) + ",";
      // Stops at the first pair that does not fit, even if a later, shorter one would. A root with
      // one child that has one child gives "1-2,2-3,".
      if (text.size() + pair.size() > size_t(TDataFile::kStructureTextSize - 1)) return text;
      text += pair;
    }
  return text;
}

}  // namespace

bool ReadBvhTrial(const char* path, double scale, TBvhTrial* out, std::string* error) {
  if (!path) return false;
  std::string ignored;
  if (!error) error = &ignored;
  BvhParser parser(path);
  std::unique_ptr<Joint> root;
  std::unique_ptr<RecordedMotion> motion;
  if (!parser.Parse(&root, &motion)) {
    *error = parser.Error();
    return false;
  }

  const int frames = parser.GetFrameCount();
  const double frameTime = parser.GetFrameTime();
  const float rate = static_cast<float>(1.0 / frameTime);
  // The rate is tested after narrowing to float: a tiny frame time can overflow to infinity and a
  // huge one can round to 0, though both are valid doubles.
  if (frames <= 0 || !(rate > 0.0f) || !std::isfinite(rate)) {
    *error = "Frame time " + std::to_string(frameTime) + " gives no usable point rate";
    return false;
  }
  // These pointers are borrowed from the tree, so root must outlive the list.
  std::vector<Joint*> joints;
  PreOrder(root.get(), &joints);
  const int jointCount = static_cast<int>(joints.size());

  // Only rotation channels become angle points; translation channels act through the joint
  // positions alone.
  std::vector<const RotationalTriDOF*> rotations;
  for (int g = 0; g < motion->GetChannelCount(); ++g)
    if (auto* dof = dynamic_cast<const RotationalTriDOF*>(motion->GetChannel(g)))
      rotations.push_back(dof);
  // Counted in 64 bits so that the INT_MAX test sees the true number: 20 joints and 18 rotations
  // need 114 rows.
  const int64_t rows = (int64_t(jointCount) + int64_t(rotations.size())) * 3;
  auto points = std::make_unique<Matrix2D>();
  if (rows > INT_MAX || !points->Create(static_cast<int>(rows), frames, true)) {
    *error = "Not enough memory for " + std::to_string(frames) + " frames of " +
             std::to_string(rows / 3) + " points";
    return false;
  }

  for (int i = 0; i < frames; ++i) {
    // Update comes first in each pass, since the positions read below are those of the current
    // frame.
    root->Update(motion.get(), i * frameTime, TVector3D(), TQuaternion());
    for (int k = 0; k < jointCount; ++k) {
      const TVector3D& p = joints[k]->position;
      // With scale 10, a joint at (1, 2, 3) is stored as (10, -30, 20). The axis change is itself
      // a rotation, so handedness is kept.
      points->Set(3 * k, i, scale * p.x);
      points->Set(3 * k + 1, i, -scale * p.z);
      points->Set(3 * k + 2, i, scale * p.y);
    }
  }

  out->labels.clear();
  for (const Joint* joint : joints) out->labels.push_back(joint->name);
  for (size_t r = 0; r < rotations.size(); ++r) {
    std::string name = rotations[r]->name;
    // Only the last occurrence is cut, so a joint whose own name contains ".rotation" keeps it:
    // "Hip.rotation" becomes "rot_Hip".
    const size_t suffix = name.rfind(kRotationSuffix);
    if (suffix != std::string::npos) name.erase(suffix);
    out->labels.push_back("rot_" + name);
    const int row = 3 * (jointCount + static_cast<int>(r));
    for (int j = 0; j < frames; ++j) {
      TQuaternion q;
      rotations[r]->GetSample(&q, j);
      TVector3D angles;  // (a, b, c) of R_Z(c) R_Y(b) R_X(a)
      q.GetEuler(&angles);
      // Follows the same axis change as the positions: angles of 10, 20 and 30 degrees about X, Y
      // and Z are stored as 10, -30, 20.
      points->Set(row, j, angles.x * 180.0 / kPi);
      points->Set(row + 1, j, -angles.z * 180.0 / kPi);
      points->Set(row + 2, j, angles.y * 180.0 / kPi);
    }
  }

  out->frameCount = frames;
  out->pointRate = rate;
  out->jointCount = jointCount;
  out->points = std::move(points);
  out->structure = BoneText(joints);
  if (out->structure.size() > 1) out->structure.back() = ' ';
  return true;
}

void StoreBvhTrial(TBvhTrial* bvh, TC3DData* trial) {
  trial->dimension = 3;
  trial->pointRate = bvh->pointRate;
  // The old matrix is freed before its pointer is replaced; after release() the trial owns the new
  // one and bvh->points is null.
  delete trial->points;
  trial->points = bvh->points.release();
  delete trial->pointLabels;
  trial->pointLabels = new TLabelList;
  for (size_t k = 0; k < bvh->labels.size(); ++k)
    trial->pointLabels->Add(TLabelItem(static_cast<int>(k) + 1, bvh->labels[k].c_str()));
  // Labels from jointCount on belong to the rotations, matching the row order ReadBvhTrial used.
  for (size_t k = bvh->jointCount; k < bvh->labels.size(); ++k)
    trial->AddAngle(bvh->labels[k].c_str(), "deg", nullptr);
  trial->firstFrame = 0;
  trial->lastFrame = bvh->frameCount - 1;
  trial->modified = true;
}

// A null argument returns 0 without an error text; a failed read leaves its reason in errorText.
int ConvertBvh(TDataFile* data, const char* path) {
  if (!data || !path) return 0;
  TBvhTrial bvh;
  std::string error;
  if (!ReadBvhTrial(path, data->bvhScale, &bvh, &error)) {
    platform::CopyBounded(data->errorText, sizeof data->errorText, error.c_str());
    return 0;
  }
  // Clear has to precede the assignments and StoreBvhTrial, which fill the emptied trial.
  data->Clear();
  data->plateCount = 0;
  data->invalidValue = 0.0f;
  StoreBvhTrial(&bvh, data);
  platform::CopyBounded(data->structureText, sizeof data->structureText, bvh.structure.c_str());
  data->fileType = kTypeBvh;
  return 1;
}
