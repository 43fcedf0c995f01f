// The help books shipped with the program: "index.html" in a folder per book under the install
// folder's "help" folder.
#pragma once

#include <wx/filefn.h>
#include <wx/string.h>

enum HelpBook : int { kProgramHelp = 0, kModellingHelp = 1, kScriptHelp = 2, kHelpBookCount = 3 };

// The index page of the book: installDir/help/<folder>/index.html.
inline wxString HelpBookIndex(const wxString& installDir, int book) {
  static const char* const folders[kHelpBookCount] = {"MOTION", "MODEL", "Zelt"};
  const wxString sep(wxFILE_SEP_PATH);
  return installDir + sep + "help" + sep + folders[book] + sep + "index.html";
}
