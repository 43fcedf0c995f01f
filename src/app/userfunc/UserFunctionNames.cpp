// Names on a user-function line: markers (whole, or one coordinate), analog channels, raw rows
// of the point matrix, and the markers and channels a line creates. Texts reaching here are
// upper-cased in their ASCII letters; labels are compared ignoring ASCII case.
#include <wx/translation.h>

#include <algorithm>
#include <cstring>

#include "C3DFile/DataFile.h"
#include "app/userfunc/UserFunctionCalc.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"

namespace {

// A marker label is found by its first 79 bytes (the trial's marker lookup keeps no more), a
// channel label holds at most 255.
constexpr size_t kMaxMarkerName = 79;
constexpr size_t kMaxChannelLabel = 255;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string TrimRight(std::string s) {
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
  return s;
}

size_t LeadingBlanks(const char* text) {
  size_t n = 0;
  while (IsBlank(text[n])) ++n;
  return n;
}

}  // namespace

std::string CUserFunctionCalc::ExtractName(const char* text, bool* isAnalogForm) {
  if (isAnalogForm) *isAnalogForm = false;
  if (!text) return std::string();
  text += LeadingBlanks(text);
  if (platform::CompareNoCaseN(text, "ANALOG(", 7) == 0) {
    if (isAnalogForm) *isAnalogForm = true;
    return text;
  }
  return TrimRight(std::string(text, std::strcspn(text, "+-*/^();")));
}

// The marker named name, by its first 79 bytes. A label past the trial's points (a C3D file may
// carry more labels than points) names no data.
int CUserFunctionCalc::FindMarker(const std::string& name) {
  const int i = trial->FindPoint(platform::CutUtf8(name, kMaxMarkerName).c_str());
  return i < trial->GetPointCount() ? i : -1;
}

int CUserFunctionCalc::ResolvePoint(const char* text, int* length, TUfItemKind* kind) {
  if (!trial) return -1;
  const std::string name = ExtractName(text, nullptr);
  const size_t n = name.size();
  int axis = -1;
  if (n >= 2 && name[n - 2] == '.') {
    const char suffix = platform::ToUpperAscii(name[n - 1]);
    axis = suffix == 'X' ? 0 : suffix == 'Y' ? 1 : suffix == 'Z' ? 2 : -1;
  }
  if (axis >= 0) {
    const std::string marker = name.substr(0, n - 2);
    const int i = FindMarker(marker);
    if (i < 0 || axis >= dimension) return -1;
    *length = int(LeadingBlanks(text) + n);
    *kind = TUfItemKind::kCoordinate;
    return i * dimension + axis;
  }
  const int i = FindMarker(name);
  if (i < 0) return -1;
  *length = int(LeadingBlanks(text) + n);
  *kind = TUfItemKind::kMarker;
  return i * dimension;
}

int CUserFunctionCalc::LookupChannel(const std::string& label) {
  if (!trial) return -1;
  const int count = trial->GetChannelCount();
  char text[TC3DData::kTextSize];
  for (int c = 0; c < count; ++c)
    if (trial->GetChannelLabel(text, c + 1) && platform::EqualNoCase(text, label.c_str())) return c;
  return -1;
}

int CUserFunctionCalc::ResolveChannel(const char* text, int* length) {
  if (!trial || !trial->analog) return -1;
  bool analogForm = false;
  const std::string s = ExtractName(text, &analogForm);
  const size_t lead = LeadingBlanks(text);
  if (analogForm) {
    const size_t close = s.find(')', 7);
    if (close != std::string::npos && close > 7) {
      const std::string label = platform::CutUtf8(s.substr(7, close - 7), kMaxChannelLabel);
      int c = LookupChannel(label);
      if (c < 0) {
        // The form creates its channel wherever it stands, also as an item. The trial keeps
        // at most kMaxChannels channels.
        if (!createMissing) return -1;
        if (trial->GetChannelCount() >= TC3DData::kMaxChannels) return kChannelRefused;
        sink.PushUndo(_("Add Analog Channel"));
        if (!trial->AddChannel(label.c_str())) return kChannelRefused;
        sink.SetModified();
        c = LookupChannel(label);
        if (c < 0) return kChannelRefused;
      }
      *length = int(lead + close + 1);
      return c;
    }
  }
  const int c = LookupChannel(s);
  if (c < 0) return -1;
  *length = int(lead + s.size());
  return c;
}

// "C" and k, 1 <= k <= the point-matrix rows, at the start of text: the largest such k wins
// (C123 with 20 rows is C12, and the 3 is left for the scanner).
int CUserFunctionCalc::ColumnReference(const char* text, int* length) {
  if (!trial || text[0] != 'C' || text[1] < '1' || text[1] > '9') return -1;
  const long long rows = trial->GetPointRowCount();
  long long value = 0;
  int best = -1;
  for (int digits = 1; digits <= 10 && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    value = value * 10 + (text[digits] - '0');
    if (value > rows) break;
    best = int(value);
    *length = 1 + digits;
  }
  return best < 0 ? -1 : best - 1;
}

int CUserFunctionCalc::ResolveName(const char* text, int* length, bool forDestination,
                                   TUfItemKind* kind) {
  *kind = TUfItemKind::kNone;
  if (!trial) return -1;
  *length = 0;
  int r = ResolvePoint(text, length, kind);
  if (r >= 0) {
    pointData = true;
  } else if ((r = ResolveChannel(text, length)) >= 0) {
    analogData = true;
    *kind = TUfItemKind::kChannel;
  } else if (r == kChannelRefused) {
    return -1;  // a channel was asked for: no marker of that name stands in for it
  } else if ((r = ColumnReference(text, length)) >= 0) {
    // A row of the point matrix is point data: it cannot be mixed with channels on a line.
    pointData = true;
    *kind = TUfItemKind::kColumn;
  } else if (createMissing && forDestination) {
    std::string name(text + LeadingBlanks(text));
    name = platform::CutUtf8(TrimRight(name), kMaxMarkerName);
    sink.PushUndo(_("Add Marker"));
    if (trial->AddPoint(name.c_str())) {
      sink.SetModified();
      *length = int(name.size());
      const int i = FindMarker(name);
      r = i < 0 ? -1 : i * dimension;
      if (r >= 0) {
        *kind = TUfItemKind::kMarker;
        pointData = true;
      }
    }
  }
  if (forDestination && r >= 0) destination = r;
  return r;
}
