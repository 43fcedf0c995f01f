// Import of a BVH skeleton animation as an ordinary motion trial: every joint (End Sites
// included, in depth-first pre-order) becomes a point whose trajectory is the joint's world
// position frame by frame, every rotation channel an angle point "rot_<joint>" in degrees, the
// bones the trial's stick-structure text, and the point rate follows the frame time.
//
// The file is Y-up and the trial Z-up: a joint at (x, y, z) is stored as (s x, -s z, s y) with s
// the import scale, and the angles (a, b, c) of a rotation R = R_Z(c) R_Y(b) R_X(a) as (a, -c, b).
//
// The import happens in two steps so that a file that fails to read leaves the trial untouched:
// ReadBvhTrial builds everything aside, and StoreBvhTrial puts it into an emptied trial.
// ConvertBvh does both for a data file, which keeps the BVH file type afterwards: there is no
// BVH writer, so a plain Save refuses and the trial is saved in another type with Save As.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"

struct TBvhTrial {
  int frameCount = 0;
  float pointRate = 0;
  int jointCount = 0;                // points 0 .. jointCount - 1 are joints, the rest rotations
  std::vector<std::string> labels;   // one per point
  std::unique_ptr<Matrix2D> points;  // 3 rows per point, one column per frame
  // The bones as "i-j" pairs of 1-based point numbers joined by commas, the last comma made a
  // blank; cut after the last whole pair that fits TDataFile::kStructureTextSize - 1
  // characters. Empty
  // without bones.
  std::string structure;
};

// Reads and samples the file. False (out unspecified) when the file does not read, has no
// frames, or cannot be held; then *error (when given) tells why, on one line. Nothing is printed.
bool ReadBvhTrial(const char* path, double scale, TBvhTrial* out, std::string* error = nullptr);

// Puts an imported skeleton into an empty trial: dimension 3, the point rate, the points and
// their labels, the rotation points registered as angles in "deg", frames 0 .. frameCount - 1.
// Sets modified. The trial takes over the point matrix of bvh.
void StoreBvhTrial(TBvhTrial* bvh, TC3DData* trial);

// Imports the file into the data file with its bvhScale: 1 on success, 0 (the trial untouched)
// for a null path or a file that does not import. On success the trial is emptied first (as a
// new data file), receives the skeleton and its structureText, and fileType becomes kTypeBvh.
int ConvertBvh(TDataFile* data, const char* path);
