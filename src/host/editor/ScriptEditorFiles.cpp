// Loading and saving an editor's file.
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cerrno>
#include <cstring>
#include <string>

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

// text: "Unable to save <file>: <reason>".
void SaveError(wxWindow* editor, const wxString& text) {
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

bool wxSTEditorSafe::MakeBackup(wxString* error) const {
  if (!wxFileExists(m_fileName)) return true;
  const wxString backup = BackupFileName(m_fileName);
  // The old backup is replaced only by a whole copy, which is as private as its original
  // (and stays writable, so that the next backup can replace it).
  const std::string source = m_fileName.utf8_string();
  std::string bytes;
  struct stat original;
  if (!platform::ReadWholeFile(source, bytes) || stat(source.c_str(), &original) != 0) {
    const wxString reason(strerror(errno));
    *error = wxString::Format(_("Unable to save %s: %s: %s"), backup, m_fileName, reason);
    return false;
  }
  // A backup that is a link, or read-only, is the editor's to replace, as it always was: it
  // goes first, so that neither the file it points to is written nor the save refused.
  const std::string target = backup.utf8_string();
  struct stat old;
  if (lstat(target.c_str(), &old) == 0 && (S_ISLNK(old.st_mode) || !(old.st_mode & S_IWUSR)))
    unlink(target.c_str());
  std::string reason;
  if (platform::WriteWholeFile(target, bytes, &reason, int((original.st_mode & 0777) | S_IWUSR)))
    return true;
  *error = wxString::FromUTF8(reason);
  return false;
}

wxString wxSTEditorSafe::GetLastFolder() {
  return DefaultFolder();
}

bool wxSTEditorSafe::SaveFile(bool showDialog, const wxString& wildcard) {
  SetCaretLineBackground(wxColour(255, 255, 196));
  const int zoom = GetZoom();
  // The file is not replaced when its backup cannot be made (a full disk): the old backup and
  // the file stay as they were.
  wxString backupError;
  if (!m_fileName.empty() && !MakeBackup(&backupError)) {
    SaveError(this, backupError);
    return false;
  }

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
    SaveError(this, wxString::Format(_("Unable to save %s: %s"), name,
                                     _("the text holds characters that its Latin-1 file cannot "
                                       "hold")));
    return false;
  }

  platform::SafeFileWriter out;
  if (!out.Open(name.utf8_string()) || !out.Write(bytes.data(), bytes.size()) || !out.Commit()) {
    SaveError(this, wxString::FromUTF8(out.Error()));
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
