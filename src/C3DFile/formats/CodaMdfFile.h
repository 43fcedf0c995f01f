// One CODA motion data file (".mdf"): marker trajectories, force-plate and EMG channels, each
// at its own rate, with the geometry of the force plates. The file is a directory of typed
// entries followed by the items of every entry; CodaMdfFile parses it into raw records and
// converts them to physical units. The trial is filled from it by TDataFile::ReadMdf.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CodaMarker {
  std::vector<float> x, y, z;  // capacity samples each, zeros where the file gives none
  bool converted = false;
  int capacity = 0;
  std::optional<std::string> name;  // none when no name item reached the marker
  float resolution = 0.0f;
};

struct CodaAnalogChannel {
  std::vector<float> samples;  // capacity samples
  bool converted = false;
  int capacity = 0;
  std::optional<std::string> name;
  float scale = 0.0f;
};

struct CodaPlate {
  float origin[3] = {};
  float corners[4][3] = {};
  std::string maker;  // at most 32 characters
  int kind = -1;      // -1 when the file gives none
  float calibration[12] = {};
  bool converted = false;
  bool amti = false;  // the maker text starts "AMTI"
};

struct CodaDirectoryEntry {
  int type = 0;         // low byte of the type word
  int elementSize = 0;  // bits 8-11: bytes per element of a type the reader does not know
  int count = 0;        // items of the entry
};

class CodaMdfFile {
 public:
  static constexpr int kMaxDirectory = 1000;

  // Parses at once; ok tells the result.
  explicit CodaMdfFile(const char* path);
  CodaMdfFile(const CodaMdfFile&) = delete;
  CodaMdfFile& operator=(const CodaMdfFile&) = delete;

  // Parses the file and converts it to physical units. A file that ends early keeps what was
  // read before the end.
  bool Read(const char* path);
  // The smallest sample capacity over all markers; 0 when there are none.
  int GetFrameCount() const;
  // The plate record; the first one for an index out of range; null without plates.
  CodaPlate* GetPlate(int index);

  std::string path;
  std::optional<std::string> hardwareName;  // from the comment: "CODA/MPX30 system" -> MPX30
  std::optional<std::string> comment;
  char magic[4] = {};
  int majorVersion = 0;
  int minorVersion = 0;
  std::vector<CodaDirectoryEntry> directory;
  bool ok = false;
  std::string errorText;
  // Set when the file ends before its directory's last item: what was kept.
  std::string shortText;
  uint16_t type1Words[3] = {};
  std::vector<CodaMarker> markers;
  std::vector<CodaAnalogChannel> forceChannels;
  std::vector<CodaPlate> plates;
  std::vector<CodaAnalogChannel> emgChannels;
  std::vector<uint16_t> type5Words;
  std::vector<uint16_t> type6Words;
  float markerRate = 100.0f;
  float forceRate = 100.0f;
  float emgRate = 100.0f;
  std::vector<uint16_t> type34Words;
  std::vector<uint16_t> type14Words;
  uint8_t item25 = 0;
  uint8_t item26 = 0;
  uint16_t type27Words[7] = {};
  bool hasType27 = false;

 private:
  class Cursor;
  bool Fail(const char* text);
  void Reset();
  // Creates the records an entry of type 2, 3 or 4 (or the first plate entry) announces, as
  // many as the rest of the file can hold.
  void CreateRecords(const CodaDirectoryEntry& entry, const Cursor& at);
  // One item of an entry; false when the file ends inside it.
  bool ReadItem(const CodaDirectoryEntry& entry, int index, int v, Cursor& in);
  bool ReadMarkerSamples(int index, int v, Cursor& in);
  bool ReadChannelSamples(std::vector<CodaAnalogChannel>& channels, int index, int v, Cursor& in);
  void ApplyScales();
  bool platesCreated_ = false;
};

// The marker range a..b (1-based) of the "[Acquisition]" section of the first "*.stp" file in
// the data file's folder. False, both outputs 0, when there is no such file or it gives no
// range; when several sections give one, the last wins. The working directory is not used.
bool ReadAcquisitionRange(CodaMdfFile& file, int* first, int* last);
