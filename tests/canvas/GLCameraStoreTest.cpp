// The camera under configuration keys, as text on both kinds of stream and as a data record.
#include <unistd.h>
#include <wx/datstrm.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "ConfigFile.h"

using namespace cameratest;
using canvastest::ConfigFile;

namespace {

// The text form of a camera set up by Prepare, written out by hand.
const char* const kText =
    "1\t-5\t2\n"
    "0.5\t0\t0.25\n"
    "0\t30\n"
    "-12.5\t7.25\t-40\t30\n"
    "0\n"
    "1\t0\n";

void Prepare(wxGLCamera& camera) {
  std::istringstream in(kText);
  camera.ReadText(in);
}

std::string TextOf(wxGLCamera& camera) {
  std::ostringstream out;
  camera.WriteText(out);
  return out.str();
}

}  // namespace

TEST_F(CameraTest, TextFormIsSixTabSeparatedLinesAndReadsBackUnchanged) {
  Prepare(camera);
  EXPECT_EQ(TextOf(camera), kText);  // zfar 30 stays 30: no drift over round trips
  ExpectEye(camera, 1, -5, 2);
  EXPECT_FALSE(camera.IsPerspective());
  EXPECT_FALSE(camera.IsOrbital());
  EXPECT_EQ(camera.GetLens(), 30);
  EXPECT_EQ(camera.GetNegZfar(), -30);
  // The projection is loaded from what was read (orthographic now).
  EXPECT_EQ(GetMatrix(GL_PROJECTION_MATRIX)[15], 1);

  wxGLCamera second;
  std::istringstream in(TextOf(camera));
  second.ReadText(in);
  EXPECT_EQ(TextOf(second), kText);
}

TEST_F(CameraTest, ShortTextLeavesTheCameraAsItWas) {
  Prepare(camera);
  std::istringstream in("9\t9\t9\n9\t9\t9\n1\t");
  camera.ReadText(in);
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(TextOf(camera), kText);
}

TEST_F(CameraTest, WxTextStreamRoundTripGivesTheSameTextUnderAnyLocale) {
  Prepare(camera);
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // Under a decimal-comma locale "%g" would write "-12,5"; the text must not change.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  wxString text;
  {
    wxStringOutputStream out(&text);
    wxTextOutputStream textOut(out, wxEOL_UNIX);
    camera.WriteTextStream(textOut);
  }
  EXPECT_EQ(text, kText);
  wxGLCamera second;
  {
    wxStringInputStream in(text);
    wxTextInputStream textIn(in, " \t");
    second.ReadTextStream(textIn);
  }
  EXPECT_EQ(TextOf(second), kText);
  // A short text changes nothing.
  {
    wxStringInputStream in("1 2 3");
    wxTextInputStream textIn(in, " \t");
    second.ReadTextStream(textIn);
  }
  EXPECT_EQ(TextOf(second), kText);
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) std::fprintf(stderr, "de_DE.UTF-8 absent: the wx text stream ran in the C locale\n");
}

TEST_F(CameraTest, DataRecordRoundTripGivesTheSameBytes) {
  Prepare(camera);
  auto bytesOf = [](wxGLCamera& c) {
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    EXPECT_TRUE(c.WriteData(&data));
    std::vector<char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
  };
  const std::vector<char> bytes = bytesOf(camera);
  // Eleven doubles in the stream's default extended precision (10 bytes each), four flags.
  // Eleven doubles in the stream's default extended precision (10 bytes each), four flags.
  EXPECT_EQ(bytes.size(), 11 * 10 + 4 * 4u);
  {
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    data.UseBasicPrecisions();  // the stream's setting is followed: 8-byte doubles
    EXPECT_TRUE(camera.WriteData(&data));
    EXPECT_EQ(out.GetSize(), 11 * 8 + 4 * 4u);
  }
  {
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    data.UseBasicPrecisions();  // the stream's setting is followed: 8-byte doubles
    EXPECT_TRUE(camera.WriteData(&data));
    EXPECT_EQ(out.GetSize(), 11 * 8 + 4 * 4u);
  }

  wxGLCamera second;
  {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream data(in);
    EXPECT_TRUE(second.ReadData(&data));
  }
  EXPECT_EQ(TextOf(second), kText);
  EXPECT_EQ(bytesOf(second), bytes);

  // A record cut short is refused and changes nothing.
  wxGLCamera third;
  const std::string before = TextOf(third);
  {
    wxMemoryInputStream in(bytes.data(), 50);
    wxDataInputStream data(in);
    EXPECT_FALSE(third.ReadData(&data));
  }
  EXPECT_EQ(TextOf(third), before);
}

TEST_F(CameraTest, DataRecordRefusesMissingAndFailedStreams) {
  EXPECT_FALSE(camera.WriteData(nullptr));
  EXPECT_FALSE(camera.ReadData(nullptr));
  {
    wxLogNull quiet;
    wxFileOutputStream out("/nonexistent-folder/camera.bin");
    wxDataOutputStream data(out);
    EXPECT_FALSE(camera.WriteData(&data));
  }
  {
    wxMemoryInputStream in("", 0);
    in.GetC();  // reading past the end puts the stream in its end-of-file state
    wxDataInputStream data(in);
    EXPECT_FALSE(camera.ReadData(&data));
  }
}

TEST_F(CameraTest, ConfigurationKeysRoundTripUnderAPrefix) {
  ConfigFile file;
  Prepare(camera);
  // Stored with "." and read back the same under a decimal-comma locale, where there is one.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  {
    auto config = file.Open();
    camera.SaveConfig(config.get(), "/Views/One");
    config->Flush();
  }
  auto config = file.Open();
  const wxString base = "/Views/One/Camera/";
  for (const char* key :
       {"Eye_0", "Eye_1", "Eye_2", "Center_0", "Center_1", "Center_2", "Perpective", "Lens", "cmin",
        "cmax", "znear", "zfar", "Orbital", "ShowCam", "ShowField"}) {
    EXPECT_TRUE(config->HasEntry(base + key)) << key;
  }
  EXPECT_EQ(config->Read(base + "cmin", wxString()), "-12.5");

  wxGLCamera loaded;
  loaded.LoadConfig(config.get(), "/Views/One");
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(TextOf(loaded), kText);
}

TEST_F(CameraTest, LoadConfigKeepsWhatIsMissingAndReadsTheFlagOnlyUnderItsOwnKey) {
  ConfigFile file;
  auto config = file.Open();
  config->Write("/P/Camera/Perspective", false);  // not the key the camera uses
  config->Write("/P/Camera/Lens", wxString("20"));
  config->Write("/P/Camera/cmax", wxString("not a number"));
  camera.LoadConfig(config.get(), "/P");
  EXPECT_TRUE(camera.IsPerspective());
  EXPECT_EQ(camera.GetLens(), 20);
  const Fields f = FieldsOf(camera);
  EXPECT_EQ(f.cmax, 10);
  EXPECT_EQ(f.eye[1], -5);
  EXPECT_EQ(f.zfar, 30);

  config->Write("/P/Camera/Perpective", false);
  camera.LoadConfig(config.get(), "/P");
  EXPECT_FALSE(camera.IsPerspective());
}

TEST_F(CameraTest, LoadConfigWithoutAConfigurationStillUpdatesTheView) {
  TVector3D direction(0, 1, 0);
  camera.ZoomTowards(direction, 0);  // latches zoom steps
  LoadSentinels();
  camera.LoadConfig(nullptr, "/P");
  EXPECT_NE(GetMatrix(GL_PROJECTION_MATRIX), Sentinel());  // the projection was loaded
  direction.Set(0, 1, 0);
  camera.ZoomTowards(direction, 1);  // moves again: the zoom step is back to 1
  ExpectEye(camera, 0, -4, 0);
  camera.SaveConfig(nullptr, "/P");  // nothing to do, no crash
}
