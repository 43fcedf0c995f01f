// Loading and saving an editor's file.
#include <wx/app.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "host/editor/ScriptEditor.h"
#include "platform/SafeFile.h"

namespace {

constexpr size_t kChunkBytes = 1 << 20;

// The folder the file dialogs start in: the folder of the last file loaded or saved through a
// dialog.
wxString& DefaultFolder() {
  static wxString folder;
  return folder;
}

wxWindow* BoxParent(wxWindow* editor) {
  wxWindow* top = wxGetTopLevelParent(editor);
  return top ? top : wxTheApp->GetTopWindow();
}

void TooLarge(wxWindow* editor) {
  wxMessageBox(_("This file is too large for this editor, sorry."), _("Error loading file"),
               wxOK | wxICON_WARNING, BoxParent(editor));
}

void SaveError(wxWindow* editor, const wxString& prefix, const wxString& name,
               const wxString& reason = wxString()) {
  wxString text = prefix + name + "'";
  if (!reason.empty()) text += "\n" + reason;
  wxMessageBox(text, _("Save file error"), wxOK | wxICON_ERROR, BoxParent(editor));
}

}  // namespace

bool wxSTEditorSafe::LoadFile(const wxString& path, const wxString& wildcard) {
  const int kind = m_kind;
  const EditorLanguage language = m_language;
  m_kind = kScriptZelt;
  if (!LoadFileSafe(path, wildcard)) {
    m_kind = kind;
    m_language = language;
    return false;
  }
  const ScriptFileKind fileKind = KindOfLoadedFile(m_fileName);
  m_kind = fileKind.kind;
  m_language = fileKind.language;
  SetScriptKeywords(false);
  return true;
}

bool wxSTEditorSafe::LoadFileSafe(const wxString& path, const wxString& wildcard) {
  wxString name = path;
  if (name.empty()) {
    const wxFileName current(m_fileName);
    const wxString folder = m_fileName.empty() ? DefaultFolder() : current.GetPath();
    name = EditorPrompts().file(_("Open file"), folder, current.GetFullName(),
                                wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                 : wildcard,
                                wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (name.empty()) return false;
  }
  wxFileName file(name);
  if (!file.FileExists()) return false;
  file.MakeAbsolute();
  DefaultFolder() = file.GetPath();

  std::string text;
  editortext::Encoding encoding;
  if (!ReadText(file.GetFullPath(), text, encoding)) return false;

  // The old text goes only once the new one is at hand, without an undo record of 40 MB and
  // without change notices (each would carry a wide copy of the whole text).
  const int events = GetModEventMask();
  SetModEventMask(0);
  SetUndoCollection(false);
  ClearAll();
  AddTextRaw(text.data(), static_cast<int>(text.size()));
  SetUndoCollection(true);
  SetModEventMask(events);
  EmptyUndoBuffer();
  SetSavePoint();
  GotoPos(0);
  m_encoding = encoding;
  m_fileName = file.GetFullPath();
  m_modTime = file.GetModificationTime();
  return true;
}

// The file's text as UTF-8 and the encoding it was read in; false (after the message that fits)
// when the file is too large, cannot be read or the UTF-16 question is cancelled.
bool wxSTEditorSafe::ReadText(const wxString& path, std::string& text,
                              editortext::Encoding& encoding) {
  wxFile in(path);
  if (!in.IsOpened()) return false;
  const wxFileOffset length = in.Length();
  if (length < 0) return false;
  if (length > kMaxFileBytes) {
    if (!(m_loadMode & kLoadNoErrorDialogs)) TooLarge(this);
    return false;
  }
  // Read in place, a chunk at a time; a file that grew while it was read is held to the same
  // limit.
  std::string bytes(static_cast<size_t>(length), '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (static_cast<long long>(bytes.size()) > kMaxFileBytes) {
        if (!(m_loadMode & kLoadNoErrorDialogs)) TooLarge(this);
        return false;
      }
      bytes.resize(std::min<size_t>(bytes.size() + kChunkBytes, kMaxFileBytes + 1));
    }
    const ssize_t got = in.Read(&bytes[filled], std::min(kChunkBytes, bytes.size() - filled));
    if (got == wxInvalidOffset) return false;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);

  const bool utf16 = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                     static_cast<unsigned char>(bytes[1]) == 0xFE;
  bool convert = utf16;
  if (utf16) {
    const int mode = m_loadMode & ~kLoadNoErrorDialogs;
    if (mode == kLoadAskUnicode) {
      const int answer = wxMessageBox(_("Unicode text file. Convert to Ansi text?"),
                                      _("Load Unicode?"),
                                      wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE,
                                      BoxParent(this));
      if (answer == wxCANCEL) return false;
      convert = answer == wxYES;
    } else if (mode == kLoadRawUnicode || mode == 4) {
      convert = false;
    }
  }
  if (convert) {
    if (!editortext::Utf16LeToUtf8(std::string_view(bytes).substr(2), text)) {
      if (!(m_loadMode & kLoadNoErrorDialogs))
        wxMessageBox(_("This file is not valid UTF-16 text."), _("Error loading file"),
                     wxOK | wxICON_WARNING, BoxParent(this));
      return false;
    }
    encoding = editortext::Encoding::Utf8;
    return true;
  }
  text = editortext::DecodeFileText(std::move(bytes), encoding);
  return true;
}

void wxSTEditorSafe::MakeBackup() const {
  if (!wxFileExists(m_fileName)) return;
  const wxString backup = BackupFileName(m_fileName);
  if (wxFileExists(backup)) wxRemoveFile(backup);
  wxCopyFile(m_fileName, backup, true);
}

wxString wxSTEditorSafe::GetLastFolder() {
  return DefaultFolder();
}

bool wxSTEditorSafe::SaveFile(bool showDialog, const wxString& wildcard) {
  SetCaretLineBackground(wxColour(255, 255, 196));
  const int zoom = GetZoom();
  if (!m_fileName.empty()) MakeBackup();

  wxString name = m_fileName;
  // A name without a folder, or one the text was never loaded from or saved to, is asked for.
  const bool ask = showDialog || name.empty() || wxFileName(name).GetPath().empty() ||
                   !m_modTime.IsValid();
  if (ask) {
    const wxFileName current(m_fileName.empty() ? m_newFileName : m_fileName);
    const wxString folder = current.GetPath().empty() ? DefaultFolder() : current.GetPath();
    name = EditorPrompts().file(_("Save file"), folder, current.GetFullName(),
                                wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                 : wildcard,
                                wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
    if (name.empty()) return false;
  }

  const ScriptFileKind fileKind = KindOfSavedFile(name, m_language);
  // Python files are UTF-8 whatever the text was read in.
  const editortext::Encoding encoding =
      fileKind.kind == kScriptPython ? editortext::Encoding::Utf8 : m_encoding;
  const wxCharBuffer raw = GetTextRaw();
  std::string bytes;
  if (!editortext::EncodeFileText(std::string_view(raw.data(), raw.length()), encoding, bytes)) {
    SaveError(this, _("Error saving file :'"), name,
              _("The text holds characters that its Latin-1 file cannot hold."));
    return false;
  }

  platform::SafeFileWriter out;
  if (!out.Open(name.utf8_string())) {
    SaveError(this, _("Error opening file :'"), name);
    return false;
  }
  out.Write(bytes.data(), bytes.size());
  if (!out.Commit()) {
    SaveError(this, _("Error saving file :'"), name);
    return false;
  }

  const wxFileName written(name);
  m_modTime = written.GetModificationTime();
  if (ask) DefaultFolder() = written.GetPath();
  m_encoding = encoding;
  m_fileName = name;
  if (fileKind.kind != m_kind || fileKind.language != m_language) {
    m_kind = fileKind.kind;
    m_language = fileKind.language;
    SetScriptKeywords(false);
  }
  SetSavePoint();
  SetCaretLineBackground(wxColour(255, 255, 196));
  SetZoom(zoom);
  return true;
}
