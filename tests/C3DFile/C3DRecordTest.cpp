// The byte-level pieces of the C3D format: number conventions, the header block, parameter
// records and frame decoding.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "C3DFile/C3DFrames.h"
#include "C3DFile/C3DHeader.h"
#include "C3DFile/C3DNumbers.h"
#include "C3DFile/C3DParameterRecords.h"

using namespace c3d;

TEST(C3DNumbers, FloatsAndWordsOfTheThreeProcessors) {
  struct Case {
    int processor;
    uint8_t bytes[4];
    float value;
  };
  // 1.0 and -0.0625 by hand in each convention; DEC is a quarter of the word-swapped IEEE value.
  const Case cases[] = {
      {kIntel, {0x00, 0x00, 0x80, 0x3F}, 1.0f},    {kMips, {0x3F, 0x80, 0x00, 0x00}, 1.0f},
      {kDec, {0x80, 0x40, 0x00, 0x00}, 1.0f},      {kIntel, {0x00, 0x00, 0x80, 0xBD}, -0.0625f},
      {kMips, {0xBD, 0x80, 0x00, 0x00}, -0.0625f}, {kDec, {0x80, 0xBE, 0x00, 0x00}, -0.0625f},
      {kDec, {0x00, 0x00, 0x00, 0x00}, 0.0f},      {kDec, {0x00, 0x80, 0x12, 0x34}, 0.0f},
      {7, {0x00, 0x00, 0x80, 0x3F}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processor);
    EXPECT_EQ(DecodeF32(c.bytes, c.processor), c.value);
  }
  const uint8_t little[2] = {0x34, 0x12}, big[2] = {0x12, 0x34};
  EXPECT_EQ(DecodeU16(little, kIntel), 0x1234);
  EXPECT_EQ(DecodeU16(little, kDec), 0x1234);
  EXPECT_EQ(DecodeU16(big, kMips), 0x1234);
  const uint8_t minusTwo[2] = {0xFE, 0xFF};
  EXPECT_EQ(DecodeI16(minusTwo, kIntel), -2);
}

TEST(C3DHeader, EncodeThenDecodeKeepsFieldsAndUnsignedFrames) {
  C3DHeader h;
  h.pointCount = 40000;
  h.analogPerFrame = 640;
  h.firstFrame = 1;
  h.lastFrame = 65535;
  h.maxGap = 10;
  h.scale = -0.0625f;
  h.dataStart = 9;
  h.samplesPerFrame = 10;
  h.frameRate = 100.0f;
  h.eventKey = 12345;
  h.eventCount = 2;
  h.eventTimes[0] = 0.1f;
  h.eventTimes[1] = 0.5f;
  strcpy(h.eventLabels[0], "HEEL");
  strcpy(h.eventLabels[1], "TO");
  uint8_t block[kBlockSize];
  h.Encode(block);
  EXPECT_EQ(block[0], 2);
  EXPECT_EQ(block[1], 80);
  // Scale -0.0625: low word 0x0000 then high word 0xBD80.
  EXPECT_EQ(block[12], 0x00);
  EXPECT_EQ(block[13], 0x00);
  EXPECT_EQ(block[14], 0x80);
  EXPECT_EQ(block[15], 0xBD);
  // A two-character label is padded with two blanks, as other writers pad them (a zero byte
  // would be read as part of the label).
  EXPECT_EQ(0, memcmp(block + 396, "HEELTO  ", 8));

  C3DHeader back;
  back.Decode(block, kIntel);
  EXPECT_EQ(back.pointCount, 40000);
  EXPECT_EQ(back.lastFrame, 65535);  // words 4 and 5 are unsigned
  EXPECT_EQ(back.samplesPerFrame, 10);
  EXPECT_EQ(back.frameRate, 100.0f);
  EXPECT_EQ(back.scale, -0.0625f);
  EXPECT_EQ(back.eventCount, 2);
  EXPECT_EQ(back.eventTimes[1], 0.5f);
  EXPECT_STREQ(back.eventLabels[0], "HEEL");
  EXPECT_STREQ(back.eventLabels[1], "TO  ");  // as stored
}

TEST(C3DHeader, BigEndianWordsDecode) {
  uint8_t block[kBlockSize] = {};
  block[0] = 2;
  block[2] = 0x01;  // 300 points, big-endian
  block[3] = 0x2C;
  block[8] = 0x12;
  block[9] = 0x34;
  C3DHeader h;
  h.Decode(block, kMips);
  EXPECT_EQ(h.pointCount, 300);
  EXPECT_EQ(h.lastFrame, 0x1234);
}

namespace {
std::vector<uint8_t> Section(const C3DRecordWriter& w) {
  return w.Bytes();
}
}  // namespace

TEST(C3DRecords, WrittenRecordsReadBack) {
  C3DRecordWriter w;
  w.Group(1, "POINT");
  w.Int16(1, "USED", 26, true);
  w.Float(1, "RATE", 50.0f, true);
  const char labels[] = "RFT1LFT1";
  w.Parameter(1, "LABELS", -1, {4, 2}, labels, false);
  w.String(1, "LONG", std::string(300, 'x'), false);
  std::vector<uint8_t> bytes = Section(w);
  bytes.push_back(0);  // end of section

  C3DRecordReader r(bytes.data(), bytes.size(), 512, kIntel);
  C3DRecord rec;
  ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
  EXPECT_TRUE(rec.isGroup);
  EXPECT_EQ(rec.groupId, 1);  // groups are numbered from 1
  EXPECT_EQ(rec.name, "POINT");
  ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
  EXPECT_FALSE(rec.isGroup);
  EXPECT_TRUE(rec.locked);
  EXPECT_EQ(rec.groupId, 1);
  EXPECT_EQ(rec.type, 2);
  EXPECT_EQ(rec.dimCount, 0);
  EXPECT_EQ(DecodeI16(rec.data, kIntel), 26);
  ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
  EXPECT_EQ(DecodeF32(rec.data, kIntel), 50.0f);
  ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
  EXPECT_EQ(rec.name, "LABELS");
  EXPECT_EQ(rec.Dim(0), 4);
  EXPECT_EQ(rec.Dim(1), 2);
  EXPECT_EQ(rec.Dim(2), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data), rec.dataSize), "RFT1LFT1");
  // A text of more than 255 characters becomes rows of 255.
  ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
  EXPECT_EQ(rec.dimCount, 2);
  EXPECT_EQ(rec.Dim(0), 255);
  EXPECT_EQ(rec.Dim(1), 2);
  EXPECT_EQ(r.Next(rec), C3DRecordReader::Status::End);
  EXPECT_EQ(r.Position(), 512 + (long long)bytes.size());
}

TEST(C3DRecords, EveryTruncationIsReportedNeverReadPast) {
  C3DRecordWriter w;
  w.Group(1, "ANALOG");
  std::vector<float> scales(20, 0.5f);
  w.FloatArray(1, "SCALE", scales, {20}, true);
  const std::vector<uint8_t> whole = w.Bytes();
  // Cutting the section anywhere inside the records must give Truncated, with the copy exactly
  // as long as what is left so that AddressSanitizer sees any read past it.
  for (size_t cut = 5; cut < whole.size(); ++cut) {
    std::vector<uint8_t> part(whole.begin(), whole.begin() + long(cut));
    C3DRecordReader r(part.data(), part.size(), 0, kIntel);
    C3DRecord rec;
    C3DRecordReader::Status s;
    int guard = 0;
    while ((s = r.Next(rec)) == C3DRecordReader::Status::Record && ++guard < 10) {
    }
    EXPECT_EQ(s, C3DRecordReader::Status::Truncated) << "cut at " << cut;
  }
}

// A group whose link is 0 is the last record: it is read, and the section ends after it.
TEST(C3DRecords, GroupLinkZeroEndsTheSectionAfterTheGroup) {
  const uint8_t bytes[] = {1, 80, 1, 84, 3, uint8_t(-2), 'A', 'B', 'C', 0, 0, 0};
  C3DRecordReader r(bytes, sizeof bytes, 0, kIntel);
  C3DRecord rec;
  ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
  EXPECT_TRUE(rec.isGroup);
  EXPECT_EQ(rec.name, "ABC");
  EXPECT_EQ(rec.groupId, 2);
  EXPECT_EQ(r.Next(rec), C3DRecordReader::Status::End);
}

// Records of 16 bytes each, so that a link one bit too long (by 256) lands on the start of the
// 16th record after: records follow from the link as from the fields, and the reading that
// skips fewest bytes (the fields) must win, so that nothing between is lost. A last parameter
// whose link is 0 and whose name length is one short is read under its whole name.
TEST(C3DRecords, DamagedLinksAndNameLengthsLoseNoRecord) {
  C3DRecordWriter w;
  w.Group(1, "GROUP01");
  char name[16];
  for (int i = 0; i < 40; ++i) {
    snprintf(name, sizeof name, "PARAM%02d", i);
    w.Int16(1, name, i, false);
  }
  std::vector<uint8_t> good = Section(w);
  const size_t last = good.size();
  w.Parameter(1, "DESCRIPTIONS", -1, {4, 2}, "LEFTRGHT", false);
  good = Section(w);
  good[last + 2 + 12] = good[last + 2 + 13] = 0;  // the last record's link: 0
  good.resize(1024, 0);
  const size_t first = 4 + 12;  // the first parameter
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"group link +256", 4 + 2 + 7 + 1, 1},
      {"parameter link +256", first + 2 + 7 + 1, 1},
      {"last name length 11", last, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    bytes[c.at] = c.value;
    C3DRecordReader r(bytes.data(), bytes.size(), 512, kIntel);
    C3DRecord rec, lastRead;
    std::vector<std::string> names;
    while (r.Next(rec) == C3DRecordReader::Status::Record) {
      EXPECT_FALSE(rec.damaged) << rec.name;
      EXPECT_EQ(rec.shortOfLink, 0u) << rec.name;
      names.push_back(rec.name);
      lastRead = rec;
    }
    EXPECT_EQ(names.size(), 42u);
    if (names.size() != 42u) continue;
    EXPECT_EQ(names[1], "PARAM00");
    EXPECT_EQ(names[16], "PARAM15");
    EXPECT_EQ(names[41], "DESCRIPTIONS");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lastRead.data), lastRead.dataSize),
              "LEFTRGHT");
  }
}

TEST(C3DFrames, IntegerAndFloatFramesDecode) {
  // Two points and two channels at two samples, integer data in MIPS order.
  C3DFrameFormat f{2, 2, 2, false, kMips};
  ASSERT_EQ(f.FrameBytes(), 2u * 8 + 2 * 2 * 2);
  std::vector<uint8_t> raw(f.FrameBytes());
  auto put = [&](size_t at, int16_t v) {
    raw[at] = uint8_t(uint16_t(v) >> 8);
    raw[at + 1] = uint8_t(v);
  };
  put(0, 100), put(2, -200), put(4, 300), put(6, int16_t(0x0503));  // mask 5, residual 3
  put(8, 1), put(10, 2), put(12, 3), put(14, int16_t(0xFFFF));      // unmeasured
  put(16, 10), put(18, -10), put(20, 20), put(22, -20);             // s0: c0 c1, s1: c0 c1
  std::vector<double> points(10, 7.0), analog(4, 7.0);
  C3DFrameDecoder d(f);
  d.SetPoints(points.data(), 10, 5, 0.5f);
  d.SetAnalog(analog.data(), 2, {2.0f, 0.0f}, {0.5f, 2.0f}, true);
  d.Decode(raw.data(), 0, 1);
  const double wantPoints[] = {50, -100, 150, 1.5, 5, 0.5, 1, 1.5, -1, 255};
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(points[i], wantPoints[i]) << i;
  const double wantAnalog[] = {4, -20, 9, -40};  // (raw - offset) x multiplier
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(analog[i], wantAnalog[i]) << i;

  // Float data, Intel: residual word 752 (mask 2, residual byte 240) with scale -1/16. The
  // coordinates are stored in their units: no scale applies to them.
  C3DFrameFormat ff{1, 1, 1, true, kIntel};
  std::vector<uint8_t> fr(ff.FrameBytes());
  const float vals[5] = {1.5f, -2.5f, 3.25f, 752.0f, 65535.0f};
  for (int i = 0; i < 5; ++i) EncodeF32(&fr[4 * size_t(i)], vals[i]);
  std::vector<double> p(5), a(1);
  C3DFrameDecoder fd(ff);
  fd.SetPoints(p.data(), 5, 5, -0.0625f);
  fd.SetAnalog(a.data(), 1, {32768.0f}, {1.0f}, true);
  fd.Decode(fr.data(), 0, 1);
  EXPECT_DOUBLE_EQ(p[0], 1.5);
  EXPECT_DOUBLE_EQ(p[2], 3.25);
  EXPECT_DOUBLE_EQ(p[3], 15.0);
  EXPECT_DOUBLE_EQ(p[4], 2.0);
  EXPECT_DOUBLE_EQ(a[0], 32767.0);
}

// The sign of the whole word marks a point not measured; the low byte is an unsigned residual.
// The published samples hold words such as 0x7FCE (all seven cameras, byte 206) on points
// whose coordinates continue their neighbours' path: measured points.
TEST(C3DFrames, ResidualWordRule) {
  const struct {
    uint16_t word;
    float scale;
    double residual;
  } cases[] = {
      {0x7FCE, 0.5f, 103.0}, {0x0503, 0.5f, 1.5},     {0x00FF, -0.0625f, 255 / 16.0},
      {0x0000, 0.5f, 0.0},   {0xFFFF, -0.0625f, -1.0}, {0x8003, 0.5f, -1.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(DecodeResidual(int16_t(c.word), c.scale), c.residual) << std::hex << c.word;
}

TEST(C3DFrames, ResidualWordsOfTheWriter) {
  const double sixteenth = 0.0625;
  EXPECT_EQ(EncodeResidualWord(3, 5.0, 0.0, sixteenth, 127), 768.0f);
  EXPECT_EQ(EncodeResidualWord(4, 0.5, 0.0, sixteenth, 127), 776.0f);
  EXPECT_EQ(EncodeResidualWord(4, -1.0, 0.0, sixteenth, 127),
            -1.0f);  // unmeasured for every reader
  EXPECT_EQ(EncodeResidualWord(4, -0.01, 0.0, sixteenth, 127), -1.0f);
  EXPECT_EQ(EncodeResidualWord(4, 100.0, 0.0, sixteenth, 127), 768.0f + 127);  // never negative
  // A larger step: the largest residual is the 127th step, not one below it.
  const double step = double(float(999.0 / 127));
  EXPECT_EQ(EncodeResidualWord(4, 999.0, 0.0, step, 127), 768.0f + 127);
  // In the unit of the file read, every byte that file could hold: 255 steps.
  EXPECT_EQ(EncodeResidualWord(5, 25.0f, 2.0, 0.1f, 255), float(2 * 256 + 250));
  EXPECT_EQ(EncodeResidualWord(4, 100.0, 0.0, 0.1f, 255), 768.0f + 255);
  // Five values: mask and residual together; a mask's high bit would make the word negative
  // (a point not measured), so it is left out; an unmeasured point is -1 whatever its mask.
  EXPECT_EQ(EncodeResidualWord(5, 1.25, 6.0, sixteenth, 127), float(6 * 256 + 20));
  EXPECT_EQ(EncodeResidualWord(5, 1.25, 255.0, sixteenth, 127), float(127 * 256 + 20));
  EXPECT_EQ(EncodeResidualWord(5, -0.0625, 6.0, sixteenth, 127), -1.0f);
  EXPECT_EQ(EncodeResidualWord(5, 0.0, 0.0, sixteenth, 127), 0.0f);
}

// A link that passes over records (DESCRIPTIONS' leads to RATE, where FRAMES' is damaged so that
// nothing follows from the fields): the records it passes over are named, UNITS among them,
// whose damaged dimension makes its fields run on past the link's end. It is the last one
// named: the bytes inside its values (which hold what looks like a record, NOTE, whose link
// leads to RATE) are not walked, even where UNITS' own link leads back among them.
TEST(C3DRecords, RecordsALinkPassesOverAreNamedUpToOneThatRunsPastThem) {
  for (const unsigned unitsLinkTo : {0xFFFFu, 4u}) {
    SCOPED_TRACE(unitsLinkTo);
    C3DRecordWriter w;
    w.Group(1, "POINT");
    w.Int16(1, "USED", 2, true);
    const size_t descriptions = w.Bytes().size();
    w.Parameter(1, "DESCRIPTIONS", -1, {4, 2}, "LEFTRGHT", false);
    const size_t frames = w.Bytes().size();
    w.Int16(1, "FRAMES", 3, false);
    w.Parameter(1, "LABELS", -1, {4, 2}, "HEELTOE ", false);
    const size_t units = w.Bytes().size();
    const std::string note("\x04\x01NOTE\x09\x00\x01\x01\x02\x07\x07\x00", 14);
    w.Parameter(1, "UNITS", -1, {14}, note.data(), false);
    const size_t rate = w.Bytes().size();
    w.Float(1, "RATE", 50.0f, false);
    w.Int16(1, "DATA_START", 3, false);
    std::vector<uint8_t> bytes = Section(w);
    bytes.resize(1024, 0);
    const auto patch = [&](size_t at, unsigned v) {
      bytes[at] = uint8_t(v);
      bytes[at + 1] = uint8_t(v >> 8);
    };
    const size_t descriptionsLink = descriptions + 2 + 12;
    patch(descriptionsLink, unsigned(rate - descriptionsLink));
    patch(frames + 2 + 6, 0xFFFF);
    // UNITS' link: into nothing, or to its own dimension, just before the values.
    patch(units + 2 + 5, unitsLinkTo);
    bytes[units + 2 + 5 + 2 + 2] = 200;  // UNITS' dimension: past RATE
    C3DRecordReader r(bytes.data(), bytes.size(), 512, kIntel);
    C3DRecord rec;
    std::vector<std::string> names, passed;
    while (r.Next(rec) == C3DRecordReader::Status::Record) {
      names.push_back(rec.name);
      for (const C3DRecord::Seen& s : rec.passedOver) passed.push_back(s.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"POINT", "USED", "DESCRIPTIONS", "RATE", "DATA_START"}));
    EXPECT_EQ(passed, (std::vector<std::string>{"FRAMES", "LABELS", "UNITS"}));
  }
}

// DESCRIPTIONS, of a type the format lacks, has a link that passes over every later record into
// the zeros after them, where FRAMES' fields (its dimension count made 1, so that its value 200
// reads as a dimension) run into those zeros too: the walk over what the link passes over follows
// FRAMES' link, the nearer, and names every record after it.
TEST(C3DRecords, ADamagedDimensionAmongThePassedOverRecordsHidesNoneAfterIt) {
  C3DRecordWriter w;
  w.Group(1, "POINT");
  w.Int16(1, "USED", 2, true);
  const size_t descriptions = w.Bytes().size();
  w.Parameter(1, "DESCRIPTIONS", -1, {4, 2}, "LEFTRGHT", false);
  const size_t frames = w.Bytes().size();
  w.Int16(1, "FRAMES", 200, false);
  w.Parameter(1, "LABELS", -1, {4, 2}, "HEELTOE ", false);
  w.Float(1, "RATE", 50.0f, false);
  w.Int16(1, "DATA_START", 3, false);
  std::vector<uint8_t> bytes = Section(w);
  const size_t end = bytes.size();
  bytes.resize(1024, 0);
  const size_t descriptionsLink = descriptions + 2 + 12;
  const unsigned link = unsigned(end + 600 - descriptionsLink);
  bytes[descriptionsLink] = uint8_t(link);
  bytes[descriptionsLink + 1] = uint8_t(link >> 8);
  bytes[descriptionsLink + 2] = 3;    // DESCRIPTIONS' type
  bytes[frames + 2 + 6 + 2 + 1] = 1;  // FRAMES' dimension count
  C3DRecordReader r(bytes.data(), bytes.size(), 512, kIntel);
  C3DRecord rec;
  std::vector<std::string> names, passed;
  while (r.Next(rec) == C3DRecordReader::Status::Record) {
    names.push_back(rec.name);
    for (const C3DRecord::Seen& s : rec.passedOver) passed.push_back(s.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"POINT", "USED", "DESCRIPTIONS"}));
  EXPECT_EQ(passed, (std::vector<std::string>{"FRAMES", "LABELS", "RATE", "DATA_START"}));
}

// The zero name length that ends a section written over the name length of a record of an older,
// longer section, whose other bytes stay: where they read as a record of a group that no record
// declares, or as one whose fields end at its link at no name length, the section ends there.
TEST(C3DRecords, StaleBytesAfterTheEndAreNoRecord) {
  const struct {
    const char* what;
    int group;
    int linkOff;  // added to the stale record's link
  } cases[] = {
      {"a record of an undeclared group", 9, 0},
      {"a record of POINT whose link disagrees with its fields", 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    C3DRecordWriter w;
    w.Group(1, "POINT");
    w.Int16(1, "USED", 2, true);
    std::vector<uint8_t> bytes = Section(w);
    C3DRecordWriter stale;
    stale.Int16(c.group, "OLD", 5, false);
    std::vector<uint8_t> old(stale.Bytes().begin() + 4, stale.Bytes().end());
    old[2 + 3] = uint8_t(old[2 + 3] + c.linkOff);
    old[0] = 0;  // the end of the section
    bytes.insert(bytes.end(), old.begin(), old.end());
    bytes.resize(1024, 0);
    C3DRecordReader r(bytes.data(), bytes.size(), 512, kIntel);
    C3DRecord rec;
    std::vector<std::string> names;
    C3DRecordReader::Status s;
    while ((s = r.Next(rec)) == C3DRecordReader::Status::Record) names.push_back(rec.name);
    EXPECT_EQ(s, C3DRecordReader::Status::End);
    EXPECT_EQ(names, (std::vector<std::string>{"POINT", "USED"}));
  }
}

// A description that the link cuts short, of text with bytes above 127 (a degree sign in
// Latin-1, a superscript two in UTF-8), where the rest of it reads as a record, so that the link
// leads to more records than the fields do: the record is read without it, and no value is taken
// for damaged, as it would be where the bytes before the link were no text.
TEST(C3DRecords, ACutDescriptionOfTextAbove127IsReadWithoutIt) {
  C3DRecordWriter inner;
  inner.Int16(1, "NOTE", 7, false);
  const std::string record(inner.Bytes().begin() + 4, inner.Bytes().end());
  for (const std::string text : {std::string("Winkel \xB0"), std::string("mm/s\xC2\xB2")}) {
    SCOPED_TRACE(text);
    C3DRecordWriter w;
    w.Group(1, "POINT");
    const size_t at = w.Bytes().size();
    w.Parameter(1, "UNITS", -1, {4}, "deg ", false, text + record);
    w.Int16(1, "USED", 2, true);
    std::vector<uint8_t> bytes = Section(w);
    bytes.push_back(0);
    bytes.resize(1024, 0);
    // The link: to the record inside the description, past its text.
    const size_t link = at + 2 + 5;
    const unsigned distance = unsigned(2 + 2 + 1 + 4 + 1 + text.size());
    bytes[link] = uint8_t(distance);
    bytes[link + 1] = 0;
    C3DRecordReader r(bytes.data(), bytes.size(), 512, kIntel);
    C3DRecord rec;
    ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
    ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
    EXPECT_EQ(rec.name, "UNITS");
    EXPECT_FALSE(rec.damaged);
    EXPECT_TRUE(rec.descriptionCut);
    EXPECT_EQ(rec.shortOfLink, 0u);
    EXPECT_TRUE(rec.passedOver.empty());
    ASSERT_EQ(r.Next(rec), C3DRecordReader::Status::Record);
    EXPECT_EQ(rec.name, "NOTE");
  }
}
