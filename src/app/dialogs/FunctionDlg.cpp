/*
 * Edits the text of a user function file and hands that file to the main frame to check or run.
 * The current path is a global that outlives the dialog: Create reloads the file it names, while
 * loading, saving under a new name and starting afresh change it together with the title. Running
 * goes through a save first, because the frame is given a path and not the text. The text
 * control's modified flag marks unsaved edits; a successful load or write clears it, and new_file
 * consults it before emptying the editor.
 */
#include "app/dialogs/FunctionDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>

#include <string>

#include "app/frame/MyFrame.h"
#include "app/dialogs/ShellPrompts.h"
#include "platform/SafeFile.h"

// Empty while the text belongs to no file; Save then has to ask for a name.
wxString g_userFunctionFile;

namespace {

wxString Wildcard() {
  return _("User Function File file (*.uff)|*.uff");
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(FunctionDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(FunctionDlg, wxDialog)
  EVT_BUTTON(kIdFunctionRun, FunctionDlg::OnRun)
  EVT_BUTTON(kIdFunctionCheck, FunctionDlg::OnCheck)
  EVT_BUTTON(kIdFunctionSave, FunctionDlg::OnSave)
  EVT_BUTTON(kIdFunctionSaveAs, FunctionDlg::OnSaveAs)
  EVT_BUTTON(kIdFunctionLoad, FunctionDlg::OnLoad)
  EVT_BUTTON(kIdFunctionNew, FunctionDlg::OnNew)
wxEND_EVENT_TABLE()
    // clang-format on

    FunctionDlg::FunctionDlg(wxWindow* parent, MyFrame* frame, wxWindowID id,
                             const wxString& caption, const wxPoint& pos, const wxSize& size,
                             long style) {
  Create(parent, frame, id, caption, pos, size, style);
}

bool FunctionDlg::Create(wxWindow* parent, MyFrame* frame, wxWindowID id, const wxString& caption,
                         const wxPoint& pos, const wxSize& size, long style) {
  m_frame = frame;
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog")) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  CentreOnScreen(wxBOTH);
  // Loaded last because do_load needs the text control; its path then replaces the caption. A file
  // that cannot be read is logged and does not make Create fail.
  if (!g_userFunctionFile.empty()) do_load(g_userFunctionFile);
  return true;
}

void FunctionDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  m_text = new wxTextCtrl(this, kIdFunctionText, wxEmptyString, wxDefaultPosition, wxSize(500, 200),
                          wxTE_MULTILINE, wxDefaultValidator, "text");
  top->Add(m_text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  // Returns the button so that the Run button can be made the default one.
  auto add = [&](int id, const wxString& label, const wxString& tip) {
    auto* button = new wxButton(this, id, label);
    button->SetToolTip(tip);
    buttons->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return button;
  };
  add(kIdFunctionRun, _("Run"), _("Run current functions"))->SetDefault();
  add(kIdFunctionCheck, _("Check"), _("Check function syntax"));
  buttons->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  add(kIdFunctionSave, _("Save"), _("Save function"));
  add(kIdFunctionSaveAs, _("Save As"), _("Save function to a new file"));
  add(kIdFunctionLoad, _("Load"), _("Load user function from file"));
  add(kIdFunctionNew, _("New"), _("Create a new function"));
}

// Appends to whatever the control holds, so callers start from an empty one: Create has just made
// it, and load runs new_file first. A failed load leaves the current path and title as they were.
bool FunctionDlg::do_load(const wxString& file) {
  if (file.empty() || !m_text) return false;
  wxTextFile text;
  bool opened = false;
  {
    wxLogNull quiet;  // the reason is ours to give
    // The default conversion recognises a byte-order mark and reads bytes that are not UTF-8
    // as Latin-1, so no line is lost to its encoding.
    opened = wxFileExists(file) && text.Open(file);
  }
  if (!opened) {
    wxLogMessage(_("Unable to open User Function File"));
    return false;
  }
  // Each line gets its own line end, so a file holding "a", a line break and "b" is shown with a
  // line break after "b" too.
  for (size_t i = 0; i < text.GetLineCount(); ++i) m_text->AppendText(text.GetLine(i) + "\n");
  const long end = m_text->GetLastPosition();
  m_text->SetInsertionPoint(end);
  m_text->SetSelection(end, end);
  // What was just read is what the file holds: leaving the editor needs no question.
  m_text->DiscardEdits();
  g_userFunctionFile = file;
  SetTitle(file);
  text.Close();
  return true;
}

// Leaves the current path alone, so SaveAs can adopt a new one only after the write succeeded. On
// failure the modified flag stays set, and new_file will still ask about the edits.
bool FunctionDlg::WriteText(const wxString& path) {
  std::string error;
  if (!platform::WriteWholeFile(path.utf8_string(), m_text->GetValue().utf8_string(), &error)) {
    wxLogError("%s", wxString::FromUTF8(error));
    return false;
  }
  m_text->DiscardEdits();
  return true;
}

bool FunctionDlg::save_as() {
  bool cancelled = false;
  return SaveAs(&cancelled);
}

// Tells the two kinds of false apart: cancelled is true only when the chooser gave back no path,
// and stays false when the write failed.
bool FunctionDlg::SaveAs(bool* cancelled) {
  *cancelled = false;
  if (!m_text) return false;
  // Unlike the rest of the dialog's questions, the file chooser asks before an existing file
  // is replaced.
  const wxString path =
      ShellFilePrompt()(_("Save User Functions"), wxEmptyString, wxEmptyString, "uff", Wildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
  if (path.empty()) {
    *cancelled = true;
    return false;
  }
  if (!WriteText(path)) return false;
  g_userFunctionFile = path;
  SetTitle(path);
  return true;
}

// Writes over the current file without asking; only a text without a file goes through the
// chooser.
FunctionDlg::SaveResult FunctionDlg::Save() {
  if (g_userFunctionFile.empty()) {
    // A failed write is logged on the way; a cancelled chooser is the caller's to report.
    bool cancelled = false;
    if (SaveAs(&cancelled)) return kSaved;
    return cancelled ? kCancelled : kFailed;
  }
  return WriteText(g_userFunctionFile) ? kSaved : kFailed;
}

bool FunctionDlg::run(bool checkOnly) {
  if (!m_frame) return false;
  const SaveResult saved = Save();
  // The path is read after Save, since SaveAs may only just have set it.
  if (saved == kSaved) return m_frame->RunUserFunction(g_userFunctionFile, checkOnly, checkOnly);
  if (saved == kCancelled) wxLogError(_("Unable to save User Function File"));
  return false;
}

// False means the text and its path are untouched by the clearing below, because the user
// cancelled or the requested save did not succeed. Answering No goes on and discards the edits.
bool FunctionDlg::new_file() {
  if (!m_text) return false;
  if (m_text->IsModified()) {
    const int answer =
        wxMessageBox(_(" Function file has been changed;\nSave file before closing ?"),
                     _("User Function"), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL) return false;
    if (answer == wxYES && Save() != kSaved) return false;
  }
  m_text->Clear();
  m_text->DiscardEdits();
  g_userFunctionFile.clear();
  SetTitle(_("User Function"));
  return true;
}

// Unsaved edits are settled and the editor emptied before the chooser opens. Cancelling the
// chooser gives an empty path, which do_load turns down, so the editor then stays empty and
// without a file.
bool FunctionDlg::load() {
  if (!new_file()) return false;
  const wxString path =
      ShellFilePrompt()(_("Load User Function Files"), wxEmptyString, wxEmptyString, wxEmptyString,
                        Wildcard(), wxFD_OPEN, this);
  return do_load(path);
}

void FunctionDlg::OnRun(wxCommandEvent& event) {
  run(false);
  event.Skip();
}

// Checking saves first as well, so it changes the file on disk just as running does.
void FunctionDlg::OnCheck(wxCommandEvent& event) {
  run(true);
  event.Skip();
}

void FunctionDlg::OnSave(wxCommandEvent& event) {
  // A cancelled chooser passes without a message here; only run reports it.
  Save();
  event.Skip();
}

void FunctionDlg::OnSaveAs(wxCommandEvent& event) {
  save_as();
  event.Skip();
}

void FunctionDlg::OnLoad(wxCommandEvent& event) {
  load();
  event.Skip();
}

void FunctionDlg::OnNew(wxCommandEvent& event) {
  new_file();
  event.Skip();
}
