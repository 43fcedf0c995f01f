// The frame's side of the plot pages: new pages from the current selection (the markers picked
// in the motion view, the points and channels picked in the data tree, the body-model parts
// picked in the view), curves added to a page, the pages kept in step with their views, the
// answers to clicks on curves, and the dialog that deletes curves. The views book is the list of
// plot pages: page classes and the views they are bound to are read from the pages every time.
#include <wx/aui/auibook.h>
#include <wx/choicdlg.h>
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "app/panes/CTimeLine.h"
#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"
#include "app/frame/PlotMenus.h"
#include "app/tree/SelectionOrder.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"
#include "model/gl/C3DModel.h"
#include "plot/commands/PlotPagePictures.h"
#include "plot/commands/PlotPageTitle.h"
#include "plot/page/MyPlotC3D.h"
#include "plot/wxPlotCurve.h"
#include "plot/wxPlotEvent.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

namespace {

MyPlotC3D* AsPlot(wxObject* object) {
  auto* window = dynamic_cast<wxWindow*>(object);
  return window && window->IsKindOf(wxCLASSINFO(MyPlotC3D)) ? static_cast<MyPlotC3D*>(window)
                                                            : nullptr;
}

// Every plot page in page order, or those bound to canvas when it is given.
std::vector<MyPlotC3D*> PlotPages(wxAuiNotebook* book, myGLCanvas* canvas = nullptr) {
  std::vector<MyPlotC3D*> plots;
  if (!book) return plots;
  for (size_t i = 0; i < book->GetPageCount(); ++i)
    if (MyPlotC3D* plot = AsPlot(book->GetPage(i));
        plot && (!canvas || plot->GetCanvas() == canvas))
      plots.push_back(plot);
  return plots;
}

bool IsPointItem(int type) {
  return type == 0 || (type >= 5 && type <= 10);
}

bool IsChannelItem(int type) {
  return type == 1 || type == 2;
}

}  // namespace

// ---- New pages ----

void MyFrame::AddPlotPage(MyPlotC3D* plot, const wxString& path, const wxBitmap& picture) {
  plot->SetTimeDisplay(GetTimeDisplayType());
  m_viewsBook->AddPage(plot, NewPlotPageTitle(path), false, picture);
  UpdateMenuState();
  SetPlotValuesText(plot->GetCursorText());
  ShowPlotPageTitle(plot, true);
  ++PlotPageNumber;
  ShowGraphProperties(plot);
}

void MyFrame::ShowPlotPageTitle(MyPlotC3D* plot, bool select) {
  const int page = m_viewsBook->GetPageIndex(plot);
  if (page <= 0) return;
  m_viewsBook->SetPageToolTip(page, plot->GetTitle());
  if (select) m_viewsBook->SetSelection(page);
}

void MyFrame::NewMarkerPlot(int order, bool distance) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas || !m_viewsBook) {
    UpdatePlotCursors();
    return;
  }
  wxArrayInt markers, numbers;
  wxArrayString files;
  canvas->GetSelectedMarkers(markers, numbers, true, &files);
  if (markers.empty()) {
    wxLogWarning(_("Unable to plot: no marker selected in the 3D view"));
    return;
  }
  OrderBySelection(markers, numbers, files);
  auto* plot = new MyPlotC3D(m_viewsBook, canvas, false, markers, files, order, false, distance);
  const PlotPicture picture = PlotPictureOfOrder(order, PlotPicture::Generic, false);
  AddPlotPage(plot, files.empty() ? wxString() : files[0], PlotPageBitmap(picture));
  plot->RefreshAll();
  UpdatePlotCursors();
}

void MyFrame::NewMultiPlot(int order) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas || !m_viewsBook) return;
  wxArrayInt points, channels;
  wxArrayString pointFiles, channelFiles;
  if (GetTreeSelection(points, channels, pointFiles, channelFiles, 0, 1) > 0) {
    const PlotPicture picture = PlotPictureOfOrder(order, PlotPicture::ThreeCurves, true);
    auto* plot =
        new MyPlotC3D(m_viewsBook, canvas, points, channels, pointFiles, channelFiles, order);
    wxString path = !points.empty() ? pointFiles[0] : channelFiles[0];
    if (wxFileName(path).GetName().empty()) path = canvas->GetFileName();
    AddPlotPage(plot, path, PlotPageBitmap(picture));
  } else {
    wxLogWarning(_("Unable to plot: no marker or channel selected in the data tree"));
  }
  UpdatePlotCursors();
}

void MyFrame::NewModelPlot(int quantityCode) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* trial = GetMotion(canvas);
  if (!canvas || !trial || !m_viewsBook) return;
  if (C3DModel* model = trial->GetModel()) {
    wxArrayInt indices, numbers;
    model->GetSelectedJoints(indices, numbers);
    const int joint = indices.empty() ? -1 : indices[0];
    model->GetSelectedSegments(indices, numbers);
    int first = -1, second = -1;
    if (indices.size() == 1) {
      first = indices[0];
    } else if (indices.size() == 2) {
      // The segment picked first is the first segment.
      const bool swap = numbers[1] < numbers[0];
      first = indices[swap ? 1 : 0];
      second = indices[swap ? 0 : 1];
    }
    const wxString path = trial->GetFileName();
    auto* plot = new MyPlotC3D(m_viewsBook, canvas, first, second, joint, quantityCode, path);
    AddPlotPage(plot, path, PlotPageBitmap(PlotPicture::Generic));
  }
  UpdatePlotCursors();
}

// command: the model command's place after the first one.
void MyFrame::PlotModelQuantity(int command) {
  NewModelPlot(ModelQuantityOfCommand(kIdModelQuantityFirst + command));
}

// ---- The data tree's selection and added curves ----

int MyFrame::GetTreeSelection(wxArrayInt& points, wxArrayInt& channels, wxArrayString& pointFiles,
                              wxArrayString& channelFiles, int pointBase, int channelBase) {
  if (!GetCurrentCanvas() || !m_dataTree) return 0;
  wxDataViewItemArray selection;
  m_dataTree->GetSelections(selection);
  int found = 0;
  for (const wxDataViewItem& item : selection) {
    if (m_dataTree->GetChildCount(item) > 0) continue;  // a category node
    auto* data = dynamic_cast<My3DItemData*>(m_dataTree->GetItemData(item));
    if (!data) continue;
    if (IsPointItem(data->type)) {
      points.Add(pointBase + data->index);
      pointFiles.Add(data->fileName);
      ++found;
    } else if (IsChannelItem(data->type)) {
      channels.Add(channelBase + data->index);
      channelFiles.Add(data->fileName);
      ++found;
    }
  }
  return found;
}

void MyFrame::AddCurvesToPlot(int order, bool distance) {
  MyPlotC3D* plot = GetSelectedPlot();
  if (!plot) plot = GetFirstPlot();
  if (!plot) {
    NewMultiPlot(order);
    UpdatePlotCursors();
    return;
  }
  if (plot->IsXYPlot()) return;
  if (GetCurrentCanvas()) {
    wxArrayInt points, channels;
    wxArrayString pointFiles, channelFiles;
    if (GetTreeSelection(points, channels, pointFiles, channelFiles, 1, 1) > 0) {
      plot->AddCurves(points, channels, pointFiles, channelFiles, order, distance);
      ShowGraphProperties(plot);
    }
  }
  ShowPlotPageTitle(plot, true);
  UpdatePlotCursors();
}

// ---- Keeping the pages in step ----

void MyFrame::UpdatePlotCursors() {
  const std::vector<MyPlotC3D*> plots = PlotPages(m_viewsBook);
  for (MyPlotC3D* plot : plots) plot->SyncToCanvas();
  if (MyPlotC3D* plot = GetSelectedPlot()) {
    SetPlotValuesText(plot->GetCursorText());
  } else if (myGLCanvas* canvas = GetSelectedCanvas()) {
    for (MyPlotC3D* plot : plots)
      if (plot->GetCanvas() == canvas) {
        SetPlotValuesText(plot->GetCursorText());
        break;
      }
  }
}

void MyFrame::RefreshPlotsOf(myGLCanvas* canvas) {
  if (!canvas) return;
  for (MyPlotC3D* plot : PlotPages(m_viewsBook, canvas)) {
    plot->ReadEvents();
    plot->RefreshAll();
  }
}

void MyFrame::RemoveCurvesOfFile(const wxString& fileName) {
  for (MyPlotC3D* plot : PlotPages(m_viewsBook)) plot->RemoveCurvesOfFile(fileName);
}

int MyFrame::GetTimeDisplayType() const {
  return m_timeLine ? m_timeLine->GetDisplayType() : 1;
}

void MyFrame::ApplyTimeDisplay() {
  if (!m_viewsBook) return;
  const int type = GetTimeDisplayType();
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i) {
    wxWindow* page = m_viewsBook->GetPage(i);
    if (MyPlotC3D* plot = AsPlot(page)) {
      plot->SetTimeDisplay(type);
    } else if (auto* canvas = dynamic_cast<myGLCanvas*>(page)) {
      canvas->SetPercentMode(type == 2);
      canvas->Refresh(true);
    }
  }
}

// ---- Clicks on curves ----

void MyFrame::OnPlotCurveClick(wxPlotEvent& event) {
  MyPlotC3D* plot = AsPlot(event.GetEventObject());
  if (event.GetCurve() && plot) SetPlotValuesText(plot->GetCurveCursorText(event.GetCurve()));
  RefreshGraphProperties();
}

void MyFrame::OnPlotCurveDClick(wxPlotEvent& event) {
  if (event.GetCurve()) {
    if (MyPlotC3D* plot = AsPlot(event.GetEventObject())) {
      plot->SyncToCanvas();
      if (myGLCanvas* canvas = plot->GetCanvas()) {
        // The view goes to the clicked time and stays there: playback of a playing view stops
        // through the frame's stop command.
        const double t = event.GetTime();
        if (canvas->IsPlaying()) {
          wxCommandEvent stop(wxEVT_MENU, kIdStop);
          stop.SetEventObject(this);
          ProcessWindowEvent(stop);
          canvas->Stop();
        }
        canvas->SetTime(t, true);
        SyncMoviePages(canvas, t);
        if (m_timeLine) m_timeLine->Redraw();
      }
    }
    UpdatePlotCursors();
  }
  RefreshGraphProperties();
}

// ---- Deleting curves ----

void MyFrame::DeleteCurvesDialog(MyPlotC3D* plot) {
  if (!plot) return;
  wxArrayString labels;
  for (int i = 0; i < plot->GetCurveCount(); ++i) labels.Add(plot->GetCurve(i)->GetLabel());
  wxArrayInt chosen;
  {
    wxMultiChoiceDialog dialog(nullptr, _("Select Curves"), _("Delete Curves"), labels);
    dialog.SetSize(200, 150);
    dialog.Centre();
    if (dialog.ShowModal() != wxID_OK) return;
    chosen = dialog.GetSelections();
  }
  if (chosen.empty()) return;
  std::sort(chosen.begin(), chosen.end());
  // Each label finds the first curve that still carries it, so two curves of one label chosen
  // together both go.
  for (int index : chosen)
    if (wxPlotCurve* curve = plot->FindCurve(labels[index])) plot->DeleteCurve(curve);
  if (plot->GetCurveCount() > 0) plot->SelectNextCurve();
}
