// The program's save dialog answered as a user would: a name typed without an extension, with
// one filter of the list chosen. Keeps the wildcard the dialog was shown with.
#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>
#include <wx/tokenzr.h>

#include <string>
#include <vector>

#include "platform/gui/SaveFilePrompt.h"

namespace apptest {

class SaveDialogAnswer {
 public:
  SaveDialogAnswer(const wxString& typed, int filter) : saved_(SaveFileDialog()) {
    SaveFileDialog() = [this, typed, filter](const wxString&, const wxString&,
                                              const wxString& file, const wxString& wildcard,
                                              int, wxWindow*) {
      ++asked;
      offered = file;
      shownWildcard = wildcard;
      return SaveFileChoice{typed, filter};
    };
  }
  ~SaveDialogAnswer() { SaveFileDialog() = saved_; }

  int asked = 0;
  wxString offered;  // the name the dialog offered
  wxString shownWildcard;

 private:
  SaveFileChooser saved_;
};

// Whether an open dialog shown with this wildcard lists the file at path under any filter.
inline bool WildcardLists(const wxString& wildcard, const wxString& path) {
  const wxArrayString parts = wxStringTokenize(wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
  const wxString name = wxFileName(path).GetFullName();
  for (size_t i = parts.size() == 1 ? 0 : 1; i < parts.size(); i += 2)
    for (const wxString& pattern : wxStringTokenize(parts[i], ";"))
      if (wxMatchWild(pattern.Strip(wxString::both), name, false)) return true;
  return false;
}

// The filters of a wildcard whose description does not end with its patterns in brackets, as
// "AVI files (*.avi)|*.avi" does: those that do not say what they list.
inline std::vector<std::string> SilentFilters(const wxString& wildcard) {
  const wxArrayString parts = wxStringTokenize(wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
  std::vector<std::string> silent;
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].EndsWith("(" + parts[i + 1] + ")")) silent.push_back(parts[i].utf8_string());
  if (parts.size() % 2) silent.push_back(parts.back().utf8_string() + " <no patterns>");
  return silent;
}

}  // namespace apptest
