// Writing a trial as a C3D file (Intel, float data): the steps of TC3DData::WriteC3D and the
// groups it writes. Internal to the library.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DParameterRecords.h"
#include "platform/SafeFile.h"

namespace c3d {

// A record holds its group's number in one signed byte.
constexpr int kMaxGroupNumber = 127;

class C3DTrialWriter {
 public:
  explicit C3DTrialWriter(TC3DData& trial) : t_(trial) {}
  bool Write(const char* path, const char* company, const char* software, const int* version,
             bool writeAllGroups);

 private:
  using Names = std::vector<std::string>;

  int BeginGroup(const char* name);
  // A group record of the store, with its own description and lock flag (a second record of a
  // name another group has).
  int BeginGroup(const TC3DGroup* stored, const char* name);
  // Builds the parameter section (records_), POINT:DATA_START as read or, with dataStartWord,
  // in 16 bits.
  void BuildSection(const char* company, const char* software, const int* version,
                    bool writeAllGroups, bool dataStartWord);
  // The parameter of the trial's store (what the file read held); null when none.
  const TC3DParam* StoredParam(const char* group, const char* name) const;
  // A count as a single value of the type the file read gave the parameter of that name in the
  // group being written: a float or a byte where it had one (a float counts past 65535), else 16
  // bits; in the layout of ReadLayout.
  void WriteCount(int group, const char* name, int value, bool locked);
  // The dimensions a parameter the writer makes goes out with: those the file read gave it
  // where they lay out the same elements (a single value as (1), one plate as (3, 1), two
  // words as (1, 2); a text's width stays first), or hold another count only in the last
  // dimension dims gives (n plates as (n, 1)); else dims.
  std::vector<int> ReadLayout(const char* name, const std::vector<int>& dims,
                              bool text = false) const;
  // A parameter the writer makes, in the layout of ReadLayout and, where the file read gave it
  // another numeric type that holds every value, in that type. data holds the values in type.
  void Put(int group, const std::string& name, int type, const std::vector<int>& dims,
           const void* data, bool locked);
  void WritePointGroup(bool all);
  void WriteAnalogGroup(bool all);
  void WriteForcePlatformGroup(bool all);
  void WriteManufacturerGroup(const char* company, const char* software, const int* version);
  void WriteDfnGroup();
  void WriteTrialGroup(bool all);
  void WriteEventGroups(bool all);
  void WriteOtherGroups();
  void WriteStoredGroup(const char* name);
  void WriteStoredGroup(const TC3DGroup* stored);
  // An event to write: its item, and the label, time in seconds (NaN: from its frame) and
  // flag it goes out with; the (minutes, seconds) pair of the file read that gave the time, when
  // one did.
  struct EventOut {
    const TLabelItem* item;
    std::string label;
    double seconds;
    int flag;
    const float* storedPair = nullptr;
  };
  // The file read gave its EVENT group no times the read took, and the events to write (the
  // first `extended` of them the trial's extended events) are still the ones a read numbered 1,
  // 2, 3 ...
  bool TimelessAsRead(const std::vector<EventOut>& events, size_t extended) const;
  void WriteStoredParameter(int group, const TC3DParam& p);
  // Every stored parameter of groupName not in written, after the group's own parameters.
  void WriteRemainingParameters(const char* groupName, const Names& written, int group);
  // A list as character parameters of at most 255 entries: NAME, NAME2, NAME3 ...
  void WriteLabelParameter(int group, const char* name, TLabelList* list, int width,
                           Names* written);
  // Texts as one character parameter of dimensions (width, n), blank-padded; the shape of the
  // stored parameter of that name when every text fits it, with the entries the file read had
  // from readEntries on (past the texts) as read, when readEntries is given.
  void WriteTexts(int group, const char* name, const std::vector<const char*>& texts, int width,
                  int readEntries = -1);
  // Per-channel 16-bit or float values in blocks of 255 (NAME, NAME2 ...).
  void WriteChannelInts(int group, const char* name, const std::vector<int16_t>& values,
                        Names* written);
  void WriteChannelFloats(int group, const char* name, const std::vector<float>& values,
                          Names* written);
  bool WriteFrames(platform::SafeFileWriter& out);
  // True when the trial's one point is the stand-in a read gives a file without points (the
  // trial says so, or the stored POINT:USED is 0) and every value of the point is 0.
  bool HoldsOnlyTheStandInPoint() const;
  // Each header event goes to one place: the header's table when its label fits the table's
  // four characters, else the EVENT group, which keeps the whole label. An event outside the
  // trial (frame -1) goes out as the trial's outside events of its label, with their times
  // and flags; without one it has no time and is not written.
  void SplitHeaderEvents();
  // The time of an event in seconds: the time a read found for it (matched by label, the first
  // four characters for a header event, and frame), else its frame over the point rate. A
  // header event's frame is a frame number, an extended event's a column of the trial.
  double EventSeconds(const TLabelItem& event, bool headerEvent);
  // The time the read found in the EVENT group for the event (TC3DData::fileEvents), when the
  // event is still on that time's frame, and the (minutes, seconds) pair it was read from; false
  // when there is none.
  bool StoredSeconds(const TLabelItem& event, bool headerEvent, double* out,
                     const float** pair = nullptr);
  // The description an event is written with; empty where it holds only its label as one.
  const char* WrittenDescription(const TLabelItem& event) const;
  double Seconds(const EventOut& e, bool headerEvent) {
    return std::isnan(e.seconds) ? EventSeconds(*e.item, headerEvent) : e.seconds;
  }

  TC3DData& t_;
  C3DRecordWriter records_;
  int groupNumber_ = 0;
  std::string groupName_;  // the group being written
  const TC3DGroup* groupStored_ = nullptr;  // its group of the store, when it has one
  std::vector<const TC3DGroup*> storedWritten_;  // the groups of the store written
  size_t dataStartAt_ = 0;  // where POINT:DATA_START's value lies in the section
  bool dataStartByte_ = false;  // POINT:DATA_START goes out as a byte, as the file read had it
  int P_ = 0, C_ = 0, M_ = 0, N_ = 0;
  float R_ = 1.0f;
  // The frame number, in the file written, of the trial's first frame, and of its last.
  int firstFrame_ = 1;
  int LastFileFrame() const { return firstFrame_ + N_ - 1; }
  std::vector<EventOut> headerEvents_, movedEvents_;
  // The step of the written residuals and the most steps a residual byte takes: the unit of
  // the file the trial was read from, with every byte up to 255 as such a file holds them, else
  // 1/16 up to 127; or a step of which 127 reach the largest residual when the trial holds one
  // beyond those steps, so that none is cut. Then the largest residual of the frames written.
  double residualStep_ = 0.0625;
  int residualSteps_ = 127;
  double largestResidual_ = 0.0;
  size_t scaleAt_ = 0;  // where POINT:SCALE's value lies in the section
};

}  // namespace c3d
