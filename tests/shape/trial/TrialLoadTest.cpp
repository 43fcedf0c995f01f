// Loading a trial into the scene object: names, time fields, units, the scene's vertical
// axis, marker positions, analog import, and the published sample trial.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "C3DTestFiles.h"
#include "TrialFixture.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

using namespace trial_test;

TEST(TrialLoad, AdoptsTheTrial) {
  TrialFolder dir;
  const std::string path = dir.File("walk01.c3d");
  ASSERT_TRUE(WriteTrial(path));
  shapeC3D trial;
  trial.SetModified(true);
  ASSERT_TRUE(trial.Load(path));
  EXPECT_TRUE(trial.IsLoaded());
  EXPECT_FALSE(trial.IsModified());
  EXPECT_FALSE(trial.loading);
  EXPECT_EQ(Str(trial.GetTypeName()), "c3d");
  EXPECT_EQ(trial.kind, kObjectTrial);
  EXPECT_FALSE(trial.rotationHandles);
  EXPECT_EQ(Str(trial.GetName()), "walk01");
  EXPECT_EQ(Str(trial.GetFileName()), path);
  EXPECT_EQ(trial.markerCount, 3);
  EXPECT_EQ(trial.GetFrameCount(), 10);
  EXPECT_EQ(trial.GetFirstFrame(), 0);
  EXPECT_EQ(trial.GetLastFrame(), 9);
  EXPECT_EQ(trial.data->firstFrame, 0);
  EXPECT_EQ(trial.data->lastFrame, 9);
  EXPECT_DOUBLE_EQ(trial.GetRate(), 50);
  EXPECT_DOUBLE_EQ(trial.GetFramePeriod(), 0.02);
  EXPECT_DOUBLE_EQ(trial.GetDuration(), 0.2);
  EXPECT_EQ(trial.cutLength, 10);
  EXPECT_EQ(Str(trial.GetInfo()),
            "Markers : 3 - Frames : 10 - duration :0.200 (s) - rate 50 (fps)");
  EXPECT_EQ(Str(trial.displaySettingsPath), dir.File("walk01.dlp"));

  // Names by pick number: markers 1 to 3, the object's name around them.
  EXPECT_EQ(Str(trial.GetName(1)), "A");
  EXPECT_EQ(Str(trial.GetName(3)), "C");
  EXPECT_EQ(Str(trial.GetName(0)), "walk01");
  EXPECT_EQ(Str(trial.GetName(4)), "walk01");
  EXPECT_EQ(Str(trial.GetName(100002)), "walk01");  // no body model

  // The box of every sample in metres (the origin only when a sample lies there): smallest A
  // at frame 0, 100 + 1, 2, 3 mm; largest C at frame 9, 300 + 90 + 1, 2, 3 mm.
  const float box[6] = {0.101f, 0.391f, 0.102f, 0.392f, 0.103f, 0.393f};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(trial.dataBounds[k], box[k], 1e-6) << k;

  // No links anywhere: every marker shown, cyan.
  EXPECT_EQ(trial.structure, nullptr);
  EXPECT_TRUE(trial.showOtherMarkers);
  for (int i = 0; i < 3; ++i) {
    const MarkerDisplay& m = trial.markers[i];
    EXPECT_EQ(std::make_tuple(m.red, m.green, m.blue), std::make_tuple(0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(m.size, 0.015f);
  }
}

// POINT:Y_SCREEN turns the scene so that the trial's vertical axis is up; the unit of the
// points scales the scene to metres.
TEST(TrialLoad, ScreenAxisAndUnits) {
  struct Case {
    std::string yScreen, unit;
    double angles[3];
    int axis;
    double scale;
  };
  const double q = M_PI / 2;
  const Case cases[] = {
      {"+Y", "mm", {q, 0, 0}, 1, 1000}, {"-y", "mm", {-q, 0, 0}, 1, 1000},
      {"+x", "cm", {0, q, 0}, 0, 100},  {"-X", "m", {0, -q, 0}, 0, 1},
      {"+Z", "dm", {0, 0, 0}, 2, 10},   {"", "inch", {0, 0, 0}, 2, 1000},
      {"+", "MM", {0, 0, 0}, 2, 1000},
  };
  TrialFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE("Y_SCREEN '" + c.yScreen + "', unit " + c.unit);
    const std::string path = dir.File("axis.c3d");
    ASSERT_TRUE(WriteTrial(path, {c.unit, c.yScreen}));
    shapeC3D trial;
    trial.verticalAxis = 0;  // every load decides it
    ASSERT_TRUE(trial.Load(path));
    EXPECT_EQ(trial.GetVerticalAxis(), c.axis);
    TMatrix4 expected;
    expected.SetEulerRotation(c.angles[0], c.angles[1], c.angles[2]);
    const TMatrix4& got = *trial.GetRotationMatrix();
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(got.m[k], expected.m[k], 1e-12) << k;
    EXPECT_EQ(trial.unitScale, c.scale);
    EXPECT_NEAR(trial.dataBounds[1], 391 / c.scale, 1e-6 * 391 / c.scale);
  }
}

TEST(TrialLoad, UnreadableFilesLeaveNoTrial) {
  TrialFolder dir;
  const std::string cases[] = {dir.File("absent.c3d"), dir.Write("junk.c3d", "not a C3D file"),
                               dir.Write("junk.bin", std::string("\0\1\2", 3))};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    wxLogNull quiet;
    shapeC3D trial;
    EXPECT_FALSE(trial.Load(path));
    EXPECT_EQ(trial.data, nullptr);
    EXPECT_FALSE(trial.IsLoaded());
    EXPECT_EQ(trial.markers, nullptr);
    EXPECT_EQ(trial.markerCount, 0);
    EXPECT_TRUE(trial.displaySettingsPath.empty());
  }
}

// Positions at the current frame, in metres; a missing sample stays recognisable as missing
// whatever the unit; with follow frozen the scene is relative to the followed marker.
TEST(TrialLoad, MarkerPositions) {
  TrialFolder dir;
  const std::string path = dir.File("walk.c3d");
  ASSERT_TRUE(WriteTrial(path, {"cm", ""}));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  double time = 3 * 0.02;
  trial.SetTime(time);
  trial.UpdatePosition();
  for (int p = 0; p < 3; ++p)
    for (int d = 0; d < 3; ++d)
      EXPECT_DOUBLE_EQ(trial.markers[p].position[d], Sample(p, 3, d) / 100) << p << d;

  // The trial's gaps marked -9999: B at frame 4.
  trial.data->invalidValue = -9999;
  const int rows = trial.data->GetDimension();
  for (int d = 0; d < 3; ++d) trial.data->points->Set(kGapMarker * rows + d, kGapFrame, -9999);
  trial.Rebuild(false);
  EXPECT_EQ(trial.invalidValue, -9999);
  time = kGapFrame * 0.02;
  trial.SetTime(time);
  trial.followMarker = 2;
  trial.followFrozen = true;
  trial.UpdatePosition();
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(trial.markers[kGapMarker].position[d], -9999) << d;
    EXPECT_DOUBLE_EQ(trial.followPoint.x, Sample(2, kGapFrame, 0) / 100);
    EXPECT_NEAR(trial.markers[0].position[d],
                (Sample(0, kGapFrame, d) - Sample(2, kGapFrame, d)) / 100, 1e-12);
    EXPECT_EQ(trial.markers[2].position[d], 0);
  }
  // Following a missing marker keeps the last follow point.
  trial.followMarker = kGapMarker;
  trial.UpdatePosition();
  EXPECT_DOUBLE_EQ(trial.followPoint.x, Sample(2, kGapFrame, 0) / 100);
  trial.followMarker = -1;
  trial.UpdatePosition();
  EXPECT_EQ(trial.followPoint.x, 0);
  EXPECT_DOUBLE_EQ(trial.markers[0].position[0], Sample(0, kGapFrame, 0) / 100);
}

// An EMG file of 2000 samples at 1000 Hz becomes a one-point trial of 2000 frames.
TEST(TrialImport, AnalogFileAsTrial) {
  TrialFolder dir;
  std::string emg(1024, '\0');
  auto put = [&](size_t at, int16_t v) {
    emg[at] = char(v & 0xFF);
    emg[at + 1] = char((v >> 8) & 0xFF);
  };
  put(4, 1);  // end 2.001 s: 2000 samples at 1000 Hz
  put(6, 2);
  put(8, 1);  // one channel
  put(10, 1000);
  for (int s = 0; s < 2000; ++s) emg += std::string("\x01\x00", 2);
  const std::string path = dir.Write("run.emg", emg);

  shapeC3D trial;
  trial.SetModified(true);
  ASSERT_TRUE(trial.Import(path));
  EXPECT_TRUE(trial.IsLoaded());
  EXPECT_FALSE(trial.IsModified());
  EXPECT_EQ(trial.markerCount, 1);
  EXPECT_EQ(trial.GetFrameCount(), 2000);
  EXPECT_DOUBLE_EQ(trial.GetRate(), 1000);
  EXPECT_DOUBLE_EQ(trial.GetDuration(), 2.0);
  EXPECT_EQ(trial.GetLastFrame(), 1999);
  EXPECT_EQ(Str(trial.GetName()), "run");
  EXPECT_EQ(Str(trial.GetFileName()), path);
  // The trial has no file of its own: no settings file either, and saving it in place fails.
  EXPECT_TRUE(trial.displaySettingsPath.empty());
  EXPECT_FALSE(trial.Save());

  LogCapture log;
  const std::string absent = dir.File("absent.emg");
  EXPECT_FALSE(trial.Import(absent));
  EXPECT_EQ(trial.data, nullptr);
  EXPECT_FALSE(trial.IsLoaded());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].level, wxLOG_Error);
  EXPECT_EQ(log.lines[0].function, "shapeC3D::Import");
  EXPECT_EQ(log.lines[0].text, "Unable to load analog data : " + absent);
}

TEST(TrialLoad, PublishedSample) {
  const std::filesystem::path original =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(original)) GTEST_SKIP() << "no sample data at " << original;
  TrialFolder dir;
  const std::string path = dir.File("Eb015pi.c3d");
  std::filesystem::copy_file(original, path);
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  EXPECT_EQ(trial.markerCount, 26);
  EXPECT_EQ(trial.GetFrameCount(), 450);
  EXPECT_EQ(Str(trial.GetInfo()),
            "Markers : 26 - Frames : 450 - duration :9.000 (s) - rate 50 (fps)");
  EXPECT_EQ(trial.unitScale, 1000);
  EXPECT_EQ(trial.GetVerticalAxis(), 2);
  EXPECT_EQ(trial.plateCount, 2);
  EXPECT_EQ(Str(trial.GetName(1)), "RFT1");
  trial.UpdatePosition();
  const double expected[3] = {0.2485833, 0.2268333, 0.0374167};
  for (int d = 0; d < 3; ++d) EXPECT_NEAR(trial.markers[0].position[d], expected[d], 5e-7) << d;
}

// Plate records take the application's drawing defaults when the object is made, and keep
// their settings across loads.
TEST(TrialLoad, PlateRecords) {
  TrialSettings& settings = CurrentTrialSettings();
  const TrialSettings saved = settings;
  settings.plateColour[1] = 0.5f;
  settings.reactionColour[3] = 0.25f;
  settings.reactionScale = 900;
  shapeC3D trial;
  settings = saved;
  for (const ForcePlateDisplay& plate : trial.plates) {
    EXPECT_FLOAT_EQ(plate.plateColour[0], 0.4f);
    EXPECT_FLOAT_EQ(plate.plateColour[1], 0.5f);
    EXPECT_FLOAT_EQ(plate.reactionColour[3], 0.25f);
    EXPECT_FLOAT_EQ(plate.reactionScale, 900);
  }
  trial.plates[3].showAxes = true;
  TrialFolder dir;
  ASSERT_TRUE(WriteTrial(dir.File("walk.c3d")));
  ASSERT_TRUE(trial.Load(dir.File("walk.c3d")));
  trial.Clear();
  EXPECT_TRUE(trial.plates[3].showAxes);
  EXPECT_FLOAT_EQ(trial.plates[3].reactionScale, 900);
}

// The window shows every note of a read, though the trial's error text keeps only 200
// characters: parameters of five group numbers that no group record declares give five notes.
TEST(TrialLoad, TheMessageNamesEveryNoteOfTheRead) {
  c3d::C3DHeader h;
  h.pointCount = 1;
  h.firstFrame = 1;
  h.lastFrame = 2;
  h.scale = -1.0f;
  h.frameRate = 50.0f;
  c3d::C3DRecordWriter r;
  r.Group(1, "POINT");
  r.Int16(1, "USED", 1, true);
  const int groups[] = {11, 12, 13, 14, 15};
  for (int g : groups) r.Int16(g, "KEPT", g, false);
  std::vector<uint8_t> frames;
  for (int f = 0; f < 2; ++f) {
    uint8_t x[4];
    c3d::EncodeF32(x, 1.0f + float(f));
    frames.insert(frames.end(), x, x + 4);
    frames.insert(frames.end(), 12, 0);
  }
  TrialFolder dir;
  const std::string path = dir.File("notes.c3d");
  c3dtest::WriteBytes(path, c3dtest::MakeFile(h, r, frames));
  shapeC3D trial;
  ASSERT_TRUE(trial.Load(path));
  const std::string message = Str(trial.loadMessage);
  EXPECT_EQ(message.rfind("notes.c3d: ", 0), 0u) << message;
  for (int g : groups) {
    const std::string note = "KEPT of group " + std::to_string(g);
    EXPECT_NE(message.find(note), std::string::npos) << note << " not in: " << message;
  }
  EXPECT_LT(strlen(trial.data->GetErrorText()), sizeof trial.data->errorText);
}
