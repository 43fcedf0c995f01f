/*
 * Collects the shared libraries under each folder and hands their paths one by one to the caller's
 * load function, writing out each result.
 */
#include "app/desktop/ExtensionLoading.h"

#include <wx/dir.h>
#include <wx/log.h>

#include "platform/Text8.h"

wxArrayString FindExtensionLibraries(const wxString& folder) {
  wxArrayString files;
  // wxDir reports a folder it cannot open through the log; here it is only skipped.
  wxLogNull quiet;
  // A missing folder gives an empty list, so the caller's inner loop does nothing.
  if (!wxDir::Exists(folder)) return files;
  wxDir::GetAllFiles(folder, &files, "*.so",
                     wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN | wxDIR_NO_FOLLOW);
  return files;
}

void LoadExtensionLibraries(const wxArrayString& folders, const ExtensionLoadFunction& load,
                            const wxString& loadedText, const wxString& failedText,
                            std::ostream& out) {
  for (const wxString& folder : folders)
    for (const wxString& path : FindExtensionLibraries(folder)) {
      const wxString& text = load(path) >= 0 ? loadedText : failedText;
      // Flushed per line, so earlier lines survive if a later library ends the process.
      if (!text.empty()) out << platform::FromWx(text + path) << '\n' << std::flush;
    }
}
