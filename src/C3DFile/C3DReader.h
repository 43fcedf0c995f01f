// Reading a C3D file into a trial: the steps of TC3DData::ReadC3D and the parameters that the
// reader applies to the trial's fields. Internal to the library.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <array>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/C3DFrames.h"
#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DParameterRecords.h"

namespace c3d {

class C3DTrialReader {
 public:
  explicit C3DTrialReader(TC3DData& trial) : t_(trial) {}
  bool Read(const char* path, bool withCameraMask, bool readFrames, bool stripSubjectPrefixes);

 private:
  // The read's reason to stop, in place of any note before it; false.
  bool Fail(const char* text);
  // A header that counts no frames and gives no usable data start, where POINT:DATA_START
  // gives none either (it was lost to damage): the data are taken to start at the block after
  // the parameter section, where the POINT:DATA_START a writer gives always points, with a note.
  // False (the read failed, with the reason) where POINT:DATA_START names another block, or
  // where the block count ends the section at its start or inside its records and a frame fits
  // after them: the file holds data whose start is not known.
  bool PlaceDataAfterSection(const C3DHeader& header, long long parameterStart,
                             long long frameBytes, long long length);
  // Where neither the header's data start nor the parameter section's block count places the
  // data, a POINT:DATA_START that lies past the parameter records and leaves room for the
  // frames counted (or for one where none are) places them, with a note.
  void TakeDataStartPastTheRecords(const C3DHeader& header, long long parameterStart,
                                   long long frames, long long frameBytes, long long length);
  // The frames a data section holds where the header and POINT:FRAMES count none (0 when it
  // holds none), said in a note.
  long long FramesOfAnUncountedSection(const C3DHeader& header, long long frameBytes,
                                       long long length);
  // The file ends on a whole frame before the announced end: the read goes on with the frames
  // stored, and the error text (and the log) say so.
  void NoteMissingFrames(long long stored, long long announced);
  // A note on what was mended or dropped, added after any earlier one to the trial's
  // loadMessage, whose start errorText keeps.
  void Note(const char* text);
  // The analog layout after the parameters: where the header's channel count (analog words per
  // frame over samples per frame) disagrees with ANALOG:USED, or gives no sound count, the
  // group's USED and RATE decide. channels and samples are what the trial keeps;
  // frameChannels x frameSamples are the analog words each frame holds (the same unless the
  // analog data cannot be placed and is skipped). Returns the note on what was mended or
  // dropped, empty when the header stands.
  std::string SettleAnalogLayout(int analogWords, int& channels, int& samples, int& frameChannels,
                          int& frameSamples);
  // ANALOG:RATE over the point rate when that is a whole number of samples per frame, else 0.
  int SamplesFromRate() const;
  // Per-channel values are kept for the channels the header or ANALOG:USED announce.
  int ChannelLimit() const { return std::max(channels_, std::min(analogUsed_, 65535)); }
  bool ReadParameterSection(FILE* file, long long start, long long length);
  // The warning for a record that was skipped, given up, read short of its link, without the
  // description its link cuts or under a damaged name.
  void NoteDamagedRecord(const C3DRecord& record);
  // The records that a record's skipped or passed-over bytes held, by name ("A, B and 3
  // more").
  std::string PassedOverNames(const C3DRecord& record) const;
  // A note naming the records that a record read whole was read past, when there are any.
  void NotePassedOver(const C3DRecord& record);
  // A record's name for a warning: GROUP:NAME, or NAME and the group number where no group of
  // that number was read; bytes that are not printable shown as '?', a long name cut.
  std::string ShownName(const C3DRecord& record) const;
  // Without a TRIAL range: POINT:FRAMES decides over a header frame range that disagrees with
  // it, when the file holds the frames it counts (the first or the last frame number of the
  // header is damaged); frames and the trial's range follow. Where the header stands, the
  // POINT:FRAMES it overrides is named in a note.
  void SettleFrameCount(const C3DHeader& header, long long& frames, long long frameBytes,
                        long long length);
  // The header's events, once the trial's first frame is known.
  void ReadHeaderEvents(const C3DHeader& header);
  bool ReadFrames(FILE* file, int frames, const C3DFrameFormat& format, float scale);

  // One parameter record: applied to the trial when understood, then kept in the group store.
  void ReadParameterValue(const C3DRecord& record, const char* groupName);
  void ApplyPoint(const C3DRecord& r);
  void ApplyAnalog(const C3DRecord& r);
  void ApplyForcePlatform(const C3DRecord& r);
  void ApplyEvent(const C3DRecord& r);
  // After the section: EVENT:TIMES as the times of the events, where its layout holds one
  // (minutes, seconds) pair per event; any other layout is named in a note.
  void SettleEventTimes();
  void ApplyEventContext(const C3DRecord& r);
  void ApplySubjects(const C3DRecord& r);
  void ApplyTrial(const C3DRecord& r);
  void ApplyDfn(const C3DRecord& r);
  void StoreParameter(const C3DRecord& r, const char* groupName);
  // After the parameter section: per-channel scales and offsets into the trial's arrays;
  // integerSamples: the data section holds 16-bit samples.
  void FinishAnalogParameters(bool integerSamples);
  // Whether the offset words are unsigned where ANALOG:FORMAT says nothing (see the .cpp).
  bool OffsetsLookUnsigned(bool integerSamples) const;

  // A character parameter as a label list (trailing blanks and control bytes removed), ids
  // 1..n; widthField grows to the parameter's first dimension.
  TLabelList* ReadLabelParameter(const C3DRecord& r, int* widthField);
  // Whether a parameter read as text holds characters; where it holds another type (its type
  // byte damaged to another of the same size, which no link tells), the note names it.
  bool IsText(const C3DRecord& r);
  // Descriptions as a label list; one of width 0 (w = 0, n) as n empty ones.
  TLabelList* ReadDescriptions(const C3DRecord& r);
  float FloatAt(const C3DRecord& r, size_t i) const;  // 0 past the data
  int IntAt(const C3DRecord& r, size_t i) const;      // signed 16-bit or byte; 0 past the data
  unsigned UnsignedAt(const C3DRecord& r, size_t i) const;
  size_t Count(const C3DRecord& r) const;  // elements actually present

  // Points first..first + count - 1 are named by the file.
  void MarkNamed(size_t first, int count) {
    if (count <= 0) return;
    if (named_.size() < first + size_t(count)) named_.resize(first + size_t(count), false);
    std::fill(named_.begin() + long(first), named_.begin() + long(first) + count, true);
  }
  // After the read: the default labels of points the file named none for.
  void NoteStandInLabels();
  // After the section: where FORCE_PLATFORM has no USED, the plates that TYPE, CORNERS and
  // CHANNEL all describe are read; where USED counts fewer than they describe, its count stands,
  // and where it counts more, the plates they describe are read; the note says either. Channel
  // rows the file's CHANNEL gives no plate are cleared (a trial read again keeps its plate
  // records).
  void SettlePlates();
  // Names each plate that gives no forces for its type or its channels.
  void NoteUncomputablePlates();
  // Gives each type-4 plate the position of its matrix in CAL_MATRIX (calIndex).
  void NumberCalibrations();
  void NoteZeroCalibrations();

  // The groups read so far, found without a search for each of the section's records (a
  // hostile file may hold hundreds of thousands): the first of each number and of each name,
  // as the trial's own lookups find them.
  void KnowGroup(TC3DGroup* group);
  // The name of the first group read of a number; null when none.
  const char* GroupNameOf(int id) const {
    return id >= 0 && id < 128 ? groupNames_[size_t(id)] : nullptr;
  }
  // Parameter records whose group number no group record declared before them wait for the
  // end of the section (their values stay in the section's buffer): a group record that
  // follows them takes them, as if they followed it; the others are kept in a group made for
  // their number, which a save writes back with a group record, and a warning says so.
  void KeepUndeclared(const C3DRecord& record);
  void SettleUndeclared();
  std::vector<C3DRecord> undeclared_;
  std::deque<std::vector<uint8_t>> undeclaredValues_;  // their values, which undeclared_ points to
  std::array<int, 128> undeclaredCount_{};  // records of each number, kept or not
  // A second parameter of a name in one group (a record whose group number was damaged into
  // another group's) is kept, and named after the section by NoteRepeatedNames, which looks
  // for such names once over every group rather than at each record.
  void NoteRepeatedNames();
  std::array<const char*, 128> groupNames_{};
  std::unordered_map<std::string, TC3DGroup*> groupsByName_;  // by the name in capitals
  const char* storedName_ = nullptr;  // the group name StoreParameter found last, and its group
  TC3DGroup* storedGroup_ = nullptr;

  TC3DData& t_;
  std::vector<bool> named_;
  int processor_ = 1;
  long long dataOffset_ = 0;
  long long parameterEnd_ = 0;  // block number
  int sectionBlocks_ = 0;       // the parameter section's block count, as its preamble gives it
  long long recordsEnd_ = 0;    // file offset past the last parameter record read
  // Per-channel values for every channel of the file (the trial's arrays hold 128).
  std::vector<float> scales_;
  std::vector<uint16_t> offsets_;  // the words as stored
  std::vector<float> offsetValues_;  // their values, signed or not
  bool analogFormatRead_ = false;  // ANALOG:FORMAT says how the samples are stored
  int channels_ = 0;
  int points_ = 0;
  int pointsUsed_ = -1;  // POINT:USED, when the file has it
  long long pointFrames_ = 0;  // POINT:FRAMES, 0 when the file has none
  int analogUsed_ = -1;  // ANALOG:USED, when the file has it
  float analogRate_ = 0;  // ANALOG:RATE, 0 when the file has none
  int eventsUsed_ = -1;   // EVENT:USED, when the file has it
  bool trialStartRead_ = false;  // TRIAL:ACTUAL_START_FIELD was read
  int calMatrices_ = 0;          // matrices FORCE_PLATFORM:CAL_MATRIX holds
  bool dataStartRead_ = false;   // POINT:DATA_START gave the data offset (or agreed with it)
  long long dataStartBlock_ = -1;  // POINT:DATA_START as read, -1 when the file has none
  struct {
    int dimCount = 0, dim0 = 0, dim1 = 0;
    std::vector<float> values;
  } eventTimes_;  // EVENT:TIMES as read
};

}  // namespace c3d
