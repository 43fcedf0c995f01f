// The open dispatcher: every way of opening a file (menus, recent lists, drops, the command line,
// hand-over from another instance, help, scripts) ends here. The extension decides the page; a
// page that shows the file already is brought forward instead. A motion or mesh file is loaded
// into a 3D canvas, with the status bar's gauge running, and the panes follow the new trial.
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/aui/auibook.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/generic/dirctrlg.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <iostream>
#include <memory>

#include "app/frame/BookPages.h"
#include "app/panes/CTimeLine.h"
#include "app/pictures/CommandPictures.h"
#include "app/frame/MyFrame.h"
#include "app/frame/OpenedPath.h"
#include "app/frame/PlaySpeedText.h"
#include "app/frame/PageCast.h"
#include "app/frame/MyFrameDnDFile.h"
#include "app/panes/MyStatusBar.h"
#include "app/frame/OpenFileKind.h"
#include "host/html/MyHtmlWindow.h"
#include "host/editor/ScriptEditor.h"
#include "host/HostData.h"
#include "canvas/MotionView.h"
#include "shape/trial/ShapeC3D.h"

namespace {

wxString Caption(const wxString& path) {
  return wxFileName(path).GetFullName();
}

// The small picture of the system's file-type table for the extension.
wxBitmap FileTypeBitmap(const wxString& extension) {
  if (!wxTheFileIconsTable) return wxNullBitmap;
  const int icon = wxTheFileIconsTable->GetIconID(extension);
  wxImageList* images = wxTheFileIconsTable->GetSmallImageList();
  return images && icon >= 0 && icon < images->GetImageCount() ? images->GetBitmap(icon)
                                                               : wxNullBitmap;
}

// Lets the new page lay itself out and draw, holding the user's input back until the open has
// finished (it reaches the window afterwards). wxSafeYield keeps input out by disabling every
// window instead, and the restyling of all of them there and back repainted the view twice
// more after the trial was on screen: seconds for a trial of tens of thousands of markers.
void YieldWithoutUserInput() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  std::unique_ptr<wxEventLoopBase> temporary;  // before the main loop runs (tests, benchmarks)
  if (!loop && wxTheApp && wxTheApp->GetTraits()) {
    temporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
    loop = temporary.get();
  }
  if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
}

}  // namespace

bool MyFrameDnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
  for (const wxString& file : files)
    if (m_frame->OpenFile(file, 0)) break;
  return true;
}

bool MyFrame::OpenFile(const wxString& requested, int importFlag) {
  if (requested.empty() || !m_viewsBook) return false;
  // A relative path would name another file once the working folder changes (the recent lists
  // outlive it), so the dispatcher only ever keeps absolute paths, without "/../" where that
  // names the same file.
  const wxString path = OpenedPath(requested);
  if (!wxFileExists(path)) {
    std::cout << (_("Unable to find : ") + path).utf8_string() << std::endl;
    return false;
  }

  // A page that shows the file already. File names on this system are case-sensitive: two
  // names that differ in case are two files, and each gets its own page.
  for (size_t i = 0; i < m_viewsBook->GetPageCount(); ++i) {
    wxWindow* page = m_viewsBook->GetPage(i);
    if (auto* canvas = PageAs<myGLCanvas>(page); canvas && canvas->GetFileName() == path) {
      m_viewsBook->SetSelection(i);
      SetCurrentCanvas(canvas, true);
      return true;
    }
    if (auto* editor = PageAs<wxSTEditorSafe>(page); editor && editor->GetFileName() == path) {
      m_viewsBook->SetSelection(i);
      SelectEditorPage(editor);
      return true;
    }
    if (auto* html = PageAs<MyHtmlWindow>(page); html && html->GetFileName() == path) {
      m_viewsBook->SetSelection(i);
      return true;
    }
  }

  if (m_logText && !m_logText->IsEmpty()) m_logText->ShowPosition(m_logText->GetLastPosition());
  const wxSize size = GetClientSize();
  const OpenFileKind kind = OpenFileKindOf(path);
  switch (kind.target) {
    case OpenTarget::Editor: {
      auto* editor = new wxSTEditorSafe(m_viewsBook, wxID_ANY, wxDefaultPosition, size, 0,
                                        "wxSTEditor", kind.language);
      if (!editor->LoadFile(path, wxString())) {
        editor->Destroy();
        return false;
      }
      if (kind.cProject) LoadCProject(path, true);
      ShowBookPage(m_settingsBook, kind.sidePage);
      m_viewsBook->AddPage(editor, Caption(path), false, PictureBitmap(Picture::OpenScript));
      const size_t last = m_viewsBook->GetPageCount() - 1;
      m_viewsBook->SetSelection(last);
      m_viewsBook->SetPageText(last, Caption(path));
      AddScriptHistory(path);
      editor->SetZoom(m_zoom);
      return true;
    }
    case OpenTarget::Run:
      RunScript(path, false);
      return true;
    case OpenTarget::Html: {
      auto* html = new MyHtmlWindow(m_viewsBook);
      html->SetName(path);
      const wxBitmap picture = FileTypeBitmap(wxFileName(path).GetExt());
      html->OpenFile(path);
      m_viewsBook->AddPage(html, html->GetCaption(), false, picture);
      m_viewsBook->SetSelection(m_viewsBook->GetPageCount() - 1);
      return true;
    }
    case OpenTarget::Canvas:
      break;
  }
  const bool opened = OpenInCanvas(path, importFlag, size);
  UpdateMenuState();
  if (myGLCanvas* current = GetCurrentCanvas()) current->SetFocus();
  return opened;
}

bool MyFrame::OpenInCanvas(const wxString& path, int importFlag, const wxSize& size) {
  myGLCanvas* canvas = m_open_new_tab ? nullptr : GetSelectedCanvas();
  const bool reused = canvas != nullptr;
  if (reused) {
    // The trial shown now goes: its unsaved changes are the user's to keep or drop.
    if (canvas->IsModified()) {
      const int answer = AskSaveChanges(Caption(canvas->GetFileName()), true);
      if (answer == wxCANCEL) return false;
      // A trial that could not be written stays: replacing it would lose the changes.
      if (answer == wxYES && !SaveAskedCanvas(canvas)) return false;
    }
    CloseViewsOf(canvas);
    canvas->ClearScene();
    m_treeCanvas = nullptr;
  } else {
    canvas = new myGLCanvas(m_viewsBook, wxID_ANY, wxDefaultPosition, size, wxSUNKEN_BORDER,
                            "qzGLCanvas");
    if (m_font_size > 0) canvas->SetFontSize(m_font_size);
    canvas->SetRenderSettings(m_render_size, m_render_type, m_renderDir);
  }

  wxGauge* gauge = m_statusBar ? m_statusBar->GetGauge() : nullptr;
  if (gauge) {
    gauge->Show();
    canvas->SetGauge(gauge);
    gauge->Pulse();
  }
  const bool loaded = canvas->LoadShapeAndMotion(path, importFlag);
  if (loaded) {
    m_treeCanvas = nullptr;
    canvas->SetMainFrame(this);
    canvas->SetTimeText(m_timeText);
    canvas->SetLogText(m_logText);
    canvas->SetStatusBar(m_statusBar);
    AddFileHistory(path, false);
    SetCurrentCanvas(canvas, true);
    UpdateMenuState();
    ShowBookPage(m_settingsBook, "3D Data");
    UpdateDataTree(canvas, -1);
    ShowDrawingProperties(-1, wxString());
    wxString caption;
    if (canvas->GetMainShape()) {
      caption = Caption(canvas->GetFileName());
      if (shapeC3D* motion = GetMotion(canvas)) {
        HostSetCurrentData(motion->data);
        UpdateModelTree(motion);
        if (motion->GetModel()) ShowBookPage(m_settingsBook, "Model");
      }
    }
    if (reused) {
      m_viewsBook->SetPageText(m_viewsBook->GetPageIndex(canvas), caption);
    } else {
      m_viewsBook->AddPage(canvas, caption, false, PictureBitmap(Picture::NewPage));
      m_viewsBook->SetSelection(m_viewsBook->GetPageCount() - 1);
    }
    ShowBookPage(m_workspaceBook, "3D View");
    canvas->Refresh();
    ShowBookPage(m_messageBook, m_scriptRunning ? "Log" : "Time Line");
    YieldWithoutUserInput();
    wxWakeUpIdle();
    // A file of another format is offered for saving as C3D; a mesh holds no trial, and then no
    // dialog opens.
    if (wxFileName(path).GetExt().CmpNoCase("c3d") != 0) SaveData(true);
  } else {
    canvas->ClearScene();
    if (reused)
      m_viewsBook->DeletePage(m_viewsBook->GetPageIndex(canvas));
    else
      canvas->Destroy();
    canvas = nullptr;
    Refresh();
  }

  if (gauge) {
    gauge->SetValue(0);
    gauge->Hide();
  }
  // The view was asked to draw before the yield; a paint still pending then comes by itself.
  if (canvas) canvas->SetGauge(nullptr);
  return loaded;
}

bool MyFrame::OpenScriptDataFile() {
  const wxString path = HostGetDataFileName();
  return !path.empty() && OpenFile(path, 0);
}

void MyFrame::ActivateCanvas(myGLCanvas* canvas, bool refreshPanes) {
  if (!canvas) return;
  if (refreshPanes) {
    UpdateDataTree(canvas, -1);
    ShowDrawingProperties(-1, wxString());
    Create3DWorkspaceProperties();
    FillModelPage();
  }
  // The slider shows the frame of the canvas it is handed to, and only that canvas moves it,
  // also one activated through its plot or video page, or not yet given a page of its own.
  for (myGLCanvas* page : PagesOf<myGLCanvas>(m_viewsBook)) page->SetSliderSync(page == canvas);
  canvas->SetSliderSync(true);
  canvas->ShowFileInfo();
  canvas->SetCurrent(true);
  canvas->SetTimeSlider(m_timeSlider);
  // The time line reads the frame count, rate and events of the canvas anew at every attach.
  if (m_timeLine) m_timeLine->SetCanvas(canvas);
  if (refreshPanes) ShowBookPage(m_messageBook, "Time Line");
  if (shapeC3D* motion = GetMotion(canvas)) {
    HostSetCurrentData(motion->data);
    UpdateModelTree(motion);
  }
  // The speed slider counts quarter steps.
  const double speed = canvas->GetPlaySpeed();
  if (m_speedText) m_speedText->SetValue(PlaySpeedText(speed));
  if (m_speedSlider) m_speedSlider->SetValue(static_cast<int>(speed * 4));
  canvas->Refresh();
}

void MyFrame::UpdateCurrentCanvas() {
  SetCurrentCanvas(GetSelectedCanvas(), false);
}
