// The box a view frames when it shows a trial: every present sample of every marker over all
// frames and the corners of the force plates, in metres (the trial's unit divided out), so that
// a trial in millimetres and the same trial in metres give the same box. The points a trial
// declares model outputs (angles, forces, moments, powers, reactions, scalars) hold degrees,
// newtons and the like, not places: they count only in a trial that holds nothing else.
#pragma once

#include "C3DFile/DataFile.h"

// box: x min, x max, y min, y max, z min, z max. False, box untouched, when the trial holds no
// present sample and no plate. Missing samples (three coordinates equal to invalidValue, or
// marked not measured by the file), and values that are not finite, are left out; nothing
// else (the origin included) widens the box.
bool TrialSceneBounds(TDataFile* data, float invalidValue, double unitScale, float box[6]);
