// The trial as the rest of the program handles it: a TC3DData with the editing operations
// that the 3D scene, the panes and the script hosts use. For now it carries the event editing.
#pragma once
#include "C3DFile/C3DData.h"

class TDataFile : public TC3DData {
 public:
  // Event editing. Every change sets `modified`.
  // Appends a header event (at most 18); an event already there with that label and frame is
  // not added twice but the call still succeeds.
  bool AddEvent(int frame, const char* label);
  // Appends an extended event filed under context (the first context when out of range),
  // creating the default contexts on the first one. With checkFrame the frame must lie in
  // 0 .. the frame count.
  bool AddExtendedEvent(int frame, const char* label, int context, int iconId, bool checkFrame);
  // Remove the first event at frame.
  bool RemoveEvent(int frame);
  bool RemoveExtendedEvent(int frame);
  // Either list holds an event with that label (ASCII case ignored) at that frame.
  bool HasEvent(int frame, const char* label);
  // Keeps the events of frames first .. last, counted from first; every other event moves to
  // frame -1, outside the trial.
  void ShiftEvents(int first, int last);
  void InitExtendedEvents();
};
