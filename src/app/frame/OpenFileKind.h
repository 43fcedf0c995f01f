// What the open dispatcher makes of a file, decided by the extension of its name alone (letter
// case ignored): a script or header opens in an editor page of its language, a compiled script
// runs at once, an HTML file opens in an HTML page, and anything else is a motion or mesh file
// for a 3D canvas page, whose loader picks the format.
#pragma once

#include <wx/string.h>

enum class OpenTarget { Editor, Run, Html, Canvas };

struct OpenFileKind {
  OpenTarget target = OpenTarget::Canvas;
  int language = -1;               // editor language: 0 Zelt, 1 C, 2 JavaScript
  const char* sidePage = nullptr;  // settings-book page shown once an editor loaded the file
  bool cProject = false;           // the file's C project is read with it
};

OpenFileKind OpenFileKindOf(const wxString& path);
