// TDataFile: construction, file types, loading and saving.
#include "C3DFile/DataFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "C3DFile/skeleton/BvhImport.h"
#include "C3DFile/skeleton/MarkerSet.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

// WriteFile passes these three to WriteC3D on each C3D save. They are not const, so a program can
// assign its own values before it saves.
const char* dataFileCompany = "Corvenna";
const char* dataFileSoftware = "Halvorn";
int dataFileVersion[3] = {1, 0, 0};

using owned_text::FreeText;
using owned_text::NewText;

namespace {

// A null path gives an empty string, which NameFileInError takes as the sign that there is no file
// name to show.
std::string FileNameOf(const char* path) {
  if (!path) return std::string();
  const platform::PathParts parts = platform::SplitPath(path);
  return parts.name + parts.extension;
}

}  // namespace

// Both settings are stored before Load runs, so they are in place while a reader works. A failed
// load does not fail the construction: the object stays without points, with the text type and the
// reason in errorText.
TDataFile::TDataFile(const char* path, bool autoLabel_, bool, double bvhScale_) {
  Init();
  autoLabel = autoLabel_;
  bvhScale = bvhScale_;
  if (path && !Load(path, kTypeDetect, true)) fileType = kTypeText;
}

// Each point takes one matrix row per coordinate and each frame one column: 10 points of dimension
// 3 over 100 frames give a 30 x 100 matrix. Analog data has one row per channel and one column per
// sample, so 4 channels at 10 samples per frame give 4 x 1000, and a point rate of 50 gives an
// analog rate of 500.
TDataFile::TDataFile(int pointCount, int frameCount, float rate, int channelCount,
                     int samplesPerFrame, int dimension_) {
  Init();
  // Smaller dimensions are raised to 3, so a point here has at least three rows; Init alone would
  // leave 1.
  dimension = dimension_ < 3 ? 3 : dimension_;
  if (frameCount > 0 && pointCount > 0) {
    points = new Matrix2D(pointCount * dimension, frameCount);
    pointLabels = CreateLabelList(pointCount, "M");
  }
  pointRate = rate;
  if (channelCount != 0) {
    analogRate = float(samplesPerFrame) * rate;
    analog = new Matrix2D(channelCount, frameCount * samplesPerFrame);
    delete analogLabels;
    analogLabels = CreateLabelList(channelCount, "A");
  }
  fileType = kTypeText;
}

TDataFile::~TDataFile() {
  Clear();
  FreeText(linkedFile);
  FreeText(formatText);
  RemoveAnalog();
  FreeText(analogPath);
  FreeText(markerSetPath);
}

void TDataFile::Init() {
  dimension = 1;
  pointRate = 25.0f;
  analogRate = 0.0f;
  invalidValue = 0.0f;
  plateCount = 0;
  computedCount = 0;
  errorText[0] = 0;
}

void TDataFile::Empty() {
  Clear();
  FreeText(linkedFile);
  FreeText(formatText);
  computedCount = 0;
}

bool TDataFile::ReadC3D(const char* path, bool withCameraMask, bool readFrames,
                        bool stripSubjectPrefixes) {
  const bool ok = TC3DData::ReadC3D(path, withCameraMask, readFrames, stripSubjectPrefixes);
  // Set on failure as well, so a failed read does not leave the flag of an earlier trial standing.
  residualsMarkGaps = ok;
  if (ok) LoadStructure(nullptr);
  return ok;
}

void TDataFile::LoadStructure(TStructure* structure) {
  MarkerSetFiles().LoadStructure(structure);
}

// Sets fileType as a side effect and returns 1 only when nothing matched and text is a mere guess.
// A real ".txt" also becomes text but returns 0, and Load uses that difference to decide whether
// to look inside the file first. A null path counts as an empty name and returns 1.
int TDataFile::DetectType(const char* path) {
  const platform::PathParts parts = platform::SplitPath(path ? path : "");
  const std::string ext = platform::ToUpperAscii(parts.extension);
  const std::string ext3 = ext.substr(0, 3);
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (ext == n) return true;
    return false;
  };
  // The exact names must be tested before the three-character prefix below: ".trc" would otherwise
  // match ".TR" and be read as TRT, as ".trx" is.
  if (is({".TRB", ".TRC"})) {
    fileType = kTypeTrack;
  } else if (ext3 == ".TR") {
    fileType = kTypeTrt;
  } else if (ext3 == ".TX") {
    fileType = kTypeText;
  } else if (is({".RIC", ".RIF", ".RAW", ".RAH"})) {
    fileType = kTypeRic;
  } else if (is({".C3D"})) {
    fileType = kTypeC3D;
  } else if (is({".EMG"})) {
    fileType = kTypeEmg;
  } else if (is({".MPC", ".CME"})) {
    fileType = kTypeMpc;
  } else if (is({".MDF"})) {
    fileType = kTypeMdf;
  } else if (is({".TAF"})) {
    fileType = kTypeTaf;
  } else if (is({".BVH"})) {
    // Tested after the extensions and with the case of the name as given, so "c#1.c3d" is still a
    // C3D file and "C#1" does not match.
    fileType = kTypeBvh;
  } else if ((parts.name + parts.extension).compare(0, 2, "c#") == 0) {
    fileType = kTypeCHash;
  } else {
    fileType = kTypeText;
    return 1;
  }
  return 0;
}

// An EMG file ends in the default branch and fails here, because it can only be attached to a
// trial through ReadAnalogFile.
bool TDataFile::ReadMainFile(const char* path, int type, bool readFrames) {
  switch (type) {
    case kTypeC3D:
      return ReadC3D(path, true, readFrames, true);
    case kTypeBvh:
      return ConvertBvh(this, path) == 1;
    case kTypeTrt:
      return ReadTrtFile(path, readFrames);
    case kTypeText:
      return ReadTextFile(path, readFrames);
    case kTypeMdf:
      return ReadMdf(path, readFrames);
    case kTypeTrack:
      return ReadTrackFile(path);
    case kTypeTaf:
      return ReadTaf(path, true);
    case kTypeRic:
      return ReadRic(path, true);
    case kTypeCHash:
      return ReadCHash(path, readFrames);
    case kTypeMpc:
      return ReadMpc(path, readFrames);
    default:
      return false;
  }
}

bool TDataFile::Load(const char* path, int type, bool readFrames) {
  errorText[0] = 0;
  loadMessage.clear();
  loadedPointCount = 0;
  // The matrices are detached before Empty so that clearing the trial cannot free them. From here
  // until they are handed back or deleted below, this array is their only owner.
  Matrix2D* kept[2] = {points, analog};
  points = analog = nullptr;
  Empty();
  bool unknownExtension = false;
  if (type == kTypeDetect) {
    unknownExtension = DetectType(path) != 0;
  } else {
    fileType = type;
  }
  // The C3D reader decodes a trial of the same size into the matrices of the one it replaces
  // (other readers extend a matrix they find, so they start without).
  if (fileType == kTypeC3D) {
    points = kept[0];
    analog = kept[1];
  } else {
    delete kept[0];
    delete kept[1];
  }
  modified = false;
  // The order of the tests matters: a null path reaches neither the content check nor a reader,
  // and a file with an unknown extension is read as text only when its content looks like a table.
  const bool read = path && (!unknownExtension || LooksLikeTextTable(path)) &&
                    ReadMainFile(path, fileType, readFrames);
  if (!read) {
    // Emptying clears errorText too, but the reader's own message is what the user needs to see.
    const std::string readerMessage = ErrorMessage();
    Empty();
    SetErrorText(readerMessage.c_str());
    loadMessage = readerMessage;
  }
  // Success is judged by the points, not by the reader's result, so a file that was read without
  // error but brought no points fails too.
  if (!points) {
    // The reason goes to the caller in errorText and loadMessage only: nothing is printed.
    if (read && !errorText[0]) SetErrorText("The file holds no points");
    const std::string ext = platform::ToUpperAscii(platform::SplitPath(path ? path : "").extension);
    // Used only when no reader left a message: a ".bvh" gives "Damaged, or not a BVH file", and a
    // name without an extension gives "data" in place of the type.
    const std::string damaged = "Damaged, or not a " + (ext.size() > 1 ? ext.substr(1) : "data") +
                                " file";
    NameFileInError(path, fileType == kTypeEmg
                              ? "An EMG file holds analog data only: attach it to a trial"
                              : damaged.c_str());
    return false;
  }
  // A reader that read less than the file announces says so in errorText (a warning).
  if (errorText[0]) NameFileInError(path, "");
  // Copied because attaching an analog file below writes its own notes over both texts.
  const std::string warning = errorText;
  const std::string message = loadMessage;
  owned_text::ReplaceText(this->path, path);
  loadedPointCount = GetPointCount();
  windowFirst = 0;
  windowLast = GetFrameCount();
  // An analog file named by the descriptor beside the data is attached; the result of the
  // load does not depend on it, and the freshly loaded trial is not modified by it.
  char analogFile[1024];
  // Looked for only when the trial brought no analog data itself, so samples stored in the main
  // file take precedence.
  if (!analog && FindDfnAnalogFile(path, analogFile)) {
    LoadAnalogFile(analogFile);
    modified = false;
    if (!warning.empty()) SetErrorText(warning.c_str());
    loadMessage = message;
  }
  return true;
}

bool TDataFile::LoadKeepingPath(const char* path_, int type) {
  // Load replaces path when it succeeds, so the old text is copied first and put back whatever the
  // result. The object then holds new data under its former path.
  char* saved = NewText(path);
  const bool ok = Load(path_, type, true);
  FreeText(path);
  path = saved;
  return ok;
}

namespace {

// The analog data of a trial, held aside while another analog file is read so that a failed
// read can give it back. The holder owns what it holds.
struct AnalogHolding {
  Matrix2D* analog = nullptr;
  TLabelList* labels = nullptr;
  TLabelList* descriptions = nullptr;
  TLabelList* units = nullptr;
  char* path = nullptr;
  float scale[TC3DData::kMaxChannels], gain[TC3DData::kMaxChannels],
      offset[TC3DData::kMaxChannels];
  int type[TC3DData::kMaxChannels];
  TForcePlate plates[TC3DData::kMaxPlates];
  int plateCount = 0, zeroStart = 0, zeroEnd = 0, used = 0, bits = 12;
  float rate = 0.0f;
  bool isSigned = true, modified = false;
};

// Overwrites the target without freeing it, so the target must be null or already deleted; the
// source ends up null, which leaves one owner.
template <typename T>
void MoveOut(T*& from, T*& to) {
  to = from;
  from = nullptr;
}

}  // namespace

bool TDataFile::LoadAnalogFile(const char* path_) {
  // Read into an emptied analog store; the data held before is given back when the read fails.
  AnalogHolding held;
  MoveOut(analog, held.analog);
  MoveOut(analogLabels, held.labels);
  MoveOut(analogDescriptions, held.descriptions);
  MoveOut(analogUnits, held.units);
  MoveOut(analogPath, held.path);
  std::copy(analogScale, analogScale + kMaxChannels, held.scale);
  std::copy(analogGain, analogGain + kMaxChannels, held.gain);
  std::copy(analogOffset, analogOffset + kMaxChannels, held.offset);
  std::copy(analogType, analogType + kMaxChannels, held.type);
  for (int p = 0; p < kMaxPlates; ++p) {
    // The plate copy shares the calibration pointer. Clearing the original keeps RemoveAnalog from
    // freeing a matrix that may have to be given back.
    held.plates[p] = plates[p];
    plates[p].calMatrix = nullptr;
    plates[p].calRows = plates[p].calCols = 0;
  }
  held.plateCount = plateCount;
  held.zeroStart = zeroStart;
  held.zeroEnd = zeroEnd;
  held.used = analogUsed;
  held.bits = analogBits;
  held.rate = analogRate;
  held.isSigned = analogSigned;
  held.modified = modified;
  // Must follow the moves above, since it deletes whatever the members still point to. It also
  // sets modified, which is why that flag was saved first.
  RemoveAnalog();
  const bool ok = ReadAnalogFile(path_);
  if (ok) {
    // The descriptions and units of the channels before stay when the file brings none.
    if (!analogDescriptions) MoveOut(held.descriptions, analogDescriptions);
    if (!analogUnits) MoveOut(held.units, analogUnits);
  } else {
    const std::string reason = errorText;
    // Drops what a failed read left behind. RemoveAnalog does not touch descriptions and units, so
    // they are deleted separately before the old pointers overwrite them.
    RemoveAnalog();
    delete analogDescriptions;
    delete analogUnits;
    MoveOut(held.analog, analog);
    MoveOut(held.labels, analogLabels);
    MoveOut(held.descriptions, analogDescriptions);
    MoveOut(held.units, analogUnits);
    MoveOut(held.path, analogPath);
    std::copy(held.scale, held.scale + kMaxChannels, analogScale);
    std::copy(held.gain, held.gain + kMaxChannels, analogGain);
    std::copy(held.offset, held.offset + kMaxChannels, analogOffset);
    std::copy(held.type, held.type + kMaxChannels, analogType);
    for (int p = 0; p < kMaxPlates; ++p) {
      plates[p] = held.plates[p];
      // The plate owns its matrix again; without this the loop at the end would free it.
      held.plates[p].calMatrix = nullptr;
    }
    plateCount = held.plateCount;
    zeroStart = held.zeroStart;
    zeroEnd = held.zeroEnd;
    analogUsed = held.used;
    analogBits = held.bits;
    analogRate = held.rate;
    analogSigned = held.isSigned;
    modified = held.modified;
    SetErrorText(reason.c_str());
  }
  // After a failure these pointers are null and the deletes do nothing; after a success they free
  // the replaced data, except descriptions or units that were handed back.
  delete held.analog;
  delete held.labels;
  delete held.descriptions;
  delete held.units;
  FreeText(held.path);
  for (TForcePlate& plate : held.plates) delete[] plate.calMatrix;
  return ok;
}

// Expects analog to be null on entry, as LoadAnalogFile arranges, because a non-null matrix
// afterwards is the only test of success.
bool TDataFile::ReadAnalogFile(const char* path_) {
  errorText[0] = 0;
  // DetectType overwrites fileType, which must go on describing the trial and not the attached
  // file, so it is restored after the read.
  const int own = fileType;
  DetectType(path_);
  const int type = fileType;
  if (type == kTypeTrt) {
    if (ReadTrt(path_, true, true)) ReadDfnFile(path_, true, 0);
  } else if (type == kTypeText) {
    ReadTextAnalogFile(path_);
  } else if (type == kTypeEmg) {
    ReadEmg(path_);
  } else if (type == kTypeTaf) {
    ReadTaf(path_, false);
  }
  fileType = own;
  if (!analog) {
    NameFileInError(path_, type == kTypeTrt || type == kTypeText || type == kTypeEmg ||
                                   type == kTypeTaf
                               ? "The file holds no analog samples"
                               : "This file type holds no analog data to attach");
    return false;
  }
  if (errorText[0]) NameFileInError(path_, "");
  owned_text::ReplaceText(analogPath, path_);
  return true;
}

// A reader's message comes first, then the system's reason if the file cannot be opened, then the
// fallback. Callers pass an empty fallback only when errorText is set. For "a/walk.c3d" the note
// "bad header\n" becomes "walk.c3d: bad header"; a note that already contains the name gets no
// prefix.
void TDataFile::NameFileInError(const char* path, const char* fallback) {
  // errorText holds the start of the reader's notes when they ran past it: name them all.
  std::string reason = errorText[0] ? ErrorMessage() : fallback;
  if (!errorText[0] && path && access(path, R_OK) != 0)
    reason = std::string("Unable to open the file: ") + strerror(errno);
  for (char& c : reason)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  const std::string name = FileNameOf(path);
  if (name.empty() || reason.find(name) == std::string::npos)
    reason = (name.empty() ? std::string("(no file)") : name) + ": " + reason;
  SetErrorText(reason.c_str());
  loadMessage = reason;
}

// Leaves descriptions, units, scales and rates alone and marks the trial as modified; a caller
// that wants otherwise must see to it itself.
void TDataFile::RemoveAnalog() {
  for (TForcePlate& plate : plates) {
    delete[] plate.calMatrix;
    plate.calMatrix = nullptr;
    plate.calRows = plate.calCols = 0;
  }
  delete analog;
  analog = nullptr;
  FreeText(analogPath);
  delete analogLabels;
  analogLabels = nullptr;
  plateCount = 0;
  modified = true;
}

// Reads points without a check for TRT, so RefusesSave has to pass first, as in Save and SaveAs.
bool TDataFile::WriteFile(const char* target, int type) {
  switch (type) {
    case kTypeC3D:
      return WriteC3D(target, dataFileCompany, dataFileSoftware, dataFileVersion, writeAllGroups);
    case kTypeTrt:  // TRT holds at most 255 point rows
      // Rows count coordinates, not points: at three per point, 85 points make 255 rows and still
      // fit, while 86 make 258 and go to the TRX writer.
      return points->rows <= 255 ? WriteTrtFile(target) : WriteTrxFile(target);
    case kTypeText:
      return WriteTextFile(target);
    case kTypeMat:
      return WriteMatFile(target);
    default:
      return false;
  }
}

// Returns true when the save must stop, with the reason in errorText. A null typeRefusal means the
// type can be written; missing points are reported before an unsuitable type.
bool TDataFile::RefusesSave(const char* target, const char* typeRefusal) {
  // An earlier note (the load's, say) is never this save's reason.
  errorText[0] = 0;
  if (!target) {
    SetErrorText("Unable to save the trial: it has no file name");
    return true;
  }
  const char* reason = !points ? "the trial holds no points" : typeRefusal;
  if (reason) SetErrorText(platform::SaveRefusal(target, reason).c_str());
  return reason != nullptr;
}

bool TDataFile::Save() {
  // A type read but never written (a BVH import, say) must not be overwritten by a table.
  const bool writable = fileType == kTypeTrt || fileType == kTypeText || fileType == kTypeC3D;
  if (RefusesSave(path, writable ? nullptr : "this file type cannot be written, use Save As"))
    return false;
  const bool ok = WriteFile(path, fileType);
  if (ok) modified = false;
  return ok;
}

// Path, fileType and modified stay as they were, so a later Save still goes to the trial's own
// file.
bool TDataFile::SaveAs(const char* target, int type) {
  const bool writable =
      type == kTypeTrt || type == kTypeText || type == kTypeC3D || type == kTypeMat;
  if (RefusesSave(target, writable ? nullptr : "this file type cannot be written")) return false;
  return WriteFile(target, type);
}

void TDataFile::SetPath(const char* text) {
  if (!text) return;
  owned_text::ReplaceText(path, text);
}

// The caller's buffer must have room for 256 characters, here and in the two methods below.
void TDataFile::GetPath(char* out) {
  platform::CopyBounded(out, 256, path ? path : "");
}

void TDataFile::GetFileName(char* out) {
  platform::CopyBounded(out, 256, FileNameOf(path).c_str());
}

// Without a separate analog file the trial's own file name is given.
void TDataFile::GetAnalogFileName(char* out) {
  if (analogPath && *analogPath) {
    platform::CopyBounded(out, 256, FileNameOf(analogPath).c_str());
  } else {
    GetFileName(out);
  }
}
