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

  // ---- Track files (.trb, .trc) with their analog data (.anc or a binary block) and force-plate
  // calibration (.cal): TrackFiles.cpp, TrbFile.cpp, TrcFile.cpp, AncFile.cpp,
  // BinaryAnalogFile.cpp, CalFile.cpp ----
  // Reads a track and what goes with it: analog channels, then force plates from a ".cal" file
  // of the data folder or, without one, the force channels scaled. Side files are found by path
  // whatever the case of their names; the working directory is never changed. The result is
  // that of the track read.
  bool ReadTrackFile(const char* path);
  bool ReadTrb(const char* path);
  bool ReadTrc(const char* path);
  // Appends the channels of a binary analog block starting at byte 0 of path.
  bool ReadBinaryAnalog(const char* path);
  // Appends the channels of the ".anc" file named like the track.
  bool ReadAnc(const char* trackPath);
  // One plate per calibration block, the force channels of its group scaled. Always false.
  bool ReadCalFile(const char* calPath);
  // Scales every force-channel group found by its labels; true when there is one.
  bool ScalePlateChannels();

  static constexpr int kStructureTextSize = 2560;
  char structureText[kStructureTextSize] = {};  // stick-structure text, at most 2559 characters
  // Set by ReadAnc when the analog board is a 16-bit one: the force channels are then negated
  // instead of multiplied by -25.
  bool board16Bit = false;
  // ---- end of track files ----
};
