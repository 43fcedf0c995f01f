#include "C3DFile/C3DParameterRecords.h"

#include <cstdlib>
#include <cstring>

#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DNumbers.h"

namespace c3d {

size_t C3DRecord::ElementCount() const {
  size_t n = 1;
  for (int i = 0; i < dimCount; ++i) n *= dims[i];
  return n;
}

bool C3DRecordReader::Take(size_t n, const uint8_t** at) {
  if (n > size_ - pos_) return false;
  *at = buffer_ + pos_;
  pos_ += n;
  return true;
}

C3DRecordReader::Status C3DRecordReader::Next(C3DRecord& out) {
  out = C3DRecord();
  const uint8_t* p;
  if (pos_ >= size_) return Status::Truncated;
  if (!Take(1, &p)) return Status::Truncated;
  const int length = int8_t(p[0]);
  if (length == 0) return Status::End;
  const uint8_t* idByte;
  if (!Take(1, &idByte)) return Status::Truncated;
  const int id = int8_t(idByte[0]);
  const size_t nameLength = size_t(std::abs(length));
  const uint8_t* name;
  if (!Take(nameLength, &name)) return Status::Truncated;
  out.name.assign(reinterpret_cast<const char*>(name), nameLength);
  out.locked = length < 0;
  const uint8_t* next;
  if (!Take(2, &next)) return Status::Truncated;
  const size_t nextField = pos_ - 2;
  const unsigned distance = DecodeU16(next, processor_);

  if (id < 0) {
    out.isGroup = true;
    out.groupId = -id;
    // The link passes over the description; a link of 0 marks the last record of the section.
    // Where the link and the description's end disagree, the place that starts a record
    // decides (the link when both do): a damaged link costs no record after it.
    size_t fieldsEnd = 0;
    const bool fieldsRead = pos_ < size_ && buffer_[pos_] < size_ - pos_;
    if (fieldsRead) fieldsEnd = pos_ + 1 + buffer_[pos_];
    const int fieldsStart = fieldsRead ? Plausibility(fieldsEnd) : -1;
    if (distance == 0) {
      if (fieldsStart < 2) return Status::End;
      pos_ = fieldsEnd;
      return Status::Record;
    }
    const size_t linked = nextField + distance;
    const bool linkUsable = distance >= 2 && distance <= size_ - nextField;
    if (linkUsable && (linked == fieldsEnd || Plausibility(linked) >= fieldsStart)) {
      pos_ = linked;
      return Status::Record;
    }
    if (fieldsStart < 0) return Status::Truncated;
    pos_ = fieldsEnd;
    return Status::Record;
  }

  // A parameter record is read field by field. Its link is the check: some writers store wrong
  // links, but where the fields and the link disagree, the place that starts a record decides,
  // so that one damaged record costs that record and not every record after it.
  out.isGroup = false;
  out.groupId = id;
  const bool fieldsRead = TakeParameterFields(out);
  const size_t fieldsEnd = pos_;
  const size_t linked = nextField + distance;
  const bool linkUsable = distance >= 2 && distance <= size_ - nextField;
  if (fieldsRead && (!linkUsable || linked == fieldsEnd)) return Status::Record;
  if (linkUsable && Plausibility(linked) > (fieldsRead ? Plausibility(fieldsEnd) : -1)) {
    // The record's own fields run past its link (or past the section): they are damaged.
    // Bytes between the fields' end and the link (a description longer than announced) are
    // only skipped.
    out.damaged = !fieldsRead || fieldsEnd > linked;
    pos_ = linked;
    return Status::Record;
  }
  return fieldsRead ? Status::Record : Status::Truncated;
}

bool C3DRecordReader::TakeParameterFields(C3DRecord& out) {
  const uint8_t* head;
  if (!Take(2, &head)) return false;
  out.type = int8_t(head[0]);
  const int dimCount = head[1];
  const uint8_t* dims;
  if (!Take(size_t(dimCount), &dims)) return false;
  // Dimensions beyond the seventh are read over but count as 1 (the format has at most 7).
  out.dimCount = dimCount < kMaxDimensions ? dimCount : kMaxDimensions;
  memcpy(out.dims, dims, size_t(out.dimCount));
  size_t bytes = size_t(std::abs(out.type));
  for (int i = 0; i < dimCount; ++i) bytes *= dims[i];
  out.dataSize = bytes;
  if (bytes) {
    if (!Take(bytes, &out.data)) return false;
  }
  const uint8_t* descLength;
  if (!Take(1, &descLength)) return false;
  const uint8_t* desc;
  return Take(descLength[0], &desc);
}

int C3DRecordReader::Plausibility(size_t at) const {
  if (at >= size_) return 0;
  const int length = std::abs(int8_t(buffer_[at]));
  if (length == 0) return 1;  // the end of the section
  if (size_ - at < size_t(length) + 4 || buffer_[at + 1] == 0) return 0;
  for (int i = 0; i < length; ++i) {
    const uint8_t c = buffer_[at + 2 + size_t(i)];
    if (c < 0x20 || c > 0x7E) return 0;
  }
  return 2;
}

C3DRecordWriter::C3DRecordWriter() {
  bytes_ = {1, 80, 0, 84};
}

void C3DRecordWriter::PutName(int length, int id, const std::string& name) {
  bytes_.push_back(uint8_t(int8_t(length)));
  bytes_.push_back(uint8_t(int8_t(id)));
  bytes_.insert(bytes_.end(), name.begin(), name.begin() + std::abs(length));
}

void C3DRecordWriter::Group(int number, const std::string& name) {
  const int length = int(name.size() < 127 ? name.size() : 127);
  PutName(length, -(number + 1), name);
  const uint8_t tail[3] = {3, 0, 0};  // link 3, empty description
  bytes_.insert(bytes_.end(), tail, tail + 3);
}

void C3DRecordWriter::Parameter(int group, const std::string& name, int type,
                                const std::vector<int>& dims, const void* data, bool locked) {
  const int length = int(name.size() < 127 ? name.size() : 127);
  PutName(locked ? -length : length, group + 1, name);
  size_t elements = 1;
  for (int d : dims) elements *= size_t(d);
  const size_t dataBytes = elements * size_t(std::abs(type));
  const size_t link = 5 + dims.size() + dataBytes;
  uint8_t word[2];
  EncodeU16(word, uint16_t(link <= 0xFFFF ? link : 0));
  bytes_.insert(bytes_.end(), word, word + 2);
  bytes_.push_back(uint8_t(int8_t(type)));
  bytes_.push_back(uint8_t(dims.size()));
  for (int d : dims) bytes_.push_back(uint8_t(d));
  lastData_ = bytes_.size();
  const uint8_t* src = static_cast<const uint8_t*>(data);
  if (type == 2) {
    for (size_t i = 0; i < elements; ++i) {
      int16_t v;
      memcpy(&v, src + 2 * i, 2);
      EncodeU16(word, uint16_t(v));
      bytes_.insert(bytes_.end(), word, word + 2);
    }
  } else if (type == 4) {
    for (size_t i = 0; i < elements; ++i) {
      float v;
      memcpy(&v, src + 4 * i, 4);
      uint8_t f[4];
      EncodeF32(f, v);
      bytes_.insert(bytes_.end(), f, f + 4);
    }
  } else if (src) {
    bytes_.insert(bytes_.end(), src, src + dataBytes);
  } else {
    bytes_.insert(bytes_.end(), dataBytes, 0);
  }
  bytes_.push_back(0);  // empty description
}

void C3DRecordWriter::Int16(int group, const std::string& name, int value, bool locked) {
  const int16_t v = int16_t(value);
  Parameter(group, name, 2, {}, &v, locked);
}

void C3DRecordWriter::Float(int group, const std::string& name, float value, bool locked) {
  Parameter(group, name, 4, {}, &value, locked);
}

void C3DRecordWriter::Int16Array(int group, const std::string& name,
                                 const std::vector<int16_t>& values, bool locked) {
  Parameter(group, name, 2, {int(values.size())}, values.data(), locked);
}

void C3DRecordWriter::FloatArray(int group, const std::string& name,
                                 const std::vector<float>& values, std::vector<int> dims,
                                 bool locked) {
  Parameter(group, name, 4, dims, values.data(), locked);
}

void C3DRecordWriter::String(int group, const std::string& name, const std::string& text,
                             bool locked) {
  if (name.empty() || text.empty()) return;
  if (text.size() <= 255) {
    Parameter(group, name, -1, {int(text.size())}, text.data(), locked);
    return;
  }
  // One dimension holds at most 255 characters: a longer text becomes rows of 255, the last
  // one blank-padded, which read back as one value.
  size_t rows = (text.size() + 254) / 255;
  if (rows > 255) rows = 255;  // 65025 characters at most
  std::string padded = text;
  padded.resize(rows * 255, ' ');
  Parameter(group, name, -1, {255, int(rows)}, padded.data(), locked);
}

void C3DRecordWriter::PadToBlock() {
  const size_t rem = bytes_.size() % kBlockSize;
  if (rem) bytes_.resize(bytes_.size() + (kBlockSize - rem), 0);
}

void C3DRecordWriter::PatchU16(size_t offset, uint16_t value) {
  EncodeU16(&bytes_[offset], value);
}

}  // namespace c3d
