// Descriptor files: the small "key:value" text beside a TRT, TRX or text-table file that
// carries what those files lack (rate, invalid value, separator, dimension, labels, events,
// stick structure, attached analog file, plate geometry, model and script names).
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/OwnedText.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextCase.h"

namespace {

// Reads and writes the descriptor beside a data file. Each reader gets its path from
// DfnPathForRead and loads the text whole; ForEachDfnLine then cuts it into DfnLine records for a
// callback that acts on the keys it knows and ignores the others. ReadDfnFile handles the widest
// set of keys and first resets the labels, while the other readers pick out a few. Values go
// straight into the trial's fields, so a later line replaces an earlier one, except that events
// add up. WriteDfnFile writes the keys back in the form the readers expect.
constexpr size_t kMaxDfnLine = 2559;  // a longer line ends the reading of the descriptor

// "#V:C:/a.avi" gives the key "#V", the value "C" and the rest "C:/a.avi". A line with nothing
// between its first two colons has no value, just like a line without a colon.
struct DfnLine {
  std::string key;
  std::string value;  // up to the next colon
  bool hasValue = false;
  std::string rest;  // everything after the first colon
};

bool ReadDfnText(const std::string& dfnPath, std::string& text) {
  return !dfnPath.empty() && platform::ReadWholeFile(dfnPath, text);
}

// Calls apply for each line of a descriptor's text, up to a line that is too long.
void ForEachDfnLine(const std::string& text, const std::function<void(const DfnLine&)>& apply) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines before the long one have already been applied and stay in effect.
    if (line.size() > kMaxDfnLine) break;
    DfnLine parsed;
    const size_t colon = line.find(':');
    // Without a colon the whole line becomes the key, so the "[DFN]" header passes through as a
    // key that nothing matches.
    parsed.key = line.substr(0, colon);
    if (colon != std::string::npos) {
      parsed.rest = line.substr(colon + 1);
      parsed.value = parsed.rest.substr(0, parsed.rest.find(':'));
      parsed.hasValue = !parsed.value.empty();
    }
    apply(parsed);
  }
}

int LenientInt(const std::string& text) {
  // Text without leading digits gives 0, and "12abc" gives 12.
  return int(strtol(text.c_str(), nullptr, 10));
}

double LenientDouble(const std::string& text) {
  return platform::CAtof(text.c_str());
}

// Up to count blank-separated numbers; returns how many parsed.
int ParseNumbers(const std::string& text, double* out, int count) {
  const char* p = text.c_str();
  int n = 0;
  while (n < count) {
    const char* end = nullptr;
    if (!platform::ParseDouble(p, out[n], &end)) break;
    p = end;
    ++n;
  }
  return n;
}

// A plate-line number as an int; values out of the int range are clamped, not converted.
int ToInt(double value) {
  // Written as a negated comparison so that NaN enters this branch too, where it becomes 0.
  // Converting NaN or a number beyond the int range directly is undefined in C++; here 3e9 becomes
  // INT_MAX.
  if (!(value > -2147483648.0)) return value != value ? 0 : INT_MIN;
  return value < 2147483647.0 ? int(value) : INT_MAX;
}

using owned_text::ReplaceText;

// "#n" with n in 1 .. count (exactly as written, no leading zeros); 0 otherwise.
int LabelNumber(const std::string& key, int count) {
  // With a count of 10, "#7" gives 7, while "#07", "#12" and "#7a" give 0.
  if (key.size() < 2 || key[0] != '#' || key[1] == '0') return 0;
  long n = 0;
  for (size_t i = 1; i < key.size(); ++i) {
    if (!isdigit(static_cast<unsigned char>(key[i]))) return 0;
    n = n * 10 + (key[i] - '0');
    // Leaving as soon as n passes count keeps a long run of digits from overflowing n.
    if (n > count) return 0;
  }
  return n >= 1 ? int(n) : 0;
}

// True means that the key was one of the five, even if its value is empty, so that the caller
// looks no further.
bool ApplyScriptKey(TC3DData& trial, const DfnLine& line) {
  char** field = nullptr;
  if (line.key == "#L")
    field = &trial.dfnPreScript;
  else if (line.key == "#B")
    field = &trial.dfnModel;
  else if (line.key == "#J")
    field = &trial.dfnJoint;
  else if (line.key == "#N")
    field = &trial.dfnIn3;
  else if (line.key == "#G")
    field = &trial.dfnPostScript;
  else
    return false;
  ReplaceText(*field, line.value);
  return true;
}

// A plate number of a plate line: 1 .. 64 gives the 0-based plate, anything else -1.
int PlateIndex(double number) {
  // The range is tested on the double, before the conversion, so NaN and huge numbers give -1. A
  // fraction is cut off: 2.7 means plate index 1.
  return (number >= 1 && number <= TC3DData::kMaxPlates) ? int(number) - 1 : -1;
}

void ApplyPlateKey(TC3DData& trial, const DfnLine& line) {
  // Starts as zeros, so that numbers missing at the end of a short line count as 0.
  double v[13] = {};
  if (line.key == "#FP") {
    const int count = LenientInt(line.value);
    trial.plateCount =
        count < 0 ? 0 : (count > TC3DData::kMaxPlates ? TC3DData::kMaxPlates : count);
  } else if (line.key == "#FZ") {
    trial.zeroStart = LenientInt(line.value);
  } else if (line.key == "#FR") {
    trial.zeroEnd = LenientInt(line.value);
  } else if (line.key == "#Fo") {
    const int n = ParseNumbers(line.value, v, 4);
    const int plate = n > 0 ? PlateIndex(v[0]) : -1;
    if (plate < 0) return;
    for (int i = 0; i < 3; ++i) trial.plates[plate].origin[i] = float(v[i + 1]);
  } else if (line.key == "#Fp") {
    const int n = ParseNumbers(line.value, v, 13);
    const int plate = n > 0 ? PlateIndex(v[0]) : -1;
    if (plate < 0) return;
    // The line holds the plate number and then 12 coordinates: a first number of 2 fills the
    // corners of plates[1].
    for (int i = 0; i < 12; ++i) trial.plates[plate].corners[i] = float(v[i + 1]);
  } else if (line.key == "#Fc") {
    const int n = ParseNumbers(line.value, v, 10);
    const int plate = n > 0 ? PlateIndex(v[0]) : -1;
    if (plate < 0) return;
    // After the plate number come the type and eight channel numbers, all parsed as doubles and
    // brought into int range by ToInt.
    trial.plates[plate].type = ToInt(v[1]);
    for (int i = 0; i < 8; ++i) trial.plates[plate].channels[i] = ToInt(v[i + 2]);
  }
}

// "#E" values: label,frame ("Event" without label, frame -1 without comma).
void AddDfnEvent(TDataFile& file, const std::string& value) {
  // "Start,120" adds the label "Start" at frame 120, and ",50" adds "Event" at frame 50. The
  // events list must exist already; both callers create it. With several SYNCHRO events, the last
  // one sets synchroFrame.
  const size_t comma = value.find(',');
  std::string label = value.substr(0, comma);
  if (label.empty()) label = "Event";
  const int frame = comma == std::string::npos ? -1 : LenientInt(value.substr(comma + 1));
  file.events->Add(TLabelItem(frame, label.c_str()));
  if (platform::EqualNoCase(label.c_str(), "SYNCHRO")) file.synchroFrame = frame;
}

// Must name the same keys as ApplyPlateKey: in analog mode a key missing here never gets there.
bool IsPlateKey(const std::string& key) {
  return key == "#FP" || key == "#Fo" || key == "#Fp" || key == "#FZ" || key == "#FR" ||
         key == "#Fc";
}

}  // namespace

std::string TDataFile::DfnPathForRead(const char* path) {
  if (!path) return std::string();
  platform::PathParts parts = platform::SplitPath(path);
  std::string& ext = parts.extension;
  // An extension of three characters ending in a digit keeps that digit: "run.tr1" looks for
  // "run.df1", while "walk.trx" looks for "walk.dfn". The name is matched on disk without regard
  // to case, and the wanted path is returned when nothing matches.
  if (ext.size() == 4 && isdigit(static_cast<unsigned char>(ext[3])))
    ext = std::string(".df") + ext[3];
  else
    ext = ".dfn";
  const std::string wanted = parts.folder + parts.name + ext;
  const std::string found = platform::FindFileNoCase(wanted);
  return found.empty() ? wanted : found;
}

std::string TDataFile::DfnPathForWrite(const char* path) {
  return path ? platform::ReplaceExtension(path, ".dfn") : std::string();
}

bool TDataFile::ReadDfnFile(const char* path, bool analogMode, int channelCount) {
  // Needs the point matrix, whose row count limits the dimension. The labels are reset before the
  // descriptor is opened, so they are back at their defaults even when the result is false for
  // want of a descriptor.
  if (!points) return false;
  if (points->rows < dimension) dimension = points->rows;
  const int channels = analog ? analog->rows : channelCount;
  if (analogMode) {
    delete analogLabels;
    analogLabels = CreateLabelList(channels, "Channel ");
  } else {
    SetDefaultPointLabels(GetPointCount());
  }
  auto apply = [&](const DfnLine& line) {
    const std::string& key = line.key;
    if (key == "#P") {
      // The period is in milliseconds: 20 gives a rate of 50, and so does "#P" without a value. A
      // period of zero or less leaves the rate alone.
      const double period = line.hasValue ? LenientDouble(line.value) : 20.0;
      if (period > 0) (analogMode ? analogRate : pointRate) = float(1000.0 / period);
    } else if (key == "#D") {
      // The separator is stored as a decimal character code, so "#D:9" means a tab.
      if (line.hasValue) separator = char(LenientInt(line.value));
    } else if (key == "#I") {
      dfnFlag = line.hasValue && LenientInt(line.value) != 0;
    } else if (analogMode) {
      // From here on analog mode takes only plate keys and channel labels; the point keys further
      // down are not reached.
      if (IsPlateKey(key)) {
        ApplyPlateKey(*this, line);
      } else if (int n = LabelNumber(key, channels)) {
        if (line.hasValue) SetLabelAt(line.value.c_str(), n - 1, analogLabels);
      }
    } else if (key == "#X") {
      if (line.hasValue) invalidValue = float(LenientDouble(line.value));
    } else if (key == "#R") {
      const int value = LenientInt(line.value);
      // "#R:3" on a matrix of two rows gives a dimension of 2; values outside 1 to 9 are ignored.
      if (value >= 1 && value <= 9) dimension = value < points->rows ? value : points->rows;
    } else if (key == "#S") {
      platform::CopyBounded(structureText, sizeof structureText, line.value.c_str());
    } else if (key == "#E") {
      AddDfnEvent(*this, line.value);
    } else if (key == "#V") {
      // Split from rest, not value, because a path such as "C:/a.avi,1,200" has a colon of its own
      // and value would end at "C".
      std::vector<std::string> parts;
      size_t start = 0;
      for (;;) {
        const size_t comma = line.rest.find(',', start);
        parts.push_back(line.rest.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      std::string file = parts[0];
      // A drive written as "C;" is turned back into "C:".
      if (file.size() > 1 && file[1] == ';') file[1] = ':';
      ReplaceText(linkedFile, file);
      // A number missing from the line leaves its field unchanged.
      if (parts.size() > 1) linkedFirst = LenientInt(parts[1]);
      if (parts.size() > 2) linkedLast = LenientInt(parts[2]);
    } else if (key == "#C") {
      ReplaceText(formatText, line.value);
    } else if (ApplyScriptKey(*this, line)) {
    } else if (int n = LabelNumber(key, GetPointCount())) {
      // The point count is asked for again on each line, since an earlier "#R" may have changed
      // which label numbers are valid.
      if (line.hasValue) SetLabelAt(line.value.c_str(), n - 1, pointLabels);
    }
  };
  std::string text;
  if (!ReadDfnText(DfnPathForRead(path), text)) return false;
  // AddDfnEvent relies on this list, so it has to exist before the lines are applied.
  if (!analogMode && !events) events = new TLabelList;
  ForEachDfnLine(text, apply);
  // "#R" may change the point count after the labels were reset: a trial keeps exactly one
  // label per point.
  if (!analogMode) FitPointLabels();
  return true;
}

bool TDataFile::FindDfnAnalogFile(const char* path, char* analogFile) {
  if (!points) return false;
  if (points->rows < dimension) dimension = points->rows;
  std::string name;
  bool found = false;
  std::string text;
  if (!ReadDfnText(DfnPathForRead(path), text)) return false;
  ForEachDfnLine(text, [&](const DfnLine& line) {
    if (line.key != "#A") return;
    // The last "#A" line wins.
    name = line.value;
    found = true;
  });
  if (!found) return false;
  const std::string wanted = platform::SplitPath(path).folder + name;
  const std::string onDisk = platform::FindFileNoCase(wanted);
  // The name is taken relative to the data file's folder. The caller's buffer must hold 1024
  // characters.
  return platform::CopyBounded(analogFile, 1024, (onDisk.empty() ? wanted : onDisk).c_str());
}

// Takes only the separator and the invalid value and does not need the point matrix, so it can run
// before a table has been read.
void TDataFile::ApplyDfnTableKeys(const char* path, bool analogMode) {
  std::string text;
  if (!ReadDfnText(DfnPathForRead(path), text)) return;
  ForEachDfnLine(text, [&](const DfnLine& line) {
    if (!line.hasValue) return;
    if (line.key == "#D")
      separator = char(LenientInt(line.value));
    else if (line.key == "#X" && !analogMode)
      invalidValue = float(LenientDouble(line.value));
  });
}

bool TDataFile::ReadDfnExtras(const char* path, bool readEvents, bool readStructure,
                              bool readScripts) {
  if (!points) return false;
  if (!events) events = new TLabelList;
  std::string text;
  // A missing descriptor counts as success here, unlike in ReadDfnFile; false means that there are
  // no points.
  if (!ReadDfnText(DfnPathForRead(path), text)) return true;
  ForEachDfnLine(text, [&](const DfnLine& line) {
    if (readEvents && line.key == "#E") {
      AddDfnEvent(*this, line.value);
    } else if (readStructure && line.key == "#S") {
      platform::CopyBounded(structureText, sizeof structureText, line.value.c_str());
    } else if (readScripts) {
      ApplyScriptKey(*this, line);
    }
  });
  return true;
}

bool TDataFile::WriteDfnFile(const char* path) {
  errorText[0] = 0;
  if (!path) {
    SetErrorText("Unable to save the descriptor: the trial has no file name");
    return false;
  }
  const std::string target = DfnPathForWrite(path);
  platform::SafeFileWriter out;
  if (!out.Open(target)) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  auto line = [&](const std::string& text) {
    out.Write(text.data(), text.size());
    // The readers cut at the line feed and drop the carriage return.
    out.Write("\r\n", 2);
  };
  line("[DFN]");
  line("#P:" + platform::FormatC("%g", double(GetPointPeriod())));
  line("#X:" + platform::FormatC("%g", double(invalidValue)));
  line("#D:" + std::to_string(int(separator)));
  line("#R:" + std::to_string(dimension));
  line(std::string("#S:") + structureText);
  if (analog && analogPath) {
    const platform::PathParts parts = platform::SplitPath(analogPath);
    // Written without its folder, because FindDfnAnalogFile puts the data file's folder in front.
    line("#A:" + parts.name + parts.extension);
  }
  line(dfnFlag ? "#I:1" : "#I:0");
  char label[kTextSize];
  const int count = GetNumPoints();
  for (int n = 1; n <= count; ++n) {
    // Cleared each time so that a label left unset does not repeat the previous one.
    label[0] = 0;
    GetPointLabel(label, n - 1);
    line("#" + std::to_string(n) + ":" + label);
  }
  if (extEvents)
    for (int i = 0; i < extEvents->count; ++i) {
      const TLabelItem* item = extEvents->items[i];
      // An event's id is its frame; label and frame stand in the order AddDfnEvent splits them.
      line(std::string("#E:") + item->GetName() + "," + std::to_string(item->id));
    }
  if (linkedFile)
    line(std::string("#V:") + linkedFile + "," + std::to_string(linkedFirst) + "," +
         std::to_string(linkedLast));
  if (formatText && formatText[0]) line(std::string("#C:") + formatText);
  const std::pair<const char*, const char*> scripts[] = {{"#L:", dfnPreScript},
                                                         {"#B:", dfnModel},
                                                         {"#J:", dfnJoint},
                                                         {"#N:", dfnIn3},
                                                         {"#G:", dfnPostScript}};
  for (const auto& [key, text] : scripts) {
    if (!text) continue;
    // Leading backslashes are dropped, so a stored "\gait" is written as "gait".
    const char* p = text;
    while (*p == '\\') ++p;
    line(std::string(key) + p);
  }
  if (!out.Commit()) {
    SetErrorText(out.Error().c_str());
    return false;
  }
  return true;
}
