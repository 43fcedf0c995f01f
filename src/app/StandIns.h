// STAND-INS: the one place that holds what later parts of the shell replace. Each entry says what
// replaces it. Until then the stand-in functions record their calls in StandInCalls() (tests read
// the record, and may watch each call as it happens) and do as little as keeps the frame whole.
//
//   - the application start-up of MyApp (locale, configuration, frame) -> application start-up,
//     single instance and hand-over;
//   - UpdateMenuState and the other property pages -> main window panes and plot pages; the
//     command handlers of the frame's event table that others fill in are in
//     MyFrameCommandStandIns.cpp;
//   - the script host with its options, the extension tables and their loading, the editor and
//     HTML pages -> the script host and the other interpreters;
//   - MyFrame::DeleteTempFiles -> saving, closing and housekeeping; the drop target -> the open
//     dispatcher;
//   - PendingOptions: settings kept for parts that do not read them yet (start-up, BVH import,
//     movie pages, user functions).
// The video pages (VideoPage.h) are the interface the video links and movie pages extend.
#pragma once

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <functional>

class MyFrame;

// The record of stand-in calls, oldest first, and a watcher told of each call as it is made.
struct StandInRecord {
  wxArrayString calls;
  std::function<void(const wxString&)> watcher;
};
StandInRecord& StandInCalls();
void RecordStandIn(const wxString& call);

// ---- Script host ----
void InitScriptHost(const wxString& installDir);
void HostSetMainFrame(MyFrame* frame);
void CloseScriptHost();

// ---- Extension tables of the C and JavaScript interpreters ----
void InitCExtensions();
void InitJSExtensions();
void CloseCExtensions();
void CloseJSExtensions();

// ---- Options that no built part reads yet ----
struct PendingOptions {
  bool oneInstance = true;    // "/File/one_instance": start-up keeps a single instance
  bool bvhInchUnit = true;    // "bvh/inch_unit": BVH files measured in inches
  int movieDoubleBuffer = 1;  // "video/double_buffer": movie pages draw double-buffered
  wxString userFunctionFile;  // "/User_Function/name": the current user-function file
};
PendingOptions& PendingProgramOptions();

// ---- Files dropped on the frame: recorded until the open dispatcher takes them ----
class MyFrameDnDFile : public wxFileDropTarget {
 public:
  explicit MyFrameDnDFile(MyFrame* frame) : m_frame(frame) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

 private:
  MyFrame* m_frame;
};

// ---- Document pages of later parts ----
// A script editor page: only the file name it shows.
class wxSTEditorSafe : public wxPanel {
 public:
  wxSTEditorSafe(wxWindow* parent, const wxString& fileName);
  wxString GetFileName() const { return m_fileName; }

 private:
  wxString m_fileName;
  wxDECLARE_CLASS(wxSTEditorSafe);
};

// An HTML page: only the file name it shows.
class MyHtmlWindow : public wxPanel {
 public:
  MyHtmlWindow(wxWindow* parent, const wxString& fileName);
  wxString GetFileName() const { return m_fileName; }

 private:
  wxString m_fileName;
  wxDECLARE_CLASS(MyHtmlWindow);
};
