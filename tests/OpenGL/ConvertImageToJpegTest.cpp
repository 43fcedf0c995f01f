// Texture images to JPEG: a missing source creates nothing; a PNG becomes a JPEG wx reads back.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/log.h>

#include <filesystem>

#include "OpenGL/ConvertImageToJpeg.h"

namespace fs = std::filesystem;

// All three conversions aim at the same target path in a fresh directory. The two that must fail
// run first, so a target found after either of them can only have come from a failed conversion.
TEST(ConvertImageToJpeg, MissingSourceCreatesNothingAndAPngBecomesAJpeg) {
  wxInitAllImageHandlers();
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char templ[] = "/tmp/varodyn-jpeg-XXXXXX";
  const fs::path dir = mkdtemp(templ);
  const wxString png = (dir / "texture.png").string();
  const wxString jpeg = (dir / "texture.jpg").string();

  EXPECT_FALSE(ConvertImageToJpeg((dir / "missing.png").string(), jpeg));
  EXPECT_FALSE(fs::exists(dir / "texture.jpg"));

  {
    wxLogNull quiet;  // wx names the file it cannot read
    fs::path text = dir / "not-an-image.png";
    FILE* f = fopen(text.c_str(), "w");
    fputs("not an image\n", f);
    fclose(f);
    EXPECT_FALSE(ConvertImageToJpeg(text.string(), jpeg));
    EXPECT_FALSE(fs::exists(dir / "texture.jpg"));
  }

  wxImage image(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) image.SetRGB(x, y, x < 8 ? 200 : 20, 100, x < 8 ? 20 : 200);
  ASSERT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(ConvertImageToJpeg(png, jpeg));
  wxImage back;
  ASSERT_TRUE(back.LoadFile(jpeg, wxBITMAP_TYPE_JPEG)) << "the file is a JPEG";
  EXPECT_EQ(back.GetSize(), wxSize(16, 8));
  // Columns 2 and 13 lie well away from the colour edge at x = 8, where JPEG blurs the most; the
  // tolerance of 12 covers the rest of the loss.
  EXPECT_NEAR(back.GetRed(2, 4), 200, 12);
  EXPECT_NEAR(back.GetBlue(13, 4), 200, 12);
  fs::remove_all(dir);
}
