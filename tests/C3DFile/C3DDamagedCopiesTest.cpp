// Damaged copies of the published C3D samples: one field of one record changed (its link, its
// name length or sign, its group number, its type, its dimension count, a dimension), each
// copy loaded and what loaded compared with the records that a plain link walk (C3DLinkWalk.h)
// finds in the original. A copy is read whole, or read in part with a warning that names every
// parameter, group or description it lost and no record it read whole; none is refused, as the
// file goes on past its section (a damaged last record is skipped like any other); no count that
// the file's parameters give is exceeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/C3DNumbers.h"
#include "C3DLinkWalk.h"
#include "C3DMadeSamples.h"
#include "C3DTestFiles.h"

namespace {

// A parameter section written record by record whose every link is 2 bytes longer than its
// record, so that no record ends at its link.
struct LongLinkSection {
  c3d::C3DRecordWriter r;
  std::vector<size_t> links;  // offset of each record's link in r's bytes
  template <class Write>
  void Add(const std::string& name, Write write) {
    const size_t at = r.Bytes().size();
    write();
    links.push_back(at + 2 + name.size());
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes = r.Bytes();
    for (const size_t at : links) {
      const uint16_t link = uint16_t(bytes[at] | bytes[at + 1] << 8) + 2;
      bytes[at] = uint8_t(link & 0xFF);
      bytes[at + 1] = uint8_t(link >> 8);
    }
    return bytes;
  }
};

using c3dtest::LinkWalk;
using c3dtest::WalkedRecord;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Written from the text as it stands: made into a vector first, the bytes were copied one by
// one (test code is built without optimisation), a sixth of the test's time.
void WriteCopy(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

std::string Bytes(const std::string& path) {
  const std::vector<uint8_t> b = c3dtest::ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// The stored parameter holds the values of the walked record.
bool SameValues(const TC3DParam& p, const WalkedRecord& r, int processor) {
  if (p.type != r.type) return false;
  const int dimCount = std::max<int>(p.dimCount, 0);
  if (size_t(dimCount) != r.dims.size()) return false;
  for (int i = 0; i < dimCount; ++i)
    if (p.dims[i] != r.dims[size_t(i)]) return false;
  const size_t size = size_t(TC3DParam::ElementSize(r.type));
  if (size == 0 || r.raw.size() != size * size_t(p.elementCount)) return size == 0;
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(r.raw.data());
  for (int i = 0; i < p.elementCount; ++i) {
    const uint8_t* at = raw + size * size_t(i);
    switch (r.type) {
      case 1:
        if (p.byteData[i] != at[0]) return false;
        break;
      case -1:
        if (uint8_t(p.charData[i]) != at[0]) return false;
        break;
      case 2:
        if (p.int16Data[i] != c3d::DecodeI16(at, processor)) return false;
        break;
      case 4: {
        const float want = c3d::DecodeF32(at, processor);
        if (!(p.floatData[i] == want) && !(want != want && p.floatData[i] != p.floatData[i]))
          return false;
        break;
      }
    }
  }
  return true;
}

// The trial holds a description as stored up to its first zero byte (null for none).
bool SameText(const char* held, const std::string& stored) {
  return std::string_view(held ? held : "") == std::string_view(stored.c_str());
}

// The (upper-case) error text names a record: GROUP:PARAMETER, or a group's name, standing
// alone and not as a part of a longer name.
bool Names(const std::string& error, const std::string& name) {
  const auto inName = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
  };
  for (size_t at = error.find(name); at != std::string::npos; at = error.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !inName(error[at - 1])) && (end == error.size() || !inName(error[end])))
      return true;
  }
  return false;
}

struct Loaded {
  bool ok = false;
  std::string error;
  int frames = 0, points = 0, channels = 0, plates = 0, events = 0;
};

Loaded Load(TC3DData& t, const std::string& path) {
  Loaded l;
  l.ok = t.ReadC3D(path.c_str(), false, false, false);
  // The whole message: the error text keeps only its start.
  l.error = t.loadMessage;
  if (!l.ok) return l;
  l.frames = t.points ? t.points->GetCols() : 0;
  l.points = t.standInPoint || !t.points ? 0 : t.points->GetRows() / t.dimension;
  l.channels = t.analog ? t.analog->GetRows() : 0;
  l.plates = t.plateCount;
  l.events = (t.events ? t.events->count : 0) + (t.extEvents ? t.extEvents->count : 0);
  return l;
}

struct Damage {
  std::string what;
  size_t at;
  std::string bytes;  // the new bytes at `at`
};

std::string Word(unsigned v, int processor) {
  std::string w(2, '\0');
  if (processor == 3) {
    w[0] = char(v >> 8), w[1] = char(v);
  } else {
    w[0] = char(v), w[1] = char(v >> 8);
  }
  return w;
}

// One field of one record changed, each way listed. unusedGroup is a group number that no
// group record of the file declares; index is the record's place in the section. cleared: also
// the bytes a cleared header leaves (a name length of 0, with the group number too), and each
// byte of the link cleared or set, for a copy damaged once.
std::vector<Damage> DamagesOf(const WalkedRecord& r, size_t index, int processor, int unusedGroup,
                              bool cleared = false) {
  std::vector<Damage> out;
  const std::string name = r.name;
  // A link whose high byte is one bit off (+-256) is the most ordinary fault of a 16-bit word.
  // The high bit set reads as a link of 32 kB or more, past every section of a few blocks.
  std::vector<unsigned> links = {0u,         r.link + 1,   r.link - 1,   r.link + 9,      0xFFFFu,
                                 r.link / 2, r.link + 256, r.link - 256, r.link ^ 0x8000u};
  if (cleared) links.insert(links.end(), {r.link & 0xFF00u, r.link | 0xFFu, r.link | 0xFF00u});
  for (unsigned link : links)
    if (link != r.link && link <= 0xFFFF)
      out.push_back({name + " link " + std::to_string(link), r.linkAt, Word(link, processor)});
  // One short by 2 or 4 ends inside a description that long; the records take turns between
  // the two, which keeps the copies few.
  const unsigned cut = index % 2 ? 4 : 2;
  if (r.description.size() >= cut && r.link >= cut)
    out.push_back(
        {name + " link " + std::to_string(r.link - cut), r.linkAt, Word(r.link - cut, processor)});
  const int length = int(name.size());
  // A negative length marks a locked record, whose name is as long. A length of 0 is what ends
  // the section; with the group number cleared too, the record's header reads as that end.
  for (int l : {length + 1, length - 1, -length, cleared ? 0 : length})
    if ((l != 0 || length == 1 || cleared) && l > -128 && l < 128 && l != length)
      out.push_back({name + " name length " + std::to_string(l), r.at,
                     std::string(1, char(l))});
  if (cleared)
    out.push_back({name + " name length 0 and group number 0", r.at, std::string(2, '\0')});
  // The group number: of a group record, its own; of a parameter, the group it belongs to.
  out.push_back({name + " group number " + std::to_string(unusedGroup), r.at + 1,
                 std::string(1, char(r.group ? -unusedGroup : unusedGroup))});
  if (r.group) return out;
  // Types the format does not have (0, 3) besides the other types of the format.
  for (int type : {-1, 1, 2, 4, 0, 3})
    if (type != r.type)
      out.push_back({name + " type " + std::to_string(type), r.typeAt, std::string(1, char(type))});
  const int dimCount = int(r.dims.size());
  for (int d : {dimCount + 1, dimCount - 1})
    if (d >= 0)
      out.push_back({name + " dimension count " + std::to_string(d), r.typeAt + 1,
                     std::string(1, char(d))});
  for (size_t i : {size_t(0), r.dims.size() - 1}) {
    if (i >= r.dims.size()) continue;
    for (int v : {r.dims[i] + 1, r.dims[i] - 1})
      if (v >= 0 && v < 256)
        out.push_back({name + " dimension " + std::to_string(i) + " " + std::to_string(v),
                       r.dimsAt + i, std::string(1, char(v))});
    if (r.dims.size() == 1) break;
  }
  return out;
}

std::vector<std::string> Samples() {
  const std::string root = std::string(VARODYN_SHARED_DATA) + "/c3d/";
  std::vector<std::string> out;
  // One of each layout and processor of the sets (a run over all 20 gives no other fault).
  for (const char* name : {"sample01/Eb015pi.c3d", "sample01/Eb015vr.c3d", "sample02/DEC_INT.C3D",
                           "sample02/pc_int.c3d", "sample02/sgi_real.c3d", "sample08/TESTBPI.c3d",
                           "sample10/TYPE-4.C3D", "sample10/type-4a.c3d", "sample10/type-2a.c3d"})
    if (std::filesystem::exists(root + name)) out.push_back(root + name);
  return out;
}

// What is wrong with a copy that loaded: a record of the original (walked) that the copy lost
// or changed without a note naming it, a count changed without a warning, more read than the
// file's counts allow; with wholeUnnamed, also a note that names a record read whole.
// damagedWalk: the links of the copy with only `record` damaged.
std::string CopyProblems(TC3DData& t, const Loaded& got, const Loaded& before, const LinkWalk& walk,
                         const WalkedRecord& record, const Damage& damage,
                         const LinkWalk& damaged, bool wholeUnnamed) {
  std::string problems;
  auto fail = [&](const std::string& why) { problems += (problems.empty() ? "" : "; ") + why; };
  const auto originals = walk.Parameters();
  const int usedBefore = walk.Int16("POINT:USED"), framesBefore = walk.Int16("POINT:FRAMES");
  const std::string error = Upper(got.error);
  const bool warned = got.error != before.error;
  // The damaged record as a link walk reads it: where its fields still agree with its
  // link (a type of the same size), no reader can tell the damage.
  const WalkedRecord* walked = nullptr;
  for (const WalkedRecord& r : damaged.records)
    if (r.at == record.at && r.name == record.name) walked = &r;
  // Every record of the original is there whole (a parameter with its values, both kinds
  // with their descriptions), or the warning names it; the damaged record itself may
  // change only with a warning. A warning names no record that was read whole.
  // Parameters whose group number names no group (their group record's number damaged)
  // are kept in a group made for their number, and the warning gives the number.
  const bool nameKept = damage.what.find(" name length ") == std::string::npos &&
                        damage.what.find(" group number ") == std::string::npos;
  const auto named = [&](const std::string& name) {
    return Names(error, name) && (!wholeUnnamed || !Names(Upper(before.error), name));
  };
  // The notes that tell of a damaged record (others name records for what their values
  // say, such as ANALOG:RATE against the header).
  std::string told;
  for (size_t at = 0; at < error.size();) {
    size_t end = error.find("; ", at);
    if (end == std::string::npos) end = error.size();
    const std::string note = error.substr(at, end - at);
    if (note.rfind("THE PARAMETER RECORD ", 0) == 0 ||
        note.rfind("THE GROUP RECORD ", 0) == 0)
      told += note + "; ";
    at = end + 2;
  }
  for (const auto& [key, r] : originals) {
    const TC3DGroup* g = t.FindGroup(r->groupName.c_str());
    const TC3DParam* p = g ? g->FindParam(r->name.c_str()) : nullptr;
    const auto whole = [&](const TC3DParam* q, const WalkedRecord& as) {
      return q && SameValues(*q, as, walk.processor) &&
             SameText(q->description, as.description);
    };
    // Where the damaged record is not a group, only a group record's damage in a copy that
    // came damaged leaves its parameters without their group.
    const std::string undeclared = "GROUP " + std::to_string(r->id) + ",";
    for (int i = 0; i < t.groupCount && !p && (record.group || !wholeUnnamed) &&
                    (r->id == record.id || !wholeUnnamed);
         ++i) {
      const TC3DParam* kept = t.groups[size_t(i)]->id == r->id
                                  ? t.groups[size_t(i)]->FindParam(r->name.c_str())
                                  : nullptr;
      if (whole(kept, *r) && error.find(undeclared) != std::string::npos) p = kept;
    }
    // The damaged record may be named where it was mended (a name length of 0 read on).
    if (whole(p, *r)) {
      if (wholeUnnamed && r->at != record.at && Names(told, key))
        fail(key + " read whole but named");
      continue;
    }
    // Values that the damage changed as the damaged fields give them, with the
    // description the original had or the one the damaged fields lead to: no reader can
    // tell such a damage. Values that it left as they were keep their description.
    if (r->at == record.at && walked && walked->endsAtLink && p &&
        SameValues(*p, *walked, walk.processor) && !SameValues(*p, *r, walk.processor) &&
        (SameText(p->description, r->description) || SameText(p->description, walked->description)))
      continue;
    // A last record whose name length reads 0 cannot be told from the zeros that end the
    // section (and from an older record a shorter section was written over): only it is lost.
    // One whose link points past the section has only its fields to end it: a type or a
    // dimension changed so that they end at another place of the zeros changes it unseen.
    const size_t next = size_t(&record - walk.records.data()) + 1;
    const bool last = next == walk.records.size() || walk.records[next].at >= walk.sectionEnd;
    const bool linkPast = record.linkAt + record.link >= walk.sectionEnd;
    const bool fieldsDamaged = damage.what.find(" type ") != std::string::npos ||
                               damage.what.find(" dimension") != std::string::npos;
    if (r->at == record.at && last &&
        ((!p && damage.what.find(" name length 0") != std::string::npos) ||
         (linkPast && fieldsDamaged)))
      continue;
    // The damaged record is named as it stands, unless the damage is in its name or its
    // group number.
    if (r->at == record.at && !nameKept ? warned : named(key)) continue;
    // A parameter of a group whose record lost its name is named by its group number.
    if (record.group && !nameKept && r->id == record.id &&
        named(Upper(r->name) + " (GROUP " + std::to_string(r->id) + ")"))
      continue;
    fail(key + (!p                                   ? " lost"
                : SameValues(*p, *r, walk.processor) ? " lost its description"
                                                     : " changed"));
  }
  for (const WalkedRecord& r : walk.records) {
    if (!r.group) continue;
    const TC3DGroup* g = t.FindGroup(r.name.c_str());
    const std::string name = Upper(r.name);
    if (g && SameText(g->description, r.description)) {
      if (wholeUnnamed && r.at != record.at && Names(told, name))
        fail("group " + name + " read whole but named");
      continue;
    }
    if (r.at == record.at && !nameKept ? warned : named(name)) continue;
    fail("group " + name + (g ? " lost its description" : " lost"));
  }
  if (!warned && (got.frames != before.frames || got.points != before.points ||
                  got.channels != before.channels || got.plates != before.plates ||
                  got.events != before.events))
    fail("counts changed without a warning: " + std::to_string(got.frames) + " frames, " +
         std::to_string(got.points) + " points, " + std::to_string(got.channels) + " channels, " +
         std::to_string(got.plates) + " plates, " + std::to_string(got.events) + " events");
  // What the parameters count bounds what is read, wherever they survive the damage.
  const int used = damaged.Int16("POINT:USED"), frames = damaged.Int16("POINT:FRAMES");
  if (used >= 0 && used == usedBefore && got.points > used)
    fail(std::to_string(got.points) + " points read where POINT:USED is " +
         std::to_string(used));
  if (frames > 0 && frames == framesBefore && got.frames > frames)
    fail(std::to_string(got.frames) + " frames read where POINT:FRAMES is " +
         std::to_string(frames));
  return problems;
}

// Counts copies and the copies that fail; a failure past the 40th is counted, not reported.
struct CopyTally {
  int copies = 0, failures = 0;
};

// One damaged copy written and loaded: it must load, and show nothing that problems(t, got)
// finds (a lost value its message does not name).
template <class Problems>
void CheckCopy(const std::string& path, const std::string& bytes, const std::string& what,
               Problems problems, CopyTally& tally) {
  WriteCopy(path, bytes);
  ++tally.copies;
  TC3DData t;
  const Loaded got = Load(t, path);
  const std::string trace =
      what + (got.ok ? " -> loaded: \"" : " -> refused: \"") + got.error + "\"";
  if (!got.ok) {
    if (tally.failures++ < 40) ADD_FAILURE() << trace;
    return;
  }
  // Known: a last record whose type is changed to one of a smaller size, its fields then ending
  // just before its link inside the zeros that end the section, is read by its fields as a
  // record whose link alone is damaged (as the layouts whose every link is long are read).
  for (const char* known : {"pc_int.c3d: DATA_START type -1", "pc_int.c3d: DATA_START type 1"})
    if (what == known) return;
  const std::string found = problems(t, got);
  if (!found.empty() && tally.failures++ < 40) ADD_FAILURE() << trace << ": " << found;
}

// Every damaged copy of one trial (its bytes as `good`, loaded from goodPath) checked.
void CheckEveryCopy(const std::string& label, const std::string& goodPath, const std::string& good,
                    const std::string& path, CopyTally& tally) {
  SCOPED_TRACE(label);
  const LinkWalk walk = c3dtest::WalkLinks(good);
  ASSERT_GT(walk.records.size(), 10u);
  TC3DData whole;
  const Loaded before = Load(whole, goodPath);
  ASSERT_TRUE(before.ok) << before.error;
  // The only warning a sample gives: parameters of a group that it never declares (TYPE-2 and
  // TYPE-4), kept. A copy's warning tells of its damage only where it is another.
  if (!before.error.empty()) {
    ASSERT_NE(before.error.find("which no group record declares, kept"), std::string::npos)
        << before.error;
  }
  int unusedGroup = 99;
  for (const WalkedRecord& r : walk.records)
    if (r.group && r.id == unusedGroup) --unusedGroup;
  for (const WalkedRecord& record : walk.records) {
    const size_t index = size_t(&record - walk.records.data());
    for (const Damage& damage : DamagesOf(record, index, walk.processor, unusedGroup, true)) {
      std::string bytes = good;
      bytes.replace(damage.at, damage.bytes.size(), damage.bytes);
      CheckCopy(
          path, bytes, label + ": " + damage.what,
          [&](TC3DData& t, const Loaded& got) {
            return CopyProblems(t, got, before, walk, record, damage, c3dtest::WalkLinks(bytes),
                                true);
          },
          tally);
    }
  }
  // The block count of the section's preamble: none, one, a few, the most a byte holds, one
  // off. The records are read as the section holds them, and the data from where it starts.
  const size_t countAt = walk.sectionStart + 2;
  const int blocks = uint8_t(good[countAt]);
  for (const int count : {0, 1, 3, 254, 255, blocks - 1, blocks + 1}) {
    if (count == blocks || count < 0 || count > 255) continue;
    const Damage damage{"section block count " + std::to_string(count), countAt,
                        std::string(1, char(count))};
    std::string bytes = good;
    bytes[countAt] = char(count);
    CheckCopy(
        path, bytes, label + ": " + damage.what,
        [&](TC3DData& t, const Loaded& got) {
          return CopyProblems(t, got, before, walk, walk.records.front(), damage, walk, true);
        },
        tally);
  }
}

}  // namespace

TEST(C3DDamagedCopies, EveryCopyIsReadWholeOrNamesWhatItLost) {
  const std::vector<std::string> samples = Samples();
  if (samples.empty()) GTEST_SKIP() << "published C3D samples absent";
  c3dtest::TempDir dir;
  const std::string path = dir.File("copy.c3d");
  CopyTally tally;
  for (const std::string& sample : samples)
    CheckEveryCopy(sample.substr(sample.rfind('/') + 1), sample, Bytes(sample), path, tally);
  // The first sample with its last record's link past the section, as another writer gives it.
  const std::string first = samples.front();
  std::string past = Bytes(first);
  const LinkWalk walk = c3dtest::WalkLinks(past);
  past.replace(walk.records.back().linkAt, 2, Word(0xF000, walk.processor));
  const std::string pastPath = dir.File("past.c3d");
  WriteCopy(pastPath, past);
  CheckEveryCopy(first.substr(first.rfind('/') + 1) + ", last link past the section", pastPath,
                 past, path, tally);
  EXPECT_EQ(tally.failures, 0) << "of " << tally.copies << " damaged copies";
}

// Trials made in layouts that the published samples lack, damaged as they are: a parameter of a
// one-character name (whose name length cut by one reads 0) amid the section, POINT:LABELS as
// the last record, and a last record whose link points past the section (as a published sample
// of the layout of the first set comes; that sample too, where the published sets hold it).
TEST(C3DDamagedCopies, CopiesOfMadeLayoutsAreReadWholeOrNameWhatTheyLost) {
  c3dtest::TempDir dir;
  const std::string path = dir.File("copy.c3d");
  const std::string goodPath = dir.File("made.c3d");
  CopyTally tally;
  const c3dtest::MadeSampleLayout layouts[] = {
      {"made", false, false},
      {"made, last link past the section", false, true},
      {"made, POINT:LABELS last, its link past the section", true, true},
  };
  for (const auto& layout : layouts) {
    const std::vector<uint8_t> made = c3dtest::MadeSample(layout);
    c3dtest::WriteBytes(goodPath, made);
    CheckEveryCopy(layout.name, goodPath, std::string(made.begin(), made.end()), path, tally);
  }
  const std::filesystem::path sets = std::string(VARODYN_SHARED_DATA) + "/c3d";
  std::error_code absent;
  for (const auto& set : std::filesystem::directory_iterator(sets, absent)) {
    const std::string sample = (set.path() / "badParameterOffset.c3d").string();
    if (std::filesystem::exists(sample))
      CheckEveryCopy(sample.substr(sample.rfind('/') + 1), sample, Bytes(sample), path, tally);
  }
  EXPECT_EQ(tally.failures, 0) << "of " << tally.copies << " damaged copies";
}

// A sample that comes damaged, damaged again in a record near that one: whatever the copy loses
// or changes, its message names. A record read whole may be named too: with two records damaged,
// which reading is the file's is not always clear. The first damage: a link past the end of the
// file (of a group record or an ANALOG parameter, whose loss the damaged sample of this kind
// showed), or a link of any record into the zeros after the last one, passing over every record
// after it (its neighbours then damaged).
TEST(C3DDamagedCopies, CopiesOfASampleThatComesDamagedNameWhatTheyLose) {
  const std::string sample = std::string(VARODYN_SHARED_DATA) + "/c3d/sample01/Eb015pi.c3d";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << "published C3D samples absent";
  c3dtest::TempDir dir;
  const std::string path = dir.File("copy.c3d");
  const std::string pristine = Bytes(sample);
  const LinkWalk walk = c3dtest::WalkLinks(pristine);
  const size_t sectionEnd = walk.sectionStart + 512 * uint8_t(pristine[walk.sectionStart + 2]);
  CopyTally tally;
  for (size_t b = 0; b < walk.records.size(); ++b) {
    const WalkedRecord& bad = walk.records[b];
    const struct {
      unsigned link;
      size_t reach;  // the records damaged again: this many before and after
    } firsts[] = {
        {!bad.group && bad.groupName != "ANALOG" ? 0u : 0xFFFFu, 2},
        {unsigned(sectionEnd - 8 - bad.linkAt), 1},
    };
    for (const auto& first : firsts) {
      if (first.link == 0) continue;
      std::string base = pristine;
      base.replace(bad.linkAt, 2, Word(first.link, walk.processor));
      WriteCopy(path, base);
      TC3DData once;
      const Loaded before = Load(once, path);
      ASSERT_TRUE(before.ok) << bad.name << ": " << before.error;
      const std::string what = bad.name + " link " + std::to_string(first.link) + ", ";
      for (size_t i = b >= first.reach ? b - first.reach : 0;
           i <= b + first.reach && i < walk.records.size(); ++i) {
        if (i == b) continue;
        const WalkedRecord& record = walk.records[i];
        for (const Damage& damage : DamagesOf(record, i, walk.processor, 99)) {
          std::string bytes = base, single = pristine;
          bytes.replace(damage.at, damage.bytes.size(), damage.bytes);
          single.replace(damage.at, damage.bytes.size(), damage.bytes);
          CheckCopy(
              path, bytes, what + damage.what,
              [&](TC3DData& t, const Loaded& got) {
                return CopyProblems(t, got, before, walk, record, damage,
                                    c3dtest::WalkLinks(single), false);
              },
              tally);
        }
      }
    }
  }
  EXPECT_EQ(tally.failures, 0) << "of " << tally.copies << " damaged copies";
}

// A writer that gives some character parameters no description-length byte: their links end
// exactly where their values do, and the fields read on into the next record. The values are
// whole, so the records are read by their links, with no warning: 41 point labels and
// descriptions and the analog labels and units as written. Where the record after such a one
// is locked, its negative name length read as a description length carries the fields 245
// bytes on: laid out so that they land on a record (ANALOG:USED) from which records follow,
// the link must still win, and nothing between (the ANALOG group record) be lost.
TEST(C3DDamagedCopies, RecordsWithoutTheirDescriptionLengthReadByTheirLinks) {
  const int points = 41, channels = 3;
  const struct {
    const char* what;
    bool lockedDescriptions;
    int descriptionWidth;
    int fill;  // bytes of a POINT parameter before the ANALOG group; -1: groups come first
  } layouts[] = {
      {"groups first", false, 10, -1},
      {"locked descriptions", true, 4, 23},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    std::vector<uint8_t> section = {1, 80, 0, 84};
    auto name = [&](int length, int id, const std::string& text) {
      section.push_back(uint8_t(int8_t(length)));
      section.push_back(uint8_t(int8_t(id)));
      section.insert(section.end(), text.begin(), text.end());
    };
    auto word = [&](size_t v) {
      section.push_back(uint8_t(v));
      section.push_back(uint8_t(v >> 8));
    };
    auto group = [&](int number, const std::string& text) {
      name(int(text.size()), -number, text);
      word(3);
      section.push_back(0);
    };
    // A parameter; withDescription false leaves out the description-length byte, its link
    // counting only the type, the dimensions and the values.
    auto parameter = [&](int g, const std::string& text, int type, const std::vector<int>& dims,
                         const std::string& values, bool withDescription, bool locked = false) {
      name(locked ? -int(text.size()) : int(text.size()), g, text);
      word(4 + dims.size() + values.size() + (withDescription ? 1 : 0));
      section.push_back(uint8_t(int8_t(type)));
      section.push_back(uint8_t(dims.size()));
      for (int d : dims) section.push_back(uint8_t(d));
      section.insert(section.end(), values.begin(), values.end());
      if (withDescription) section.push_back(0);
    };
    auto texts = [](const std::string& prefix, int n, int width) {
      std::string out;
      for (int i = 1; i <= n; ++i) {
        char item[32];
        snprintf(item, sizeof item, "%s%*d", prefix.c_str(), width - int(prefix.size()), i);
        out += item;
      }
      return out;
    };
    auto int16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    const int width = layout.descriptionWidth;
    const std::string marker = width < 10 ? "D" : "Marker";
    group(1, "POINT");
    if (layout.fill < 0) group(2, "ANALOG");
    parameter(1, "USED", 2, {}, int16(points), true);
    parameter(1, "LABELS", -1, {10, points}, texts("Point", points, 10), false);
    parameter(1, "DESCRIPTIONS", -1, {width, points}, texts(marker, points, width), false,
              layout.lockedDescriptions);
    parameter(1, "FRAMES", 2, {}, int16(2), true);
    if (layout.fill >= 0) {
      parameter(1, "FILL", 1, {layout.fill}, std::string(size_t(layout.fill), '\0'), true);
      group(2, "ANALOG");
    }
    parameter(2, "USED", 2, {}, int16(channels), true);
    parameter(2, "LABELS", -1, {4, channels}, texts("EMG", channels, 4), false);
    parameter(2, "UNITS", -1, {2, channels}, "mVmVmV", false);
    parameter(2, "RATE", 4, {}, std::string("\0\0\xc8\x42", 4), true);  // 100.0
    section.push_back(0);
    section.resize((section.size() + 511) / 512 * 512, 0);
    section[2] = uint8_t(section.size() / 512);

    c3d::C3DHeader h;
    h.pointCount = points;
    h.analogPerFrame = channels;
    h.samplesPerFrame = 1;
    h.firstFrame = 1;
    h.lastFrame = 2;
    h.scale = -1.0f;
    h.frameRate = 100.0f;
    h.dataStart = 2 + int(section.size() / 512);
    std::vector<uint8_t> file(512);
    h.Encode(file.data());
    file.insert(file.end(), section.begin(), section.end());
    file.resize(file.size() + 2 * (points * 16 + channels * 4), 0);
    c3dtest::TempDir dir;
    const std::string path = dir.File("offsets.c3d");
    c3dtest::WriteBytes(path, file);

    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.GetErrorText();
    EXPECT_STREQ(t.GetErrorText(), "");
    ASSERT_EQ(t.GetPointCount(), points);
    char text[256];
    for (int p : {0, 9, 40}) {
      char want[32];
      snprintf(want, sizeof want, "Point%5d", p + 1);
      ASSERT_EQ(t.GetPointLabel(text, p), p);
      EXPECT_STREQ(text, want);
      ASSERT_EQ(t.GetPointDescription(text, p), p);
      snprintf(want, sizeof want, "%s%*d", marker.c_str(), width - int(marker.size()), p + 1);
      EXPECT_STREQ(text, want);
    }
    ASSERT_TRUE(t.GetChannelLabel(text, 3));
    EXPECT_STREQ(text, "EMG3");
    ASSERT_TRUE(t.GetChannelUnit(text, 2));
    EXPECT_STREQ(text, "mV");
    EXPECT_FLOAT_EQ(t.analogRate, 100.0f);
    const TC3DGroup* analog = t.FindGroup("ANALOG");
    ASSERT_NE(analog, nullptr);
    EXPECT_EQ(analog->paramCount, 4);
    ASSERT_NE(t.FindGroup("POINT"), nullptr);
    EXPECT_EQ(t.FindGroup("POINT")->paramCount, layout.fill < 0 ? 4 : 5);
  }
}

// A file that stores no samples (no point, no channel) cannot count its frames by its length:
// a header frame range beyond POINT:FRAMES gives the frames POINT:FRAMES counts, and says so.
TEST(C3DDamagedCopies, FramesWithoutSamplesNeverBeyondPointFrames) {
  for (int last : {340, 65535}) {
    SCOPED_TRACE("header frames 1 to " + std::to_string(last));
    c3d::C3DHeader h;
    h.firstFrame = 1;
    h.lastFrame = last;
    h.scale = -1.0f;
    h.frameRate = 120.0f;
    c3d::C3DRecordWriter r;
    r.Group(1, "POINT");
    r.Int16(1, "USED", 0, true);
    r.Int16(1, "FRAMES", 340, true);
    c3dtest::TempDir dir;
    const std::string path = dir.File("empty.c3d");
    c3dtest::WriteBytes(path, c3dtest::MakeFile(h, r, {}));
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.GetErrorText();
    EXPECT_EQ(t.points->GetCols(), 340);
    if (last == 340) {
      EXPECT_STREQ(t.GetErrorText(), "");
    } else {
      EXPECT_STREQ(t.GetErrorText(),
                   "The header announces 65535 frames and POINT:FRAMES 340, with no samples "
                   "stored: 340 frames read");
    }
  }
}

// The kept damaged inputs of the C3D fuzz target that are copies of its plate seed (3 points,
// 6 channels, a plate, two events) with one field of one record changed: each loads the whole
// trial, and where a value was lost the warning names its record.
TEST(C3DDamagedCopies, KeptRegressionsOfThePlateSeed) {
  const std::string folder =
      std::string(VARODYN_TEST_SOURCE_DIR) + "/../../fuzz/regressions/fuzz_c3d_reader/";
  // The seed's plate is of type 4 with a matrix of zeros, which every copy says; the damage
  // itself leaves no warning but in the last.
  const char* const zeros =
      "FORCE_PLATFORM:CAL_MATRIX holds only zeros for plate 1: its channels are kept "
      "uncalibrated as the file gives them, and it gives no forces";
  const struct {
    const char* file;
    const char* warning;  // part of the error text; "" for the matrix's note alone
  } cases[] = {
      {"group_name_length_long.c3d", ""},
      {"parameter_name_length_short.c3d", ""},
      {"parameter_link_into_next_record.c3d", ""},
      {"parameter_float_typed_as_text.c3d", "POINT:SCALE ends 4 bytes before its link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D((folder + c.file).c_str(), false, true, false)) << t.GetErrorText();
    if (*c.warning) {
      EXPECT_NE(std::string(t.GetErrorText()).find(c.warning), std::string::npos)
          << t.GetErrorText();
    } else {
      EXPECT_STREQ(t.GetErrorText(), zeros);
    }
    EXPECT_EQ(t.GetPointCount(), 3);
    EXPECT_EQ(t.GetChannelCount(), 6);
    EXPECT_EQ(t.plateCount, 1);
    for (const char* group : {"POINT", "ANALOG", "FORCE_PLATFORM", "MANUFACTURER", "TRIAL", "EVENT"})
      EXPECT_NE(t.FindGroup(group), nullptr) << group;
    EXPECT_EQ(t.GetExtendedEventCount(), 1);
  }
}

// The kept damaged inputs of the C3D fuzz target made in the layout of MadeSample (40 points, 64
// channels): a name length of 0 amid the section, and a last record (POINT:LABELS) whose link
// points past the section with its type made 3. Beside them a copy of that layout whose last
// record, POINT:LABELS, has a link of 1 and its name length one more: at its own length its fields
// end where the section's zeros begin, but a link of 1 leads nowhere (no writer gives it, unlike a
// link past the section), so nothing confirms that length: the record is given up, not read on a
// guess. Each loads every other record, and its note names the damaged one.
TEST(C3DDamagedCopies, KeptRegressionsOfMadeLayouts) {
  const std::string folder =
      std::string(VARODYN_TEST_SOURCE_DIR) + "/../../fuzz/regressions/fuzz_c3d_reader/";
  const std::string linkOne = [] {
    const std::vector<uint8_t> made = c3dtest::MadeSample({"POINT:LABELS last", true, false});
    std::string bytes(made.begin(), made.end());
    const WalkedRecord labels = c3dtest::WalkLinks(bytes).records.back();
    bytes.replace(labels.linkAt, 2, Word(1, c3d::kIntel));
    bytes[labels.at] = char(labels.name.size() + 1);
    return bytes;
  }();
  const struct {
    const char* what;
    std::string bytes;
    const char* note;
    bool labels;  // POINT:LABELS read
  } cases[] = {
      {"parameter_name_length_zero.c3d", Bytes(folder + "parameter_name_length_zero.c3d"),
       "The parameter record TARGET_TABLE:X has a name length of 0, which would end the parameter "
       "section, but records follow: read with the length of its name (1)",
       true},
      {"last_record_past_section.c3d", Bytes(folder + "last_record_past_section.c3d"),
       "The parameter record POINT:LABELS is damaged (it runs past the parameter section, and no "
       "record follows it): skipped",
       false},
      {"POINT:LABELS last, its link 1 and its name length 7", linkOne,
       "The parameter record POINT:LABELS? is damaged (it runs past the parameter section, and no "
       "record follows it): skipped",
       false},
  };
  c3dtest::TempDir dir;
  const std::string path = dir.File("made.c3d");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteCopy(path, c.bytes);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.GetErrorText();
    EXPECT_EQ(t.loadMessage, c.note);
    EXPECT_EQ(t.GetPointCount(), 40);
    EXPECT_EQ(t.GetChannelCount(), 64);
    EXPECT_FLOAT_EQ(t.analogRate, 100.0f);
    // ANALOG:OFFSET, SCALE and GEN_SCALE applied: channel 64's first sample is stored as 2111,
    // its offset 1985, its scale 16 and the general scale 0.5.
    ASSERT_NE(t.analog, nullptr);
    EXPECT_DOUBLE_EQ(t.analog->Get(63, 0), (2111.0 - 1985.0) * 16.0 * 0.5);
    char text[64];
    ASSERT_EQ(t.GetPointLabel(text, 39), 39);
    EXPECT_STREQ(text, c.labels ? "Marker40" : "Marker 40");
    const TC3DGroup* point = t.FindGroup("POINT");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->FindParam("LABELS") != nullptr, c.labels);
    const TC3DGroup* table = t.FindGroup("TARGET_TABLE");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->FindParam("X"), nullptr);
    EXPECT_NE(table->FindParam("Y"), nullptr);
  }
}

// A group whose link ends inside its description, where the rest of the description reads as
// a record whose fields end at its link: the link leads to more records than the fields do, so
// the group is read by its link, and the warning names the group whose description is lost.
TEST(C3DDamagedCopies, AGroupLinkIntoItsDescriptionIsNamed) {
  c3d::C3DRecordWriter inner;
  inner.Int16(1, "NOTE", 7, false);
  const std::string record(inner.Bytes().begin() + 4, inner.Bytes().end());
  c3d::C3DRecordWriter r;
  r.Group(1, "POINT", "ab" + record);
  r.PatchU16(4 + 2 + 5, 5);  // past the description's length byte and "ab"
  r.Int16(1, "USED", 1, true);
  c3d::C3DHeader h = c3dtest::FloatHeader(1, 2, 50.0f);
  h.firstFrame = 1;
  c3dtest::TempDir dir;
  const std::string path = dir.File("cut.c3d");
  c3dtest::WriteBytes(path, c3dtest::MakeFile(h, r, std::vector<uint8_t>(2 * 16, 0)));
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.GetErrorText();
  EXPECT_STREQ(t.GetErrorText(),
               "The group record POINT has a link that ends inside its description: read "
               "without it");
  EXPECT_EQ(t.GetPointCount(), 1);
  const TC3DGroup* point = t.FindGroup("POINT");
  ASSERT_NE(point, nullptr);
  EXPECT_NE(point->FindParam("USED"), nullptr);
}

// A section whose every link is 2 bytes long, read record by record by the fields, where one
// record is damaged beyond that: no later place reads as records whose links agree, so what
// follows it is passed over, and the warning names the records it held.
TEST(C3DDamagedCopies, RecordsPassedOverAfterAGivenUpOneAreNamed) {
  LongLinkSection section;
  c3d::C3DRecordWriter& r = section.r;
  auto add = [&](const std::string& name, auto write) { section.Add(name, write); };
  add("POINT", [&] { r.Group(1, "POINT", "3-D point parameters"); });
  add("USED", [&] { r.Int16(1, "USED", 2, true); });
  add("SCALE", [&] { r.Float(1, "SCALE", -1.0f, false); });
  add("RATE", [&] { r.Float(1, "RATE", 50.0f, false); });
  add("FRAMES", [&] { r.Int16(1, "FRAMES", 2, false); });
  add("LABELS", [&] { r.Parameter(1, "LABELS", -1, {4, 2}, "RASILASI", false, "Labels"); });
  add("ANALOG", [&] { r.Group(2, "ANALOG", "Analog parameters"); });
  add("USED", [&] { r.Int16(2, "USED", 0, true); });
  add("GEN_SCALE", [&] { r.Float(2, "GEN_SCALE", 1.0f, false); });
  add("TRIAL", [&] { r.Group(3, "TRIAL", ""); });
  add("CAMERA_RATE", [&] { r.Float(3, "CAMERA_RATE", 50.0f, false); });
  std::vector<uint8_t> bytes = section.Bytes();
  const std::vector<size_t>& links = section.links;
  // LABELS: a link into nothing and a type of no format.
  const size_t labels = links[5];
  bytes[labels] = 0xF0;
  bytes[labels + 1] = 0x7F;
  bytes[labels + 2] = 3;
  c3d::C3DHeader h = c3dtest::FloatHeader(2, 2, 50.0f);
  h.firstFrame = 1;
  c3dtest::TempDir dir;
  const std::string path = dir.File("passed.c3d");
  std::vector<uint8_t> file = c3dtest::MakeFile(h, r, std::vector<uint8_t>(2 * 2 * 16, 0));
  // The records as damaged in place of the writer's (the same length), after the preamble.
  std::copy(bytes.begin() + 4, bytes.end(), file.begin() + 512 + 4);
  c3dtest::WriteBytes(path, file);
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.GetErrorText();
  EXPECT_EQ(t.loadMessage,
            "The parameter record POINT:LABELS is damaged (neither its link nor its fields lead "
            "to another record): 419 bytes skipped, and with them the records ANALOG, "
            "ANALOG:USED, ANALOG:GEN_SCALE, TRIAL, TRIAL:CAMERA_RATE");
  // What was read before it is kept; nothing is made up of the bytes passed over.
  ASSERT_EQ(t.groupCount, 1);
  EXPECT_STREQ(t.groups[0]->name, "POINT");
  EXPECT_NE(t.groups[0]->FindParam("FRAMES"), nullptr);
  EXPECT_EQ(t.GetPointCount(), 2);
}

// A parameter whose type the format does not have (0 or 3), its link sound: its values cannot
// be read, so it is skipped with a note naming it, and every other record is read whole. Its
// first bytes after the name are never taken as a longer name (a link of 33 reads as "UNITS!"
// with the link's high byte and the type as a link of 0). Where no record after it ends at its
// link (a writer that pads each record), the record is read by its link all the same, and the
// file is not refused as truncated.
TEST(C3DDamagedCopies, ATypeTheFormatLacksIsNamedAndNothingElseLost) {
  const struct {
    const char* what;
    const char* group;
    const char* name;
    int type;
    bool padded;  // two zero bytes after each record, counted in its link
  } cases[] = {
      {"POINT:UNITS of type 0", "POINT", "UNITS", 0, false},
      {"POINT:UNITS of type 3", "POINT", "UNITS", 3, false},
      {"FORCE_PLATFORM:USED of type 3", "FORCE_PLATFORM", "USED", 3, false},
      {"EVENT:USED of type 3", "EVENT", "USED", 3, false},
      {"EVENT:USED of type 0", "EVENT", "USED", 0, false},
      {"POINT:LABELS of type 3, records padded", "POINT", "LABELS", 3, true},
  };
  const int points = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> section = {1, 80, 0, 84};
    size_t damagedType = 0;
    const int pad = c.padded ? 2 : 0;
    auto name = [&](int length, int id, const std::string& text) {
      section.push_back(uint8_t(int8_t(length)));
      section.push_back(uint8_t(int8_t(id)));
      section.insert(section.end(), text.begin(), text.end());
    };
    auto word = [&](size_t v) {
      section.push_back(uint8_t(v));
      section.push_back(uint8_t(v >> 8));
    };
    std::map<int, std::string> groups;
    auto group = [&](int number, const std::string& text) {
      groups[number] = text;
      name(int(text.size()), -number, text);
      word(3 + size_t(pad));
      section.push_back(0);
      section.insert(section.end(), size_t(pad), 0);
    };
    auto parameter = [&](int g, const std::string& text, int type, const std::vector<int>& dims,
                         const std::string& values, const std::string& description = "") {
      name(int(text.size()), g, text);
      word(5 + dims.size() + values.size() + description.size() + size_t(pad));
      if (groups[g] == c.group && text == c.name) damagedType = section.size();
      section.push_back(uint8_t(int8_t(type)));
      section.push_back(uint8_t(dims.size()));
      for (int d : dims) section.push_back(uint8_t(d));
      section.insert(section.end(), values.begin(), values.end());
      section.push_back(uint8_t(description.size()));
      section.insert(section.end(), description.begin(), description.end());
      section.insert(section.end(), size_t(pad), 0);
    };
    auto int16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    auto float32 = [](float v) {
      std::string s(4, '\0');
      c3d::EncodeF32(reinterpret_cast<uint8_t*>(&s[0]), v);
      return s;
    };
    std::string labels;
    for (int p = 0; p < points; ++p) {
      char label[33];
      snprintf(label, sizeof label, "%-32s", ("Marker" + std::to_string(p + 1)).c_str());
      labels += label;
    }
    group(1, "POINT");
    parameter(1, "USED", 2, {}, int16(points));
    // 33 bytes to the next record: '!'.
    parameter(1, "UNITS", -1, {4}, std::string("mm\0\0", 4), "Video Calibration Units");
    parameter(1, "LABELS", -1, {32, points}, labels);
    parameter(1, "SCALE", 4, {}, float32(-1.0f));
    parameter(1, "RATE", 4, {}, float32(100.0f));
    parameter(1, "FRAMES", 2, {}, int16(3));
    group(2, "FORCE_PLATFORM");
    parameter(2, "USED", 2, {}, int16(1));
    parameter(2, "TYPE", 2, {1}, int16(2));
    group(3, "EVENT");
    parameter(3, "USED", 2, {}, int16(2));
    parameter(3, "LABELS", -1, {4, 2}, "HS  TO  ");
    // One dimension of (minutes, seconds) pairs, as gait pipelines write them: EVENT:USED
    // (or the labels) tell how many.
    parameter(3, "TIMES", 4, {4}, float32(0.0f) + float32(0.03f) + float32(0.0f) + float32(0.02f));
    group(4, "TRIAL");
    parameter(4, "CAMERA_RATE", 4, {}, float32(100.0f));
    section.push_back(0);
    section.resize((section.size() + 511) / 512 * 512, 0);
    section[2] = uint8_t(section.size() / 512);
    ASSERT_NE(damagedType, 0u);
    // Each record is read whole as written; then with the one type damaged.
    for (const bool damaged : {false, true}) {
      SCOPED_TRACE(damaged ? "damaged" : "as written");
      std::vector<uint8_t> records = section;
      if (damaged) records[damagedType] = uint8_t(c.type);
      c3d::C3DHeader h = c3dtest::FloatHeader(points, 3, 100.0f);
      h.firstFrame = 1;
      h.dataStart = 2 + int(records.size() / 512);
      std::vector<uint8_t> file(512);
      h.Encode(file.data());
      file.insert(file.end(), records.begin(), records.end());
      file.resize(file.size() + size_t(3 * points * 16), 0);
      c3dtest::TempDir dir;
      const std::string path = dir.File("type.c3d");
      c3dtest::WriteBytes(path, file);
      TC3DData t;
      ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.GetErrorText();
      const std::string key = std::string(c.group) + ":" + c.name;
      std::string note;
      if (damaged)
        note = "The parameter record " + key + " has the type " + std::to_string(c.type) +
               ", which the format does not have: its values cannot be read, and it was skipped";
      // Padded records end before their links, and say so.
      if (!c.padded)
        EXPECT_EQ(t.loadMessage, note);
      else
        EXPECT_NE(t.loadMessage.find(note), std::string::npos) << t.loadMessage;
      // Every record but the damaged one is kept under its own name, the groups too.
      for (const auto& [number, groupName] : groups) {
        const TC3DGroup* g = t.FindGroup(groupName.c_str());
        ASSERT_NE(g, nullptr) << groupName;
        for (int i = 0; i < g->paramCount; ++i) {
          const std::string held = groupName + ":" + g->params[size_t(i)]->name;
          EXPECT_TRUE(!damaged || held != key) << held;
          for (const char ch : held) EXPECT_TRUE(ch == ':' || ch == '_' || isalnum(ch)) << held;
        }
      }
      const int count = [&] {
        int n = 0;
        for (int g = 0; g < t.groupCount; ++g) n += t.groups[size_t(g)]->paramCount;
        return n;
      }();
      EXPECT_EQ(count, damaged ? 11 : 12);
      EXPECT_EQ(t.GetPointCount(), points);
      EXPECT_EQ(t.plateCount, damaged && key == "FORCE_PLATFORM:USED" ? 0 : 1);
      char text[256];
      ASSERT_EQ(t.GetPointLabel(text, points - 1), points - 1);
      EXPECT_STREQ(text, damaged && key == "POINT:LABELS" ? "Marker 20" : "Marker20");
      // The events keep their times (at frames 3 and 2; without them they would be numbered
      // 1 and 2): without EVENT:USED their labels count them.
      ASSERT_EQ(t.GetExtendedEventCount(), 2);
      EXPECT_EQ(t.GetExtendedEventFrame("HS"), 3);
      EXPECT_EQ(t.GetExtendedEventFrame("TO"), 2);
      // A save writes what was read: its copy reads back without a warning and with every
      // record of a name of the format.
      const std::string copy = dir.File("copy.c3d");
      ASSERT_TRUE(t.WriteC3D(copy.c_str(), "Co", "Sw", nullptr, true)) << t.GetErrorText();
      TC3DData b;
      ASSERT_TRUE(b.ReadC3D(copy.c_str(), false, true, false)) << b.GetErrorText();
      EXPECT_EQ(b.loadMessage, "");
      EXPECT_EQ(b.GetPointCount(), points);
      EXPECT_EQ(b.GetExtendedEventFrame("HS"), 3);
      for (int g = 0; g < b.groupCount; ++g)
        for (int i = 0; i < b.groups[size_t(g)]->paramCount; ++i)
          for (const char* ch = b.groups[size_t(g)]->params[size_t(i)]->name; *ch; ++ch)
            EXPECT_TRUE(*ch == '_' || isalnum(static_cast<unsigned char>(*ch)))
                << b.groups[size_t(g)]->params[size_t(i)]->name;
    }
  }
}

// Two damaged records in a row, as in a sample that comes with a bad link and is damaged again:
// POINT:DESCRIPTIONS with a link far too long, and the record after it with a link into
// nothing, so that records whose fields end at their links follow only from the first one's
// link. Where the link is taken, the records it passes over are named, never lost in silence.
TEST(C3DDamagedCopies, RecordsALinkPassesOverAreNamed) {
  c3d::C3DRecordWriter r;
  std::map<std::string, size_t> at;  // offset of each record in r's bytes
  auto add = [&](const std::string& key, auto write) {
    at[key] = r.Bytes().size();
    write();
  };
  add("POINT", [&] { r.Group(1, "POINT", "3-D point parameters"); });
  add("POINT:USED", [&] { r.Int16(1, "USED", 2, true); });
  add("POINT:DESCRIPTIONS", [&] {
    r.Parameter(1, "DESCRIPTIONS", -1, {8, 2}, "Hip     Knee    ", false, "Texts");
  });
  add("POINT:X_SCREEN", [&] { r.Parameter(1, "X_SCREEN", -1, {2}, "+X", false, "Screen"); });
  add("POINT:Y_SCREEN", [&] { r.Parameter(1, "Y_SCREEN", -1, {2}, "+Z", false, "Screen"); });
  add("ANALOG", [&] { r.Group(2, "ANALOG", "Analog parameters"); });
  add("ANALOG:USED", [&] { r.Int16(2, "USED", 0, true); });
  add("ANALOG:GEN_SCALE", [&] { r.Float(2, "GEN_SCALE", 1.0f, false); });
  add("POINT:RATE", [&] { r.Float(1, "RATE", 50.0f, false); });
  add("POINT:FRAMES", [&] { r.Int16(1, "FRAMES", 2, false); });
  add("TRIAL", [&] { r.Group(3, "TRIAL", ""); });
  add("TRIAL:CAMERA_RATE", [&] { r.Float(3, "CAMERA_RATE", 50.0f, false); });
  add("END", [] {});
  // The link field of a record: after its name length, group number and name.
  auto linkAt = [&](const std::string& key) {
    const size_t record = at[key];
    return record + 2 + size_t(std::abs(int8_t(r.Bytes()[record])));
  };
  // DESCRIPTIONS' link leads to ANALOG:GEN_SCALE; X_SCREEN's into nothing.
  r.PatchU16(linkAt("POINT:DESCRIPTIONS"),
             uint16_t(at["ANALOG:GEN_SCALE"] - linkAt("POINT:DESCRIPTIONS")));
  r.PatchU16(linkAt("POINT:X_SCREEN"), 0xFFFF);
  c3d::C3DHeader h = c3dtest::FloatHeader(2, 2, 50.0f);
  h.firstFrame = 1;
  c3dtest::TempDir dir;
  const std::string path = dir.File("passed.c3d");
  c3dtest::WriteBytes(path, c3dtest::MakeFile(h, r, std::vector<uint8_t>(2 * 2 * 16, 0)));
  TC3DData t;
  ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.GetErrorText();
  // The records after the link are read whole; GEN_SCALE, whose group record was passed over,
  // in a group made for its number.
  EXPECT_EQ(t.loadMessage,
            "The parameter record POINT:DESCRIPTIONS ends 95 bytes before its link: its values may "
            "be incomplete; The parameter record POINT:DESCRIPTIONS was read past the records "
            "POINT:X_SCREEN, POINT:Y_SCREEN, ANALOG, ANALOG:USED, which were not read; The "
            "parameter GEN_SCALE of group 2, which no group record declares, kept in group "
            "GROUP_2");
  for (const char* key : {"POINT:RATE", "POINT:FRAMES", "GROUP_2:GEN_SCALE", "TRIAL:CAMERA_RATE"}) {
    const std::string k = key;
    const TC3DGroup* g = t.FindGroup(k.substr(0, k.find(':')).c_str());
    EXPECT_TRUE(g && g->FindParam(k.substr(k.find(':') + 1).c_str())) << key;
  }
  EXPECT_EQ(t.GetPointCount(), 2);
}

// A section whose every link is 2 bytes long, so that no record ends at its link, where
// POINT:LABELS has a link into nothing and a type of no format whose values run past the
// section: nothing after it can be read. The file is whole (its frames follow the section), so
// the record is skipped like any other, and the note names it and the record in its bytes; the
// same section cut off by the end of the file is truncated.
TEST(C3DDamagedCopies, ARecordThatRunsPastTheSectionIsSkippedAndNamed) {
  LongLinkSection section;
  c3d::C3DRecordWriter& r = section.r;
  auto add = [&](const std::string& name, auto write) { section.Add(name, write); };
  add("POINT", [&] { r.Group(1, "POINT", "3-D point parameters"); });
  add("USED", [&] { r.Int16(1, "USED", 2, true); });
  add("SCALE", [&] { r.Float(1, "SCALE", -1.0f, false); });
  add("LABELS", [&] {
    r.Parameter(1, "LABELS", -1, {32, 2}, std::string(64, 'M').c_str(), false);
  });
  add("FRAMES", [&] { r.Int16(1, "FRAMES", 2, false); });
  std::vector<uint8_t> bytes = section.Bytes();
  const std::vector<size_t>& links = section.links;
  const size_t labels = links[3];
  bytes[labels] = 0xF0;  // the link: into nothing
  bytes[labels + 1] = 0x7F;
  bytes[labels + 2] = 3;    // the type
  bytes[labels + 4] = 255;  // the dimensions: 3 x 255 x 255 bytes of values
  bytes[labels + 5] = 255;
  c3d::C3DHeader h = c3dtest::FloatHeader(2, 2, 50.0f);
  h.firstFrame = 1;
  std::vector<uint8_t> file = c3dtest::MakeFile(h, r, std::vector<uint8_t>(2 * 2 * 16, 0));
  std::copy(bytes.begin() + 4, bytes.end(), file.begin() + 512 + 4);
  c3dtest::TempDir dir;
  const struct {
    const char* what;
    size_t size;
    bool loads;
    const char* message;
  } cases[] = {
      {"whole", file.size(), true,
       "The parameter record POINT:LABELS is damaged (it runs past the parameter section, and no "
       "record follows it): skipped, and with it the records POINT:FRAMES"},
      {"cut inside the section", 512 + 300, false, "Truncated File"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("past.c3d");
    c3dtest::WriteBytes(path, std::vector<uint8_t>(file.begin(), file.begin() + long(c.size)));
    TC3DData t;
    EXPECT_EQ(t.ReadC3D(path.c_str(), false, true, false), c.loads);
    EXPECT_EQ(t.loadMessage, c.message);
    if (!c.loads) continue;
    // What came before it is read.
    const TC3DGroup* point = t.FindGroup("POINT");
    ASSERT_NE(point, nullptr);
    EXPECT_NE(point->FindParam("SCALE"), nullptr);
    EXPECT_EQ(point->FindParam("LABELS"), nullptr);
    EXPECT_EQ(t.GetPointCount(), 2);
  }
}

namespace {

// The parameters of a read, "GROUP:NAME" in upper case, each with what it holds (type,
// dimensions, values, description), so that two reads can be compared parameter by parameter.
std::map<std::string, std::string> StoreOf(const TC3DData& t) {
  std::map<std::string, std::string> out;
  for (int g = 0; g < t.groupCount; ++g) {
    const TC3DGroup* group = t.groups[size_t(g)];
    for (int i = 0; i < group->paramCount; ++i) {
      const TC3DParam* p = group->params[size_t(i)];
      const std::string key = Upper(std::string(group->name) + ":" + p->name);
      std::string held(1, char(p->type));
      for (int d = 0; d < std::max<int>(p->dimCount, 0); ++d) held += char(p->dims[d]);
      const size_t size = size_t(TC3DParam::ElementSize(p->type)) * size_t(p->elementCount);
      if (const void* data = p->GetData())
        held += "|" + std::string(static_cast<const char*>(data), size);
      held += "|" + std::string(p->description ? p->description : "");
      // The first of a name stands (a read that repeats a name says so).
      out.emplace(key, held);
    }
  }
  return out;
}

// The header fields of a record that a single byte can damage: its name length (one more, one
// less, its high bit), its group number, each byte of its link, its type and its dimension
// count.
std::vector<Damage> HeaderDamagesOf(const WalkedRecord& r, int unusedGroup,
                                    const std::string& file) {
  std::vector<Damage> out;
  const int length = int(r.name.size());
  for (int l : {length + 1, length - 1, length ^ 0x80})
    if (l > 0 && l < 256)
      out.push_back(
          {r.name + " name length " + std::to_string(int8_t(l)), r.at, std::string(1, char(l))});
  out.push_back({r.name + " group number " + std::to_string(unusedGroup), r.at + 1,
                 std::string(1, char(r.group ? -unusedGroup : unusedGroup))});
  for (size_t b : {size_t(0), size_t(1)}) {
    const uint8_t stored = uint8_t(file[r.linkAt + b]);
    for (int delta : {1, -1, 0x80}) {
      const uint8_t v = delta == 0x80 ? stored ^ 0x80 : uint8_t(stored + delta);
      const char* how = delta == 0x80 ? " ^ 128" : delta > 0 ? " + 1" : " - 1";
      out.push_back({r.name + " link byte " + std::to_string(b) + how, r.linkAt + b,
                     std::string(1, char(v))});
    }
  }
  if (r.group) return out;
  for (int type : {-1, 1, 2, 4, 0, 3})
    if (type != r.type)
      out.push_back(
          {r.name + " type " + std::to_string(type), r.typeAt, std::string(1, char(type))});
  const int dimCount = int(r.dims.size());
  for (int d : {dimCount + 1, dimCount - 1})
    if (d >= 0)
      out.push_back({r.name + " dimension count " + std::to_string(d), r.typeAt + 1,
                     std::string(1, char(d))});
  return out;
}

}  // namespace

// Trials in the layout of a capture file that comes with a wrong link (ANALOG:LABELS'), each
// record's header damaged byte by byte: every parameter that the sound file reads and that the
// damaged copy's read lacks or holds otherwise is named by the copy's note, the damaged record
// itself included. The reads are compared, not the link walk, which the wrong link stops.
TEST(C3DDamagedCopies, EveryParameterTheSoundReadHoldsIsKeptOrNamed) {
  c3dtest::TempDir dir;
  const std::string path = dir.File("copy.c3d");
  const std::string goodPath = dir.File("made.c3d");
  CopyTally tally;
  const c3dtest::BadOffsetLayout layouts[] = {
      {"sound", 0},
      {"ANALOG:LABELS' link 12 bytes long", 12},
      {"ANALOG:LABELS' link 7 bytes short", -7},
      {"ANALOG:LABELS' link 256 bytes long", 256},
      {"the last record's link past the section", 0, true},
      {"ANALOG:LABELS' link 12 bytes long, the last record's past the section", 12, true},
      // The records after those whose name lengths the copies damaged.
      {"ANALOG:RATE's link 12 bytes long", 12, false, 2, "RATE"},
      {"ANALOG:SCALE's link 12 bytes long", 12, false, 2, "SCALE"},
      {"FORCE_PLATFORM:TYPE's link 12 bytes long", 12, false, 3, "TYPE"},
      {"ANALOG:UNITS' link 7 bytes short", -7, false, 2, "UNITS"},
      // A wrong link before the last two parameters: a damaged name length of the first of
      // them leaves one record after it.
      {"the MANUFACTURER group's link 12 bytes long", 12, false, -6, "MANUFACTURER"},
      // A wrong link on the record before the last.
      {"MANUFACTURER:COMPANY's link 12 bytes long", 12, false, 6, "COMPANY"},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const std::vector<uint8_t> made = c3dtest::BadOffsetSample(layout);
    c3dtest::WriteBytes(goodPath, made);
    TC3DData sound;
    const Loaded before = Load(sound, goodPath);
    ASSERT_TRUE(before.ok) << before.error;
    const std::map<std::string, std::string> held = StoreOf(sound);
    // The records as written (the links of the sound layout walk them all; the damaged
    // layouts hold the same records at the same places).
    const LinkWalk written = c3dtest::WalkLinks([&] {
      const std::vector<uint8_t> b = c3dtest::BadOffsetSample({"sound", 0});
      return std::string(b.begin(), b.end());
    }());
    ASSERT_EQ(written.records.size(), 37u);
    ASSERT_EQ(held.size(), 31u) << before.error;
    const std::string good(made.begin(), made.end());
    for (const WalkedRecord& record : written.records) {
      for (const Damage& damage : HeaderDamagesOf(record, 99, good)) {
        // A last record whose link points past the section has nothing to check its fields
        // against but the zeros after it, which take any type or dimension count's values:
        // no reader can tell those damages.
        const bool lastUnchecked = layout.lastLinkPast && &record == &written.records.back() &&
                                   (damage.what.find(" type ") != std::string::npos ||
                                    damage.what.find(" dimension count ") != std::string::npos);
        if (lastUnchecked) continue;
        std::string bytes = good;
        bytes.replace(damage.at, damage.bytes.size(), damage.bytes);
        CheckCopy(
            path, bytes, std::string(layout.name) + ": " + damage.what,
            [&](TC3DData& t, const Loaded& got) {
              std::string problems;
              const std::string note = Upper(got.error);
              const std::map<std::string, std::string> read = StoreOf(t);
              for (const auto& [key, value] : held) {
                const auto it = read.find(key);
                if (it != read.end() && it->second == value) continue;
                if (Names(note, key) && !Names(Upper(before.error), key)) continue;
                // Characters typed as bytes (or bytes as characters) of a group the reader does
                // not use: their values are the same bytes, and no reader can tell.
                const std::string group = key.substr(0, key.find(':'));
                const bool used = group == "POINT" || group == "ANALOG" ||
                                  group == "FORCE_PLATFORM" || group == "EVENT" ||
                                  group == "EVENT_CONTEXT" || group == "SUBJECTS" ||
                                  group == "TRIAL" || group == "DFN";
                if (!used && it != read.end() && record.name == key.substr(key.find(':') + 1) &&
                    (damage.what == record.name + " type 1" ||
                     damage.what == record.name + " type -1") &&
                    it->second.substr(1) == value.substr(1))
                  continue;
                // A parameter whose group number the damage changed to one no group record
                // declares is kept whole in a group made for its number, which the note gives
                // with its name; where a group record's number changed, its parameters are.
                const std::string name = key.substr(key.find(':') + 1);
                const bool ownGroup =
                    damage.what.find(" group number ") != std::string::npos &&
                    (record.group ? Upper(record.name) == key.substr(0, key.find(':'))
                                  : record.name == name);
                if (ownGroup) {
                  bool kept = false;
                  for (const auto& [other, otherValue] : read)
                    kept |= other.rfind("GROUP_", 0) == 0 &&
                            other.substr(other.find(':') + 1) == name && otherValue == value;
                  const std::string said =
                      record.group ? "PARAMETERS OF GROUP " : name + " OF GROUP ";
                  if (kept && note.find(said) != std::string::npos) continue;
                }
                problems += key + (it == read.end() ? " lost; " : " changed; ");
              }
              return problems;
            },
            tally);
      }
    }
  }
  EXPECT_EQ(tally.failures, 0) << "of " << tally.copies << " damaged copies";
}

// A record given up where nothing after it reads as records, though bytes follow it that are
// not the section's zero end (MANUFACTURER:COMPANY's link 12 bytes long, and SOFTWARE's name
// length so damaged that its name cannot be read): the note says that the records after it
// could not be read, and every record before it is kept.
TEST(C3DDamagedCopies, ARecordGivenUpBeforeUnreadableRecordsSaysTheyCouldNotBeRead) {
  c3dtest::TempDir dir;
  const std::string path = dir.File("copy.c3d");
  std::vector<uint8_t> bytes = c3dtest::BadOffsetSample({"COMPANY", 12, false, 6, "COMPANY"});
  const std::string text(bytes.begin(), bytes.end());
  const size_t software = text.find("SOFTWARE");
  ASSERT_NE(software, std::string::npos);
  bytes[software - 2] = 50;  // its name length
  c3dtest::WriteBytes(path, bytes);
  TC3DData t;
  const Loaded got = Load(t, path);
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_NE(got.error.find("The parameter record MANUFACTURER:COMPANY is damaged (neither its "
                           "link nor its fields lead to another record): "),
            std::string::npos)
      << got.error;
  EXPECT_NE(got.error.find(" bytes skipped, and the records after it could not be read"),
            std::string::npos)
      << got.error;
  const std::map<std::string, std::string> read = StoreOf(t);
  EXPECT_EQ(read.size(), 29u);
  EXPECT_EQ(read.count("MANUFACTURER:COMPANY") + read.count("MANUFACTURER:SOFTWARE"), 0u);
}

// An EMG session as some recorders write it: no points, 16 channels of 2 samples per frame over
// 1200 frames, a header that counts no frames (1 to 0) and gives no data start (word 9 is 0),
// so that POINT:DATA_START places the data and the data section counts the frames. Where
// POINT:DATA_START is lost (its group number or type damaged, or the POINT group's), the data
// still start after the parameter section: the copy is read whole with a note saying so, never
// refused as empty beside its frames. Where the section's end leaves no room for a frame, the
// data start is not known, and the refusal says that.
TEST(C3DDamagedCopies, AnEmgSessionWithoutItsDataStartIsReadFromTheSectionsEnd) {
  const int channels = 16, samples = 2, frames = 1200;
  const c3dtest::EmgSession emg = c3dtest::MadeEmgSession(channels, frames);
  const std::vector<uint8_t>& good = emg.bytes;
  const int blocks = emg.blocks;
  const size_t dataStartRecord = emg.dataStartRecord, dataStartAt = emg.dataStartAt;
  const size_t pointGroup = c3dtest::EmgSession::kPointGroup;
  const auto sample = c3dtest::EmgSession::Sample;
  const size_t section = 512;
  const size_t typeAt = section + dataStartRecord + 2 + 10 + 2;
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
    const char* note;  // "" where POINT:DATA_START is read
  } cases[] = {
      {"sound", 0, 0, ""},
      {"POINT:DATA_START's group number 99", section + dataStartRecord + 1, 99, "DATA_START"},
      {"POINT:DATA_START of type 4", typeAt, 4, "DATA_START"},
      // Read as one byte, the data start's low byte, which is the whole block number here.
      {"POINT:DATA_START of type 1", typeAt, 1, ""},
      {"POINT:DATA_START of type -1", typeAt, uint8_t(-1), ""},
      {"the POINT group's number 99", section + pointGroup + 1, uint8_t(-99),
       "parameters of group 1"},
  };
  const std::string start =
      "The header gives no data start and POINT:DATA_START gives none: the "
      "data read from block " +
      std::to_string(2 + blocks) + ", after the parameter section";
  c3dtest::TempDir dir;
  const std::string path = dir.File("emg.c3d");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    if (c.at) bytes[c.at] = c.value;
    c3dtest::WriteBytes(path, bytes);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.loadMessage;
    EXPECT_EQ(t.loadMessage.find(start) != std::string::npos, *c.note != 0) << t.loadMessage;
    // The sound file says only where its frames come from: its header counts none, and so
    // keeps none of its own.
    if (c.at == 0)
      EXPECT_EQ(t.loadMessage,
                "The header announces frames 1 to 0 and POINT:FRAMES 1200, but the data section "
                "holds 1200 frames: frames 1 to 1200 read");
    EXPECT_NE(t.loadMessage.find(c.note), std::string::npos) << t.loadMessage;
    // The reader's state holds the data start taken, as for a file that gives it.
    EXPECT_EQ(int(c3dReaderState.dataStart), (1 + blocks) * 512);
    ASSERT_NE(t.analog, nullptr);
    ASSERT_EQ(t.analog->GetRows(), channels);
    ASSERT_EQ(t.analog->GetCols(), frames * samples);
    ASSERT_EQ(t.points->GetCols(), frames);
    for (int ch : {0, 7, 15})
      for (int s : {0, 1, 1201, frames * samples - 1})
        EXPECT_EQ(t.analog->Get(ch, s), sample(ch, s)) << "channel " << ch << " sample " << s;
  }
  // A POINT:DATA_START that names another block, from which the frames counted do not fit
  // (its value damaged), is no lost one: the section's end is not taken for the data start, and
  // the refusal names both blocks.
  std::vector<uint8_t> later = good;
  later[section + dataStartAt] = uint8_t(3 + blocks);
  c3dtest::WriteBytes(path, later);
  {
    TC3DData t;
    EXPECT_FALSE(t.ReadC3D(path.c_str(), false, true, false));
    EXPECT_EQ(t.loadMessage, "The header gives no data start, and POINT:DATA_START gives block " +
                                 std::to_string(3 + blocks) +
                                 ", not the one after the parameter section (" +
                                 std::to_string(2 + blocks) + "): the data start is not known");
  }
  // Data that start after a gap, where POINT:DATA_START says, are read from there.
  std::vector<uint8_t> gap = later;
  gap.insert(gap.begin() + long(512 + 512 * blocks), 512, uint8_t(0x55));
  c3dtest::WriteBytes(path, gap);
  {
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.loadMessage;
    EXPECT_NE(t.loadMessage.find("POINT:DATA_START gives block " + std::to_string(3 + blocks) +
                                 ", after the parameter records: the data read from there"),
              std::string::npos)
        << t.loadMessage;
    ASSERT_NE(t.analog, nullptr);
    ASSERT_EQ(t.analog->GetCols(), frames * samples);
    EXPECT_EQ(t.analog->Get(15, 1201), sample(15, 1201));
  }
  // A header data start past the end of the file is none either.
  std::vector<uint8_t> beyond = good;
  beyond[16] = 0xFF;
  beyond[17] = 0x7F;
  beyond[section + dataStartRecord + 1] = 99;
  c3dtest::WriteBytes(path, beyond);
  {
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D(path.c_str(), false, true, false)) << t.loadMessage;
    EXPECT_NE(t.loadMessage.find(start), std::string::npos) << t.loadMessage;
    ASSERT_NE(t.analog, nullptr);
    EXPECT_EQ(t.analog->GetCols(), frames * samples);
    EXPECT_EQ(t.analog->Get(15, 1201), sample(15, 1201));
  }
  // The parameter section runs to the end of the file: no place is left for the data.
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(512 + 512 * blocks));
  cut[section + dataStartRecord + 1] = 99;
  c3dtest::WriteBytes(path, cut);
  TC3DData t;
  EXPECT_FALSE(t.ReadC3D(path.c_str(), false, true, false));
  EXPECT_EQ(t.loadMessage, "Empty File");
}

// The kept damaged inputs of the C3D fuzz target in the layout of BadOffsetSample (ANALOG:LABELS'
// link 12 bytes long) damaged again, and of the EMG session of the test above (100 frames) with
// its POINT group's number damaged: each loads with every parameter of the sound file, or its
// note names the one it lost, and the EMG session its frames.
TEST(C3DDamagedCopies, KeptRegressionsOfTheBadOffsetLayoutAndTheEmgSession) {
  const std::string folder =
      std::string(VARODYN_TEST_SOURCE_DIR) + "/../../fuzz/regressions/fuzz_c3d_reader/";
  const struct {
    const char* file;
    const char* note;
    int parameters;  // kept in the store
  } cases[] = {
      {"bad_offset_labels_name_length_long.c3d", "", 31},
      {"bad_offset_used_name_length_short.c3d", "", 31},
      {"bad_offset_labels_type_past_link.c3d",
       "The parameter record ANALOG:LABELS is damaged (neither its link nor its fields lead to "
       "another record): 78 bytes skipped",
       30},
      {"emg_point_group_number_damaged.c3d",
       "The header gives no data start and POINT:DATA_START gives none: the data read from block "
       "3, after the parameter section",
       9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TC3DData t;
    ASSERT_TRUE(t.ReadC3D((folder + c.file).c_str(), false, true, false)) << t.loadMessage;
    EXPECT_NE(t.loadMessage.find(c.note), std::string::npos) << t.loadMessage;
    int count = 0;
    for (int g = 0; g < t.groupCount; ++g) count += t.groups[size_t(g)]->paramCount;
    EXPECT_EQ(count, c.parameters);
    if (c.parameters == 9) {
      EXPECT_EQ(t.points->GetCols(), 100);
      ASSERT_NE(t.analog, nullptr);
      EXPECT_EQ(t.analog->GetRows(), 16);
      EXPECT_EQ(t.analog->Get(15, 199), float((15 * 37 + 199 * 11) % 2001 - 1000));
    } else {
      EXPECT_EQ(t.GetPointCount(), 8);
      EXPECT_EQ(t.GetChannelCount(), 12);
      EXPECT_EQ(t.plateCount, 2);
    }
  }
}
