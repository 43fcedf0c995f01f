/*
 * Walks a folder with wxDir and gathers the matching file paths until the tree ends or the
 * caller's test asks to stop. Traverse calls the collector for each entry, and the collector
 * remembers a stop so that the final result can tell a broken-off walk from a complete one.
 */
#include "host/FolderWalk.h"

#include <wx/dir.h>
#include <wx/log.h>

namespace {

class Collector : public wxDirTraverser {
 public:
  Collector(wxArrayString& files, const std::function<bool()>& stopped)
      : files_(files), stopped_(stopped) {}

  wxDirTraverseResult OnFile(const wxString& name) override {
    // Asked before adding, so the file at which the stop is noticed is left out.
    if (Stop()) return wxDIR_STOP;
    files_.Add(name);
    return wxDIR_CONTINUE;
  }
  wxDirTraverseResult OnDir(const wxString&) override {
    return Stop() ? wxDIR_STOP : wxDIR_CONTINUE;
  }
  bool WasStopped() const { return stop_; }

 private:
  // Once true, the answer is kept and the test is not called again; an empty function never stops
  // the walk.
  bool Stop() {
    if (!stop_ && stopped_) stop_ = stopped_();
    return stop_;
  }

  // Both references belong to the caller and must outlive the traversal.
  wxArrayString& files_;
  const std::function<bool()>& stopped_;
  bool stop_ = false;
};

}  // namespace

bool WalkFolderFiles(const wxString& folder, const wxString& pattern, int flags,
                     wxArrayString& files, const std::function<bool()>& stopped) {
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return true;
  Collector collector(files, stopped);
  dir.Traverse(collector, pattern, flags);
  return !collector.WasStopped();
}
