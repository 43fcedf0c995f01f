// The "Errors" page's list: one report row per error, in the columns Type, File, Line and
// Comment. The columns follow the list's width, so that the reason a row gives (its Comment, the
// last column) shows without sideways scrolling in a message pane a third of a small screen
// wide: Type and Line as wide as their texts, the Comment as wide as its longest text where the
// width allows, and the File what is left (a long path is cut short, the reason is not while the
// list leaves the path a quarter of the room).
#pragma once

#include <wx/listctrl.h>

#include <array>

class ErrorList : public wxListCtrl {
 public:
  enum Column { kType, kFile, kLine, kComment, kColumns };
  using Widths = std::array<int, kColumns>;

  // Report view, single selection, named "listCtrl"; no columns yet.
  ErrorList(wxWindow* parent, wxWindowID id);

  // Every row and column removed, and the four columns made anew with their translated titles.
  void MakeColumns();
  // A row inserted at position row (0 puts it first; the row count puts it last) with the
  // image of its kind; its position, or -1 when the list refused it.
  long AddRow(long row, const wxString& type, int image, const wxString& file, const wxString& line,
              const wxString& comment);

  // The columns' widths for texts that need `needed` pixels in a list `available` wide.
  static Widths FitWidths(const Widths& needed, int available);

 private:
  // What a cell of the column needs to show the text whole, its picture included.
  int Needs(int column, const wxString& text) const;
  void FitColumns();

  Widths m_needed{};  // the widest text of each column, its title included
};
