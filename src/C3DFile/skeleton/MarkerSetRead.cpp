// Reading text marker sets. Both versions list marker names in the set's order, then links
// between them. Names that resolve to trial points build a map from marker-set order to trial
// points; the other trial points follow in their own order. When every trial point has its
// place, the trial is relabelled and reordered and the links are renumbered to match.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "C3DFile/skeleton/LinkText.h"
#include "C3DFile/skeleton/MarkerSet.h"
#include "platform/Paths.h"
#include "platform/SplitText.h"
#include "platform/TextCase.h"

using platform::EqualNoCase;

namespace {

// A decimal count at the start of a line; 0 when there is none.
long long Count(const char* line) {
  errno = 0;
  const long long value = strtoll(line, nullptr, 10);
  return errno ? 0 : value;
}

// A marker line: the name runs to the first tab or space.
std::string MarkerName(const char* line) {
  char name[TMarkerSetFiles::kLineSize];
  platform::CopyBounded(name, sizeof name, line);
  name[strcspn(name, "\t ")] = 0;
  TMarkerSetFiles::TrimBlanks(name);
  return name;
}

std::string Trimmed(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  TMarkerSetFiles::TrimBlanks(buffer.data());
  return buffer.data();
}

// "1-2-3" of 1-based numbers, closed ("1-2-3-1") when it has three or more.
std::string ChainText(const std::vector<int>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) text += (i ? "-" : "") + std::to_string(numbers[i]);
  if (numbers.size() >= 3) text += "-" + std::to_string(numbers[0]);
  return text;
}

// Applies the section rules to a version-2 link line: false when the line ends the section;
// in the default section a "key=..." line stands for what follows the "=".
bool TakeLinkLine(std::string& line, bool defaultSection) {
  if (line.find('[') != std::string::npos) return false;
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return true;
  if (!defaultSection) return false;
  const std::string rest = line.substr(equals + 1);
  line = rest.size() < 2 ? std::string() : Trimmed(rest);
  return true;
}

// A link line names at least two points: its first "," comes after its first character.
bool IsLinkLine(const std::string& line) {
  const size_t comma = line.find(',');
  return comma != std::string::npos && comma > 0;
}

}  // namespace

// Marker-set order of the trial's points.
struct TMarkerSetFiles::MarkerMap {
  MarkerMap(int pointCount_, int limit_)
      : pointCount(pointCount_), limit(limit_), position(pointCount_ > 0 ? pointCount_ : 0, -1) {}

  // A resolved marker name. A point already placed (a name listed twice) keeps its first
  // place: placing it again would leave another point without one.
  void Name(int point, const std::string& name) {
    if (point < 0 || point >= pointCount || position[point] >= 0) return;
    if (int(order.size()) >= limit) return;
    position[point] = int(order.size());
    order.push_back(point);
    named.Add(TLabelItem(point, name.c_str()));
  }

  // The trial points whose labels the set does not name follow in trial order.
  void Fill(TMarkerSetFiles& files, bool autoLabel) {
    for (int point = 0; point < pointCount && int(order.size()) < limit; ++point) {
      if (position[point] >= 0) continue;
      if (TC3DData::HasLabel(files.PointLabel(point).c_str(), &named)) continue;
      position[point] = int(order.size());
      order.push_back(point);
    }
    // Only a map that places every trial point may reorder the trial.
    complete = autoLabel && pointCount > 0 && int(order.size()) == pointCount;
  }

  // 1-based map positions of 1-based trial numbers; points not in the map are left out.
  std::vector<int> Positions(const std::vector<int>& numbers) const {
    std::vector<int> out;
    for (int number : numbers)
      if (number >= 1 && number <= pointCount && position[number - 1] >= 0)
        out.push_back(position[number - 1] + 1);
    return out;
  }

  int pointCount;
  int limit;
  std::vector<int> order;     // trial points in marker-set order
  std::vector<int> position;  // per trial point: its place in order, or -1
  TLabelList named;
  bool complete = false;
};

int TMarkerSetFiles::GetMkrVersion(const char* path) {
  if (!path) return -1;
  std::ifstream in(path);
  char line[kLineSize];
  if (!in || !ReadNonBlankLine(in, line)) return -1;
  if (EqualNoCase(line, "!MKR#2")) return 2;
  if (EqualNoCase(line, "!MKR#1")) return 1;
  return 0;
}

bool TMarkerSetFiles::ReadMkrFile(const char* path, const char* section, TStructure* structure) {
  std::string file;
  if (path)
    file = path;
  else if (trial.path)
    file = platform::ReplaceExtension(trial.path, ".mkr");
  if (file.empty()) return false;
  if (!section) section = kDefaultSection;
  bool ok = false;
  switch (GetMkrVersion(file.c_str())) {
    case 2:
      if (trial.usesPrefixes && std::llabs(trial.subjectsUsed) > 1 && trial.subjectNames)
        ok = ReadMkrV2Subjects(file.c_str(), section, structure);
      else
        ok = ReadMkrV2(file.c_str(), section, structure);
      break;
    case 1:
      ok = ReadMkrV1(file.c_str(), structure);
      break;
    default:
      break;
  }
  if (ok) SetMarkerSetPath(file);
  return ok;
}

void TMarkerSetFiles::ApplyLinks(MarkerMap& map, const std::string& links,
                                 const std::string& remapped, TStructure* structure) {
  if (!links.empty()) SetStructureText(links);
  if (structure) structure->Set(structureText, trial.GetNumPoints(), trial.invalidValue);
  if (!trial.points || !map.complete) return;
  std::vector<std::string> labels;
  for (int point : map.order) labels.push_back(PointLabel(point));
  Reorder(map.order, labels);
  if (remapped.empty()) return;
  SetStructureText(remapped);
  if (structure) structure->Set(structureText, trial.GetNumPoints(), trial.invalidValue);
}

bool TMarkerSetFiles::ReadMkrV1(const char* path, TStructure* structure) {
  std::ifstream in(path);
  if (!in) return false;
  char line[kLineSize];
  do {
    if (!ReadNonBlankLine(in, line)) return false;
  } while (!EqualNoCase(line, "!MKR#1"));

  if (!ReadNonBlankLine(in, line)) return false;
  const long long markers = Count(line);
  if (markers <= 0) return false;
  const int pointCount = trial.GetNumPoints();
  MarkerMap map(pointCount, pointCount);
  for (long long k = 0; k < markers; ++k) {
    if (!ReadNonBlankLine(in, line)) return false;
    const std::string name = MarkerName(line);
    map.Name(FindPoint(name.c_str()), name);
  }
  map.Fill(*this, autoLabel);

  if (!ReadNonBlankLine(in, line)) return false;
  const long long linkCount = Count(line);
  TLinkText links(kLinkTextSize - 1), remapped(kLinkTextSize - 1);
  for (long long k = 0; k < linkCount && ReadNonBlankLine(in, line); ++k) {
    const std::vector<std::string> names = platform::SplitNonEmpty(line, ',');
    if (names.empty()) continue;
    const int a = FindPoint(names[0].c_str()) + 1;
    if (names.size() < 2) {
      if (a != 0) links.Add(std::to_string(a));
      continue;
    }
    const int b = FindPoint(names[1].c_str()) + 1;
    if (a == 0 || b == 0) continue;
    links.Add(std::to_string(a) + "-" + std::to_string(b));
    if (!map.complete) continue;
    const std::vector<int> places = map.Positions({a, b});
    if (places.size() == 2)
      remapped.Add(std::to_string(places[0]) + "-" + std::to_string(places[1]));
  }
  ApplyLinks(map, links.Text(), remapped.Text(), structure);
  return true;
}

std::vector<int> TMarkerSetFiles::ChainPoints(const std::string& line, const char* prefix) {
  std::vector<int> numbers;
  for (const std::string& piece : platform::SplitNonEmpty(line, ',')) {
    const std::string name = prefix ? std::string(prefix) + ":" + Trimmed(piece) : piece;
    const int point = FindPoint(name.c_str());
    if (point < 0) {
      if (numbers.empty()) return numbers;  // the chain must start on a known marker
      continue;
    }
    numbers.push_back(point + 1);
  }
  return numbers;
}

bool TMarkerSetFiles::ReadMkrV2(const char* path, const char* section, TStructure* structure) {
  trial.errorText[0] = 0;
  std::ifstream in(path);
  if (!in) {
    SetErrorText("Unable to open mkr file");
    return false;
  }
  char line[kLineSize];
  do {
    if (!ReadNonBlankLine(in, line)) {
      SetErrorText((std::string("Unable to find section : ") + section).c_str());
      return false;
    }
  } while (!EqualNoCase(line, section));

  const int pointCount = trial.GetNumPoints();
  MarkerMap map(pointCount, std::min(pointCount, kMaxMarkers));
  bool endOfFile = false;
  std::string pending;  // the line that ended the marker list, when it holds a link
  while (int(map.order.size()) < map.limit) {
    if (!ReadNonBlankLine(in, line)) {
      SetErrorText("Unable to read line from mkr file");
      endOfFile = true;
      break;
    }
    if (strpbrk(line, ",=[")) {
      pending = line;
      break;
    }
    const std::string name = MarkerName(line);
    map.Name(FindPoint(name.c_str()), name);
  }
  if (map.order.empty()) {
    SetErrorText("Unable to find markers !");
    return false;
  }
  map.Fill(*this, autoLabel);

  TLinkText links(kLinkTextSize - 1), remapped(kLinkTextSize - 1);
  const bool defaultSection = EqualNoCase(section, kDefaultSection);
  bool havePending = !pending.empty();
  while (!endOfFile) {
    std::string current;
    if (havePending) {
      current = pending;
      havePending = false;
    } else if (ReadNonBlankLine(in, line)) {
      current = line;
    } else {
      break;
    }
    if (!TakeLinkLine(current, defaultSection)) break;
    if (!IsLinkLine(current)) continue;
    const std::vector<int> chain = ChainPoints(current, nullptr);
    if (chain.empty()) continue;
    links.Add(ChainText(chain));
    if (map.complete) {
      const std::vector<int> places = map.Positions(chain);
      if (!places.empty()) remapped.Add(ChainText(places));
    }
  }
  ApplyLinks(map, links.Text(), remapped.Text(), structure);
  return true;
}

bool TMarkerSetFiles::ReadMkrV2Subjects(const char* path, const char* section,
                                        TStructure* structure) {
  trial.errorText[0] = 0;
  if (std::llabs(trial.subjectsUsed) < 2 || !trial.subjectNames) {
    SetErrorText("Invalid number of Subjects");
    return false;
  }
  std::ifstream in(path);
  if (!in) return false;
  char line[kLineSize];
  do {
    if (!ReadNonBlankLine(in, line)) return false;
  } while (!EqualNoCase(line, section));

  // The marker list names unprefixed markers: it is skipped.
  const int limit = std::min(trial.GetNumPoints(), kMaxMarkers);
  std::vector<std::string> linkLines;
  bool endOfFile = false;
  for (int k = 0; k < limit; ++k) {
    if (!ReadNonBlankLine(in, line)) {
      SetErrorText("Unable to read mkr file");
      endOfFile = true;
      break;
    }
    if (strpbrk(line, ",=[")) {
      linkLines.push_back(line);
      break;
    }
  }
  const bool defaultSection = EqualNoCase(section, kDefaultSection);
  if (!endOfFile)
    while (ReadNonBlankLine(in, line)) linkLines.push_back(line);

  TLinkText links(kLinkTextSize - 1);
  for (int s = 0; !endOfFile && s < trial.subjectNames->count; ++s) {
    const char* subject = trial.subjectNames->items[s]->GetName();
    for (std::string current : linkLines) {
      if (!TakeLinkLine(current, defaultSection)) break;
      if (!IsLinkLine(current)) continue;
      const std::vector<int> chain = ChainPoints(current, subject);
      if (!chain.empty()) links.Add(ChainText(chain));
    }
  }
  const std::string text = links.Text();
  if (!text.empty()) SetStructureText(text);
  if (structure) structure->Set(text.c_str(), trial.GetNumPoints(), trial.invalidValue);
  return true;
}
