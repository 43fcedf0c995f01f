// The distance from marker A to marker B over the trial's frames: one component of B - A
// (component 0 X, 1 Y, 2 Z) or its length (3 or more), divided by scale and always in metres
// (the curve's unit does not apply). A frame where either marker is missing gives 0. Marker B
// may be read from another trial (sourceB; null: the same trial), over the frames both hold.
#pragma once

#include "plot/curves/MyCurve.h"

class MyMarkerDistance : public MyCurve {
 public:
  MyMarkerDistance(shapeC3D* source, int markerA, int markerB, int component, int derivativeOrder,
                   double scale, shapeC3D* sourceB = nullptr);

  void LoadDistance(shapeC3D* source, int markerA, int markerB, int component, double scale,
                    shapeC3D* sourceB = nullptr);
  wxString GetTypeName() override;  // "distance"
  void Reload() override;
  virtual int GetComponent() { return m_component; }

 protected:
  int m_markerA = 0;
  int m_markerB = 0;
  int m_component = 0;
  shapeC3D* m_sourceB = nullptr;
};
