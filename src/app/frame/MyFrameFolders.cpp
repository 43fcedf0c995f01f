// The user's folders and the search folders of the three scripting languages. The lists hold the
// user's folder before the install folder (the documentation lists the other way round);
// extension libraries are looked for in "x64" under the user folder and in "bin" under the
// install folder. A folder that is missing is made when its parent exists and may be written;
// one that still does not exist is left out of its list.
#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

#include "app/MyApp.h"
#include "app/frame/MyFrame.h"
#include "script/files/ZeltPaths.h"

namespace {

// The extension folders hold libraries that start-up loads: only their owner may write there.
// The other folders are the user's documents, readable by everyone.
constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kSharedFolder = 0755;

// True when the folder exists afterwards. Nothing is reported: a missing folder only shortens
// the search lists.
bool MakeFolder(const wxString& path, mode_t mode) {
  if (wxDirExists(path)) return true;
  ::mkdir(path.fn_str(), mode);
  return wxDirExists(path);
}

wxString Join(const wxString& base, const wxString& sub) {
  return base + wxFILE_SEP_PATH + sub;
}

}  // namespace

void MyFrame::AddSearchDir(const wxString& base, const wxString& sub, wxArrayString* list) {
  const wxString path = Join(base, sub);
  const bool extensionTree = sub == "extension" || sub.StartsWith("extension/");
  if (MakeFolder(path, extensionTree ? kPrivateFolder : kSharedFolder) && list) list->Add(path);
}

void MyFrame::MakeFolders() {
  m_userDir = Join(wxStandardPaths::Get().GetDocumentsDir(), _("Varodyn"));
  MakeFolder(m_userDir, kSharedFolder);
  m_installDir = ApplicationInstallDir();
  if (m_installDir.empty()) m_installDir = wxGetCwd();

  ResetRenderDir(*this);
  m_pipelineDir = Join(m_userDir, "PipeLines");
  if (!MakeFolder(m_pipelineDir, kSharedFolder)) m_pipelineDir.clear();

  const wxString& user = m_userDir;
  const wxString& install = m_installDir;
  for (const char* sub : {"extension", "extension/Zelt", "extension/PICOC", "extension/JS",
                          "PlugIns", "PlugIns/Zelt", "PlugIns/PICOC", "PlugIns/JS"})
    AddSearchDir(user, sub, nullptr);

  AddSearchDir(user, "PlugIns/Zelt", &m_zeltPlugInDirs);
  AddSearchDir(install, "PlugIns/Zelt", &m_zeltPlugInDirs);
  AddSearchDir(user, "extension/Zelt/x64", &m_zeltExtensionDirs);
  AddSearchDir(install, "extension/Zelt/bin", &m_zeltExtensionDirs);
  AddSearchDir(user, "extension/Zelt/include", &m_zeltIncludeDirs);
  AddSearchDir(install, "extension/Zelt/include", &m_zeltIncludeDirs);
  SetZeltPrgmPath(install);
  SetZeltIncludePaths(m_zeltIncludeDirs);
  SetZeltExtensionPaths(m_zeltExtensionDirs);

  m_cStackSize = 512;
  AddSearchDir(user, "PlugIns/PICOC", &m_cPlugInDirs);
  AddSearchDir(install, "PlugIns/PICOC", &m_cPlugInDirs);
  AddSearchDir(user, "extension/PICOC/x64", &m_cExtensionDirs);
  AddSearchDir(install, "extension/PICOC/bin", &m_cExtensionDirs);
  AddSearchDir(user, "extension/PICOC/Libs", &m_cLibraryDirs);
  AddSearchDir(install, "extension/PICOC/Libs", &m_cLibraryDirs);
  AddSearchDir(user, "extension/PICOC/include", &m_cIncludeDirs);
  AddSearchDir(install, "extension/PICOC/include", &m_cIncludeDirs);
  AddSearchDir(install, "extension/PICOC/doc", &m_cDocDirs);
  AddSearchDir(user, "extension/PICOC/doc", &m_cDocDirs);
  AddSearchDir(user, "PlugIns/JS", &m_jsPlugInDirs);
  AddSearchDir(install, "PlugIns/JS", &m_jsPlugInDirs);
  AddSearchDir(user, "extension/JS/x64", &m_jsExtensionDirs);
  AddSearchDir(install, "extension/JS/bin", &m_jsExtensionDirs);
  AddSearchDir(user, "extension/JS/Libs", &m_jsLibraryDirs);
  AddSearchDir(install, "extension/JS/Libs", &m_jsLibraryDirs);
  AddSearchDir(install, "extension/JS/doc", &m_jsDocDirs);
  AddSearchDir(user, "extension/JS/doc", &m_jsDocDirs);
}
