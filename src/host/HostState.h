// The host data API's process-wide state, shared by its files: the current trial and its file
// name, the main frame, the console's output file name. Not for callers outside the API.
#pragma once

#include <wx/string.h>

class HostFrame;
class TDataFile;

namespace host_detail {

struct HostState {
  TDataFile* data = nullptr;  // not owned
  wxString dataFileName;
  HostFrame* frame = nullptr;
  wxString outputFileName;
};

HostState& State();

// The current trial, or null.
inline TDataFile* Data() {
  return State().data;
}

// Tells the main frame that the current trial changed, when there is one.
void Refresh();

// Copies text into out (kHostNameSize characters, cut); false for a null out.
bool CopyName(char* out, const char* text);

}  // namespace host_detail
