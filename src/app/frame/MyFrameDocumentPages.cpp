// The document pages of the views book: the open and import commands, which hand each chosen
// file to the open dispatcher; new empty editor and canvas pages; what the frame does when any
// of its notebooks selects or closes a page; and the copy of the selected page.
#include <wx/aui/auibook.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "app/frame/BookPages.h"
#include "app/pictures/CommandPictures.h"
#include "app/frame/MyFrame.h"
#include "app/panes/MyStatusBar.h"
#include "app/frame/OpenFileWildcard.h"
#include "app/frame/PageCast.h"
#include "app/dialogs/ShellPrompts.h"
#include "host/html/MyHtmlWindow.h"
#include "host/editor/ScriptEditor.h"
#include "app/pages/VideoPage.h"
#include "canvas/MotionView.h"
#include "platform/LargeBlocks.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// With new tabs several files can be chosen, each opened in its own page; without them the
// chosen file replaces what the selected canvas shows, so only one is offered.
// Both start in the folder used last, else the trial's.
void OpenChosenFiles(MyFrame& frame, const wxString& wildcard, int importFlag) {
  const wxString folder = frame.GetDialogFolder();
  if (frame.m_open_new_tab) {
    const wxArrayString paths =
        ShellOpenFilesPrompt()(_("Select files"), folder, wildcard, &frame);
    if (!paths.empty()) frame.KeepDialogFolder(paths[0]);
    for (const wxString& path : paths) frame.OpenFile(path, importFlag);
    return;
  }
  const wxString path = ShellFilePrompt()(_("Choose shape Model"), folder, wxString(),
                                          wxString(), wildcard, wxFD_OPEN, nullptr);
  if (path.empty()) return;
  frame.KeepDialogFolder(path);
  frame.OpenFile(path, importFlag);
}

// The page of the data-settings book for an editor's language kind; null for other kinds.
const char* LanguagePage(int kind) {
  switch (kind) {
    case 0:
      return "Zelt Script";
    case 1:
      return "C Script";
    case 2:
      return "JavaScript";
    default:
      return nullptr;
  }
}

// A new editor page of that language kind, without a file until it is saved.
void NewEditorPage(MyFrame& frame, int kind, const wxString& caption) {
  wxAuiNotebook* book = frame.m_viewsBook;
  if (!book) return;
  auto* editor =
      new wxSTEditorSafe(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "wxSTEditor", kind);
  editor->SetZoom(frame.m_zoom);
  // Its first save asks in the folder the editors used last, else in the trial's folder.
  const wxString folder = wxSTEditorSafe::GetLastFolder().empty()
                              ? frame.GetDialogFolder()
                              : wxSTEditorSafe::GetLastFolder();
  editor->SetNewFileName(folder.empty() ? caption : wxFileName(folder, caption).GetFullPath());
  book->AddPage(editor, caption, false, PictureBitmap(Picture::OpenScript));
  frame.UpdateMenuState();
  ShowBookPage(frame.m_settingsBook, LanguagePage(kind));
  book->SetSelection(book->GetPageCount() - 1);
}

// The page an event of a notebook of the frame is about, or null.
wxWindow* EventPage(const wxAuiNotebookEvent& event) {
  auto* book = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  const int page = event.GetSelection();
  if (!book || page < 0 || page >= static_cast<int>(book->GetPageCount())) return nullptr;
  return book->GetPage(page);
}

}  // namespace

wxString MyFrame::GetDialogFolder() {
  if (!m_lastDialogFolder.empty() && wxDirExists(m_lastDialogFolder)) return m_lastDialogFolder;
  if (shapeC3D* motion = GetCurrentMotion()) {
    const wxString folder = wxPathOnly(motion->GetFileName());
    if (!folder.empty() && wxDirExists(folder)) return folder;
  }
  return wxString();
}

void MyFrame::KeepDialogFolder(const wxString& chosen) {
  const wxString folder = wxPathOnly(chosen);
  if (!folder.empty()) m_lastDialogFolder = folder;
}

void MyFrame::OnMenuOpen(wxCommandEvent&) {
  OpenChosenFiles(*this, GetOpenFileWildcard(), 0);
}

void MyFrame::OnMenuImportAnalogData(wxCommandEvent&) {
  OpenChosenFiles(*this, GetAnalogDataWildcard(), 1);
}

void MyFrame::OnMenuNewZeltScript(wxCommandEvent&) {
  NewEditorPage(*this, 0, _("NoName.zlt"));
}

void MyFrame::OnMenuNewCScript(wxCommandEvent&) {
  NewEditorPage(*this, 1, _("NoName.c"));
}

void MyFrame::OnMenuNewJavaScript(wxCommandEvent&) {
  NewEditorPage(*this, 2, _("NoName.js"));
}

void MyFrame::OnMenuNewCanvas(wxCommandEvent&) {
  if (!m_viewsBook) return;
  auto* canvas = new myGLCanvas(m_viewsBook, wxID_ANY, wxDefaultPosition, wxSize(300, 300),
                                wxSUNKEN_BORDER, "qzGLCanvas");
  if (m_font_size > 0) canvas->SetFontSize(m_font_size);
  canvas->SetRenderSettings(m_render_size, m_render_type, m_renderDir);
  canvas->SetStatusBar(m_statusBar);
  canvas->SetTimeText(m_timeText);
  canvas->SetLogText(m_logText);
  m_viewsBook->AddPage(canvas, _("NoName"), false, PictureBitmap(Picture::NewPage));
  SetCurrentCanvas(canvas, true);
  canvas->SetMainFrame(this);
  canvas->Refresh();
  UpdateMenuState();
}

void MyFrame::OnPageChanged(wxAuiNotebookEvent& event) {
  event.Skip();
  wxWindow* page = EventPage(event);
  if (auto* canvas = PageAs<myGLCanvas>(page)) {
    SetCurrentCanvas(canvas, true);
  } else if (auto* editor = PageAs<wxSTEditorSafe>(page)) {
    if (m_statusBar) m_statusBar->SetStatusText(editor->GetFileName(), 1);
    // With a canvas open the side pages belong to its data.
    if (GetCanvasCount() == 0) ShowBookPage(m_settingsBook, LanguagePage(editor->GetLanguage()));
  } else if (auto* video = PageAs<VideoPage>(page)) {
    if (auto* media = PageAs<wxMediaPlayerPage>(video))
      media->RefreshMedia(true);
    else
      video->Refresh();
    if (m_statusBar) m_statusBar->SetStatusText(video->GetFileName(), 1);
    ShowMovieProperties(video->GetFileName(), wxString());
    if (video->GetCanvas()) ActivateCanvas(video->GetCanvas(), false);
  } else if (auto* plot = PageAs<MyPlotC3D>(page)) {
    RefreshGraphProperties();
    if (plot->GetCanvas()) ActivateCanvas(plot->GetCanvas(), false);
  }
  UpdateMenuState();
}

void MyFrame::OnPageClose(wxAuiNotebookEvent& event) {
  // The pages bound to a closing canvas go with it, unasked.
  if (IsClosingViews()) return;
  wxWindow* page = EventPage(event);
  if (auto* canvas = PageAs<myGLCanvas>(page)) {
    if (canvas->IsModified()) {
      const int answer = AskSaveChanges(wxFileName(canvas->GetFileName()).GetFullName(), true);
      if (answer == wxCANCEL) {
        event.Veto();
        return;
      }
      // A trial that could not be written stays, with its bound pages: closing would lose
      // the changes the user asked to keep.
      if (answer == wxYES && !SaveAskedCanvas(canvas)) {
        event.Veto();
        return;
      }
    }
    CloseViewsOf(canvas);
    canvas->ClearScene();
    // The closing page is still in the book: a threshold of 1 means it was the last canvas.
    ResetPanesIfNoCanvas(1);
  } else if (auto* editor = PageAs<wxSTEditorSafe>(page)) {
    // A new page has no file to come back to: whatever it holds is asked about too.
    const wxString file = editor->GetFileName();
    const bool ask = file.empty() ? editor->GetLength() > 0 : editor->IsModified();
    if (ask) {
      auto* book = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
      const wxString name =
          file.empty() ? book->GetPageText(event.GetSelection()) : wxFileName(file).GetFullName();
      const int answer = AskSaveChanges(name, true);
      // A save that fails, or whose file question is cancelled, keeps the page.
      if (answer == wxCANCEL || (answer == wxYES && !editor->SaveFile(file.empty()))) {
        event.Veto();
        return;
      }
    }
  } else if (PageAs<MyPlotC3D>(page)) {
    // The values of a plot that goes are no values of anything: the box would show them after
    // every step. A plot left supplies its own at the next step.
    SetPlotValuesText(wxString());
    RefreshGraphProperties();
  }
  UpdateMenuState();
}

void MyFrame::OnViewsPageClosed(wxAuiNotebookEvent&) {
  GiveClosedPageMemoryBack();
}

void MyFrame::GiveClosedPageMemoryBack() {
  // The page and all it held are gone now: its trial, its scene, its data tree.
  platform::GiveFreeHeapBack();
}

void MyFrame::OnMenuCopyToClipboard(wxCommandEvent&) {
  wxWindow* page = nullptr;
  if (m_viewsBook && m_viewsBook->GetSelection() != wxNOT_FOUND)
    page = m_viewsBook->GetPage(m_viewsBook->GetSelection());
  if (auto* canvas = PageAs<myGLCanvas>(page)) {
    canvas->CopyImage(true, false);
    UpdateCurrentCanvas();
  } else if (auto* plot = PageAs<MyPlotC3D>(page)) {
    plot->CopyToClipboard();
  } else if (auto* editor = PageAs<wxSTEditorSafe>(page)) {
    editor->Copy();
  } else if (auto* movie = PageAs<CMovieView>(page)) {
    movie->CopyImage();
  } else if (auto* html = PageAs<MyHtmlWindow>(page)) {
    // An empty selection leaves what the clipboard holds.
    const wxString text = html->SelectionToText();
    if (!text.empty() && wxTheClipboard->Open()) {
      wxTheClipboard->SetData(new wxTextDataObject(text));
      wxTheClipboard->Close();
    }
  }
}
