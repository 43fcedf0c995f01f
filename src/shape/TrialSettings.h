// The application settings a trial object reads when it is created or loaded: one record for
// the whole program, filled by the shell from the user's configuration (and by tests).
#pragma once

struct TrialSettings {
  double bvhScale = 10;       // handed to the BVH reader
  bool modelAutoLoad = true;  // run the default body model after a full rebuild
  float plateColour[4] = {0.4f, 0.8f, 0.8f, 0.7f};
  float reactionColour[4] = {1, 1, 0, 1};
  float reactionScale = 600;
  // "/File/showTraj": the whole-range paths of the selected markers and model parts are drawn.
  bool showSelectedTrajectories = true;
  // "File/Use_Edit_Data": selected markers get handles that move their samples.
  bool useEditData = false;
  // "/File/ToolTips": a motion view that loads a trial names picked items in a tooltip.
  bool showToolTips = true;
};

// The program's record; GUI thread only.
TrialSettings& CurrentTrialSettings();
