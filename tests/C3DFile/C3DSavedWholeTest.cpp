// A C3D file that reads cleanly comes back from a save with every group, parameter and
// description, at any size, and with what it says of itself beyond the trial's values (lock
// flags, the type of POINT:FRAMES, the header's label and range words, the parameters of its
// EVENT group): checked with the link walk of C3DLinkWalk.h on the original and the copy, and
// by saving the copy again to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/DataFile.h"
#include "C3DLinkWalk.h"
#include "C3DMadeSamples.h"
#include "C3DTestFiles.h"
#include "platform/ByteOrder.h"

namespace {

using c3dtest::LinkWalk;
using c3dtest::TempDir;

std::string Bytes(const std::string& path) {
  const std::vector<uint8_t> b = c3dtest::ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// "GROUP" or "GROUP:NAME" -> description, of every record that has one.
std::map<std::string, std::string> Descriptions(const LinkWalk& w) {
  std::map<std::string, std::string> out;
  for (const c3dtest::WalkedRecord& r : w.records) {
    // Only records of declared groups with names of text: a walk may run on past the last
    // record into whatever follows a section that has no end mark.
    bool text = !r.name.empty();
    for (char c : r.name) text &= c >= 0x20 && c <= 0x7E;
    if (r.description.empty() || !text || (!r.group && r.groupName.empty())) continue;
    std::string key = r.group ? r.name : r.groupName + ":" + r.name;
    for (char& c : key) c = char(toupper(c));
    out[key] = r.description;
  }
  return out;
}

LinkWalk Walk(const std::string& path) {
  return c3dtest::WalkLinks(Bytes(path));
}

// "GROUP" for a group record, "GROUP:NAME" for a parameter -> its lock flag.
std::map<std::string, bool> LockFlags(const LinkWalk& walk) {
  std::map<std::string, bool> flags;
  for (const c3dtest::WalkedRecord& r : walk.records)
    flags[r.group ? r.name : r.groupName + ":" + r.name] = r.locked;
  return flags;
}

// Frames of float points at the origin, residual words 0.
std::vector<uint8_t> Frames(int points, int frames) {
  return std::vector<uint8_t>(size_t(points) * size_t(frames) * 16, 0);
}

float FloatOf(const c3dtest::WalkedRecord& r) {
  return platform::LoadF32(reinterpret_cast<const uint8_t*>(r.raw.data()),
                           platform::ByteOrder::Little);
}

// The entries of a character parameter of dimensions (w, n), trailing blanks removed.
std::vector<std::string> Entries(const c3dtest::WalkedRecord& r) {
  std::vector<std::string> out;
  const size_t width = r.dims.empty() ? 0 : size_t(r.dims[0]);
  for (size_t at = 0; width && at + width <= r.raw.size(); at += width) {
    std::string entry = r.raw.substr(at, width);
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    out.push_back(entry);
  }
  return out;
}

// The names of the parameters of a group in a walk, in upper case.
std::set<std::string> ParameterNames(const LinkWalk& walk, const std::string& group) {
  std::set<std::string> names;
  for (const auto& [key, record] : walk.Parameters())
    if (key.compare(0, group.size() + 1, group + ":") == 0)
      names.insert(key.substr(group.size() + 1));
  return names;
}

}  // namespace

// Trials whose parameter section needs far more than the 255 blocks its preamble can count: a
// link walk reads the saved copy to its end, every label comes back, and the copy saved again
// gives the same bytes.
TEST(C3DSavedWhole, ParameterSectionsOfAnyLength) {
  struct Case {
    int points;
    int labelWidth;
    bool descriptions;
  } cases[] = {{32500, 32, false}, {30000, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points");
    TempDir dir;
    TC3DData t;
    t.dimension = 4;
    t.points = new Matrix2D(4 * c.points, 2);
    for (int p = 0; p < c.points; ++p) t.points->Set(4 * p, 1, double(p));
    t.pointRate = 100.0f;
    t.labelWidth = c.labelWidth;
    t.pointLabels = new TLabelList;
    if (c.descriptions) t.pointDescriptions = new TLabelList;
    for (int p = 0; p < c.points; ++p) {
      const std::string label = "M" + std::to_string(p + 1);
      t.pointLabels->Append(TLabelItem(p + 1, label.c_str()));
      if (c.descriptions) t.pointDescriptions->Append(TLabelItem(p + 1, ("of " + label).c_str()));
    }
    const std::string first = dir.File("a.c3d"), second = dir.File("b.c3d");
    ASSERT_TRUE(t.WriteC3D(first.c_str(), "Co", "Sw", nullptr, true)) << t.GetErrorText();
    const std::string bytes = Bytes(first);
    ASSERT_GT(bytes.size(), size_t(256) * 512);

    const LinkWalk walk = c3dtest::WalkLinks(bytes);
    EXPECT_TRUE(walk.reachedEnd);
    const auto params = walk.Parameters();
    const int blocks = (c.points + 254) / 255;
    for (int b = 1; b <= blocks; ++b) {
      const std::string name = b == 1 ? "LABELS" : "LABELS" + std::to_string(b);
      ASSERT_TRUE(params.count("POINT:" + name)) << name;
      if (c.descriptions) {
        EXPECT_TRUE(
            params.count("POINT:DESCRIPTIONS" + std::string(b == 1 ? "" : std::to_string(b))));
      }
    }
    EXPECT_TRUE(params.count("EVENT:USED") || params.count("TRIAL:ACTUAL_END_FIELD"));
    EXPECT_EQ(walk.Int16("POINT:USED"), c.points);

    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(first.c_str(), false, true, false)) << back.GetErrorText();
    EXPECT_STREQ(back.GetErrorText(), "");
    ASSERT_EQ(back.GetPointCount(), c.points);
    char label[256];
    for (int p : {0, 254, 255, 16000, c.points - 1}) {
      ASSERT_EQ(back.GetPointLabel(label, p), p);
      EXPECT_EQ(std::string(label), "M" + std::to_string(p + 1));
    }
    EXPECT_EQ(back.points->Get(4 * (c.points - 1), 1), double(c.points - 1));
    ASSERT_TRUE(back.WriteC3D(second.c_str(), "Co", "Sw", nullptr, true)) << back.GetErrorText();
    EXPECT_TRUE(Bytes(second) == bytes) << "the copy saved again differs";
  }
}

// Every group and parameter description and lock flag of the published samples survives a save,
// and so do the header's label and range words (and a second save gives the same bytes).
TEST(C3DSavedWhole, SamplesKeepTheirDescriptionsAndLockFlags) {
  const std::string root = std::string(VARODYN_SHARED_DATA) + "/c3d";
  if (!std::filesystem::is_directory(root)) GTEST_SKIP() << "published C3D samples absent";
  TempDir dir;
  int kept = 0, locksKept = 0;
  for (const auto& set : std::filesystem::directory_iterator(root))
    for (const auto& entry : std::filesystem::directory_iterator(set.path())) {
      std::string ext = entry.path().extension().string();
      for (char& ch : ext) ch = char(tolower(ch));
      if (ext != ".c3d") continue;
      const std::string sample = entry.path().string();
      SCOPED_TRACE(sample);
      TDataFile a;
      ASSERT_TRUE(a.Load(sample.c_str(), kTypeDetect, true)) << a.GetErrorText();
      const std::string copy = dir.File("copy.c3d"), again = dir.File("again.c3d");
      ASSERT_TRUE(a.SaveAs(copy.c_str(), kTypeC3D)) << a.GetErrorText();
      const auto before = Descriptions(c3dtest::WalkLinks(Bytes(sample)));
      const auto after = Descriptions(c3dtest::WalkLinks(Bytes(copy)));
      for (const auto& [key, text] : before) {
        const auto it = after.find(key);
        // The matrices of plates that a read calibrates are not written again.
        if (key == "FORCE_PLATFORM:CAL_MATRIX") continue;
        if (it == after.end()) {
          ADD_FAILURE() << key << ": description \"" << text << "\" dropped";
        } else {
          EXPECT_EQ(it->second, text) << key;
          ++kept;
        }
      }
      const auto locksBefore = LockFlags(Walk(sample)), locksAfter = LockFlags(Walk(copy));
      for (const auto& [key, locked] : locksBefore) {
        const auto it = locksAfter.find(key);
        if (it != locksAfter.end()) {
          EXPECT_EQ(it->second, locked) << key;
        }
        locksKept += it != locksAfter.end() && locked;
      }
      // Words 148 and 149, in the byte order of the sample's processor (of its preamble).
      const std::string in = Bytes(sample), out = Bytes(copy);
      const size_t preamble = size_t(uint8_t(in[0]) - 1) * 512;
      const bool bigEndian = uint8_t(in[preamble + 3]) == 86;
      for (size_t word : {148, 149}) {
        const size_t at = 2 * word - 2;
        const int value = bigEndian ? uint8_t(in[at]) << 8 | uint8_t(in[at + 1])
                                    : uint8_t(in[at]) | uint8_t(in[at + 1]) << 8;
        EXPECT_EQ(uint8_t(out[at]) | uint8_t(out[at + 1]) << 8, value) << "word " << word;
      }
      TDataFile b;
      ASSERT_TRUE(b.Load(copy.c_str(), kTypeDetect, true)) << b.GetErrorText();
      ASSERT_TRUE(b.SaveAs(again.c_str(), kTypeC3D)) << b.GetErrorText();
      EXPECT_TRUE(Bytes(copy) == Bytes(again));
    }
  EXPECT_GT(kept, 300);
  EXPECT_GT(locksKept, 100);
}

// A description that runs past its record's link (the next record starts inside it) is not
// read: the load's message names the record, and a save writes it without one. Its other
// records and their descriptions come back whole.
TEST(C3DSavedWhole, DescriptionsPastTheirLinkAreNamed) {
  struct Case {
    const char* what;
    const char* record;  // "GROUP:NAME" of a parameter, "GROUP" of a group
    const char* note;
  } cases[] = {
      {"a parameter", "POINT:UNITS",
       "The parameter record POINT:UNITS has a link that ends inside its description: read "
       "without it"},
      {"a group", "LAB",
       "The group record LAB has a link that ends inside its description: read without it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c3d::C3DRecordWriter r = c3dtest::PointGroup(1);
    r.Parameter(1, "UNITS", -1, {2}, "mm", false, "millimetres");
    r.Float(1, "RATE", 50.0f, true);
    r.Group(2, "LAB", "gait laboratory");
    r.Parameter(2, "ROOM", -1, {2}, "B4", false, "second floor");
    r.Int16(2, "DOOR", 1, false);
    std::vector<uint8_t> file =
        c3dtest::MakeFile(c3dtest::FloatHeader(1, 10, 50.0f), r, Frames(1, 10));
    // The description's length made to reach past the link into the next record.
    const LinkWalk walk = c3dtest::WalkLinks(std::string(file.begin(), file.end()));
    bool found = false;
    for (const c3dtest::WalkedRecord& w : walk.records) {
      if ((w.group ? w.name : w.groupName + ":" + w.name) != c.record) continue;
      const size_t lengthAt = w.group ? w.linkAt + 2 : w.dimsAt + w.dims.size() + w.raw.size();
      ASSERT_EQ(file[lengthAt], w.description.size());
      file[lengthAt] = uint8_t(w.description.size() + 6);
      found = true;
    }
    ASSERT_TRUE(found);
    TempDir dir;
    const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
    c3dtest::WriteBytes(original, file);
    TDataFile a(nullptr, false);
    ASSERT_TRUE(a.Load(original.c_str(), kTypeDetect, true)) << a.GetErrorText();
    EXPECT_EQ(a.loadMessage, std::string("o.c3d: ") + c.note);
    ASSERT_TRUE(a.SaveAs(copy.c_str(), kTypeC3D)) << a.GetErrorText();
    std::map<std::string, std::string> expected{{"POINT:UNITS", "millimetres"},
                                                {"LAB", "gait laboratory"},
                                                {"LAB:ROOM", "second floor"}};
    expected.erase(c.record);
    EXPECT_EQ(Descriptions(Walk(copy)), expected);
    EXPECT_EQ(ParameterNames(Walk(copy), "LAB"), (std::set<std::string>{"ROOM", "DOOR"}));
  }
}

// What a file lacks stays lacking through a save: points the file named no label for go back
// blank (a read shows them as "Marker n"), unless renamed since; events of an EVENT group
// without TIMES go back without times (a read numbers them 1, 2, 3 ...). A second save gives
// the same bytes.
TEST(C3DSavedWhole, BlankLabelsAndEventsWithoutTimesStaySo) {
  struct Case {
    const char* what;
    bool pointGroup;     // a POINT group with LABELS for the first two of the three points
    bool rename;         // the third point renamed after the read
    const char* labels;  // POINT:LABELS of the copy, entries joined by '|'
    std::string given = "LASIRASI";  // the original's two labels, 4 characters each
    int width = 4;
  } cases[] = {
      {"no POINT group", false, false, "||"},
      {"two labels for three points", true, false, "LASI|RASI|"},
      {"the unnamed point renamed", true, true, "LASI|RASI|SACR"},
      {"a label of the file that reads like a made-up one", true, false, "Marker 3|RASI|",
       "Marker 3RASI    ", 8},
      {"a blank label of the file", true, false, "|RASI|", "        RASI    ", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c3d::C3DHeader h = c3dtest::FloatHeader(3, 8, 120.0f);
    h.firstFrame = 1;
    c3d::C3DRecordWriter r;
    if (c.pointGroup) {
      r = c3dtest::PointGroup(3);
      r.Parameter(1, "LABELS", -1, {c.width, 2}, c.given.c_str(), false);
    }
    r.Group(2, "EVENT");
    r.Int16(2, "USED", 6, false);
    r.Parameter(2, "LABELS", -1, {6, 6}, "Foot 1Foot 2Foot 3Foot 4Foot 5Foot 6", false);
    std::vector<uint8_t> frames(size_t(8 * 3 * 16), 0);
    TempDir dir;
    const std::string original = dir.File("original.c3d");
    c3dtest::WriteBytes(original, c3dtest::MakeFile(h, r, frames));

    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(original.c_str(), false, true, false)) << t.GetErrorText();
    char label[256];
    ASSERT_EQ(t.GetPointLabel(label, 2), 2);
    EXPECT_STREQ(label, "Marker 3");
    if (c.rename) t.pointLabels->SetName(2, "SACR");
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) shown.push_back(t.pointLabels->items[i]->GetName());
    const std::string copy = dir.File("copy.c3d"), again = dir.File("again.c3d");
    ASSERT_TRUE(t.WriteC3D(copy.c_str(), "Co", "Sw", nullptr, true)) << t.GetErrorText();
    const LinkWalk walk = c3dtest::WalkLinks(Bytes(copy));
    const auto params = walk.Parameters();
    ASSERT_TRUE(params.count("POINT:LABELS"));
    const c3dtest::WalkedRecord& labels = *params.at("POINT:LABELS");
    ASSERT_EQ(labels.dims.size(), 2u);
    std::string joined;
    for (int i = 0; i < labels.dims[1]; ++i) {
      std::string entry = labels.raw.substr(size_t(i * labels.dims[0]), size_t(labels.dims[0]));
      while (!entry.empty() && entry.back() == ' ') entry.pop_back();
      joined += (i ? "|" : "") + entry;
    }
    EXPECT_EQ(joined, c.labels);
    EXPECT_FALSE(params.count("EVENT:TIMES"));
    ASSERT_TRUE(params.count("EVENT:LABELS"));
    EXPECT_EQ(params.at("EVENT:LABELS")->raw, "Foot 1Foot 2Foot 3Foot 4Foot 5Foot 6");

    TC3DData b;
    ASSERT_TRUE(b.ReadC3D(copy.c_str(), false, true, false)) << b.GetErrorText();
    // The copy reads back as the original did (every undo snapshot is such a copy).
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.pointLabels->items[i]->GetName(), shown[size_t(i)]) << i;
    ASSERT_TRUE(b.WriteC3D(again.c_str(), "Co", "Sw", nullptr, true)) << b.GetErrorText();
    EXPECT_TRUE(Bytes(copy) == Bytes(again));
  }
}

// Past the groups a trial keeps, the later groups are not kept, with a note; the descriptions of
// the groups kept stay their own.
TEST(C3DSavedWhole, GroupsPastTheLimitAreDroppedWithANote) {
  c3d::C3DHeader h;
  h.pointCount = 1;
  h.firstFrame = 1;
  h.lastFrame = 2;
  h.scale = -1.0f;
  h.frameRate = 100.0f;
  c3d::C3DRecordWriter r;
  const int groups = TC3DData::kMaxGroups + 6;
  for (int g = 0; g < groups; ++g)
    r.Group(g % 120 + 1, "G" + std::to_string(g), "about G" + std::to_string(g));
  std::vector<uint8_t> frames(size_t(2 * 16), 0);
  TempDir dir;
  const std::string file = dir.File("many-groups.c3d");
  c3dtest::WriteBytes(file, c3dtest::MakeFile(h, r, frames));
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(file.c_str(), false, true, false)) << t.GetErrorText();
  ASSERT_EQ(t.groupCount, TC3DData::kMaxGroups);
  for (int g = 0; g < t.groupCount; ++g) {
    ASSERT_STREQ(t.groups[size_t(g)]->name, ("G" + std::to_string(g)).c_str());
    ASSERT_STREQ(t.groups[size_t(g)]->description, ("about G" + std::to_string(g)).c_str()) << g;
  }
  EXPECT_NE(std::string(t.GetErrorText()).find("more than 1024 groups"), std::string::npos)
      << t.GetErrorText();
}

// A second group record of a name (the read gives its parameters to the first) goes back as a
// record of its own after the other groups, with its name, description and lock flag; past the
// group numbers a file has, such empty records are left out rather than the save refused.
TEST(C3DSavedWhole, SecondRecordsOfAGroupName) {
  for (const int seconds : {1, 200}) {
    SCOPED_TRACE(std::to_string(seconds) + " second records");
    c3d::C3DRecordWriter r = c3dtest::PointGroup(1);
    r.Group(2, "PROCESSING", "first");
    r.Float(2, "Weight", 70.0f, false);
    for (int k = 0; k < seconds; ++k) r.Group(3 + k % 100, "Processing", "second", true);
    r.Group(104, "LAB");
    r.Int16(104, "ROOM", 3, false);
    TempDir dir;
    const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
    c3dtest::WriteBytes(original,
                        c3dtest::MakeFile(c3dtest::FloatHeader(1, 10, 50.0f), r, Frames(1, 10)));
    TC3DData a;
    ASSERT_TRUE(a.ReadC3D(original.c_str(), true, true, false)) << a.GetErrorText();
    ASSERT_TRUE(a.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << a.GetErrorText();
    const LinkWalk walk = Walk(copy);
    EXPECT_TRUE(walk.reachedEnd);
    std::vector<const c3dtest::WalkedRecord*> processing;
    int groups = 0;
    for (const c3dtest::WalkedRecord& w : walk.records) {
      groups += w.group;
      if (w.group && (w.name == "PROCESSING" || w.name == "Processing")) processing.push_back(&w);
    }
    if (seconds == 1) {
      ASSERT_EQ(processing.size(), 2u);
    } else {
      EXPECT_EQ(groups, 127);  // the group numbers run out before the second records do
      ASSERT_GT(processing.size(), 2u);
    }
    EXPECT_EQ(processing[0]->name, "PROCESSING");
    EXPECT_EQ(processing[0]->description, "first");
    EXPECT_FALSE(processing[0]->locked);
    for (size_t k = 1; k < processing.size(); ++k) {
      EXPECT_EQ(processing[k]->name, "Processing");
      EXPECT_EQ(processing[k]->description, "second");
      EXPECT_TRUE(processing[k]->locked);
    }
    const auto params = walk.Parameters();
    EXPECT_TRUE(params.count("PROCESSING:WEIGHT"));
    EXPECT_TRUE(params.count("LAB:ROOM"));
  }
}

// A file with more labels than points, or than channels, keeps every label through any number
// of saves (those past the points or channels stay the file's own); from the second save on the
// bytes stay the same.
TEST(C3DSavedWhole, MoreLabelsThanPointsOrChannelsThroughEverySave) {
  for (const std::string group : {"POINT", "ANALOG"}) {
    SCOPED_TRACE(group);
    TempDir dir;
    TC3DData t;
    t.dimension = 4;
    t.points = new Matrix2D(4, 2);
    t.points->Set(0, 1, 5.0);
    t.analog = new Matrix2D(1, 2);
    t.analog->Set(0, 1, 3.0);
    t.pointRate = t.analogRate = 100.0f;
    TLabelList*& list = group == "POINT" ? t.pointLabels : t.analogLabels;
    delete list;
    list = new TLabelList;
    const int labels = 600;  // three parameters of at most 255 entries
    for (int i = 0; i < labels; ++i)
      list->Append(TLabelItem(i + 1, ("L" + std::to_string(i + 1)).c_str()));
    std::vector<std::string> saves{dir.File("0.c3d")};
    ASSERT_TRUE(t.WriteC3D(saves[0].c_str(), nullptr, nullptr, nullptr, true));
    for (int s = 1; s <= 3; ++s) {
      TC3DData back;
      ASSERT_TRUE(back.ReadC3D(saves.back().c_str(), true, true, false)) << back.GetErrorText();
      saves.push_back(dir.File(std::to_string(s) + ".c3d"));
      ASSERT_TRUE(back.WriteC3D(saves.back().c_str(), nullptr, nullptr, nullptr, true));
    }
    for (size_t s = 0; s < saves.size(); ++s) {
      SCOPED_TRACE("save " + std::to_string(s));
      const LinkWalk walk = c3dtest::WalkLinks(Bytes(saves[s]));
      const auto params = walk.Parameters();
      std::vector<std::string> found;
      for (const char* name : {":LABELS", ":LABELS2", ":LABELS3"}) {
        const auto it = params.find(group + name);
        ASSERT_TRUE(it != params.end()) << name;
        const c3dtest::WalkedRecord& r = *it->second;
        ASSERT_EQ(r.dims.size(), 2u);
        for (int i = 0; i < r.dims[1]; ++i) {
          std::string text = r.raw.substr(size_t(i) * size_t(r.dims[0]), size_t(r.dims[0]));
          text.erase(text.find_last_not_of(' ') + 1);
          found.push_back(text);
        }
      }
      ASSERT_EQ(found.size(), size_t(labels));
      for (int i = 0; i < labels; ++i) EXPECT_EQ(found[size_t(i)], "L" + std::to_string(i + 1));
    }
    EXPECT_TRUE(Bytes(saves[1]) == Bytes(saves[2]));
    EXPECT_TRUE(Bytes(saves[2]) == Bytes(saves[3]));
  }
}

// The header events of the published samples come back from a save with the count, labels,
// display flags and times of the original; a save of the copy of a copy gives the same bytes.
TEST(C3DSavedWhole, SamplesKeepTheirHeaderEvents) {
  const std::string root = std::string(VARODYN_SHARED_DATA) + "/c3d";
  if (!std::filesystem::is_directory(root)) GTEST_SKIP() << "published C3D samples absent";
  TempDir dir;
  int withEvents = 0;
  for (const auto& set : std::filesystem::directory_iterator(root))
    for (const auto& entry : std::filesystem::directory_iterator(set.path())) {
      std::string ext = entry.path().extension().string();
      for (char& ch : ext) ch = char(tolower(ch));
      if (ext != ".c3d") continue;
      const std::string sample = entry.path().string();
      SCOPED_TRACE(sample);
      // Copies 1, 2 and 3: each the save of the one before read back.
      std::vector<std::string> files{sample};
      for (int s = 1; s <= 3; ++s) {
        TDataFile d;
        ASSERT_TRUE(d.Load(files.back().c_str(), kTypeDetect, true)) << d.GetErrorText();
        files.push_back(dir.File(std::to_string(s) + ".c3d"));
        ASSERT_TRUE(d.SaveAs(files.back().c_str(), kTypeC3D)) << d.GetErrorText();
      }
      const std::vector<uint8_t> original = c3dtest::ReadBytes(sample);
      // The original's table in Intel order, labels as stored with their trailing blanks and
      // zero bytes taken as blanks: the form a save writes.
      TC3DData o;
      ASSERT_TRUE(o.ReadC3D(sample.c_str(), false, false, false));
      c3d::C3DHeader h;
      h.Decode(original.data(), o.processor);
      c3d::C3DHeader table;
      table.eventCount = h.eventCount;
      for (int i = 0; i < h.eventCount && i < c3d::kMaxHeaderEvents; ++i) {
        table.eventTimes[i] = h.eventTimes[i];
        table.eventFlags[i] = h.eventFlags[i];
        snprintf(table.eventLabels[i], 5, "%s", c3d::HeaderLabel(h.eventLabels[i]).c_str());
      }
      std::vector<uint8_t> expected(512);
      table.Encode(expected.data());
      if (h.eventCount > 0) ++withEvents;
      EXPECT_EQ(c3dtest::HeaderEventTable(c3dtest::ReadBytes(files[1])),
                c3dtest::HeaderEventTable(expected));
      EXPECT_TRUE(c3dtest::ReadBytes(files[2]) == c3dtest::ReadBytes(files[3]));
    }
  EXPECT_GT(withEvents, 0);
}

namespace {

// A parameter section put together byte by byte, apart from the program's record writer, so
// that a fault of that writer cannot make the original and the copy alike.
class RawSection {
 public:
  void Group(int id, const std::string& name, bool locked) {
    Name(-id, name, locked);
    Word(3);  // the link, then a description of length 0
    bytes_.push_back(0);
  }
  void Int16(int id, const std::string& name, int value, bool locked) {
    Param(id, name, locked, 2, {}, {uint8_t(value), uint8_t(unsigned(value) >> 8)});
  }
  void Float(int id, const std::string& name, float value, bool locked) {
    uint8_t b[4];
    memcpy(b, &value, 4);  // the machine's floats are the section's (Intel)
    Param(id, name, locked, 4, {}, {b, b + 4});
  }
  void Text(int id, const std::string& name, const std::string& text, std::vector<int> dims,
            bool locked) {
    Param(id, name, locked, -1, dims, {text.begin(), text.end()});
  }
  // Header block, the section padded to whole blocks, the frames.
  std::vector<uint8_t> File(c3d::C3DHeader header, const std::vector<uint8_t>& frames) const {
    std::vector<uint8_t> section{1, 80, 0, 84};
    section.insert(section.end(), bytes_.begin(), bytes_.end());
    section.push_back(0);  // a name length of 0 ends the section
    section.resize((section.size() + 511) / 512 * 512, 0);
    section[2] = uint8_t(section.size() / 512);
    header.dataStart = 2 + int(section.size() / 512);
    std::vector<uint8_t> file(512);
    header.Encode(file.data());
    file.insert(file.end(), section.begin(), section.end());
    file.insert(file.end(), frames.begin(), frames.end());
    return file;
  }

 private:
  void Name(int id, const std::string& name, bool locked) {
    const int length = int(name.size());
    bytes_.push_back(uint8_t(int8_t(locked ? -length : length)));
    bytes_.push_back(uint8_t(int8_t(id)));
    bytes_.insert(bytes_.end(), name.begin(), name.end());
  }
  void Word(size_t v) {
    bytes_.push_back(uint8_t(v));
    bytes_.push_back(uint8_t(v >> 8));
  }
  void Param(int id, const std::string& name, bool locked, int type, const std::vector<int>& dims,
             const std::vector<uint8_t>& values) {
    Name(id, name, locked);
    Word(5 + dims.size() + values.size());
    bytes_.push_back(uint8_t(int8_t(type)));
    bytes_.push_back(uint8_t(dims.size()));
    for (int d : dims) bytes_.push_back(uint8_t(d));
    bytes_.insert(bytes_.end(), values.begin(), values.end());
    bytes_.push_back(0);
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace

// Locked groups and parameters (a negative name length) stay locked, and unlocked ones stay
// unlocked, whether the writer produces the parameter itself or gives the stored one back, and
// through a second save. The original is made byte by byte (RawSection).
TEST(C3DSavedWhole, LockFlagsOfGroupsAndParameters) {
  RawSection r;
  r.Group(1, "POINT", true);
  r.Int16(1, "USED", 1, false);  // unlocked, where the writer's own default is locked
  r.Float(1, "RATE", 50.0f, true);
  r.Text(1, "LABELS", "RASI", {4, 1}, true);
  r.Text(1, "UNITS", "mm", {2}, false);
  r.Group(2, "ANALOG", false);
  r.Int16(2, "USED", 0, true);
  r.Group(3, "EVENT", true);
  r.Int16(3, "USED", 1, true);
  r.Text(3, "LABELS", "Fall", {4, 1}, true);
  r.Text(3, "CONTEXTS", "Left", {4, 1}, false);
  r.Group(4, "LAB", true);
  r.Int16(4, "ROOM", 3, true);
  r.Int16(4, "DOOR", 1, false);
  r.Group(5, "NOTES", false);
  r.Int16(5, "PAGE", 2, true);
  TempDir dir;
  const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d"),
                    again = dir.File("b.c3d");
  c3dtest::WriteBytes(original, r.File(c3dtest::FloatHeader(1, 10, 50.0f), Frames(1, 10)));
  TC3DData a;
  ASSERT_TRUE(a.ReadC3D(original.c_str(), true, true, false)) << a.GetErrorText();
  EXPECT_STREQ(a.GetErrorText(), "");
  ASSERT_TRUE(a.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true));
  TC3DData b;
  ASSERT_TRUE(b.ReadC3D(copy.c_str(), true, true, false)) << b.GetErrorText();
  ASSERT_TRUE(b.WriteC3D(again.c_str(), nullptr, nullptr, nullptr, true));
  const std::map<std::string, bool> before = LockFlags(Walk(original));
  ASSERT_EQ(before.size(), 16u);  // the walk read the original whole
  for (const std::string& path : {copy, again}) {
    SCOPED_TRACE(path);
    const std::map<std::string, bool> after = LockFlags(Walk(path));
    for (const auto& [name, locked] : before) {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_EQ(after.at(name), locked) << name;
    }
  }
}

// POINT:FRAMES stored as a float (as writers do past 65535 frames) stays a float and counts the
// frames of the trial: all of them as read, or those a crop leaves. One of 16 bits stays so.
TEST(C3DSavedWhole, PointFramesKeepTheirType) {
  struct Case {
    const char* what;
    int frames;
    bool asFloat;
    int cropTo;  // frames left by a crop, 0 for none
  } cases[] = {
      {"float, 70001 frames", 70001, true, 0},
      {"float, cropped", 40, true, 25},
      {"16 bits, cropped", 40, false, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c3d::C3DHeader h = c3dtest::FloatHeader(1, std::min(c.frames, 0xFFFF), 100.0f);
    c3d::C3DRecordWriter r = c3dtest::PointGroup(1);
    if (c.asFloat)
      r.Float(1, "FRAMES", float(c.frames), true);
    else
      r.Int16(1, "FRAMES", c.frames, true);
    r.Group(2, "TRIAL");
    r.Int16Array(2, "ACTUAL_START_FIELD", {1, 0}, false);
    r.Int16Array(2, "ACTUAL_END_FIELD", {int16_t(c.frames & 0xFFFF), int16_t(c.frames >> 16)},
                 false);
    TempDir dir;
    const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
    c3dtest::WriteBytes(original, c3dtest::MakeFile(h, r, Frames(1, c.frames)));
    TDataFile d(nullptr, false);
    ASSERT_TRUE(d.Load(original.c_str(), kTypeDetect, true)) << d.GetErrorText();
    ASSERT_EQ(d.GetFrameCount(), c.frames);
    if (c.cropTo) d.Crop(0, c.cropTo - 1);
    const int expected = c.cropTo ? c.cropTo : c.frames;
    ASSERT_EQ(d.GetFrameCount(), expected);
    ASSERT_TRUE(d.SaveAs(copy.c_str(), kTypeC3D)) << d.GetErrorText();
    const c3dtest::LinkWalk walk = Walk(copy);
    const auto params = walk.Parameters();
    ASSERT_TRUE(params.count("POINT:FRAMES"));
    const c3dtest::WalkedRecord& frames = *params.at("POINT:FRAMES");
    EXPECT_TRUE(frames.dims.empty());
    if (c.asFloat) {
      ASSERT_EQ(frames.type, 4);
      EXPECT_EQ(FloatOf(frames), float(expected));
    } else {
      ASSERT_EQ(frames.type, 2);
      EXPECT_EQ(walk.Int16("POINT:FRAMES"), expected);
    }
  }
}

// Header words 148 and 149 (the label and range key and its block) come back as read, and a
// trial of another origin writes them 0.
TEST(C3DSavedWhole, HeaderLabelAndRangeWords) {
  // Words 148 and 149 are bytes 294 to 297. A value other than the key (sample02's files hold
  // 1000 there) is kept; the key of a label and range section, which a save does not carry, is
  // cleared with its block, so that no reader of the copy takes frames for labels.
  struct Case {
    int key, block;
    std::vector<uint8_t> saved;
  };
  for (const Case& c : {Case{1000, 0, {0xE8, 0x03, 0, 0}}, Case{1000, 3, {0xE8, 0x03, 3, 0}},
                        Case{12345, 7, {0, 0, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << "words " << c.key << ", " << c.block);
    c3d::C3DHeader h = c3dtest::FloatHeader(1, 10, 50.0f);
    h.labelRangeKey = c.key;
    h.labelRangeBlock = c.block;
    TempDir dir;
    const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
    c3dtest::WriteBytes(original, c3dtest::MakeFile(h, c3dtest::PointGroup(1), Frames(1, 10)));
    TC3DData a;
    ASSERT_TRUE(a.ReadC3D(original.c_str(), true, true, false)) << a.GetErrorText();
    ASSERT_TRUE(a.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true));
    const std::vector<uint8_t> out = c3dtest::ReadBytes(copy);
    ASSERT_GE(out.size(), 512u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 294, out.begin() + 298), c.saved);
  }
  TempDir dir;
  const std::string fresh = dir.File("f.c3d");
  TC3DData a;
  a.dimension = 3;
  a.points = new Matrix2D(3, 4);
  a.pointRate = 50.0f;
  a.SetDefaultPointLabels(1);
  ASSERT_TRUE(a.WriteC3D(fresh.c_str(), nullptr, nullptr, nullptr, true));
  const std::vector<uint8_t> made = c3dtest::ReadBytes(fresh);
  EXPECT_EQ(std::vector<uint8_t>(made.begin() + 294, made.begin() + 298),
            std::vector<uint8_t>(4, 0));
}

// An EVENT group keeps the parameters the file gave it, and no other: a file of another capture
// system with labels, contexts and times alone gets no DESCRIPTIONS (which other readers would
// show as descriptions equal to the labels), SUBJECTS, ICON_IDS or GENERIC_FLAGS, also where
// events are added or removed; where the file has them, they stay in step with the events, an
// added event's entries blank (its label is no description, also where the file has events of
// its label described by it) and a description the file gave equal to its label kept. Every
// per-event parameter grows with the events, in the type the file gave it.
TEST(C3DSavedWhole, EventGroupsKeepTheParametersTheFileHad) {
  struct Case {
    const char* what;
    bool everyParameter;  // DESCRIPTIONS, SUBJECTS, ICON_IDS and GENERIC_FLAGS too
    enum { kNone, kAdd, kAddWithIcon, kAddFileLabel, kRemove } edit;
    std::set<std::string> added;  // parameters the copy has beyond the file's
  } cases[] = {
      {"labels, contexts and times, as read", false, Case::kNone, {}},
      {"labels, contexts and times, an event added", false, Case::kAdd, {}},
      {"labels, contexts and times, an event with an icon added",
       false,
       Case::kAddWithIcon,
       {"ICON_IDS"}},
      {"labels, contexts and times, an event removed", false, Case::kRemove, {}},
      {"every parameter, as read", true, Case::kNone, {}},
      {"every parameter, an event added", true, Case::kAdd, {}},
      {"every parameter, an event of a label the file describes by itself added",
       true,
       Case::kAddFileLabel,
       {}},
      {"every parameter, an event removed", true, Case::kRemove, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c3d::C3DRecordWriter r = c3dtest::PointGroup(1);
    r.Group(2, "EVENT");
    r.Int16(2, "USED", 2, false);
    r.Parameter(2, "LABELS", -1, {11, 2}, "Foot StrikeFoot Off   ", false);
    r.Parameter(2, "CONTEXTS", -1, {5, 2}, "Left Right", false);
    r.FloatArray(2, "TIMES", {0.0f, 0.105f, 0.0f, 0.2f}, {2, 2}, false);
    if (c.everyParameter) {
      r.Parameter(2, "DESCRIPTIONS", -1, {9, 2}, "heel downFoot Off ", false);
      r.Parameter(2, "SUBJECTS", -1, {3, 2}, "AnnAnn", false);
      // Icons of dimensions (n, 1) and 16-bit flags, as some systems write them.
      r.Parameter(2, "ICON_IDS", 2, {2, 1}, std::vector<int16_t>{0, 1}.data(), false);
      r.Int16Array(2, "GENERIC_FLAGS", {1, 0}, false);
    }
    r.Group(3, "EVENT_CONTEXT");
    r.Int16(3, "USED", 2, false);
    r.Parameter(3, "LABELS", -1, {5, 2}, "Left Right", false);
    TempDir dir;
    const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
    c3dtest::WriteBytes(original,
                        c3dtest::MakeFile(c3dtest::FloatHeader(1, 40, 100.0f), r, Frames(1, 40)));
    TDataFile d(nullptr, false);
    ASSERT_TRUE(d.Load(original.c_str(), kTypeDetect, true)) << d.GetErrorText();
    ASSERT_EQ(d.GetExtendedEventCount(), 2);
    if (c.edit == Case::kAdd || c.edit == Case::kAddWithIcon) {
      ASSERT_TRUE(d.AddExtendedEvent(30, "Heel Off", 0, c.edit == Case::kAdd ? -1 : 3, true));
    }
    const bool added = c.edit == Case::kAdd || c.edit == Case::kAddWithIcon ||
                       c.edit == Case::kAddFileLabel;
    if (c.edit == Case::kAddFileLabel) {
      ASSERT_TRUE(d.AddExtendedEvent(30, "Foot Off", 1, -1, true));
    }
    if (c.edit == Case::kRemove) {
      ASSERT_TRUE(d.RemoveExtendedEventAt(0));
    }
    ASSERT_TRUE(d.SaveAs(copy.c_str(), kTypeC3D)) << d.GetErrorText();

    const LinkWalk before = Walk(original), after = Walk(copy);
    std::set<std::string> expected = ParameterNames(before, "EVENT");
    expected.insert(c.added.begin(), c.added.end());
    EXPECT_EQ(ParameterNames(after, "EVENT"), expected);
    const auto params = after.Parameters();
    ASSERT_TRUE(params.count("EVENT:LABELS"));
    const std::vector<std::string> labels = Entries(*params.at("EVENT:LABELS"));
    EXPECT_EQ(after.Int16("EVENT:USED"), int(labels.size()));
    std::vector<std::string> expectedLabels{"Foot Strike", "Foot Off"};
    if (c.edit == Case::kAdd || c.edit == Case::kAddWithIcon) expectedLabels.push_back("Heel Off");
    if (c.edit == Case::kAddFileLabel) expectedLabels.push_back("Foot Off");
    if (c.edit == Case::kRemove) expectedLabels.erase(expectedLabels.begin());
    ASSERT_EQ(labels, expectedLabels);
    if (c.edit == Case::kNone) {
      for (const std::string& name : expected) {
        const std::string key = "EVENT:" + name;
        EXPECT_EQ(params.at(key)->raw, before.Parameters().at(key)->raw) << key;
      }
    }
    if (c.everyParameter) {
      // By label: the file's entries, and blank ones for the added event (the last).
      const std::map<std::string, std::string> descriptions{{"Foot Strike", "heel down"},
                                                            {"Foot Off", "Foot Off"}};
      const std::vector<std::string> gotDescriptions = Entries(*params.at("EVENT:DESCRIPTIONS"));
      const std::vector<std::string> gotSubjects = Entries(*params.at("EVENT:SUBJECTS"));
      ASSERT_EQ(gotDescriptions.size(), labels.size());
      ASSERT_EQ(gotSubjects.size(), labels.size());
      for (size_t i = 0; i < labels.size(); ++i) {
        const bool fileEvent = !added || i + 1 < labels.size();
        EXPECT_EQ(gotDescriptions[i], fileEvent ? descriptions.at(labels[i]) : "") << i;
        EXPECT_EQ(gotSubjects[i], fileEvent ? "Ann" : "") << i;
      }
      const int n = int(labels.size());
      EXPECT_EQ(params.at("EVENT:ICON_IDS")->type, 2);
      EXPECT_EQ(params.at("EVENT:ICON_IDS")->dims, (std::vector<int>{n, 1}));
      EXPECT_EQ(params.at("EVENT:GENERIC_FLAGS")->type, 2);
      EXPECT_EQ(params.at("EVENT:GENERIC_FLAGS")->dims, std::vector<int>{n});
    }
    // Read back, an event of the file without a description shows its label, as before.
    TDataFile b(nullptr, false);
    ASSERT_TRUE(b.Load(copy.c_str(), kTypeDetect, true)) << b.GetErrorText();
    ASSERT_EQ(b.GetExtendedEventCount(), int(labels.size()));
    for (int i = 0; i < b.GetExtendedEventCount(); ++i) {
      const TLabelItem* e = b.extEvents->items[i];
      const TLabelItem* was = d.extEvents->items[i];
      EXPECT_STREQ(e->GetName(), was->GetName());
      EXPECT_EQ(e->id, was->id) << e->GetName();
      if (!c.everyParameter) {
        EXPECT_STREQ(e->GetDescription(), e->GetName());
      }
    }
  }
}

// A trial of another origin whose events were added writes the EVENT parameters that hold them
// (USED, LABELS, CONTEXTS, TIMES) and none made of defaults.
TEST(C3DSavedWhole, AddedEventsWriteWhatTheyHold) {
  TDataFile d(nullptr, false);
  d.dimension = 4;
  d.points = new Matrix2D(4, 50);
  d.pointRate = 100.0f;
  d.SetDefaultPointLabels(1);
  ASSERT_TRUE(d.AddExtendedEvent(10, "Foot Strike", 0, -1, true));
  ASSERT_TRUE(d.AddExtendedEvent(25, "Foot Off", 1, -1, true));
  TempDir dir;
  const std::string path = dir.File("new.c3d");
  ASSERT_TRUE(d.SaveAs(path.c_str(), kTypeC3D)) << d.GetErrorText();
  const LinkWalk walk = Walk(path);
  EXPECT_EQ(ParameterNames(walk, "EVENT"),
            (std::set<std::string>{"USED", "LABELS", "CONTEXTS", "TIMES"}));
  const auto params = walk.Parameters();
  EXPECT_EQ(Entries(*params.at("EVENT:LABELS")),
            (std::vector<std::string>{"Foot Strike", "Foot Off"}));
  EXPECT_EQ(Entries(*params.at("EVENT:CONTEXTS")), (std::vector<std::string>{"Left", "Right"}));
}

// EVENT:USED of any type counts the events whose times EVENT:TIMES holds, for the reader and
// the writer alike: here USED 2 of three labels, and two (minutes, seconds) pairs in one
// dimension, between frames. A save gives the two pairs back as read (not moved onto their
// frames) and USED its type.
TEST(C3DSavedWhole, EventUsedOfAnyTypeTimesTheEventsAlike) {
  for (const int type : {4, 2, 1}) {
    SCOPED_TRACE("EVENT:USED of type " + std::to_string(type));
    c3d::C3DRecordWriter r = c3dtest::PointGroup(1);
    r.Group(2, "EVENT");
    if (type == 4) r.Float(2, "USED", 2.0f, false);
    if (type == 2) r.Int16(2, "USED", 2, false);
    const int8_t two = 2;
    if (type == 1) r.Parameter(2, "USED", 1, {}, &two, false);
    r.Parameter(2, "LABELS", -1, {3, 3}, "RHSLTOXTR", false);
    const std::vector<float> pairs{0.0f, 0.1234f, 0.0f, 0.2567f};
    r.FloatArray(2, "TIMES", pairs, {4}, false);
    TempDir dir;
    const std::string original = dir.File("o.c3d"), copy = dir.File("a.c3d");
    c3dtest::WriteBytes(original,
                        c3dtest::MakeFile(c3dtest::FloatHeader(1, 40, 100.0f), r, Frames(1, 40)));
    TC3DData a;
    ASSERT_TRUE(a.ReadC3D(original.c_str(), true, true, false)) << a.GetErrorText();
    ASSERT_EQ(a.GetExtendedEventCount(), 3);
    // Frame number n is at (n - 1) / rate: 0.1234 s is nearest column 12, 0.2567 s column 26.
    EXPECT_EQ(a.extEvents->items[0]->id, 12);
    EXPECT_EQ(a.extEvents->items[1]->id, 26);
    ASSERT_TRUE(a.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true));
    const LinkWalk walk = Walk(copy);
    const auto params = walk.Parameters();
    ASSERT_TRUE(params.count("EVENT:TIMES") && params.count("EVENT:USED"));
    const std::string times = params.at("EVENT:TIMES")->raw;
    ASSERT_GE(times.size(), 16u);
    EXPECT_EQ(times.substr(0, 16), Walk(original).Parameters().at("EVENT:TIMES")->raw);
    EXPECT_EQ(params.at("EVENT:USED")->type, type);
    TC3DData b;
    ASSERT_TRUE(b.ReadC3D(copy.c_str(), true, true, false)) << b.GetErrorText();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.extEvents->items[i]->id, a.extEvents->items[i]->id);
  }
}

// Group records written without descriptions (a link of 2, no description length), all of
// them ahead of the parameters: each group is read under its whole name, the two plates are
// found, nothing is said, and a copy keeps FORCE_PLATFORM with every parameter. POINT:USED's
// description length moves where a short reading of a name (FORCE_PLATFORM as "F") would send
// the fields, so that every later record is such a place once.
TEST(C3DSavedWhole, GroupRecordsWithoutDescriptions) {
  TempDir dir;
  const std::string path = dir.File("groups.c3d"), copy = dir.File("copy.c3d");
  // The copy holds the plates as the program keeps them once read (their signals calibrated,
  // type 2), with every parameter the file gave them.
  const auto check = [](TC3DData& t, bool copied) {
    SCOPED_TRACE(copied ? "copy" : "read");
    if (!copied) EXPECT_EQ(t.loadMessage, "");
    EXPECT_EQ(t.plateCount, 2);
    EXPECT_EQ(t.FindGroup("F"), nullptr);
    const TC3DGroup* plates = t.FindGroup("FORCE_PLATFORM");
    ASSERT_NE(plates, nullptr);
    for (const char* name : {"USED", "TYPE", "ZERO", "CORNERS", "ORIGIN", "CHANNEL"})
      EXPECT_NE(plates->FindParam(name), nullptr) << name;
    const TC3DParam* type = plates->FindParam("TYPE");
    ASSERT_TRUE(type && type->elementCount == 2);
    EXPECT_EQ(type->int16Data[1], copied ? 2 : 4);
    for (const char* group : {"POINT", "ANALOG", "TRIAL", "SEG"})
      EXPECT_NE(t.FindGroup(group), nullptr) << group;
  };
  for (int used = 0; used <= 60; ++used) {
    SCOPED_TRACE("POINT:USED's description " + std::to_string(used) + " characters");
    c3dtest::WriteBytes(path, c3dtest::GroupsWithoutDescriptionsSample(used));
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, false, false)) << t.GetErrorText();
    check(t, false);
    ASSERT_TRUE(t.WriteC3D(copy.c_str(), nullptr, nullptr, nullptr, true)) << t.GetErrorText();
    TC3DData back;
    ASSERT_TRUE(back.ReadC3D(copy.c_str(), false, false, false)) << back.GetErrorText();
    check(back, true);
  }
}
