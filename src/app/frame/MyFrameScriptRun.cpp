// The script runner: one entry through which every script file runs, whatever its language,
// with the trial it works on chosen, its errors listed and marked, and the views refreshed after
// a clean run.
#include <wx/aui/auibook.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <vector>

#include "C3DFile/DataFile.h"
#include "app/frame/BookPages.h"
#include "app/frame/MyFrame.h"
#include "app/frame/ZeltStopGuard.h"
#include "app/panes/ErrorList.h"
#include "app/panes/MyStatusBar.h"
#include "canvas/MotionView.h"
#include "host/HostData.h"
#include "host/ScriptRunRefresh.h"
#include "host/ScriptWindow.h"
#include "interp/js/JSStopWindow.h"
#include "platform/TempFolder.h"
#include "platform/Text8.h"
#include "script/CalcPlus.h"
#include "script/RunTimeError.h"
#include "script/StopRequest.h"
#include "script/ext/ExtLibraries.h"
#include "script/files/ZeltCompiled.h"
#include "script/files/ZeltPaths.h"
#include "script/tree/Expression.h"
#include "script/tree/XFunction.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Restores the working folder on every way out.
class WorkingFolderScope {
 public:
  WorkingFolderScope() : m_saved(wxGetCwd()) {}
  ~WorkingFolderScope() {
    if (!m_saved.empty()) wxSetWorkingDirectory(m_saved);
  }
  WorkingFolderScope(const WorkingFolderScope&) = delete;
  WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

 private:
  wxString m_saved;
};

// The trial counts a run is compared against: a count that was not 0 and changed marks the
// trial modified.
struct TrialCounts {
  int frames = 0;
  int points = 0;
  int channels = 0;
};

TrialCounts CountsOf(TDataFile* trial) {
  TrialCounts counts;
  if (!trial) return counts;
  counts.frames = trial->GetFrameCount();
  counts.points = trial->GetNumPoints();
  counts.channels = trial->GetChannelCount();
  return counts;
}

bool CountChanged(int before, int now) {
  return before != 0 && before != now;
}

// While a Zelt script runs, an interrupt (Ctrl+C in the terminal the program was started from,
// or kill -INT) asks the script to stop instead of ending the program: the engine ends the run
// with "Script stopped by the user" at its next loop pass or call, and the window stays.
extern "C" void RequestStopOnInterrupt(int) {
  ZeltRequestStop();
}

class InterruptStopsScript {
 public:
  InterruptStopsScript() {
    struct sigaction action = {};
    action.sa_handler = RequestStopOnInterrupt;
    sigemptyset(&action.sa_mask);
    m_installed = sigaction(SIGINT, &action, &m_previous) == 0;
  }
  ~InterruptStopsScript() {
    if (m_installed) sigaction(SIGINT, &m_previous, nullptr);
    ZeltClearStop();  // a request that came after the script's last test
  }
  InterruptStopsScript(const InterruptStopsScript&) = delete;
  InterruptStopsScript& operator=(const InterruptStopsScript&) = delete;

 private:
  struct sigaction m_previous = {};
  bool m_installed = false;
};

}  // namespace

void MyFrame::ShowMessagePage(wxWindow* page) {
  if (!m_messageBook || !page) return;
  const int index = m_messageBook->GetPageIndex(page);
  if (index != wxNOT_FOUND) m_messageBook->SetSelection(static_cast<size_t>(index));
}

void MyFrame::AppendErrorRow(const wxString& type, int image, const wxString& file,
                             const wxString& line, const wxString& comment, bool atTop) {
  if (m_errorList)
    m_errorList->AddRow(atTop ? 0 : m_errorList->GetItemCount(), type, image, file, line, comment);
}

void MyFrame::AppendCompileErrorRows(const TErrorReport* reports, int count) {
  const int rows = std::min(count, kZeltErrorCapacity);
  for (int i = 0; i < rows; ++i) {
    const TErrorReport& report = reports[i];
    const bool warning = report.flag != 0;
    // The engine's texts are bounded, but a record is read only up to its buffer's end.
    const std::string file(report.file, strnlen(report.file, sizeof report.file));
    const std::string message(report.message, strnlen(report.message, sizeof report.message));
    AppendErrorRow(warning ? _("Warning") : _("Error"), warning ? 1 : 0, platform::ToWx(file),
                   wxString::Format("%d", report.line), platform::ToWx(message), false);
  }
}

myGLCanvas* MyFrame::FindCanvasShowing(myGLCanvas* canvas, TDataFile* trial) {
  for (int n = 0; myGLCanvas* candidate = GetNthCanvas(n); ++n) {
    if (candidate != canvas) continue;
    shapeC3D* motion = GetMotion(candidate);
    return motion && motion->data == trial ? candidate : nullptr;
  }
  return nullptr;
}

bool MyFrame::RunScript(const wxString& path, bool activatePage) {
  // The trial of the last canvas page, not of the selected one.
  return RunScriptOn(path, GetCanvasCount() > 0 ? GetNthCanvas(GetCanvasCount() - 1) : nullptr,
                     activatePage);
}

bool MyFrame::RunScriptOn(const wxString& path, myGLCanvas* canvas, bool activatePage,
                          ScriptTrialUse use) {
  // Messages the interpreters and built-ins send to the toolkit log are dropped for the run.
  wxLogNull noLog;
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  // A run asked for while a script runs (from the events its Stop window lets through) would
  // take the engine and the current data from under it.
  if (m_scriptRunning) return false;

  SetScriptRefreshAfterRun(true);
  bool result = false;
  WorkingFolderScope workingFolder;

  ShowMessagePane();
  if (m_runTimeErrorText) m_runTimeErrorText->Clear();

  HostSetCurrentData(nullptr);
  shapeC3D* motion = GetMotion(canvas);
  TDataFile* trial = motion ? motion->data : nullptr;
  if (!trial) motion = nullptr;
  HostSetCurrentData(trial);
  const TrialCounts before = CountsOf(trial);
  if (canvas && use == ScriptTrialUse::kMayChange) {
    // A step that cannot be kept is said although the run's own messages are not, and before
    // the run: the box would otherwise open at the first idle moment of the script, over its
    // first question.
    const bool logging = wxLog::EnableLogging(true);
    if (!canvas->PushUndo(_("Run Script") + " <" + wxFileName(path).GetName() + ">"))
      wxLog::FlushActive();
    wxLog::EnableLogging(logging);
  }

  ShowMessagePage(m_logText);
  // The pane is drawn before the script starts, without input; disabling every window for that
  // (a safe yield) would repaint them all twice before every run.
  JSStopWindow::SafeYield(nullptr);
  wxWakeUpIdle();

  const wxString ext = wxFileName(path).GetExt();
  if (ext.CmpNoCase(_("c")) == 0) {
    result = RunCBranch(path);
  } else if (ext.CmpNoCase(_("js")) == 0) {
    result = RunJSBranch(path);
  } else if (ext.CmpNoCase(_("zlc")) == 0 || ext.CmpNoCase(_("zlt")) == 0) {
    const ZeltRunOutcome outcome = RunZeltFile(path);
    if (outcome == ZeltRunOutcome::Unloadable) return false;
    result = outcome == ZeltRunOutcome::Clean;
  }

  DestroyScriptGauge();
  m_scriptRunning = false;
  // Whatever the outcome, the samples may have changed: the trial's paths are read again.
  if (myGLCanvas* shown = motion ? FindCanvasShowing(canvas, trial) : nullptr)
    GetMotion(shown)->ForgetPaths();
  if (!result || !motion || use == ScriptTrialUse::kLeavesAlone) return result;

  // The script may have closed the page of its trial: only a canvas that still shows the same
  // trial is refreshed.
  canvas = FindCanvasShowing(canvas, trial);
  if (!canvas) return result;
  motion = GetMotion(canvas);
  if (GetScriptRefreshAfterRun()) {
    motion->Rebuild(true);
    m_treeCanvas = nullptr;
    if (activatePage) SetCurrentCanvas(canvas, true);
    UpdateDataTree(canvas, -1);
    ShowDrawingProperties(-1, wxString());
    NotifyDataChanged(canvas);
  }
  const TrialCounts after = CountsOf(trial);
  if (CountChanged(before.frames, after.frames) || CountChanged(before.points, after.points) ||
      CountChanged(before.channels, after.channels)) {
    motion->SetModified(true);
    // What the script changed shows at once, whichever page is in front: the trial's counts in
    // the status bar and its tree in front of the side pane.
    if (GetScriptRefreshAfterRun()) {
      if (m_statusBar) m_statusBar->SetStatusText(motion->GetInfo(), 2);
      ShowBookPage(m_settingsBook, "3D Data");
    }
  }
  return result;
}

MyFrame::ZeltRunOutcome MyFrame::RunZeltFile(const wxString& path) {
  ResetRunTimeError();
  ResetUserError();
  if (m_debugText) m_debugText->Clear();

  CalcPlus parser;
  XUserFunction::Argc = 0;
  SetParser(&parser);
  LibSetParentWindow(this);
  SetScriptMainWindow(this);

  wxString source = path;
  wxString temporary;
  if (wxFileName(path).GetExt().CmpNoCase("zlc") == 0) {
    temporary = platform::MakeProgramTempFile("~v");
    if (temporary.empty() || UnCrypte(path, temporary, 0, false) != kUnCrypteOk) {
      if (!temporary.empty()) wxRemoveFile(temporary);
      SetParser(nullptr);
      wxLog::EnableLogging(true);
      wxLogError("%s", _("Unable to load ZLC script file : ") + path);
      wxLog::EnableLogging(false);
      return ZeltRunOutcome::Unloadable;
    }
    source = temporary;
  }

  const wxString folder = wxFileName(path).GetPath();
  if (!folder.empty()) wxSetWorkingDirectory(folder);
  const std::string folder8 = platform::FromWx(folder);
  SetZeltSourcePathToExtension(folder8.c_str());
  SetZeltSourcePath(folder);

  Expression::Debug = 0;
  parser.File(platform::FromWx(source).c_str(), 1);
  std::vector<TErrorReport> reports(kZeltErrorCapacity);
  int count = 0;
  m_scriptRunning = true;
  int r = 0;
  {
    InterruptStopsScript interruptStops;
    ZeltStopGuard stopWindow(path);
    r = parser.Run(reports.data(), count, kZeltErrorCapacity);
  }
  // A last PRINT without an end of line still reaches the Log.
  std::cout.flush();

  bool clean = false;
  if (r != 0) {
    DestroyScriptGauge();
    AppendCompileErrorRows(reports.data(), count);
    if (count != 0) ShowMessagePage(m_errorList);
  } else if (!GetRunTimeError()) {
    clean = true;
    ShowMessagePage(m_logText);
  } else {
    const wxString file = GetRunTimeErrorFile();
    const int line = GetRunTimeErrorLine();
    const wxString text = GetRunTimeErrorType();
    std::cout << (_("*** Zelt Error in file <") + file + "> line " + wxString::Format("%d", line) +
                  " :  " + text)
                     .utf8_string()
              << std::endl;
    if (line != 0) {
      AppendErrorRow(_("RunTime Error"), 0, file, wxString::Format("%d", line), text, false);
      ShowMessagePage(m_errorList);
    } else {
      ShowMessagePage(m_runTimeErrorText);
    }
  }

  m_scriptRunning = false;
  MarkScriptErrors();
  SetParser(nullptr);
  if (!temporary.empty()) wxRemoveFile(temporary);
  return clean ? ZeltRunOutcome::Clean : ZeltRunOutcome::Failed;
}
