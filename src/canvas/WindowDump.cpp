/*
 * Reads pixels back from OpenGL and writes them as one image file, or two in stereo. The absolute
 * value of the format code picks the file type, its sign the row order. WindowDump checks the
 * arguments and sets the pack state, then DumpOne opens, reads, writes and commits for one eye.
 * WriteBitmap puts out a header, converts the pixels row by row and adds a trailer where the type
 * has one. Numbered names depend on a counter that outlives the call.
 */
#include "canvas/WindowDump.h"

#include <GL/gl.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/Numbers.h"
#include "platform/SafeFile.h"

unsigned WindowDumpCounter = 0;

namespace {

using platform::ByteOrder;

// A null result doubles as the test for an unknown code, so a new format must be entered here
// before WriteBitmap or WindowDump accepts it.
const char* Extension(int code) {
  switch (code) {
    case 1:
    case 11:
    case 12:
    case 13:
      return "tga";
    case 2:
      return "ppm";
    case 3:
      return "rgb";
    case 4:
    case 8:
      return "raw";
    case 5:
      return "tif";
    case 6:
    case 7:
      return "eps";
    case 9:
      return "bmp";
    default:
      return nullptr;
  }
}

// A header or trailer built in memory, then written in one piece.
class Bytes {
 public:
  Bytes& U8(unsigned v) {
    data_.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& U16(unsigned v, ByteOrder order) {
    char b[2];
    platform::StoreU16(b, static_cast<uint16_t>(v), order);
    data_.append(b, 2);
    return *this;
  }
  Bytes& U32(uint32_t v, ByteOrder order) {
    char b[4];
    platform::StoreU32(b, v, order);
    data_.append(b, 4);
    return *this;
  }
  Bytes& Zeros(int n) {
    data_.append(n, '\0');
    return *this;
  }
  Bytes& Text(const char* text) {
    data_ += text;
    return *this;
  }
  void WriteTo(std::FILE* file) const { std::fwrite(data_.data(), 1, data_.size(), file); }

 private:
  std::string data_;
};

constexpr auto kBig = ByteOrder::Big;
constexpr auto kLittle = ByteOrder::Little;

// Rounds a row of 3-byte pixels up to a multiple of 4, as BMP requires: width 5 gives 15 + 3 = 18,
// cut down to 16, and width 4 stays at 12.
size_t BmpRowBytes(int width) {
  return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}

void WriteHeader(std::FILE* file, int code, int w, int h) {
  const uint32_t n3 = static_cast<uint32_t>(static_cast<size_t>(w) * h * 3);
  Bytes b;
  switch (code) {
    case 1:
    case 11:
    case 12:
    case 13: {
      // Image type 10 is run-length true colour, 2 is plain. The descriptor's clear origin bits
      // mean that the bottom row comes first, which is what a positive format yields from OpenGL
      // pixels.
      const bool rle = code == 12 || code == 13;
      const bool alpha = code == 11 || code == 13;
      b.U8(0).U8(0).U8(rle ? 10 : 2).Zeros(9).U16(w, kLittle).U16(h, kLittle);
      b.U8(alpha ? 32 : 24).U8(alpha ? 8 : 0);
      break;
    }
    case 2:
      std::fprintf(file, "P6\n%d %d\n255\n", w, h);
      return;
    case 3:
      // Magic 474, verbatim, one byte per channel, three dimensions; three channels of 0..255.
      b.U8(0x01).U8(0xDA).U8(0).U8(1).U16(3, kBig).U16(w, kBig).U16(h, kBig);
      b.U16(3, kBig).U32(0, kBig).U32(255, kBig).U32(0, kBig);
      b.Text("WindowDump image").Zeros(8);
      break;
    case 5:
      b.Text("MM").U16(42, kBig).U32(n3 + 8, kBig);
      break;
    case 6:
    case 7:
      std::fprintf(file, "%%!PS-Adobe-3.0 EPSF-3.0\n");
      std::fprintf(file, "%%%%Creator: Varodyn window dump\n");
      std::fprintf(file, "%%%%BoundingBox: %d %d %d %d\n", 0, 0, w, h);
      std::fprintf(file, "%%%%LanguageLevel: 2\n");
      std::fprintf(file, "%%%%Pages: 1\n");
      std::fprintf(file, "%%%%DocumentData: Clean7Bit\n");
      std::fprintf(file, "%d %d scale\n", w, h);
      // The matrix puts the first row at the top, so OpenGL pixels need a negative format to come
      // out upright.
      std::fprintf(file, "%d %d 8 [%d 0 0 -%d 0 %d]\n", w, h, w, h, h);
      if (code == 6) {
        std::fprintf(file, "{currentfile 3 %d mul string readhexstring pop} bind\n", w);
        std::fprintf(file, "false 3 colorimage\n");
      } else {
        std::fprintf(file, "{currentfile %d string readhexstring pop} bind\n", w);
        std::fprintf(file, "false 1 colorimage\n");
      }
      return;
    case 9: {
      // 54 is the 14-byte file header plus the 40-byte info header. A 5 by 2 image has 16 * 2 = 32
      // pixel bytes and a stated file size of 86. The positive height means bottom row first.
      const uint32_t image = static_cast<uint32_t>(BmpRowBytes(w) * h);
      b.Text("BM").U32(image + 54, kLittle).U32(0, kLittle).U32(54, kLittle);
      b.U32(40, kLittle).U32(w, kLittle).U32(h, kLittle).U16(1, kLittle).U16(24, kLittle);
      b.U32(0, kLittle).U32(image, kLittle).U32(1, kLittle).U32(1, kLittle);
      b.U32(0, kLittle).U32(0, kLittle);
      break;
    }
    default:
      return;  // raw: no header
  }
  b.WriteTo(file);
}

// The image file directory after the pixels: fourteen entries, then the value arrays.
void WriteTiffDirectory(std::FILE* file, int w, int h) {
  const uint32_t n3 = static_cast<uint32_t>(static_cast<size_t>(w) * h * 3);
  constexpr unsigned kShort = 3, kLong = 4;
  Bytes b;
  // The directory takes 2 + 14 * 12 + 4 = 174 bytes and starts at n3 + 8, so the value arrays
  // start at n3 + 182 and follow each other every 6 bytes. Another entry changes the count here
  // and moves each of those offsets by 12; entries must stay in ascending tag order.
  b.U16(14, kBig);
  const auto shortValue = [&](unsigned tag, unsigned value) {
    // A short sits in the first half of the 4-byte value field; the zero fills the rest.
    b.U16(tag, kBig).U16(kShort, kBig).U32(1, kBig).U16(value, kBig).U16(0, kBig);
  };
  const auto longValue = [&](unsigned tag, uint32_t value) {
    b.U16(tag, kBig).U16(kLong, kBig).U32(1, kBig).U32(value, kBig);
  };
  const auto threeShorts = [&](unsigned tag, uint32_t offset) {
    // Three shorts take 6 bytes and do not fit the field, which then holds their file offset.
    b.U16(tag, kBig).U16(kShort, kBig).U32(3, kBig).U32(offset, kBig);
  };
  shortValue(0x0100, w);          // ImageWidth
  shortValue(0x0101, h);          // ImageLength
  threeShorts(0x0102, n3 + 182);  // BitsPerSample
  shortValue(0x0103, 1);          // Compression: none
  shortValue(0x0106, 2);          // PhotometricInterpretation: RGB
  longValue(0x0111, 8);           // StripOffsets
  shortValue(0x0112, 1);          // Orientation: first row at the top
  shortValue(0x0115, 3);          // SamplesPerPixel
  shortValue(0x0116, h);          // RowsPerStrip
  longValue(0x0117, n3);          // StripByteCounts
  threeShorts(0x0118, n3 + 188);  // MinSampleValue
  threeShorts(0x0119, n3 + 194);  // MaxSampleValue
  shortValue(0x011C, 1);          // PlanarConfiguration: interleaved
  threeShorts(0x0153, n3 + 200);  // SampleFormat
  b.U32(0, kBig);                 // no next directory
  for (unsigned v : {8, 8, 8, 0, 0, 0, 255, 255, 255, 1, 1, 1}) b.U16(v, kBig);
  b.WriteTo(file);
}

// Alpha counts even when it is not written, so pixels of the same colour may then land in separate
// packets; the picture is the same.
bool SamePixel(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

void PutBgr(std::vector<unsigned char>& out, const unsigned char* p, bool alpha) {
  out.insert(out.end(), {p[2], p[1], p[0]});
  if (alpha) out.push_back(p[3]);
}

// One row in packets of at most 128 pixels: runs of equal pixels, and raw stretches of pixels
// that each differ from the one before, ending where a repeated pair starts the next run.
void PutRleRow(std::vector<unsigned char>& out, const unsigned char* row, int w, bool alpha) {
  const auto px = [row](int i) { return row + static_cast<size_t>(i) * 4; };
  const auto startsRun = [&](int i) { return i + 1 < w && SamePixel(px(i), px(i + 1)); };
  // For a row A A A B C C the loop writes 0x82 A, 0x00 B, 0x81 C.
  int i = 0;
  while (i < w) {
    int count = 1;
    if (startsRun(i)) {
      while (i + count < w && count < 128 && SamePixel(px(i), px(i + count))) ++count;
      // The high bit marks a run and the low seven bits hold the count less one, hence the limit
      // of 128.
      out.push_back(static_cast<unsigned char>(0x80 | (count - 1)));
      PutBgr(out, px(i), alpha);
    } else {
      while (i + count < w && count < 128 && !startsRun(i + count)) ++count;
      out.push_back(static_cast<unsigned char>(count - 1));
      for (int k = 0; k < count; ++k) PutBgr(out, px(i + k), alpha);
    }
    i += count;
  }
}

}  // namespace

void WriteBitmap(std::FILE* file, const unsigned char* pixels, int width, int height, int format) {
  const int code = std::abs(format);
  if (!file || !Extension(code) || width < 0 || height < 0) return;
  WriteHeader(file, code, width, height);

  const size_t rowStride = static_cast<size_t>(width) * 4;
  int hexOnLine = 0;  // EPS: hex digits on the current text line
  std::vector<unsigned char> out;
  for (int r = 0; r < height; ++r) {
    // With height 3 a negative format takes rows 2, 1, 0.
    const int y = format < 0 ? height - 1 - r : r;
    const unsigned char* row = pixels + static_cast<size_t>(y) * rowStride;
    out.clear();
    if (code == 12 || code == 13) {
      PutRleRow(out, row, width, code == 13);
    } else {
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = row + static_cast<size_t>(x) * 4;
        switch (code) {
          case 1:
          case 9:
          case 11:
            PutBgr(out, p, code == 11);
            break;
          case 4:
            out.push_back(static_cast<unsigned char>((p[0] + p[1] + p[2]) / 3));
            break;
          case 6:
          case 7: {
            char hex[8];
            if (code == 6) {
              std::snprintf(hex, sizeof hex, "%02x%02x%02x", p[0], p[1], p[2]);
            } else {
              std::snprintf(hex, sizeof hex, "%02x", (p[0] + p[1] + p[2]) / 3);
            }
            for (const char* c = hex; *c; ++c) out.push_back(static_cast<unsigned char>(*c));
            hexOnLine += code == 6 ? 6 : 2;
            // A line ends after 72 digits, or sooner once it holds at least width digits.
            // PostScript's readhexstring skips white space, so a break may fall anywhere in a row.
            if (hexOnLine > 71 || hexOnLine >= width) {
              out.push_back('\n');
              hexOnLine = 0;
            }
            break;
          }
          default:  // 2, 3, 5, 8
            out.insert(out.end(), {p[0], p[1], p[2]});
            break;
        }
      }
      if (code == 9) out.resize(BmpRowBytes(width), 0);
    }
    std::fwrite(out.data(), 1, out.size(), file);
  }

  if (code == 6 || code == 7) std::fprintf(file, "\n%%%%EOF\n");
  // The header has already placed the directory right after the pixels, so nothing may be written
  // in between.
  if (code == 5) WriteTiffDirectory(file, width, height);
}

namespace {

bool Exists(const std::string& path) {
  struct stat s;
  // lstat does not follow links, so a dangling link counts as taken too.
  return lstat(path.c_str(), &s) == 0;
}

// The file name of one eye ("", "L_" or "R_" before the name's last component, so that a name
// with a folder keeps its folder); a numbered name skips files that exist.
std::string DumpName(const std::string& name, const char* eye, const char* extension) {
  // A given name is used without looking for an existing file: "out/view" with "L_" and "tga"
  // becomes "out/L_view.tga".
  if (!name.empty()) {
    const size_t file = name.find_last_of('/') + 1;  // 0 without a folder
    return name.substr(0, file) + eye + name.substr(file) + "." + extension;
  }
  std::string path;
  for (;;) {
    path = platform::FormatC("%s%04u.%s", eye, WindowDumpCounter, extension);
    if (!Exists(path)) return path;
    ++WindowDumpCounter;
  }
}

bool DumpOne(const std::string& path, unsigned char* pixels, int width, int height, int format) {
  platform::SafeFileWriter writer;
  if (!writer.Open(path)) {
    std::fprintf(stderr, "WindowDump - Failed to open file for window dump\n");
    return false;
  }
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  WriteBitmap(writer.File(), pixels, width, height, format);
  if (!writer.Commit()) {
    std::fprintf(stderr, "WindowDump - Failed to write the window dump\n");
    return false;
  }
  return true;
}

}  // namespace

bool WindowDump(const std::string& name, int width, int height, int format, bool stereo) {
  const char* extension = Extension(std::abs(format));
  if (!extension || width < 0 || height < 0) return false;
  // The cast makes the product a size_t, and the extra byte keeps the request above zero for an
  // empty window.
  std::unique_ptr<unsigned char[]> pixels(
      new (std::nothrow) unsigned char[static_cast<size_t>(width) * height * 4 + 1]);
  if (!pixels) {
    std::fprintf(stderr, "WindowDump - Failed to allocate memory for image\n");
    return false;
  }
  glFinish();
  // Row lengths or skips left by other drawing code would shift the rows, which WriteBitmap
  // expects tightly packed. A return before the pop would leave the caller's pack state changed.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  bool ok =
      DumpOne(DumpName(name, stereo ? "L_" : "", extension), pixels.get(), width, height, format);
  if (ok && stereo) {
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // The left eye came from whichever buffer was selected for reading; this switch is undone
    // below whether or not the dump worked.
    glReadBuffer(GL_BACK_RIGHT);
    ok = DumpOne(DumpName(name, "R_", extension), pixels.get(), width, height, format);
    glReadBuffer(static_cast<GLenum>(readBuffer));
  }
  glPopClientAttrib();
  // This step waits for both eyes, so their numbered names start from the same count. A dump under
  // a given name raises it too.
  if (ok) ++WindowDumpCounter;
  return ok;
}
