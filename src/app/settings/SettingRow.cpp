/*
 * Moves settings between a wxConfigBase store and program variables. The factories build rows
 * whose get and set closures hold a reference to the variable, with the value travelling as a
 * SettingValue. LoadSettingRow and SaveSettingRow switch on the row's type, and std::get relies on
 * that type matching the alternative the closures use, so a new type needs a case in both.
 */
#include "app/settings/SettingRow.h"

#include <wx/confbase.h>

#include <climits>

#include "platform/ConfigDouble.h"

namespace {

// The stored integer; with recording on, a missing key gets fallback written back.
bool ReadLong(wxConfigBase* config, const SettingRow& row, long fallback, long& stored) {
  // Read returns false for a missing key even when it writes the fallback, so the caller then
  // leaves the target alone; it holds that same value already.
  if (row.Recorded()) return config->Read(row.key, &stored, fallback);
  return config->Read(row.key, &stored);
}

// A row bound to target, whose value moves as Stored (a float as a double, narrowed back).
template <typename Stored, typename Target>
SettingRow Bound(const wxString& key, SettingType type, unsigned use, Target& target) {
  // Stored(target) picks the variant's alternative, which matters for a float because SettingValue
  // has none. std::get<Stored> throws if set is given another alternative.
  return {key, type, use, [&target] { return SettingValue(Stored(target)); },
          [&target](const SettingValue& v) { target = static_cast<Target>(std::get<Stored>(v)); }};
}

}  // namespace

SettingRow SettingRow::Int(const wxString& key, unsigned use, int& target) {
  return Bound<int>(key, SettingType::Integer, use, target);
}

SettingRow SettingRow::Bool(const wxString& key, unsigned use, bool& target) {
  return Bound<bool>(key, SettingType::Bool, use, target);
}

SettingRow SettingRow::Text(const wxString& key, unsigned use, wxString& target) {
  return Bound<wxString>(key, SettingType::Text, use, target);
}

SettingRow SettingRow::Real(const wxString& key, unsigned use, double& target) {
  return Bound<double>(key, SettingType::Real, use, target);
}

SettingRow SettingRow::Float(const wxString& key, unsigned use, float& target) {
  return Bound<double>(key, SettingType::Real, use, target);
}

SettingRow SettingRow::Colour(const wxString& key, unsigned use, wxColour& target) {
  return Bound<wxColour>(key, SettingType::Colour, use, target);
}

wxString ColourToStoredText(const wxColour& colour) {
  return colour.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
}

void LoadSettingRow(wxConfigBase* config, const SettingRow& row) {
  if (!row.Loads()) return;
  const SettingValue current = row.get();
  switch (row.type) {
    case SettingType::Integer: {
      long stored = 0;
      const int value = std::get<int>(current);
      // Where long has 64 bits, a stored 3000000000 reads well but does not fit an int; the range
      // test keeps it from being narrowed to another number.
      if (ReadLong(config, row, value, stored) && stored >= INT_MIN && stored <= INT_MAX)
        row.set(static_cast<int>(stored));
      break;
    }
    case SettingType::Bool: {
      long stored = 0;
      if (ReadLong(config, row, std::get<bool>(current) ? 1 : 0, stored)) row.set(stored != 0);
      break;
    }
    case SettingType::Text: {
      wxString stored;
      const bool found = row.Recorded()
                             ? config->Read(row.key, &stored, std::get<wxString>(current))
                             : config->Read(row.key, &stored);
      if (found) row.set(stored);
      break;
    }
    case SettingType::Real:
      // Set without a test, because the current value is the fallback. A float survives the trip
      // through double unchanged.
      row.set(ReadConfigDouble(config, row.key, std::get<double>(current)));
      break;
    case SettingType::Colour: {
      wxString stored;
      wxColour colour;
      // Parsing goes into a local colour, so a failure leaves the target as it was. The recorded
      // flag plays no part here.
      if (config->Read(row.key, &stored) && colour.Set(stored)) row.set(colour);
      break;
    }
  }
}

void SaveSettingRow(wxConfigBase* config, const SettingRow& row) {
  if (!row.Saves()) return;
  const SettingValue value = row.get();
  switch (row.type) {
    case SettingType::Integer:
      config->Write(row.key, static_cast<long>(std::get<int>(value)));
      break;
    case SettingType::Bool:
      config->Write(row.key, std::get<bool>(value) ? 1L : 0L);
      break;
    case SettingType::Text:
      config->Write(row.key, std::get<wxString>(value));
      break;
    case SettingType::Real:
      WriteConfigDouble(config, row.key, std::get<double>(value));
      break;
    case SettingType::Colour:
      config->Write(row.key, ColourToStoredText(std::get<wxColour>(value)));
      break;
  }
}
