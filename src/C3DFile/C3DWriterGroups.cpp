// The parameter groups that the C3D writer produces, and the stored groups it gives back.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "C3DFile/C3DEventTimes.h"
#include "C3DFile/C3DWriter.h"
#include "platform/TextCase.h"

namespace c3d {

namespace {

using platform::EqualNoCase;

bool Contains(const std::vector<std::string>& names, const char* name) {
  for (const std::string& n : names)
    if (EqualNoCase(n.c_str(), name)) return true;
  return false;
}

// NAME followed by a block number (LABELS2, SCALE3 ...).
bool IsBlockOf(const char* name, const char* base) {
  const size_t n = strlen(base);
  if (strlen(name) <= n || platform::CompareNoCaseN(name, base, n) != 0) return false;
  for (const char* p = name + n; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

// The entries of a character parameter: one for (w), n for (w, n), a x b for (w, a, b); -1
// for another type, data that do not hold them all, or more characters than a record's link
// reaches past (255 entries of 255, as the writer's own blocks hold at most).
int TextEntries(const TC3DParam& p) {
  if (p.type != -1 || p.dimCount < 1 || p.dimCount > TC3DParam::kMaxDimensions) return -1;
  long long entries = 1;
  for (int i = 1; i < p.dimCount; ++i) entries *= p.dims[i];
  if (entries * p.dims[0] > 255 * 255 || (!p.charData && p.dims[0] > 0 && entries > 0) ||
      p.elementCount != entries * p.dims[0])
    return -1;
  return int(entries);
}

}  // namespace

const TC3DParam* C3DTrialWriter::StoredParam(const char* group, const char* name) const {
  const TC3DGroup* stored = t_.FindGroup(group);
  return stored ? stored->FindParam(name) : nullptr;
}

void C3DTrialWriter::WriteCount(int group, const char* name, int value, bool locked) {
  const TC3DParam* stored = StoredParam(groupName_.c_str(), name);
  const std::vector<int> dims = ReadLayout(name, {});
  if (stored && stored->type == 4) {
    const float count = float(value);
    records_.Parameter(group, name, 4, dims, &count, locked);
  } else if (stored && stored->type == 1 && value >= 0 && value <= 127) {
    const int8_t count = int8_t(value);
    records_.Parameter(group, name, 1, dims, &count, locked);
  } else {
    const int16_t count = int16_t(std::min(value, 0xFFFF));
    records_.Parameter(group, name, 2, dims, &count, locked);
  }
}

std::vector<int> C3DTrialWriter::ReadLayout(const char* name, const std::vector<int>& dims,
                                            bool text) const {
  const TC3DParam* stored = StoredParam(groupName_.c_str(), name);
  if (!stored || stored->dimCount < 0 || stored->dimCount > TC3DParam::kMaxDimensions) return dims;
  const std::vector<int> read(stored->dims, stored->dims + stored->dimCount);
  // A dimension of 1 moves no element of numbers (the two words of the TRIAL range as (1, 2),
  // say); that of a text's width makes each character an entry, so there only trailing ones go.
  text |= stored->type == -1;
  const auto withoutOnes = [text](std::vector<int> d) {
    while (!d.empty() && d.back() == 1) d.pop_back();
    if (!text) d.erase(std::remove(d.begin(), d.end(), 1), d.end());
    return d;
  };
  if (withoutOnes(read) == withoutOnes(dims)) return read;
  if (dims.empty() || read.size() <= dims.size()) return dims;
  for (size_t i = 0; i + 1 < dims.size(); ++i)
    if (read[i] != dims[i]) return dims;
  for (size_t i = dims.size(); i < read.size(); ++i)
    if (read[i] != 1) return dims;
  std::vector<int> out = dims;
  out.insert(out.end(), read.begin() + long(dims.size()), read.end());
  return out;
}

namespace {

bool NumericType(int type) {
  return type == 1 || type == 2 || type == 4;
}

double ValueAt(int type, const void* data, size_t i) {
  switch (type) {
    case 1:
      return double(static_cast<const int8_t*>(data)[i]);
    case 2:
      return double(static_cast<const int16_t*>(data)[i]);
    default:
      return double(static_cast<const float*>(data)[i]);
  }
}

// The type holds the value as it is.
bool Holds(int type, double v) {
  switch (type) {
    case 1:
      return v == std::floor(v) && v >= -128 && v <= 127;
    case 2:
      return v == std::floor(v) && v >= -32768 && v <= 32767;
    default:
      return double(float(v)) == v;
  }
}

}  // namespace

void C3DTrialWriter::Put(int group, const std::string& name, int type,
                         const std::vector<int>& dims, const void* data, bool locked) {
  const std::vector<int> layout = ReadLayout(name.c_str(), dims);
  const TC3DParam* stored = StoredParam(groupName_.c_str(), name.c_str());
  const int readType = stored ? stored->type : type;
  if (readType == type || !NumericType(type) || !NumericType(readType)) {
    records_.Parameter(group, name, type, layout, data, locked);
    return;
  }
  size_t n = 1;
  for (int d : dims) n *= size_t(d);
  std::vector<uint8_t> bytes(n * size_t(readType));
  for (size_t i = 0; i < n && data; ++i) {
    const double v = ValueAt(type, data, i);
    if (!Holds(readType, v)) {
      records_.Parameter(group, name, type, layout, data, locked);
      return;
    }
    if (readType == 1) {
      bytes[i] = uint8_t(int8_t(v));
    } else if (readType == 2) {
      const int16_t w = int16_t(v);
      memcpy(&bytes[2 * i], &w, 2);
    } else {
      const float f = float(v);
      memcpy(&bytes[4 * i], &f, 4);
    }
  }
  records_.Parameter(group, name, readType, layout, data ? bytes.data() : nullptr, locked);
}

int C3DTrialWriter::BeginGroup(const char* name) {
  return BeginGroup(t_.FindGroup(name), name);
}

int C3DTrialWriter::BeginGroup(const TC3DGroup* stored, const char* name) {
  ++groupNumber_;
  // A group of the file read keeps the name as the file wrote it.
  if (stored && stored->name) name = stored->name;
  groupName_ = name;
  groupStored_ = stored;
  if (stored) storedWritten_.push_back(stored);
  records_.Group(groupNumber_, name);
  t_.writtenGroups->Add(TLabelItem(t_.writtenGroups->count + 1, name));
  return groupNumber_;
}

void C3DTrialWriter::WriteLabelParameter(int group, const char* name, TLabelList* list, int width,
                                         Names* written) {
  if (!list || list->count == 0) return;
  std::vector<const char*> texts;
  char madeUp[TC3DData::kTextSize];
  for (int point = 0; point < list->count; ++point) {
    const TLabelItem& item = *list->items[point];
    const char* text = item.GetName();
    // A label the read made up for a point the file named none for goes back blank, as long
    // as the point bears it.
    if (list == t_.pointLabels && t_.standInLabels.count(point)) {
      snprintf(madeUp, sizeof madeUp, "Marker %d", point + 1);
      if (strcmp(text, madeUp) == 0) text = "";
    }
    // A point whose subject prefix the read removed goes back with it, as the file's
    // SUBJECTS group says its labels are written, while it bears the label the read gave it
    // (a renamed point's item holds no label as read). The prefix is the point's own: a
    // point of another subject, or of none, bearing the same label keeps its own form. A
    // computed point is named in its kind's list without a prefix, and stays so.
    if (list == t_.pointLabels && *item.GetNameAsRead() && !t_.IsComputedLabel(text))
      text = item.GetNameAsRead();
    texts.push_back(text);
  }
  // A list the file read gave as one parameter of more dimensions (each label a row of
  // one-character entries, say) goes back as one while that layout holds every text.
  const TC3DParam* stored = StoredParam(groupName_.c_str(), name);
  bool whole = stored && stored->dimCount >= 3 && TextEntries(*stored) == list->count;
  for (size_t i = 0; whole && i < texts.size(); ++i) whole = strlen(texts[i]) <= stored->dims[0];
  const size_t perBlock = whole ? texts.size() : 255;
  for (size_t first = 0, b = 0; first < texts.size(); first += perBlock, ++b) {
    const std::string blockName = b == 0 ? std::string(name) : name + std::to_string(b + 1);
    const auto from = texts.begin() + long(first);
    const std::vector<const char*> block(from,
                                         from + long(std::min(perBlock, texts.size() - first)));
    if (written) written->push_back(blockName);
    WriteTexts(group, blockName.c_str(), block, width);
  }
}

void C3DTrialWriter::WriteTexts(int group, const char* name, const std::vector<const char*>& texts,
                                int width, int readEntries) {
  width = std::min(std::max(width, 1), 255);
  const int n = int(texts.size());
  // The parameter of the file read keeps its shape while every text fits its width (one of 0
  // while every text is empty) and its entries hold the texts: a read and a save change
  // nothing. Where the file read had more entries than items (readEntries, when given), those
  // past its items go back as read, and those of items gone since blank.
  const TC3DParam* stored = StoredParam(groupName_.c_str(), name);
  const int room = stored ? TextEntries(*stored) : -1;
  const bool extras = readEntries >= 0 && room > n && room > readEntries;
  bool keep = room >= 0 && (stored->dims[0] >= 1 || stored->dimCount >= 2) &&
              (stored->dimCount == 2 || room == n || extras);
  for (int i = 0; keep && i < n; ++i) keep = strlen(texts[size_t(i)]) <= stored->dims[0];
  if (keep) width = stored->dims[0];
  const int entries = keep && extras ? room : n;
  std::string data(size_t(width) * size_t(entries), ' ');
  for (int i = 0; i < n; ++i) {
    const char* text = texts[size_t(i)];
    memcpy(&data[size_t(i) * size_t(width)], text, strnlen(text, size_t(width)));
  }
  for (int i = std::max(n, readEntries); i < entries && width > 0; ++i)
    memcpy(&data[size_t(i) * size_t(width)], stored->charData + size_t(i) * size_t(width),
           size_t(width));
  std::vector<int> dims{width, entries};
  if (keep && stored->dimCount != 2) dims.assign(stored->dims, stored->dims + stored->dimCount);
  records_.Parameter(group, name, -1, dims, data.data(), false);
}

void C3DTrialWriter::WriteChannelInts(int group, const char* name,
                                      const std::vector<int16_t>& values, Names* written) {
  for (size_t first = 0, b = 0; first < values.size(); first += 255, ++b) {
    const std::string blockName = b == 0 ? std::string(name) : name + std::to_string(b + 1);
    const size_t n = std::min<size_t>(255, values.size() - first);
    if (written) written->push_back(blockName);
    Put(group, blockName, 2, {int(n)}, values.data() + first, false);
  }
}

void C3DTrialWriter::WriteChannelFloats(int group, const char* name,
                                        const std::vector<float>& values, Names* written) {
  for (size_t first = 0, b = 0; first < values.size(); first += 255, ++b) {
    const std::string blockName = b == 0 ? std::string(name) : name + std::to_string(b + 1);
    const size_t n = std::min<size_t>(255, values.size() - first);
    if (written) written->push_back(blockName);
    Put(group, blockName, 4, {int(n)}, values.data() + first, false);
  }
}

void C3DTrialWriter::WritePointGroup(bool all) {
  TC3DData& t = t_;
  const int g = BeginGroup("POINT");
  Names written;
  auto mark = [&](const char* n) { written.push_back(n); };
  mark("USED");
  WriteCount(g, "USED", P_, true);
  // The data start is known once the section is: this value is replaced then.
  mark("DATA_START");
  const TC3DParam* start = StoredParam("POINT", "DATA_START");
  dataStartByte_ &= start && start->type == 1;
  const int16_t three = 3;
  const int8_t threeByte = 3;
  if (dataStartByte_)
    records_.Parameter(g, "DATA_START", 1, ReadLayout("DATA_START", {}), &threeByte, true);
  else
    records_.Parameter(g, "DATA_START", 2, ReadLayout("DATA_START", {}), &three, true);
  dataStartAt_ = records_.LastDataOffset();
  mark("FRAMES");
  WriteCount(g, "FRAMES", N_, true);
  // The scale carries the header's sign: readers that look at POINT:SCALE rather than the
  // header must see float data, and scale residuals by the same step. It stays a float: its
  // value is replaced where the residuals need another step.
  mark("SCALE");
  const float scale = float(-residualStep_);
  records_.Parameter(g, "SCALE", 4, ReadLayout("SCALE", {}), &scale, true);
  scaleAt_ = records_.LastDataOffset();
  mark("RATE");
  // Without points the header's rate only paces the analog samples; a rate the file gave
  // (often 0) is kept.
  const TC3DGroup* stored = t.FindGroup("POINT");
  const TC3DParam* rate = stored && P_ == 0 ? stored->FindParam("RATE") : nullptr;
  const float pointRate =
      rate && rate->floatData && rate->elementCount >= 1 ? rate->floatData[0] : t.pointRate;
  Put(g, "RATE", 4, {}, &pointRate, true);
  // Without points (the stand-in of a file without points left out) there is nothing to name:
  // the file's own lists, often empty, go back as read.
  if (P_ > 0) {
    WriteLabelParameter(g, "LABELS", t.pointLabels, t.labelWidth, &written);
    WriteLabelParameter(g, "DESCRIPTIONS", t.pointDescriptions, t.descriptionWidth, &written);
  }
  WriteLabelParameter(g, "UNITS", t.pointUnits, t.unitWidth, &written);
  if (P_ > 0) {
    WriteLabelParameter(g, "SCALARS", t.scalars, t.scalarWidth, &written);
    WriteLabelParameter(g, "ANGLES", t.angles, t.scalarWidth, &written);
    WriteLabelParameter(g, "POWERS", t.powers, t.scalarWidth, &written);
    WriteLabelParameter(g, "FORCES", t.forces, t.scalarWidth, &written);
    WriteLabelParameter(g, "MOMENTS", t.moments, t.scalarWidth, &written);
    WriteLabelParameter(g, "REACTIONS", t.reactions, t.scalarWidth, &written);
  }
  if (t.moviesModified) {
    // The trial's links replace the stored ones, also when none is left.
    mark("MOVIE_ID");
    mark("MOVIE_DELAY");
    const int k = std::min(t.movieCount, int(TC3DData::kMaxMovies));
    if (k > 0) {
      std::string names(size_t(32) * size_t(k), '\0');
      for (int i = 0; i < k; ++i)
        memcpy(&names[size_t(32) * size_t(i)], t.movieIds[i], strnlen(t.movieIds[i], 32));
      records_.Parameter(g, "MOVIE_ID", -1, {32, k}, names.data(), false);
      records_.Parameter(g, "MOVIE_DELAY", 4, {k}, t.movieDelays, false);
    }
  }
  if (all) WriteRemainingParameters("POINT", written, g);
}

void C3DTrialWriter::WriteAnalogGroup(bool all) {
  TC3DData& t = t_;
  const int g = BeginGroup("ANALOG");
  Names written{"USED"};
  WriteCount(g, "USED", C_, true);
  if (C_ > 0) {
    written.insert(written.end(), {"GEN_SCALE", "RATE"});
    const float one = 1.0f;
    Put(g, "GEN_SCALE", 4, {}, &one, true);
    Put(g, "RATE", 4, {}, &t.analogRate, true);
    std::vector<int16_t> types(size_t(C_), -1);
    for (int c = 0; c < C_ && c < TC3DData::kMaxChannels; ++c)
      types[size_t(c)] = int16_t(t.analogType[c]);
    WriteChannelInts(g, "OFFSET", std::vector<int16_t>(size_t(C_), 0), &written);
    WriteChannelInts(g, "TYPE", types, &written);
    WriteChannelFloats(g, "SCALE", std::vector<float>(size_t(C_), 1.0f), &written);
    WriteLabelParameter(g, "LABELS", t.analogLabels, t.labelWidth, &written);
    WriteLabelParameter(g, "DESCRIPTIONS", t.analogDescriptions, t.descriptionWidth, &written);
    WriteLabelParameter(g, "UNITS", t.analogUnits, t.unitWidth, &written);
  }
  if (all) WriteRemainingParameters("ANALOG", written, g);
}

void C3DTrialWriter::WriteForcePlatformGroup(bool all) {
  TC3DData& t = t_;
  const int g = BeginGroup("FORCE_PLATFORM");
  const int n = std::min(t.GetPlateCount(), int(TC3DData::kMaxPlates));
  Names written{"USED"};
  // The count keeps the type the file gave it (some writers store a byte).
  const TC3DParam* storedUsed = StoredParam("FORCE_PLATFORM", "USED");
  WriteCount(g, "USED", n, true);
  if (n > 0) {
    written.insert(written.end(), {"TYPE", "CORNERS", "ORIGIN", "CHANNEL", "ZERO", "CAL_MATRIX"});
    std::vector<int16_t> types;
    std::vector<float> corners, origins;
    int width = 6;
    for (int p = 0; p < n; ++p) {
      const TForcePlate& plate = t.plates[p];
      types.push_back(int16_t(plate.type));
      corners.insert(corners.end(), plate.corners, plate.corners + 12);
      origins.insert(origins.end(), plate.origin, plate.origin + 3);
      if (plate.type == 3) width = 8;
    }
    // CHANNEL keeps the rows the file read gave it, more than the plates use (8 rows for plates
    // of type 2, say) or fewer (6 for plates of type 3, which then give no forces): other tools
    // read the plates of a copy as they read the file's. Only channels that a plate was given
    // beyond those rows widen it.
    if (const TC3DParam* stored = StoredParam("FORCE_PLATFORM", "CHANNEL"))
      if (NumericType(stored->type) && stored->dimCount == 2 && stored->dims[0] >= 1) {
        const int read = std::min<int>(stored->dims[0], 8);
        bool beyond = false;
        for (int p = 0; p < n; ++p)
          for (int k = read; k < 8; ++k) beyond |= t.plates[p].channels[k] != 0;
        width = beyond ? std::max(width, read) : read;
      }
    std::vector<int16_t> channels;
    for (int p = 0; p < n; ++p)
      for (int k = 0; k < width; ++k) channels.push_back(int16_t(t.plates[p].channels[k]));
    Put(g, "TYPE", 2, {n}, types.data(), false);
    Put(g, "CORNERS", 4, {3, 4, n}, corners.data(), false);
    Put(g, "ORIGIN", 4, {3, n}, origins.data(), false);
    Put(g, "CHANNEL", 2, {width, n}, channels.data(), false);
    const int16_t zero[2] = {int16_t(t.zeroStart), int16_t(t.zeroEnd)};
    // A ZERO of one value (a start without an end) keeps its one value.
    const TC3DParam* storedZero = StoredParam("FORCE_PLATFORM", "ZERO");
    const bool startOnly = storedZero && storedZero->elementCount == 1 && t.zeroEnd == 0;
    Put(g, "ZERO", 2, {startOnly ? 1 : 2}, zero, false);
    // A matrix for each plate of type 4, whose samples the trial holds uncalibrated (a read
    // leaves type 4 only to a plate whose matrix holds only zeros). A read calibrates the
    // other type-4 plates and makes them type 2: their matrices are not written again, so that
    // no reader applies one twice.
    std::vector<float> matrices;
    int k = 0;
    for (int p = 0; p < n; ++p) {
      const int at = t.GetCalibrationRecord(p);
      if (at < 0) continue;
      const TForcePlate& record = t.plates[at];
      const int have = record.calMatrix ? std::max(0, record.calRows * record.calCols) : 0;
      for (int i = 0; i < 36; ++i) matrices.push_back(i < have ? record.calMatrix[i] : 0.0f);
      ++k;
    }
    if (k > 0) {
      Put(g, "CAL_MATRIX", 4, {6, 6, k}, matrices.data(), false);
    } else if (const TC3DParam* stored = StoredParam("FORCE_PLATFORM", "CAL_MATRIX")) {
      // The matrices of a file whose plates were not calibrated on reading (none was of
      // type 4) are the file's, as it gave them.
      const TC3DParam* types = StoredParam("FORCE_PLATFORM", "TYPE");
      bool calibrated = false;
      for (int i = 0; types && types->int16Data && i < types->elementCount; ++i)
        calibrated |= types->int16Data[i] == 4;
      if (!calibrated) WriteStoredParameter(g, *stored);
    }
  } else {
    // No plate: the parameters keep their shape with a last dimension of 0, as readers that
    // check the group's layout expect. Those of a file read without plates go back as it gave
    // them (a CHANNEL of one value 0, say).
    const bool readWithout = storedUsed && storedUsed->GetData() && storedUsed->elementCount >= 1 &&
                             ((storedUsed->type == 1 && storedUsed->byteData[0] == 0) ||
                              (storedUsed->type == 2 && storedUsed->int16Data[0] == 0) ||
                              (storedUsed->type == 4 && storedUsed->floatData[0] == 0.0f));
    const struct {
      const char* name;
      int type;
      std::vector<int> dims;
    } empty[] = {{"TYPE", 2, {0}}, {"CORNERS", 4, {3, 4, 0}}, {"ORIGIN", 4, {3, 0}},
                 {"CHANNEL", 2, {6, 0}}};
    for (const auto& e : empty) {
      written.push_back(e.name);
      const TC3DParam* stored = readWithout ? StoredParam("FORCE_PLATFORM", e.name) : nullptr;
      if (stored)
        WriteStoredParameter(g, *stored);
      else
        records_.Parameter(g, e.name, e.type, e.dims, nullptr, false);
    }
  }
  if (all) WriteRemainingParameters("FORCE_PLATFORM", written, g);
}

void C3DTrialWriter::WriteManufacturerGroup(const char* company, const char* software,
                                            const int* version) {
  // The maker of the file stays: readers choose their labelling by it. Ours then goes to
  // parameters of our own, replaced at each save. A file we made ourselves is written afresh.
  const TC3DGroup* stored = t_.FindGroup("MANUFACTURER");
  auto storedText = [&](const char* name) {
    const TC3DParam* p = stored->FindParam(name);
    return p && p->charData && p->type == -1 ? std::string(p->charData, size_t(p->elementCount))
                                             : std::string();
  };
  if (stored && storedText("COMPANY") == (company ? company : "") &&
      storedText("SOFTWARE") == (software ? software : ""))
    stored = nullptr;
  const int g = BeginGroup("MANUFACTURER");
  std::string prefix;
  if (stored) {
    for (int i = 0; i < stored->paramCount; ++i) {
      const TC3DParam* p = stored->params[i];
      if (p && p->name && platform::CompareNoCaseN(p->name, "SAVED_", 6) != 0)
        WriteStoredParameter(g, *p);
    }
    prefix = "SAVED_";
  }
  if (company && *company) records_.String(g, prefix + "COMPANY", company, true);
  if (software && *software) records_.String(g, prefix + "SOFTWARE", software, true);
  if (version) {
    const int16_t v[3] = {int16_t(version[0]), int16_t(version[1]), int16_t(version[2])};
    records_.Parameter(g, prefix + "VERSION", 2, {3}, v, true);
  }
}

void C3DTrialWriter::WriteDfnGroup() {
  TC3DData& t = t_;
  const int g = BeginGroup("DFN");
  const std::string blanks(32, ' ');
  const std::pair<const char*, const char*> texts[] = {{"PRE_SCRIPT", t.dfnPreScript},
                                                       {"MODEL", t.dfnModel},
                                                       {"JOINT", t.dfnJoint},
                                                       {"IN3", t.dfnIn3},
                                                       {"POST_SCRIPT", t.dfnPostScript}};
  for (const auto& [name, text] : texts) {
    const std::string value = text ? text : blanks;
    // A text of one row keeps the layout the file read gave it (as (n, 1), say).
    if (!value.empty() && value.size() <= 255)
      records_.Parameter(g, name, -1, ReadLayout(name, {int(value.size())}, true), value.data(),
                         false);
    else
      records_.String(g, name, value, false);
  }
}

void C3DTrialWriter::WriteTrialGroup(bool all) {
  const int g = BeginGroup("TRIAL");
  auto pair = [&](const char* name, int value) {
    const int16_t words[2] = {int16_t(value & 0xFFFF), int16_t((unsigned(value) >> 16) & 0xFFFF)};
    // Two 16-bit words (of unsigned halves, which another type would not keep), of dimensions
    // (2, 1) unless the file read gave them as (2).
    records_.Parameter(g, name, 2, ReadLayout(name, {2, 1}), words, false);
  };
  pair("ACTUAL_START_FIELD", firstFrame_);
  pair("ACTUAL_END_FIELD", LastFileFrame());
  if (all) WriteRemainingParameters("TRIAL", {"ACTUAL_START_FIELD", "ACTUAL_END_FIELD"}, g);
}

double C3DTrialWriter::EventSeconds(const TLabelItem& event, bool headerEvent) {
  TC3DData& t = t_;
  if (!(t.pointRate > 0)) return 0.0;
  // A header event goes back with the time the header read gave it, then with the time of the
  // EVENT group's entry of its label.
  float headerSeconds;
  if (headerEvent && firstFrame_ == t.fileFirstFrame &&
      t.HeaderEventSeconds(event.GetName(), event.id, &headerSeconds))
    return headerSeconds;
  double seconds;
  if (StoredSeconds(event, headerEvent, &seconds)) return seconds;
  // Events hold columns of the trial, counted from its first frame (the reader takes the first
  // frame's time off); frame number n is at (n - 1) / rate.
  return (double(event.id) + firstFrame_ - 1) / double(t.pointRate);
}

bool C3DTrialWriter::StoredSeconds(const TLabelItem& event, bool headerEvent, double* out,
                                   const float** pair) {
  TC3DData& t = t_;
  if (!(t.pointRate > 0)) return false;
  const double frame = double(event.id) + firstFrame_ - 1;
  // The time a read found for this event, when the event is still on the frame of that time:
  // times between two frames survive a read and a save.
  const int n = std::min(int(t.fileEvents.size()), t.fileEventTimes);
  const std::string name =
      headerEvent ? HeaderLabel(event.GetName()) : std::string(event.GetName());
  for (int j = 0; j < n; ++j) {
    const TC3DData::FileEvent& e = t.fileEvents[size_t(j)];
    if ((headerEvent ? HeaderLabel(e.label.c_str()) : e.label) != name) continue;
    const double seconds = 60.0 * e.time[0] + e.time[1];
    if (std::floor(double(t.pointRate) * seconds + 0.5) == frame) {
      *out = seconds;
      if (pair) *pair = e.time;
      return true;
    }
  }
  return false;
}

void C3DTrialWriter::WriteEventGroups(bool all) {
  TC3DData& t = t_;
  // The extended events, and the header events that the header's table cannot hold (with
  // their full labels and no context), each written once: other readers list the header's
  // table and the group side by side.
  std::vector<EventOut> events;
  for (int i = 0; t.extEvents && i < t.extEvents->count; ++i) {
    const TLabelItem* e = t.extEvents->items[i];
    // An event before the trial's first frame goes back with the time the file gave it; one
    // outside the trial without such a time has none to give.
    double seconds = std::nan("");
    const float* pair = nullptr;
    const bool timed = StoredSeconds(*e, false, &seconds, &pair);
    if (e->id >= 0 || timed) events.push_back({e, e->GetName(), seconds, e->genericFlag, pair});
  }
  const size_t extended = events.size();
  for (const EventOut& h : movedEvents_) {
    bool shown = false;
    for (size_t k = 0; k < extended && !shown; ++k)
      shown = SameEvent(h.item->id, h.label.c_str(), events[k].item->id, events[k].label.c_str());
    if (!shown) events.push_back(h);
  }
  if (t.extEvents || !events.empty()) {
    const int g = BeginGroup("EVENT");
    // A parameter dimension holds 255 entries.
    if (events.size() > 255) events.resize(255);
    const int n = int(events.size());
    WriteCount(g, "USED", n, false);
    // What the group holds of the file read beyond these goes back after them.
    const Names written{"USED",  "CONTEXTS", "LABELS",   "DESCRIPTIONS",
                        "TIMES", "SUBJECTS", "ICON_IDS", "GENERIC_FLAGS"};
    if (n > 0) {
      // Besides the labels and times, only what the file read had, or what some event holds a
      // value for: other readers take each parameter for data of the file, and none is to be
      // made up of the defaults of events that have no such value.
      auto wanted = [&](const char* name, bool valued) {
        return valued || StoredParam("EVENT", name) != nullptr;
      };
      auto texts = [&](const char* name, int width, auto field, bool needed) {
        std::vector<const char*> values;
        bool valued = needed;
        for (int i = 0; i < n; ++i) {
          values.push_back(field(events[size_t(i)]));
          valued |= *values.back() != '\0';
        }
        if (wanted(name, valued)) WriteTexts(g, name, values, width, int(t.fileEvents.size()));
      };
      const auto context = [](const EventOut& e) { return e.item->GetContext(); };
      const auto label = [](const EventOut& e) { return e.label.c_str(); };
      const auto description = [this](const EventOut& e) { return WrittenDescription(*e.item); };
      const auto subject = [](const EventOut& e) { return e.item->GetSubject(); };
      texts("CONTEXTS", t.labelWidth, context, false);
      texts("LABELS", t.labelWidth, label, true);
      texts("DESCRIPTIONS", t.descriptionWidth, description, false);
      std::vector<float> times;
      std::vector<int16_t> icons;
      std::vector<int8_t> flags;
      bool iconed = false, flagged = false;
      for (const EventOut& e : events) {
        // A time of the file read goes back as the pair it was read from.
        if (e.storedPair) {
          times.insert(times.end(), e.storedPair, e.storedPair + 2);
        } else {
          const double seconds = Seconds(e, false);
          const double minutes = std::floor(seconds / 60.0);
          times.push_back(float(minutes));
          times.push_back(float(seconds - minutes * 60.0));
        }
        icons.push_back(int16_t(e.item->iconId));
        flags.push_back(int8_t(e.flag));
        iconed |= e.item->iconId != -1;  // -1: no icon
        flagged |= e.flag != 0;
      }
      // Events that the file gave no times keep none: a read numbers them 1, 2, 3 ..., which
      // are no times of the recording. Times in a layout the reader does not take stay the
      // file's own, as read.
      const TC3DParam* stored = StoredParam("EVENT", "TIMES");
      if (!TimelessAsRead(events, extended)) {
        // Pairs one after another where the file read had them so (a dimension holds 255).
        const bool flat = stored && stored->dimCount == 1 && t.fileEventTimes >= 0 && n <= 127;
        Put(g, "TIMES", 4, flat ? std::vector<int>{2 * n} : std::vector<int>{2, n}, times.data(),
            false);
      } else if (stored) {
        WriteStoredParameter(g, *stored);
      }
      texts("SUBJECTS", t.descriptionWidth, subject, false);
      if (wanted("ICON_IDS", iconed)) Put(g, "ICON_IDS", 2, {n}, icons.data(), false);
      if (wanted("GENERIC_FLAGS", flagged)) Put(g, "GENERIC_FLAGS", 1, {n}, flags.data(), false);
    }
    if (all) WriteRemainingParameters("EVENT", written, g);
  }
  if (t.contextLabels && t.contextLabels->count > 0) {
    const int g = BeginGroup("EVENT_CONTEXT");
    const int k = std::min(t.contextLabels->count, 255);
    WriteCount(g, "USED", k, false);
    Names written{"USED"};
    if (t.contextIconIds && t.contextIconIdCount > 0) {
      std::vector<int16_t> icons(t.contextIconIds,
                                 t.contextIconIds + std::min(t.contextIconIdCount, 255));
      Put(g, "ICON_IDS", 2, {int(icons.size())}, icons.data(), false);
      written.push_back("ICON_IDS");
    }
    WriteLabelParameter(g, "LABELS", t.contextLabels, t.labelWidth, &written);
    WriteLabelParameter(g, "DESCRIPTIONS", t.contextDescriptions, t.descriptionWidth, &written);
    if (t.contextColours && t.contextColourCount > 0) {
      const int n = std::min(t.contextColourCount, 255);
      std::vector<int16_t> colours(t.contextColours, t.contextColours + 3 * n);
      // One flat list of three values per context where the file read had one.
      const TC3DParam* stored = StoredParam("EVENT_CONTEXT", "COLOURS");
      const bool flat = stored && stored->dimCount == 1 && 3 * n <= 255;
      Put(g, "COLOURS", 2, flat ? std::vector<int>{3 * n} : std::vector<int>{3, n},
          colours.data(), false);
      written.push_back("COLOURS");
    }
    if (all) WriteRemainingParameters("EVENT_CONTEXT", written, g);
  }
}

bool C3DTrialWriter::TimelessAsRead(const std::vector<EventOut>& events, size_t extended) const {
  const std::vector<TC3DData::FileEvent>& read = t_.fileEvents;
  // Times in a layout the reader does not take gave the events none.
  if (t_.fileEventTimes >= 0 || read.empty() || extended != events.size() ||
      read.size() != events.size())
    return false;
  for (size_t i = 0; i < read.size(); ++i)
    if (events[i].item->id != int(i) + 1 || read[i].label != events[i].label) return false;
  return true;
}

const char* C3DTrialWriter::WrittenDescription(const TLabelItem& event) const {
  const char* description = event.GetDescription();
  if (strcmp(description, event.GetName()) != 0) return description;
  // An event holds its label as description until it is given one: the label goes out as the
  // description only for an event of the file read that the file described so, the event of
  // its label on the frame the read gave it. An event added (or moved, which adds it anew) is
  // none of them, also where the file has events of its label.
  const std::vector<TC3DData::FileEvent>& read = t_.fileEvents;
  for (size_t j = 0; j < read.size(); ++j) {
    const TC3DData::FileEvent& e = read[j];
    if (!e.described || e.label != description || e.description != description) continue;
    // Without a time the read numbered the events 1, 2, 3 ...
    const bool onItsFrame =
        int(j) < t_.fileEventTimes
            ? std::floor(double(t_.pointRate) * (60.0 * e.time[0] + e.time[1]) + 0.5) ==
                  double(event.id) + firstFrame_ - 1
            : event.id == int(j) + 1;
    if (onItsFrame) return description;
  }
  return "";
}

void C3DTrialWriter::WriteStoredParameter(int group, const TC3DParam& p) {
  const void* data = p.GetData();
  // An empty parameter keeps its dimensions.
  if (!p.name || !*p.name || (!data && p.elementCount != 0)) return;
  std::vector<int> dims;
  for (int i = 0; i < p.dimCount; ++i) dims.push_back(p.dims[i]);
  records_.KeptParameter(group, p.name, p.type, dims, data, p.locked,
                         p.description ? p.description : "");
}

void C3DTrialWriter::WriteRemainingParameters(const char* groupName, const Names& written,
                                              int group) {
  const TC3DGroup* stored = t_.FindGroup(groupName);
  if (!stored) return;
  // The channels of the file read: those of the trial, or of its ANALOG:USED when more.
  const bool analog = EqualNoCase(groupName, "ANALOG");
  long long channels = C_;
  if (const TC3DParam* used = analog ? stored->FindParam("USED") : nullptr)
    if (used->type == 2 && used->int16Data && used->elementCount >= 1)
      channels = std::max<long long>(channels, uint16_t(used->int16Data[0]));
  for (int i = 0; i < stored->paramCount; ++i) {
    const TC3DParam* p = stored->params[i];
    if (!p || !p->name || Contains(written, p->name)) continue;
    // Numbered blocks that a read put into a list the writer produced itself are the trial's,
    // not the file's. A read takes the blocks of the per-channel values, and those of the text
    // lists that name points or channels of the file: more labels than the file has points or
    // channels stay the file's own. Of the point lists other than the labels, it takes only
    // blocks that continue a first block of 255 entries.
    bool superseded = false;
    for (const std::string& w : written) {
      // Against the list's own name (LABELS21 is no block of LABELS2).
      if (w.empty() || isdigit(static_cast<unsigned char>(w.back())) ||
          !IsBlockOf(p->name, w.c_str()))
        continue;
      const long long first = (atoll(p->name + w.size()) - 1) * 255;
      const bool text = EqualNoCase(w.c_str(), "LABELS") || EqualNoCase(w.c_str(), "UNITS") ||
                        EqualNoCase(w.c_str(), "DESCRIPTIONS");
      if (analog) {
        superseded |= !text || first < channels;
      } else {
        const TC3DParam* base = stored->FindParam(w.c_str());
        superseded |=
            first < t_.headerPointCount && (EqualNoCase(w.c_str(), "LABELS") ||
                                            (base && base->dimCount == 2 && base->dims[1] == 255));
      }
    }
    if (!superseded) WriteStoredParameter(group, *p);
  }
}

void C3DTrialWriter::WriteStoredGroup(const char* name) {
  WriteStoredGroup(t_.FindGroup(name));
}

void C3DTrialWriter::WriteStoredGroup(const TC3DGroup* stored) {
  if (!stored) return;
  const int g = BeginGroup(stored, stored->name);
  for (int i = 0; i < stored->paramCount; ++i)
    if (stored->params[i]) WriteStoredParameter(g, *stored->params[i]);
}

void C3DTrialWriter::WriteOtherGroups() {
  const auto written = [this](const TC3DGroup* g) {
    return std::find(storedWritten_.begin(), storedWritten_.end(), g) != storedWritten_.end();
  };
  for (int i = 0; i < t_.groupCount; ++i) {
    const TC3DGroup* stored = t_.groups[i];
    if (!stored || !stored->name || written(stored)) continue;
    if (TC3DData::FindLabel(stored->name, t_.writtenGroups) < 0) WriteStoredGroup(stored->name);
  }
  // Then each second record of a name the file gives two, with its own description and lock
  // flag (the read gives its parameters to the first group of the name, which wrote them),
  // while the group numbers last: an empty record is no reason to refuse the save.
  for (int i = 0; i < t_.groupCount && groupNumber_ < kMaxGroupNumber; ++i) {
    const TC3DGroup* stored = t_.groups[i];
    if (stored && stored->name && !written(stored)) WriteStoredGroup(stored);
  }
}

}  // namespace c3d
