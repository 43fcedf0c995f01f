// The plot commands of the frame: the Plot menu, the tools of the Plot and Graph toolbars, the
// items of the plot drop-down menus, and the notifications views and plots send. Most forward to
// one operation of the plot pages (MyFramePlotPages.cpp) or of the selected plot page; a command
// whose page is missing does nothing and says nothing.
#include <wx/aui/auibook.h>

#include "app/panes/CTimeLine.h"
#include "app/frame/MyFrame.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"
#include "plot/page/MyPlotC3D.h"

// ---- New plot pages ----
void MyFrame::OnDistancePlot(wxCommandEvent&) {
  NewMarkerPlot(0, true);
}
void MyFrame::OnRelativeVelocityPlot(wxCommandEvent&) {
  NewMarkerPlot(1, true);
}
void MyFrame::OnRelativeAccelerationPlot(wxCommandEvent&) {
  NewMarkerPlot(2, true);
}
void MyFrame::OnMarkerPositionPlot(wxCommandEvent&) {
  NewMarkerPlot(0, false);
}
void MyFrame::OnMarkerVelocityPlot(wxCommandEvent&) {
  NewMarkerPlot(1, false);
}
void MyFrame::OnMarkerAccelerationPlot(wxCommandEvent&) {
  NewMarkerPlot(2, false);
}
void MyFrame::OnMultiPositionPlot(wxCommandEvent&) {
  NewMultiPlot(0);
}
void MyFrame::OnMultiVelocityPlot(wxCommandEvent&) {
  NewMultiPlot(1);
}
void MyFrame::OnMultiAccelerationPlot(wxCommandEvent&) {
  NewMultiPlot(2);
}
void MyFrame::OnMultiEmgPlot(wxCommandEvent&) {
  NewMultiPlot(kEmgOrder);
}

// ---- Curves of the current plot ----
void MyFrame::OnAddPositionCurve(wxCommandEvent&) {
  AddCurvesToPlot(0, false);
}
void MyFrame::OnAddVelocityCurve(wxCommandEvent&) {
  AddCurvesToPlot(1, false);
}
void MyFrame::OnAddAccelerationCurve(wxCommandEvent&) {
  AddCurvesToPlot(2, false);
}
void MyFrame::OnAddDistanceCurve(wxCommandEvent&) {
  AddCurvesToPlot(0, true);
}

// EMG curves of the selected channels, only when no point is selected with them. Unlike the
// other additions this one does not refuse an XY page.
void MyFrame::OnAddEmgCurve(wxCommandEvent&) {
  MyPlotC3D* plot = GetSelectedPlot();
  if (!plot) plot = GetFirstPlot();
  if (!plot) return;
  wxArrayInt points, channels;
  wxArrayString pointFiles, channelFiles;
  GetTreeSelection(points, channels, pointFiles, channelFiles, 0, 1);
  if (!channels.empty() && points.empty()) {
    plot->AddEmgCurves(channels, channelFiles);
    ShowGraphProperties(plot);
    ShowPlotPageTitle(plot, false);
  }
  UpdatePlotCursors();
}

void MyFrame::OnDeleteCurves(wxCommandEvent&) {
  if (MyPlotC3D* plot = GetSelectedPlot()) {
    DeleteCurvesDialog(plot);
  } else if (MyPlotC3D* first = GetFirstPlot()) {
    DeleteCurvesDialog(first);
    ShowPlotPageTitle(first, false);
  }
}

// ---- Moving along the sources and curves of the selected plot ----
namespace {

template <void (MyPlotC3D::*Step)()>
void StepSelectedPlot(MyFrame& frame) {
  MyPlotC3D* plot = frame.GetSelectedPlot();
  if (!plot) return;
  (plot->*Step)();
  frame.SetPlotValuesText(plot->GetCursorText());
  frame.RefreshGraphProperties();
}

}  // namespace

void MyFrame::OnPlotNext(wxCommandEvent&) {
  StepSelectedPlot<&MyPlotC3D::PlotNextSource>(*this);
}
void MyFrame::OnPlotPrevious(wxCommandEvent&) {
  StepSelectedPlot<&MyPlotC3D::PlotPreviousSource>(*this);
}
void MyFrame::OnSelectNextCurve(wxCommandEvent&) {
  StepSelectedPlot<&MyPlotC3D::SelectNextCurve>(*this);
}
void MyFrame::OnSelectPreviousCurve(wxCommandEvent&) {
  StepSelectedPlot<&MyPlotC3D::SelectPreviousCurve>(*this);
}

void MyFrame::OnResetPlot(wxCommandEvent&) {
  ReloadPlotsOf(GetSelectedCanvas());
  if (MyPlotC3D* plot = GetSelectedPlot()) {
    plot->ReloadCurves();
    SetPlotValuesText(plot->GetCursorText());
    RefreshGraphProperties();
  }
}

// ---- Notifications of views and plots, handled before the sender goes on ----
void MyFrame::OnUpdatePlotCursors(wxCommandEvent&) {
  UpdatePlotCursors();
  if (m_timeLine) m_timeLine->Redraw();
}

void MyFrame::OnRefreshPlots(wxCommandEvent&) {
  RefreshPlotsOf(GetSelectedCanvas());
  if (MyPlotC3D* plot = GetSelectedPlot()) {
    plot->ReadEvents();
    plot->RefreshAll();
    SetPlotValuesText(plot->GetCursorText());
    RefreshGraphProperties();
  }
}

// The view that sent this stored itself as the moved view just before; the next mouse event of
// any view clears it, so it is read here, at once.
void MyFrame::OnCanvasMarkersMoved(wxCommandEvent&) {
  if (myGLCanvas* canvas = myGLCanvas::GetMovedCanvas()) ReloadPlotsOf(canvas);
}

void MyFrame::OnSharedZoom(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas || !m_viewsBook) return;
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i) {
    auto* plot = dynamic_cast<MyPlotC3D*>(m_viewsBook->GetPage(i));
    if (plot && plot->GetCanvas() == canvas) plot->ApplySharedZoom();
  }
}

// ---- The Graph toolbar: the selected plot page only ----
namespace {

template <void (wxPlotWindow::*Operation)()>
void OnSelectedPlot(MyFrame& frame) {
  if (MyPlotC3D* plot = frame.GetSelectedPlot()) (plot->*Operation)();
}

}  // namespace

void MyFrame::OnEnlarge(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::Enlarge>(*this);
}
void MyFrame::OnShrink(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::Shrink>(*this);
}
void MyFrame::OnMoveUp(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::MoveCurveUp>(*this);
}
void MyFrame::OnMoveDown(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::MoveCurveDown>(*this);
}
void MyFrame::OnZoomIn(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::ZoomIn>(*this);
}
void MyFrame::OnZoomOut(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::ZoomOut>(*this);
}
void MyFrame::OnResetZoom(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::ResetZoom>(*this);
}
void MyFrame::OnAutoScale(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::AutoScaleCurrent>(*this);
}
void MyFrame::OnSameScale(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::ApplySameScale>(*this);
}
void MyFrame::OnSameScaleAndOffset(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::ApplySameScaleAndOffset>(*this);
}
void MyFrame::OnSimpleStats(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::ShowCurrentStatistics>(*this);
}
// The values grid is rebuilt with or without a plot page.
void MyFrame::OnAddValue(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::AddCurrentValue>(*this);
  RefreshValuesGrid();
}
void MyFrame::OnNewValueLine(wxCommandEvent&) {
  OnSelectedPlot<&wxPlotWindow::AddValueLine>(*this);
  RefreshValuesGrid();
}
