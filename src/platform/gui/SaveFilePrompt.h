// The one save dialog of the program. The toolkit's dialog on this desktop saves a typed name as
// it stands, so a model typed as "walkmodel" would be written where its open dialog never lists
// it: the name the user gets back carries the extension of the chosen filter when the typed
// name has none, and a name with an extension of its own is kept.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// What the dialog answered: the path as typed (empty when cancelled) and the filter chosen.
struct SaveFileChoice {
  wxString path;
  int filter = 0;
};

// The modal dialog itself (wxFileDialog), replaceable so that tests answer it as a user would.
using SaveFileChooser = std::function<SaveFileChoice(
    const wxString& message, const wxString& folder, const wxString& file, const wxString& wildcard,
    int flags, wxWindow* parent)>;
SaveFileChooser& SaveFileDialog();

// Asks for the name to save under; empty when cancelled. The wildcard is the toolkit's
// "description|pattern;pattern|..." list; flags are those of wxFileDialog (wxFD_SAVE is added).
wxString AskSaveFile(const wxString& message, const wxString& folder, const wxString& file,
                     const wxString& wildcard, int flags, wxWindow* parent);

// The extension (without its dot) of the first "*.ext" pattern of the filter-th filter of the
// wildcard; empty when that filter takes any name ("*", "*.*") or does not exist.
wxString FilterExtension(const wxString& wildcard, int filter);

// path, with "." and the filter's extension appended when its file name has no extension.
wxString WithFilterExtension(const wxString& path, const wxString& wildcard, int filter);
