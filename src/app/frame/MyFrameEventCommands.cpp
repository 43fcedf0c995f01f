// Events of the current trial: a plain event (a name at a frame) added at the current frame, and
// an extended event (name, context, icon) added or edited through the event dialog.
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/choice.h>
#include <wx/textdlg.h>

#include "app/dialogs/ExtendedEventDlg.h"
#include "app/frame/MyFrame.h"
#include "app/dialogs/ShellPrompts.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The context and icon of the last extended event created, offered for the next one.
int rememberedContext = 0;
int rememberedIcon = 0;

// An event name as the trial's fixed field holds it: cut on a character boundary, not inside
// one, so that a long name never ends in a broken character.
std::string EventName(const wxString& name) {
  return platform::CutUtf8(platform::FromWx(name), TLabelItem::kTextSize - 1);
}

bool AskDeleteExisting(wxWindow* parent) {
  return ShellQuestionPrompt()(_("Event already exists\nDelete current event"), _("Event"),
                               wxYES_NO | wxICON_QUESTION, parent) == wxYES;
}

void SelectIfPresent(wxChoice* choice, int item) {
  if (item >= 0 && item < static_cast<int>(choice->GetCount())) choice->SetSelection(item);
}

}  // namespace

void MyFrame::OnAddEvent(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  canvas->PushUndo(_("Add Event"));
  shapeC3D* motion = GetCurrentMotion();
  if (!motion || !motion->data) return;
  TDataFile* trial = motion->data;
  const int frame = motion->GetCurrentFrame();
  if (trial->events && trial->events->FindById(frame) >= 0) {
    if (!AskDeleteExisting(this)) return;
    trial->RemoveEvent(frame);
    motion->SetModified(true);
  }
  const wxString name = wxGetTextFromUser(_("Event Name"), _("Add Event"), wxString(), this);
  if (!name.empty()) {
    // A trial holds a limited number of plain events; a refused one changes nothing.
    if (trial->AddEvent(frame, EventName(name).c_str()))
      motion->SetModified(true);
    else
      wxLogError(_("Unable to add event : %s"), name);
  }
  RefreshCurrentData(true);
}

void MyFrame::OnAddExtendedEvent(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  canvas->PushUndo(_("Add Event"));
  EditEvent(canvas, canvas->GetCurrentFrame(), true);
}

bool MyFrame::EditEvent(myGLCanvas* canvas, int frame, bool isNew) {
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data) return true;
  TDataFile* trial = motion->data;
  if (!trial->extEvents) trial->InitExtendedEvents();
  // A trial read back by Undo keeps an empty event list without the contexts and icons the
  // dialog offers; whatever of them is missing gets its defaults.
  if (!trial->contextLabels || !trial->contextIconIds) trial->CreateDefaultEventContexts();
  if (!trial->extEvents) return false;

  wxString name;
  int context = rememberedContext, icon = rememberedIcon;
  const int found = trial->extEvents->FindById(frame);
  if (const TLabelItem* event = trial->extEvents->GetItem(found)) {
    name = platform::ToWx(event->GetName());
    context = event->contextIndex;
    icon = event->iconId;
    if (isNew && !AskDeleteExisting(this)) return false;
  }

  ExtendedEventDlg dialog(this, trial, 10000, _("Add Extended Event"), wxDefaultPosition,
                          wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  dialog.eventNameText->SetValue(name);
  SelectIfPresent(dialog.contextChoice, context);
  SelectIfPresent(dialog.iconChoice, icon);
  // Frames are counted from 1 wherever the user sees them (the view, the time line).
  dialog.SetTitle((isNew ? _("Add Extended Event") : _("Edit Extended Event")) +
                  wxString::Format(_(" Frame %d"), frame + 1));
  if (dialog.ShowModal() != wxID_OK) return true;

  const wxString newName = dialog.eventNameText->GetValue();
  if (!newName.empty()) {
    if (found >= 0) {
      trial->RemoveExtendedEvent(frame);
      motion->SetModified(true);
    }
    const int newContext = dialog.contextChoice->GetSelection();
    const int newIcon = dialog.iconChoice->GetSelection();
    if (trial->AddExtendedEvent(frame, EventName(newName).c_str(), newContext, newIcon, true)) {
      rememberedContext = newContext;
      rememberedIcon = newIcon;
      motion->SetModified(true);
    } else {
      wxLogError(_("Unable to create a new extended event"));
    }
  }
  RefreshCurrentData(true);
  return true;
}
