// Markers and analog channels of the current trial: adding one (a new marker may be the mean of
// the selected ones) and deleting those the user chooses, each command one undo step.
#include <wx/choicdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textdlg.h>

#include <string>
#include <vector>

#include "app/frame/MeanTrajectory.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The longest name the commands hand on: a marker or channel name is kept short enough for the
// trial's lookups, and cut on a character boundary so that it never ends in half a character.
constexpr size_t kMaxTypedName = 79;

std::string TypedName(const wxString& name) {
  return platform::CutUtf8(platform::FromWx(name), kMaxTypedName);
}

wxString AskName(wxWindow* parent, const wxString& message, const wxString& caption,
                 const wxString& defaultName) {
  return wxGetTextFromUser(message, caption, defaultName, parent, wxDefaultCoord, wxDefaultCoord,
                           true);
}

// The labels as the trial holds them (looked up again byte for byte) and as the dialog shows
// them.
struct LabelChoices {
  std::vector<std::string> labels;
  wxArrayString shown;
  void Add(const char* label) {
    labels.emplace_back(label);
    shown.Add(platform::ToWx(label));
  }
};

// The positions the user chose, ascending; empty when cancelled or nothing was chosen.
wxArrayInt Choose(wxWindow* parent, const wxString& message, const wxString& caption,
                  const wxArrayString& choices) {
  wxArrayInt chosen;
  if (wxGetSelectedChoices(chosen, message, caption, choices, parent) <= 0) chosen.Clear();
  return chosen;
}

// Asks which labels to delete and removes each chosen one, found again by its label as the trial
// holds it (the lookup for typed names trims every byte beyond ASCII from the ends, and "Kné"
// would find "Kn"): earlier removals do not shift later ones, and of two entries of one label
// choosing both removes both. One undo point when something was chosen; returns how many went.
template <class Remove>
int DeleteChosenLabels(wxWindow* parent, myGLCanvas* canvas, shapeC3D* motion,
                       const LabelChoices& choices, TLabelList* list, Remove remove,
                       const wxString& message, const wxString& caption, const wxString& undo) {
  const wxArrayInt chosen = Choose(parent, message, caption, choices.shown);
  if (chosen.empty()) return 0;
  canvas->PushUndo(undo);
  motion->SetModified(true);
  int removed = 0;
  for (int position : chosen) {
    const int index = TC3DData::FindLabel(choices.labels[position].c_str(), list);
    if (index >= 0 && remove(index)) ++removed;
  }
  return removed;
}

}  // namespace

void MyFrame::OnMenuAddAnalogChannel(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data) return;
  TDataFile* trial = motion->data;
  const wxString name =
      AskName(this, _("Enter analog channel name"), _("Create a new analog channel"),
              wxString::Format(_("Channel %d"), trial->GetChannelCount() + 1));
  if (name.empty()) return;

  canvas->PushUndo(_("Add Analog Channel"));
  motion->SetModified(true);
  if (!trial->AddChannel(TypedName(name).c_str())) {
    wxLogError(_("Unable to create a new anlog channel!"));
    return;
  }
  RefreshCurrentData(true);
  canvas->ShowFileInfo();
}

void MyFrame::OnMenuAddMarker(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data) return;
  TDataFile* trial = motion->data;
  const int n = trial->GetNumPoints();
  const wxString name = AskName(this, _("Enter marker name"), _("Create a new marker"),
                                wxString::Format(_("Marker %d"), n + 1));
  if (name.empty()) {
    wxLogError(_("Unable to create a new marker!"));
    return;
  }

  canvas->PushUndo(_("Add Marker"));
  if (!trial->AddPoint(TypedName(name).c_str())) return;
  motion->SetModified(true);

  // The selection is read before the rebuild below renews the marker records. The mean goes
  // into the new, last point by its index: its name may equal an older marker's.
  wxArrayInt selected, orders;
  const bool mean = motion->GetSelectedMarkers(selected, orders, true, nullptr) >= 2;
  if (mean) FillMeanTrajectory(*trial, std::vector<int>(selected.begin(), selected.end()), n);

  m_treeCanvas = nullptr;
  motion->Rebuild(true);
  canvas->ShowFileInfo();
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
  if (mean) {
    wxArrayInt added;
    added.Add(n);
    motion->AppendLinks(added, false);
  }
  canvas->Refresh(false);
}

void MyFrame::OnMenuDeleteAnalogChannels(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data) return;
  TDataFile* trial = motion->data;
  LabelChoices choices;
  char label[TLabelItem::kTextSize];
  for (int c = 1; c <= trial->GetChannelCount(); ++c) {
    trial->GetChannelLabel(label, c);  // empty when the channel has none
    choices.Add(label);
  }
  const int removed = DeleteChosenLabels(
      this, canvas, motion, choices, trial->analogLabels,
      [trial](int channel) { return trial->RemoveChannel(channel); },
      _("Select one or more analog channel"), _("Delete analog channels"),
      _("Delete Analog Channel"));
  if (removed == 0) return;
  RefreshCurrentData(true);
  canvas->ShowFileInfo();
}

void MyFrame::OnMenuDeleteMarkers(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  shapeC3D* motion = GetCurrentMotion();
  if (!canvas || !motion || !motion->data) return;
  TDataFile* trial = motion->data;
  LabelChoices choices;
  char label[TLabelItem::kTextSize];
  for (int p = 0; p < trial->GetNumPoints(); ++p) {
    trial->GetPointLabel(label, p);  // empty when the point has none
    choices.Add(label);
  }
  const int removed = DeleteChosenLabels(
      this, canvas, motion, choices, trial->pointLabels,
      [trial](int point) { return trial->RemovePoint(point); }, _("Select one or more markers"),
      _("Delete markers"), _("Delete Marker"));
  if (removed == 0) return;
  m_treeCanvas = nullptr;
  motion->Rebuild(true);
  canvas->ShowFileInfo();
  canvas->Refresh(false);
  UpdateDataTree(canvas, -1);
  ShowDrawingProperties(-1, wxString());
}
