// Loading a trial into the scene object, importing analog data as a trial, rebuilding the
// object from its trial, and resetting the stick structure from a marker-set file.
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Text8.h"
#include "platform/TempFolder.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"
#include "shape/trial/TrialBounds.h"

namespace {

constexpr const char* kSource = "shape/shape_c3d";

// The reader's message as the window shows it. It may quote bytes of the file that are not
// UTF-8 (a damaged number, a label of an old program): those are shown as octal escapes, the
// rest as UTF-8, so the reason never turns into an empty text.
wxString ReaderMessage(const char* text) {
  return wxString(text ? text : "", wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_OCTAL));
}

// The name without folder and extension.
wxString BaseName(const wxString& file) {
  return wxFileName(file).GetName();
}

// The scene's rotation for the trial's POINT:Y_SCREEN text; false for a text that asks none.
bool ScreenRotation(const char* yScreen, double angles[3], int* axis) {
  const wxString text = platform::ToWx(yScreen ? yScreen : "").Lower();
  angles[0] = angles[1] = angles[2] = 0;
  if (text == "+y" || text == "-y") {
    angles[0] = (text[0] == '+' ? 1 : -1) * M_PI / 2;
    *axis = 1;
  } else if (text == "+x" || text == "-x") {
    angles[1] = (text[0] == '+' ? 1 : -1) * M_PI / 2;
    *axis = 0;
  } else {
    *axis = 2;
    return false;
  }
  return true;
}

}  // namespace

bool shapeC3D::Load(const wxString& file) {
  Clear();
  data = new TDataFile(nullptr, true, true, CurrentTrialSettings().bvhScale);
  if (!data->Load(platform::FromWx(file).c_str(), kTypeDetect, true)) data->fileType = kTypeText;
  loadMessage = ReaderMessage(data->ErrorMessage().c_str());
  if (!data->HasPoints()) {
    Clear();
    return false;
  }
  loading = true;
  modified = false;
  fileName = file;
  unitScale = TrialUnitScale();
  LoadDataFile(file);
  loading = true;
  modified = false;
  TrialSceneBounds(data, invalidValue, unitScale, dataBounds);
  double angles[3];
  if (ScreenRotation(data->yScreen, angles, &verticalAxis))
    SetRotation(angles[0], angles[1], angles[2]);
  loaded = true;
  loading = false;
  return true;
}

void shapeC3D::LoadDataFile(const wxString& file) {
  if (!data || !data->HasPoints()) return;
  loading = true;
  name = BaseName(file);
  TakeTrialCounts();
  unitScale = TrialUnitScale();
  SetFirstFrame(0);
  SetLastFrame(frameCount - 1);
  Rebuild(true);
  loading = false;
}

bool shapeC3D::Import(const wxString& file) {
  Clear();
  const std::string path = platform::FromWx(file);
  data = new TDataFile(0, 0, 0, 0, 0, 1);
  const bool analogRead = data->LoadAnalogFile(path.c_str());
  loadMessage = ReaderMessage(data->ErrorMessage().c_str());
  if (!analogRead) {
    LogImportError(file);
    return false;
  }
  loading = true;
  modified = false;
  if (data->analog) {
    // The samples become the frames of a one-point trial played at the analog rate.
    const int samples = data->analog->GetCols();
    const float analogRate = data->GetAnalogRate();
    delete data;
    data = new TDataFile(1, samples, analogRate, 0, 0, 3);
    if (data->LoadAnalogFile(path.c_str()) && data->HasPoints()) {
      fileName = file;
      name = BaseName(file);
      TakeTrialCounts();
      unitScale = TrialUnitScale();
      TrialSceneBounds(data, invalidValue, unitScale, dataBounds);
      SetFirstFrame(0);
      SetLastFrame(frameCount - 1);
      Rebuild(true);
      modified = false;
      loaded = true;
    } else {
      LogImportError(file);  // the file changed between the two reads
    }
  }
  if (!loaded) Clear();
  loading = false;
  return loaded;
}

void shapeC3D::LogImportError(const wxString& file) {
  wxLogger(wxLOG_Error, kSource, __LINE__, "shapeC3D::Import", wxLOG_COMPONENT)
      .Log("%s", _("Unable to load analog data : ") + file);
  Clear();
}

void shapeC3D::TakeTrialCounts() {
  frameCount = data->GetFrameCount();
  rate = data->GetPointRate();
  // A trial without a rate has no time: its frames all stand at 0 s.
  period = rate > 0 ? 1.0 / rate : 0.0;
  duration = frameCount * period;
  invalidValue = data->invalidValue;
  markerCount = data->GetNumPoints();
  plateCount = data->GetPlateCount();
}

double shapeC3D::TrialUnitScale() {
  // The unit of the trial's points: a one-item POINT:UNITS list answers for every point. (The
  // trial's scale for "no point" is always that of millimetres, which would draw a trial
  // recorded in metres a thousand times too small.)
  if (!data) return 1000.0;
  return data->GetUnitScale(data->GetNumPoints() > 0 ? 0 : -1);
}

wxString shapeC3D::SettingsPathOfTrial() {
  if (!data || !data->path || !data->path[0]) return wxString();
  wxFileName settings(platform::ToWx(data->path));
  // A relative trial path names a file of the working folder, not of the user's home folder
  // (where the configuration class would put a relative settings file).
  settings.MakeAbsolute();
  settings.SetExt("dlp");
  return settings.GetFullPath();
}

void shapeC3D::Rebuild(bool full) {
  if (!data) return;
  ForgetPaths();
  // The settings of the moment are read back only when they reached their file: an empty or
  // half-written one (a full disk) would take the trial's links away.
  wxString temporary;
  bool kept = false;
  if (!loading) {
    temporary = platform::MakeProgramTempFile("vd");
    kept = !temporary.empty() && SaveDisplaySettingsTo(temporary);
  }
  TakeTrialCounts();
  // A rate that is no number (a damaged header) is said to be unknown, as the data tree says.
  const wxString rateText = std::isfinite(rate) ? wxString::Format(_("rate %.0f (fps)"), rate)
                                                : wxString(_("rate unknown"));
  // Without a rate the frames have no time: the duration is unknown, not 0.
  const wxString durationText = period > 0 ? wxString::Format("%.3f", duration) : wxString("?");
  info = wxString::Format(_("Markers : %d - Frames : %d - duration :%s (s) - %s"), markerCount,
                          frameCount, durationText, rateText);
  if (data->lastFrame >= frameCount) SetLastFrame(frameCount - 1);
  if (data->firstFrame >= data->lastFrame) SetFirstFrame(0);
  cutLength = frameCount;

  if (full) {
    followMarker = -1;
    followFrozen = false;
    ResetMarkerRecords();
    DeleteStructure();
    if (markerCount > 0) {
      structure = new wxStructure(data->structureText, markerCount, invalidValue);
      data->LoadStructure(structure);
    }
    invalidValue = data->invalidValue;
    displaySettingsPath = SettingsPathOfTrial();
    StyleMarkersFromStructure();
    if (!displaySettingsPath.empty() && wxFileExists(displaySettingsPath))
      LoadDisplaySettingsFrom(displaySettingsPath);
    if (CurrentTrialSettings().modelAutoLoad && !modelUndoPushed) check_model();
  } else {
    FitMarkerRecords();
  }

  if (kept) LoadDisplaySettingsFrom(temporary);
  if (!temporary.empty() && wxFileExists(temporary)) wxRemoveFile(temporary);
  if (structure) structure->SetMarkerStyles(markers);
  // A structure made again here (an undo keeps the model) draws its links as the model wants.
  SetModelLinks(model != nullptr);
}

void shapeC3D::ResetMarkerRecords() {
  delete[] markers;
  markers = nullptr;
  markerRecordCount = 0;
  if (markerCount <= 0) return;
  markers = new MarkerDisplay[markerCount];
  markerRecordCount = markerCount;
  char label[TC3DData::kTextSize];
  for (int i = 0; i < markerCount; ++i) {
    label[0] = 0;
    data->GetPointLabel(label, i);
    markers[i].name = platform::ToWx(label);
  }
}

void shapeC3D::FitMarkerRecords() {
  // A trial that gained or lost points since its last full rebuild: the records follow the
  // count, so that nothing reads past them; those kept stay as they were.
  if (markerRecordCount == markerCount) return;
  MarkerDisplay* fitted = markerCount > 0 ? new MarkerDisplay[markerCount] : nullptr;
  const int kept = std::min(markerCount, markerRecordCount);
  std::copy(markers, markers + kept, fitted);
  char label[TC3DData::kTextSize];
  for (int i = kept; i < markerCount; ++i) {
    label[0] = 0;
    data->GetPointLabel(label, i);
    fitted[i].name = platform::ToWx(label);
  }
  delete[] markers;
  markers = fitted;
  markerRecordCount = std::max(markerCount, 0);
}

void shapeC3D::StyleMarkersFromStructure() {
  const char* definition = structure ? structure->GetDefinition() : nullptr;
  if (!definition || !definition[0]) {
    DeleteStructure();
    showOtherMarkers = true;
    for (int i = 0; i < markerRecordCount; ++i) {
      markers[i].red = 0;
      markers[i].green = 1;
      markers[i].blue = 1;
    }
    return;
  }
  structure->SetInvalidValue(invalidValue);
  showOtherMarkers = false;
  if (structure->HasPointStyles()) {
    for (int i = 0; i < markerRecordCount; ++i) {
      int rgb[3];
      float size = 0;
      if (!structure->GetPointStyle(i + 1, rgb, &size)) continue;
      markers[i].size = size > 0.1f ? size / 1000 : size;  // above 0.1: millimetres
      markers[i].red = rgb[0] / 255.0f;
      markers[i].green = rgb[1] / 255.0f;
      markers[i].blue = rgb[2] / 255.0f;
    }
  } else {
    for (int i = 0; i < markerRecordCount; ++i) {
      if (structure->HasPoint(i + 1)) continue;
      markers[i].size = 0.012f;
      markers[i].red = 0;
      markers[i].green = 1;
      markers[i].blue = 0;
    }
  }
}

bool shapeC3D::ResetStructure(const wxString& file) {
  if (!data || !wxFileExists(file) || markerCount == 0) return false;
  const wxString said = _("Reset structure  : ") + file + "\n";
  fputs(said.utf8_str(), stdout);
  followMarker = -1;
  followFrozen = false;
  ResetMarkerRecords();
  DeleteStructure();
  structure = new wxStructure(data->structureText, markerCount, invalidValue);
  const std::string path = platform::FromWx(file);
  const wxString extension = wxFileName(file).GetExt();
  bool read = false;
  if (extension == "vsk")
    read = data->ReadVskFile(path.c_str(), structure);
  else if (extension == "mkr")
    read = data->ReadMkrFile(path.c_str(), nullptr, structure);
  // Reading a set may relabel and reorder the points: the records take the names they have now.
  char label[TC3DData::kTextSize];
  for (int i = 0; i < markerRecordCount; ++i) {
    label[0] = 0;
    data->GetPointLabel(label, i);
    markers[i].name = platform::ToWx(label);
  }
  if (!read) {
    DeleteStructure();
    if (wxLog::IsLevelEnabled(wxLOG_Warning, wxLOG_COMPONENT)) {
      wxLogger warn(wxLOG_Warning, kSource, __LINE__, "shapeC3D::ResetStructure", wxLOG_COMPONENT);
      warn.Log("%s", _("Error : ") + platform::ToWx(data->GetErrorText()));
      warn.Log("%s", _("Error loading marker file : ") + file);
    }
  }
  StyleMarkersFromStructure();
  if (structure) structure->SetMarkerStyles(markers);
  return true;
}
