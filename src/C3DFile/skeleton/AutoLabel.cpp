// Auto-labelling after a read: the subject's marker set or skeleton beside the trial is found
// and applied; without one, the trial's descriptor file gives the stick structure.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "C3DFile/skeleton/MarkerSet.h"
#include "C3DFile/OwnedText.h"
#include "platform/Paths.h"

namespace {

// A marker-set or subject name taken from a trial names a file in the trial's folder, never
// one elsewhere.
bool IsPlainName(const char* name) {
  return name && !strpbrk(name, "/\\");
}

}  // namespace

bool TMarkerSetFiles::FindMkrFile(const char* folder, TStructure* structure) {
  const std::string file = platform::FindFirstMatching(folder ? folder : "", "*.mkr");
  if (file.empty()) return false;
  char markerSet[TC3DData::kTextSize], displaySet[TC3DData::kTextSize];
  const std::string section = trial.GetMarkerSet(markerSet, displaySet, 0)
                                  ? std::string("[") + displaySet + "]"
                                  : std::string(kDefaultSection);
  return ReadMkrFile(file.c_str(), section.c_str(), structure);
}

void TMarkerSetFiles::LoadStructure(TStructure* structure) {
  if (!trial.path || !trial.points) return;
  const std::string folder = TrialFolder();
  bool done = false;
  char markerSet[TC3DData::kTextSize], displaySet[TC3DData::kTextSize];
  if (trial.GetMarkerSet(markerSet, displaySet, 0) && IsPlainName(markerSet)) {
    const std::string vsk = platform::FindFileNoCase(platform::JoinPath(folder, markerSet, ".vsk"));
    if (!vsk.empty()) done = ReadVskFile(vsk.c_str(), structure);
    if (!done) {
      const std::string mkr =
          platform::FindFileNoCase(platform::JoinPath(folder, markerSet, ".mkr"));
      const std::string section = std::string("[") + displaySet + "]";
      if (!mkr.empty()) done = ReadMkrFile(mkr.c_str(), section.c_str(), structure);
    }
  }
  if (!done && !FindMkrFile(folder.c_str(), structure) && !FindVskFile(folder.c_str(), structure)) {
    // The descriptor's scripts are taken only when the trial names none of its own.
    const bool readScripts = !trial.dfnPreScript && !trial.dfnModel && !trial.dfnJoint &&
                             !trial.dfnIn3 && !trial.dfnPostScript;
    if (readDescriptorExtras) readDescriptorExtras(readScripts);
    if (structure)
      structure->Set(structureText, trial.GetNumPoints(), std::trunc(trial.invalidValue));
  }

  std::string format = "Format ";
  switch (trial.processor) {
    case kProcessorIntel:
      format += "Intel";
      break;
    case kProcessorDec:
      format += "DEC";
      break;
    case kProcessorSgi:
      format += "SGI/MIPS";
      break;
    default:
      break;
  }
  format += trial.integerData ? " Integer" : " Float";
  owned_text::ReplaceText(formatText, format);
}
