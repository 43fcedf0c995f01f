/*
 * Fetches one model result through ComputeModelResult and copies a single row of it into the
 * curve. Step moves the stored selection and loads by the same path. The selection is replaced
 * before the result is known, so after a failed load it is new while the samples are old.
 */
#include "plot/curves/ModelCurve.h"

#include "model/gl/C3DModel.h"
#include "shape/trial/ShapeC3D.h"

MyModelCurve::MyModelCurve(shapeC3D* source, int segment, int secondSegment, int joint,
                           int quantityCode, int component)
    : MyCurve(wxString()) {
  LoadModelResult(source, segment, secondSegment, joint, quantityCode, component);
}

wxString MyModelCurve::GetTypeName() {
  return "model_graph";
}

void MyModelCurve::LoadModelResult(shapeC3D* source, int segment, int secondSegment, int joint,
                                   int quantityCode, int component) {
  m_selection = {segment, secondSegment, joint, quantityCode, component};
  m_source = source;
  if (!source || !source->data) return;
  m_fileName = source->GetFileName();
  m_rate = source->data->GetPointRate();
  if (m_rate > 0) m_timeStep = 1 / m_rate;
  C3DModel* model = source->GetModel();
  if (!model) return;
  ModelResult result;
  if (!ComputeModelResult(*model, source->data, m_selection, result)) return;
  const Matrix2D& rows = *result.rows;
  AllocateSamples(rows.cols, false);
  // Rows are components and columns are samples; ComputeModelResult has already checked that the
  // row exists.
  for (int i = 0; i < m_count; ++i) m_y[i] = rows.Get(component, i);
  Rescale(true);
  m_quantityTitle = result.title;
  m_label = result.label;
}

void MyModelCurve::Step(shapeC3D* source, int delta) {
  C3DModel* model = source ? source->GetModel() : nullptr;
  if (!model) return;
  // Overshoot lands on the opposite end and is not carried on: with 5 entries, index 4 moved by 3
  // gives 0, not 2.
  auto wrap = [](int index, int count) {
    return index >= count ? 0 : index < 0 ? count - 1 : index;
  };
  ModelSelection s = m_selection;
  if (s.joint < 0) {
    if (s.segment < 0 || s.secondSegment != -1) return;
    s.segment = wrap(s.segment + delta, model->SegmentCount);
  } else {
    s.joint = wrap(s.joint + delta, model->JointCount);
  }
  LoadModelResult(source, s.segment, s.secondSegment, s.joint, s.code, s.component);
}
