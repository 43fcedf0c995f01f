// The group and parameter records of a C3D parameter section, read from and written to a byte
// buffer. Reading checks every field against the end of the buffer, so a truncated or hostile
// section ends with an error instead of reading past the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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
  // The description (group and parameter records alike); empty when the record has none, or
  // when it is read up to its link and the description runs past it.
  std::string description;
  // The record's fields run past its link: its values are not to be trusted.
  bool damaged = false;
  // Neither the record's link nor the end of its fields leads to a record: it was given up,
  // and the reader goes on at the next place where records follow one another again, this
  // many bytes after the record's start (0: nothing follows it).
  size_t skipped = 0;
  // What the skipped bytes hold that reads as records a writer made (a group, or a parameter of
  // a group read or seen there): they are lost with them, and the warning names them. Of a
  // record read whole, what lies between the end the reading taken gives it and the end the
  // other reading (its link, or its fields) gives it.
  struct Seen {
    bool isGroup = false;
    int groupId = 0;
    std::string name;
  };
  std::vector<Seen> passedOver;
  // The values end this many bytes before the link, and the description does not fill them:
  // a dimension or the type may be damaged, so the values may lack elements. A group: its
  // description ends this many bytes before its link, and the bytes between were passed over.
  size_t shortOfLink = 0;
  // A record read up to its link, which ends inside its description: the description is not
  // read.
  bool descriptionCut = false;
  // The name holds bytes that are not printable ASCII: it is read as it stands, but it is not
  // the name its writer gave.
  bool nameDamaged = false;
  // A parameter read up to its link whose type or dimension count the format does not have:
  // its values cannot be read (damaged is set too). storedDimCount is the count as stored.
  bool unknownLayout = false;
  int storedDimCount = 0;
  // Stored with a name length of 0, which ends a section, where records follow: read with the
  // length of its name.
  bool zeroLength = false;
  // Stored with a name length of 0 that no name length mends, where records follow further on
  // in the section: given up (skipped counts the bytes to them), and not the section's end.
  bool falseEnd = false;
  // Read by its fields, which end neither at its link nor, for a last record whose link points
  // past the section, at the section's end: its link, its type or a dimension is damaged.
  bool offLink = false;
  // Given up where it runs past the section and nothing after it reads as records (skipped
  // counts the bytes to the section's end).
  bool runsPast = false;
  // Given up where nothing after it reads as records, though bytes other than the zeros that
  // end a section follow its fields: records there, if their names could not be read, are lost.
  bool restUnread = false;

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

  // Reads the record at the current position. Where its fields end at its link (or its link
  // is 0), the fields give it; where they end elsewhere, the reading from which more records
  // follow is taken, and of two from which as many follow the one that skips fewer bytes (a
  // name length at which the fields end at the link may beat both). Record fills out: damaged
  // when its values run past the link followed or the record was given up, skipped,
  // shortOfLink and nameDamaged as they say; a group read undamaged makes its number one that
  // the records after it may belong to. End at a zero name length, after a group whose link is
  // 0 when nothing follows its description, or after a damaged last record (a zero name length
  // where a record whose fields end at its link follows in its place is read as that record,
  // zeroLength set); Truncated when the section ends without a zero name length, or a record
  // runs past it and nothing after it reads as records (that record is then in out, given up:
  // runsPast, with what its skipped bytes hold).
  Status Next(C3DRecord& out);
  // File offset of the next unread byte.
  long long Position() const { return base_ + static_cast<long long>(pos_); }

 private:
  // Where the fields of a record starting at `at` lie, its name taken as nameLength bytes.
  struct Layout {
    bool group = false;
    size_t linkField = 0;  // offset of the link
    unsigned distance = 0;
    bool dataFits = false;    // parameter: type, dimensions and values inside the buffer
    bool fieldsFit = false;   // and the description too (a group: its description)
    size_t dataAt = 0, dataEnd = 0, descAt = 0, fieldsEnd = 0;
    int type = 0, dimCount = 0;
    size_t linked() const { return linkField + distance; }
  };
  // False when the name or the link runs past the buffer.
  bool Parse(size_t at, size_t nameLength, Layout& out) const;
  bool LinkUsable(const Layout& l) const {
    return l.distance >= 2 && l.distance <= size_ - l.linkField;
  }
  // How many records follow one another from `at` (at most depth; depth when the section ends
  // first): strict, records whose fields end at their links; else each by its link or by its
  // fields.
  // newGroups: group numbers taken as declared besides those read, one a byte. The end of the
  // section counts as one record.
  int Chain(size_t at, int depth, bool strict, uint64_t newGroups) const;
  // A parameter's type and dimension count are of the format (a group is always sound).
  bool Sound(const Layout& l) const;
  Status NextRecord(C3DRecord& out);
  // What the bytes at a position look like: 2 the start of a record (a name of printable
  // characters and a group number), 1 the end of the section (a zero name length), 0 neither.
  int Plausibility(size_t at) const;
  // The records that the bytes between from and to seem to hold (C3DRecord::passedOver);
  // groups: group numbers taken as declared besides those read (the record's own group).
  std::vector<C3DRecord::Seen> RecordsIn(size_t from, size_t to, uint64_t groups) const;
  // A record at `at` whose name length is 0 amid records: the length at which it reads as a
  // sound record whose fields end at its link, and records or the section's end follow. False
  // when there is none (the section ends there).
  bool ReadZeroLength(size_t at, C3DRecord& out);
  // The record at `at` reads, at a name length one more or one less than stored or with the
  // length's high bit changed, as a sound record whose fields end at its link, and records
  // follow it: its name length alone is damaged.
  bool Misnamed(size_t at, uint64_t own) const;
  // A group record whose link of 2 leaves room for no description leads to the section's end or
  // to a record from which more follow: it was written without a description length.
  bool LinksToNextRecord(const Layout& l, uint64_t own) const;
  // The record at `at`, its name of the characters writers use and its type and dimensions of
  // the format, has fields that lead to records: only its link may be damaged.
  bool FieldsLeadOn(size_t at, uint64_t own) const;
  // The next place after `from` where records follow one another again; 0 when none.
  size_t Resync(size_t from);
  // The same after a zero name length that does not end the section: also a place from which
  // fewer records follow to the section's end.
  size_t ResyncAfterZero(size_t from);
  // A parameter's fields end at the first zero of the section's end, not inside the zeros: the
  // last byte before them is its description's, or its last value's where it has none.
  bool EndsAtTheZeros(const Layout& k) const;
  // byLink: the record is read up to its link, and a description that runs past it is not its.
  void Fill(size_t at, size_t nameLength, const Layout& l, bool byLink, C3DRecord& out) const;

  const uint8_t* buffer_;
  size_t size_;
  long long base_;
  int processor_;
  size_t pos_ = 4;  // after the preamble
  bool ended_ = false;
  bool declared_[256] = {};  // group numbers of the group records read
  // What looking for records around damaged ones may still cost (in bytes examined, about): a
  // hostile section costs bounded time, and past the budget damaged records are only given up.
  size_t searchBudget_ = size_t(1) << 20;
};

// Builds a parameter section (Intel convention) in memory.
class C3DRecordWriter {
 public:
  // Preamble: 1, 80, block count (patched by SetBlockCount), 84.
  C3DRecordWriter();

  // Group number n (1 to 127, as other writers number them from 1) is stored as -n in its
  // group record and as n in its parameters; a locked group gets a negative name length.
  void Group(int number, const std::string& name, const std::string& description = "",
             bool locked = false);
  // type -1, 1, 2 or 4; dims as stored (first fastest); data holds the elements already in
  // native form (characters, bytes, int16_t or float), ElementCount x |type| bytes.
  void Parameter(int group, const std::string& name, int type, const std::vector<int>& dims,
                 const void* data, bool locked, const std::string& description = "");
  // A parameter exactly as given, description and lock flag included (SetKept does not apply).
  void KeptParameter(int group, const std::string& name, int type, const std::vector<int>& dims,
                     const void* data, bool locked, const std::string& description);
  void Int16(int group, const std::string& name, int value, bool locked);
  void Float(int group, const std::string& name, float value, bool locked);
  void Int16Array(int group, const std::string& name, const std::vector<int16_t>& values,
                  bool locked);
  void FloatArray(int group, const std::string& name, const std::vector<float>& values,
                  std::vector<int> dims, bool locked);
  // A text as a character parameter of one dimension (its length); nothing for an empty text.
  void String(int group, const std::string& name, const std::string& text, bool locked);

  // What the file a trial was read from held for a record written again.
  struct Kept {
    std::string description;
    bool locked = false;
  };
  // Where the lookup finds the record's counterpart (a parameter's group number is passed, 0
  // for a group record), the record takes its lock flag, and its description when written
  // without one.
  void SetKept(std::function<bool(int group, const std::string& name, Kept& out)> lookup) {
    kept_ = std::move(lookup);
  }

  // Offset in the section of the data of the last parameter written.
  size_t LastDataOffset() const { return lastData_; }
  // Pads with zero bytes to a whole number of blocks.
  void PadToBlock();
  void SetBlockCount(int blocks) { bytes_[2] = uint8_t(blocks); }
  void PatchU16(size_t offset, uint16_t value);
  void PatchU8(size_t offset, uint8_t value) { bytes_[offset] = value; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void PutName(int length, int id, const std::string& name);
  std::vector<uint8_t> bytes_;
  size_t lastData_ = 0;
  std::function<bool(int, const std::string&, Kept&)> kept_;
};

}  // namespace c3d
