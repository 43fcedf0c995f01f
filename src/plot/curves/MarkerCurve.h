// One coordinate of a marker (component 0 X, 1 Y, 2 Z) or its norm (component 3 or more) over
// the trial's frames, divided by scale and shown in the curve's unit (1 metres, 100 cm, 1000 mm)
// unless the point is a computed one. A coordinate is taken relative to the marker the scene
// follows; the norm is not. Missing samples are gaps (0). Editable while the derivative order is
// 0; a coordinate (never a norm) is written back into the trial.
#pragma once

#include "plot/curves/MyCurve.h"

class MyMarkerCurve : public MyCurve {
 public:
  MyMarkerCurve(shapeC3D* source, int marker, int component, double scale, bool computedPoint,
                int derivativeOrder);

  // No samples without source, points or such a marker.
  void LoadMarker(shapeC3D* source, int marker, int component, double scale);
  wxString GetTypeName() override;  // "marker"
  bool IsEditable() override { return m_derivativeOrder == 0; }
  // Ignored for a computed point.
  void SetUnit(int unit) override;
  // The visible samples up to the trial's last frame in the trial's units, the followed
  // marker's coordinate added back and gaps stored as the trial's invalid value; the model is
  // run again when it uses the marker.
  bool WriteToSource(shapeC3D* source) override;
  void Reload() override;
  virtual int GetComponent() { return m_component; }
  int GetMarker() const { return m_marker; }
  bool IsComputedPoint() const { return m_computedPoint; }

 protected:
  // The followed marker when it is a marker of the trial, else -1.
  int ReferenceMarker(shapeC3D* source);

  int m_marker = 0;
  int m_component = 0;
  bool m_computedPoint = false;
};
