// One marker coordinate plotted against another (X samples and Y samples), divided by scale;
// a frame where either value is missing is a gap in both.
#pragma once

#include "plot/curves/MyCurve.h"

class MyXYCurve : public MyCurve {
 public:
  MyXYCurve(shapeC3D* source, int markerX, int componentX, int markerY, int componentY,
            double scale, int derivativeOrder);

  void LoadXY(shapeC3D* source, int markerX, int componentX, int markerY, int componentY,
              double scale);
  wxString GetTypeName() override;  // "XYmarker"
  void Reload() override;

 protected:
  int m_markerX = 0;
  int m_componentX = 0;
  int m_markerY = 0;
  int m_componentY = 0;
};
