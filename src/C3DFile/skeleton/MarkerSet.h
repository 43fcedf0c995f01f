// The marker-set side files of a trial: text marker sets (".mkr", versions "!MKR#1" and
// "!MKR#2") read and written, skeleton files (".vsk", XML) read, the search for a subject's
// files beside the trial, and auto-labelling: after a C3D read the trial's points are
// relabelled and put in the marker-set order, and its stick-structure text is built from the
// set's links.
//
// The data file owns the texts this works on (structureText, markerSetPath, formatText) and
// the autoLabel switch; a TMarkerSetFiles borrows them, with the trial, for the length of a
// call. Paths are used as given: nothing here changes the process's working directory.
//
// How the data file runs it: its ReadC3D override calls TC3DData::ReadC3D and, when that
// succeeds, LoadStructure(nullptr); its LoadStructure, ReadMkrFile, WriteMkrFile, ReadVskFile
// and the searches forward to the operations of the same name here, and it sets
// readDescriptorExtras to its descriptor-file reader.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "C3DFile/C3DData.h"
#include "C3DFile/skeleton/Structure.h"

class TMarkerSetFiles {
 public:
  static constexpr int kStructureTextSize = 2560;  // structureText holds at most 2559 characters
  static constexpr int kLineSize = 2560;           // a longer line ends the file
  static constexpr int kLinkTextSize = 4096;       // link texts built while reading: 4095
  static constexpr int kMaxMarkers = 4096;         // markers of a trial a version-2 set orders
  static constexpr const char* kDefaultSection = "[Autolabel]";

  // structureText is a buffer of kStructureTextSize characters; markerSetPath and formatText
  // are owned texts (or null; owned_text, see C3DData.h), like the data file's own, that this
  // replaces.
  TMarkerSetFiles(TC3DData& trial, char* structureText, char*& markerSetPath, char*& formatText,
                  bool autoLabel);

  // Finds and applies the subject's marker set or skeleton beside the trial, falling back on
  // the trial's descriptor file; fills structure when given; sets formatText. Nothing without
  // a path and points.
  void LoadStructure(TStructure* structure);

  // A null path means the trial's path with ".mkr"; a null section the default one. On
  // success markerSetPath becomes the path read.
  bool ReadMkrFile(const char* path, const char* section, TStructure* structure);
  // 2 or 1 for a first non-blank line "!MKR#2" or "!MKR#1" (case ignored), 0 for another
  // line, -1 when the file does not open or holds no non-blank line.
  static int GetMkrVersion(const char* path);
  // Reads the first "*.mkr" file of folder (names sorted), with the subject's display set as
  // section when the trial names one.
  bool FindMkrFile(const char* folder, TStructure* structure);
  // Writes the trial's marker set beside path (the trial's path when null) with ".mkr";
  // nothing for a dimension of 2 or less. markerSetPath becomes that file, or null when it
  // cannot be written, the writer's reason then in the trial's error text. Returns path.
  const char* WriteMkrFile(const char* path, bool version1);
  // The marker-set text, with the default section when section is null; nothing on a failed
  // stream.
  void WriteMkr(std::ostream& out, bool version1, const char* section);

  // Applies a skeleton file: relabels and reorders the points in skeleton order (autoLabel),
  // builds structureText from the sticks and gives structure the sticks' colours and the
  // markers' colours and radii. A null path means the trial's path with ".vsk". False, with
  // "Not a Vicon Skeletton File" in errorText, when the file is not a skeleton.
  bool ReadVskFile(const char* path, TStructure* structure);
  // Reads the first subject's skeleton in folder (name case ignored), else the first "*.vsk".
  bool FindVskFile(const char* folder, TStructure* structure);

  static bool FileExists(const char* path);
  // Removes blanks and control characters from both ends; bytes above 127 are text (UTF-8 or
  // Latin-1 names) and stay.
  static void TrimBlanks(char* text);
  // The next line that is not empty once trimmed, trimmed, into out (kLineSize characters).
  // False at the end of the file or at a line of kLineSize characters or more.
  static bool ReadNonBlankLine(std::istream& in, char* out);
  // The trimmed label looked up in the point labels (at most 79 characters); -1 when absent.
  int FindPoint(const char* label);

  // The last fallback of LoadStructure: the data file reads its descriptor file for events,
  // stick structure and, when readScripts is true, scripts, leaving the structure text in
  // structureText. Unset, the fallback reads nothing.
  std::function<bool(bool readScripts)> readDescriptorExtras;

 private:
  struct MarkerMap;
  bool ReadMkrV1(const char* path, TStructure* structure);
  bool ReadMkrV2(const char* path, const char* section, TStructure* structure);
  bool ReadMkrV2Subjects(const char* path, const char* section, TStructure* structure);
  void WriteMkrLinksV1(std::ostream& out, TStructure& links);
  void WriteMkrLinksV2(std::ostream& out, TStructure& links);
  // Trial points of a version-2 link line (the first name must resolve, later unresolved
  // names are left out); names are prefixed with prefix and ":" when prefix is given.
  std::vector<int> ChainPoints(const std::string& line, const char* prefix);
  // Links, structure and relabelling shared by both versions.
  void ApplyLinks(MarkerMap& map, const std::string& links, const std::string& remapped,
                  TStructure* structure);
  // The trial's points become, in order, the points order[k] with labels[k].
  void Reorder(const std::vector<int>& order, const std::vector<std::string>& labels);
  // Keeps the whole links that fit in kStructureTextSize - 1 characters.
  void SetStructureText(const std::string& text);
  void SetMarkerSetPath(const std::string& path);
  std::string TrialFolder() const;
  std::string PointLabel(int point);
  void SetErrorText(const char* text);

  TC3DData& trial;
  char* structureText;
  char*& markerSetPath;
  char*& formatText;
  bool autoLabel;
};
