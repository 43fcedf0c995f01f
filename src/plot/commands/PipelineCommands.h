// The six buttons under the frame's pipeline list: add an operation, remove the selected entry,
// clear the list, apply the pipeline (to the current trial's markers, analog or force-plate
// channels, or to curves of the selected plot page), save and load pipeline files. The frame's
// button handlers call these with itself.
#pragma once

#include <wx/string.h>

#include <functional>

class PlotFrameCalls;
class wxWindow;

// Asks for a pipeline file: returns the chosen path, or an empty text when cancelled. style is
// wxFD_SAVE or wxFD_OPEN. The default shows the file dialog; tests put their own answer here.
using PipelineFilePrompt = std::function<wxString(wxWindow* parent, const wxString& title,
                                                  const wxString& folder, long style)>;
// Installs prompt (an empty one restores the file dialog) and returns the one it replaces.
PipelineFilePrompt SetPipelineFilePrompt(PipelineFilePrompt prompt);

void OnCalcAdd(PlotFrameCalls& frame);
void OnCalcRemove(PlotFrameCalls& frame);
void OnCalcClear(PlotFrameCalls& frame);
// Pushes the undo state "Apply calc" on the current canvas, then runs the pipeline on what the
// processing settings choose; nothing (no undo state) without entries or a current trial.
void OnCalcApply(PlotFrameCalls& frame);
void OnSavePipeline(PlotFrameCalls& frame);
void OnLoadPipeline(PlotFrameCalls& frame);
