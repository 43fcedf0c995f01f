// The parameters that the C3D reader applies to a trial, and the generic store that keeps
// every parameter of the file for the writer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "C3DFile/C3DEventTimes.h"
#include "C3DFile/C3DNumbers.h"
#include "C3DFile/C3DReader.h"
#include "platform/TextCase.h"

namespace c3d {

namespace {

using platform::EqualNoCase;

bool Is(const std::string& a, const char* b) {
  return EqualNoCase(a.c_str(), b);
}

// The number after a prefix ("LABELS2" -> 2); 0 when the rest is not a positive number.
int NumberAfter(const std::string& name, const char* prefix) {
  const size_t n = strlen(prefix);
  if (name.size() <= n || !platform::EqualNoCase(name.substr(0, n).c_str(), prefix)) return 0;
  long value = 0;
  for (size_t i = n; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + (name[i] - '0');
    if (value > 100000) return 0;
  }
  return int(value);
}

// Entry text up to its first NUL, without its trailing blanks and control characters. Bytes
// above 127 are text (UTF-8 or Latin-1: "mm/s\xC2\xB2", "\xB0") and stay.
std::string TrimEntry(const char* text, size_t width) {
  std::string s(text, width);
  const size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
  return s;
}

void ReplaceList(TLabelList*& field, TLabelList* list) {
  delete field;
  field = list;
}

// TC3DData::SetLabelAt for the lists a read builds, whose ids are their positions (1-based):
// an item with the next id is new to such a list, so it is appended without the duplicate
// check, which would build the list's index of names (as large as the items of a trial of
// tens of thousands of channels) in the middle of the read.
void PutLabelAt(const char* text, int index, TLabelList* list) {
  while (list->count < index) list->Append(TLabelItem(list->count + 1, " "));
  if (index == list->count)
    list->Append(TLabelItem(index + 1, text));
  else
    list->Replace(index, TLabelItem(index + 1, text));
}

// Entry i of a numbered block n (LABELS2 ...) lands at (n - 1) x 255 + i.
void SetBlockLabels(TLabelList*& target, TLabelList* list, int block, int limit) {
  if (!list) return;
  if (!target) target = new TLabelList;
  for (int i = 0; i < list->count; ++i) {
    const int index = (block - 1) * 255 + i;
    if (index >= limit) break;
    PutLabelAt(list->items[i]->GetName(), index, target);
  }
  delete list;
}

}  // namespace

size_t C3DTrialReader::Count(const C3DRecord& r) const {
  const size_t size = size_t(std::abs(r.type));
  return size ? r.dataSize / size : 0;
}

float C3DTrialReader::FloatAt(const C3DRecord& r, size_t i) const {
  if (i >= Count(r)) return 0.0f;
  switch (r.type) {
    case 4:
      return DecodeF32(r.data + 4 * i, processor_);
    case 2:
      return float(DecodeI16(r.data + 2 * i, processor_));
    case 1:
    case -1:
      return float(r.data[i]);
    default:
      return 0.0f;
  }
}

int C3DTrialReader::IntAt(const C3DRecord& r, size_t i) const {
  if (i >= Count(r)) return 0;
  switch (r.type) {
    case 2:
      return DecodeI16(r.data + 2 * i, processor_);
    case 4: {
      const float f = DecodeF32(r.data + 4 * i, processor_);
      return f > -2e9f && f < 2e9f ? int(f) : 0;
    }
    case 1:
    case -1:
      return int8_t(r.data[i]);
    default:
      return 0;
  }
}

unsigned C3DTrialReader::UnsignedAt(const C3DRecord& r, size_t i) const {
  if (i >= Count(r)) return 0;
  if (r.type == 2) return DecodeU16(r.data + 2 * i, processor_);
  if (r.type == 1 || r.type == -1) return r.data[i];
  const int v = IntAt(r, i);
  return v < 0 ? 0u : unsigned(v);
}

bool C3DTrialReader::IsText(const C3DRecord& r) {
  if (r.type == -1) return true;
  char text[TC3DData::kTextSize];
  snprintf(text, sizeof text,
           "The parameter record %s is of type %d, not of characters: not read as text",
           ShownName(r).c_str(), r.type);
  Note(text);
  return false;
}

TLabelList* C3DTrialReader::ReadLabelParameter(const C3DRecord& r, int* widthField) {
  if (!r.data || !IsText(r)) return nullptr;
  const size_t width = size_t(r.Dim(0));
  if (width == 0) return nullptr;
  const size_t count = r.dimCount <= 1 ? 1 : r.dataSize / width;
  TLabelList* list = new TLabelList;
  for (size_t i = 0; i < count; ++i) {
    const std::string text = TrimEntry(reinterpret_cast<const char*>(r.data) + i * width, width);
    // Ids are positions, so no two entries are the same item.
    list->Append(TLabelItem(int(i) + 1, text.c_str()));
  }
  if (widthField && int(width) > *widthField) *widthField = int(width);
  return list;
}

TLabelList* C3DTrialReader::ReadDescriptions(const C3DRecord& r) {
  if (TLabelList* list = ReadLabelParameter(r, &t_.descriptionWidth)) return list;
  if (r.type != -1 || r.dimCount != 2 || r.Dim(0) != 0) return nullptr;
  TLabelList* list = new TLabelList;
  for (int i = 0; i < r.Dim(1); ++i) list->Append(TLabelItem(i + 1, ""));
  return list;
}

void C3DTrialReader::ReadParameterValue(const C3DRecord& r, const char* groupName) {
  if (!groupName) return;
  const std::string group = groupName;
  // An empty parameter (a list of no entries) tells the trial nothing, but it is the file's
  // and is kept with its dimensions.
  if (r.dataSize == 0 || !r.data) {
    // Descriptions of width 0 are empty ones, not those an event or a context takes without.
    if (Is(group, "EVENT") && Is(r.name, "DESCRIPTIONS")) ApplyEvent(r);
    if (Is(group, "EVENT_CONTEXT") && Is(r.name, "DESCRIPTIONS")) ApplyEventContext(r);
    StoreParameter(r, groupName);
    return;
  }
  if (Is(group, "POINT")) {
    ApplyPoint(r);
  } else if (Is(group, "ANALOG")) {
    ApplyAnalog(r);
  } else if (Is(group, "FORCE_PLATFORM")) {
    ApplyForcePlatform(r);
  } else if (Is(group, "EVENT")) {
    ApplyEvent(r);
  } else if (Is(group, "EVENT_CONTEXT")) {
    ApplyEventContext(r);
  } else if (Is(group, "SUBJECTS")) {
    ApplySubjects(r);
  } else if (Is(group, "TRIAL")) {
    ApplyTrial(r);
  } else if (Is(group, "DFN")) {
    ApplyDfn(r);
  }
  StoreParameter(r, groupName);
}

void C3DTrialReader::KeepUndeclared(const C3DRecord& r) {
  const size_t id = size_t(r.groupId) & 0x7F;
  // No group holds more than this: the rest of a hostile file's records are only counted.
  if (undeclaredCount_[id]++ >= TC3DGroup::kMaxParams) return;
  // Held to the section's end, whose pages behind the reading are given back: the values are
  // copied out of the section.
  undeclared_.push_back(r);
  if (r.data && r.dataSize) {
    undeclaredValues_.emplace_back(r.data, r.data + r.dataSize);
    undeclared_.back().data = undeclaredValues_.back().data();
  }
}

void C3DTrialReader::SettleUndeclared() {
  if (undeclared_.empty()) return;
  // The group made for each number, in the order in which the numbers first come.
  std::array<TC3DGroup*, 128> made{};
  std::array<bool, 128> refused{};
  std::vector<int> order;
  for (const C3DRecord& r : undeclared_) {
    const size_t id = size_t(r.groupId) & 0x7F;
    if (made[id] || refused[id]) {
      if (made[id]) StoreParameter(r, made[id]->name);
      continue;
    }
    if (const char* later = GroupNameOf(int(id))) {
      ReadParameterValue(r, later);
      continue;
    }
    // A name no group of the file has, which a save writes as the group record's.
    std::string name = "GROUP_" + std::to_string(id);
    for (int n = 2; groupsByName_.count(name); ++n)
      name = "GROUP_" + std::to_string(id) + "_" + std::to_string(n);
    refused[id] = !t_.AddGroup(name.c_str(), int(id), false);
    order.push_back(int(id));
    if (refused[id]) continue;
    made[id] = t_.groups.back();
    KnowGroup(made[id]);
    StoreParameter(r, made[id]->name);
  }
  char text[TC3DData::kTextSize];
  for (const int id : order) {
    const int count = undeclaredCount_[size_t(id)];
    std::string what = std::to_string(count) + " parameters";
    if (count == 1) {
      for (C3DRecord r : undeclared_) {
        if (int(r.groupId & 0x7F) != id) continue;
        r.isGroup = true;  // the name alone
        what = "The parameter " + ShownName(r);
      }
    }
    const TC3DGroup* group = made[size_t(id)];
    if (group && count <= group->paramCount)
      snprintf(text, sizeof text,
               "%s of group %d, which no group record declares, kept in group %s", what.c_str(),
               id, group->name);
    else if (group)
      snprintf(text, sizeof text,
               "%s of group %d, which no group record declares: %d kept in group %s, the others "
               "dropped",
               what.c_str(), id, group->paramCount, group->name);
    else
      snprintf(text, sizeof text,
               "%s of group %d, which no group record declares, dropped: the file has more than "
               "%d groups",
               what.c_str(), id, TC3DData::kMaxGroups);
    Note(text);
  }
}

std::string C3DTrialReader::ShownName(const C3DRecord& record) const {
  std::string name = record.name;
  if (!record.isGroup) {
    const char* group = GroupNameOf(record.groupId);
    name = group ? std::string(group) + ":" + name
                 : name + " (group " + std::to_string(record.groupId) + ")";
  }
  for (char& c : name)
    if (c < 0x20 || c > 0x7E) c = '?';
  // A damaged name can be long nonsense: cut, so that the message keeps its reason.
  constexpr size_t kShownName = 48;
  if (name.size() > kShownName) name = name.substr(0, kShownName) + "...";
  return name;
}

void C3DTrialReader::StoreParameter(const C3DRecord& r, const char* groupName) {
  // Parameters mostly follow their group's: the last name found is asked first. A name once
  // found keeps its group for the rest of the read, and the names are the groups' own texts.
  TC3DGroup* group = groupName && groupName == storedName_ ? storedGroup_ : nullptr;
  if (!group) {
    const auto known = groupsByName_.find(platform::ToUpperAscii(groupName ? groupName : ""));
    group = known == groupsByName_.end() ? nullptr : known->second;
    if (group) storedName_ = groupName, storedGroup_ = group;
  }
  if (!group || group->paramCount >= TC3DGroup::kMaxParams) return;
  // The lock flag as the file gives it, which a save writes back.
  uchar dims[kMaxDimensions] = {1};
  memcpy(dims, r.dims, size_t(r.dimCount));
  if (r.dimCount == 0) dims[0] = 1;
  TC3DParam* param =
      new TC3DParam(r.name.c_str(), r.type, dims, r.dimCount, r.data, processor_, r.locked);
  if (!r.description.empty()) param->description = owned_text::NewText(r.description);
  group->AddParam(param);
}

// Groups of up to this many parameters look for repeated names by comparing each with those
// before it.
constexpr int kNamesComparedInPlace = 32;

void C3DTrialReader::NoteRepeatedNames() {
  char text[TC3DData::kTextSize];
  // The names of a group met so far, without their case: each parameter is looked for once,
  // in file order, so that a group of thousands of parameters costs no sort.
  std::unordered_set<std::string> seen;
  for (int g = 0; g < t_.groupCount; ++g) {
    const TC3DGroup* group = t_.groups[size_t(g)];
    const auto nameOf = [group](int i) -> const char* {
      const char* name = group->params[size_t(i)]->name;
      return name ? name : "";
    };
    if (group->paramCount < 2) continue;
    // Each parameter after the first of its name is a repeat; the warning names the one that
    // comes first in the file. A group of a few dozen, as most are, compares each name with
    // those before it, which takes no memory for the names.
    const auto repeats = [&](int i) {
      if (group->paramCount > kNamesComparedInPlace)
        return !seen.insert(platform::ToUpperAscii(std::string(nameOf(i)))).second;
      for (int j = 0; j < i; ++j)
        if (platform::EqualNoCase(nameOf(i), nameOf(j))) return true;
      return false;
    };
    seen.clear();
    if (group->paramCount > kNamesComparedInPlace) seen.reserve(size_t(group->paramCount));
    int repeated = 0;
    int first = -1;
    for (int i = 0; i < group->paramCount; ++i) {
      if (!repeats(i)) continue;
      ++repeated;
      if (first < 0) first = i;
    }
    if (repeated == 0) continue;
    C3DRecord shown;  // the names as a warning shows them
    shown.isGroup = true;
    shown.name = platform::ToUpperAscii(std::string(nameOf(first)));
    const std::string name = ShownName(shown);
    shown.name = group->name;
    if (repeated == 1)
      snprintf(text, sizeof text, "The group %s holds two parameters named %s: both kept",
               ShownName(shown).c_str(), name.c_str());
    else
      snprintf(text, sizeof text,
               "The group %s holds %d parameters named as one before them (the first %s): all "
               "kept",
               ShownName(shown).c_str(), repeated, name.c_str());
    Note(text);
  }
}

void C3DTrialReader::ApplyPoint(const C3DRecord& r) {
  TC3DData& t = t_;
  const std::string& n = r.name;
  if (Is(n, "LABELS")) {
    TLabelList* list = ReadLabelParameter(r, &t.labelWidth);
    if (!list) return;
    MarkNamed(0, list->count);
    if (!t.pointLabels) {
      t.pointLabels = list;
      return;
    }
    for (int i = 0; i < list->count; ++i) PutLabelAt(list->items[i]->GetName(), i, t.pointLabels);
    delete list;
  } else if (const int block = NumberAfter(n, "LABELS")) {
    // Further blocks only name points that exist.
    TLabelList* list = ReadLabelParameter(r, &t.labelWidth);
    if (list) MarkNamed(size_t(block - 1) * 255, std::min(list->count, std::max(0, points_ - (block - 1) * 255)));
    SetBlockLabels(t.pointLabels, list, block, points_);
  } else if (Is(n, "UNITS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.unitWidth)) ReplaceList(t.pointUnits, list);
  } else if (Is(n, "DESCRIPTIONS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.descriptionWidth))
      ReplaceList(t.pointDescriptions, list);
  } else if (const int block = NumberAfter(n, "UNITS")) {
    // A further block continues a list of 255 entries (one per point); any other stays the
    // file's own parameter, which the writer gives back as read.
    if (t.pointUnits && t.pointUnits->count == (block - 1) * 255)
      SetBlockLabels(t.pointUnits, ReadLabelParameter(r, &t.unitWidth), block, points_);
  } else if (const int block = NumberAfter(n, "DESCRIPTIONS")) {
    if (t.pointDescriptions && t.pointDescriptions->count == (block - 1) * 255)
      SetBlockLabels(t.pointDescriptions, ReadLabelParameter(r, &t.descriptionWidth), block,
                     points_);
  } else if (Is(n, "USED")) {
    pointsUsed_ = r.type == 2 ? int(UnsignedAt(r, 0)) : IntAt(r, 0);
  } else if (Is(n, "FRAMES")) {
    pointFrames_ = r.type == 2 ? (long long)UnsignedAt(r, 0) : (long long)IntAt(r, 0);
  } else if (Is(n, "SCALE")) {
    t.pointScale = FloatAt(r, 0);
  } else if (Is(n, "DATA_START")) {
    const long long offset = ((long long)UnsignedAt(r, 0) - 1) * 512;
    if (offset != dataOffset_ && offset == (parameterEnd_ - 1) * 512) dataOffset_ = offset;
    dataStartRead_ = dataStartRead_ || offset == dataOffset_;
    dataStartBlock_ = (long long)UnsignedAt(r, 0);
  } else if (Is(n, "ANGLES") || Is(n, "FORCES") || Is(n, "MOMENTS") || Is(n, "POWERS") ||
             Is(n, "REACTIONS") || Is(n, "SCALARS")) {
    TLabelList** kind = Is(n, "ANGLES")      ? &t.angles
                        : Is(n, "FORCES")    ? &t.forces
                        : Is(n, "MOMENTS")   ? &t.moments
                        : Is(n, "POWERS")    ? &t.powers
                        : Is(n, "REACTIONS") ? &t.reactions
                                             : &t.scalars;
    int ignored = 0;
    TLabelList* list = ReadLabelParameter(r, Is(n, "SCALARS") ? &t.scalarWidth : &ignored);
    if (!list) return;
    if (!*kind) *kind = new TLabelList;
    // Only the kind is recorded: the point's unit and description stay as the file has them.
    for (int i = 0; i < list->count; ++i) {
      const char* label = list->items[i]->GetName();
      if (TC3DData::FindLabel(label, t.pointLabels) < 0) continue;
      (*kind)->Add(TLabelItem((*kind)->count + 1, label));
      ++t.computedCount;
    }
    delete list;
  } else if (Is(n, "MOVIE_ID")) {
    if (!IsText(r)) return;
    const size_t width = size_t(r.Dim(0));
    const int count = std::min(r.dimCount >= 2 ? r.Dim(1) : 1, TC3DData::kMaxMovies);
    t.movieCount = count;
    for (int i = 0; i < count; ++i) {
      const std::string id = TrimEntry(reinterpret_cast<const char*>(r.data) + size_t(i) * width,
                                       std::min<size_t>(width, 31));
      platform::CopyBounded(t.movieIds[i], sizeof t.movieIds[i], id.c_str());
    }
  } else if (Is(n, "MOVIE_DELAY")) {
    const int count = int(std::min<size_t>(Count(r), TC3DData::kMaxMovies));
    t.movieCount = count;
    for (int i = 0; i < count; ++i) t.movieDelays[i] = FloatAt(r, size_t(i));
  } else if (Is(n, "X_SCREEN") || Is(n, "Y_SCREEN")) {
    if (!IsText(r) || r.Dim(0) == 0) return;
    char* out = Is(n, "X_SCREEN") ? t.xScreen : t.yScreen;
    const size_t len = std::min<size_t>(2, r.dataSize);
    memcpy(out, r.data, len);
    out[len] = 0;
  }
}

void C3DTrialReader::ApplyAnalog(const C3DRecord& r) {
  TC3DData& t = t_;
  const std::string& n = r.name;
  // Values of channel blocks beyond the first 255 come in SCALE2, OFFSET2 ... (block b starts
  // at channel (b - 1) x 255).
  auto blockOf = [&](const char* prefix) { return Is(n, prefix) ? 1 : NumberAfter(n, prefix); };
  if (Is(n, "LABELS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.labelWidth)) ReplaceList(t.analogLabels, list);
  } else if (Is(n, "UNITS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.unitWidth)) ReplaceList(t.analogUnits, list);
  } else if (Is(n, "DESCRIPTIONS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.descriptionWidth))
      ReplaceList(t.analogDescriptions, list);
  } else if (const int b = NumberAfter(n, "LABELS")) {
    SetBlockLabels(t.analogLabels, ReadLabelParameter(r, &t.labelWidth), b, ChannelLimit());
  } else if (const int b = NumberAfter(n, "UNITS")) {
    SetBlockLabels(t.analogUnits, ReadLabelParameter(r, &t.unitWidth), b, ChannelLimit());
  } else if (const int b = NumberAfter(n, "DESCRIPTIONS")) {
    SetBlockLabels(t.analogDescriptions, ReadLabelParameter(r, &t.descriptionWidth), b,
                   ChannelLimit());
  } else if (Is(n, "USED")) {
    analogUsed_ = r.type == 2 ? int(UnsignedAt(r, 0)) : IntAt(r, 0);
  } else if (Is(n, "RATE")) {
    analogRate_ = FloatAt(r, 0);
  } else if (Is(n, "GEN_SCALE")) {
    const float g = FloatAt(r, 0);
    if (g != 0.0f) c3dReaderState.generalScale = g;
  } else if (const int b = blockOf("SCALE")) {
    const size_t first = size_t(b - 1) * 255;
    for (size_t i = 0; i < Count(r) && first + i < size_t(ChannelLimit()); ++i) {
      if (scales_.size() <= first + i) scales_.resize(first + i + 1, 1.0f);
      scales_[first + i] = FloatAt(r, i);
    }
  } else if (const int b = blockOf("OFFSET")) {
    const size_t first = size_t(b - 1) * 255;
    for (size_t i = 0; i < Count(r) && first + i < size_t(ChannelLimit()); ++i) {
      if (offsets_.size() <= first + i) offsets_.resize(first + i + 1, 0);
      offsets_[first + i] = uint16_t(UnsignedAt(r, i));
    }
  } else if (Is(n, "GAIN")) {
    for (size_t i = 0; i < Count(r) && i < size_t(TC3DData::kMaxChannels); ++i) {
      const unsigned g = UnsignedAt(r, i);
      t.analogGain[i] = g == 0 ? 1.0f : float(g);
    }
  } else if (Is(n, "BITS")) {
    t.analogBits = IntAt(r, 0);
  } else if (Is(n, "FORMAT")) {
    if (!IsText(r)) return;
    std::string text(reinterpret_cast<const char*>(r.data), std::min<size_t>(r.dataSize, 199));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    t.analogSigned = text != "UNSIGNED";
    analogFormatRead_ = true;
  } else if (Is(n, "TYPE")) {
    for (size_t i = 0; i < Count(r) && i < size_t(TC3DData::kMaxChannels); ++i)
      t.analogType[i] = int(UnsignedAt(r, i));
  }
}

void C3DTrialReader::ApplyForcePlatform(const C3DRecord& r) {
  TC3DData& t = t_;
  const std::string& n = r.name;
  const int maxPlates = TC3DData::kMaxPlates;
  if (Is(n, "USED")) {
    t.plateCount = std::min(std::max(IntAt(r, 0), 0), maxPlates);
  } else if (Is(n, "TYPE")) {
    const int count = int(std::min<size_t>(Count(r), size_t(maxPlates)));
    for (int p = 0; p < count; ++p) t.plates[p].type = IntAt(r, size_t(p));
  } else if (Is(n, "CORNERS")) {
    const int d0 = r.Dim(0), d1 = r.Dim(1), plates = std::min(r.Dim(2), maxPlates);
    for (int p = 0; p < plates; ++p)
      for (int c = 0; c < std::min(d1, 4); ++c)
        for (int a = 0; a < std::min(d0, 3); ++a)
          t.plates[p].corners[c * 3 + a] = FloatAt(r, size_t(a + d0 * (c + d1 * p)));
  } else if (Is(n, "ORIGIN")) {
    const int d0 = r.Dim(0), plates = std::min(r.Dim(1), maxPlates);
    for (int p = 0; p < plates; ++p)
      for (int a = 0; a < std::min(d0, 3); ++a)
        t.plates[p].origin[a] = FloatAt(r, size_t(a + d0 * p));
  } else if (Is(n, "CHANNEL")) {
    const int d0 = r.Dim(0), plates = std::min(r.Dim(1), maxPlates);
    for (int p = 0; p < plates; ++p)
      for (int k = 0; k < std::min(d0, 8); ++k)
        t.plates[p].channels[k] = int(UnsignedAt(r, size_t(k + d0 * p)));
  } else if (Is(n, "ZERO")) {
    // A ZERO of one value leaves the end at 0 (no baseline range).
    t.zeroStart = int(UnsignedAt(r, 0));
    t.zeroEnd = int(UnsignedAt(r, 1));
  } else if (Is(n, "CAL_MATRIX")) {
    const int rows = r.Dim(0), cols = r.Dim(1), count = std::min(r.Dim(2), maxPlates);
    calMatrices_ = count;
    for (int k = 0; k < count; ++k) {
      TForcePlate& plate = t.plates[k];
      delete[] plate.calMatrix;
      plate.calMatrix = new float[size_t(rows) * size_t(cols)];
      plate.calRows = rows;
      plate.calCols = cols;
      for (int i = 0; i < rows * cols; ++i)
        plate.calMatrix[i] = FloatAt(r, size_t(i) + size_t(k) * size_t(rows * cols));
    }
  }
}

void C3DTrialReader::ApplyEvent(const C3DRecord& r) {
  TC3DData& t = t_;
  const std::string& n = r.name;
  if (Is(n, "LABELS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.labelWidth)) ReplaceList(t.extEvents, list);
  } else if (Is(n, "DESCRIPTIONS")) {
    if (TLabelList* list = ReadDescriptions(r)) ReplaceList(t.extEventDescriptions, list);
  } else if (Is(n, "CONTEXTS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.descriptionWidth))
      ReplaceList(t.extEventContexts, list);
  } else if (Is(n, "SUBJECTS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.descriptionWidth))
      ReplaceList(t.extEventSubjects, list);
  } else if (Is(n, "USED")) {
    eventsUsed_ = IntAt(r, 0);
  } else if (Is(n, "TIMES")) {
    // Its layout is known once the group's event count is (EVENT:USED may follow it).
    eventTimes_.dimCount = r.dimCount;
    eventTimes_.dim0 = r.Dim(0);
    eventTimes_.dim1 = r.Dim(1);
    eventTimes_.values.resize(Count(r));
    for (size_t i = 0; i < Count(r); ++i) eventTimes_.values[i] = FloatAt(r, i);
  } else if (Is(n, "ICON_IDS")) {
    const int count = int(Count(r));
    delete[] t.eventIconIds;
    t.eventIconIds = new int[size_t(count)];
    t.eventIconIdCount = count;
    for (int i = 0; i < count; ++i) t.eventIconIds[i] = IntAt(r, size_t(i));
  } else if (Is(n, "GENERIC_FLAGS")) {
    const int count = int(Count(r));
    delete[] t.eventGenericFlags;
    t.eventGenericFlags = new char[size_t(count)];
    t.eventGenericFlagCount = count;
    for (int i = 0; i < count; ++i) t.eventGenericFlags[i] = char(IntAt(r, size_t(i)));
  }
}

void C3DTrialReader::SettleEventTimes() {
  TC3DData& t = t_;
  // Without EVENT:LABELS there is no event to time.
  if (!t.extEvents) return;
  int pairs = -1;
  const std::vector<float>& v = eventTimes_.values;
  const int events = eventsUsed_ >= 0 ? eventsUsed_ : t.extEvents->count;
  if (!v.empty())
    pairs = EventTimePairs(eventTimes_.dimCount, eventTimes_.dim0, eventTimes_.dim1, events);
  if (!v.empty() && pairs < 0) {
    char text[TC3DData::kTextSize];
    std::string dims = std::to_string(eventTimes_.dim0);
    if (eventTimes_.dimCount >= 2) dims += ", " + std::to_string(eventTimes_.dim1);
    if (eventTimes_.dimCount > 2) dims += ", ...";
    snprintf(text, sizeof text,
             "EVENT:TIMES of dimensions (%s) holds no (minutes, seconds) pair for each of the "
             "%d events: their times were not read",
             dims.c_str(), events);
    Note(text);
  }
  auto pairAt = [&](size_t i, int k) { return 2 * i + 1 < v.size() ? v[2 * i + size_t(k)] : 0.0f; };
  if (pairs >= 0) {
    delete[] t.eventTimes;
    t.eventTimes = new double[size_t(pairs)];
    t.eventTimeCount = pairs;
    for (size_t i = 0; i < size_t(pairs); ++i)
      t.eventTimes[i] = double(pairAt(i, 0)) * 60.0 + double(pairAt(i, 1));
  }
  // The entries as read, for the writer.
  const TLabelList* descriptions = t.extEventDescriptions;
  t.fileEventTimes = pairs;
  t.fileEvents.resize(size_t(t.extEvents->count));
  for (int i = 0; i < t.extEvents->count; ++i) {
    TC3DData::FileEvent& e = t.fileEvents[size_t(i)];
    e.label = t.extEvents->items[i]->GetName();
    e.described = descriptions && i < descriptions->count;
    if (e.described) e.description = descriptions->items[i]->GetName();
    if (i < pairs) {
      e.time[0] = pairAt(size_t(i), 0);
      e.time[1] = pairAt(size_t(i), 1);
    }
  }
}

void C3DTrialReader::ApplyEventContext(const C3DRecord& r) {
  TC3DData& t = t_;
  const std::string& n = r.name;
  if (Is(n, "LABELS")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.labelWidth)) ReplaceList(t.contextLabels, list);
  } else if (Is(n, "DESCRIPTIONS")) {
    if (TLabelList* list = ReadDescriptions(r)) ReplaceList(t.contextDescriptions, list);
  } else if (Is(n, "ICON_IDS")) {
    const int count = int(Count(r));
    delete[] t.contextIconIds;
    t.contextIconIds = new int[size_t(count)];
    t.contextIconIdCount = count;
    for (int i = 0; i < count; ++i) t.contextIconIds[i] = int(UnsignedAt(r, size_t(i)));
  } else if (Is(n, "COLOURS")) {
    // Three components per context, as (3, contexts) or as one flat list of 3 x contexts
    // values; components the parameter lacks are 0.
    const bool flat = r.dimCount == 1 && r.Dim(0) > 3 && r.Dim(0) % 3 == 0;
    const int d0 = flat ? 3 : r.Dim(0);
    const int count = flat ? r.Dim(0) / 3 : r.dimCount >= 2 ? r.Dim(1) : 1;
    delete[] t.contextColours;
    t.contextColours = new uchar[size_t(count) * 3]();
    t.contextColourCount = count;
    for (int k = 0; k < count; ++k)
      for (int c = 0; c < std::min(d0, 3); ++c)
        t.contextColours[3 * k + c] = uchar(UnsignedAt(r, size_t(c + d0 * k)) & 0xFF);
  }
}

void C3DTrialReader::ApplySubjects(const C3DRecord& r) {
  TC3DData& t = t_;
  if (Is(r.name, "NAMES")) {
    if (TLabelList* list = ReadLabelParameter(r, &t.subjectNameWidth))
      ReplaceList(t.subjectNames, list);
  } else if (Is(r.name, "USES_PREFIXES")) {
    t.usesPrefixes = IntAt(r, 0) != 0;
  } else if (Is(r.name, "USED")) {
    t.subjectsUsed = IntAt(r, 0);
  }
}

void C3DTrialReader::ApplyTrial(const C3DRecord& r) {
  const bool start = Is(r.name, "ACTUAL_START_FIELD");
  if (!start && !Is(r.name, "ACTUAL_END_FIELD")) return;
  // A 32-bit number in two 16-bit words, the low word first.
  const long long value = (long long)UnsignedAt(r, 0) + 65536LL * UnsignedAt(r, 1);
  const int v = int(std::min<long long>(value, 0x7FFFFFFF));
  (start ? t_.firstFrame : t_.lastFrame) = v;
  if (start) trialStartRead_ = true;
}

void C3DTrialReader::ApplyDfn(const C3DRecord& r) {
  TC3DData& t = t_;
  char** field = Is(r.name, "PRE_SCRIPT")    ? &t.dfnPreScript
                 : Is(r.name, "MODEL")       ? &t.dfnModel
                 : Is(r.name, "JOINT")       ? &t.dfnJoint
                 : Is(r.name, "IN3")         ? &t.dfnIn3
                 : Is(r.name, "POST_SCRIPT") ? &t.dfnPostScript
                                             : nullptr;
  if (!field) return;
  owned_text::ReplaceText(*field, std::string(reinterpret_cast<const char*>(r.data), r.dataSize));
}

}  // namespace c3d
