// Where the mesh importers show a failed load: a message box with the error icon and no parent
// by default. Tests (and anything without a window) put their own reporter in its place.
#pragma once

#include <wx/string.h>

#include <functional>

using ShapeReporter = std::function<void(const wxString& message, const wxString& title)>;

// An empty reporter brings the message box back.
void SetShapeReporter(ShapeReporter reporter);
void ReportShapeError(const wxString& message, const wxString& title);
