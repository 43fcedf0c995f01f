// The data file runs auto-labelling after every C3D read.
#include <gtest/gtest.h>

#include <string>

#include "C3DFile/DataFile.h"
#include "C3DFile/skeleton/MarkerSet.h"
#include "C3DFile/skeleton/Structure.h"
#include "MarkerSetFixture.h"

using marker_set_test::ScratchFolder;

namespace {

// walk.c3d of three points M1, M2, M3 whose X at every frame is 10, 20, 30.
std::string WriteTrial(const ScratchFolder& dir) {
  const std::string path = dir.File("walk.c3d");
  TDataFile shape(3, 4, 50.0f, 0, 0, 3);
  for (int p = 0; p < 3; ++p)
    for (int f = 0; f < 4; ++f) shape.points->Set(p * 3, f, 10.0 * (p + 1));
  EXPECT_TRUE(shape.SaveAs(path.c_str(), kTypeC3D)) << shape.GetErrorText();
  return path;
}

std::string Label(TDataFile& d, int point) {
  char text[256];
  d.GetPointLabel(text, point);
  return text;
}

}  // namespace

TEST(DataFileMarkerSet, C3DReadLabelsFromTheMarkerSetBesideIt) {
  ScratchFolder dir;
  const std::string path = WriteTrial(dir);
  const std::string mkr = dir.Write("Walk.MKR", "!MKR#1\n2\nM2\nM1\n1\nM1,M2\n");

  TDataFile labelled(path.c_str());
  ASSERT_EQ(labelled.GetPointCount(), 3);
  EXPECT_EQ(Label(labelled, 0), "M2");
  EXPECT_EQ(labelled.points->Get(0, 3), 20.0);  // the data moved with the label
  EXPECT_EQ(labelled.points->Get(5, 3), 10.0);  // dimension 5 after a C3D read
  EXPECT_STREQ(labelled.structureText, "2-1");
  EXPECT_STREQ(labelled.markerSetPath, mkr.c_str());
  EXPECT_STREQ(labelled.formatText, "Format Intel Float");

  TDataFile plain(path.c_str(), false);
  EXPECT_EQ(Label(plain, 0), "M1");
  EXPECT_STREQ(plain.structureText, "1-2");

  // Written back, the marker set reads the same way into a fresh trial.
  plain.WriteMkrFile(dir.File("copy.c3d").c_str(), false);
  EXPECT_STREQ(plain.markerSetPath, dir.File("copy.mkr").c_str());
  TDataFile other(path.c_str(), false);
  ASSERT_TRUE(other.ReadMkrFile(plain.markerSetPath, nullptr, nullptr));
  EXPECT_STREQ(other.structureText, "1-2");
}

TEST(DataFileMarkerSet, WithoutMarkerSetTheDescriptorGivesTheStructure) {
  ScratchFolder dir;
  const std::string path = WriteTrial(dir);
  dir.Write("walk.dfn", "[DFN]\r\n#S:1-3,2\r\n");
  TDataFile d(path.c_str());
  EXPECT_EQ(Label(d, 0), "M1");
  EXPECT_STREQ(d.structureText, "1-3,2");
  EXPECT_EQ(d.markerSetPath, nullptr);
  TStructure s(nullptr, 0, 0.0f);
  d.LoadStructure(&s);
  EXPECT_EQ(s.GetSegmentCount(), 2);
}
