// Writing the trial's marker set: its point labels (with descriptions) in trial order, then
// the links of its stick-structure text named by label.
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "C3DFile/OwnedText.h"
#include "C3DFile/skeleton/MarkerSet.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

const char* TMarkerSetFiles::WriteMkrFile(const char* path, bool version1) {
  if (trial.dimension <= 2) return path;
  trial.errorText[0] = 0;
  const char* base = path ? path : trial.path;
  owned_text::FreeText(markerSetPath);
  if (!base) return path;
  const std::string target = platform::ReplaceExtension(base, ".mkr");
  std::ostringstream text;
  WriteMkr(text, version1, nullptr);
  const std::string bytes = text.str();
  platform::SafeFileWriter writer;
  if (writer.Open(target) && writer.Write(bytes.data(), bytes.size()) && writer.Commit())
    SetMarkerSetPath(target);
  else
    platform::CopyBounded(trial.errorText, sizeof trial.errorText, writer.Error().c_str());
  return path;
}

void TMarkerSetFiles::WriteMkr(std::ostream& out, bool version1, const char* section) {
  if (!out) return;
  if (!section) section = kDefaultSection;
  const int count = trial.GetNumPoints();
  // A point whose label an earlier point already carries cannot be told apart by name.
  std::vector<std::string> markers;
  for (int point = 0; point < count; ++point) {
    const std::string label = PointLabel(point);
    if (FindPoint(label.c_str()) != point) continue;
    char description[TC3DData::kTextSize];
    trial.GetPointDescription(description, point);
    markers.push_back(description[0] ? label + "\t" + description : label);
  }
  // The version-1 count announces the lines that follow, so that a reader does not take the
  // link count for a marker.
  if (version1)
    out << "!MKR#1\n" << markers.size() << "\n";
  else
    out << "!MKR#2\n" << section << "\n";
  for (const std::string& line : markers) out << line << "\n";
  if (!structureText[0]) return;
  TStructure links(structureText, count, 0.0f);
  if (version1)
    WriteMkrLinksV1(out, links);
  else
    WriteMkrLinksV2(out, links);
}

void TMarkerSetFiles::WriteMkrLinksV1(std::ostream& out, TStructure& links) {
  std::vector<std::string> lines;
  for (int s = 0; s < links.GetSegmentCount(); ++s) {
    TSegment* segment = links.GetSegment(s);
    const int n = segment->GetPointCount();
    const int* members = segment->GetPoints();
    if (n == 1) lines.push_back(PointLabel(members[0] - 1));
    for (int i = 0; i + 1 < n; ++i)
      lines.push_back(PointLabel(members[i] - 1) + "," + PointLabel(members[i + 1] - 1));
  }
  // Counted from the lines written: a segment left without members by a parse error writes
  // none.
  out << "\n" << lines.size() << "\n";
  for (const std::string& line : lines) out << line << "\n";
}

void TMarkerSetFiles::WriteMkrLinksV2(std::ostream& out, TStructure& links) {
  out << "\n";
  for (int s = 0; s < links.GetSegmentCount(); ++s) {
    TSegment* segment = links.GetSegment(s);
    int n = segment->GetPointCount();
    const int* members = segment->GetPoints();
    if (n == 0) continue;
    // A closed chain is written open: the reader closes every chain of three or more.
    if (n >= 3 && members[n - 1] == members[0]) --n;
    std::string line;
    for (int i = 0; i < n; ++i) line += (i ? "," : "") + PointLabel(members[i] - 1);
    out << line << "\n";
  }
}
