// The title of a new plot page: the file part of its trial's path, ":" and "Plot n" with the
// program-wide PlotPageNumber, for example "walk01:Plot 3".
#pragma once

#include <wx/string.h>

wxString NewPlotPageTitle(const wxString& path);
