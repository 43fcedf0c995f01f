// The processing pipeline over the samples of a trial: every marker coordinate over a frame
// range, or analog channels over the analog samples of that range. Each signal is copied out of
// the trial into one buffer (reused for every signal), run through the pipeline and copied back.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>

class shapeC3D;

// Appends every analog channel (0-based, ascending) that no force plate lists.
void CollectAnalogOnlyChannels(wxArrayInt& out, shapeC3D* trial);
// Appends the channels of every force plate, plate by plate in each plate's own order. A channel
// that two plates list is appended once; a listed channel the trial does not have is skipped.
void CollectForcePlateChannels(wxArrayInt& out, shapeC3D* trial);

// The first min(dimension, 3) values of every point over frames firstFrame..lastFrame (kept
// inside the trial), and the trial object marked modified. A range of fewer than two frames
// changes nothing.
void ProcessMarkerFrames(shapeC3D* trial, const wxArrayString& entries, int firstFrame,
                         int lastFrame);
// The analog samples of frames firstFrame..lastFrame of each channel: from firstFrame x ratio to
// lastFrame x ratio, each truncated (ratio = analog rate / point rate), so the later samples of
// the last frame are not processed. False, nothing done, when the trial has no analog samples
// or no rates.
bool ProcessAnalogFrames(shapeC3D* trial, const wxArrayInt& channels, const wxArrayString& entries,
                         int firstFrame, int lastFrame);
