// CODA motion data files: parsing of the directory and its items, and the conversion of the raw
// values to physical units. All numbers are little-endian and read field by field; the whole
// file is in memory and every read is checked against what is left of it.
#include "C3DFile/formats/CodaMdfFile.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Numbers.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

namespace {

// Turns the bytes of a CODA file into records. Read loads the file, checks the header, fills the
// directory and then walks its entries in order: CreateRecords sizes the records an entry
// announces, and ReadItem gets each item with its leading word v already taken. ApplyScales runs
// last, because resolutions and scales may come after the samples they apply to. One Cursor is
// shared by all steps and its position is the sole link between items, so each case must take
// exactly its own payload. Items find their record by index, so a name or scale that comes before
// its record exists is read and dropped.
constexpr platform::ByteOrder kLittle = platform::ByteOrder::Little;

// Item types of the directory.
enum ItemType {
  kComment = 0,
  // Types named by number are stored raw and never converted. A type outside this list is skipped
  // by means of its element size.
  kType1 = 1,
  kMarkerSamples = 2,
  kForceSamples = 3,
  kEmgSamples = 4,
  kType5 = 5,
  kType6 = 6,
  kMarkerRate = 7,
  kForceRate = 8,
  kEmgRate = 9,
  kMarkerResolution = 13,
  kType14 = 14,
  kForceScale = 18,
  kEmgScale = 19,
  kPlateOrigin = 20,
  kPlateCorner = 21,
  kMarkerName = 22,
  kForceName = 23,
  kEmgName = 24,
  kType25 = 25,
  kType26 = 26,
  kType27 = 27,
  kPlateMaker = 31,
  kPlateKind = 32,
  kPlateCalibration = 33,
  kType34 = 34,
};

// The text after the first '/' of a comment such as "CODA/MPX30 system", up to the first blank
// or control character.
std::optional<std::string> HardwareNameOf(const std::string& comment) {
  // In "CODA/MPX30 system" the slash is at 4 and the scan stops at the blank at 10, which gives
  // the five characters "MPX30". A comment of six or more characters that ends in its first slash
  // gives an empty name, not nullopt.
  const size_t slash = comment.find('/');
  if (comment.size() < 6 || slash == std::string::npos || slash == 0) return std::nullopt;
  size_t end = slash + 1;
  while (end < comment.size()) {
    const unsigned char c = static_cast<unsigned char>(comment[end]);
    if (c <= 32 || c > 127) break;
    ++end;
  }
  return comment.substr(slash + 1, end - slash - 1);
}

// Null for an index without a record. Callers take the payload from the cursor before they test
// the pointer, so an item without a record still leaves the cursor at the next item. The pointer
// holds until the vector is assigned again.
template <class Record>
Record* At(std::vector<Record>& records, int index) {
  return index >= 0 && size_t(index) < records.size() ? &records[size_t(index)] : nullptr;
}

}  // namespace

// Reads fixed-width fields from the file's bytes; the caller checks Has before each read.
class CodaMdfFile::Cursor {
 public:
  // Keeps bare pointers into bytes, which must outlive the cursor and stay unchanged while it is
  // in use.
  explicit Cursor(const std::string& bytes)
      : p_(reinterpret_cast<const unsigned char*>(bytes.data())), end_(p_ + bytes.size()) {}
  size_t Left() const { return size_t(end_ - p_); }
  bool Has(size_t n) const { return Left() >= n; }
  uint8_t U8() { return *p_++; }
  // Looks at the next word without taking it, so that CreateRecords can learn the first item's
  // length and Read still finds that word in place.
  uint16_t PeekU16() const { return platform::LoadU16(p_, kLittle); }
  uint16_t U16() { return Advance(platform::LoadU16(p_, kLittle), 2); }
  int16_t I16() { return Advance(platform::LoadI16(p_, kLittle), 2); }
  float F32() { return Advance(platform::LoadF32(p_, kLittle), 4); }
  void Skip(size_t n) { p_ += n; }
  // n bytes of text, kept up to the first NUL.
  std::string Text(size_t n) {
    // The cursor moves by the full n even when a NUL ends the text sooner; otherwise the padding
    // would be read as the next item.
    const char* s = reinterpret_cast<const char*>(p_);
    p_ += n;
    return std::string(s, strnlen(s, n));
  }

 private:
  // The value is loaded from p_ while the argument is evaluated, before p_ moves here.
  template <class T>
  T Advance(T value, size_t n) {
    p_ += n;
    return value;
  }
  const unsigned char* p_;
  const unsigned char* end_;
};

CodaMdfFile::CodaMdfFile(const char* path_) {
  Read(path_);
}

// Brings each field back to its default so that a second Read does not mix two files.
// platesCreated_ belongs to this: left true, it would keep the next file's plates from being
// created.
void CodaMdfFile::Reset() {
  path.clear();
  hardwareName.reset();
  comment.reset();
  memset(magic, 0, sizeof magic);
  majorVersion = minorVersion = 0;
  directory.clear();
  ok = false;
  errorText.clear();
  shortText.clear();
  memset(type1Words, 0, sizeof type1Words);
  markers.clear();
  forceChannels.clear();
  plates.clear();
  emgChannels.clear();
  type5Words.clear();
  type6Words.clear();
  markerRate = forceRate = emgRate = 100.0f;
  type34Words.clear();
  type14Words.clear();
  item25 = item26 = 0;
  memset(type27Words, 0, sizeof type27Words);
  hasType27 = false;
  platesCreated_ = false;
}

// Always false, so that Read can leave with its result. Fields read before the failure, such as
// the version, keep their values.
bool CodaMdfFile::Fail(const char* text) {
  ok = false;
  errorText = text;
  return false;
}

bool CodaMdfFile::Read(const char* path_) {
  Reset();
  if (!path_) return Fail("Unable to open an empty file");
  path = path_;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return Fail("Unable to open the file");
  Cursor in(bytes);
  // Four bytes of signature and two of version; the size test comes first so that memcmp stays
  // inside the bytes.
  if (!in.Has(6) || memcmp(bytes.data(), "CODA", 4) != 0)
    return Fail("This is not a coda motion file");
  memcpy(magic, bytes.data(), 4);
  in.Skip(4);
  majorVersion = in.U8();
  minorVersion = in.U8();
  // A missing count word is treated as 0 and fails with the same message as an empty directory.
  const int count = in.Has(2) ? in.U16() : 0;
  if (count == 0 || count > kMaxDirectory)
    return Fail("This file is empty or this is not a coda motion data file!");
  if (!in.Has(size_t(4) * size_t(count))) return Fail("The file ends inside its directory");
  directory.resize(size_t(count));
  for (CodaDirectoryEntry& entry : directory) {
    // The word 0x0203 gives type 3 and element size 2; bits 12 to 15 are ignored.
    const uint16_t typeWord = in.U16();
    entry.type = typeWord & 0xFF;
    entry.elementSize = (typeWord >> 8) & 0x0F;
    entry.count = in.U16();
  }

  // A file that ends early keeps every item read before its end, and says what it kept.
  bool atEnd = false;
  int itemsRead = 0;
  for (const CodaDirectoryEntry& entry : directory) {
    // Corner and calibration entries do not create plates: they carry four and six items per
    // plate, so their count is not a number of plates.
    const bool plateEntry =
        entry.type == kPlateOrigin || entry.type == kPlateMaker || entry.type == kPlateKind;
    // Each sample entry makes its records anew, replacing those of an earlier entry of the same
    // type. Plates are made once, because the origin, maker and kind entries all fill the same
    // ones.
    if (entry.type == kMarkerSamples || entry.type == kForceSamples || entry.type == kEmgSamples ||
        (plateEntry && !platesCreated_))
      CreateRecords(entry, in);
    for (int l = 0; l < entry.count && !atEnd; ++l) {
      atEnd = !in.Has(2);
      if (!atEnd) {
        // The leading word is a sample count, a text length or just a sign that a payload follows,
        // depending on the type.
        const int v = in.U16();
        atEnd = !ReadItem(entry, l, v, in);
      }
      // Counts whole items only: when the data ends inside item 7 of 20 markers, this stays 7 and
      // the text says "7 of 20 markers kept".
      if (!atEnd) itemsRead = l + 1;
    }
    if (atEnd) {
      const char* what = entry.type == kMarkerSamples  ? "markers"
                         : entry.type == kForceSamples ? "force channels"
                         : entry.type == kEmgSamples   ? "EMG channels"
                                                       : nullptr;
      shortText = what ? platform::FormatC("The file ends early: %d of %d %s kept", itemsRead,
                                           entry.count, what)
                       : platform::FormatC("The file ends early: %d of %d items of type %d kept",
                                           itemsRead, entry.count, entry.type);
      break;
    }
    // Without this, an entry cut off in its first item would report the count of the entry before
    // it.
    itemsRead = 0;
  }
  // Also runs for a file that ended early, where records whose scale was not reached get the
  // default factor.
  ApplyScales();
  ok = true;
  return true;
}

void CodaMdfFile::CreateRecords(const CodaDirectoryEntry& entry, const Cursor& at) {
  // The first item's length becomes the capacity of every record of the entry.
  const size_t capacity = at.Has(2) ? at.PeekU16() : 0;
  if (entry.type == kPlateOrigin || entry.type == kPlateMaker || entry.type == kPlateKind) {
    // Every plate item takes at least its leading word.
    platesCreated_ = true;
    plates.assign(std::min(size_t(entry.count), at.Left() / 2), CodaPlate());
    return;
  }
  // The records are made only as far as the rest of the file can hold their items at the
  // capacity of the first one, so that a damaged count never allocates more than the file backs.
  const size_t sampleSize = entry.type != kMarkerSamples ? 2 : majorVersion < 3 ? 6 : 12;
  // With 100 samples per marker before version 3, an item takes 2 + 600 bytes. If 3000 bytes are
  // left, four records are made even when the entry announces 20, and a fifth marker that is cut
  // short has no record. The 2 for the leading word also keeps the divisor above zero.
  const size_t count = std::min(size_t(entry.count), at.Left() / (2 + capacity * sampleSize));
  if (entry.type == kMarkerSamples) {
    markers.assign(count, CodaMarker());
    for (CodaMarker& m : markers) {
      m.capacity = int(capacity);
      m.x.assign(capacity, 0.0f);
      m.y.assign(capacity, 0.0f);
      m.z.assign(capacity, 0.0f);
    }
    return;
  }
  std::vector<CodaAnalogChannel>& channels =
      entry.type == kForceSamples ? forceChannels : emgChannels;
  channels.assign(count, CodaAnalogChannel());
  for (CodaAnalogChannel& c : channels) {
    c.capacity = int(capacity);
    c.samples.assign(capacity, 0.0f);
  }
}

bool CodaMdfFile::ReadMarkerSamples(int index, int v, Cursor& in) {
  const size_t sampleSize = majorVersion < 3 ? 6 : 12;
  CodaMarker* m = At(markers, index);
  // With v = 100, six bytes per sample and 250 bytes left, 41 samples are read and the result is
  // false; the samples already stored stay.
  const size_t whole = std::min(size_t(v), in.Left() / sampleSize);
  for (size_t s = 0; s < whole; ++s) {
    float xyz[3];
    for (float& c : xyz) c = majorVersion < 3 ? float(in.I16()) : in.F32();
    // Samples beyond the capacity are read but not kept, while a shorter item leaves zeros at the
    // end of the record.
    if (m && s < size_t(m->capacity)) {
      m->x[s] = xyz[0];
      m->y[s] = xyz[1];
      m->z[s] = xyz[2];
    }
  }
  return whole == size_t(v);
}

bool CodaMdfFile::ReadChannelSamples(std::vector<CodaAnalogChannel>& channels, int index, int v,
                                     Cursor& in) {
  CodaAnalogChannel* c = At(channels, index);
  if (c && v > c->capacity) c = nullptr;  // longer than its channel: dropped whole
  const size_t whole = std::min(size_t(v), in.Left() / 2);
  for (size_t s = 0; s < whole; ++s) {
    const float value = in.I16();
    // The capacity test above keeps s inside the vector. Unlike a marker, a channel that is too
    // long keeps none of its samples.
    if (c) c->samples[s] = value;
  }
  return whole == size_t(v);
}

bool CodaMdfFile::ReadItem(const CodaDirectoryEntry& entry, int l, int v, Cursor& in) {
  // Fixed payloads are present only when v is not 0; each is taken whole or not at all.
  auto fixed = [&](size_t n) { return v == 0 || in.Has(n); };
  char defaultName[32];
  switch (entry.type) {
    case kComment:
      if (!in.Has(size_t(v))) return false;
      comment = in.Text(size_t(v));
      // A later comment without a usable name replaces the comment text but leaves the hardware
      // name found before.
      if (auto name = HardwareNameOf(*comment)) hardwareName = name;
      return true;
    case kType1:
      if (!fixed(6)) return false;
      if (v)
        for (uint16_t& w : type1Words) w = in.U16();
      return true;
    case kMarkerSamples:
      return ReadMarkerSamples(l, v, in);
    case kForceSamples:
      return ReadChannelSamples(forceChannels, l, v, in);
    case kEmgSamples:
      return ReadChannelSamples(emgChannels, l, v, in);
    case kType5:
    case kType6: {
      if (!in.Has(size_t(2) * size_t(v))) return false;
      std::vector<uint16_t>& words = entry.type == kType5 ? type5Words : type6Words;
      // Words of several items are appended to one list, with no mark where one item ends.
      for (int i = 0; i < v; ++i) words.push_back(in.U16());
      return true;
    }
    case kMarkerRate:
    case kForceRate:
    case kEmgRate: {
      if (!fixed(2)) return false;
      // An item without payload sets the rate to 0; the default of 100 remains only when the file
      // has no such item.
      const float rate = v ? float(in.I16()) : 0.0f;
      (entry.type == kMarkerRate  ? markerRate
       : entry.type == kForceRate ? forceRate
                                  : emgRate) = rate;
      return true;
    }
    case kMarkerResolution:
      if (!fixed(2)) return false;
      if (v) {
        const uint16_t resolution = in.U16();
        if (CodaMarker* m = At(markers, l)) m->resolution = resolution;
      }
      return true;
    case kType14:
    case kType34:
      if (!fixed(2)) return false;
      if (v) (entry.type == kType14 ? type14Words : type34Words).push_back(in.U16());
      return true;
    case kForceScale:
    case kEmgScale:
      if (!fixed(4)) return false;
      if (v) {
        const float scale = in.F32();
        if (CodaAnalogChannel* c = At(entry.type == kForceScale ? forceChannels : emgChannels, l))
          c->scale = scale;
      }
      return true;
    case kPlateOrigin:
    case kPlateCorner:
      if (!fixed(6)) return false;
      if (v) {
        float xyz[3];
        for (float& c : xyz) c = in.I16();
        // Corners come four to a plate: item 6 is corner 2 of plate 1. Origins come one to a
        // plate.
        CodaPlate* p = At(plates, entry.type == kPlateOrigin ? l : l / 4);
        if (p) std::copy(xyz, xyz + 3, entry.type == kPlateOrigin ? p->origin : p->corners[l % 4]);
      }
      return true;
    case kMarkerName:
    case kForceName:
    case kEmgName: {
      if (!in.Has(size_t(v))) return false;
      const std::string text = in.Text(size_t(v));
      const char* format = entry.type == kMarkerName  ? "Marker_#%d"
                           : entry.type == kForceName ? "Force Plate #%d"
                                                      : "Emg #%d";
      platform::SnprintfC(defaultName, sizeof defaultName, format, l);
      // Default names count from 0, so the first unnamed marker becomes "Marker_#0".
      const std::string name = v ? text : std::string(defaultName);
      if (entry.type == kMarkerName) {
        if (CodaMarker* m = At(markers, l)) m->name = name;
      } else if (CodaAnalogChannel* c =
                     At(entry.type == kForceName ? forceChannels : emgChannels, l)) {
        c->name = name;
      }
      return true;
    }
    case kType25:
    case kType26:
      if (!fixed(1)) return false;
      if (v) (entry.type == kType25 ? item25 : item26) = in.U8();
      return true;
    case kType27:
      if (!fixed(14)) return false;
      if (v) {
        for (uint16_t& w : type27Words) w = in.U16();
        hasType27 = true;
      }
      return true;
    case kPlateMaker:
      if (!fixed(32)) return false;
      if (v) {
        // The field is always 32 bytes long; v tells only that it is there, not its length.
        const std::string maker = in.Text(32);
        if (CodaPlate* p = At(plates, l)) {
          p->maker = maker;
          p->amti = maker.compare(0, 4, "AMTI") == 0;
        }
      }
      return true;
    case kPlateKind:
      if (!fixed(2)) return false;
      if (v) {
        const uint16_t kind = in.U16();
        if (CodaPlate* p = At(plates, l)) p->kind = kind;
      }
      return true;
    case kPlateCalibration:
      if (!fixed(8)) return false;
      if (v) {
        const float a = in.F32();
        const float b = in.F32();
        if (CodaPlate* p = At(plates, l / 6)) {
          // Six items of two floats make up one plate's 12 numbers: item 8 belongs to plate 1 and
          // fills slots 4 and 5.
          p->calibration[2 * (l % 6)] = a;
          p->calibration[2 * (l % 6) + 1] = b;
        }
      }
      return true;
    default: {
      // An element size of 0 skips nothing beyond the leading word.
      const size_t n = size_t(entry.elementSize) * size_t(v);
      if (!in.Has(n)) return false;
      in.Skip(n);
      return true;
    }
  }
}

// The converted flags make a repeated call harmless: without them the samples would be multiplied
// twice.
void CodaMdfFile::ApplyScales() {
  for (CodaMarker& m : markers) {
    if (m.converted) continue;
    // A resolution of 50 gives 0.05, so a raw 2000 becomes 100. Without a resolution the raw
    // numbers stay as they are.
    const double factor = m.resolution != 0 ? m.resolution * 0.001 : 1.0;
    for (std::vector<float>* axis : {&m.x, &m.y, &m.z})
      for (float& s : *axis) s = float(s * factor);
    m.converted = true;
  }

  // Plate geometry is stored in the markers' unit; older files without a resolution use the
  // default of their version, and the MPX30 hardware stores it ten times finer.
  double a = markers.empty() ? 0.0 : markers.front().resolution * 0.001;
  if (a == 0) a = majorVersion >= 3 ? 1.0 : minorVersion == 1 ? 0.1 : 0.2;
  if (hardwareName && platform::EqualNoCase(*hardwareName, "MPX30")) a *= 0.1;
  for (CodaPlate& p : plates) {
    if (p.converted) continue;
    if (a != 1.0) {
      for (float& v : p.origin) v = float(v * a);
      for (auto& corner : p.corners)
        for (float& v : corner) v = float(v * a);
      for (float& v : p.calibration) v = float(v * a);
    }
    p.converted = true;
  }

  for (CodaAnalogChannel& c : forceChannels) {
    if (c.converted) continue;
    // A scale of 0 counts as not given; the default then turns a raw 200 into 10.
    const double factor = c.scale != 0 ? double(c.scale) : 0.05;
    for (float& s : c.samples) s = float(s * factor);
    c.converted = true;
  }
  for (CodaAnalogChannel& c : emgChannels) {
    if (c.converted) continue;
    // The stored scale counts in millionths: a scale of 2 turns a raw 500 into 0.001.
    double factor = double(c.scale) * 0.000001;
    if (factor == 0) factor = 0.000001842;
    for (float& s : c.samples) s = float(s * factor);
    c.converted = true;
  }
}

int CodaMdfFile::GetFrameCount() const {
  if (markers.empty()) return 0;
  // Any frame below the result is a valid index into x, y and z of every marker.
  int frames = markers.front().capacity;
  for (const CodaMarker& m : markers) frames = std::min(frames, m.capacity);
  return frames;
}

CodaPlate* CodaMdfFile::GetPlate(int index) {
  if (plates.empty()) return nullptr;
  // A wrong index yields the first plate, so a caller cannot detect it by testing for null. The
  // pointer is lost when Read runs again.
  CodaPlate* p = At(plates, index);
  return p ? p : &plates.front();
}
