// A plotted quantity of a motion trial: a plot curve that owns its samples (copied out of the
// trial of a scene object), remembers the trial object they came from and the 3D view the plot
// is bound to, and carries out what the plot, its page and the processing commands do to one
// curve: sample and time lookups, the value range, offsets, moving one sample, setting and
// clearing a span, cut, copy and paste over the visible range, gap filling, publishing the
// samples to scripts and writing edited samples back into the trial.
//
// Sample i lies at time i x time step; a time t maps to sample floor(t / time step + 0.5).
// A time step of 0 (a curve without rate) maps no time to a sample: such lookups answer 0 and
// such edits are refused.
//
// Every edit announces itself to the view as an undo state (the view's record of the trial
// before the edit) before it writes back. Edits reach the trial only for the kinds that write
// back, while they are editable and only in edit-data mode (the application's Edit Data
// setting); otherwise SetValue, FillGap, a cut and a paste change the curve's own samples (and
// push their undo state) and the other edits are refused.
//
// The curve never deletes its source or its view. GUI thread only.
#pragma once

#include <vector>

#include "plot/wxPlotCurve.h"

class shapeC3D;
class myGLCanvas;

class MyCurve : public wxPlotCurve {
 public:
  explicit MyCurve(const wxString& fileName);
  ~MyCurve() override;

  // ---- The plot curve's operations ----
  // Accepted only inside the samples and before (after) the other end of the visible range.
  void SetFirstIndex(int index) override;
  void SetLastIndex(int index) override;
  // The sample, or 0 outside the samples (and without them).
  double GetY(int index) override;
  const double* GetSamplesY(int& count) override;
  double GetX(int index) override;
  // The sample nearest to time inside the visible range, or 0.
  double GetYAtTime(double time) override;
  double GetXAtTime(double time) override;
  // A unit above 0 is stored and the samples reloaded; others are ignored.
  void SetUnit(int unit) override;
  wxString GetTypeName() override;  // "empty"
  // The value range over the visible samples with a margin of a tenth of the span on each side
  // (half a unit when the span is 0); gaps are skipped on curves whose zeros are gaps, and a
  // visible range without values gives -1..1. resetRange makes the whole curve visible first.
  void Rescale(bool resetRange) override;

  // ---- Editing (see the class comment for what reaches the trial) ----
  // Adds fraction of the value span to every visible sample (gaps kept); undo "Add Offset Y".
  bool AddOffsetY(double fraction, bool noUndo) override;
  bool AddOffsetX(double fraction, bool noUndo) override;
  // Adds fraction of the value span to the visible sample at time; undo "Set Value Y".
  bool MoveValueY(double time, double fraction, bool noUndo) override;
  bool MoveValueX(double time, double fraction, bool noUndo) override;
  bool HasClipboardData() override;
  // Copies the visible samples into the copy buffer and onto the system clipboard as text, one
  // "%g" value per line; cut then clears them (undo "Cut data").
  bool CopyRange(bool cut) override;
  // The copy buffer (owned by the curve) and its length.
  const double* GetClipboardData(int* count) override;
  // Writes values from the first visible sample, or with atCursor from the plot's cursor when
  // it lies strictly inside the visible range; what passes the last visible sample is dropped.
  bool PasteData(int count, const double* values, bool withUndo, bool atCursor) override;
  void FreeClipboardData() override;
  // WriteToSource on the curve's own source.
  bool SaveToSource() override;
  // Sets the samples from time0 to time1 (either order) to value; the last visible sample is
  // never set. Undo "Set Value", or "Clear data" for 0.
  void SetValue(double value, double time0, double time1) override;
  // Clears the samples from time0 to time1 (both above 0) and rebuilds the gaps of the visible
  // range (the last visible sample apart) by the gap filler; undo "Fill data".
  void FillGap(double time0, double time1) override;
  // Publishes the samples with the bound view's working range (the visible range without a
  // view) to the script side.
  void SetPlotBuffer() override;

  // ---- The motion curve's own operations ----
  virtual int GetDerivativeOrder() { return m_derivativeOrder; }
  virtual int GetCount() { return m_count; }
  virtual double GetRate() { return m_rate; }
  // Writes the visible samples into source's trial; false when the kind does not write back.
  virtual bool WriteToSource(shapeC3D* source);
  virtual void SetCanvas(myGLCanvas* canvas) { m_canvas = canvas; }
  // Loads the samples again from the source with the stored selection.
  virtual void Reload();
  virtual shapeC3D* GetSource() { return m_source; }
  // Drops both sample arrays and the copy buffer.
  virtual void FreeData();

  myGLCanvas* GetCanvas() { return m_canvas; }
  double GetScale() const { return m_scale; }
  bool HasSamples() const { return m_count > 0 && !m_y.empty(); }
  const double* GetYData() const { return m_y.empty() ? nullptr : m_y.data(); }
  double* GetYData() { return m_y.empty() ? nullptr : m_y.data(); }  // processed in place
  const double* GetXData() const { return m_x.empty() ? nullptr : m_x.data(); }

 protected:
  // The sample index nearest to time (unclamped, within int range); false for a time step of
  // 0 or a time that is not a number.
  bool IndexOfTime(double time, int& index);
  // Pushes the translated label on the view, when there is one.
  void PushUndo(const char* label);
  // Editable and in edit-data mode: the edit may reach the trial.
  bool CanWriteBack();
  // Drops the samples, then makes count zeros in Y (and X with withX).
  void AllocateSamples(int count, bool withX);
  // Shared by the Y and X editors.
  bool AddOffset(std::vector<double>& samples, double span, double fraction, bool noUndo,
                 const char* label);
  bool MoveValue(std::vector<double>& samples, double span, double time, double fraction,
                 bool noUndo, const char* label);
  // The range of the visible values of samples; false when there is none.
  bool ValueRange(const std::vector<double>& samples, double& low, double& high);

  std::vector<double> m_y;  // one value per sample
  std::vector<double> m_x;  // the second coordinate of XY curves; empty for time curves
  double m_scale = 1.0;     // the loader's scale factor, inverted by the write-back
  int m_count = 0;
  double m_rate = 0;          // Hz
  int m_derivativeOrder = 0;  // > 0 derivative, < 0 (analog) integral of that order
  shapeC3D* m_source = nullptr;
  myGLCanvas* m_canvas = nullptr;
  double m_missingValue = 0.0;  // what a sample without a result holds
  std::vector<double> m_copyBuffer;
  bool m_hasCopy = false;
};
