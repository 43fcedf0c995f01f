// The questions the application shell asks outside any dialog of its own: a message box, a file
// chooser and the preview of a crash report. Each is a replaceable function so that tests answer
// them without a modal window; the defaults show the toolkit's standard boxes.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class wxDebugReport;
class wxWindow;

// The wildcard with each pattern's extension also in capitals ("*.avi" and "*.AVI"), for the
// toolkit's open dialogs, whose patterns match letter case exactly: files written on systems
// that name them in capitals (WALK.AVI, DEC_INT.C3D) show under the filter of their kind.
wxString WithCapitalExtensions(const wxString& wildcard);

// Returns wxYES, wxNO or wxCANCEL (the style holds the buttons and the icon).
using ShellQuestion =
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)>;
ShellQuestion& ShellQuestionPrompt();

// The arguments of wxFileSelector; returns the chosen path, empty when cancelled.
using ShellFileQuestion = std::function<wxString(
    const wxString& message, const wxString& folder, const wxString& file,
    const wxString& extension, const wxString& wildcard, int flags, wxWindow* parent)>;
ShellFileQuestion& ShellFilePrompt();

// An open dialog that takes several files, starting in folder (empty: the toolkit's choice);
// returns the chosen paths, none when cancelled.
using ShellFilesQuestion = std::function<wxArrayString(
    const wxString& message, const wxString& folder, const wxString& wildcard, wxWindow* parent)>;
ShellFilesQuestion& ShellOpenFilesPrompt();

// Shows the report before it is processed; true when the user accepts it.
using ReportPreview = std::function<bool(wxDebugReport& report)>;
ReportPreview& ReportPreviewPrompt();
