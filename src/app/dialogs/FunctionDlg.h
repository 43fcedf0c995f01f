// The editor of user functions: a modeless dialog with the text of a user-function file (".uff")
// and the buttons that run, check, save, load and empty it. The main frame makes it on its
// first "User Function" command and keeps it until the frame goes; closing it only hides it.
//
// A user-function file is plain text, one line per user function. It is read with any line end
// and a Unicode byte-order mark recognised (bytes that are not UTF-8 read as Latin-1), and
// written as UTF-8, each line ending with a line break.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class MyFrame;
class wxTextCtrl;

// The current user-function file, which the frame's check and run commands use as last saved.
// Kept in the configuration ("/User_Function/name") between sessions.
extern wxString g_userFunctionFile;

// Window ids of the dialog and its controls.
enum {
  kIdFunctionDlg = 10000,
  kIdFunctionText = 10001,
  kIdFunctionRun = 10002,
  kIdFunctionCheck = 10003,
  kIdFunctionSave = 10004,
  kIdFunctionSaveAs = 10005,
  kIdFunctionLoad = 10006,
  kIdFunctionNew = 10007,
};

class FunctionDlg : public wxDialog {
 public:
  FunctionDlg() = default;
  FunctionDlg(wxWindow* parent, MyFrame* frame, wxWindowID id, const wxString& caption,
              const wxPoint& pos, const wxSize& size, long style);

  bool Create(wxWindow* parent, MyFrame* frame, wxWindowID id, const wxString& caption,
              const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  // Appends the file's lines to the text and makes it the current file; false (logged) when
  // it cannot be read.
  bool do_load(const wxString& file);
  // Asks for a file and saves the text to it; false when cancelled or not written (logged).
  bool save_as();
  // Saves the text (asking for a file when there is no current one), then runs or checks it.
  bool run(bool checkOnly);
  // Empties the editor, first offering to save a changed text; false when the user cancelled
  // or the text could not be saved.
  bool new_file();
  // new_file, then asks for a file and loads it.
  bool load();

  wxTextCtrl* GetText() const { return m_text; }

 private:
  enum SaveResult { kSaved, kCancelled, kFailed };

  // Writes the text to path through the safe writer; the text then counts as saved. A failure
  // is logged as "Unable to save <file>: <reason>".
  bool WriteText(const wxString& path);
  // save_as, telling a cancelled chooser from a failed write (which is logged).
  bool SaveAs(bool* cancelled);
  // To the current file, else through the chooser; a failed write is logged.
  SaveResult Save();

  void OnRun(wxCommandEvent& event);
  void OnCheck(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnLoad(wxCommandEvent& event);
  void OnNew(wxCommandEvent& event);

  MyFrame* m_frame = nullptr;
  wxTextCtrl* m_text = nullptr;

  wxDECLARE_DYNAMIC_CLASS(FunctionDlg);
  wxDECLARE_EVENT_TABLE();
};
