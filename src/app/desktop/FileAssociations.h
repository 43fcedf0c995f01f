// The program's file types and where the desktop learns of them: a shared-mime-info package
// ("mime/packages/varodyn.xml"), the desktop entry ("applications/varodyn.desktop") under the
// user's data folder, and the default application in the user's "mimeapps.list". The members of
// MyApp that read and write them are declared in MyApp.h.
#pragma once

#include <wx/string.h>

struct FileTypeEntry {
  const char* extension;
  const char* description;
  int icon;  // 0 the program, 1 motion data, 2 script, 3 script library
};

// The seven types, in the order they are tested and written.
const FileTypeEntry* FileTypeTable(size_t* count);

// "application/x-varodyn-" followed by the extension.
wxString FileTypeMime(const wxString& extension);
// The icon name of an icon number.
wxString FileTypeIconName(int icon);
// The Exec value of the desktop entry for an executable: the path quoted and escaped as the
// Desktop Entry rules ask, then " %f".
wxString DesktopExecValue(const wxString& exePath);

// The data and configuration folders the associations live in: XDG_DATA_HOME and
// XDG_CONFIG_HOME (or their defaults under HOME) unless set here; empty strings go back to them.
void SetAssociationFolders(const wxString& dataHome, const wxString& configHome);
wxString AssociationDataHome();
wxString AssociationConfigHome();

// "/environment/check_associations" (an integer, 1 by default and recorded) equals 1.
bool GetCheckAssociations();
