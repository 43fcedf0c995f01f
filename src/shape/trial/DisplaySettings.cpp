// The display-settings file of a trial: INI text beside the data file with the marker records
// under "Display_Marker" and the stick structure's links under "Display_List". Numbers are
// written "%g" in the C locale, so that a file written under a decimal-comma locale reads
// back anywhere.
#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>

#include "platform/ConfigDouble.h"
#include "platform/ConfigFileSave.h"
#include "platform/Numbers.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

namespace {

wxString Key(const char* name, int marker) {
  return wxString::Format("/Display_Marker/%s%d", name, marker);
}

// A relative path names a file of the working folder (the configuration class would otherwise
// look in the user's home folder).
wxString AbsoluteSettingsPath(const wxString& file) {
  wxFileName path(file);
  path.MakeAbsolute();
  return path.GetFullPath();
}

// The file through the configuration class, never a global file. Values are taken as written:
// a "$" in a link name is not an environment variable.
std::unique_ptr<wxFileConfig> OpenSettings(const wxString& file) {
  auto config = std::make_unique<wxFileConfig>("Varodyn", "Corvenna", AbsoluteSettingsPath(file),
                                               wxString(), wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
  config->SetExpandEnvVars(false);
  return config;
}

void WriteNumber(wxConfigBase* config, const wxString& key, double value) {
  config->Write(key, wxString(platform::FormatC("%g", value)));
}

void WriteFlag(wxConfigBase* config, const wxString& key, bool on) {
  config->Write(key, on ? 1L : 0L);
}

float ReadNumber(wxConfigBase* config, const wxString& key, float current) {
  return float(ReadConfigDouble(config, key, current));
}

// A marker flag keeps the low 8 bits of the integer stored.
bool ReadFlag(wxConfigBase* config, const wxString& key, bool current) {
  long value = current ? 1 : 0;
  config->Read(key, &value, value);
  return (value & 0xFF) != 0;
}

int ReadInteger(wxConfigBase* config, const wxString& key, long current) {
  long value = current;
  config->Read(key, &value, current);
  return int(value);
}

}  // namespace

void shapeC3D::SaveDisplaySettings() {
  if (!displaySettingsPath.empty()) SaveDisplaySettingsTo(displaySettingsPath);
}

bool shapeC3D::SaveDisplaySettingsTo(const wxString& file) {
  // Written through the program's safe writer, never by the configuration class when it goes:
  // a killed or failed save then leaves the old file whole and nothing beside it, and the
  // message names the file and the reason.
  const std::unique_ptr<wxFileConfig> config = OpenSettings(file);
  WriteDisplaySettings(config.get());
  wxString error;
  if (platform::SaveConfigFile(*config, AbsoluteSettingsPath(file), &error)) return true;
  wxLogError("%s", error);
  return false;
}

void shapeC3D::LoadDisplaySettingsFrom(const wxString& file) {
  ReadDisplaySettings(OpenSettings(file).get());
}

void shapeC3D::WriteDisplaySettings(wxConfigBase* config) {
  if (!config) return;
  config->Write("/Display_Marker/Count", long(markerCount));
  const int count = std::min(markerCount, markerRecordCount);
  for (int i = 0; i < count; ++i) {
    const MarkerDisplay& m = markers[i];
    WriteNumber(config, Key("size", i), m.size);
    WriteNumber(config, Key("red", i), m.red);
    WriteNumber(config, Key("green", i), m.green);
    WriteNumber(config, Key("blue", i), m.blue);
    WriteFlag(config, Key("visible", i), m.visible);
    WriteFlag(config, Key("show_name", i), m.showName);
    WriteFlag(config, Key("show_num", i), m.showNumber);
    WriteNumber(config, Key("zoom", i), m.zoom);
    WriteFlag(config, Key("trajectory", i), m.trajectory);
    WriteNumber(config, Key("tajectory_size", i), m.trajectoryWidth);
    config->Write(Key("before", i), long(m.before));
    config->Write(Key("after", i), long(m.after));
  }
  if (structure) structure->WriteDisplayList(config);
}

void shapeC3D::ReadDisplaySettings(wxConfigBase* config) {
  if (!config) return;
  DeleteStructure();
  if (data) invalidValue = data->invalidValue;
  structure = new wxStructure(nullptr, markerCount, invalidValue);
  structure->ReadDisplayList(config);
  if (structure->GetSegmentCount() == 0) DeleteStructure();

  long stored = 0;
  config->Read("/Display_Marker/Count", &stored, 0L);
  const int count = int(std::min<long>(stored, std::min(markerCount, markerRecordCount)));
  for (int i = 0; i < count; ++i) {
    MarkerDisplay& m = markers[i];
    m.size = ReadNumber(config, Key("size", i), m.size);
    m.red = ReadNumber(config, Key("red", i), m.red);
    m.green = ReadNumber(config, Key("green", i), m.green);
    m.blue = ReadNumber(config, Key("blue", i), m.blue);
    m.visible = ReadFlag(config, Key("visible", i), m.visible);
    m.showName = ReadFlag(config, Key("show_name", i), m.showName);
    m.showNumber = ReadFlag(config, Key("show_num", i), m.showNumber);
    m.zoom = ReadNumber(config, Key("zoom", i), m.zoom);
    m.trajectory = ReadFlag(config, Key("trajectory", i), m.trajectory);
    // Read as a whole number: "2.5" is not one, and the width stays (cut to a whole number).
    m.trajectoryWidth =
        float(ReadInteger(config, Key("tajectory_size", i), long(m.trajectoryWidth)));
    m.before = ReadInteger(config, Key("before", i), m.before);
    m.after = ReadInteger(config, Key("after", i), m.after);
  }
  // The new structure draws its markers from the records.
  if (structure) structure->SetMarkerStyles(markers);
}
