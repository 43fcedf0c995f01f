// The host data API called directly: what the later data built-ins and the other languages
// rely on (analog samples, derived channels, events, force plates, parameters, the plot buffer
// and the console), over the small in-memory trial with the recording frame.
#include <gtest/gtest.h>

#include <cstring>

#include "C3DFile/C3DGroup.h"
#include "HostTestSupport.h"
#include "plot/PlotBufferHook.h"

using namespace host_test;

// Calls the host data functions from C++, without a script in most tests, on the in-memory trial
// the fixture makes current. Edits are checked either by reading them back through the API or in
// the trial's own structures, and the recording frame shows which calls asked for a refresh.
// Refused calls return false, null, 0 or -1, and many also clear the caller's buffer. Indices need
// care, since some functions count from 0 and others from 1.
class HostData : public HostTest {};

TEST_F(HostData, AnalogSamplesFollowThePointRules) {
  // Set takes the channel first and the sample second, while HostGetAnalogData takes the sample
  // first: sample 999 of channel 1 is 999 * 0.5 = 499.5.
  for (int s = 0; s < 1000; ++s) trial->analog->Set(1, s, s * 0.5);
  EXPECT_EQ(HostGetAnalogCount(), 2);
  EXPECT_EQ(HostGetAnalogFrameCount(), 1000);
  EXPECT_EQ(HostGetAnalogRate(), 1000.0);
  EXPECT_EQ(HostGetAnalogData(999, 1), 499.5);
  EXPECT_EQ(HostGetAnalogData(1000, 1), 0.0);
  EXPECT_EQ(HostGetAnalogData(0, 2), 0.0);
  // Longer than the 1000 samples and filled with -1, so that index 1000 shows nothing is written
  // past the recorded data.
  std::vector<double> channel(1200, -1.0);
  ASSERT_TRUE(HostGetAnalogDataBuffer(channel.data(), 7, 1200));  // past the end: the last
  EXPECT_EQ(channel[999], 499.5);
  EXPECT_EQ(channel[1000], -1.0);
  // A negative channel is refused, not moved to the nearest one as channel 7 was.
  EXPECT_FALSE(HostGetAnalogDataBuffer(channel.data(), -1, 1200));
  EXPECT_FALSE(HostPutAnalogDataBuffer(channel.data(), -3, 1200));
  EXPECT_FALSE(HostGetAnalogDataBuffer(nullptr, 0, 10));
  char name[kHostNameSize];
  // Names are asked for by a number from 1, so 2 is the last channel and 0 is refused;
  // HostGetAnalogNum and HostRenameAnalog count from 0, where the same channel is 1.
  EXPECT_TRUE(HostGetAnalogName(name, 2));
  EXPECT_STREQ(name, "A2");
  EXPECT_FALSE(HostGetAnalogName(name, 0));
  EXPECT_STREQ(name, "");
  EXPECT_EQ(HostGetAnalogNum("A2"), 1);
  EXPECT_TRUE(HostRenameAnalog(0, "FZ", "N", "vertical"));
  EXPECT_FALSE(HostRenameAnalog(2, "x", nullptr, nullptr));
  EXPECT_EQ(HostGetAnalogNum("FZ"), 0);
}

TEST_F(HostData, LongNamesAreCutToTheCallersBuffer) {
  const std::string label(300, 'm');
  ASSERT_TRUE(HostNewMarker(label.c_str(), nullptr, nullptr));
  // The 8 spare bytes keep a write past kHostNameSize inside the array, where the '#' fill would
  // show it.
  char out[kHostNameSize + 8];
  std::memset(out, '#', sizeof out);
  // The trial has three markers, so the new one is number 3, counted from 0.
  ASSERT_TRUE(HostGetMarkerName(out, 3));
  EXPECT_EQ(std::strlen(out), size_t(kHostNameSize - 1));
  EXPECT_EQ(out[kHostNameSize], '#');
}

TEST_F(HostData, DerivedChannelsListExistingMarkersAndDeletionByNameUnlistsThem) {
  // A derived channel is an entry naming an existing marker; an unknown name adds nothing to the
  // list.
  HostNewAngle("nowhere", nullptr, nullptr);
  EXPECT_EQ(HostGetAngleCount(), 0);
  HostNewAngle("RHEE", "deg", nullptr);
  HostNewMoment("RHEE", nullptr, nullptr);
  HostNewScalar("LTOE", nullptr, nullptr);
  ASSERT_EQ(HostGetAngleCount(), 1);
  char name[kHostNameSize];
  EXPECT_TRUE(HostGetAngleName(name, 0));
  EXPECT_STREQ(name, "RHEE");
  EXPECT_FALSE(HostGetAngleName(name, 1));
  EXPECT_TRUE(HostDeleteMarkerFromName("RHEE"));
  EXPECT_EQ(HostGetAngleCount(), 0);   // the first list holding it
  EXPECT_EQ(HostGetMomentCount(), 1);  // the others keep it
  EXPECT_EQ(HostGetMarkerCount(), 2);
  // The marker itself is gone, so this fails although the moment list still holds the name.
  EXPECT_FALSE(HostDeleteMarkerFromName("RHEE"));
  // Five matches the four HostNew calls, the one for the unknown marker included, and the one
  // deletion that succeeded.
  EXPECT_EQ(frame.Count("UpdateCurrentData"), 5);  // not for the refused deletion
}

TEST_F(HostData, EventsListHeaderEventsFirstAndLeaveOutNegativeFrames) {
  ASSERT_TRUE(HostAddHeaderEvent(10, "Heel"));
  ASSERT_TRUE(HostAddHeaderEvent(40, "Toe"));
  ASSERT_TRUE(HostAddEvent(25, "Strike", 1, 0));
  ASSERT_TRUE(HostAddEvent(30, "Off", 0, 0));
  // The id field holds the event's frame, so "Off" now lies at -1: the count and the contexts
  // below still include it, the names and positions do not.
  trial->extEvents->items[1]->id = -1;  // moved out of the trial by a cut
  // The trial has 100 frames, so 101 lies past its end.
  EXPECT_FALSE(HostAddEvent(101, "late", 0, 0));
  EXPECT_FALSE(HostAddEvent(-1, "early", 0, 0));

  CArray names, positions, contexts;
  EXPECT_EQ(HostGetEventNames(&names), 3);
  EXPECT_EQ(HostGetEventPositions(&positions), 3);
  HostGetEventContexts(&contexts);
  EXPECT_EQ(HostGetEventCount(), 4);
  ASSERT_EQ(contexts.size(), 4);
  EXPECT_STREQ(static_cast<const char*>(names[2].data()), "Strike");
  EXPECT_EQ(positions[2].value(), 25);
  EXPECT_STREQ(static_cast<const char*>(contexts[0].data()), "Header");
  EXPECT_STREQ(static_cast<const char*>(contexts[2].data()), "Right");
  char text[kHostNameSize] = "old";
  // Counts in the extended events alone, so 0 is "Strike"; HostGetEventName below counts in the
  // joint list, where "Strike" is 2.
  EXPECT_TRUE(HostGetEventContext(0, text));
  EXPECT_STREQ(text, "Right");
  EXPECT_TRUE(HostGetEventName(1, text));
  EXPECT_STREQ(text, "Toe");
  EXPECT_FALSE(HostGetEventName(3, text));
  EXPECT_STREQ(text, "");
  EXPECT_EQ(HostGetEventFrameFromId(2), 25);
  EXPECT_EQ(HostGetEventFrameFromId(3), -1);
  EXPECT_EQ(HostGetEventFrameFromName("HEEL"), 10);
  EXPECT_EQ(HostGetEventFrameFromName("strike"), -1);  // extended names match exactly
  EXPECT_EQ(HostGetEventFrameFromName("Strike"), 25);
  EXPECT_TRUE(HostHasEvent(40, "toe"));

  // Sixteen more on top of "Heel" and "Toe" make 18, the most the header takes.
  for (int i = 2; i < 18; ++i) ASSERT_TRUE(HostAddHeaderEvent(50 + i, "e")) << i;
  EXPECT_FALSE(HostAddHeaderEvent(90, "nineteenth"));
  // The events added above may have refreshed as well, so only the difference from here on is
  // compared.
  const int refreshes = frame.Count("UpdateCurrentData");
  EXPECT_TRUE(HostDeleteEvent(25));  // an extended event, without refresh
  EXPECT_EQ(frame.Count("UpdateCurrentData"), refreshes);
  EXPECT_TRUE(HostDeleteHeaderEvent(40));
  EXPECT_EQ(frame.Count("UpdateCurrentData"), refreshes + 1);
}

TEST_F(HostData, ForcePlatesTakeZeroBasedChannelsAndGiveNineForceRows) {
  const int channels[6] = {0, 1, 0, 1, 0, 1};
  // Four corners of x, y, z each: index 7 is the y of the third corner, 600.
  const double corners[12] = {0, 0, 0, 400, 0, 0, 400, 600, 0, 0, 600, 0};
  const double origin[3] = {1, 2, 30};
  ASSERT_TRUE(HostAddForcePlate(2, channels, corners, origin));
  EXPECT_EQ(trial->plates[0].channels[1], 2);  // stored from 1
  int type = 0, back[8] = {};
  double c[12], o[3];
  ASSERT_TRUE(HostGetForcePlateInfo(0, &type, back, c, o));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(back[1], 1);
  EXPECT_EQ(c[7], 600.0);
  EXPECT_EQ(o[2], 30.0);
  EXPECT_FALSE(HostGetForcePlateInfo(1, &type, back, c, o));
  EXPECT_FALSE(HostGetForcePlateInfo(-1, &type, back, c, o));

  // The caller owns the returned matrix, hence the unique_ptr.
  std::unique_ptr<Matrix2D> analogRate(HostGetForcePlateData(0, false));
  std::unique_ptr<Matrix2D> pointRate(HostGetForcePlateData(0, true));
  ASSERT_TRUE(analogRate && pointRate);
  EXPECT_EQ(analogRate->rows, 9);
  // One column per analog sample, or per point frame when the flag is true: 1000 against 100, ten
  // samples to a frame.
  EXPECT_EQ(analogRate->cols, 1000);
  EXPECT_EQ(pointRate->cols, 100);
  EXPECT_EQ(HostGetForcePlateData(1, false), nullptr);
}

TEST_F(HostData, ParametersAreFoundWithoutCase) {
  trial->AddGroup("SUBJECTS", 5, false);
  // Two names of four characters, padded with blanks: "Ann " and "R   ". The count reported below
  // is the product, 8.
  const uchar dims[2] = {4, 2};
  TC3DGroup* group = trial->FindGroup("SUBJECTS");
  ASSERT_NE(group, nullptr);
  group->AddParam(new TC3DParam("NAMES", -1, dims, 2, "Ann R   ", 1, false));
  int count, type, dimCount;
  const unsigned char* d;
  const void* data = HostGetC3DParam("subjects", "names", &count, &type, &dimCount, &d);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(dimCount, 2);
  EXPECT_EQ(d[1], 2);
  // The length is given because the names are padded to their size, not ended by a zero.
  EXPECT_EQ(std::string(static_cast<const char*>(data), 8), "Ann R   ");
  // A failed search resets the outputs, but type -1 is also what the text above reported, so the
  // null result is the sign of failure.
  EXPECT_EQ(HostGetC3DParam("SUBJECTS", "NONE", &count, &type, &dimCount, &d), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(d, nullptr);
}

TEST_F(HostData, PlotCurvesPublishThroughTheHook) {
  RunMain("");  // the host is started: its receiver is installed
  const double y[3] = {5, 6, 7};
  // Three samples shown as frames 10 to 12; the first and last frame are stored beside the curve
  // and do not shift the x values.
  PublishPlotBuffer(nullptr, y, 3, 10, 12);
  int first, last, count;
  const double* ys = HostGetPlotYBuffer(&first, &last, &count);
  const double* xs = HostGetPlotXBuffer(nullptr, nullptr, nullptr);
  ASSERT_TRUE(ys && xs);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 12);
  EXPECT_EQ(ys[2], 7.0);
  EXPECT_EQ(xs[2], 2.0);  // no x: the sample index
  const double x[2] = {0.5, 0.75};
  HostSetPlotBuffer(x, y, 2, 1, 2);
  EXPECT_EQ(HostGetPlotXBuffer(nullptr, nullptr, &count)[1], 0.75);
  HostSetPlotBuffer(x, nullptr, 2, 1, 2);  // nothing published
  EXPECT_EQ(HostGetPlotYBuffer(&first, &last, &count), nullptr);
  // Checks the five values at once: after a null y, the count and both ways of reading the range
  // are back to 0.
  EXPECT_EQ(count + first + last + HostGetPlotFirst() + HostGetPlotLast(), 0);
}

TEST_F(HostData, ConsoleRequestsGoToTheFrame) {
  HostClearOutput();
  HostCopyOutput();
  HostSaveOutput("/tmp/out.txt");
  EXPECT_EQ(HostGetOutputFileName(), "/tmp/out.txt");
  // The whole list is compared, so an extra request or another order fails too. The file name is
  // not part of the recorded call; it is read back from the host.
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"ClearLog", "CopyLog", "SaveLog"}));
}

TEST(HostDataAlone, WithoutAFrameCloseDataDeletesTheTrial) {
  // Released from its unique_ptr because HostCloseData deletes the trial when no frame is set;
  // keeping the owner would delete it twice.
  auto* trial = SmallTrial().release();
  HostSetMainFrame(nullptr);
  HostSetCurrentData(trial);
  EXPECT_TRUE(HostNewMarker("x", nullptr, nullptr));  // edits are made, nothing refreshed
  EXPECT_TRUE(HostCloseData());                        // the sanitizer sees the delete
  EXPECT_EQ(HostGetCurrentData(), nullptr);
  EXPECT_EQ(HostGetDataFileName(), "");
  // With no current trial left there is nothing to close.
  EXPECT_FALSE(HostCloseData());
}
