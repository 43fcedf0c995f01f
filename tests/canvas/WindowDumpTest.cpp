// Window dumps byte by byte: a 5 x 3 picture of distinct pixels drawn into the test context's back
// buffer, dumped with every format code and both signs, compared with the layouts written out
// here by hand (headers as literal bytes, the TIFF directory as the hex texts of its format) over
// the pixels glReadPixels gives; wx's readers as a second opinion; run-length packets, EPS lines,
// numbered names, refused codes, unwritable folders and stereo pairs.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../C3DFile/ScratchFolder.h"
#include "GLTestContext.h"
#include "canvas/WindowDump.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int kW = 5, kH = 3;

// Bytes from hex digits; blanks only group them for reading.
Bytes Hex(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  Bytes out;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

class WindowDumpTest : public gltest::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // Distinct pixels; (x, y) from the bottom-left corner as GL counts them.
    Bytes drawn;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        Append(drawn, {static_cast<unsigned char>(10 + 40 * y + 7 * x),
                       static_cast<unsigned char>(50 + 60 * y + 3 * x),
                       static_cast<unsigned char>(250 - 70 * y - 11 * x),
                       static_cast<unsigned char>(255 - 10 * y - x)});
    glDisable(GL_DITHER);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2f(-1, -1);  // window (0, 0): the fixture's matrices are the identity
    glDrawPixels(kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    pixels_.resize(kW * kH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    ASSERT_EQ(pixels_, drawn) << "the test context keeps what was drawn";
  }

  const unsigned char* Pixel(int x, int y) const { return &pixels_[(y * kW + x) * 4]; }

  // The pixel bytes in the order given: rows bottom first or top first, each pixel's bytes by
  // layout ("BGR", "BGRA", "RGB", "G" for grey), rows padded to a multiple of pad bytes.
  Bytes Body(bool topFirst, const std::string& layout, int pad = 1) const {
    Bytes out;
    for (int r = 0; r < kH; ++r) {
      const int y = topFirst ? kH - 1 - r : r;
      size_t rowStart = out.size();
      for (int x = 0; x < kW; ++x) {
        const unsigned char* p = Pixel(x, y);
        for (char c : layout) {
          if (c == 'R') out.push_back(p[0]);
          if (c == 'G' && layout.size() > 1) out.push_back(p[1]);
          if (c == 'G' && layout.size() == 1) out.push_back((p[0] + p[1] + p[2]) / 3);
          if (c == 'B') out.push_back(p[2]);
          if (c == 'A') out.push_back(p[3]);
        }
      }
      while ((out.size() - rowStart) % pad) out.push_back(0);
    }
    return out;
  }

  // TGA run-length rows of distinct pixels: one raw packet of five per row.
  Bytes RleBody(bool topFirst, const std::string& layout) const {
    const Bytes plain = Body(topFirst, layout);
    const size_t rowBytes = plain.size() / kH;
    Bytes out;
    for (int r = 0; r < kH; ++r) {
      out.push_back(kW - 1);
      out.insert(out.end(), plain.begin() + r * rowBytes, plain.begin() + (r + 1) * rowBytes);
    }
    return out;
  }

  // EPS hex lines: a line feed once the digits on a line reach the width (5) or pass 71.
  Bytes EpsBody(bool topFirst, bool colour) const {
    const Bytes values = Body(topFirst, colour ? "RGB" : "G");
    std::string text;
    int onLine = 0;
    const size_t perPixel = colour ? 3 : 1;
    for (size_t i = 0; i < values.size(); ++i) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", values[i]);
      text += hex;
      onLine += 2;
      if ((i + 1) % perPixel == 0 && (onLine > 71 || onLine >= kW)) {
        text += '\n';
        onLine = 0;
      }
    }
    return Text(text);
  }

  Bytes Expected(int format) const {
    const bool top = format < 0;
    Bytes out;
    switch (format < 0 ? -format : format) {
      case 1:
        out = Hex("000002 000000000000000000 0500 0300 18 00");
        Append(out, Body(top, "BGR"));
        break;
      case 11:
        out = Hex("000002 000000000000000000 0500 0300 20 08");
        Append(out, Body(top, "BGRA"));
        break;
      case 12:
        out = Hex("00000a 000000000000000000 0500 0300 18 00");
        Append(out, RleBody(top, "BGR"));
        break;
      case 13:
        out = Hex("00000a 000000000000000000 0500 0300 20 08");
        Append(out, RleBody(top, "BGRA"));
        break;
      case 2:
        out = Text("P6\n5 3\n255\n");
        Append(out, Body(top, "RGB"));
        break;
      case 3:
        out = Hex("01da 00 01 0003 0005 0003 000300000000000000ff00000000");
        Append(out, Text("WindowDump image"));
        Append(out, Hex("0000000000000000"));
        Append(out, Body(top, "RGB"));
        break;
      case 4:
        out = Body(top, "G");
        break;
      case 8:
        out = Body(top, "RGB");
        break;
      case 5:
        out = Hex("4d4d 002a 00000035");  // the directory at 3n + 8 = 53
        Append(out, Body(top, "RGB"));
        Append(out, Hex("000e"
                        "0100000300000001 00050000"
                        "0101000300000001 00030000"
                        "0102000300000003 000000e3"
                        "010300030000000100010000"
                        "010600030000000100020000"
                        "011100040000000100000008"
                        "011200030000000100010000"
                        "011500030000000100030000"
                        "0116000300000001 00030000"
                        "0117000400000001 0000002d"
                        "0118000300000003 000000e9"
                        "0119000300000003 000000ef"
                        "011c00030000000100010000"
                        "0153000300000003 000000f5"
                        "00000000"
                        "000800080008 000000000000 00ff00ff00ff 000100010001"));
        break;
      case 6:
      case 7: {
        const bool colour = (format < 0 ? -format : format) == 6;
        out = Text(std::string("%!PS-Adobe-3.0 EPSF-3.0\n"
                               "%%Creator: Varodyn window dump\n"
                               "%%BoundingBox: 0 0 5 3\n"
                               "%%LanguageLevel: 2\n"
                               "%%Pages: 1\n"
                               "%%DocumentData: Clean7Bit\n"
                               "5 3 scale\n"
                               "5 3 8 [5 0 0 -3 0 3]\n") +
                   (colour ? "{currentfile 3 5 mul string readhexstring pop} bind\n"
                             "false 3 colorimage\n"
                           : "{currentfile 5 string readhexstring pop} bind\n"
                             "false 1 colorimage\n"));
        Append(out, EpsBody(top, colour));
        Append(out, Text("\n%%EOF\n"));
        break;
      }
      case 9:
        // Rows of 15 bytes padded to 16: image 48 bytes, file 102.
        out =
            Hex("424d 66000000 00000000 36000000 28000000 05000000 03000000 0100 1800"
                "00000000 30000000 01000000 01000000 00000000 00000000");
        Append(out, Body(top, "BGR", 4));
        break;
    }
    return out;
  }

  Bytes pixels_;
};

}  // namespace

TEST_F(WindowDumpTest, EveryCodeAndSignWritesItsLayoutAndWxReadsTheImageFormats) {
  c3d_test::ScratchFolder dir;
  const struct {
    int code;
    const char* extension;
  } codes[] = {{1, "tga"}, {11, "tga"}, {12, "tga"}, {13, "tga"}, {2, "ppm"}, {3, "rgb"},
               {4, "raw"}, {8, "raw"},  {5, "tif"},  {6, "eps"},  {7, "eps"}, {9, "bmp"}};
  for (const auto& c : codes) {
    for (int format : {c.code, -c.code}) {
      SCOPED_TRACE(testing::Message() << "format " << format);
      const std::string name = dir.File("dump");
      const unsigned before = WindowDumpCounter;
      ASSERT_TRUE(WindowDump(name, kW, kH, format, false));
      EXPECT_EQ(WindowDumpCounter, before + 1);
      const Bytes written = ReadFile(name + "." + c.extension);
      const Bytes expected = Expected(format);
      EXPECT_EQ(written.size(), expected.size());
      EXPECT_TRUE(written == expected) << "the bytes differ from the layout";
      if (c.code == 5) {
        EXPECT_EQ(written.size(), 3u * kW * kH + 206);
      }
    }
  }

  // wx's readers, on the codes whose header describes their row order: the first pixel of the
  // image is the top-left one of the picture.
  const unsigned char* topLeft = Pixel(0, kH - 1);
  const unsigned char* bottomRight = Pixel(kW - 1, 0);
  for (const auto& [format, extension] :
       {std::pair<int, const char*>{-5, "tif"}, {1, "tga"}, {-2, "ppm"}, {9, "bmp"}}) {
    SCOPED_TRACE(extension);
    const std::string file = dir.File("read") + "." + extension;
    ASSERT_TRUE(WindowDump(dir.File("read"), kW, kH, format, false));
    wxImage image(file);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), kW);
    EXPECT_EQ(image.GetHeight(), kH);
    EXPECT_EQ(image.GetRed(0, 0), topLeft[0]);
    EXPECT_EQ(image.GetGreen(0, 0), topLeft[1]);
    EXPECT_EQ(image.GetBlue(0, 0), topLeft[2]);
    EXPECT_EQ(image.GetRed(kW - 1, kH - 1), bottomRight[0]);
    EXPECT_EQ(image.GetBlue(kW - 1, kH - 1), bottomRight[2]);
  }
}

TEST(WriteBitmap, RunLengthPacketsAndEpsLineBreaks) {
  const auto write = [](const Bytes& rgba, int w, int format) {
    std::FILE* f = std::tmpfile();
    WriteBitmap(f, rgba.data(), w, 1, format);
    const long size = std::ftell(f);
    std::rewind(f);
    Bytes out(size);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
  };
  const auto pixels = [](const std::string& letters) {
    Bytes out;
    for (char c : letters) Append(out, {static_cast<unsigned char>(c), 2, 3, 4});
    return out;
  };
  const Bytes header24 = Hex("00000a 000000000000000000");

  // 200 equal pixels: runs of 128 and 72.
  Bytes same;
  for (int i = 0; i < 200; ++i) Append(same, {9, 8, 7, 6});
  Bytes got = write(same, 200, 12);
  ASSERT_EQ(got.size(), 18u + 8);
  EXPECT_EQ(Bytes(got.begin() + 18, got.end()), Hex("ff 070809 c7 070809"));

  // A raw packet ends where a repeated pair starts the next run.
  got = write(pixels("ABCCD"), 5, 12);
  EXPECT_EQ(Bytes(got.begin() + 18, got.end()), Hex("01 030241 030242 81 030243 00 030244"));
  got = write(pixels("ABCCD"), 5, 13);
  EXPECT_EQ(Bytes(got.begin() + 18, got.end()),
            Hex("01 03024104 03024204 81 03024304 00 03024404"));
  // Pixels equal in colour but not in alpha are not a run, even at 24 bits.
  Bytes alpha = {1, 2, 3, 4, 1, 2, 3, 5};
  got = write(alpha, 2, 12);
  EXPECT_EQ(Bytes(got.begin() + 18, got.end()), Hex("01 030201 030201"));
  // 130 distinct pixels: raw packets of 128 and 2.
  Bytes distinct;
  for (int i = 0; i < 130; ++i) Append(distinct, {static_cast<unsigned char>(i), 0, 0, 0});
  got = write(distinct, 130, 12);
  ASSERT_EQ(got.size(), 18u + 1 + 128 * 3 + 1 + 2 * 3);
  EXPECT_EQ(got[18], 127);
  EXPECT_EQ(got[18 + 1 + 128 * 3], 1);
  EXPECT_EQ(std::vector<unsigned char>(header24.begin(), header24.end()),
            Bytes(got.begin(), got.begin() + 12));

  // EPS of width 10: two colour pixels (12 hex digits) reach the width, then a line feed.
  Bytes ten;
  for (int i = 0; i < 10; ++i) Append(ten, {static_cast<unsigned char>(16 * i), 0xab, 0x01, 0});
  got = write(ten, 10, 6);
  const std::string text(got.begin(), got.end());
  const std::string body = text.substr(text.find("colorimage\n") + 11);
  EXPECT_EQ(body,
            "00ab0110ab01\n20ab0130ab01\n40ab0150ab01\n60ab0170ab01\n80ab0190ab01\n"
            "\n%%EOF\n");
}

TEST_F(WindowDumpTest, NumberedNamesRefusedCodesUnwritableFoldersAndStereoPairs) {
  c3d_test::ScratchFolder dir;
  const fs::path previous = fs::current_path();
  fs::current_path(fs::path(dir.Path()));
  std::ofstream(dir.File("0000.tga")) << "x";
  std::ofstream(dir.File("0001.tga")) << "x";
  WindowDumpCounter = 0;
  EXPECT_TRUE(WindowDump("", kW, kH, 1, false));
  EXPECT_EQ(ReadFile(dir.File("0002.tga")), Expected(1));
  EXPECT_EQ(WindowDumpCounter, 3u);
  EXPECT_EQ(ReadFile(dir.File("0000.tga")), Text("x")) << "an existing dump is never overwritten";

  const auto entries = [&] {
    return std::distance(fs::directory_iterator(fs::path(dir.Path())), fs::directory_iterator());
  };
  for (int format : {0, 10, 14, -20, 100}) {
    EXPECT_FALSE(WindowDump("refused", kW, kH, format, false)) << format;
    EXPECT_FALSE(WindowDump("", kW, kH, format, false)) << format;
  }
  EXPECT_EQ(entries(), 3) << "a refused code writes nothing";
  EXPECT_EQ(WindowDumpCounter, 3u);
  fs::current_path(previous);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(WindowDump(dir.File("missing-folder/dump"), kW, kH, 2, false));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WindowDump - Failed to open file for window dump\n");
  EXPECT_EQ(WindowDumpCounter, 3u);

  // A stereo pair: both eyes beside each other in the named folder, the read buffer as before.
  GLint readBuffer = 0, after = 0;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  EXPECT_TRUE(WindowDump(dir.File("pair"), kW, kH, -2, true));
  glGetIntegerv(GL_READ_BUFFER, &after);
  while (glGetError() != GL_NO_ERROR) {
  }  // this context has no right buffer to read
  EXPECT_EQ(after, readBuffer);
  EXPECT_EQ(ReadFile(dir.File("L_pair.ppm")), Expected(-2));
  EXPECT_EQ(ReadFile(dir.File("R_pair.ppm")), Expected(-2));
  EXPECT_EQ(WindowDumpCounter, 4u);
}
