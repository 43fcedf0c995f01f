// The one rule for what the menus and toolbars of the main frame offer: from what is selected and
// what the current canvas holds, whether each command is enabled, and whether the three pane items
// of the View menu are checked. Pure: the frame gathers the facts and applies the answer to its
// menu bar and toolbars (MyFrameMenuState.cpp); a command id has one state wherever it appears.
#pragma once

#include <map>

struct MenuFacts {
  // The selected page of the views book.
  bool canvasSelected = false;
  bool editorSelected = false;
  bool plotSelected = false;
  // A canvas is selected, or the selected plot, movie or media page is bound to one.
  bool currentCanvas = false;
  // The current canvas shows a motion trial, and that trial has a body model.
  bool motionData = false;
  bool model = false;
  bool undoAvailable = false;
  // The playback timer runs, or the current canvas is marked playing.
  bool playing = false;
  bool plotExists = false;
  // The data tree has a selected item.
  bool treeSelection = false;
  // What the body-model editor allows with the current selection.
  bool canAddSegment = false;
  bool canAddFirstJoint = false;
  bool canAddJoint = false;
  bool canAddLastJoint = false;
  bool canAddNode = false;
  // "index.html" of the help books "MOTION", "MODEL" and "Zelt" is installed.
  bool motionHelp = false;
  bool modelHelp = false;
  bool zeltHelp = false;
  // The docking panes "workspace_settings", "file_settings" and "message_pane" are shown.
  bool workspacePaneShown = false;
  bool settingsPaneShown = false;
  bool messagePaneShown = false;
};

struct MenuState {
  // Every command id the rule decides, enabled or not; ids absent here keep their state.
  std::map<int, bool> enabled;
  // The View menu's pane items.
  std::map<int, bool> checked;

  // The decided state; false for an id the rule does not decide.
  bool IsEnabled(int id) const;
  bool IsChecked(int id) const;
};

MenuState ComputeMenuState(const MenuFacts& facts);
