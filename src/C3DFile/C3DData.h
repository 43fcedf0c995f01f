// One motion-capture trial in memory: point trajectories and analog channels with their
// labels, units and descriptions, events and event contexts, force plates, subjects, movie
// links, descriptor texts and every C3D parameter group of the file it came from.
//
// Points: `points` has `dimension` rows per point (X, Y, Z, then the residual for dimension 4
// and 5, then the camera mask for 5) and one column per frame; a sample is missing when its
// coordinates equal `invalidValue` or, in a trial read from C3D, when its residual is below 0
// (see SampleMissing). Analog: one row per channel, one column per analog sample,
// GetAnalogRatio samples per point frame, in physical units.
//
// Points and channels are 0-based except the channel label, unit and description getters,
// which take 1-based channel numbers. Texts are copied into caller buffers of 256 characters.
// Arrays handed out by the getters are allocated with new[]; the caller releases them with
// delete[].
//
// Owned texts: every char* text of a trial (path, name, the DFN texts, its groups' and
// parameters' names) and of a data file (linkedFile, analogPath, markerSetPath, formatText) is
// allocated and freed through one pair only, owned_text::NewText / ReplaceText and
// owned_text::FreeText (C3DFile/OwnedText.h: malloc and free). Readers, writers and tests that
// set such a field directly use the same pair.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "C3DFile/C3DGroup.h"
#include "C3DFile/IndexSet.h"
#include "C3DFile/LabelList.h"
#include "C3DFile/OwnedText.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "C3DFile/ProcessorFormat.h"

class TVector3D;
struct TPlateForces;

// One force plate of a trial. The calibration matrix in record k belongs to the k-th type-4
// plate (the one whose calIndex is k), whatever this record's own type; it is allocated with
// new[] and owned by the trial.
struct TForcePlate {
  float corners[12] = {};  // corners 1..4 in laboratory coordinates, X Y Z each
  float origin[3] = {};
  int channels[8] = {};        // 1-based analog channels: 6 used, 8 for type 3
  float* calMatrix = nullptr;  // calRows x calCols values, first index fastest
  int calRows = 0;
  int calCols = 0;
  int type = 0;       // 1, 2, 3, 4 or -2
  int calIndex = -1;  // for a type-4 plate: its matrix's position among the type-4 plates
};

// State of the C3D read in progress. Reads never overlap, so it is shared by all trials;
// TC3DData::Clear resets it.
struct TC3DReaderState {
  int64_t dataStart = 0;      // byte offset of the data section
  int64_t parameterEnd = 0;   // first parameter block + the preamble's block count
  float generalScale = 1.0f;  // ANALOG:GEN_SCALE
};
extern TC3DReaderState c3dReaderState;

class TC3DData {
 public:
  static constexpr int kMaxChannels = 128;
  static constexpr int kMaxPlates = 64;
  static constexpr int kMaxMovies = 32;
  // Group numbers are 1 to 128; the limit only bounds what a hostile file of repeated group
  // records can make the reader allocate.
  static constexpr int kMaxGroups = 1024;
  static constexpr int kMaxHeaderEvents = 18;
  static constexpr int kTextSize = 256;

  TC3DData();
  TC3DData(const TC3DData&) = delete;
  TC3DData& operator=(const TC3DData&) = delete;

  // The virtual operations keep this order: other modules address them by position.
  virtual ~TC3DData();
  // Back to the empty state a reader starts from (see C3DData.cpp for what survives).
  virtual void Clear();
  virtual bool ReadC3D(const char* path, bool withCameraMask, bool readFrames,
                       bool stripSubjectPrefixes);
  // Marker set and display set of a subject (0-based) from SUBJECTS:MARKER_SETS and
  // SUBJECTS:DISPLAY_SETS.
  virtual bool GetMarkerSet(char* markerSet, char* displaySet, int subject);
  virtual bool WriteC3D(const char* path, const char* company, const char* software,
                        const int* version, bool writeAllGroups);
  virtual int GetDimension() { return dimension; }
  virtual float GetPointRate() { return pointRate; }
  virtual void SetPointRate(float rate);
  virtual float GetPointPeriod();  // milliseconds
  virtual float GetAnalogRate() { return analogRate; }
  virtual void SetAnalogRate(float rate);
  virtual float GetAnalogPeriod();  // milliseconds
  virtual int GetAnalogType(int channel);
  virtual float GetAnalogRatio();
  virtual bool HasPoints() { return points != nullptr; }
  virtual int GetNumPoints();
  virtual int GetEventCount();
  virtual bool GetEventLabel(char* out, int index);
  virtual bool GetEventLabelAt(char* out, int frame);
  virtual int GetEventFrame(const char* label);
  virtual int GetExtendedEventCount();
  virtual bool GetExtendedEventLabel(char* out, int index);
  virtual bool GetExtendedEventLabelAt(char* out, int frame);
  virtual int GetExtendedEventFrame(const char* label);
  virtual int GetPlateCount();
  virtual int GetChannelCount();
  virtual int GetPointCount();
  virtual int GetFrameCount();
  virtual int GetPointRowCount();
  virtual const char* GetErrorText() { return errorText; }
  // errorText whole: loadMessage where errorText holds its start, else errorText.
  std::string ErrorMessage() const;
  virtual bool GetUsesPrefixes() { return usesPrefixes; }
  virtual void SetDefaultChannelLabels(int count);
  virtual bool GetChannelLabel(char* out, int channel);        // 1-based channel
  virtual bool GetChannelUnit(char* out, int channel);         // 1-based channel
  virtual bool GetChannelDescription(char* out, int channel);  // 1-based channel
  virtual void SetDefaultPointLabels(int count);
  // Makes the point labels as many as the points: extra labels go, missing ones become
  // "Marker n".
  void FitPointLabels();
  virtual int GetPointLabel(char* out, int point);
  virtual int GetPointUnit(char* out, int point);
  virtual int GetPointDescription(char* out, int point);
  virtual float* GetResiduals(int point);
  // A C3D file marks a sample not measured by a residual below 0, whatever its coordinates
  // hold; such a sample is a gap wherever it is met, and its coordinates stay stored so that a
  // save writes them back, still marked. False for trials of other formats, whose fourth row
  // may hold anything.
  bool SampleFlagged(int point, int frame) const;
  // Flagged, or every coordinate equal to invalidValue.
  bool SampleMissing(int point, int frame) const;
  // A coordinate (component 0-2) as users meet it: invalidValue for a flagged sample. Other
  // components, and points outside the trial, read as stored (0 outside).
  double Coordinate(int point, int component, int frame) const;
  // Row row of the point matrix at frame as Coordinate reads it: what exports of the matrix
  // write, so that a flagged sample is a gap there as it is everywhere.
  double PointRowValue(int row, int frame) const;
  // Stores a coordinate keeping the residual coherent with it. A value other than invalidValue
  // written into a flagged sample fills the gap: the sample starts from invalidValue in every
  // coordinate and becomes measured (residual 0); invalidValue written there changes nothing.
  // A sample whose coordinates all become invalidValue is marked not measured (residual -1).
  void SetCoordinate(int point, int component, int frame, double value);
  virtual char* GetCameraMasks(int point);
  virtual int GetSubjectCount();
  virtual bool GetPlateSize(int plate, float* width, float* length);
  virtual bool GetPlateCenter(int plate, float centre[3]);
  virtual bool GetPlateChannels(int plate, int* channels, int* count);
  virtual bool GetPlateCorners(int plate, float corners[12]);
  virtual float* GetAllPlateCorners();
  virtual void SetAllPlateCorners(const float* corners);
  virtual void SetPlateCorners(int plate, const float corners[12]);
  virtual void GetPlateAngle(int plate, float* degrees);
  virtual int GetPlateType(int plate);
  virtual void SetPlateType(int plate, int type);
  virtual int GetPlateZeroStart();
  virtual void SetPlateZeroStart(int value);
  virtual int GetPlateZeroEnd();
  virtual void SetPlateZeroEnd(int value);
  virtual float* GetPlateOrigins();
  virtual void SetPlateOrigins(const float* origins);
  virtual float* GetCalibrationMatrices();
  virtual void SetCalibrationMatrices(const float* matrices);
  virtual int* GetAllPlateChannels();
  virtual void SetAllPlateChannels(const int* channels);
  virtual const char* GetName() { return name; }
  virtual void SetName(const char* text);  // at most 32 characters are kept
  virtual void SetPointInfo(const char* label, int point, const char* unit,
                            const char* description);
  virtual void SetChannelInfo(const char* label, int channel, const char* unit,
                              const char* description);
  virtual bool IsModified() { return modified; }
  virtual void SetModified(bool value) { modified = value; }

  // Label lists. They use no state of the trial.
  static int FindLabel(const char* label, TLabelList* list);
  static bool HasLabel(const char* label, TLabelList* list) { return FindLabel(label, list) >= 0; }
  // Name of item index into out (emptied first); -1 without a list or for an index outside it.
  // With sharedSingle, a one-item list answers for every index (result 0).
  static int GetListLabel(TLabelList* list, char* out, int index, bool sharedSingle);
  // Makes item index read text with id index + 1, growing the list with " " placeholders.
  static void SetLabelAt(const char* text, int index, TLabelList* list);
  // count items with ids 1..count named prefix + number, or " " when prefix is null.
  static TLabelList* CreateLabelList(int count, const char* prefix);

  // Computed points: mark an existing point as an angle, force, ... and set its unit and
  // description. Removing does not lower computedCount.
  void AddAngle(const char* label, const char* unit, const char* description);
  void AddForce(const char* label, const char* unit, const char* description);
  void AddMoment(const char* label, const char* unit, const char* description);
  void AddPower(const char* label, const char* unit, const char* description);
  void AddReaction(const char* label, const char* unit, const char* description);
  void AddScalar(const char* label, const char* unit, const char* description);
  bool RemoveAngle(const char* label);
  bool RemoveForce(const char* label);
  bool RemoveMoment(const char* label);
  bool RemovePower(const char* label);
  bool RemoveReaction(const char* label);
  bool RemoveScalar(const char* label);
  bool IsComputedLabel(const char* label);
  bool IsComputedPoint(int point);

  // Units of the point per metre: 1000 for mm (and any unknown or missing unit), 100 cm,
  // 10 dm, 1 m.
  double GetUnitScale(int point);

  // Movie links: names of at most 31 characters, compared ignoring case.
  bool AddMovie(const char* file, float delay);
  int FindMovie(const char* file);
  bool RemoveMovie(int index);

  // Turns point labels written Subject:Label into Label (only with usesPrefixes and subjects),
  // each point's label item keeping the label as it was (TLabelItem::GetNameAsRead).
  void StripSubjectPrefixes();

  void GetDfnModel(char* out);
  void GetDfnIn3(char* out);
  void GetDfnJoint(char* out);
  void SetDfnModel(const char* text);
  void SetDfnIn3(const char* text);
  void SetDfnJoint(const char* text);

  // Generic parameter store.
  // False, adding nothing, past kMaxGroups.
  bool AddGroup(const char* name, int id, bool locked);
  TC3DGroup* FindGroup(const char* name);
  const char* GetGroupName(int id);

  // Event contexts and the EVENT parameters of a read.
  int FindEventContext(const char* label);
  void CreateDefaultEventContexts();
  void ApplyEventParameters();

  // Force plates (ForcePlate.cpp). Plates are 0-based; their channel numbers are stored 1-based.
  // The type, the stored channels (8 for type 3, else 6), the corners and the origin of a plate;
  // false for a plate not in use or without analog data.
  bool GetPlate(int plate, int* type, int* channels, double corners[12], TVector3D* origin);
  // Appends a plate (a type below 1 becomes 2); false when 64 plates are in use or without
  // analog data.
  bool AddPlate(int type, const int* channels, const double corners[12], const TVector3D* origin);
  // Replaces a plate (a type outside 1..3 becomes 2) and clears the ZERO range.
  bool SetPlate(int plate, int type, const int* channels, const double corners[12],
                const TVector3D* origin);
  // The stored value of a raw analog sample of a 0-based channel: (raw - offset) * scale, the
  // channels of a type-4 plate included (its matrix works on the scaled signals).
  float ScaleAnalogValue(float raw, float offset, float scale, int channel);
  // Applies the calibration matrix of every type-4 plate to its six scaled signals, which then
  // hold Fx, Fy, Fz, Mx, My, Mz; every type-4 plate ends as type 2, but one whose matrix holds
  // only zeros: its signals and matrix are kept as they are (its forces are zero).
  void ApplyPlateCalibration();
  // The record whose calMatrix holds the matrix of a type-4 plate: its calIndex where the
  // reader set one, else k for the k-th type-4 plate; -1 for a plate of another type.
  int GetCalibrationRecord(int plate) const;
  // Force, moment and centre of pressure of a plate at a 0-based analog sample, in laboratory
  // axes (moment in newton-metres, centre of pressure in metres), after removing the ZERO
  // baseline. False without analog data or a positive analog rate (out untouched), or for a
  // plate, sample, type or channel that gives no forces (out zeroed). The flag has no effect.
  bool GetPlateForces(int plate, int sample, TPlateForces* out, float minForce, bool flag);

  Matrix2D* points = nullptr;
  Matrix2D* analog = nullptr;
  char* path = nullptr;
  float pointScale = 1.0f;
  float analogScale[kMaxChannels];
  float analogGain[kMaxChannels];
  float analogOffset[kMaxChannels];
  int analogType[kMaxChannels];
  int zeroStart = 0;
  int zeroEnd = 0;
  char errorText[200] = {};
  // The whole text whose start errorText holds, where it runs past errorText's 200 characters:
  // every note of a C3D read ("; " between them), or the reason a load gives with the file's
  // name. It says nothing once errorText is set without it: ErrorMessage tells.
  std::string loadMessage;
  int analogUsed = 0;
  int headerPointCount = 0;
  int processor = kProcessorIntel;
  bool integerData = false;
  TLabelList* events = nullptr;
  TLabelList* analogLabels = nullptr;
  TLabelList* analogDescriptions = nullptr;
  TLabelList* analogUnits = nullptr;
  TLabelList* pointLabels = nullptr;
  TLabelList* pointDescriptions = nullptr;
  TLabelList* pointUnits = nullptr;
  TLabelList* writtenGroups = nullptr;
  TLabelList* subjectNames = nullptr;
  TLabelList* scalars = nullptr;
  TLabelList* angles = nullptr;
  TLabelList* forces = nullptr;
  TLabelList* moments = nullptr;
  TLabelList* powers = nullptr;
  TLabelList* reactions = nullptr;
  TLabelList* contextLabels = nullptr;
  TLabelList* contextDescriptions = nullptr;
  TLabelList* extEvents = nullptr;
  TLabelList* extEventDescriptions = nullptr;
  TLabelList* extEventContexts = nullptr;
  TLabelList* extEventSubjects = nullptr;
  int computedCount = 0;
  int dimension = 3;
  float pointRate = 0.0f;
  float analogRate = 0.0f;
  float invalidValue = 0.0f;
  TForcePlate plates[kMaxPlates];
  int plateCount = 0;
  bool analogSigned = true;
  int analogBits = 12;
  int writerGroupId = 0;
  std::vector<TC3DGroup*> groups;  // groupCount of them, in file order
  int groupCount = 0;
  int labelWidth = 32;
  int descriptionWidth = 64;
  int unitWidth = 32;
  int scalarWidth = 32;
  int subjectNameWidth = 32;
  bool usesPrefixes = false;
  int subjectsUsed = 0;
  char* dfnPreScript = nullptr;
  char* dfnModel = nullptr;
  char* dfnJoint = nullptr;
  char* dfnIn3 = nullptr;
  char* dfnPostScript = nullptr;
  char xScreen[3] = {};
  char yScreen[3] = {};
  char movieIds[kMaxMovies][32] = {};
  float movieDelays[kMaxMovies] = {};
  int movieCount = 0;
  int firstFrame = 0;
  int lastFrame = 0;
  char* name = nullptr;
  double* eventTimes = nullptr;
  int eventTimeCount = 0;
  int* eventIconIds = nullptr;
  int eventIconIdCount = 0;
  char* eventGenericFlags = nullptr;
  int eventGenericFlagCount = 0;
  int* contextIconIds = nullptr;
  int contextIconIdCount = 0;
  uchar* contextColours = nullptr;
  int contextColourCount = 0;
  bool modified = false;
  bool moviesModified = false;
  // The one point a read gives a file without points: a save writes it back as no point while
  // it is the only point and holds nothing but zeros.
  bool standInPoint = false;
  // The points (from 0) whose label a read made up ("Marker n") because the file gave them none
  // or a blank one: a save writes those labels blank, as the file had them, while the point
  // still bears its made-up label.
  IndexSet standInLabels;
  // The frame number, in the recording, of the trial's first column: the first frame of the
  // C3D file read (its TRIAL range, else its header; 0 where the header numbers the frames from
  // 0), moved on by a crop; -1 when unknown, and a save then numbers the frames from 1. Events
  // are timed from it. firstFrame and lastFrame, which the reader sets too, become the play
  // range of the view that shows the trial.
  int fileFirstFrame = -1;
  // The unit of the residuals of the C3D file read (its absolute header scale), which a save
  // keeps while the residuals fit it; 0 for a trial that was not read from a C3D file.
  float residualScale = 0.0f;
  // Whether residuals below 0 mark samples not measured: set for a trial read from C3D.
  bool residualsMarkGaps = false;
  // Words 148 and 149 of the header of the C3D file read: the key (12345) that tells of a label
  // and range section, and that section's first block. A save writes them back as read, but
  // for the key, which it clears with the block (the section is not kept); 0 for a trial that
  // was not read from a C3D file.
  int labelRangeKey = 0;
  int labelRangeBlock = 0;
  // Header events outside the trial's frames (before its first, or cut off by a crop), whose
  // items stand at frame -1 without a time: the label, time in seconds and display flag of
  // each, from the C3D file read or from the crop. A save writes each back while an event of
  // its label stands at frame -1, so that saves and undo snapshots keep them.
  struct OutsideEvent {
    std::string label;
    float seconds;
    char flag;
  };
  std::vector<OutsideEvent> outsideEvents;
  // The header events of the C3D file read, as its header gave them: each label (its four
  // bytes, trailing blanks removed) and time in seconds. An event still on the frame of its
  // time goes back with that time, to the float: header times between two frames survive a
  // read, a crop and a save.
  struct HeaderEventTime {
    std::string label;
    float seconds;
  };
  std::vector<HeaderEventTime> headerEventTimes;
  // The time headerEventTimes holds for a header event of this label at this column of the
  // trial (frame fileFirstFrame + column - 1 of the recording); false when it holds none.
  bool HeaderEventSeconds(const char* label, int column, float* seconds) const;
  // The entries of the EVENT group of the C3D file read, in its order, as the read took them:
  // each label, its description where the group has DESCRIPTIONS, and the (minutes, seconds)
  // pair of EVENT:TIMES that timed it, for the first fileEventTimes entries (-1: the read took
  // no times). A save goes by them rather than by reading the stored group again, so that it
  // finds the times and descriptions the read found: an event still on its pair's frame gets
  // that pair back, and a description the file gave is told from one an event only defaults to.
  struct FileEvent {
    std::string label;
    bool described = false;
    std::string description;
    float time[2] = {};
  };
  std::vector<FileEvent> fileEvents;
  int fileEventTimes = -1;

 protected:
  // Marks the point named label as a computed point of the kind list.
  void AddPointKind(TLabelList* kind, const char* label, const char* unit, const char* description);
  TLabelList* FindComputedKind(const char* label);
  // Copies a (possibly truncated) reason into errorText.
  void SetErrorText(const char* text);
  // The warning of a file that holds less than its header announces and was read as far as it
  // goes: "The file ends early: <kept> of <announced> <what> kept".
  void WarnFileEndsEarly(long long kept, long long announced, const char* what);
};
