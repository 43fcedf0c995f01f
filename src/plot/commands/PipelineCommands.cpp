/*
 * Edits, runs, saves and loads the processing pipeline, whose only store is the frame's list box:
 * the entries are its lines of text, in the order they are applied. Each command fetches the list
 * from the frame and does nothing without it. Applying copies the lines once and hands that copy
 * to the marker, analog, force-plate or curve pass; saving and loading pass the same lines to and
 * from a file whose path comes from a replaceable prompt.
 */
#include "plot/commands/PipelineCommands.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/listbox.h>

#include "canvas/MotionView.h"
#include "plot/commands/PipelineFile.h"
#include "platform/gui/SaveFilePrompt.h"
#include "plot/commands/PlotFrameCalls.h"
#include "plot/commands/ProcessingOperations.h"
#include "plot/commands/ProcessingPasses.h"
#include "plot/commands/ProcessingSettings.h"
#include "plot/page/MyPlotC3D.h"
#include "shape/trial/ShapeC3D.h"

namespace {

wxString AskWithFileDialog(wxWindow* parent, const wxString& title, const wxString& folder,
                           long style) {
  if (style & wxFD_SAVE)
    return AskSaveFile(title, folder, wxEmptyString, _("Pipeline files (*.pip)|*.pip"), style,
                       parent);
  return wxFileSelector(title, folder, wxEmptyString, "pip", _("Pipeline files (*.pip)|*.pip"),
                        style, parent);
}

// The prompt in use, returned by reference so that SetPipelineFilePrompt can replace it in place.
PipelineFilePrompt& Prompt() {
  static PipelineFilePrompt prompt = AskWithFileDialog;
  return prompt;
}

wxArrayString EntriesOf(wxListBox* list) {
  wxArrayString entries;
  for (unsigned i = 0; i < list->GetCount(); ++i) entries.Add(list->GetString(i));
  return entries;
}

// The frame's pipeline folder as working folder while it lives (when it names one).
class PipelineFolder {
 public:
  // The old working folder is read in the initializer list, before the change, so that the
  // destructor can go back to it on every way out of a command.
  explicit PipelineFolder(const wxString& folder) : folder_(folder), saved_(wxGetCwd()) {
    if (!folder_.empty()) wxSetWorkingDirectory(folder_);
  }
  ~PipelineFolder() {
    if (!folder_.empty()) wxSetWorkingDirectory(saved_);
  }
  const wxString& Path() const { return folder_; }

 private:
  wxString folder_;
  wxString saved_;
};

wxWindow* ParentOf(wxListBox* list) {
  return list ? wxGetTopLevelParent(list) : nullptr;
}

// Runs the entries on every curve of the selected plot page or, with all_curve off, on its current
// curve alone. Without a plot page nothing happens.
void CurvePass(PlotFrameCalls& frame, shapeC3D* trial, const wxArrayString& entries) {
  MyPlotC3D* plot = frame.GetSelectedPlot();
  if (!plot) return;
  if (CurrentProcessingSettings().all_curve) {
    for (int i = 0; i < plot->GetCurveCount(); ++i)
      ApplyProcessingToCurve(trial, plot->GetCurve(i), entries);
  } else if (wxPlotCurve* curve = plot->GetCurrentCurve()) {
    ApplyProcessingToCurve(trial, curve, entries);
  }
  plot->RefreshAll();
}

}  // namespace

PipelineFilePrompt SetPipelineFilePrompt(PipelineFilePrompt prompt) {
  // Copied before the slot is overwritten, so the caller can hand it back later to restore the
  // earlier prompt.
  PipelineFilePrompt previous = Prompt();
  Prompt() = prompt ? std::move(prompt) : AskWithFileDialog;
  return previous;
}

void OnCalcAdd(PlotFrameCalls& frame) {
  wxListBox* list = frame.GetPipelineList();
  if (!list) return;
  wxArrayString names;
  // Only the operations before kProcessSaveToDatafile are offered, so that entry and those after
  // it cannot be picked here.
  for (int k = 0; k < kProcessSaveToDatafile; ++k)
    names.Add(wxGetTranslation(ProcessingOperationNames[k]));
  wxSingleChoiceDialog dialog(ParentOf(list), _("Select one function to apply"),
                              _("Calc functions"), names);
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return;
  const int chosen = dialog.GetSelection();
  // The text is appended without a check for duplicates: a function picked twice stands twice in
  // the pipeline.
  if (chosen >= 0 && chosen < int(names.size())) list->Append(names[chosen]);
}

void OnCalcRemove(PlotFrameCalls& frame) {
  wxListBox* list = frame.GetPipelineList();
  if (!list) return;
  const int selected = list->GetSelection();
  if (selected != wxNOT_FOUND) list->Delete(selected);
}

void OnCalcClear(PlotFrameCalls& frame) {
  if (wxListBox* list = frame.GetPipelineList()) list->Clear();
}

void OnCalcApply(PlotFrameCalls& frame) {
  shapeC3D* trial = frame.GetCurrentMotion();
  myGLCanvas* canvas = frame.GetCurrentCanvas();
  wxListBox* list = frame.GetPipelineList();
  if (!list || !trial) return;
  const wxArrayString entries = EntriesOf(list);
  const int f0 = trial->GetFirstFrame();
  const int f1 = trial->GetLastFrame();
  if (entries.empty()) return;
  // One undo state covers all the passes below, so it has to be pushed before the first of them
  // changes any data.
  if (canvas) canvas->PushUndo(_("Apply calc"));

  const ProcessingSettings& s = CurrentProcessingSettings();
  // The three switches are independent. With all_marker and all_analog both on, the markers are
  // processed first and the analog channels after them, each with the full list of entries.
  if (s.all_marker) {
    ProcessMarkerFrames(trial, entries, f0, f1);
    frame.ReloadPlotsOf(canvas);
  }
  // The analog and force-plate passes differ only in their channels.
  auto channelPass = [&](void (*collect)(wxArrayInt&, shapeC3D*)) {
    wxArrayInt channels;
    collect(channels, trial);
    // When the pass reports false, the plots are not rebuilt and the trial is not marked as
    // modified by it.
    if (!ProcessAnalogFrames(trial, channels, entries, f0, f1)) return;
    frame.ReloadPlotsOf(canvas);
    trial->SetModified(true);
  };
  if (s.all_analog) channelPass(CollectAnalogOnlyChannels);
  if (s.all_force) channelPass(CollectForcePlateChannels);
  // Curves are processed only when all three switches are off; a single one of them keeps the
  // selected plot's curves out of it.
  if (!s.all_marker && !s.all_analog && !s.all_force) CurvePass(frame, trial, entries);
}

void OnSavePipeline(PlotFrameCalls& frame) {
  wxListBox* list = frame.GetPipelineList();
  if (!list) return;
  // Stays alive to the end of the function, so a relative path from the prompt still resolves
  // against the pipeline folder when the file is written. OnLoadPipeline relies on the same for
  // reading.
  const PipelineFolder folder(frame.GetPipelineDir());
  const wxString path = Prompt()(ParentOf(list), _("Save pipeline file"), folder.Path(), wxFD_SAVE);
  // A file that cannot be written is left as it was, without a message.
  if (!path.empty()) WritePipelineFile(path, EntriesOf(list));
}

void OnLoadPipeline(PlotFrameCalls& frame) {
  wxListBox* list = frame.GetPipelineList();
  if (!list) return;
  const PipelineFolder folder(frame.GetPipelineDir());
  const wxString path = Prompt()(ParentOf(list), _("Load pipeline file"), folder.Path(), wxFD_OPEN);
  wxArrayString entries;
  // The file is read into a separate array before the list is cleared, so a cancelled prompt or a
  // failed read leaves the current pipeline as it was. A file that reads well but holds no entry
  // does empty the list.
  if (path.empty() || !ReadPipelineFile(path, entries)) return;
  list->Clear();
  if (!entries.empty()) list->Append(entries);
}
