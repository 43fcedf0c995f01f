// The trial as the rest of the program handles it: a TC3DData with the editing operations
// that the 3D scene, the panes and the script hosts use. For now it carries the event editing.
#pragma once
#include <string>

#include "C3DFile/C3DData.h"
#include "C3DFile/Matrix2D.h"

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

  // ---- Descriptor (DFN), TRT/TRX, delimited text tables and MAT export ----------------------
  // DfnFile.cpp, TrtFile.cpp, TextTable.cpp, MatFile.cpp. The texts below are owned by the data
  // file and allocated with new[].
  ~TDataFile() override;

  // Descriptor beside a data file: walk.tr1 is described by walk.df1, other names by
  // name.dfn (found whatever the case of the name on disk); saving always writes name.dfn.
  static std::string DfnPathForRead(const char* path);
  static std::string DfnPathForWrite(const char* path);
  // Applies the descriptor of the data file path to the points (analogMode false) or to the
  // attached analog data; channelCount stands for the channel count without an analog
  // matrix. False without points or without descriptor (labels are reset all the same).
  bool ReadDfnFile(const char* path, bool analogMode, int channelCount);
  // The attached analog file ("#A", the last such line) in the data file's folder, into
  // analogPath (1024 characters). False without points, descriptor or "#A" line.
  bool FindDfnAnalogFile(const char* path, char* analogPath);
  // Only the events, the stick structure and the script names of the descriptor. False
  // without points; true otherwise, also without descriptor.
  bool ReadDfnExtras(const char* path, bool readEvents, bool readStructure, bool readScripts);
  // Writes the descriptor of the data file path. False (nothing replaced) when it cannot.
  bool WriteDfnFile(const char* path);

  // TRT and TRX trajectory files. ReadTrtFile reads either layout as points, then applies
  // the descriptor and the event parameters. asAnalog puts the matrix and rate into the
  // analog data and leaves `dimension` alone. With readFrames false the matrix keeps zeros.
  bool ReadTrtFile(const char* path, bool readFrames);
  bool ReadTrt(const char* path, bool asAnalog, bool readFrames);
  bool ReadTrx(const char* path, bool asAnalog, bool readFrames);
  // Write the points with their descriptor; TRT holds at most 255 point rows.
  bool WriteTrtFile(const char* path);
  bool WriteTrxFile(const char* path);

  // Delimited text tables: one line per frame, one field per coordinate or channel.
  static constexpr int kMaxTableLine = 10239;  // a longer line ends the reading of a table
  void DetectLineEnd(const char* path);
  bool ReadTextTable(const char* path, bool fill, int* columnCount, int* rowCount, Matrix2D* matrix,
                     char commentChar);
  bool ReadTextFile(const char* path, bool readData);
  bool ReadTextAnalogFile(const char* path);
  bool WriteTextFile(const char* path);

  // MATLAB level-4 export of the points and analog channels, with a time column in seconds.
  bool WriteMatFile(const char* path);

  char lineEnd = 13;   // line end of delimited text files: 13 or 10
  char separator = 9;  // column separator of delimited text files
  char structureText[2560] = {};
  char* linkedFile = nullptr;
  char* analogPath = nullptr;
  int linkedFirst = -1;
  int linkedLast = -1;
  int synchroFrame = 0;  // frame of the last descriptor event labelled "SYNCHRO"
  char* formatText = nullptr;
  bool dfnFlag = false;

 private:
  // Makes the point labels as many as the points: extra labels go, missing ones become
  // "Marker n".
  void FitPointLabels();
  // Takes the separator ("#D") and, for points, the invalid value ("#X") of the descriptor of
  // path before its table is read, so that the fields split and the gaps mark as the
  // descriptor says.
  void ApplyDfnTableKeys(const char* path, bool analogMode);
  // ---- end of descriptor, TRT/TRX, text table and MAT block ---------------------------------
};
