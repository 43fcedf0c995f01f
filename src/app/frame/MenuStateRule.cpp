/*
 * Turns a snapshot of facts into command states, reading no window on the way. ComputeMenuState
 * goes through the menus group by group; the condition of a group is a constant, one fact or a
 * combination of facts, and is written for all its ids at once. The results land in the two maps
 * of MenuState, which IsEnabled and IsChecked read without changing.
 */
#include "app/frame/MenuStateRule.h"

#include <wx/defs.h>

#include <initializer_list>

#include "app/frame/CommandIds.h"

bool MenuState::IsEnabled(int id) const {
  // A lookup with find adds no entry, so asking about an undecided id does not make it look
  // decided. A caller that must tell disabled from undecided has to search the map itself.
  const auto it = enabled.find(id);
  return it != enabled.end() && it->second;
}

bool MenuState::IsChecked(int id) const {
  const auto it = checked.find(id);
  return it != checked.end() && it->second;
}

// The facts are taken as given and not checked against each other. For example, with currentCanvas
// and playing true and no editor selected, kIdStop is on while kIdPlay and kIdPlayBackward are
// off; with editorSelected true as well, all three are off.
MenuState ComputeMenuState(const MenuFacts& f) {
  MenuState state;
  // Assignment overwrites, so an id listed in two calls would keep the later answer; a new command
  // belongs in one call only.
  auto set = [&state](std::initializer_list<int> ids, bool on) {
    for (int id : ids) state.enabled[id] = on;
  };
  // True for a selected canvas even without a trial, and also for a selected plot page whose
  // current canvas shows one.
  const bool canvasOrMotion = f.canvasSelected || f.motionData;

  // ---- File ----
  set({wxID_OPEN}, true);
  set({kIdAddToCanvas, kIdRemoveFromCanvas, wxID_SAVE, wxID_SAVEAS}, canvasOrMotion);
  set({kIdPrint, kIdPrintPreview}, f.editorSelected);

  // ---- Edit ----
  // The trial commands are offered for any selected canvas, a mesh too: they do nothing
  // without a trial. Video links need the trial.
  set({kIdUndoChanges}, f.undoAvailable);
  set({kIdCutBorder, kIdAddMarker, kIdDeleteMarkers, kIdAddAnalogChannel, kIdDeleteAnalogChannels,
       kIdAddExtendedEvent, kIdEditEvent, kIdDeleteEvent},
      canvasOrMotion);
  set({kIdAddMovie, kIdDeleteMovie}, f.motionData);
  set({kIdSaveImage, kIdSaveSequence}, f.canvasSelected);
  set({kIdCopyToClipboard}, f.canvasSelected || f.editorSelected || f.currentCanvas);

  // ---- View ----
  set({kIdResetCamera, kIdResetWorkspace}, f.canvasSelected);
  // The pane items get a check mark only. Their ids are not in the enabled map, so IsEnabled
  // answers false for them.
  state.checked[kIdShowWorkspacePane] = f.workspacePaneShown;
  state.checked[kIdShowSettingsPane] = f.settingsPaneShown;
  state.checked[kIdShowMessagePane] = f.messagePaneShown;

  // ---- Animation: the current canvas, whatever page shows it; never for an editor ----
  const bool play = f.currentCanvas && !f.editorSelected;
  set({kIdPreviousFrame, kIdNextFrame, kIdFirstFrame, kIdLastFrame, kIdPreviousEvent, kIdNextEvent,
       kIdSaveDisplayParameters, kIdSaveDisplayParametersAs, kIdLoadDisplayParameters,
       kIdResetFirstLastFrame, kIdSetFirstFrame, kIdSetLastFrame},
      play);
  set({kIdPlay, kIdPlayBackward}, play && !f.playing);
  set({kIdStop}, play && f.playing);

  // ---- Model ----
  set({kIdLoadModel, kIdNewModel}, f.motionData);
  set({kIdSaveModel, kIdSaveModelAs, kIdRunModel, kIdDeleteModel, kIdDeleteJointModel}, f.model);
  set({kIdAddSegment}, f.canAddSegment);
  set({kIdAddFirstJoint}, f.canAddFirstJoint);
  set({kIdAddJoint}, f.canAddJoint);
  set({kIdAddLastJoint}, f.canAddLastJoint);
  set({kIdAddNode}, f.canAddNode);

  // ---- Plot ----
  set({kIdMarkerPositionPlot, kIdMarkerVelocityPlot, kIdMarkerAccelerationPlot, kIdXYGraph,
       kIdMultiPositionPlot, kIdMultiVelocityPlot, kIdMultiAccelerationPlot, kIdAddPositionCurve,
       kIdAddVelocityCurve, kIdAddAccelerationCurve, kIdNewMarkerPlot},
      f.motionData);
  set({kIdNewMultiPlot}, f.motionData && f.treeSelection);
  // A selected plot is a plot that exists.
  const bool plots = f.plotExists || f.plotSelected;
  set({kIdAddCurve, kIdDeleteCurves, kIdPlotPrevious, kIdPlotNext, kIdResetPlot,
       kIdSelectPreviousCurve, kIdSelectNextCurve},
      plots);
  set({kIdEnlarge, kIdShrink, kIdMoveUp, kIdMoveDown, kIdZoomIn, kIdZoomOut, kIdResetZoom,
       kIdAutoScale, kIdSameScale, kIdSameScaleAndOffset, kIdSimpleStats, kIdAddValue,
       kIdNewValueLine},
      f.plotSelected);

  // ---- Script editor ----
  set({kIdOpenScript}, true);
  set({kIdSaveScript, kIdSaveScriptAs, kIdSaveAsPlugIn, kIdCompileScript, kIdRunScript, wxID_UNDO,
       wxID_REDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_FIND, kIdEditorFindNext, wxID_REPLACE,
       kIdEditorSetZoom, kIdEditorGotoLine},
      f.editorSelected);

  // ---- Help ----
  set({kIdMotionHelp}, f.motionHelp);
  set({kIdModelHelp}, f.modelHelp);
  set({kIdZeltHelp}, f.zeltHelp);
  return state;
}
