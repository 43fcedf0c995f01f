// The angle of two segments, A-B and C-D (A-C when D is negative), or of the single segment A-B
// against the axes (C and D negative), in radians times scale. Kinds: 0 in the YZ plane, 1 in
// XZ, 2 in XY, 3 in space (for a single segment see LoadAngle). Frames without an angle are
// gaps (0); jumps of more than 2.5 radians are removed by whole turns. Each marker may come from
// its own trial (sources, in the order A, B, C, D; missing or null: source), over the frames all
// of them hold.
#pragma once

#include <vector>

#include "plot/curves/MyCurve.h"

// Removes whole turns from a series of angles in radians: each sample that is not missing is
// shifted by 2 pi while it lies more than 2.5 above (below) the previous sample that is not
// missing. A series whose first valid sample lies in its last ten samples is left alone.
void UnwrapAngles(double* values, int count, double missing);

class MyMarkerAngle : public MyCurve {
 public:
  MyMarkerAngle(shapeC3D* source, int markerA, int markerB, int markerC, int markerD, int angleKind,
                int derivativeOrder, double scale, const std::vector<shapeC3D*>& sources = {});

  // A single segment gives, kind 0: its XZ projection against Z; 1: its YZ projection against
  // Z; 2: its XY projection against X; 3: the segment against Z. Planar trials give kind 3 of
  // two segments and kinds 0 (against X) and 1 (against Y) of one segment.
  void LoadAngle(shapeC3D* source, int a, int b, int c, int d, int angleKind, double scale,
                 const std::vector<shapeC3D*>& sources = {});
  wxString GetTypeName() override;  // "marker_angle"
  void Reload() override;
  virtual int GetComponent() { return m_angleKind; }

 protected:
  int m_markerA = 0;
  int m_markerB = 0;
  int m_markerC = -1;
  int m_markerD = -1;
  int m_angleKind = 0;
  std::vector<shapeC3D*> m_markerSources;  // the trials of A, B, C and D
};
