/*
 * Asks for two marker coordinates and opens a plot of one against the other on a new page of the
 * views book. The chosen indices come back through the static members of XYGraphDlg, and the plot
 * is built from them.
 */
#include "plot/commands/XYGraphCommand.h"

#include <wx/aui/auibook.h>
#include <wx/intl.h>

#include "plot/commands/PlotFrameCalls.h"
#include "plot/commands/PlotPagePictures.h"
#include "plot/commands/PlotPageTitle.h"
#include "plot/commands/XYGraphDlg.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// "name.x", "name.y", "name.z" for every marker, in marker order.
wxArrayString CoordinateChoices(shapeC3D* trial) {
  // An index in this list is 3 x marker + axis, so 7 is marker 2's ".y"; changing the order
  // changes what the remembered indices mean.
  wxArrayString choices;
  for (int m = 0; m < trial->markerCount; ++m) {
    const wxString name = trial->GetMarkerName(m);
    for (const char* axis : {".x", ".y", ".z"}) choices.Add(name + axis);
  }
  return choices;
}

}  // namespace

void OnXYGraph(PlotFrameCalls& frame) {
  myGLCanvas* canvas = frame.GetCurrentCanvas();
  shapeC3D* trial = frame.GetCurrentMotion();
  wxAuiNotebook* book = frame.GetViewsBook();
  if (!canvas || !trial || !book) return;
  const wxArrayString choices = CoordinateChoices(trial);
  if (choices.empty()) return;

  MyPlotC3D* plot = nullptr;
  {
    // The enclosing block destroys the dialog before the book gets its new page.
    XYGraphDlg dialog(wxGetTopLevelParent(book), choices, XYGraphDlg::ID_DIALOG, _("XY Graph"),
                      wxDefaultPosition, wxSize(400, 300),
                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() == wxID_OK) {
      wxArrayInt items;
      // OnOK has stored both indices by the time ShowModal returns wxID_OK.
      items.Add(XYGraphDlg::LastXVariable);
      items.Add(XYGraphDlg::LastYVariable);
      plot = new MyPlotC3D(book, canvas, false, items, wxArrayString(), 0, true, false);
    }
  }
  if (!plot) return;

  const wxString title = NewPlotPageTitle(trial->GetFileName());
  // The page is added unselected; it is selected further down, once the plot has been refreshed.
  book->AddPage(plot, title, false, GenericPlotPicture());
  frame.UpdateMenuState();
  frame.SetPlotValuesText(plot->GetCursorText());
  frame.ShowGraphProperties(plot);
  plot->RefreshAll();
  const int page = book->GetPageIndex(plot);
  if (page > 0) {
    book->SetPageToolTip(page, plot->GetTitle());
    book->SetSelection(page);
  }
  // Advanced only after a page was added, so a cancelled dialog uses up no number.
  ++PlotPageNumber;
}
