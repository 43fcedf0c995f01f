// What the script host needs of the main frame: the refresh after a script edited the current
// trial, the pages it opens and closes for a script, the working range and cut of the shown
// trial, the C3D copy with its linked files, and the console ("Log" page). The main frame
// implements it; the host's tests use a recording fake, so that the host runs without a window.
#pragma once

#include <wx/string.h>

class TDataFile;

class HostFrame {
 public:
  // The current trial was changed by a script: its scene object, view and panes are rebuilt.
  virtual void UpdateCurrentData() = 0;
  // Opens the host's current data file name as a page, which makes its trial current; false
  // without a name or when it cannot be opened.
  virtual bool OpenScriptDataFile() = 0;
  // Closes the page whose trial is the given one and leaves the host without current data.
  virtual void CloseDataPage(TDataFile* trial) = 0;
  // Pushes the undo point "Cut Border", sets the range ends that are not negative (-1 keeps
  // that end) and cuts the shown trial to its range.
  virtual void CutBorder(int first, int last) = 0;
  // Writes the current trial as C3D at path with the files linked to it copied beside it.
  virtual bool SaveAsC3D(const wxString& path) = 0;
  // One end of the shown trial's working range.
  virtual void SetCurrentFirstFrame(int frame) = 0;
  virtual void SetCurrentLastFrame(int frame) = 0;
  // The console: emptied, copied to the clipboard, or saved (without ask, to the host's output
  // file name).
  virtual void ClearLog() = 0;
  virtual void CopyLog() = 0;
  virtual void SaveLog(bool ask) = 0;
  // A script asked to end the program: once the current run has returned, the frame closes as
  // when the user closes it (modified documents asked about, settings saved).
  virtual void RequestQuit() = 0;

 protected:
  ~HostFrame() = default;
};
