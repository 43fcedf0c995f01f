// Curves of one analog channel (0-based) of a trial, in its analog samples and rate.
#pragma once

#include "plot/curves/MyCurve.h"

// The channel's values divided by scale, in single precision as the trial keeps them; with a
// derivative order above 0 their derivative, below 0 that many integrals. Editable, and
// written back into the trial, while the order is 0. Labelled with the channel's label.
class MyAnalogCurve : public MyCurve {
 public:
  MyAnalogCurve(shapeC3D* source, int channel, double scale, int derivativeOrder);

  // No samples without source, analog data or such a channel.
  void LoadChannel(shapeC3D* source, int channel, double scale);
  wxString GetTypeName() override;  // "analog"
  bool IsEditable() override { return m_derivativeOrder == 0; }
  // The visible samples up to the trial's last analog sample, times scale; the model is run
  // again when it uses the channel.
  bool WriteToSource(shapeC3D* source) override;
  void Reload() override;
  int GetChannel() const { return m_channel; }

 protected:
  int m_channel = 0;
};

// The channel rectified about its mean (|value - mean|), in double precision; never edited
// into the trial.
class MyEmgCurve : public MyCurve {
 public:
  MyEmgCurve(shapeC3D* source, int channel, double scale);

  void LoadChannel(shapeC3D* source, int channel, double scale);
  wxString GetTypeName() override;  // "emg"
  void Reload() override;
  int GetChannel() const { return m_channel; }

 protected:
  int m_channel = 0;
};
