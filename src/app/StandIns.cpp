// STAND-INS (see StandIns.h): what later parts of the shell replace, each recorded when called.
#include "app/StandIns.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/dataview.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <iostream>
#include <wx/stdpaths.h>

#include <clocale>

#include "app/frame/CommandIds.h"
#include "C3DFile/DataFile.h"
#include "app/frame/MyFrame.h"
#include "app/dialogs/ShellPrompts.h"
#include "C3DFile/DataFile.h"
#include "canvas/MotionView.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

// Created on the first call and shared from then on, so callers in different source files add to
// the same record.
StandInRecord& StandInCalls() {
  static StandInRecord record;
  return record;
}

// The call is added before the watcher runs, so a watcher that looks at the record finds the call
// it is being told about as the last entry. The watcher is tested first because calling an empty
// std::function throws.
void RecordStandIn(const wxString& call) {
  StandInRecord& record = StandInCalls();
  record.calls.Add(call);
  if (record.watcher) record.watcher(call);
}

// One instance for the whole program, starting from the defaults in the struct; changes made
// through the reference last until exit.
PendingOptions& PendingProgramOptions() {
  static PendingOptions options;
  return options;
}

// ---- Extension tables ----
void MyFrame::LoadCExtensions() {
  RecordStandIn("LoadCExtensions");
}
void MyFrame::LoadJSExtensions() {
  RecordStandIn("LoadJSExtensions");
}

// ---- Panes, pages and host calls the frame makes ----
void MyFrame::LoadCProject(const wxString& path, bool open) {
  // The flag is recorded as a number: path "a.c" with open true gives "LoadCProject a.c 1".
  RecordStandIn(wxString::Format("LoadCProject %s %d", path, open));
}
