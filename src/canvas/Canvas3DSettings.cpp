// The look of the canvas under "/3DCanvas": modes, render size, orientation, lights, background
// and ground plane. Keys are absolute and written and read in one order; numbers are text in the
// C locale (ReadConfigDouble/WriteConfigDouble). The light w and colour alpha components are not
// stored.
#include <wx/confbase.h>

#include <climits>

#include "canvas/Canvas3D.h"
#include "platform/ConfigDouble.h"

namespace {

const char* const kRoot = "/3DCanvas/";

wxString Key(const char* name) {
  return wxString(kRoot) + name;
}

wxString Key(const char* name, int index) {
  return wxString(kRoot) + wxString::Format(name, index);
}

wxString LightKey(int light, const char* part, int component) {
  return wxString(kRoot) + wxString::Format("light_%d_", light) + part +
         wxString::Format("%d", component);
}

// The integer stored under key, kept only when it fits an int. With a default the configuration
// may record it (wx records the default of a missing key when it records defaults).
void ReadInt(wxConfigBase* config, const wxString& key, int* value, bool withDefault) {
  long stored = *value;
  const bool found = withDefault ? config->Read(key, &stored, static_cast<long>(*value))
                                 : config->Read(key, &stored);
  if (found && stored >= INT_MIN && stored <= INT_MAX) *value = static_cast<int>(stored);
}

void ReadSwitch(wxConfigBase* config, const wxString& key, bool* value) {
  long stored = *value ? 1 : 0;
  config->Read(key, &stored, stored);
  *value = stored != 0;
}

void ReadFloat(wxConfigBase* config, const wxString& key, float* value) {
  *value = static_cast<float>(ReadConfigDouble(config, key, *value));
}

}  // namespace

void my3DCanvas::SaveSettings(wxConfigBase* config) {
  if (!config) return;
  config->Write(Key("smooth"), modeFlags.smooth);
  config->Write(Key("wire"), modeFlags.wireframe);
  config->Write(Key("render_w"), static_cast<long>(renderWidth));
  config->Write(Key("render_h"), static_cast<long>(renderHeight));
  config->Write(Key("orientation"), static_cast<long>(orientation));
  for (int light = 0; light < 2; ++light) {
    for (int i = 0; i < 3; ++i)
      WriteConfigDouble(config, LightKey(light, "position_", i), lights[light].position[i]);
    for (int i = 0; i < 3; ++i)
      WriteConfigDouble(config, LightKey(light, "color_", i), lights[light].diffuse[i]);
  }
  for (int i = 0; i < 3; ++i)
    WriteConfigDouble(config, Key("background_color_%d", i), backgroundColour[i]);
  for (int i = 0; i < 3; ++i) WriteConfigDouble(config, Key("plane_color_%d", i), plane.colour[i]);
  for (int i = 0; i < 3; ++i)
    WriteConfigDouble(config, Key("plane_position_%d", i), plane.position[i]);
  WriteConfigDouble(config, Key("plane_size"), plane.size);
  config->Write(Key("plane_type"), static_cast<long>(plane.type));
  config->Write(Key("plane_grid"), static_cast<long>(plane.divisions));
  config->Write(Key("plane_visble"), plane.visible ? 1L : 0L);  // the stored key is spelled so
  config->Write(Key("plane_show_axis"), plane.showAxis ? 1L : 0L);
  config->Write(Key("plane_auto_calc"), plane.autoCalc ? 1L : 0L);
  WriteConfigDouble(config, Key("plane_axis_size"), plane.axisSize);
}

void my3DCanvas::LoadSettings(wxConfigBase* config) {
  if (!config) return;
  config->Read(Key("smooth"), &modeFlags.smooth);
  config->Read(Key("wire"), &modeFlags.wireframe);
  ReadInt(config, Key("render_w"), &renderWidth, false);
  ReadInt(config, Key("render_h"), &renderHeight, true);
  ReadInt(config, Key("orientation"), &orientation, false);
  for (int light = 0; light < 2; ++light) {
    for (int i = 0; i < 3; ++i)
      ReadFloat(config, LightKey(light, "position_", i), &lights[light].position[i]);
    for (int i = 0; i < 3; ++i)
      ReadFloat(config, LightKey(light, "color_", i), &lights[light].diffuse[i]);
  }
  for (int i = 0; i < 3; ++i)
    ReadFloat(config, Key("background_color_%d", i), &backgroundColour[i]);
  for (int i = 0; i < 3; ++i) ReadFloat(config, Key("plane_color_%d", i), &plane.colour[i]);
  for (int i = 0; i < 3; ++i) ReadFloat(config, Key("plane_position_%d", i), &plane.position[i]);
  ReadFloat(config, Key("plane_size"), &plane.size);
  ReadInt(config, Key("plane_type"), &plane.type, true);
  ReadInt(config, Key("plane_grid"), &plane.divisions, true);
  ReadSwitch(config, Key("plane_visble"), &plane.visible);
  ReadSwitch(config, Key("plane_show_axis"), &plane.showAxis);
  ReadSwitch(config, Key("plane_auto_calc"), &plane.autoCalc);
  ReadFloat(config, Key("plane_axis_size"), &plane.axisSize);
  if (plane.size <= 0) plane.size = 1;
}
