/*
 * Checks the trial object as a whole: its defaults, what Clear resets, the figures derived from
 * matrix shape and rates, and the storage of movies, groups and subject marker sets. Most tests
 * write public fields directly to reach a state and then read it back through the getters. The
 * point matrix holds one block of `dimension` rows per point and one column per frame, so
 * dimension and row count have to agree. Clear also touches c3dReaderState, which lives outside
 * the trial and is therefore shared between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "C3DFile/C3DData.h"

namespace {

// A trial with `count` points of the given dimension over `frames` frames and point labels
// P1, P2, ...
void GivePoints(TC3DData& t, int count, int frames, int dimension = 3) {
  t.dimension = dimension;
  // The row count is count times dimension: two points of dimension 5 give 10 rows. The getters
  // divide by the same dimension to get the point count back.
  t.points = new Matrix2D(count * dimension, frames);
  t.pointLabels = TC3DData::CreateLabelList(count, "P");
}

}  // namespace

TEST(C3DData, NewTrialDefaults) {
  TC3DData t;
  EXPECT_EQ(t.GetDimension(), 3);
  EXPECT_FALSE(t.HasPoints());
  EXPECT_EQ(t.GetNumPoints(), 0);
  EXPECT_EQ(t.GetPointCount(), 0);
  EXPECT_EQ(t.GetFrameCount(), 0);
  EXPECT_EQ(t.GetPointRowCount(), 0);
  EXPECT_EQ(t.GetChannelCount(), 0);
  EXPECT_EQ(t.GetPointRate(), 0.0f);
  EXPECT_EQ(t.GetAnalogRate(), 0.0f);
  EXPECT_EQ(t.GetPointPeriod(), 0.0f);
  EXPECT_EQ(t.GetAnalogPeriod(), 0.0f);
  EXPECT_EQ(t.GetAnalogRatio(), 1.0f);
  EXPECT_EQ(t.GetAnalogType(5), -1);
  EXPECT_EQ(t.GetUnitScale(0), 1000.0);
  EXPECT_EQ(t.GetName(), nullptr);
  EXPECT_STREQ(t.GetErrorText(), "");
  EXPECT_FALSE(t.IsModified());
  EXPECT_FALSE(t.moviesModified);
  EXPECT_EQ(t.processor, 1);
  EXPECT_TRUE(t.analogSigned);
  EXPECT_EQ(t.analogBits, 12);
  EXPECT_EQ(t.labelWidth, 32);
  EXPECT_EQ(t.descriptionWidth, 64);
  EXPECT_EQ(t.unitWidth, 32);
  EXPECT_EQ(t.scalarWidth, 32);
  EXPECT_EQ(t.subjectNameWidth, 32);
  // Channel settings have 128 slots and force plates 64; reading the last slot shows that the
  // defaults reach the end of the arrays.
  EXPECT_EQ(t.analogScale[127], 1.0f);
  EXPECT_EQ(t.analogGain[0], 1.0f);
  EXPECT_EQ(t.analogOffset[64], 0.0f);
  EXPECT_EQ(t.plateCount, 0);
  EXPECT_EQ(t.plates[63].calIndex, -1);
  EXPECT_EQ(t.groupCount, 0);
}

// Everything a reader fills goes; what describes the layout or the editing state stays.
TEST(C3DData, ClearFreesTheDataAndKeepsTheLayout) {
  // Each field below gets a value that differs from its default, since a reset could not be seen
  // otherwise.
  TC3DData t;
  GivePoints(t, 2, 5, 4);
  t.analog = new Matrix2D(6, 50);
  t.path = owned_text::NewText("/data/walk.c3d");
  t.SetName("walk");
  t.SetDfnModel("model.kv3");
  t.dfnPreScript = owned_text::NewText("pre");
  t.AddGroup("POINT", -1, false);
  t.AddMovie("walk.avi", 0.5f);
  t.AddAngle("P1", "deg", nullptr);
  t.events = TC3DData::CreateLabelList(2, "E");
  t.CreateDefaultEventContexts();
  // These arrays are handed over to the trial, which is why the test never deletes them.
  t.eventTimes = new double[2]{0.1, 0.2};
  t.eventTimeCount = 2;
  t.eventIconIds = new int[1]{4};
  t.eventIconIdCount = 1;
  t.eventGenericFlags = new char[1]{1};
  t.eventGenericFlagCount = 1;
  t.plateCount = 2;
  t.plates[0].type = 4;
  t.plates[0].corners[5] = 7.0f;
  t.plates[0].channels[2] = 3;
  t.plates[0].calMatrix = new float[36]();
  t.plates[0].calRows = t.plates[0].calCols = 6;
  t.plates[0].calIndex = 0;
  t.pointRate = 100;
  t.analogRate = 1000;
  t.analogScale[3] = 2.0f;
  t.analogGain[3] = 4.0f;
  t.analogOffset[3] = 10.0f;
  t.analogType[3] = 7;
  t.labelWidth = 40;
  t.usesPrefixes = true;
  t.subjectsUsed = -2;
  t.analogBits = 16;
  t.analogSigned = false;
  t.firstFrame = 3;
  t.lastFrame = 9;
  t.zeroStart = 1;
  t.zeroEnd = 10;
  strcpy(t.errorText, "old");
  strcpy(t.xScreen, "+X");
  t.processor = 3;
  t.integerData = true;
  t.invalidValue = -9999.0f;
  t.modified = true;
  // The reader state is not a member of the trial, so clearing one trial resets it for whoever
  // else uses it.
  c3dReaderState.generalScale = 0.5f;
  c3dReaderState.dataStart = 4096;

  t.Clear();

  EXPECT_EQ(t.points, nullptr);
  EXPECT_EQ(t.analog, nullptr);
  EXPECT_EQ(t.path, nullptr);
  EXPECT_EQ(t.GetName(), nullptr);
  EXPECT_EQ(t.dfnModel, nullptr);
  EXPECT_EQ(t.dfnPreScript, nullptr);
  EXPECT_EQ(t.groupCount, 0);
  EXPECT_EQ(t.movieCount, 0);
  // The id text is emptied as well as the count, so no old name remains in the slot.
  EXPECT_STREQ(t.movieIds[0], "");
  EXPECT_EQ(t.pointLabels, nullptr);
  EXPECT_EQ(t.angles, nullptr);
  EXPECT_EQ(t.events, nullptr);
  EXPECT_EQ(t.extEvents, nullptr);
  EXPECT_EQ(t.contextLabels, nullptr);
  EXPECT_EQ(t.contextIconIds, nullptr);
  EXPECT_EQ(t.contextColourCount, 0);
  EXPECT_EQ(t.eventTimes, nullptr);
  EXPECT_EQ(t.eventIconIdCount, 0);
  EXPECT_EQ(t.computedCount, 0);
  EXPECT_EQ(t.plates[0].calMatrix, nullptr);
  EXPECT_EQ(t.plates[0].calRows, 0);
  EXPECT_EQ(t.plates[0].calIndex, -1);
  EXPECT_EQ(t.pointRate, 0.0f);
  EXPECT_EQ(t.analogRate, 0.0f);
  EXPECT_EQ(t.analogScale[3], 1.0f);
  EXPECT_EQ(t.analogGain[3], 1.0f);
  EXPECT_EQ(t.analogOffset[3], 0.0f);
  EXPECT_EQ(t.labelWidth, 32);
  EXPECT_FALSE(t.usesPrefixes);
  EXPECT_EQ(t.subjectsUsed, 0);
  EXPECT_EQ(t.analogBits, 12);
  EXPECT_TRUE(t.analogSigned);
  EXPECT_EQ(t.firstFrame, 0);
  EXPECT_EQ(t.lastFrame, 0);
  EXPECT_EQ(t.zeroStart, 0);
  EXPECT_EQ(t.zeroEnd, 0);
  EXPECT_STREQ(t.errorText, "");
  EXPECT_STREQ(t.xScreen, "");
  EXPECT_EQ(c3dReaderState.generalScale, 1.0f);
  EXPECT_EQ(c3dReaderState.dataStart, 0);

  // From here on come the values that survive. Plate geometry and channel types stay, although
  // each plate's calibration matrix and the scale, gain and offset arrays were reset above.
  EXPECT_EQ(t.dimension, 4);
  EXPECT_EQ(t.processor, 3);
  EXPECT_TRUE(t.integerData);
  EXPECT_EQ(t.invalidValue, -9999.0f);
  EXPECT_EQ(t.analogType[3], 7);
  EXPECT_EQ(t.plateCount, 2);
  EXPECT_EQ(t.plates[0].type, 4);
  EXPECT_EQ(t.plates[0].corners[5], 7.0f);
  EXPECT_EQ(t.plates[0].channels[2], 3);
  EXPECT_TRUE(t.modified);
  EXPECT_TRUE(t.moviesModified);
  // GetPlateCount reports 0 without analog data even though the plateCount field is still 2.
  EXPECT_EQ(t.GetPlateCount(), 0);  // no analog data until a reader brings it back
}

TEST(C3DData, RatesPeriodsAndRatio) {
  TC3DData t;
  // Periods are in milliseconds, 1000 divided by the rate: 100 Hz gives 10 and 1000 Hz gives 1.
  // The ratio is analog rate over point rate, here 1000 / 100 = 10.
  t.SetPointRate(100);
  t.SetAnalogRate(1000);
  EXPECT_FLOAT_EQ(t.GetPointPeriod(), 10.0f);
  EXPECT_FLOAT_EQ(t.GetAnalogPeriod(), 1.0f);
  EXPECT_FLOAT_EQ(t.GetAnalogRatio(), 10.0f);
  // The point rate accepts positive values only, so 100 stays. The analog rate refuses just zero.
  t.SetPointRate(0);
  t.SetPointRate(-5);
  EXPECT_EQ(t.GetPointRate(), 100.0f);
  t.SetAnalogRate(0);
  EXPECT_EQ(t.GetAnalogRate(), 1000.0f);
  // A negative analog rate is stored. Its period reads 0, but the ratio is still computed: -5 /
  // 100 = -0.05.
  t.SetAnalogRate(-5);
  EXPECT_EQ(t.GetAnalogRate(), -5.0f);
  EXPECT_EQ(t.GetAnalogPeriod(), 0.0f);
  EXPECT_FLOAT_EQ(t.GetAnalogRatio(), -0.05f);
  // The field is written directly because the setter refuses zero. The ratio then falls back to 1
  // instead of dividing.
  t.pointRate = 0;
  EXPECT_EQ(t.GetAnalogRatio(), 1.0f);
}

TEST(C3DData, ShapeQueries) {
  TC3DData t;
  GivePoints(t, 3, 10, 4);
  t.analog = new Matrix2D(6, 100);
  t.plateCount = 2;
  EXPECT_TRUE(t.HasPoints());
  EXPECT_EQ(t.GetNumPoints(), 3);
  EXPECT_EQ(t.GetPointCount(), 3);
  EXPECT_EQ(t.GetFrameCount(), 10);
  EXPECT_EQ(t.GetPointRowCount(), 12);
  EXPECT_EQ(t.GetChannelCount(), 6);
  EXPECT_EQ(t.GetPlateCount(), 2);
  // Channel types are indexed from 0 to 127; anything outside gives -1 rather than a read past the
  // array.
  EXPECT_EQ(t.GetAnalogType(-1), -1);
  EXPECT_EQ(t.GetAnalogType(128), -1);
  t.analogType[127] = 2;
  EXPECT_EQ(t.GetAnalogType(127), 2);
  // The sign of subjectsUsed is dropped when counting, so -2 means two subjects.
  t.subjectsUsed = -2;
  EXPECT_EQ(t.GetSubjectCount(), 2);
  t.dimension = 0;  // some readers leave odd dimensions: no division by zero
  EXPECT_EQ(t.GetNumPoints(), 0);
  EXPECT_EQ(t.GetPointCount(), 0);
}

TEST(C3DData, ResidualsAndCameraMasks) {
  TC3DData t;
  GivePoints(t, 2, 3, 3);
  // With three rows per point there is no residual row, so the result is null.
  EXPECT_EQ(t.GetResiduals(0), nullptr);
  // GivePoints overwrites the matrix and label pointers without freeing them, so the trial must be
  // cleared before it is shaped again.
  t.Clear();
  GivePoints(t, 2, 3, 5);
  for (int f = 0; f < 3; ++f) {
    // Point p starts at row p times 5; its residual is at offset 3 and its camera mask at offset
    // 4. For point 1 these are rows 8 and 9.
    t.points->Set(5 + 3, f, 0.5 * f);          // residual of point 1
    // In frame 2 the value is 519, which is 2 * 256 + 7, so keeping the low byte leaves 7.
    t.points->Set(5 + 4, f, 256.0 * f + 7.0);  // camera mask of point 1: low 8 bits are 7
  }
  // Row 4 is the mask of point 0. Converting such a value straight to an integer is undefined in
  // C++, so the call below only has to return; its content is not compared.
  t.points->Set(4, 0, 1e30);  // a mask no integer can hold
  float* residuals = t.GetResiduals(1);
  ASSERT_NE(residuals, nullptr);
  EXPECT_EQ(residuals[0], 0.0f);
  EXPECT_EQ(residuals[2], 1.0f);
  // The getter returns a new array with one value per frame, and the caller has to release it with
  // delete[].
  delete[] residuals;
  char* masks = t.GetCameraMasks(1);
  ASSERT_NE(masks, nullptr);
  for (int f = 0; f < 3; ++f) EXPECT_EQ(masks[f], 7);
  delete[] masks;
  masks = t.GetCameraMasks(0);
  delete[] masks;
  EXPECT_EQ(t.GetResiduals(2), nullptr);
  EXPECT_EQ(t.GetCameraMasks(-1), nullptr);
  t.dimension = 4;
  // Ten rows less two leaves eight. Four rows per point hold a residual but no camera mask, so
  // masks are null even for a valid point.
  t.points->AddRows(-2);  // still two points of four rows
  EXPECT_EQ(t.GetCameraMasks(0), nullptr);
}

TEST(C3DData, NameDescriptorTextsAndModifiedFlag) {
  TC3DData t;
  // Names are cut to 32 characters, and null removes the name altogether.
  t.SetName(std::string(40, 'n').c_str());
  EXPECT_EQ(std::string(t.GetName()), std::string(32, 'n'));
  t.SetName(nullptr);
  EXPECT_EQ(t.GetName(), nullptr);

  char out[256] = "x";
  // A text that was never set reads as an empty string, so the caller's buffer does not keep its
  // old content.
  t.GetDfnModel(out);
  EXPECT_STREQ(out, "");
  t.SetDfnModel("model.kv3");
  t.SetDfnIn3("in3");
  t.SetDfnJoint("joints");
  t.GetDfnModel(out);
  EXPECT_STREQ(out, "model.kv3");
  t.GetDfnIn3(out);
  EXPECT_STREQ(out, "in3");
  t.GetDfnJoint(out);
  EXPECT_STREQ(out, "joints");
  t.SetDfnJoint(nullptr);
  EXPECT_EQ(t.dfnJoint, nullptr);

  t.SetModified(true);
  EXPECT_TRUE(t.IsModified());
  t.SetModified(false);
  EXPECT_FALSE(t.IsModified());
}

TEST(C3DData, Movies) {
  TC3DData t;
  // This fills all 32 slots, so the next new name is refused.
  for (int i = 0; i < 32; ++i)
    ASSERT_TRUE(t.AddMovie(("cam" + std::to_string(i) + ".avi").c_str(), float(i)));
  EXPECT_TRUE(t.moviesModified);
  EXPECT_FALSE(t.AddMovie("cam32.avi", 0));
  EXPECT_EQ(t.movieCount, 32);

  t.moviesModified = false;
  // The name is looked up, ignoring case, before the check for a free slot, so an update works on
  // a full list. Changing only the delay does not set moviesModified.
  EXPECT_TRUE(t.AddMovie("CAM5.AVI", 2.5f));  // existing name: delay replaced
  EXPECT_EQ(t.movieDelays[5], 2.5f);
  EXPECT_FALSE(t.moviesModified);
  EXPECT_EQ(t.FindMovie("Cam7.avi"), 7);
  EXPECT_EQ(t.FindMovie("none.avi"), -1);

  EXPECT_FALSE(t.RemoveMovie(32));
  EXPECT_FALSE(t.RemoveMovie(-1));
  // Later entries move down by one with their delays, so cam1 lands in slot 0, cam31 in slot 30,
  // and slot 31 is emptied. Indices a caller held before the removal are no longer right.
  ASSERT_TRUE(t.RemoveMovie(0));
  EXPECT_TRUE(t.moviesModified);
  EXPECT_EQ(t.movieCount, 31);
  EXPECT_STREQ(t.movieIds[0], "cam1.avi");
  EXPECT_EQ(t.movieDelays[0], 1.0f);
  EXPECT_STREQ(t.movieIds[30], "cam31.avi");
  EXPECT_STREQ(t.movieIds[31], "");

  // Names are kept to 31 characters; the long name still finds its link.
  TC3DData u;
  const std::string longName = std::string(40, 'v') + ".avi";
  ASSERT_TRUE(u.AddMovie(longName.c_str(), 1));
  EXPECT_EQ(std::string(u.movieIds[0]), std::string(31, 'v'));
  // The lookup has to allow for the cut to 31 characters; comparing all 44 would miss the stored
  // name and add a second link.
  EXPECT_TRUE(u.AddMovie(longName.c_str(), 2));
  EXPECT_EQ(u.movieCount, 1);
  EXPECT_EQ(u.movieDelays[0], 2.0f);
}

TEST(C3DData, GroupStore) {
  TC3DData t;
  t.AddGroup("POINT", -3, true);
  t.AddGroup("ANALOG", -4, false);
  // Group ids are stored without their sign, and GetGroupName accepts either sign.
  EXPECT_EQ(t.groups[0]->id, 3);
  EXPECT_STREQ(t.GetGroupName(-3), "POINT");
  EXPECT_STREQ(t.GetGroupName(3), "POINT");
  // An unknown id gives the text "NULL", not a null pointer, so callers cannot test the result for
  // null.
  EXPECT_STREQ(t.GetGroupName(9), "NULL");
  EXPECT_EQ(t.FindGroup("point"), t.groups[0]);
  EXPECT_EQ(t.FindGroup("FORCE_PLATFORM"), nullptr);
  // More groups than the 95 an older store held are kept; only a hostile count is cut.
  for (int i = 2; i < TC3DData::kMaxGroups + 5; ++i)
    t.AddGroup(("G" + std::to_string(i)).c_str(), -(i + 10), false);
  EXPECT_EQ(t.groupCount, TC3DData::kMaxGroups);
  EXPECT_NE(t.FindGroup("G95"), nullptr);
  EXPECT_NE(t.FindGroup("G127"), nullptr);
  EXPECT_EQ(t.FindGroup(("G" + std::to_string(TC3DData::kMaxGroups + 1)).c_str()), nullptr);
}

namespace {

// SUBJECTS group holding a character parameter of strings of the given width.
void AddStrings(TC3DGroup* group, const char* name, int width, const std::vector<std::string>& s) {
  std::string data;
  // Every string is padded with spaces to the full width. It must not be longer than the width,
  // because the unsigned subtraction would wrap to a huge count.
  for (const std::string& text : s) data += text + std::string(width - text.size(), ' ');
  // The string width comes first and the number of strings second, and both must fit in one byte.
  const uchar dims[2] = {uchar(width), uchar(s.size())};
  group->AddParam(new TC3DParam(name, -1, dims, 2, data.data(), 1, false));
}

}  // namespace

TEST(C3DData, MarkerSetOfASubject) {
  TC3DData t;
  char markers[256] = "x", display[256] = "x";
  EXPECT_FALSE(t.GetMarkerSet(markers, display, 0));
  EXPECT_STREQ(markers, "");
  EXPECT_STREQ(display, "");

  t.AddGroup("Subjects", -5, false);
  TC3DGroup* subjects = t.FindGroup("SUBJECTS");
  EXPECT_FALSE(t.GetMarkerSet(markers, display, 0));  // no MARKER_SETS
  AddStrings(subjects, "MARKER_SETS", 32, {"Full Body", "Lower Body\t", "Gait  "});
  // Subject indices count from zero, so 2 reads the third string. Trailing spaces and tabs are
  // trimmed from it.
  ASSERT_TRUE(t.GetMarkerSet(markers, display, 2));
  EXPECT_STREQ(markers, "Gait");
  EXPECT_STREQ(display, "");  // no DISPLAY_SETS
  EXPECT_FALSE(t.GetMarkerSet(markers, display, 3));

  AddStrings(subjects, "DISPLAY_SETS", 16, {"Default", "Legs"});
  ASSERT_TRUE(t.GetMarkerSet(markers, display, -1));  // below 1 reads the first subject
  EXPECT_STREQ(markers, "Full Body");
  EXPECT_STREQ(display, "Default");
  ASSERT_TRUE(t.GetMarkerSet(markers, display, 1));
  EXPECT_STREQ(markers, "Lower Body");
  EXPECT_STREQ(display, "Legs");
  // MARKER_SETS alone decides success. Index 2 is past the two display sets, so that text is just
  // emptied and does not keep "Legs".
  ASSERT_TRUE(t.GetMarkerSet(markers, display, 2));  // fewer display sets than subjects
  EXPECT_STREQ(display, "");
}
