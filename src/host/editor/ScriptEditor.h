// A script editor page: the toolkit's styled text control with a language kind (which
// interpreter the file belongs to), keyword colouring for Zelt scripts and plot commands, the
// markers with which the error list marks lines, loading with a size limit and a question about
// UTF-16 files, saving with a backup copy, the find, go-to, zoom and printing dialogs.
#pragma once

#include <wx/datetime.h>
#include <wx/stc/stc.h>

#include <functional>
#include <memory>

#include "host/editor/EditorText.h"
#include "host/editor/ScriptKind.h"

class wxFindDialogEvent;
class wxFindReplaceData;
class wxFindReplaceDialog;
class wxPageSetupDialogData;
class wxPrintDialogData;

// The questions the editor asks through dialogs of the system: each replaceable, so that the
// program routes them through its own prompts and tests answer them without a modal window.
struct ScriptEditorPrompts {
  // The arguments of wxFileSelector (without the default extension); the chosen path, empty
  // when cancelled.
  std::function<wxString(const wxString& message, const wxString& folder, const wxString& file,
                         const wxString& wildcard, int flags, wxWindow* parent)>
      file;
  // A print dialog on data; false when cancelled.
  std::function<bool(wxWindow* parent, wxPrintDialogData& data)> printSetup;
  // A page set-up dialog on data.
  std::function<void(wxWindow* parent, wxPageSetupDialogData& data)> pageSetup;
  // A whole number typed in a box that starts with initial; false when cancelled or not a number.
  std::function<bool(wxWindow* parent, const wxString& message, const wxString& caption,
                     long initial, long& value)>
      number;
};
ScriptEditorPrompts& EditorPrompts();

class wxSTEditorSafe : public wxStyledTextCtrl {
 public:
  // Files above this size are refused.
  static constexpr long long kMaxFileBytes = 40000000;
  // Load modes: ask about UTF-16 files (the default), load their bytes as they stand, and a flag
  // that keeps the refusal of a large file silent.
  enum LoadMode { kLoadAskUnicode = 1, kLoadRawUnicode = 2, kLoadNoErrorDialogs = 16 };
  // Markers of the error list: a warning or run-time error, and a compile error.
  enum Marker { kMarkerWarning = 1, kMarkerError = 2, kMarkerRound = 3, kMarkerGreen = 4,
                kMarkerBlue = 5 };

  wxSTEditorSafe(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style, const wxString& name, int kind);
  // An empty Zelt page that names fileName without loading it.
  wxSTEditorSafe(wxWindow* parent, const wxString& fileName);
  ~wxSTEditorSafe() override;

  wxString GetFileName() const { return m_fileName; }
  void SetFileName(const wxString& fileName) { m_fileName = fileName; }
  // The name the save dialog offers while the page has no file yet (its tab's "NoName.zlt").
  void SetNewFileName(const wxString& name) { m_newFileName = name; }
  // The folder of the file the editors loaded or saved last; empty before the first.
  static wxString GetLastFolder();
  // The language kind (ScriptKind).
  int GetLanguage() const { return m_kind; }
  EditorLanguage GetEditorLanguage() const { return m_language; }
  editortext::Encoding GetFileEncoding() const { return m_encoding; }
  void SetLoadMode(int mode) { m_loadMode = mode; }

  // Colouring and markers for the kind again; alert gives the caret line the alert colour.
  void SetScriptKeywords(bool alert);
  // Moves the caret to a 0-based line and shows it.
  void ShowLine(int line);

  // Loads the file (asking for one when path is empty) and takes kind and colouring from its
  // name. False, text unchanged, when it is refused, cancelled or cannot be read.
  virtual bool LoadFile(const wxString& path, const wxString& wildcard);
  virtual bool LoadFileSafe(const wxString& path, const wxString& wildcard);
  // Saves over the file after a backup copy beside it; asks for the file with showDialog, or
  // when the text was never loaded from or saved to its file. False when cancelled or failed.
  virtual bool SaveFile(bool showDialog, const wxString& wildcard = wxString());
  bool SaveFile(const char*) = delete;  // a file name would silently read as showDialog

  void ShowFindReplaceDialog(bool find);
  void ShowGotoDialog();
  void ShowSetZoomDialog();
  void ShowPrintDialog();
  void ShowPrintSetupDialog();
  void ShowPageSetupDialog();
  // What the find dialog last left: the text searched for and its wxSTC_FIND_* flags.
  wxString GetFindString() const { return m_findString; }
  void SetFindString(const wxString& text) { m_findString = text; }
  int GetFindFlags() const { return m_findFlags; }
  void SetFindFlags(int flags) { m_findFlags = flags; }
  wxFindReplaceDialog* GetFindReplaceDialog() const { return m_findDialog; }

 private:
  void Init(int kind);
  void ApplyLanguage();
  void DefineStyles();
  bool ReadText(const wxString& path, std::string& text, editortext::Encoding& encoding);
  void OnFind(wxFindDialogEvent& event);
  // Finds from the caret (backward with wxFR_DOWN off); false when nothing matches.
  bool FindFromCaret(bool down);
  // Copies the file to its backup through the safe writer; false, with the message in error,
  // when the copy cannot be made (the old backup then stays as it was).
  bool MakeBackup(wxString* error) const;

  wxString m_fileName;
  wxString m_newFileName;
  wxDateTime m_modTime;  // valid once the text was loaded from or saved to m_fileName
  int m_kind = kScriptZelt;
  EditorLanguage m_language = EditorLanguage::CFamily;
  editortext::Encoding m_encoding = editortext::Encoding::Utf8;
  int m_loadMode = kLoadAskUnicode;
  wxString m_findString;
  int m_findFlags = 0;
  std::unique_ptr<wxFindReplaceData> m_findData;
  wxFindReplaceDialog* m_findDialog = nullptr;
  wxDECLARE_CLASS(wxSTEditorSafe);
};

class wxPrintPreview;
// A preview of the editor's text, with a second printout for printing from it; null when the
// preview cannot be made (no printing system).
wxPrintPreview* MakeEditorPrintPreview(wxSTEditorSafe* editor);
// Opens a "Print Preview" frame over the editor; false (after a message) when it cannot.
bool ShowEditorPrintPreview(wxSTEditorSafe* editor);
