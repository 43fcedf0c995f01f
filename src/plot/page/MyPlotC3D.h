// The plot page of the main notebook: a plot window bound to one motion view, filled with motion
// curves copied from the trials the view shows (markers, distances, angles, analog and EMG
// channels, XY pairs, body-model results). It follows the view: its time axis takes the view's
// frame rate, its curves show the view's first-to-last time range, its event marks are the main
// trial's events and the view's range borders, and its cursor moves with the view's time.
//
// Item lists: marker items are 0-based points of their trial and channel items 1-based channel
// numbers (AddCurves takes 1-based points). Item i of a call belongs to the trial whose file
// name is entry i of that call's file list; the page keeps every file list it was given, in
// order, and finds the trial through the view by that name.
//
// The page owns its curves; the view outlives it (the frame closes a view's plot pages first).
// GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dynarray.h>

#include <vector>

#include "plot/wxPlotWindow.h"

class MyCurve;
class myGLCanvas;
class shapeC3D;

// What a page shows: decides what reloading and stepping do.
enum MyPlotKind {
  kPlotMarker = 0,  // reloaded and stepped point by point
  kPlotDistance = 1,
  kPlotAngle = 2,
  kPlotAnalog = 3,  // reloaded and stepped channel by channel
  kPlotEmg = 4,
  kPlotXY = 5,
  kPlotMixed = 6,
  kPlotModel = 7,  // reloaded and stepped segment or joint by segment or joint
  kPlotEmpty = 8,  // nothing built yet: the placeholder curve
};

// The order that turns analog channels into EMG curves.
constexpr int kEmgOrder = -9999;

class MyPlotC3D : public wxPlotWindow {
 public:
  static constexpr int kPaletteSize = 6;
  static constexpr double kPlaceholderStep = 0.005;  // seconds per sample

  // A multi-plot of points and analog channels (order 0, 1 or 2; kEmgOrder: EMG channels).
  MyPlotC3D(wxWindow* parent, myGLCanvas* canvas, const wxArrayInt& points,
            const wxArrayInt& channels, const wxArrayString& pointFiles,
            const wxArrayString& channelFiles, int order);
  // One body-model quantity (see ModelQuantity.h) of the trial of fileName.
  MyPlotC3D(wxWindow* parent, myGLCanvas* canvas, int segment, int secondSegment, int joint,
            int quantityCode, const wxString& fileName);
  // One to four markers (markers, a distance or an angle) or, with xy, two point components
  // given as point x 3 + component; every item is read from the trial of files[0].
  MyPlotC3D(wxWindow* parent, myGLCanvas* canvas, bool channels, const wxArrayInt& items,
            const wxArrayString& files, int order, bool xy, bool distance);
  ~MyPlotC3D() override;

  // Border marks of a cut range, the main trial's events, then the time base.
  void ReadEvents();
  // ReadEvents, then the kind's stepping with step 0.
  void ReloadCurves();
  // Marker, analog and model pages move every curve to the next (previous) point, channel,
  // segment or joint, wrapping at either end.
  void PlotNextSource();
  void PlotPreviousSource();
  // The view's playing flag, and the cursor at the view's time when it lies within the duration.
  void SyncToCanvas();
  // Points are 1-based here. Exactly two points with distance build only their distance.
  bool AddCurves(const wxArrayInt& points, const wxArrayInt& channels,
                 const wxArrayString& pointFiles, const wxArrayString& channelFiles, int order,
                 bool distance);
  bool AddEmgCurves(const wxArrayInt& channels, const wxArrayString& channelFiles);
  // Deletes every curve of that data file (case-sensitive); a new current curve is chosen.
  bool RemoveCurvesOfFile(const wxString& fileName);
  void SelectNextCurve();
  void SelectPreviousCurve();
  // The trial of item index (channel list or marker list); -1 or an index outside the list: the
  // view's main shape. Null unless the shape is a motion trial.
  shapeC3D* GetSourceShape(int index, bool channel);
  // Visible range, data-file count and duration from the view.
  void UpdateTimeBase();
  // Event time step and duration from one trial, then UpdateTimeBase.
  void UpdateTimeBaseFrom(shapeC3D* source);
  // A placeholder curve when the page has none.
  void AddPlaceholder();
  void RemovePlaceholders();

  // ---- Curve builders (MyPlotC3DBuilders.cpp): true when a curve was added ----
  bool BuildMarkerCurves(shapeC3D* source, int point, bool setTitle, int order);
  bool BuildAnalogCurve(shapeC3D* source, int channel, bool setTitle, int paletteIndex, int order);
  bool BuildEmgCurve(shapeC3D* source, int channel, bool setTitle, int paletteIndex);
  // Markers picked in several trials: sources gives each marker's trial (A, B, C, D; missing or
  // null: source), sourceB that of B.
  bool BuildAngleCurves(shapeC3D* source, int a, int b, int c, int d, int order,
                        const std::vector<shapeC3D*>& sources = {});
  bool BuildDistanceCurves(shapeC3D* source, int a, int b, int order, shapeC3D* sourceB = nullptr);
  bool BuildXYCurve(shapeC3D* source, int pointX, int componentX, int pointY, int componentY);
  bool BuildModelCurves(const wxString& fileName, int segment, int secondSegment, int joint,
                        int quantityCode);

  // ---- Stepping (MyPlotC3DStepping.cpp): only on a page of the matching kind ----
  void StepMarkerCurves(int step);
  void StepAnalogCurves(int step);
  void StepModelCurves(int step);

  // ---- Measurements (PlotMeasurements.cpp) and the table export (PlotTableExport.cpp) ----
  // Moments, range, median and slopes of the visible samples (of more than two): a message box
  // and, as bare numbers, the clipboard.
  void ShowStatistics(wxPlotCurve* curve) override;
  // The curve's value at the cursor appended to the last line of SelectedValues.
  void AddValue(wxPlotCurve* curve) override;
  void NewValueLine(wxPlotCurve* curve) override;
  // The view's time and the current (given) curve's value there.
  wxString GetCursorText() override;
  wxString GetCurveCursorText(wxPlotCurve* curve) override;
  // Every curve as a tab-separated column on the clipboard (plot/plot_copy_* options).
  void CopyToClipboard();

  // ---- Deleting and swapping curves (CurveDeleteSwap.cpp) ----
  // Delete: DeleteCurrentCurve; other keys go to the view's key handler.
  void OnKey(wxKeyEvent& event) override;
  // Asks, then deletes the current curve; no undo.
  void DeleteCurrentCurve();
  // Two curves, or six marker curves (the x, y, z of two markers).
  bool CanSwapCurves() override;
  // Exchanges the visible samples of the two curves (the two markers), after an undo state.
  bool SwapCurves() override;
  // Marks the view's trial modified and pushes an undo state of it.
  bool SaveUndoState(const wxString& label) override;

  int GetPlotKind() const { return plotKind; }
  double GetUnitScale() const { return unitScale; }
  myGLCanvas* GetCanvas() const { return canvas; }
  const wxColour& GetPaletteColour(int index) const { return palette[index]; }
  const wxArrayString& GetMarkerFiles() const { return markerFiles; }
  const wxArrayString& GetChannelFiles() const { return channelFiles; }

 protected:
  // The start every constructor shares.
  void Init(myGLCanvas* view);
  // The end every constructor shares.
  void Finish();
  // The stepping of the page's kind; other kinds do not step.
  void StepCurves(int step);
  // Normal and selected pens from palette entry index.
  void UsePalettePens(MyCurve* curve, int index);
  // The title in the page's style: 12-point normal font, label colour.
  void SetPageTitle(const wxString& title);
  // " (Position)", " (Velocity)" or " (Acceleration)" for orders 0 to 2, else nothing.
  static wxString OrderSuffix(int order);
  // The palette entry of channel j of count channels given together.
  static int ChannelPaletteIndex(int j, int count) { return count == 1 ? 5 : j % 5; }

  wxColour palette[kPaletteSize];
  myGLCanvas* canvas = nullptr;  // not owned
  int plotKind = kPlotEmpty;
  double unitScale = 1.0;  // what the last builder passed to its curves
  wxString titleBuffer;
  wxArrayString markerFiles;
  wxArrayString channelFiles;

 private:
  wxDECLARE_CLASS(MyPlotC3D);
};
