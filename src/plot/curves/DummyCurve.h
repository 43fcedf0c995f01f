// A placeholder that holds no samples: it gives an empty plot its time axis (time step and last
// index) and the value range -1..1.
#pragma once

#include "plot/curves/MyCurve.h"

class MyDymmyCurve : public MyCurve {
 public:
  MyDymmyCurve(double timeStep, int lastIndex);

  wxString GetTypeName() override;  // "dummy"
};
