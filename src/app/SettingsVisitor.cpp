/*
 * Moves single settings between the configuration and the variables bound to them, SettingsReader
 * inwards and SettingsWriter outwards. Both use the configuration pointer given at construction,
 * which they do not own. Fractional numbers go through the ConfigDouble helpers, and colours
 * travel as text.
 */
#include "app/SettingsVisitor.h"

#include <wx/confbase.h>

#include "platform/ConfigDouble.h"

void SettingsReader::Int(const wxString& key, int& value) {
  int stored = 0;
  // Read into a local first, so the caller's value changes only when the read succeeds.
  if (m_config->Read(key, &stored)) value = stored;
}

void SettingsReader::IntDef(const wxString& key, int& value) {
  value = static_cast<int>(m_config->ReadLong(key, value));
}

void SettingsReader::IntDef(const wxString& key, bool& value) {
  // Any non-zero number counts as true, so a stored 2 reads as true and is written back later as
  // 1.
  value = m_config->ReadLong(key, value ? 1 : 0) != 0;
}

void SettingsReader::Bool(const wxString& key, bool& value) {
  bool stored = false;
  if (m_config->Read(key, &stored)) value = stored;
}

void SettingsReader::BoolDef(const wxString& key, bool& value) {
  value = m_config->ReadBool(key, value);
}

void SettingsReader::Text(const wxString& key, wxString& value) {
  wxString stored;
  if (m_config->Read(key, &stored)) value = stored;
}

void SettingsReader::TextDef(const wxString& key, wxString& value) {
  value = m_config->Read(key, value);
}

void SettingsReader::Double(const wxString& key, double& value) {
  value = ReadConfigDouble(m_config, key, value);
}

void SettingsReader::Float(const wxString& key, float& value) {
  value = static_cast<float>(ReadConfigDouble(m_config, key, value));
}

void SettingsReader::Colour(const wxString& key, wxColour& value) {
  // Starts from the current colour's own text, so a missing key parses back to the same colour.
  wxString text = value.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
  Text(key, text);
  wxColour stored;
  // Set fails on text that names no colour, and the old colour then stays.
  if (stored.Set(text)) value = stored;
}

void SettingsWriter::Int(const wxString& key, int& value) {
  m_config->Write(key, static_cast<long>(value));
}

void SettingsWriter::IntDef(const wxString& key, bool& value) {
  m_config->Write(key, value ? 1L : 0L);
}

void SettingsWriter::Bool(const wxString& key, bool& value) {
  m_config->Write(key, value);
}

void SettingsWriter::Text(const wxString& key, wxString& value) {
  m_config->Write(key, value);
}

void SettingsWriter::Double(const wxString& key, double& value) {
  WriteConfigDouble(m_config, key, value);
}

void SettingsWriter::Float(const wxString& key, float& value) {
  WriteConfigDouble(m_config, key, value);
}

void SettingsWriter::Colour(const wxString& key, wxColour& value) {
  // Uses the same format flags as the reader's starting text, in a form wxColour::Set can parse.
  m_config->Write(key, value.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX));
}
