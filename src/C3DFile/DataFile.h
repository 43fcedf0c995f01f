// The trial as the rest of the program handles it: a TC3DData that knows the file it came from
// and its file type. It opens a file of any supported capture format (the reader is chosen by
// the extension), attaches analog data kept in a separate file, saves in its own type or in
// another one, and offers the editing operations that the 3D scene, the panes and the script
// hosts use.
#pragma once
#include <cstdio>
#include <string>

#include "C3DFile/C3DData.h"
#include "C3DFile/geometry/Matrix2D.h"

class TStructure;
class TMarkerSetFiles;

// File types (fileType). kTypeDetect passed to Load means: detect from the extension.
enum TDataFileType {
  kTypeTrt = 0,   // ".TR*" (TRT, TRX and numbered variants)
  kTypeText = 1,  // ".TX*" and every name not recognised
  kTypeC3D = 2,
  kTypeRic = 3,  // ".RIC", ".RIF", ".RAW", ".RAH"
  kTypeEmg = 4,
  kTypeMat = 5,  // written only, through SaveAs
  kTypeMpc = 6,  // ".MPC", ".CME"
  kTypeMdf = 7,
  kTypeCHash = 8,  // a file name starting "c#"
  kTypeTrack = 9,  // ".TRB", ".TRC"
  kTypeTaf = 10,
  kTypeBvh = 11,
  kTypeDetect = 12,
};

class TDataFile : public TC3DData {
 public:
  static constexpr int kStructureTextSize = 2560;

  // An empty trial; with a path, Load (path, kTypeDetect, true). fileType is the detected type
  // after a successful load, 1 after a failed one. flag has no effect.
  explicit TDataFile(const char* path = nullptr, bool autoLabel = true, bool flag = false,
                     double bvhScale = 1.0);
  // An empty trial of the given shape (dimension at least 3): zero points labelled M1, M2 ...
  // and zero channels labelled A1, A2 ... at samplesPerFrame x rate.
  TDataFile(int pointCount, int frameCount, float rate, int channelCount, int samplesPerFrame,
            int dimension);
  ~TDataFile() override;

  // Reads the C3D file, then labels the markers from the subject's marker set.
  bool ReadC3D(const char* path, bool withCameraMask, bool readFrames,
               bool stripSubjectPrefixes) override;
  // Finds and applies the subject's marker set beside the file; fills structure when given.
  virtual void LoadStructure(TStructure* structure);
  // The marker-set and skeleton side files over this trial's texts (MarkerSet.h, defined in
  // MarkerSetDataFile.cpp); the three the scene and the main frame call are forwarded.
  TMarkerSetFiles MarkerSetFiles();
  bool ReadMkrFile(const char* path, const char* section, TStructure* structure);
  bool ReadVskFile(const char* path, TStructure* structure);
  const char* WriteMkrFile(const char* path, bool version1);

  // Sets fileType from the extension; 0 when a listed extension or the "c#" prefix matched,
  // non-zero when type 1 was chosen because nothing matched.
  int DetectType(const char* path);
  bool Load(const char* path, int type, bool readFrames);
  // Load, then the trial's path is put back to what it was.
  bool LoadKeepingPath(const char* path, int type);
  // Replaces the trial's analog data (and plates) by an analog file's. A failed read leaves the
  // trial's analog data as it was, with the reason in errorText.
  bool LoadAnalogFile(const char* path);
  void RemoveAnalog();
  // Writes the trial over its own file in its own type. On success modified becomes false.
  bool Save();
  // Writes the trial to path as type (0, 1, 2 or 5); path, fileType and modified are kept.
  bool SaveAs(const char* path, int type);
  void SetPath(const char* text);
  void GetPath(char* out);
  void GetFileName(char* out);
  void GetAnalogFileName(char* out);

  // Editing. Every successful change sets modified.
  bool AddPoint(const char* label);
  bool AddPoint(const char* label, const char* unit, const char* description);
  bool AddChannel(const char* label);
  bool AddChannel(const char* label, const char* unit, const char* description);
  bool RenamePoint(int point, const char* label, const char* unit, const char* description);
  bool RemovePoint(int point);
  bool RemoveChannel(int channel);
  // Keeps point frames first .. last (and the matching analog samples); events follow.
  void Crop(int first, int last);
  int FindPoint(const char* label);
  int FindChannel(const char* label);
  // Extent of the point cloud (min X, max X, min Y, max Y[, min Z, max Z]).
  bool GetBounds(float* box, int boxSize, bool cube);
  // X, Y, Z of a 1-based point into a 3-row matrix, one column per frame.
  void GetTrajectory(int point, Matrix2D* out, bool swapYZ);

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
  // Remove the event at that position of its list, whatever events share its frame; false
  // outside the list.
  bool RemoveEventAt(int index);
  bool RemoveExtendedEventAt(int index);
  // Either list holds an event with that label (ASCII case ignored) at that frame.
  bool HasEvent(int frame, const char* label);
  // Keeps the events of frames first .. last, counted from first; every other event moves to
  // frame -1, outside the trial.
  void ShiftEvents(int first, int last);
  void InitExtendedEvents();

  // ---- Descriptor (DFN), TRT/TRX, delimited text tables and MAT export ----------------------
  // DfnFile.cpp, TrtFile.cpp, TextTable.cpp, MatFile.cpp.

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

  // ---- end of descriptor, TRT/TRX, text table and MAT block ---------------------------------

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

  // Set by ReadAnc when the analog board is a 16-bit one: the force channels are then negated
  // instead of multiplied by -25.
  bool board16Bit = false;
  // ---- end of track files ----

  // ---- RIC, RIF, RAW, RAH marker files with their side files, and EMG files ----------------
  // RicFile.cpp, RicPlateFiles.cpp, EmgFile.cpp. Binary little-endian files of 512-byte blocks;
  // side files lie beside the main file under its name, found whatever the case on disk.

  bool ReadRic(const char* path, bool readEvents);
  // The 512-byte marker header at the file's position; events are added when readEvents. The
  // outputs are 0 when file is null. True when points, frames and rate are all positive.
  bool ReadRicHeader(FILE* file, int* points, int* frames, double* rate, bool readEvents);
  // Angles, moments (N.mm) and powers appended to the points as computed points.
  bool ReadAngFile(const char* path);
  bool ReadMomFile(const char* path);
  bool ReadPwrFile(const char* path);
  // Plates .pl1 .. .pl4 (sample count and rate from the .inf file) and .gr1 .. .gr8; each loop
  // stops at the first missing file.
  bool ReadPlateFiles(const char* path);
  bool ReadPlFile(const char* plPath, int plate);
  static bool ReadInfRecord(const char* plPath, int* samples, float* rate, int plate);
  bool ReadGrFiles(const char* path);
  bool ReadGrFile(const char* grPath, int plate);
  // EMG samples as analog channels "EMG 1", "EMG 2", ...
  bool ReadEmg(const char* path);

  // ---- end of RIC and EMG block -------------------------------------------------------------

  // ---- CODA motion files (.mdf): CodaMdfFile.cpp, CodaSettings.cpp, MdfTrial.cpp --------------
  // Markers as points (restricted by the ".stp" settings beside the file), force and EMG
  // channels as analog channels, and the force plates. readData false only parses the file.
  bool ReadMdf(const char* path, bool readData);
  // ---- end of CODA block ------------------------------------------------------------------------

  // ---- MPC and CME keyword files (MpcFile.cpp) --------------------------------------------------
  // Points at 120 Hz, sticks into structureText; without sticks the ".vm" side file of the same
  // name (found whatever its case) gives names and sticks. True whenever the file could be read;
  // readFrames false leaves every coordinate 0.
  bool ReadMpc(const char* path, bool readFrames);
  // Names and sticks of a side file whose frame and marker counts match the points.
  bool ReadVmFile(const char* path);
  // ---- end of MPC block -------------------------------------------------------------------------

  // ---- "c#" files (CHashFile.cpp) --------------------------------------------------------------
  // The point file as points, its "v1" companion (found whatever its case) as analog channels;
  // readData false only parses both and sets formatText.
  bool ReadCHash(const char* path, bool readData);
  // c#walk.dat -> v1#walk.dat in the same folder.
  static std::string CHashCompanionPath(const char* path);
  // ---- end of "c#" block ----------------------------------------------------------------------

  // ---- Motion tracker files (TafFile.cpp) -----------------------------------------------------
  // Sensor records as points (with three axis points per sensor for the known trackers), or,
  // with asPoints false or fewer than three numbers per record, every number as an analog
  // channel. False for a file that cannot be opened, is no tracker file or holds no frame.
  bool ReadTaf(const char* path, bool asPoints);
  // ---- end of tracker block -------------------------------------------------------------------

  bool writeAllGroups = true;
  int fileType = kTypeText;
  char lineEnd = 13;
  char separator = 9;
  char structureText[kStructureTextSize] = {};
  // Owned texts (owned_text, see C3DData.h).
  char* linkedFile = nullptr;
  char* analogPath = nullptr;
  char* markerSetPath = nullptr;
  int linkedFirst = -1;
  int linkedLast = -1;
  int synchroFrame = 0;
  char* formatText = nullptr;  // owned text
  bool dfnFlag = false;
  int loadedPointCount = 0;
  bool autoLabel = true;
  int windowFirst = 0;
  int windowLast = 0;
  double bvhScale = 1.0;

 private:
  // The read of LoadAnalogFile into the emptied analog store.
  bool ReadAnalogFile(const char* path);
  void Init();
  // Empties the trial before a load.
  void Empty();
  bool ReadMainFile(const char* path, int type, bool readFrames);
  // Makes errorText one line that names the file of path: the reader's reason (or fallback when
  // it gave none) after the file name, unless the reason names the file already.
  void NameFileInError(const char* path, const char* fallback);
  // A file of an extension the program does not know is read as a text table only when it
  // looks like one: no NUL byte and at least one line whose first field is a number. False,
  // with the reason in errorText, otherwise (TextTable.cpp).
  bool LooksLikeTextTable(const char* path);
  bool WriteFile(const char* path, int type);
  // Starts a save to target: the error text cleared, then true (with the reason in it) when
  // there is no target or no points, or typeRefusal, the reason the type cannot be written,
  // is not null.
  bool RefusesSave(const char* target, const char* typeRefusal);
  // Takes the separator ("#D") and, for points, the invalid value ("#X") of the descriptor of
  // path before its table is read, so that the fields split and the gaps mark as the
  // descriptor says.
  void ApplyDfnTableKeys(const char* path, bool analogMode);
  // The header fields of a 512-byte marker block (RicFile.cpp).
  bool ParseRicHeader(const unsigned char* block, int* points, int* frames, double* rate,
                      bool readEvents);
  // Appends the points of an .ang (kind 0), .mom (1) or .pwr (2) side file.
  bool ReadRicSideFile(const char* path, int kind);
};

// Manufacturer texts and version written into C3D files, shared by all data files.
extern const char* dataFileCompany;
extern const char* dataFileSoftware;
extern int dataFileVersion[3];
