#include "app/frame/OpenedPath.h"

#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

bool SameFile(const wxString& a, const wxString& b) {
  struct stat first {
  }, second{};
  return ::stat(a.fn_str(), &first) == 0 && ::stat(b.fn_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

wxString OpenedPath(const wxString& requested) {
  // Joined by hand: the toolkit's MakeAbsolute also takes the dots out, as text, and then
  // "link/../walk.c3d" names the walk.c3d beside the link instead of the one the system opens.
  const wxString absolute =
      wxIsAbsolutePath(requested) ? requested : wxGetCwd() + wxFILE_SEP_PATH + requested;
  wxFileName name(absolute);
  // Only the dots: the home folder's "~" and symbolic links stay as the user wrote them.
  name.Normalize(wxPATH_NORM_DOTS);
  const wxString tidy = name.GetFullPath();
  return tidy != absolute && SameFile(tidy, absolute) ? tidy : absolute;
}
