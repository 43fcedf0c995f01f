// Standard marker labels and the segments that pairs of them identify, so that a new segment
// drawn between two well-known markers gets sensible default parameters.
#pragma once

constexpr int kStandardMarkerCount = 25;

// Index 0-24 of the label in the standard label table, or -1. The label is converted to upper
// case in place first (the caller's text comes back upper-cased); the match is exact.
int FindStandardMarker(char* label);

// The standard segment id of a label pair: the table segment type (0-7), plus 10 for a left-side
// segment, negative when the labels come in the reverse order (the head is 0 either way).
// *id is -999 and the result false when either label is not standard or the pair is unknown.
// Both labels are upper-cased in place.
bool GetSegmentIdFromMarkers(char* label1, char* label2, int* id);
