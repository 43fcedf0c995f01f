// The menu and toolbar rule as a table: for each situation, which groups of commands are offered.
// The groups are written from the menus' meaning (what each command needs), not from the rule's
// code; every id of every group is checked in every situation.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/frame/CommandIds.h"
#include "app/frame/MenuStateRule.h"

namespace {

// What each group of commands needs.
const std::map<std::string, std::vector<int>> kGroups = {
    {"always", {wxID_OPEN, kIdOpenScript}},
    // Canvas selected or motion data: offered for a mesh too.
    {"data file", {kIdAddToCanvas, kIdRemoveFromCanvas, wxID_SAVE, wxID_SAVEAS}},
    {"trial edits",
     {kIdCutBorder, kIdAddMarker, kIdDeleteMarkers, kIdAddAnalogChannel, kIdDeleteAnalogChannels,
      kIdAddExtendedEvent, kIdEditEvent, kIdDeleteEvent}},
    {"print", {kIdPrint, kIdPrintPreview}},
    {"undo", {kIdUndoChanges}},
    {"video links", {kIdAddMovie, kIdDeleteMovie}},
    {"canvas page", {kIdSaveImage, kIdSaveSequence, kIdResetCamera, kIdResetWorkspace}},
    {"copy", {kIdCopyToClipboard}},
    {"play", {kIdPlay, kIdPlayBackward}},
    {"stop", {kIdStop}},
    {"frames",
     {kIdPreviousFrame, kIdNextFrame, kIdFirstFrame, kIdLastFrame, kIdPreviousEvent, kIdNextEvent,
      kIdSetFirstFrame, kIdSetLastFrame, kIdResetFirstLastFrame, kIdSaveDisplayParameters,
      kIdSaveDisplayParametersAs, kIdLoadDisplayParameters}},
    {"model data", {kIdLoadModel, kIdNewModel}},
    {"model", {kIdSaveModel, kIdSaveModelAs, kIdRunModel, kIdDeleteModel, kIdDeleteJointModel}},
    {"new plots",
     {kIdMarkerPositionPlot, kIdMarkerVelocityPlot, kIdMarkerAccelerationPlot, kIdXYGraph,
      kIdMultiPositionPlot, kIdMultiVelocityPlot, kIdMultiAccelerationPlot, kIdAddPositionCurve,
      kIdAddVelocityCurve, kIdAddAccelerationCurve, kIdNewMarkerPlot}},
    {"multi-plot tool", {kIdNewMultiPlot}},
    {"plot pages",
     {kIdAddCurve, kIdDeleteCurves, kIdPlotPrevious, kIdPlotNext, kIdResetPlot,
      kIdSelectPreviousCurve, kIdSelectNextCurve}},
    {"graph",
     {kIdEnlarge, kIdShrink, kIdMoveUp, kIdMoveDown, kIdZoomIn, kIdZoomOut, kIdResetZoom,
      kIdAutoScale, kIdSameScale, kIdSameScaleAndOffset, kIdSimpleStats, kIdAddValue,
      kIdNewValueLine}},
    {"editor",
     {kIdSaveScript, kIdSaveScriptAs, kIdSaveAsPlugIn, kIdCompileScript, kIdRunScript, wxID_UNDO,
      wxID_REDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_FIND, kIdEditorFindNext, wxID_REPLACE,
      kIdEditorSetZoom, kIdEditorGotoLine}},
    {"help", {kIdMotionHelp, kIdModelHelp, kIdZeltHelp}},
};

// One row of the table. The names in its set must be spelled exactly like the keys of kGroups,
// because the test looks up each of those keys here and expects a group it does not find to be
// disabled.
struct Situation {
  const char* name;
  MenuFacts facts;
  std::set<std::string> on;  // the groups offered; every other group is not
};

// Builds facts from a list of pointers to members: the named ones become true, the others keep the
// defaults of MenuFacts. Facts({&F::playing}) is thus a default MenuFacts with playing set.
MenuFacts Facts(std::initializer_list<bool MenuFacts::*> set) {
  MenuFacts facts;
  for (bool MenuFacts::*member : set) facts.*member = true;
  return facts;
}

using F = MenuFacts;
// Print and copy are offered here although there is no canvas, and the three help facts bring in
// the help group.
const MenuFacts kEditorOnly =
    Facts({&F::editorSelected, &F::motionHelp, &F::modelHelp, &F::zeltHelp});
// A canvas without motion data: compared with the trial canvas below, video links, model data and
// new plots drop out, while trial edits and frames remain.
const MenuFacts kMeshCanvas = Facts({&F::canvasSelected, &F::currentCanvas});
// Sets many facts at once to show that they do not disturb each other. The plot pages group is on
// although a canvas is selected, because a plot exists. None of the model editor's facts is set,
// which a later test builds on.
const MenuFacts kTrialCanvasPlaying =
    Facts({&F::canvasSelected, &F::currentCanvas, &F::motionData, &F::model, &F::undoAvailable,
           &F::playing, &F::treeSelection, &F::plotExists});
const MenuFacts kPlotOfCanvas =
    Facts({&F::plotSelected, &F::plotExists, &F::currentCanvas, &F::motionData});
// Differs from the facts above only in playing, so the two rows of the table may differ only in
// offering stop in place of play.
const MenuFacts kPlotOfCanvasPlaying =
    Facts({&F::plotSelected, &F::plotExists, &F::currentCanvas, &F::motionData, &F::playing});
// A plot page whose canvas is gone: the plot tools stay, the play items go.
const MenuFacts kPlotWithoutCanvas = Facts({&F::plotSelected, &F::plotExists});
// Names no fact at all, so it shows what MenuFacts gives by default.
const MenuFacts kNothingNoHelp;

// Has to stand below the constants it copies: objects at namespace scope in one file are
// initialised in the order of their definition.
const Situation kSituations[] = {
    {"editor only", kEditorOnly, {"always", "print", "copy", "editor", "help"}},
    {"mesh-only canvas",
     kMeshCanvas,
     {"always", "data file", "trial edits", "canvas page", "copy", "play", "frames"}},
    {"trial canvas playing with model, undo, tree selection and a plot",
     kTrialCanvasPlaying,
     {"always", "data file", "trial edits", "undo", "video links", "canvas page", "copy", "stop",
      "frames", "model data", "model", "new plots", "multi-plot tool", "plot pages"}},
    {"plot of a canvas, stopped",
     kPlotOfCanvas,
     {"always", "data file", "trial edits", "video links", "copy", "play", "frames", "model data",
      "new plots", "plot pages", "graph"}},
    {"plot of a canvas, playing",
     kPlotOfCanvasPlaying,
     {"always", "data file", "trial edits", "video links", "copy", "stop", "frames", "model data",
      "new plots", "plot pages", "graph"}},
    {"plot without canvas", kPlotWithoutCanvas, {"always", "plot pages", "graph"}},
    {"nothing open, no help folder", kNothingNoHelp, {"always"}},
};

// Goes through all groups for each situation, not only the offered ones, so a command enabled by
// mistake fails as surely as one that is lacking.
TEST(MenuStateRule, EachSituationOffersExactlyItsGroups) {
  for (const Situation& situation : kSituations) {
    SCOPED_TRACE(situation.name);
    const MenuState state = ComputeMenuState(situation.facts);
    for (const auto& [group, ids] : kGroups) {
      const bool on = situation.on.count(group) > 0;
      for (int id : ids) {
        // Tells an id the rule leaves out from one it disables. Without this check, an undecided
        // id could pass for a disabled one.
        ASSERT_TRUE(state.enabled.count(id)) << group << " " << id << " is not decided";
        EXPECT_EQ(state.IsEnabled(id), on) << group << " " << id;
      }
    }
  }
}

// The rule decides its table and nothing else: the recent files, plug-ins, the other View items,
// the About and update items and the help pages' own tools keep what they have.
TEST(MenuStateRule, DecidesNoItemOutsideItsTable) {
  // All ids of all groups, as the set of what the rule may decide.
  std::set<int> listed;
  for (const auto& [group, ids] : kGroups) listed.insert(ids.begin(), ids.end());
  for (const MenuFacts& facts : {kEditorOnly, kTrialCanvasPlaying, kNothingNoHelp}) {
    // The ids from kIdAddSegment to kIdAddNode are passed over because no group lists them; the
    // next test covers them. This relies on the model editor's ids lying together between those
    // two.
    for (const auto& [id, on] : ComputeMenuState(facts).enabled)
      if (id < kIdAddSegment || id > kIdAddNode) {
        EXPECT_TRUE(listed.count(id)) << id;
      }
  }
  // The same claim from the other side, with items that must be absent from the result. The
  // explicit vector gives the wxWidgets ids and the program's own one element type.
  for (int id : std::vector<int>{kIdFileHistoryFirst, wxID_EXIT, kIdNewZeltScript, kIdFullScreen,
                                 kIdDebugScript, wxID_ABOUT, kIdHtmlHome, kIdCheckForUpdate,
                                 kIdContextHelp, kIdPrintSetup})
    EXPECT_FALSE(ComputeMenuState(kTrialCanvasPlaying).enabled.count(id)) << id;
}

// The body-model editor's five answers and the three help books each decide their own item.
TEST(MenuStateRule, ModelEditorAnswersAndHelpBooksEachDecideTheirItem) {
  // Pairs a fact with the one item it alone decides, so a new fact of this kind needs only another
  // row.
  struct Row {
    bool MenuFacts::*fact;
    int id;
  };
  const Row rows[] = {{&F::canAddSegment, kIdAddSegment}, {&F::canAddFirstJoint, kIdAddFirstJoint},
                      {&F::canAddJoint, kIdAddJoint},     {&F::canAddLastJoint, kIdAddLastJoint},
                      {&F::canAddNode, kIdAddNode},       {&F::motionHelp, kIdMotionHelp},
                      {&F::modelHelp, kIdModelHelp},      {&F::zeltHelp, kIdZeltHelp}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // Starts from facts in which none of the eight is set, so the one set next is the only
    // possible reason for an enabled item.
    MenuFacts facts = kTrialCanvasPlaying;
    facts.*row.fact = true;
    const MenuState state = ComputeMenuState(facts);
    // Looks at all eight items for each fact, 64 answers in total. With canAddJoint set, for
    // example, only kIdAddJoint may be enabled.
    for (const Row& other : rows) EXPECT_EQ(state.IsEnabled(other.id), other.id == row.id);
  }
}

TEST(MenuStateRule, PaneItemsAreCheckedWhenTheirPaneIsShown) {
  // Counts through all eight combinations of three panes, one bit for each. With shown = 5, the
  // workspace and message panes are shown and the settings pane is not.
  for (int shown = 0; shown < 8; ++shown) {
    MenuFacts facts;
    facts.workspacePaneShown = shown & 1;
    facts.settingsPaneShown = shown & 2;
    facts.messagePaneShown = shown & 4;
    const MenuState state = ComputeMenuState(facts);
    EXPECT_EQ(state.IsChecked(kIdShowWorkspacePane), bool(shown & 1)) << shown;
    EXPECT_EQ(state.IsChecked(kIdShowSettingsPane), bool(shown & 2)) << shown;
    EXPECT_EQ(state.IsChecked(kIdShowMessagePane), bool(shown & 4)) << shown;
    // A hidden pane still has an entry, with the value false, so the size stays at three in every
    // combination, and no other item gets a check mark decided here.
    EXPECT_EQ(state.checked.size(), 3u);
  }
}

}  // namespace
