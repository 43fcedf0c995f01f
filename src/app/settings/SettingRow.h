// One row of the settings table: a key, the type of its value, whether a missing key gets its
// default written when it is read, whether the loader reads it and the saver writes it, and the
// value it is bound to. The loader and the saver walk the same rows, so a key is written in the
// form its reader takes back.
//
// Encodings in the store:
//   Integer  a 32-bit integer; a missing key, a text that is no number or one out of range
//            leaves the value
//   Bool     1 or 0; any non-zero number reads as true
//   Text     the text as it stands
//   Real     "%g" text with "." as decimal point whatever the locale; read through
//            ReadConfigDouble, which records an empty text for a missing key; a missing or
//            non-numeric text leaves the value. Values held as floats are narrowed on reading.
//   Colour   the lower-case colour name when the colour database has exactly that colour, else
//            "rgb(r, g, b)"; any text the toolkit parses as a colour loads (a name, rgb(...),
//            #rrggbb); a missing key or a text that is no colour leaves the colour
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <variant>

class wxConfigBase;

enum class SettingType { Integer, Bool, Text, Real, Colour };

// The value of a row as it moves between the store and its target.
using SettingValue = std::variant<int, bool, wxString, double, wxColour>;

// Which operations touch a row and whether reading records the default.
enum SettingUse : unsigned {
  kLoad = 1,      // read by the loader
  kSave = 2,      // written by the saver
  kRecorded = 4,  // a missing key gets the target's value written when it is read
  kLoadSave = kLoad | kSave,
};

struct SettingRow {
  wxString key;  // absolute with a leading "/", else under the store's current path
  SettingType type;
  unsigned use;
  std::function<SettingValue()> get;
  std::function<void(const SettingValue&)> set;

  bool Loads() const { return use & kLoad; }
  bool Saves() const { return use & kSave; }
  bool Recorded() const { return use & kRecorded; }

  // Rows bound straight to a variable that outlives the table.
  static SettingRow Int(const wxString& key, unsigned use, int& target);
  static SettingRow Bool(const wxString& key, unsigned use, bool& target);
  static SettingRow Text(const wxString& key, unsigned use, wxString& target);
  static SettingRow Real(const wxString& key, unsigned use, double& target);
  static SettingRow Float(const wxString& key, unsigned use, float& target);
  static SettingRow Colour(const wxString& key, unsigned use, wxColour& target);
};

// Reads the row's key into its target when the row loads; nothing happens otherwise.
void LoadSettingRow(wxConfigBase* config, const SettingRow& row);
// Writes the target's value under the row's key when the row saves.
void SaveSettingRow(wxConfigBase* config, const SettingRow& row);

// The text a colour is stored as.
wxString ColourToStoredText(const wxColour& colour);
