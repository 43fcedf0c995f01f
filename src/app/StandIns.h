// STAND-INS: the one place that holds what later parts of the shell replace. Each entry says what
// replaces it. Until then the stand-in functions record their calls in StandInCalls() (tests read
// the record, and may watch each call as it happens) and do as little as keeps the frame whole.
//
//   - the property pages -> main window panes and plot pages; the
//     command handlers of the frame's event table that others fill in are in
//     MyFrameCommandStandIns.cpp;
//   - the C and JavaScript extension tables and their loading -> the other interpreters;
//   - MyFrame::DeleteTempFiles -> saving, closing and housekeeping; the drop target -> the open
//     dispatcher;
//   - PendingOptions: settings kept for parts that do not read them yet (start-up, BVH import,
//     model segments, movie pages);
//   - the shell's file prompt (ShellPrompts.h) -> the open dispatcher and the panes.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <functional>

class MyFrame;
class myGLCanvas;
class wxChoice;
class wxTextCtrl;

// The record of stand-in calls, oldest first, and a watcher told of each call as it is made.
struct StandInRecord {
  wxArrayString calls;
  std::function<void(const wxString&)> watcher;
};
StandInRecord& StandInCalls();
void RecordStandIn(const wxString& call);

// ---- Options that no built part reads yet ----
struct PendingOptions {
  bool oneInstance = true;    // "/File/one_instance": start-up keeps a single instance
  bool bvhInchUnit = true;    // "bvh/inch_unit": BVH files measured in inches
  int movieDoubleBuffer = 1;  // "video/double_buffer": movie pages draw double-buffered
};
PendingOptions& PendingProgramOptions();
