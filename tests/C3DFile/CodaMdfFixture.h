// Builds CODA motion files byte by byte for the reader tests: a header, a directory of typed
// entries and the items of every entry, each item a leading word v and its payload.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"

namespace mdf_test {

using platform::ByteOrder;

inline std::string U16(int v) {
  char b[2];
  platform::StoreU16(b, uint16_t(v), ByteOrder::Little);
  return std::string(b, 2);
}

inline std::string Words(const std::vector<int>& values) {
  std::string out;
  for (int v : values) out += U16(v);
  return out;
}

inline std::string Floats(const std::vector<float>& values) {
  std::string out;
  for (float f : values) {
    char b[4];
    platform::StoreF32(b, f, ByteOrder::Little);
    out.append(b, 4);
  }
  return out;
}

inline std::string Item(int v, const std::string& payload = std::string()) {
  return U16(v) + payload;
}
inline std::string TextItem(const std::string& text) {
  return Item(int(text.size()), text);
}
// Marker samples X, Y, Z, X, Y, Z ...: words before version 3, floats from version 3.
inline std::string MarkerItem(int major, const std::vector<float>& xyz) {
  std::vector<int> words(xyz.begin(), xyz.end());
  return Item(int(xyz.size() / 3), major < 3 ? Words(words) : Floats(xyz));
}
inline std::string ChannelItem(const std::vector<int>& samples) {
  return Item(int(samples.size()), Words(samples));
}
inline std::string WordItem(int value) {
  return Item(1, U16(value));
}
inline std::string FloatItem(float value) {
  return Item(1, Floats({value}));
}
inline std::string XyzItem(int x, int y, int z) {
  return Item(1, Words({x, y, z}));
}
inline std::string MakerItem(const std::string& maker) {
  std::string text = maker;
  text.resize(32, '\0');
  return Item(1, text);
}

class MdfBuilder {
 public:
  explicit MdfBuilder(int major = 2, int minor = 0) : major_(major), minor_(minor) {}
  MdfBuilder& Add(int typeWord, const std::vector<std::string>& items) {
    directory_ += U16(typeWord) + U16(int(items.size()));
    for (const std::string& item : items) data_ += item;
    ++count_;
    return *this;
  }
  std::string Bytes() const {
    return std::string("CODA") + char(major_) + char(minor_) + U16(count_) + directory_ + data_;
  }

 private:
  int major_;
  int minor_;
  int count_ = 0;
  std::string directory_;
  std::string data_;
};

// Entry types used by the tests.
enum {
  kComment = 0,
  kMarkers = 2,
  kForce = 3,
  kEmg = 4,
  kMarkerRate = 7,
  kForceRate = 8,
  kEmgRate = 9,
  kResolution = 13,
  kForceScale = 18,
  kEmgScale = 19,
  kOrigin = 20,
  kCorner = 21,
  kMarkerName = 22,
  kForceName = 23,
  kEmgName = 24,
  kMaker = 31,
};

}  // namespace mdf_test
