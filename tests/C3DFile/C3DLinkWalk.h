// A second reader of C3D parameter sections for the tests, written apart from the program's:
// it walks the records by their links only, as the common C3D libraries do, and stops at a zero
// name length, a zero link, or a record that runs past the file. It never guesses: where it
// stops, everything after is unknown to it. Tests compare what the program loads with it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace c3dtest {

struct WalkedRecord {
  bool group = false;
  bool locked = false;  // a negative name length
  int id = 0;          // the group's number (positive) for both kinds
  std::string name;    // as stored
  std::string groupName;  // parameters: the name of their group, when one was declared
  int type = 0;
  std::vector<int> dims;
  std::string raw;        // the values as stored
  std::string description;  // where it ends by the link (any, for a link of 0)
  // Offsets in the file of the record's fields.
  size_t at = 0, linkAt = 0, typeAt = 0, dimsAt = 0;
  unsigned link = 0;
  // A parameter's values and description end at its link (or its values do, where a writer
  // left out the description length; or its link is 0): no reading can tell a damage of its
  // type or dimensions that keeps it so.
  bool endsAtLink = true;
};

struct LinkWalk {
  int processor = 0;  // 1 Intel, 2 DEC, 3 SGI
  size_t sectionStart = 0;
  size_t sectionEnd = 0;    // by the block count of its preamble
  bool reachedEnd = false;  // a zero name length or a zero link ended the walk
  std::vector<WalkedRecord> records;

  // "GROUP:NAME" in upper case of every parameter of a declared group (the last of a name).
  std::map<std::string, const WalkedRecord*> Parameters() const {
    std::map<int, std::string> groups;
    for (const WalkedRecord& r : records)
      if (r.group) groups[r.id] = r.name;
    std::map<std::string, const WalkedRecord*> out;
    for (const WalkedRecord& r : records) {
      if (r.group || !groups.count(r.id)) continue;
      std::string key = groups[r.id] + ":" + r.name;
      for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      out[key] = &r;
    }
    return out;
  }
  // The first 16-bit value of a parameter, or -1 when it is absent or of another type.
  int Int16(const std::string& key) const {
    const auto all = Parameters();
    const auto it = all.find(key);
    if (it == all.end() || it->second->type != 2 || it->second->raw.size() < 2) return -1;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(it->second->raw.data());
    return processor == 3 ? int16_t(b[0] << 8 | b[1]) : int16_t(b[0] | b[1] << 8);
  }
};

inline LinkWalk WalkLinks(const std::string& bytes) {
  LinkWalk w;
  if (bytes.size() < 516) return w;
  const int first = uint8_t(bytes[0]);
  w.sectionStart = first > 1 ? size_t(first - 1) * 512 : 512;
  if (w.sectionStart + 4 > bytes.size()) return w;
  w.processor = uint8_t(bytes[w.sectionStart + 3]) - 83;
  w.sectionEnd = w.sectionStart + 512 * size_t(uint8_t(bytes[w.sectionStart + 2]));
  auto u8 = [&](size_t at) { return uint8_t(bytes[at]); };
  size_t pos = w.sectionStart + 4;
  std::map<int, std::string> groups;
  while (pos + 2 <= bytes.size()) {
    WalkedRecord r;
    r.at = pos;
    const int length = std::abs(int8_t(u8(pos)));
    if (length == 0) {
      w.reachedEnd = true;
      break;
    }
    const int id = int8_t(u8(pos + 1));
    r.linkAt = pos + 2 + size_t(length);
    if (r.linkAt + 2 > bytes.size()) break;
    r.name = bytes.substr(pos + 2, size_t(length));
    r.link = w.processor == 3 ? unsigned(u8(r.linkAt) << 8 | u8(r.linkAt + 1))
                              : unsigned(u8(r.linkAt) | u8(r.linkAt + 1) << 8);
    r.group = id < 0;
    r.locked = int8_t(u8(pos)) < 0;
    r.id = std::abs(id);
    size_t q = r.linkAt + 2;
    // A description that runs past the link holds bytes of the next record.
    auto describe = [&](size_t at) {
      const size_t end = at + 1 + (at < bytes.size() ? u8(at) : 0);
      if (at < bytes.size() && end <= bytes.size() && (r.link == 0 || end <= r.linkAt + r.link))
        r.description = bytes.substr(at + 1, u8(at));
    };
    if (r.group) {
      groups[r.id] = r.name;
      describe(q);
    } else {
      if (q + 2 > bytes.size()) break;
      r.typeAt = q;
      r.type = int8_t(u8(q));
      const int dimCount = u8(q + 1);
      r.dimsAt = q + 2;
      if (r.dimsAt + size_t(dimCount) > bytes.size()) break;
      size_t size = size_t(std::abs(r.type));
      for (int i = 0; i < dimCount; ++i) {
        r.dims.push_back(u8(r.dimsAt + size_t(i)));
        size *= u8(r.dimsAt + size_t(i));
      }
      q = r.dimsAt + size_t(dimCount);
      if (q + size > bytes.size()) break;
      r.raw = bytes.substr(q, size);
      q += size;
      describe(q);
      const size_t linked = r.linkAt + r.link;
      r.endsAtLink = r.link == 0 || q == linked || (q < bytes.size() && q + 1 + u8(q) == linked);
      if (groups.count(r.id)) r.groupName = groups[r.id];
    }
    w.records.push_back(r);
    if (r.link == 0) {
      w.reachedEnd = true;
      break;
    }
    const size_t next = r.linkAt + r.link;
    if (next <= pos) break;
    pos = next;
  }
  return w;
}

}  // namespace c3dtest
