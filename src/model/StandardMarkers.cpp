/*
 * Recognises marker labels by exact match against a fixed table and turns a pair of them into a
 * signed segment id. The pair lookup first passes its labels through the single-label lookup,
 * which upper-cases them in place, and its own comparisons rely on that.
 */
#include "model/StandardMarkers.h"

#include <cstring>

#include "platform/TextCase.h"

namespace {

// A label's position here is the index returned to callers, so reordering changes results. Each
// entry has room for four characters and the terminator.
const char kStandardMarkers[kStandardMarkerCount][5] = {
    "MHIP", "MSHO", "LSHO", "LELB", "RSHO", "RELB", "LWRI", "RWRI", "LFIN",
    "RFIN", "LHIP", "RKNE", "RHIP", "LANK", "RANK", "LTOE", "RTOE", "MASI",
    "LASI", "RASI", "REC",  "LEC",  "MEC",  "C7",   "LKNE"};

struct SegmentPair {
  const char* first;
  const char* second;
  int id;
};

// Ids 1, 5 and 15 are each reached by two different pairs.
const SegmentPair kSegmentPairs[] = {
    {"MEC", "C7", 0},     {"MASI", "MSHO", 1},  {"MHIP", "MSHO", 1},  {"RSHO", "RELB", 2},
    {"RELB", "RWRI", 3},  {"RWRI", "RFIN", 4},  {"RASI", "RKNE", 5},  {"RHIP", "RKNE", 5},
    {"RKNE", "RANK", 6},  {"RANK", "RTOE", 7},  {"LSHO", "LELB", 12}, {"LELB", "LWRI", 13},
    {"LWRI", "LFIN", 14}, {"LASI", "LKNE", 15}, {"LHIP", "LKNE", 15}, {"LKNE", "LANK", 16},
    {"LANK", "LTOE", 17},
};

}  // namespace

int FindStandardMarker(char* label) {
  if (!label) return -1;
  for (char* c = label; *c; ++c) *c = platform::ToUpperAscii(*c);
  for (int i = 0; i < kStandardMarkerCount; ++i)
    if (strcmp(label, kStandardMarkers[i]) == 0) return i;
  return -1;
}

// RSHO with RELB gives 2, and RELB with RSHO gives -2. id may be null when only the yes or no
// matters.
bool GetSegmentIdFromMarkers(char* label1, char* label2, int* id) {
  if (id) *id = -999;
  if (FindStandardMarker(label1) < 0 || FindStandardMarker(label2) < 0) return false;
  for (const SegmentPair& pair : kSegmentPairs) {
    int found;
    if (strcmp(label1, pair.first) == 0 && strcmp(label2, pair.second) == 0)
      found = pair.id;
    else if (strcmp(label1, pair.second) == 0 && strcmp(label2, pair.first) == 0)
      found = -pair.id;
    else
      continue;
    if (id) *id = found;
    return true;
  }
  return false;
}
