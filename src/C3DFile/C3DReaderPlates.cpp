// The C3D reader's checks of the force plates once the parameter section is read: how many
// plates the FORCE_PLATFORM group describes, and which of them cannot give forces.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "C3DFile/C3DReader.h"
#include "C3DFile/ForcePlateTypes.h"

namespace c3d {

namespace {

// A stored parameter's dimension i, 1 past its dimensions, as the records are read.
int DimOf(const TC3DParam& p, int i) {
  return i < p.dimCount ? int(p.dims[i]) : 1;
}

// A count as stored (the reader takes the first value of any numeric type), for a note.
long long CountOf(const TC3DParam& p) {
  if (p.elementCount < 1) return 0;
  if (p.int16Data) return p.int16Data[0];
  if (p.byteData) return int8_t(p.byteData[0]);
  if (p.floatData) return (long long)p.floatData[0];
  return 0;
}

// "plate 3", "plates 1 and 2", "plates 1, 2 and 5" (1-based numbers).
std::string PlateList(const std::vector<int>& plates) {
  std::string text = plates.size() == 1 ? "plate " : "plates ";
  for (size_t i = 0; i < plates.size(); ++i) {
    if (i > 0) text += i + 1 == plates.size() ? " and " : ", ";
    text += std::to_string(plates[i]);
  }
  return text;
}

}  // namespace

void C3DTrialReader::SettlePlates() {
  TC3DGroup* group = t_.FindGroup("FORCE_PLATFORM");
  if (!group) return;
  const TC3DParam* used = group->FindParam("USED");
  const TC3DParam* type = group->FindParam("TYPE");
  const TC3DParam* corners = group->FindParam("CORNERS");
  const TC3DParam* channel = group->FindParam("CHANNEL");
  // The plates that the three tables all describe, each as the reader filled the records.
  int described = 0;
  if (type && corners && channel)
    described = std::min(
        {type->elementCount, DimOf(*corners, 2), DimOf(*channel, 1), int(TC3DData::kMaxPlates)});
  char text[TC3DData::kTextSize];
  if (!used && described > 0) {
    // USED lost (its name damaged, say): the plates are read from the tables, as other readers
    // read them.
    t_.plateCount = described;
    snprintf(text, sizeof text,
             "FORCE_PLATFORM has no USED, but TYPE, CORNERS and CHANNEL describe %d plates: "
             "those %d plates read",
             described, described);
    Note(text);
  } else if (used && described > t_.plateCount) {
    // A count of 0 may be a recorder's plates switched off: the file's count stands, and the
    // user learns of the plates that it leaves out.
    snprintf(text, sizeof text,
             "FORCE_PLATFORM:USED counts %lld plates, but TYPE, CORNERS and CHANNEL describe %d: "
             "%d plates read, as USED counts",
             CountOf(*used), described, t_.plateCount);
    Note(text);
  } else if (used && type && corners && channel && t_.plateCount > described) {
    // Plates past the tables would have no type, corners or channels: no plate at all.
    snprintf(text, sizeof text,
             "FORCE_PLATFORM:USED counts %lld plates, but TYPE, CORNERS and CHANNEL describe "
             "only %d: those %d plates read",
             CountOf(*used), described, described);
    Note(text);
    t_.plateCount = described;
  }
  // Rows beyond those the file gives a plate hold no channel of this file.
  const int rows = channel ? std::min(DimOf(*channel, 0), kMaxPlateChannels) : 0;
  const int given = channel ? DimOf(*channel, 1) : 0;
  for (int p = 0; p < t_.plateCount; ++p)
    std::fill(t_.plates[p].channels + (p < given ? rows : 0),
              t_.plates[p].channels + kMaxPlateChannels, 0);
}

void C3DTrialReader::NoteUncomputablePlates() {
  if (t_.plateCount <= 0) return;
  // Only what the file's tables say of a plate: one that USED counts past them is the tables'
  // matter, not the plate's.
  const TC3DGroup* group = t_.FindGroup("FORCE_PLATFORM");
  const TC3DParam* type = group ? group->FindParam("TYPE") : nullptr;
  const TC3DParam* channel = group ? group->FindParam("CHANNEL") : nullptr;
  if (!type || !channel) return;
  const int rows = DimOf(*channel, 0);
  const int described = std::min({t_.plateCount, type->elementCount, DimOf(*channel, 1)});
  // The rows GetPlateForces reads a plate's channels from.
  const int channels = t_.analog ? std::min(t_.analog->GetRows(), int(TC3DData::kMaxChannels)) : 0;
  char text[TC3DData::kTextSize];
  std::map<int, std::vector<int>> shortOfRows;  // by type
  for (int p = 0; p < described; ++p) {
    const TForcePlate& plate = t_.plates[p];
    if (!IsComputedPlateType(plate.type)) {
      snprintf(text, sizeof text,
               "FORCE_PLATFORM:TYPE gives plate %d the type %d, whose channels the program does "
               "not know: it gives no forces",
               p + 1, plate.type);
      Note(text);
      continue;
    }
    const int needs = GetPlateChannelCount(plate.type);
    if (rows < needs) {
      shortOfRows[plate.type].push_back(p + 1);
      continue;
    }
    for (int k = 0; k < needs; ++k) {
      const int c = plate.channels[k];
      if (c >= 1 && c <= channels) continue;
      if (channels > 0)
        snprintf(text, sizeof text,
                 "FORCE_PLATFORM:CHANNEL gives plate %d the channel %d, which is not one of the "
                 "%d analog channels it can read: it gives no forces",
                 p + 1, c, channels);
      else
        snprintf(text, sizeof text,
                 "FORCE_PLATFORM:CHANNEL gives plate %d the channel %d, but the trial has no "
                 "analog channels: it gives no forces",
                 p + 1, c);
      Note(text);
      break;
    }
  }
  const auto plural = [](const std::vector<int>& plates, const char* one, const char* more) {
    return plates.size() == 1 ? one : more;
  };
  // Eight-channel plates (type 3) in a CHANNEL of six rows, as some recorders write them: one
  // note for the plates of each type.
  for (const auto& [plateType, plates] : shortOfRows) {
    const std::string list = PlateList(plates);
    snprintf(text, sizeof text,
             "FORCE_PLATFORM:CHANNEL gives each plate %d channels, and %s %s of type %d, which "
             "has %d: %s no forces",
             rows, list.c_str(), plural(plates, "is", "are"), plateType,
             GetPlateChannelCount(plateType), plural(plates, "it gives", "they give"));
    Note(text);
  }
}

}  // namespace c3d
