// Events of the current trial chosen from a list: deleting any of them, and picking one extended
// event to edit through the event dialog.
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <vector>

#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// One line of a choice list: the event's list, its position there and its frame.
struct EventEntry {
  bool extended;
  int index;
  int frame;
};

// The events of list with a frame inside the trial (0 or more), as "label (frame + 1)" so that
// the list counts frames from 1.
void AddEntries(const TLabelList* list, bool extended, std::vector<EventEntry>& entries,
                wxArrayString& texts) {
  for (int i = 0; list && i < list->count; ++i) {
    const TLabelItem* event = list->GetItem(i);
    if (event->id < 0) continue;
    entries.push_back({extended, i, event->id});
    texts.Add(wxString::Format("%s (%d)", platform::ToWx(event->GetName()), event->id + 1));
  }
}

}  // namespace

void MyFrame::OnDeleteEvent(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data) return;
  TDataFile* trial = motion->data;
  const int extendedCount = trial->extEvents ? trial->extEvents->count : 0;
  if (extendedCount + trial->GetEventCount() == 0) return;

  std::vector<EventEntry> entries;
  wxArrayString texts;
  AddEntries(trial->events, false, entries, texts);
  AddEntries(trial->extEvents, true, entries, texts);
  wxArrayInt chosen;
  if (wxGetSelectedChoices(chosen, _("Select event(s) to remove"), _("Delete Event"), texts, this) >
      0) {
    canvas->PushUndo(_("Delete Event"));
    // The chosen entries go by their place in their list, so that of two events at one frame
    // the one chosen goes. Taken from the last chosen back, each list loses its later entries
    // first and the positions of the others still hold.
    std::vector<wxString> failed;
    int removed = 0;
    for (size_t i = chosen.size(); i-- > 0;) {
      const EventEntry& entry = entries[chosen[i]];
      const bool done = entry.extended ? trial->RemoveExtendedEventAt(entry.index)
                                       : trial->RemoveEventAt(entry.index);
      if (done)
        ++removed;
      else
        failed.insert(failed.begin(), texts[chosen[i]]);
    }
    for (const wxString& text : failed) wxLogError("%s", _("Unable to delete ") + text);
    if (removed > 0) {
      motion->SetModified(true);
      canvas->Refresh(false);
      RefreshPlotsOf(canvas);
    }
  }
  RefreshCurrentData(true);
}

void MyFrame::OnEditEvent(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data) return;
  std::vector<EventEntry> entries;
  wxArrayString texts;
  AddEntries(motion->data->extEvents, true, entries, texts);
  // Extended events outside the trial (negative frames) cannot be shown there to edit.
  if (entries.empty()) {
    wxLogWarning(_("No extended event found"));
  } else {
    wxSingleChoiceDialog dialog(this, _("Select one event"), _("Edit Event"), texts);
    dialog.SetSelection(0);
    if (dialog.ShowModal() == wxID_OK) {
      canvas->PushUndo(_("Edit Event"));
      EditEvent(canvas, entries[dialog.GetSelection()].frame, false);
    }
  }
  RefreshCurrentData(true);
}
