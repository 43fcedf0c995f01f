// STAND-INS: the one place that holds what later parts of the shell replace. Each entry says what
// replaces it. Until then the stand-in functions record their calls in StandInCalls() (tests read
// the record, and may watch each call as it happens) and do as little as keeps the frame whole.
//
//   - the property pages -> main window panes and plot pages; the
//     command handlers of the frame's event table that others fill in are in
//     MyFrameCommandStandIns.cpp;
//   - the C and JavaScript extension tables and their loading, the editor and HTML pages with
//     the editor kit's dialogs, its print preview and the compiled script help
//     (MyFrame::ShowZeltHelp) -> the script host and the other interpreters;
//   - MyFrame::DeleteTempFiles -> saving, closing and housekeeping; the drop target -> the open
//     dispatcher;
//   - PendingOptions: settings kept for parts that do not read them yet (start-up, BVH import,
//     model segments, movie pages);
//   - the shell's file prompt (ShellPrompts.h) -> the open dispatcher and the panes.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/stc/stc.h>
#include <wx/string.h>

#include <functional>

class MyFrame;
class myGLCanvas;
class wxChoice;
class wxTextCtrl;

// The record of stand-in calls, oldest first, and a watcher told of each call as it is made.
struct StandInRecord {
  wxArrayString calls;
  std::function<void(const wxString&)> watcher;
};
StandInRecord& StandInCalls();
void RecordStandIn(const wxString& call);

// ---- Extension table of the C interpreter ----
void InitCExtensions();
void CloseCExtensions();

// ---- Options that no built part reads yet ----
struct PendingOptions {
  bool oneInstance = true;    // "/File/one_instance": start-up keeps a single instance
  bool bvhInchUnit = true;    // "bvh/inch_unit": BVH files measured in inches
  int movieDoubleBuffer = 1;  // "video/double_buffer": movie pages draw double-buffered
};
PendingOptions& PendingProgramOptions();

// ---- Document pages of later parts ----
// A script editor page: a plain text control with the file it shows, its language kind (0 Zelt,
// 1 C, 2 JavaScript), its modified flag and zoom, loading and saving.
class wxSTEditorSafe : public wxStyledTextCtrl {
 public:
  wxSTEditorSafe(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style, const wxString& name, int language);
  // A page that shows fileName without loading it.
  wxSTEditorSafe(wxWindow* parent, const wxString& fileName);
  wxString GetFileName() const { return m_fileName; }
  void SetFileName(const wxString& fileName) { m_fileName = fileName; }
  int GetLanguage() const { return m_language; }
  // Reads the file into the page; false (page unchanged) when it cannot be read.
  bool LoadFile(const wxString& path, const wxString& extensions);
  // Writes the text over the file without leaving a half-written one; with useDialog, or
  // without a file name, the save-as prompt chooses the file first. False when cancelled or
  // not written.
  bool SaveFile(bool useDialog);
  bool SaveFile(const char*) = delete;  // a file name would silently read as useDialog

  // The editor kit's dialogs: each only records its call until the kit comes.
  void ShowFindReplaceDialog(bool find);
  void ShowGotoDialog();
  void ShowSetZoomDialog();
  void ShowPrintDialog();
  void ShowPrintSetupDialog();
  // What the find dialog last left: the text searched for and its wxSTC_FIND_* flags.
  wxString GetFindString() const { return m_findString; }
  void SetFindString(const wxString& text) { m_findString = text; }
  int GetFindFlags() const { return m_findFlags; }
  void SetFindFlags(int flags) { m_findFlags = flags; }

 private:
  wxString m_fileName;
  int m_language = 0;
  wxString m_findString;
  int m_findFlags = 0;
  wxDECLARE_CLASS(wxSTEditorSafe);
};

// The editor kit's print preview of the editor's text: only recorded.
void ShowEditorPrintPreview(wxSTEditorSafe* editor);

// An HTML page: the toolkit's HTML window with its history, and a home file, the first file
// it opened (or was made for), that GoHome reopens. Web links go to the system browser.
class MyHtmlWindow : public wxHtmlWindow {
 public:
  // A page made for fileName (its home) without loading it.
  MyHtmlWindow(wxWindow* parent, const wxString& fileName);
  // The home file: what the page was opened with, wherever its links have led since.
  wxString GetFileName() const { return m_fileName; }
  // Shows the file; the first file shown becomes the home file. False when it cannot be read.
  bool OpenFile(const wxString& path);
  // Reopens the home file; false without one.
  bool GoHome();
  void OnLinkClicked(const wxHtmlLinkInfo& link) override;

 private:
  wxString m_fileName;
  wxDECLARE_CLASS(MyHtmlWindow);
};
