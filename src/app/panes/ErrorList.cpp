#include "app/panes/ErrorList.h"

#include <wx/intl.h>

#include <algorithm>

namespace {

// The room a cell leaves around its text, and a row's picture in the Type column.
constexpr int kCellMargin = 12;
constexpr int kPicture = 16 + 4;
// No column is made narrower than this.
constexpr int kLeastWidth = 24;
// The share of the room beside Type and Line that a long path keeps before the reason.
constexpr int kFileShareDivisor = 4;

}  // namespace

ErrorList::ErrorList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL,
                 wxDefaultValidator, "listCtrl") {
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    FitColumns();
  });
}

void ErrorList::MakeColumns() {
  ClearAll();
  const wxString titles[kColumns] = {_("Type"), _("File"), _("Line"), _("Comment")};
  for (int column = 0; column < kColumns; ++column) {
    m_needed[column] = Needs(column, titles[column]);
    InsertColumn(column, titles[column], wxLIST_FORMAT_LEFT, m_needed[column]);
  }
  FitColumns();
}

long ErrorList::AddRow(long row, const wxString& type, int image, const wxString& file,
                       const wxString& line, const wxString& comment) {
  const long item = InsertItem(row, type, image);
  if (item < 0) return item;
  const wxString cells[kColumns] = {type, file, line, comment};
  for (int column = 0; column < kColumns; ++column) {
    if (column > 0) SetItem(item, column, cells[column]);
    m_needed[column] = std::max(m_needed[column], Needs(column, cells[column]));
  }
  FitColumns();
  return item;
}

int ErrorList::Needs(int column, const wxString& text) const {
  return GetTextExtent(text).x + kCellMargin + (column == kType ? kPicture : 0);
}

ErrorList::Widths ErrorList::FitWidths(const Widths& needed, int available) {
  Widths widths = needed;
  const int rest = available - needed[kType] - needed[kLine];
  if (needed[kFile] + needed[kComment] <= rest) {
    // Everything fits: the reason takes the room left over, to the list's right side.
    widths[kComment] = rest - needed[kFile];
  } else {
    const int file = std::min(needed[kFile], std::max(rest / kFileShareDivisor, 0));
    widths[kComment] = std::min(needed[kComment], rest - file);
    widths[kFile] = rest - widths[kComment];
  }
  for (int& width : widths) width = std::max(width, kLeastWidth);
  return widths;
}

void ErrorList::FitColumns() {
  if (GetColumnCount() != kColumns) return;
  const Widths widths = FitWidths(m_needed, GetClientSize().x);
  for (int column = 0; column < kColumns; ++column)
    if (GetColumnWidth(column) != widths[column]) SetColumnWidth(column, widths[column]);
}
