/*
 * Converts between the raw 512-byte header block and the fields of C3DHeader, with both directions
 * addressing the block by the same word numbers. Decode takes the processor convention from its
 * caller, while Encode writes Intel order whatever convention the fields were read in. Neither
 * checks the values: a field wider than its slot keeps only its low bits on writing.
 */
#include "C3DFile/C3DHeader.h"

#include <cstring>

#include "C3DFile/C3DNumbers.h"

namespace c3d {

namespace {
// Word k (counted from 1) starts at byte 2k - 2.
inline const uint8_t* Word(const uint8_t* block, int k) {
  return block + 2 * k - 2;
}
inline uint8_t* Word(uint8_t* block, int k) {
  return block + 2 * k - 2;
}
}  // namespace

// An unknown processor does not fail: integers are read as little-endian and floats become 0.
void C3DHeader::Decode(const uint8_t block[kBlockSize], int processor) {
  parameterBlock = block[0];
  key = block[1];
  pointCount = DecodeU16(Word(block, 2), processor);
  analogPerFrame = DecodeU16(Word(block, 3), processor);
  firstFrame = DecodeU16(Word(block, 4), processor);
  lastFrame = DecodeU16(Word(block, 5), processor);
  maxGap = DecodeU16(Word(block, 6), processor);
  scale = DecodeF32(Word(block, 7), processor);
  dataStart = DecodeI16(Word(block, 9), processor);
  samplesPerFrame = DecodeU16(Word(block, 10), processor);
  frameRate = DecodeF32(Word(block, 11), processor);
  labelRangeKey = DecodeU16(Word(block, 148), processor);
  labelRangeBlock = DecodeU16(Word(block, 149), processor);
  eventKey = DecodeU16(Word(block, 150), processor);
  eventCount = DecodeI16(Word(block, 151), processor);
  // All 18 slots are read whatever eventCount says, so a stored count of 40 or -1 cannot push the
  // loop past the arrays.
  for (int i = 0; i < kMaxHeaderEvents; ++i) {
    eventTimes[i] = DecodeF32(Word(block, 153 + 2 * i), processor);
    // Flags take one byte each, not a word: 18 times from byte 304 end at 376 (word 189), and 18
    // flags end at 394 (word 199), where the labels start.
    eventFlags[i] = Word(block, 189)[i];
    memcpy(eventLabels[i], Word(block, 199 + 2 * i), 4);
    eventLabels[i][4] = 0;
  }
}

void C3DHeader::Encode(uint8_t block[kBlockSize]) const {
  // Words without a field, and unused event slots, keep this zero.
  memset(block, 0, kBlockSize);
  block[0] = uint8_t(parameterBlock);
  block[1] = uint8_t(key);
  EncodeU16(Word(block, 2), uint16_t(pointCount));
  EncodeU16(Word(block, 3), uint16_t(analogPerFrame));
  EncodeU16(Word(block, 4), uint16_t(firstFrame));
  EncodeU16(Word(block, 5), uint16_t(lastFrame));
  EncodeU16(Word(block, 6), uint16_t(maxGap));
  EncodeF32(Word(block, 7), scale);
  EncodeU16(Word(block, 9), uint16_t(dataStart));
  EncodeU16(Word(block, 10), uint16_t(samplesPerFrame));
  EncodeF32(Word(block, 11), frameRate);
  EncodeU16(Word(block, 148), uint16_t(labelRangeKey));
  EncodeU16(Word(block, 149), uint16_t(labelRangeBlock));
  EncodeU16(Word(block, 150), uint16_t(eventKey));
  EncodeU16(Word(block, 151), uint16_t(eventCount));
  // A count outside 1..18 is still stored above as it stands, but its event table stays zero.
  const int n = eventCount > 0 && eventCount <= kMaxHeaderEvents ? eventCount : 0;
  for (int i = 0; i < n; ++i) {
    EncodeF32(Word(block, 153 + 2 * i), eventTimes[i]);
    Word(block, 189)[i] = eventFlags[i];
    // A label shorter than four characters is padded with blanks, as the labels of other
    // writers are: a zero byte would be read as part of the label.
    const size_t len = strnlen(eventLabels[i], 4);
    memset(Word(block, 199 + 2 * i), ' ', 4);
    memcpy(Word(block, 199 + 2 * i), eventLabels[i], len);
  }
}

}  // namespace c3d
