/*
 * Passes each load error to the installed reporter, or to a modal message box while that reporter
 * is empty, as it is at first.
 */
#include "shape/ShapeReport.h"

#include <wx/msgdlg.h>

#include <utility>

namespace {

ShapeReporter& Reporter() {
  static ShapeReporter reporter;
  return reporter;
}

}  // namespace

void SetShapeReporter(ShapeReporter reporter) {
  Reporter() = std::move(reporter);
}

void ReportShapeError(const wxString& message, const wxString& title) {
  if (Reporter()) {
    Reporter()(message, title);
  } else {
    wxMessageBox(message, title, wxOK | wxICON_ERROR, nullptr);
  }
}
