/*
 * Exercises the model object through its public fields and methods: record defaults, the two kinds
 * of reset, text limits, lookup of markers and channels, segment inertia, and segment parameters
 * found from labels or from a measurement file. Each test builds its own model and writes straight
 * into the body and joint records, so no test depends on another. SegmentCount and JointCount
 * decide which of the preallocated records count as in use. Inertia also needs computed
 * kinematics, which one test supplies by hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "C3DFile/geometry/Matrix2D.h"
#include "model/KelvraModel.h"
#include "model/MeasurementFile.h"
#include "model/SegmentParameters.h"
#include "platform/ByteOrder.h"

TEST(KelvraModel, FreshRecordsHaveTheirDefaults) {
  TKelvraModel m;
  EXPECT_EQ(m.SegmentCount, 0);
  EXPECT_EQ(m.TotalMass, 70.0);
  EXPECT_EQ(m.Divide, 1000.0);
  EXPECT_EQ(m.Gravity, -9.805);
  EXPECT_TRUE(m.Degre);
  EXPECT_TRUE(m.IsLabel);
  // Two distant records show that defaults carry the record's own number, such as "Body #255".
  for (int i : {0, 255}) {
    const TModelBody* b = m.Bodies[i];
    EXPECT_EQ(std::string(b->Name), "Body #" + std::to_string(i));
    EXPECT_EQ(b->P1, 1);
    EXPECT_EQ(b->P2, 2);
    EXPECT_EQ(b->P3, 1);
    EXPECT_EQ(b->Mass, 0.1);
    EXPECT_EQ(b->Izz, 0.707);
    EXPECT_EQ(b->R1, 0.1);
    EXPECT_EQ(b->P1P2Axis, 2);
    EXPECT_EQ(b->ModelSegment, -1);
    EXPECT_EQ(b->CF[5], -1);
    EXPECT_STREQ(b->Name1, "");
    const TModelJoint* j = m.Joints[i];
    EXPECT_EQ(j->Distal, -1);
    EXPECT_EQ(j->PF, -1);
    EXPECT_EQ(j->Node[31], -1);
    EXPECT_EQ(j->Channels[7], -1);
    EXPECT_EQ(j->Normal, 1);
    EXPECT_TRUE(j->CoP);
    EXPECT_EQ(j->ContactRow, -1);
    EXPECT_EQ(j->Index, i);
  }
}

TEST(KelvraModel, ResetKeepsOrRestoresSegments) {
  TKelvraModel m;
  m.SegmentCount = 2;
  m.TotalMass = 80;
  m.Bodies[1]->SetName("Thigh");
  m.Bodies[1]->SetMarkerNames("RHIP", "RKNE", "RTHI");
  // The model gets a raw pointer that the test never deletes. After Reset(false) the pointer has
  // to be null.
  m.Bodies[1]->ContactForce = new Matrix2D(3, 10);
  m.JointCount = 1;
  m.JointsComputed = true;
  m.Joints[0]->Force = new Matrix2D(3, 10);
  m.Joints[0]->SetBaseName("Knee");

  // A partial reset drops results and joints but keeps what the user defined: segment names,
  // segment count and total mass.
  m.Reset(false);
  EXPECT_STREQ(m.Bodies[1]->Name, "Thigh");
  EXPECT_EQ(m.SegmentCount, 2);
  EXPECT_EQ(m.TotalMass, 80);
  EXPECT_EQ(m.Bodies[1]->ContactForce, nullptr);
  EXPECT_EQ(m.Joints[0]->Force, nullptr);
  EXPECT_STREQ(m.Joints[0]->BaseName, "");
  EXPECT_EQ(m.JointCount, 0);
  EXPECT_FALSE(m.JointsComputed);

  m.Reset(true);
  EXPECT_STREQ(m.Bodies[1]->Name, "Body #1");
  EXPECT_EQ(m.SegmentCount, 0);
  EXPECT_EQ(m.TotalMass, 70.0);
  EXPECT_STREQ(m.Bodies[1]->Name1, "RHIP") << "marker labels survive a full reset";
  EXPECT_STREQ(m.Bodies[1]->Name3, "RTHI");
}

TEST(KelvraModel, NamesLongerThanTheirFieldsAreCut) {
  TKelvraModel m;
  const std::string longName(200, 'x');
  m.Bodies[0]->SetName(longName.c_str());
  m.Bodies[0]->SetMarkerNames(longName.c_str(), nullptr, "C7");
  m.Joints[0]->SetBaseName(longName.c_str());
  // Building a std::string reads up to the terminating zero, so these checks also need the cut
  // text to be terminated.
  EXPECT_EQ(std::string(m.Bodies[0]->Name), std::string(79, 'x'));
  EXPECT_EQ(std::string(m.Bodies[0]->Name1), std::string(79, 'x'));
  // A null marker name is accepted and stored as an empty string.
  EXPECT_STREQ(m.Bodies[0]->Name2, "");
  EXPECT_STREQ(m.Bodies[0]->Name3, "C7");
  EXPECT_EQ(std::string(m.Joints[0]->BaseName), std::string(83, 'x'));
}

TEST(KelvraModel, UsesMarkerAndChannelOnlyForRecordsInUse) {
  TKelvraModel m;
  m.SegmentCount = 1;
  m.Bodies[0]->P1 = 4, m.Bodies[0]->P2 = 5, m.Bodies[0]->P3 = 6;
  m.Bodies[0]->CF[2] = 7;
  m.Bodies[1]->P1 = 9;
  m.Bodies[1]->CF[0] = 9;
  m.JointCount = 1;
  m.Joints[0]->Channels[5] = 12;
  m.Joints[1]->Channels[0] = 13;
  // P1 to P3 hold marker numbers counted from 1, while UsesMarker takes an index counted from 0:
  // index 3 matches P1 = 4, and index 8 would match the unused P1 = 9.
  EXPECT_TRUE(m.UsesMarker(3));
  EXPECT_TRUE(m.UsesMarker(5));
  EXPECT_FALSE(m.UsesMarker(0));
  EXPECT_FALSE(m.UsesMarker(8)) << "segment 1 is not in use";
  // Channel numbers are compared without that shift: channel 7 matches CF[2] = 7.
  EXPECT_TRUE(m.UsesAnalogChannel(7));
  EXPECT_TRUE(m.UsesAnalogChannel(12));
  EXPECT_FALSE(m.UsesAnalogChannel(9));
  EXPECT_FALSE(m.UsesAnalogChannel(13));
}

TEST(KelvraModel, SegmentInertiaFromRadiiOfGyrationAndAddedMass) {
  TKelvraModel m;
  m.SegmentCount = 1;
  m.TotalMass = 70;
  m.Bodies[0]->Mass = 0.1;  // 7 kg
  m.Bodies[0]->Ixx = 0.3;
  m.Bodies[0]->Iyy = -0.2;
  m.Bodies[0]->Izz = 0.5;
  double mass, ixx, iyy, izz;
  EXPECT_FALSE(m.GetSegmentInertia(0, &mass, &ixx, &iyy, &izz, 0)) << "nothing computed yet";

  // Inertia is refused until there is a kinematics table and ComApplied is set. The last argument
  // of GetSegmentInertia is the frame, so only column 2 is filled.
  m.Kinematics = new Matrix2D(32, 5);
  m.ComApplied = true;
  m.Kinematics->Set(6, 2, 0.4);   // length
  m.Kinematics->Set(7, 2, 0.05);  // radius
  m.IsRadius = true;
  // With IsRadius the stored values are ratios, squared and scaled by mass and a squared
  // dimension: length for x and y, radius for z. Thus ixx = 0.4^2 * 7 * 0.3^2 = 0.1008, and
  // squaring removes the sign of Iyy.
  ASSERT_TRUE(m.GetSegmentInertia(0, &mass, &ixx, &iyy, &izz, 2));
  EXPECT_DOUBLE_EQ(mass, 7);
  EXPECT_DOUBLE_EQ(ixx, 0.16 * 7 * 0.09);
  EXPECT_DOUBLE_EQ(iyy, 0.16 * 7 * 0.04);
  EXPECT_DOUBLE_EQ(izz, 0.0025 * 7 * 0.25);

  m.IsRadius = false;
  m.Bodies[0]->AddMass = 1;
  m.Bodies[0]->AddOffsetX = 0.1;
  m.Bodies[0]->AddIxx = -0.02;
  // Without IsRadius the stored values are inertias themselves, taken by magnitude: Iyy = -0.2
  // gives 0.2. The added kilogram raises the mass from 7 to 8.
  ASSERT_TRUE(m.GetSegmentInertia(0, &mass, &ixx, &iyy, &izz, 2));
  EXPECT_DOUBLE_EQ(mass, 8);
  EXPECT_DOUBLE_EQ(ixx, 0.3 + 0.02 + 0.01);
  EXPECT_DOUBLE_EQ(iyy, 0.2);

  EXPECT_FALSE(m.GetSegmentInertia(1, &mass, &ixx, &iyy, &izz, 2));
  EXPECT_FALSE(m.GetSegmentInertia(-1, &mass, &ixx, &iyy, &izz, 2));
  m.SegmentCount = 2;  // the model changed since the computation
  EXPECT_FALSE(m.GetSegmentInertia(0, &mass, &ixx, &iyy, &izz, 2));
}

TEST(KelvraModel, EstimateFromStandardLabels) {
  TKelvraModel m;
  double mass, cg, ix, iy, iz;
  char name[32];
  int type = 99;
  m.Type = kWinterModel;
  // Labels match whatever their case, as "rhip" shows.
  ASSERT_TRUE(m.EstimateSegmentParameters("rhip", "RKNE", &mass, &cg, &ix, &iy, &iz, name, &type));
  EXPECT_STREQ(name, "Thigh");
  EXPECT_EQ(type, 5);
  EXPECT_DOUBLE_EQ(mass, 0.1);
  EXPECT_DOUBLE_EQ(cg, 0.433);
  EXPECT_DOUBLE_EQ(ix, 0.323);
  EXPECT_EQ(iz, 0);
  ASSERT_TRUE(m.EstimateSegmentParameters("LKNE", "LHIP", &mass, &cg, &ix, &iy, &iz, name, &type));
  // The centre is measured from the first label given, so swapping the ends turns 0.433 into 1 -
  // 0.433 = 0.567.
  EXPECT_DOUBLE_EQ(cg, 0.567) << "reversed labels measure from the other end";
  EXPECT_EQ(type, 5) << "left side maps onto the same table type";

  m.Type = kChandlerModel;
  ASSERT_TRUE(m.EstimateSegmentParameters("MEC", "C7", &mass, &cg, &ix, &iy, &iz, name, &type));
  // The regression gives a weight, which is turned into a fraction of the default 70 kg: 21.9632 +
  // 18.7 = 40.6632, divided by 9.805 is about 4.147 kg, or 0.0592 of the total.
  EXPECT_NEAR(mass, (70 * 9.805 * 0.032 + 18.7) / 9.805 / 70, 1e-15);
  EXPECT_DOUBLE_EQ(iz, 0.0201);

  EXPECT_FALSE(m.EstimateSegmentParameters("RASI", "RANK", &mass, &cg, &ix, &iy, &iz, name, &type));
  m.Type = kFreeModel;
  // The same labels worked a moment ago; the free model has no table to look them up in.
  EXPECT_FALSE(m.EstimateSegmentParameters("MEC", "C7", &mass, &cg, &ix, &iy, &iz, name, &type));
}

TEST(KelvraModel, HanavanTypeReadsMeasurementsOrFallsBackToFree) {
  // This has to be a writable array, because mkstemp replaces the X characters in place.
  char templ[] = "/tmp/varodyn-model-XXXXXX";
  const int fd = mkstemp(templ);
  ASSERT_GE(fd, 0);
  close(fd);
  std::vector<double> h(41, 0.0);
  h[40] = 82.5;
  h[4] = 0.3, h[16] = 0.25, h[17] = 0.3;
  // The file is a marker followed by 41 little-endian doubles, 336 bytes in all. Value i starts at
  // byte 8 * (i + 1), so the body mass h[40] is at byte 328.
  std::string bytes(8 * 42, 0);
  platform::StoreF64(&bytes[0], kMeasurementFileMarker, platform::ByteOrder::Little);
  for (int i = 0; i < 41; ++i)
    platform::StoreF64(&bytes[8 * (i + 1)], h[i], platform::ByteOrder::Little);
  FILE* f = fopen(templ, "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  // Closing flushes the buffered bytes; the model could otherwise read an incomplete file.
  fclose(f);

  TKelvraModel m;
  m.SegmentCount = 2;
  m.Bodies[0]->ModelSegment = 4;  // upper arm
  m.IsRadius = true;
  m.SetModelType(kHanavanModel, templ);
  EXPECT_EQ(m.Type, kHanavanModel);
  EXPECT_FALSE(m.IsRadius);
  EXPECT_EQ(m.HanavanSize, 41);
  EXPECT_EQ(m.TotalMass, 82.5);
  EXPECT_DOUBLE_EQ(m.Bodies[0]->Long, 0.3);
  // The radius comes from a measured circumference: 0.3 / (2 pi) is about 0.0477.
  EXPECT_DOUBLE_EQ(m.Bodies[0]->R1, 0.3 / (2 * 3.141592653589793));
  EXPECT_EQ(m.Bodies[1]->Mass, 0.1) << "a segment without type keeps its parameters";
  unlink(templ);

  // An unreadable file and a null path both end in the free model, while the Winter model needs no
  // file.
  m.SetModelType(kHanavanModel, "/nonexistent.hb");
  EXPECT_EQ(m.Type, kFreeModel);
  m.SetModelType(kHanavanModel, nullptr);
  EXPECT_EQ(m.Type, kFreeModel);
  m.SetModelType(kWinterModel, nullptr);
  EXPECT_EQ(m.Type, kWinterModel);
}
