// One component of one result of a trial's body model (see ModelQuantity.h for the quantity
// codes), copied out of the model's result matrix at the trial's point rate. The curve names
// itself after the quantity (its title) and the component (its label). It is never edited into
// the trial, and its zeros are plain values. It keeps no reference to the model: after the
// model is re-run it shows the old result until it is loaded again.
#pragma once

#include "plot/curves/ModelQuantity.h"
#include "plot/curves/MyCurve.h"

class MyModelCurve : public MyCurve {
 public:
  MyModelCurve(shapeC3D* source, int segment, int secondSegment, int joint, int quantityCode,
               int component);

  // Stores the selection and source, then copies the result when the model gives one; otherwise
  // the curve keeps its samples, title and label.
  void LoadModelResult(shapeC3D* source, int segment, int secondSegment, int joint,
                       int quantityCode, int component);
  // Moves a joint curve to another joint, or a one-segment curve to another segment, by delta
  // (wrapping at either end of the model's lists), and loads it. A relative quantity does not
  // move; nothing happens without a source or a model.
  void Step(shapeC3D* source, int delta);
  wxString GetQuantityTitle() const { return m_quantityTitle; }
  wxString GetTypeName() override;  // "model_graph"
  const ModelSelection& GetSelection() const { return m_selection; }

 protected:
  ModelSelection m_selection;
  wxString m_quantityTitle;
};
