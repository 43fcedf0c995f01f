// The writable video formats: one constant table, read by every part that offers the choice or
// writes a movie. The settings store an index into it; the extension names the file and the
// fourcc chooses the codec.
#pragma once

#include <wx/string.h>

// The four characters in memory order: the first in the lowest byte.
constexpr int FourCC(char a, char b, char c, char d) {
  return static_cast<int>(static_cast<unsigned char>(a) | static_cast<unsigned char>(b) << 8 |
                          static_cast<unsigned char>(c) << 16 |
                          static_cast<unsigned>(static_cast<unsigned char>(d)) << 24);
}

struct VideoCodecInfo {
  VideoCodecInfo(const wxString& extension, int fourcc, const wxString& description)
      : extension(extension), description(description), fourcc(fourcc) {}

  wxString extension;  // with its dot
  wxString description;
  int fourcc;
};

// The formats, then a row of empty texts and fourcc -1 that ends the table.
constexpr int kVideoCodecCount = 14;
extern const VideoCodecInfo kVideoCodecTable[kVideoCodecCount + 1];

// The row a stored index stands for: itself inside the table, else the first row (an old or
// edited configuration).
constexpr int VideoCodecRow(int index) {
  return index >= 0 && index < kVideoCodecCount ? index : 0;
}
