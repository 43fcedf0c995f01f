#include "app/panes/GridLabelFit.h"

#include <wx/propgrid/propgrid.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// What the rows say, not where they live: a page built anew often gets its rows at the
// addresses of the page it replaced.
size_t RowsSignature(wxPropertyGrid* grid) {
  size_t signature = 0;
  for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
    const size_t label = std::hash<std::wstring>{}((*it)->GetLabel().ToStdWstring());
    signature = signature * 1000003u ^ (label + ((*it)->GetDepth() << 1) + (*it)->IsCategory());
  }
  return signature;
}

struct FitState {
  size_t rows = 0;
  int width = -1;
  bool placedByUser = false;
};

}  // namespace

void KeepLabelsFitted(wxPropertyGrid* grid) {
  grid->SetSplitterLeft();
  auto state = std::make_shared<FitState>();
  grid->Bind(wxEVT_PG_COL_END_DRAG, [state](wxPropertyGridEvent& event) {
    event.Skip();
    state->placedByUser = true;
  });
  // The pages fill their grids long after this, again whenever their data changes, and the
  // panes change the grids' widths: a column fitted while the grid was narrower (a page not yet
  // shown, a pane being laid out) would keep its labels cut once the grid is wide enough.
  grid->Bind(wxEVT_IDLE, [grid, state](wxIdleEvent& event) {
    event.Skip();
    const size_t rows = RowsSignature(grid);
    const int width = grid->GetClientSize().x;
    if (rows != state->rows) state->placedByUser = false;
    if (rows == state->rows && (width == state->width || state->placedByUser)) return;
    state->rows = rows;
    state->width = width;
    if (!grid->GetRoot() || !grid->GetRoot()->GetChildCount()) return;
    // The grid's own fitting moves the column without painting it: the page, painted once
    // built, would go on showing the column where it was.
    grid->SetSplitterLeft(true);
    grid->Refresh();
  });
}
