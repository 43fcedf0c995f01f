// The plug-ins menu's items: every script of a plug-in folder becomes an item labelled with its
// name, each sub-folder (one level deep) a sub-menu of its scripts. A language keeps the full
// path of each of its items in a list; the item for entry k has the id firstId + k, so a
// rebuild that finds the same files gives the same ids.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <iosfwd>

class wxMenu;

// No language lists more plug-ins than this; further files are left out.
constexpr size_t kMaxPlugIns = 256;

// Adds the files of folder that match pattern1, then those that match pattern2 (when given),
// extensions in any letter case, to menu, or with asSubMenu to a new sub-menu labelled
// subMenuTitle that is appended only when it got items. Without noSeparator the group's first
// item is preceded by a separator in menu when menu holds items already. A folder that cannot
// be read adds nothing and says nothing.
void AddPlugInMenuItems(wxMenu* menu, const wxString& folder, const wxString& subMenuTitle,
                        wxArrayString& paths, bool asSubMenu, const wxString& pattern1,
                        const wxString& pattern2, int firstId, bool noSeparator);

// Every folder of the list in order: "Loading PlugIns from <folder>" to out, then its scripts
// and its sub-folders' scripts as above. Missing folders are skipped after their line.
void LoadPlugInFolders(wxMenu* menu, const wxArrayString& folders, wxArrayString& paths,
                       const wxString& pattern1, const wxString& pattern2, int firstId,
                       bool noSeparator, std::ostream& out);
