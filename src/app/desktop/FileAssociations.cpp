/*
 * Records the program's file types with the desktop in three files of the user and tells whether
 * those records still match. WriteAssociation handles one type at a time: the MIME package first,
 * then the desktop entry and the default application when a command is wanted, and a database
 * rebuild once these have succeeded. Each writer reads its file first and carries over the entries
 * of the other types. IsAssociated reads the package and the desktop entry back and compares them
 * with what the naming helpers give, so writers and reader must go on sharing those helpers.
 */
#include "app/desktop/FileAssociations.h"

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "app/MyApp.h"
#include "app/dialogs/ShellPrompts.h"
#include "platform/SafeFile.h"

namespace {

const FileTypeEntry kFileTypes[] = {
    {"c3d", "C3D data file", 1},        {"mdf", "Coda motion file", 1},
    {"cme", "Qualisys motion file", 1}, {"ric", "Elite motion file", 1},
    {"rif", "Elite motion file", 1},    {"zlt", "Zelt Script File", 2},
    {"zlh", "Zelt Library File", 3},
};

const char kMimeNamespace[] = "http://www.freedesktop.org/standards/shared-mime-info";
const char kDesktopName[] = "varodyn.desktop";
const char kDefaultsGroup[] = "[Default Applications]";

struct Folders {
  wxString data;
  wxString config;
};
Folders& FolderOverride() {
  static Folders folders;
  return folders;
}

wxString XdgFolder(const char* variable, const char* fallback) {
  wxString value;
  // A relative value is ignored, as the base directory rules ask, and the fallback under the home
  // folder is used instead.
  if (wxGetEnv(variable, &value) && wxIsAbsolutePath(value)) return value;
  return wxFileName::GetHomeDir() + "/" + fallback;
}

wxString PackagePath() {
  return AssociationDataHome() + "/mime/packages/varodyn.xml";
}
wxString DesktopPath() {
  return AssociationDataHome() + "/applications/" + kDesktopName;
}
wxString DefaultsPath() {
  return AssociationConfigHome() + "/mimeapps.list";
}

// An absent file is no error (a first start has none of them) and reads as empty.
bool ReadText(const wxString& path, wxString* text, const wxMBConv& conv = wxConvUTF8) {
  // Cleared before any return, so a caller that ignores the result does not see text from an
  // earlier read.
  text->clear();
  if (!wxFileExists(path)) return false;
  wxFFile file(path, "rb");
  return file.IsOpened() && file.ReadAll(text, conv);
}

// Replaces path with text, never leaving a half-written file over the old one.
bool WriteText(const wxString& path, const wxString& text, const wxMBConv& conv = wxConvUTF8) {
  wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  platform::SafeFileWriter writer;
  const wxScopedCharBuffer bytes = text.mb_str(conv);
  if (!writer.Open(path.utf8_string()) || !writer.Write(bytes.data(), bytes.length()) ||
      !writer.Commit()) {
    wxLogError("%s", wxString::FromUTF8(writer.Error()));  // names the file and the reason
    return false;
  }
  return true;
}

// Looks at direct children only. An empty attribute matches on the name alone, and a null parent
// gives null, so a failed lookup can be passed on.
wxXmlNode* FindChild(wxXmlNode* parent, const wxString& name, const wxString& attribute,
                     const wxString& value) {
  for (wxXmlNode* child = parent ? parent->GetChildren() : nullptr; child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name &&
        (attribute.empty() || child->GetAttribute(attribute) == value))
      return child;
  return nullptr;
}

// The value of "key=" in the lines of a desktop entry, or false.
bool DesktopValue(const wxString& text, const wxString& key, wxString* value) {
  // The first matching line wins, whatever group it stands in; value is left untouched when there
  // is none.
  const wxArrayString lines = wxStringTokenize(text, "\n", wxTOKEN_STRTOK);
  for (const wxString& line : lines)
    if (line.StartsWith(key + "=", value)) return true;
  return false;
}

bool WritePackageType(const FileTypeEntry& type) {
  wxXmlDocument document;
  wxString old;
  wxXmlNode* root = nullptr;
  if (ReadText(PackagePath(), &old)) {
    wxLogNull quiet;  // a damaged package of ours is written anew
    wxStringInputStream in(old);
    if (document.Load(in) && document.GetRoot()->GetName() == "mime-info")
      root = document.GetRoot();
  }
  if (!root) {
    root = new wxXmlNode(wxXML_ELEMENT_NODE, "mime-info");
    root->AddAttribute("xmlns", kMimeNamespace);
    document.SetRoot(root);
  }
  const wxString mime = FileTypeMime(type.extension);
  if (wxXmlNode* old = FindChild(root, "mime-type", "type", mime)) {
    // RemoveChild only detaches the node, so it is deleted here. The elements of the other types
    // stay, which is how one call per type builds up a single package.
    root->RemoveChild(old);
    delete old;
  }
  // Giving the constructor a parent attaches the node to it, and the tree then owns it: nothing
  // created below is deleted by hand.
  auto* node = new wxXmlNode(root, wxXML_ELEMENT_NODE, "mime-type");
  node->AddAttribute("type", mime);
  auto* comment = new wxXmlNode(node, wxXML_ELEMENT_NODE, "comment");
  new wxXmlNode(comment, wxXML_TEXT_NODE, "", type.description);
  auto* icon = new wxXmlNode(node, wxXML_ELEMENT_NODE, "icon");
  icon->AddAttribute("name", FileTypeIconName(type.icon));
  auto* glob = new wxXmlNode(node, wxXML_ELEMENT_NODE, "glob");
  glob->AddAttribute("pattern", wxString("*.") + type.extension);
  wxStringOutputStream out;
  return document.Save(out) && WriteText(PackagePath(), out.GetString());
}

bool WriteDesktopEntry(const wxString& mime, const wxString& exePath) {
  wxString old, types;
  // Only the MimeType list is carried over; the other lines are written afresh, so a moved
  // executable gets its new Exec line. With application/x-varodyn-c3d; on file and the mdf type to
  // add, the list becomes application/x-varodyn-c3d;application/x-varodyn-mdf;
  if (ReadText(DesktopPath(), &old)) DesktopValue(old, "MimeType", &types);
  wxArrayString list = wxStringTokenize(types, ";", wxTOKEN_STRTOK);
  if (list.Index(mime) == wxNOT_FOUND) list.Add(mime);
  wxString text = "[Desktop Entry]\nType=Application\nName=Varodyn\n";
  text << "Exec=" << DesktopExecValue(exePath) << "\n";
  text << "Icon=" << FileTypeIconName(0) << "\nTerminal=false\n";
  // The zero escape character stops wxJoin from adding backslashes. The closing semicolon makes no
  // empty entry at the next read, because the tokenizer skips empty pieces.
  text << "MimeType=" << wxJoin(list, ';', '\0') << ";\n";
  return WriteText(DesktopPath(), text);
}

// Sets the default application of the type in the user's mimeapps.list, keeping its other lines.
bool WriteDefaultApplication(const wxString& mime) {
  wxString old;
  // The file holds the user's other defaults, in whatever bytes they were written: it is read
  // and written a byte a character, so every line but ours comes back as it was. One that is
  // there but cannot be read is left alone rather than replaced by our line alone.
  if (!ReadText(DefaultsPath(), &old, wxConvISO8859_1) && wxFileExists(DefaultsPath())) {
    wxLogError(_("Unable to read \"%s\": the default applications are left as they are"),
               DefaultsPath());
    return false;
  }
  wxArrayString lines = wxSplit(old, '\n', '\0');
  // A final newline leaves an empty last piece. It is removed because the write below adds a
  // newline itself; otherwise the file would gain a blank line each time.
  if (!lines.empty() && lines.Last().empty()) lines.RemoveAt(lines.size() - 1);
  const wxString entry = mime + "=" + kDesktopName + ";";
  int group = lines.Index(kDefaultsGroup);
  if (group == wxNOT_FOUND) {
    lines.Add(kDefaultsGroup);
    lines.Add(entry);
  } else {
    // The search ends at the next group header: the same type may also be listed under another
    // group, and that line must stay as it is.
    size_t at = group + 1;
    bool replaced = false;
    for (; at < lines.size() && !lines[at].StartsWith("["); ++at)
      if (lines[at].StartsWith(mime + "=")) {
        lines[at] = entry;
        replaced = true;
        break;
      }
    // A new entry goes directly under the header. If the header is the last line, group + 1 equals
    // the number of lines and this appends.
    if (!replaced) lines.Insert(entry, group + 1);
  }
  return WriteText(DefaultsPath(), wxJoin(lines, '\n', '\0') + "\n", wxConvISO8859_1);
}

// Lets the desktop rebuild its type database from the user's packages, when the tool is there.
void UpdateMimeDatabase() {
  wxPathList path;
  path.AddEnvList("PATH");
  const wxString tool = path.FindAbsoluteValidPath("update-mime-database");
  if (tool.empty()) return;
  const wxString folder = AssociationDataHome() + "/mime";
  // The pointers refer into tool and folder, which must live until the call returns. Passed as
  // separate arguments, paths with blanks need no quoting.
  const wchar_t* argv[] = {tool.wc_str(), folder.wc_str(), nullptr};
  if (wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
    wxLogWarning(_("Unable to update the file types database in \"%s\""), folder);
}

}  // namespace

const FileTypeEntry* FileTypeTable(size_t* count) {
  *count = std::size(kFileTypes);
  return kFileTypes;
}

wxString FileTypeMime(const wxString& extension) {
  return "application/x-varodyn-" + extension;
}

wxString FileTypeIconName(int icon) {
  static const char* const names[] = {"varodyn", "varodyn-motion", "varodyn-script",
                                      "varodyn-script-library"};
  return icon >= 0 && icon < static_cast<int>(std::size(names))
             ? wxString(names[icon])
             : wxString::Format("varodyn-%d", icon);
}

wxString DesktopExecValue(const wxString& exePath) {
  // Inside a quoted argument '"', '`', '$' and '\' take a backslash; '%' is doubled.
  wxString argument = "\"";
  for (wxUniChar c : exePath) {
    // Together with the second pass below, a backslash in the path ends up as four, and /opt/a$b
    // is stored as "/opt/a\\$b".
    if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
    argument += c;
    if (c == '%') argument += '%';
  }
  argument += "\"";
  // The key's value is a string: its backslashes and control characters are escaped again.
  wxString value;
  for (wxUniChar c : argument) {
    if (c == '\\')
      value += "\\\\";
    else if (c == '\n')
      value += "\\n";
    else if (c == '\t')
      value += "\\t";
    else if (c == '\r')
      value += "\\r";
    else
      value += c;
  }
  // Added after the escaping, or its percent sign would be doubled and no longer stand for the
  // file to open.
  return value + " %f";
}

void SetAssociationFolders(const wxString& dataHome, const wxString& configHome) {
  FolderOverride() = {dataHome, configHome};
}

wxString AssociationDataHome() {
  const wxString& set = FolderOverride().data;
  return set.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : set;
}

wxString AssociationConfigHome() {
  const wxString& set = FolderOverride().config;
  return set.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : set;
}

bool GetCheckAssociations() {
  wxConfigBase* config = wxConfigBase::Get();
  const wxString key = "/environment/check_associations";
  long value = 1;
  if (!config->Read(key, &value)) config->Write(key, value);
  return value == 1;
}

// ---- The members of MyApp ----

bool MyApp::IsAssociated(const wxString& extension, const wxString& exePath, int icon,
                         bool checkCommand) {
  // A missing or damaged file is an ordinary no here, so the toolkit's messages about it are held
  // back.
  wxLogNull quiet;
  const wxString mime = FileTypeMime(extension);
  wxString text;
  if (!ReadText(PackagePath(), &text)) return false;
  wxStringInputStream in(text);
  wxXmlDocument document;
  if (!document.Load(in)) return false;
  wxXmlNode* type = FindChild(document.GetRoot(), "mime-type", "type", mime);
  if (!type || !FindChild(type, "glob", "pattern", "*." + extension)) return false;
  wxXmlNode* iconNode = FindChild(type, "icon", "", "");
  if (!iconNode || iconNode->GetAttribute("name") != FileTypeIconName(icon)) return false;
  // Without checkCommand neither exePath nor the desktop entry is looked at; the package alone
  // decides.
  if (!checkCommand) return true;
  wxString exec, types;
  // Exec is compared in its escaped form, just as WriteDesktopEntry writes it, so a program moved
  // to another path counts as not associated.
  if (!ReadText(DesktopPath(), &text) || !DesktopValue(text, "Exec", &exec) ||
      exec != DesktopExecValue(exePath) || !DesktopValue(text, "MimeType", &types))
    return false;
  return wxStringTokenize(types, ";", wxTOKEN_STRTOK).Index(mime) != wxNOT_FOUND;
}

void MyApp::WriteAssociation(const wxString& extension, const wxString& description,
                             const wxString& exePath, int icon, bool withCommand) {
  // FileTypeEntry holds bare pointers, so these buffers must outlive type.
  const wxScopedCharBuffer ext = extension.utf8_str(), text = description.utf8_str();
  const FileTypeEntry type{ext.data(), text.data(), icon};
  const wxString mime = FileTypeMime(extension);
  bool written = WritePackageType(type);
  if (withCommand) {
    // The call stands before written in the condition, so an earlier failure does not
    // short-circuit it: each file is still attempted, and the rebuild below runs only if all of
    // them were written.
    written = WriteDesktopEntry(mime, exePath) && written;
    written = WriteDefaultApplication(mime) && written;
  }
  if (written) UpdateMimeDatabase();
}

bool MyApp::HasFileAssociation(const wxString& extension, const wxString&, const wxString& exePath,
                               int icon, bool withCommand) {
  return IsAssociated(extension, exePath, icon, withCommand);
}

void MyApp::SetFileAssociation(const wxString& extension, const wxString& description,
                               const wxString& exePath, int icon, bool withCommand) {
  WriteAssociation(extension, description, exePath, icon, withCommand);
}

void MyApp::RegisterFileTypes() {
  const wxString exePath = wxStandardPaths::Get().GetExecutablePath();
  for (const FileTypeEntry& type : kFileTypes)
    WriteAssociation(type.extension, type.description, exePath, type.icon, true);
}

void MyApp::CheckAssociations() {
  const wxString exePath = wxStandardPaths::Get().GetExecutablePath();
  bool all = true;
  for (const FileTypeEntry& type : kFileTypes)
    if (!IsAssociated(type.extension, exePath, type.icon, true)) {
      // One type that does not match is enough to ask, as a yes writes all of them again.
      all = false;
      break;
    }
  if (all) return;
  const wxString text = wxString::Format(
      _("%s is not currently the default application for C3D motion files\nDo you want to set "
        "it as default?"),
      "Varodyn");
  // An answer other than yes stores 0, after which GetCheckAssociations is false. This method does
  // not consult that setting itself.
  if (ShellQuestionPrompt()(text, _("File associations"), wxYES_NO | wxICON_QUESTION, nullptr) ==
      wxYES)
    RegisterFileTypes();
  else
    wxConfigBase::Get()->Write("/environment/check_associations", 0L);
}
