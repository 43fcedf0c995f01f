// Fixtures of the track-file tests: writers of small binary track files and analog blocks, in
// the byte layout the readers expect (16-bit little-endian words, integers high word first).
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MarkerSetFixture.h"

namespace track_test {

using marker_set_test::ScratchFolder;

class Bytes {
 public:
  Bytes& Word(uint16_t w) {
    text_ += char(w & 0xFF);
    text_ += char(w >> 8);
    return *this;
  }
  Bytes& Int(uint32_t v) { return Word(uint16_t(v >> 16)).Word(uint16_t(v & 0xFFFF)); }
  Bytes& Float(float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    return Word(uint16_t(bits & 0xFFFF)).Word(uint16_t(bits >> 16));
  }
  Bytes& Raw(const std::string& s) {
    text_ += s;
    return *this;
  }
  // Text padded with NULs to 4n bytes.
  Bytes& Padded(const std::string& s, size_t n) {
    std::string t = s;
    t.resize(4 * n, '\0');
    return Raw(t);
  }
  size_t Size() const { return text_.size(); }
  const std::string& Text() const { return text_; }
  std::string& Text() { return text_; }

 private:
  std::string text_;
};

struct TrbEntry {
  int16_t marker;
  float x, y, z, residual;
};

// A .trb file: header, marker and link records, then frame records.
class TrbWriter {
 public:
  explicit TrbWriter(float rate = 100.0f) {
    b_.Word(0).Word(0).Word(0xFFFF).Word(0xFFFF).Int(0);  // the data offset is set by Data()
    b_.Word(0x0101).Word(1).Int(7);
    b_.Word(0x0102).Word(1).Int(8);
    b_.Word(0x0103).Word(1).Float(rate);
    b_.Word(0x0104).Word(1).Float(0);
    b_.Word(0x0105).Word(1).Float(0);
    b_.Word(0x0115).Word(1).Int(0);
  }
  // The name bytes of the record, padded with NULs to 4L - 4 of them.
  TrbWriter& Marker(int number, std::string name) {
    name.resize((name.size() + 3) / 4 * 4, '\0');
    b_.Word(0x010C).Word(uint16_t(name.size() / 4 + 1)).Word(uint16_t(number)).Word(0).Raw(name);
    return *this;
  }
  TrbWriter& Link(int first, int second) {
    b_.Word(0x010D).Word(3).Word(0).Word(uint16_t(first)).Word(uint16_t(second)).Word(0);
    b_.Raw(std::string("LNK\0", 4));
    return *this;
  }
  // Ends the records and starts the data section.
  TrbWriter& Data() {
    b_.Word(0).Word(0);  // a tag that ends the record list
    const uint32_t offset = uint32_t(b_.Size() / 4);
    std::string& t = b_.Text();
    t[8] = char((offset >> 16) & 0xFF);
    t[9] = char(offset >> 24);
    t[10] = char(offset & 0xFF);
    t[11] = char((offset >> 8) & 0xFF);
    return *this;
  }
  // A frame record; bytes is 4L - 12, by default every entry at 24 bytes.
  TrbWriter& Frame(int frame, const std::vector<TrbEntry>& entries, int bytes = -1) {
    if (bytes < 0) bytes = int(entries.size()) * 24;
    Bytes record;
    for (const TrbEntry& e : entries)
      record.Word(uint16_t(e.marker))
          .Word(0)
          .Float(e.x)
          .Float(e.y)
          .Float(e.z)
          .Float(e.residual)
          .Int(0);
    std::string body = record.Text();
    body.resize(size_t(bytes), '\0');
    b_.Word(0).Word(0).Word(0x0600).Word(uint16_t(frame)).Word(uint16_t((bytes + 12) / 4)).Word(0);
    b_.Raw(body);
    return *this;
  }
  Bytes& Raw() { return b_; }
  const std::string& Text() const { return b_.Text(); }

 private:
  Bytes b_;
};

// A binary analog block with the given channel names, ranges and samples (sample after sample,
// channel after channel).
inline std::string AnalogBlock(int bits, float rate, const std::vector<std::string>& names,
                               const std::vector<uint16_t>& ranges,
                               const std::vector<uint16_t>& words, int headerAdjust = 0) {
  Bytes h;
  int sum = 2;  // the header-length field itself
  h.Word(0x0101).Word(1).Int(0), sum += 2;
  h.Word(0x0108).Word(1).Padded("x", 1), sum += 2;
  h.Word(0x0109).Word(1).Int(uint32_t(bits)), sum += 2;
  uint32_t rateBits;
  memcpy(&rateBits, &rate, 4);
  h.Word(0x010A).Int(rateBits), sum += 2;  // the float's bits as a word pair, high word first
  h.Word(0x0102).Word(1).Int(uint32_t(names.size())), sum += 2;
  h.Word(0x0103).Word(0), sum += 1;
  h.Word(0x0104).Word(0), sum += 1;
  h.Word(0x0105).Int(0), sum += 2;
  const size_t pairs = (ranges.size() + 1) / 2;
  h.Word(0x0106).Word(uint16_t(pairs)), sum += int(pairs) + 1;
  for (size_t i = 0; i < 2 * pairs; ++i) h.Word(i < ranges.size() ? ranges[i] : 0);
  for (const std::string& name : names) {
    const size_t n = name.size() / 4 + 1;
    h.Word(0x0107).Word(uint16_t(n)).Padded(name, n), sum += int(n) + 1;
  }
  Bytes block;
  block.Word(0).Word(0).Word(0x8000).Word(1).Int(uint32_t(sum + 1 + headerAdjust));
  block.Raw(h.Text());
  // Data length D such that (2D - 6) / C gives the sample count.
  const int channels = int(names.size());
  const int samples = channels ? int(words.size()) / channels : 0;
  block.Word(0).Word(0).Word(0x8100).Word(1).Int(uint32_t((samples * channels + 6) / 2));
  for (uint16_t w : words) block.Word(w);
  return block.Text();
}

// The text of an analog file (.anc), each part replaceable.
struct Anc {
  int generation = 2;
  std::string duration = "0.002";
  std::string declared = "2";
  int bits = 12;
  std::string rate = "1000.000";
  std::vector<std::string> names = {"F1X", "EMG 1"};
  std::vector<std::string> ranges = {"10000", "5000"};
  std::string samples = "0.000\t1\t2\n0.001\t-3\t4\n0.002\t5\t6\n";

  std::string Text() const {
    std::string t =
        "File_Type:\tAnalog R/C ASCII\tGeneration#:\t" + std::to_string(generation) + "\r\n";
    t += "Board_Type:\tGeneric\tPolarity:\tBipolar\r\n";
    t += "Trial_Name:\twalk\tTrial#:\t1\tDuration(Sec.):\t" + duration + "\t#Channels:\t" +
         declared + "\r\n";
    t += "BitDepth:\t" + std::to_string(bits) + "\tPreciseRate:\t" + rate + "\r\n";
    t += "\r\n\r\n\r\n\r\n";
    std::string name = "Name", rates = "Rate", range = "Range";
    for (const std::string& n : names) name += "\t" + n, rates += "\t1000";
    for (const std::string& r : ranges) range += "\t" + r;
    return t + name + "\t\r\n" + rates + "\t\r\n" + range + "\t\r\n" + samples;
  }
};

}  // namespace track_test
