// The 512-byte header record that opens every C3D file (block 1).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace c3d {

constexpr int kBlockSize = 512;
constexpr int kMaxHeaderEvents = 18;

// The label an event gets in the header's table: its first four characters, without trailing
// blanks.
inline std::string HeaderLabel(const char* label) {
  std::string text(label, strnlen(label, 4));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Whether a header event and an extended event (both at columns of the trial) are one event:
// the same column, and the same label or the header's four characters of it.
inline bool SameEvent(int headerColumn, const char* headerLabel, int column, const char* label) {
  if (column != headerColumn) return false;
  return strcmp(label, headerLabel) == 0 ||
         (strnlen(headerLabel, 5) <= 4 && HeaderLabel(label) == HeaderLabel(headerLabel));
}

struct C3DHeader {
  int parameterBlock = 2;   // byte 0: first block of the parameter section
  int key = 80;             // byte 1
  int pointCount = 0;       // word 2
  int analogPerFrame = 0;   // word 3: channels x samples per frame
  int firstFrame = 1;       // word 4 (unsigned)
  int lastFrame = 0;        // word 5 (unsigned)
  int maxGap = 0;           // word 6
  float scale = -1.0f;      // words 7-8: negative means float data
  int dataStart = 0;        // word 9: first block of the data section (signed: 0 or less = unknown)
  int samplesPerFrame = 0;  // word 10
  float frameRate = 0.0f;   // words 11-12
  int labelRangeKey = 0;    // word 148: 12345 where a label and range section is present
  int labelRangeBlock = 0;  // word 149: the first block of that section
  int eventKey = 0;         // word 150: 12345 with 4-character event labels
  int eventCount = 0;       // word 151 as stored (may exceed 18)
  float eventTimes[kMaxHeaderEvents] = {};
  uint8_t eventFlags[kMaxHeaderEvents] = {};
  char eventLabels[kMaxHeaderEvents][5] = {};  // four bytes as stored, terminated
                                               // (Encode pads a shorter label with blanks)

  // Fills the fields from a raw header block in the given processor convention.
  void Decode(const uint8_t block[kBlockSize], int processor);
  // Writes the fields as an Intel header block (every other byte 0).
  void Encode(uint8_t block[kBlockSize]) const;
};

}  // namespace c3d
