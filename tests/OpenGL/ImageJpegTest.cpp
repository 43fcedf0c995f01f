// A picture turned into a JPEG copy: what is written, and that nothing is when the source is
// missing or not a picture.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdio>
#include <fstream>

#include "OpenGL/ImageJpeg.h"

namespace {

TEST(ConvertImageToJpeg, WritesAJpegOfTheSourceAndNothingForABadSource) {
  wxInitAllImageHandlers();
  const wxString folder = wxFileName::CreateTempFileName("jpegtest");
  wxRemoveFile(folder);
  ASSERT_TRUE(wxMkdir(folder));
  const wxString png = folder + "/skin.png", jpeg = folder + "/skin.jpg";

  // A 16 x 8 picture, left half red and right half blue.
  wxImage picture(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) picture.SetRGB(x, y, x < 8 ? 255 : 0, 0, x < 8 ? 0 : 255);
  ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));

  ASSERT_TRUE(ConvertImageToJpeg(png, jpeg));
  wxImage back;
  ASSERT_TRUE(back.LoadFile(jpeg, wxBITMAP_TYPE_JPEG)) << "the copy is a JPEG file";
  EXPECT_EQ(back.GetWidth(), 16);
  EXPECT_EQ(back.GetHeight(), 8);
  EXPECT_GT(back.GetRed(2, 4), 200);  // lossy, but the halves stay apart
  EXPECT_LT(back.GetBlue(2, 4), 60);
  EXPECT_GT(back.GetBlue(13, 4), 200);
  EXPECT_LT(back.GetRed(13, 4), 60);

  // A missing source and a file that is no picture: false, and no file written or replaced.
  const wxString other = folder + "/other.jpg";
  EXPECT_FALSE(ConvertImageToJpeg(folder + "/missing.png", other));
  EXPECT_FALSE(wxFileName::FileExists(other));
  const wxString text = folder + "/notes.png";
  std::ofstream(text.ToStdString()) << "not a picture\n";
  const wxULongLong before = wxFileName::GetSize(jpeg);
  EXPECT_FALSE(ConvertImageToJpeg(text, jpeg));
  EXPECT_EQ(wxFileName::GetSize(jpeg), before) << "a good copy is not replaced";

  for (const wxString& f : {png, jpeg, text}) wxRemoveFile(f);
  wxRmdir(folder);
}

}  // namespace
