/*
 * Fills plot curves from one row of a trial's analog matrix, either as scaled values with optional
 * derivatives or integrals, or rectified about their mean. Loading first frees the old samples,
 * then remembers source, channel and scale, and only then looks for the matrix. Reload repeats the
 * load with these remembered values. Only the plain analog curve here has a way back into the
 * trial, which undoes the scaling.
 */
#include "plot/curves/AnalogCurves.h"

#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "canvas/MotionView.h"
#include "model/MyFilter.h"
#include "model/gl/C3DModel.h"
#include "plot/curves/AnalogRows.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The trial's analog matrix when it holds channel, else null.
Matrix2D* ChannelMatrix(shapeC3D* source, int channel) {
  if (!source || !source->data || !source->data->analog) return nullptr;
  Matrix2D* analog = source->data->analog;
  // A matrix without columns is refused too, so the loaders always ask for at least one sample.
  return channel >= 0 && channel < analog->GetRows() && analog->GetCols() > 0 ? analog : nullptr;
}

wxString ChannelLabel(shapeC3D* source, int channel) {
  char label[256] = "";
  // Channels are 0-based in the curves, but the label lookup counts from 1.
  if (!source || !source->data || !source->data->GetChannelLabel(label, channel + 1)) return "";
  return platform::ToWx(label);
}

}  // namespace

// ---- MyAnalogCurve ----------------------------------------------------------------------------

MyAnalogCurve::MyAnalogCurve(shapeC3D* source, int channel, double scale, int derivativeOrder)
    : MyCurve(wxString()) {
  if (source) m_fileName = source->GetFileName();
  m_source = source;
  // Must be set before LoadChannel, which reads it to choose between derivative, integral and
  // plain values.
  m_derivativeOrder = derivativeOrder;
  LoadChannel(source, channel, scale);
}

wxString MyAnalogCurve::GetTypeName() {
  return "analog";
}

void MyAnalogCurve::LoadChannel(shapeC3D* source, int channel, double scale) {
  FreeData();
  m_source = source;
  m_channel = channel;
  m_scale = scale;
  Matrix2D* analog = ChannelMatrix(source, channel);
  if (!analog) return;
  m_rate = source->data->GetAnalogRate();
  AllocateSamples(analog->GetCols(), false);
  // When no row pointer is found, each sample is read through the matrix instead.
  const double* row = AnalogRows::Find(analog, channel);
  for (int i = 0; i < m_count; ++i) {
    float v = float(row ? row[i] : analog->Get(channel, i));
    if (scale != 1.0) v = float(v / scale);
    m_y[i] = v;
  }
  MyFilter filter;
  if (m_derivativeOrder > 0) {
    filter.DiffCubicSpline(m_y.data(), m_count, m_rate, m_derivativeOrder);
  } else {
    // Order -2 integrates twice; order 0 skips the loop and keeps the plain values.
    for (int k = 0; k < -m_derivativeOrder; ++k)
      filter.IntegrateSimpson(m_y.data(), m_count, m_rate);
  }
  // Done after the derivative or integral, since those change the range of the values.
  Rescale(true);
  m_label = ChannelLabel(source, channel);
}

void MyAnalogCurve::Reload() {
  LoadChannel(m_source, m_channel, m_scale);
}

bool MyAnalogCurve::WriteToSource(shapeC3D* source) {
  Matrix2D* analog = ChannelMatrix(source, m_channel);
  if (!HasSamples() || !analog) return false;
  // The smallest of three limits: the visible end, the trial's last analog sample and the curve's
  // own last sample.
  const int last = std::min({m_lastIndex, analog->GetCols() - 1, m_count - 1});
  // Multiplying by the scale reverses the division made on loading: with scale 2, a trial value of
  // 10 is shown as 5 and written back as 10.
  for (int i = std::max(m_firstIndex, 0); i <= last; ++i)
    analog->Set(m_channel, i, m_y[i] * m_scale);
  source->SetModified(true);
  C3DModel* model = source->GetModel();
  // The model is recalculated after the samples are written, so that it works from the new values.
  if (model && model->UsesAnalogChannel(m_channel)) model->UpdateModel(source->data, false, false);
  if (m_canvas) m_canvas->Refresh(true);
  return true;
}

// ---- MyEmgCurve -------------------------------------------------------------------------------

MyEmgCurve::MyEmgCurve(shapeC3D* source, int channel, double scale) : MyCurve(wxString()) {
  LoadChannel(source, channel, scale);
}

wxString MyEmgCurve::GetTypeName() {
  return "emg";
}

void MyEmgCurve::LoadChannel(shapeC3D* source, int channel, double scale) {
  FreeData();
  m_source = source;
  m_channel = channel;
  m_scale = scale;
  if (source) m_fileName = source->GetFileName();
  Matrix2D* analog = ChannelMatrix(source, channel);
  if (!analog) return;
  m_rate = source->data->GetAnalogRate();
  AllocateSamples(analog->GetCols(), false);
  // Deviations need the mean of the complete channel, so the values are stored and summed here and
  // rectified in a later pass.
  double sum = 0;
  const double* row = AnalogRows::Find(analog, channel);
  for (int i = 0; i < m_count; ++i) {
    double v = row ? row[i] : analog->Get(channel, i);
    if (scale != 1.0) v /= scale;
    m_y[i] = v;
    sum += v;
  }
  // The mean corrected by the mean of the residuals: the rounding of the plain sum would leave
  // a constant channel a rectified residue instead of zeros.
  double mean = sum / m_count;
  double residual = 0;
  for (double v : m_y) residual += v - mean;
  mean += residual / m_count;
  // The values 1, 2, 6 have mean 3 and become 2, 1, 3.
  for (double& v : m_y) v = std::fabs(v - mean);
  Rescale(true);
  m_label = ChannelLabel(source, channel);
}

void MyEmgCurve::Reload() {
  LoadChannel(m_source, m_channel, m_scale);
}
