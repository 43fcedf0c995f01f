// The group and parameter records of a C3D parameter section, read from and written to a byte
// buffer. Reading checks every field against the end of the buffer, so a truncated or hostile
// section ends with an error instead of reading past the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace c3d {

constexpr int kMaxDimensions = 7;

struct C3DRecord {
  bool isGroup = false;
  bool locked = false;
  int groupId = 0;  // always positive: the group's number, or the group a parameter belongs to
  std::string name;
  // Parameter records only.
  int type = 0;      // -1 character, 1 byte, 2 16-bit integer, 4 float
  int dimCount = 0;  // 0 for a single value
  uint8_t dims[kMaxDimensions] = {};
  const uint8_t* data = nullptr;  // raw bytes in the file's processor format (inside the buffer)
  size_t dataSize = 0;
  // The record's fields run past its link: its values are not to be trusted.
  bool damaged = false;

  // Product of the dimensions (1 for a single value).
  size_t ElementCount() const;
  // Dimension i, or 1 when the record has fewer dimensions.
  int Dim(int i) const { return i < dimCount ? dims[i] : 1; }
};

class C3DRecordReader {
 public:
  enum class Status { Record, End, Truncated };

  // buffer holds the section from its preamble on; base is the file offset of buffer[0].
  C3DRecordReader(const uint8_t* buffer, size_t size, long long base, int processor)
      : buffer_(buffer), size_(size), base_(base), processor_(processor) {}

  // Reads the record at the current position. Record fills out (damaged set when its fields
  // disagree with its link and the link was followed); End at a zero name length or a group
  // whose link to the next record is 0; Truncated when the record runs past the buffer and its
  // link leads to no record.
  Status Next(C3DRecord& out);
  // File offset of the next unread byte.
  long long Position() const { return base_ + static_cast<long long>(pos_); }

 private:
  bool Take(size_t n, const uint8_t** at);
  // The fields of a parameter record after its link; false when they run past the buffer.
  bool TakeParameterFields(C3DRecord& out);
  // What the bytes at a position look like: 2 the start of a record (a name of printable
  // characters and a group number), 1 the end of the section (a zero name length), 0 neither.
  int Plausibility(size_t at) const;

  const uint8_t* buffer_;
  size_t size_;
  long long base_;
  int processor_;
  size_t pos_ = 4;  // after the preamble
};

// Builds a parameter section (Intel convention) in memory.
class C3DRecordWriter {
 public:
  // Preamble: 1, 80, block count (patched by SetBlockCount), 84.
  C3DRecordWriter();

  void Group(int number, const std::string& name);
  // type -1, 1, 2 or 4; dims as stored (first fastest); data holds the elements already in
  // native form (characters, bytes, int16_t or float), ElementCount x |type| bytes.
  void Parameter(int group, const std::string& name, int type, const std::vector<int>& dims,
                 const void* data, bool locked);
  void Int16(int group, const std::string& name, int value, bool locked);
  void Float(int group, const std::string& name, float value, bool locked);
  void Int16Array(int group, const std::string& name, const std::vector<int16_t>& values,
                  bool locked);
  void FloatArray(int group, const std::string& name, const std::vector<float>& values,
                  std::vector<int> dims, bool locked);
  // A text as a character parameter of one dimension (its length); nothing for an empty text.
  void String(int group, const std::string& name, const std::string& text, bool locked);

  // Offset in the section of the data of the last parameter written.
  size_t LastDataOffset() const { return lastData_; }
  // Pads with zero bytes to a whole number of blocks.
  void PadToBlock();
  void SetBlockCount(int blocks) { bytes_[2] = uint8_t(blocks); }
  void PatchU16(size_t offset, uint16_t value);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void PutName(int length, int id, const std::string& name);
  std::vector<uint8_t> bytes_;
  size_t lastData_ = 0;
};

}  // namespace c3d
