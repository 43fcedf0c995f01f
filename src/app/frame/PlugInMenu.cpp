/*
 * Fills a menu with scripts found on disk. LoadPlugInFolders walks the folders and hands each one,
 * then each of its sub-folders, to AddPlugInMenuItems, which runs AddMatchingFiles once per
 * pattern given. They share the paths list: its size gives the next item's id and enforces the
 * limit, so entries already in it shift the ids, and it has to stay in step with the menu.
 */
#include "app/frame/PlugInMenu.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <ostream>

namespace {

// Scripts are named in any letter case, as the runner treats them.
bool Matches(const wxString& pattern, const wxString& file) {
  return wxMatchWild(pattern.Lower(), file.Lower(), false);
}

void AddMatchingFiles(wxDir& dir, wxMenu* menu, wxMenu* target, const wxString& folder,
                      wxArrayString& paths, const wxString& pattern, int firstId, bool separated) {
  wxString file;
  for (bool more = dir.GetFirst(&file, wxEmptyString, wxDIR_FILES);
       more && paths.size() < kMaxPlugIns; more = dir.GetNext(&file)) {
    if (!Matches(pattern, file)) continue;
    // An empty list means no item has been added yet, so at most one separator is set, in the
    // parent menu even when the item goes to a sub-menu.
    if (separated && paths.empty() && menu->GetMenuItemCount() > 0) menu->AppendSeparator();
    // The id is taken before the path is added: with 3 paths listed the item gets firstId + 3.
    target->Append(firstId + static_cast<int>(paths.size()), wxFileName(file).GetName());
    paths.Add(folder + wxFILE_SEP_PATH + file);
  }
}

}  // namespace

void AddPlugInMenuItems(wxMenu* menu, const wxString& folder, const wxString& subMenuTitle,
                        wxArrayString& paths, bool asSubMenu, const wxString& pattern1,
                        const wxString& pattern2, int firstId, bool noSeparator) {
  wxLogNull quiet;
  wxDir dir;
  if (!wxDirExists(folder) || !dir.Open(folder)) return;
  wxMenu* target = asSubMenu ? new wxMenu : menu;
  AddMatchingFiles(dir, menu, target, folder, paths, pattern1, firstId, !noSeparator);
  if (!pattern2.empty())
    AddMatchingFiles(dir, menu, target, folder, paths, pattern2, firstId, !noSeparator);
  if (!asSubMenu) return;
  // No menu owns the sub-menu yet, so an empty one is deleted here.
  if (target->GetMenuItemCount() == 0)
    delete target;
  else
    menu->AppendSubMenu(target, subMenuTitle);
}

void LoadPlugInFolders(wxMenu* menu, const wxArrayString& folders, wxArrayString& paths,
                       const wxString& pattern1, const wxString& pattern2, int firstId,
                       bool noSeparator, std::ostream& out) {
  wxLogNull quiet;
  for (const wxString& folder : folders) {
    out << (_("Loading PlugIns from ") + folder).utf8_string() << std::endl;
    wxDir dir;
    if (!wxDirExists(folder) || !dir.Open(folder)) continue;
    AddPlugInMenuItems(menu, folder, wxString(), paths, false, pattern1, pattern2, firstId,
                       noSeparator);
    if (!dir.HasSubDirs()) continue;
    wxString entry;
    // Hidden folders count too; without wxDIR_DOTDOT the entries "." and ".." stay out.
    for (bool more = dir.GetFirst(&entry, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN);
         more && paths.size() < kMaxPlugIns; more = dir.GetNext(&entry))
      AddPlugInMenuItems(menu, folder + wxFILE_SEP_PATH + entry, entry, paths, true, pattern1,
                         pattern2, firstId, noSeparator);
  }
}
