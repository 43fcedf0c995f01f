/*
 * Joins the path's file name, without directory or extension, to the current page number, which
 * callers advance.
 */
#include "plot/commands/PlotPageTitle.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include "plot/commands/PlotFrameCalls.h"

int PlotPageNumber = 1;

wxString NewPlotPageTitle(const wxString& path) {
  return wxFileName(path).GetName() + ":" + wxString::Format(_("Plot %d"), PlotPageNumber);
}
