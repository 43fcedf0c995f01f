// The box a view frames when it shows a trial: every present sample of every marker over all
// frames and the corners of the force plates, in metres (the trial's unit divided out), so that
// a trial in millimetres and the same trial in metres give the same box.
#pragma once

#include "C3DFile/DataFile.h"

// box: x min, x max, y min, y max, z min, z max. False, box untouched, when the trial holds no
// present sample and no plate. Samples whose three coordinates equal invalidValue, and values
// that are not finite, are left out; nothing else (the origin included) widens the box.
bool TrialSceneBounds(TDataFile* data, float invalidValue, double unitScale, float box[6]);
