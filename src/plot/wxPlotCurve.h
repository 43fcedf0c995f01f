// One curve as the plot widget sees it: value range, visible sample range, pixel offsets, pens
// and label. The samples themselves live in a subclass, which answers GetY/GetX and the editing
// operations; the base answers 0, false or nothing. The ranges, flags and pens are plain data
// members that the subclass and the graph settings page set directly.
#pragma once
#include <wx/object.h>
#include <wx/pen.h>
#include <wx/string.h>

class wxPlotWindow;

class wxPlotCurve : public wxObject {
 public:
  // offsetY: initial vertical pixel offset; startY..endY: the value range mapped onto the height.
  wxPlotCurve(int offsetY, double startY, double endY);
  ~wxPlotCurve() override = default;

  virtual int GetFirstIndex() { return m_firstIndex; }
  virtual int GetLastIndex() { return m_lastIndex; }
  virtual void SetFirstIndex(int index) { m_firstIndex = index; }
  virtual void SetLastIndex(int index) { m_lastIndex = index; }
  virtual int GetLength() { return m_length; }
  virtual double GetY(int /*index*/) { return 0; }
  // The Y samples as one array when the curve keeps them so: GetY(i) is samples[i] for
  // 0 <= i < count and 0 beyond. Null (count 0) when GetY computes its values; dense drawing
  // then asks for each sample.
  virtual const double* GetSamplesY(int& count) {
    count = 0;
    return nullptr;
  }
  virtual double GetX(int /*index*/) { return 0; }
  // The sample nearest to time within the visible range; 0 outside it.
  virtual double GetYAtTime(double time);
  virtual double GetXAtTime(double time);
  virtual int GetUnit() { return m_unit; }
  virtual void SetUnit(int unit) { m_unit = unit; }
  virtual void SetPlotWindow(wxPlotWindow* window) { m_plotWindow = window; }
  virtual wxPlotWindow* GetPlotWindow() { return m_plotWindow; }
  virtual void SetTimeStep(double step) { m_timeStep = step; }
  virtual double GetTimeStep() { return m_timeStep; }
  virtual wxString GetTypeName() { return "generic"; }
  virtual void SetLabel(const wxString& label) { m_label = label; }
  virtual wxString GetLabel() { return m_label; }
  virtual wxString GetFileName() { return m_fileName; }
  virtual void SetFileName(const wxString& name) { m_fileName = name; }
  virtual bool GetZeroIsGap() { return m_zeroIsGap; }
  // Recomputes the value range by the curve's own rule.
  virtual void Rescale(bool /*resetRange*/) {}

  // Editing, carried out by the motion curves: fractions are parts of the current value span,
  // times are seconds; noUndo is true for the second and later steps of one drag.
  virtual bool IsEditable() { return false; }
  virtual bool AddOffsetY(double /*fraction*/, bool /*noUndo*/) { return false; }
  virtual bool AddOffsetX(double /*fraction*/, bool /*noUndo*/) { return false; }
  virtual bool MoveValueY(double /*time*/, double /*fraction*/, bool /*noUndo*/) { return false; }
  virtual bool MoveValueX(double /*time*/, double /*fraction*/, bool /*noUndo*/) { return false; }
  virtual bool HasX() { return m_hasX; }
  virtual bool HasClipboardData() { return false; }
  virtual bool CopyRange(bool /*cut*/) { return false; }
  virtual const double* GetClipboardData(int* count);
  virtual bool PasteData(int /*count*/, const double* /*values*/, bool /*withUndo*/,
                         bool /*atCursor*/) {
    return false;
  }
  virtual void FreeClipboardData() {}
  virtual bool SaveToSource() { return false; }
  virtual void SetValue(double /*value*/, double /*time0*/, double /*time1*/) {}
  virtual void FillGap(double /*time0*/, double /*time1*/) {}
  // Publishes the samples of the current curve to whoever reads them (the script host).
  virtual void SetPlotBuffer() {}
  virtual bool GetFastDraw() { return m_fastDraw; }
  virtual void SetFastDraw(bool fast) { m_fastDraw = fast; }
  virtual int GetDataFileCount() { return m_dataFileCount; }
  virtual void SetDataFileCount(int count) { m_dataFileCount = count; }

  // Set the first or last visible index to the sample nearest to t, when t lies within the
  // curve's samples and the time step is not 0; otherwise nothing changes.
  void SetFirstTime(double t);
  void SetLastTime(double t);

  int m_offsetY;                    // pixels subtracted from every y: a larger offset draws higher
  int m_offsetX = 0;                // pixels added to every x of an XY curve
  int m_unit;                       // display unit of the values
  int m_firstIndex = 0;             // first sample of the curve proper
  int m_lastIndex = 0;              // last sample of the curve proper (inclusive)
  int m_length = 0;                 // number of samples the plot knows
  double m_startY, m_endY;          // value range, startY at the bottom
  double m_startX = 0, m_endX = 0;  // X range of an XY curve
  double m_timeStep = 1.0;          // seconds per sample
  bool m_zeroIsGap = false;         // a sample of exactly 0 is missing
  bool m_fastDraw = true;           // the curve may be drawn decimated
  bool m_hasX = false;              // XY curve
  wxPen m_pen;                      // colour when not current
  wxPen m_penSelected;              // colour when current
  wxPlotWindow* m_plotWindow = nullptr;
  wxString m_label;
  wxString m_fileName;
  int m_dataFileCount = 0;  // data files open in the curve's view when it was made

 private:
  bool IndexOfTime(double t, int& index);
  bool VisibleIndexAt(double time, int& index);
  wxDECLARE_ABSTRACT_CLASS(wxPlotCurve);
};
