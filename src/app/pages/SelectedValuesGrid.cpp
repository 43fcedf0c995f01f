// The selected-values panel: the grid rebuilt from SelectedValues, and its Remove, Clear and Save
// buttons. Cells edited by hand change only the grid, never the collected values.
#include "app/pages/SelectedValuesGrid.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include "app/frame/MyFrame.h"
#include "platform/SafeFile.h"
#include "platform/gui/SaveFilePrompt.h"
#include "plot/SelectedValues.h"

// Since runs of tabs collapse, an empty field in the middle moves the later ones left: "a", two
// tabs, "b" gives two fields, with "b" in column 1.
wxArrayString ValueFields(const wxString& line) {
  return wxStringTokenize(line, "\t", wxTOKEN_STRTOK);
}

// With csv, the lines "a<tab>b" and "c" become "a;b;" and "c;" with one line break between them.
wxString ValuesFileText(const wxArrayString& lines, bool csv) {
  wxString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    if (!csv) {
      text += lines[i];
      continue;
    }
    for (const wxString& field : ValueFields(lines[i])) text += field + ";";
  }
  return text;
}

namespace {

wxString AskWithFileDialog(wxWindow* parent) {
  return AskSaveFile(_("Save Log file"), wxString(), wxString(),
                     _("Log file (*.txt;*.csv)|*.txt;*.csv"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                     parent);
}

bool AskYesNo(wxWindow* parent, const wxString& message) {
  return wxMessageBox(message, _("Values"), wxYES_NO | wxICON_QUESTION, parent) == wxYES;
}

}  // namespace

ValuesSavePrompt& ValuesSavePath() {
  // The prompt lives for the whole run and is handed out by reference, so assigning to the result
  // changes what later saves ask.
  static ValuesSavePrompt prompt = AskWithFileDialog;
  return prompt;
}

// Row i shows line i, which OnDeleteValue relies on. Rows and columns are added as needed but not
// removed here, so after the list shrinks the grid can have blank rows below the last line.
void MyFrame::RefreshValuesGrid() {
  if (!m_valuesGrid) return;
  wxGrid* grid = m_valuesGrid;
  const wxArrayString& lines = SelectedValues();
  grid->Freeze();
  grid->ClearGrid();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (grid->GetNumberRows() < i + 1) grid->AppendRows(1);
    const wxArrayString fields = ValueFields(lines[i]);
    for (int j = 0; j < static_cast<int>(fields.size()); ++j) {
      if (grid->GetNumberCols() < j + 1) grid->AppendCols(1);
      grid->SetCellValue(i, j, fields[j]);
      grid->SetReadOnly(i, j, false);
      double number;
      // The whole field must be a number written with a decimal point, whatever the locale: "1.5"
      // turns blue, "1.5 s" does not.
      if (fields[j].ToCDouble(&number)) grid->SetCellTextColour(i, j, wxColour(0, 0, 255));
      grid->MakeCellVisible(i, j);
    }
  }
  if (!lines.empty()) grid->SelectRow(static_cast<int>(lines.size()) - 1);
  grid->Thaw();
  if (wxWindow* panel = grid->GetParent()) panel->Layout();
}

void MyFrame::RefreshValuesGrid(wxCommandEvent&) {
  RefreshValuesGrid();
}

void MyFrame::OnClearValues(wxCommandEvent&) {
  if (!AskYesNo(this, _("Clear all setected values?"))) return;
  SelectedValues().Clear();
  if (m_valuesGrid) {
    m_valuesGrid->ClearGrid();
    m_valuesGrid->ForceRefresh();
  }
  RefreshValuesGrid();
}

void MyFrame::OnDeleteValue(wxCommandEvent&) {
  if (!m_valuesGrid) return;
  wxArrayInt rows = m_valuesGrid->GetSelectedRows();
  if (rows.empty()) return;
  if (!AskYesNo(this, wxString::Format(_("Delete %d row(s)"), static_cast<int>(rows.size()))))
    return;
  // From the bottom up, so that every row still names the line it showed.
  rows.Sort([](int* a, int* b) { return *b - *a; });
  wxArrayString& lines = SelectedValues();
  // Holds back repainting until the method returns, so the deletions appear as one change.
  wxGridUpdateLocker batch(m_valuesGrid);
  for (int row : rows) {
    // A selected row can lie below the last line, where the grid has blank rows. Then only the
    // grid row is deleted.
    if (row < static_cast<int>(lines.size())) lines.RemoveAt(row);
    m_valuesGrid->DeleteRows(row, 1);
  }
}

void MyFrame::OnSaveValue(wxCommandEvent&) {
  const wxArrayString& lines = SelectedValues();
  if (lines.empty()) return;
  const wxString path = ValuesSavePath()(this);
  if (path.empty()) return;
  const wxString text = ValuesFileText(lines, wxFileName(path).GetExt() == "csv");
  // The length written below is that of these UTF-8 bytes, which can exceed the number of
  // characters.
  const wxScopedCharBuffer bytes = text.utf8_str();
  platform::SafeFileWriter file;
  // The steps stop at the first failure, so Commit is reached only after the whole text was
  // written.
  if (!file.Open(path.utf8_string()) || !file.Write(bytes.data(), bytes.length()) ||
      !file.Commit()) {
    wxLogError("%s %s: %s", _("Unable to save Log File"), path, wxString::FromUTF8(file.Reason()));
  }
}
