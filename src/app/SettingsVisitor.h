// One list of the frame's settings serves both directions: the loader and the saver walk the same
// keys, each bound to the member or option it feeds, through a visitor that reads or writes.
//
// Kinds of read (the saver writes every kind back in a form its read takes):
//   Int      read into the value; a missing or unreadable key leaves it and writes nothing
//   IntDef   read with the value as default, which a missing key gets written back
//   Bool     the toolkit's boolean; a missing key leaves the value and writes nothing
//   BoolDef  the toolkit's boolean with the value as default, written back when missing
//   Text     a missing key leaves the value and writes nothing
//   TextDef  read with the value as default, written back when missing
//   Double   "." as decimal separator whatever the locale; an empty text is written back for a
//            missing key; a missing or non-numeric text leaves the value
//   Colour   the colour's name or rgb(r, g, b) text; a text that is no colour leaves it
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class wxConfigBase;

class SettingsVisitor {
 public:
  virtual ~SettingsVisitor() = default;
  virtual void Int(const wxString& key, int& value) = 0;
  virtual void IntDef(const wxString& key, int& value) = 0;
  // An integer key that feeds a flag: value != 0.
  virtual void IntDef(const wxString& key, bool& value) = 0;
  virtual void Bool(const wxString& key, bool& value) = 0;
  virtual void BoolDef(const wxString& key, bool& value) = 0;
  virtual void Text(const wxString& key, wxString& value) = 0;
  virtual void TextDef(const wxString& key, wxString& value) = 0;
  virtual void Double(const wxString& key, double& value) = 0;
  // A double kept as a 32-bit float.
  virtual void Float(const wxString& key, float& value) = 0;
  virtual void Colour(const wxString& key, wxColour& value) = 0;
};

class SettingsReader : public SettingsVisitor {
 public:
  explicit SettingsReader(wxConfigBase* config) : m_config(config) {}
  void Int(const wxString& key, int& value) override;
  void IntDef(const wxString& key, int& value) override;
  void IntDef(const wxString& key, bool& value) override;
  void Bool(const wxString& key, bool& value) override;
  void BoolDef(const wxString& key, bool& value) override;
  void Text(const wxString& key, wxString& value) override;
  void TextDef(const wxString& key, wxString& value) override;
  void Double(const wxString& key, double& value) override;
  void Float(const wxString& key, float& value) override;
  void Colour(const wxString& key, wxColour& value) override;

 private:
  wxConfigBase* m_config;
};

class SettingsWriter : public SettingsVisitor {
 public:
  explicit SettingsWriter(wxConfigBase* config) : m_config(config) {}
  void Int(const wxString& key, int& value) override;
  void IntDef(const wxString& key, int& value) override { Int(key, value); }
  void IntDef(const wxString& key, bool& value) override;
  void Bool(const wxString& key, bool& value) override;
  void BoolDef(const wxString& key, bool& value) override { Bool(key, value); }
  void Text(const wxString& key, wxString& value) override;
  void TextDef(const wxString& key, wxString& value) override { Text(key, value); }
  void Double(const wxString& key, double& value) override;
  void Float(const wxString& key, float& value) override;
  void Colour(const wxString& key, wxColour& value) override;

 private:
  wxConfigBase* m_config;
};
