// How one force plate of a trial is shown in the 3D scene. The trial object keeps one record
// per plate index, whatever its trial holds, for its whole life: a new trial keeps the plate
// settings of the one before.
#pragma once

struct ForcePlateDisplay {
  float plateColour[4] = {0.4f, 0.8f, 0.8f, 0.7f};  // RGBA; alpha below 1 draws blended
  float reactionScale = 600;                        // newtons per metre of drawn force vector
  float reactionColour[4] = {1, 1, 0, 1};           // force vector and force path
  bool showPlate = true;
  bool showReaction = true;
  bool showNumber = false;
  float centre[3] = {0, 0, 0};  // metres, written at each drawing of the plate
  float width = 0, length = 0;  // metres, written at each drawing
  float thickness = 0;          // metres, written at each drawing
  bool showVectogram = false;   // force path over the frame range
  float forceThreshold = 10;    // newtons: weaker forces draw nothing
  bool showAxes = false;
  bool showCorners = false;
};
