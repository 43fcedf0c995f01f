// Body-model files (.kv4, and the older .kv3 read by the same code): INI text through
// wxFileConfig. The writer builds the whole text in memory and replaces the file only when it is
// complete; the readers take each key with its own default. Names resolve against the model's
// folder: nothing here changes the working directory.
#include <sys/stat.h>
#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <memory>
#include <sstream>

#include "C3DFile/DataFile.h"
#include "model/gl/C3DModel.h"
#include "platform/ConfigDouble.h"
#include "platform/ConfigString.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "shape/ShapeVP.h"

namespace {

constexpr int kLabelSize = 256;
// The Hanavan computation reads 41 measurements; a table holds at most this many.
constexpr int kHanavanMinimum = 41;
constexpr int kHanavanMaximum = 84;

// A configuration over the model file alone. Old files written on Windows in their code page
// read through wxConvAuto's fallback; values are taken as written ("$" is not expanded).
std::unique_ptr<wxFileConfig> OpenModelFile(const wxString& path) {
  // The configuration reads the whole stream when it is built, so the file can close on return.
  // With no file name tied to it, nothing is written back to the model file.
  wxFFileInputStream in(path);
  if (!in.IsOk()) return nullptr;
  auto config = std::make_unique<wxFileConfig>(in, wxConvAuto(wxFONTENCODING_CP1252));
  config->SetExpandEnvVars(false);
  return config;
}

// Reals as printf "%g" in the C locale: six significant digits, "." always.
wxString Real(double value) {
  // The stream gets its own locale because the global one may use a decimal comma. 70.123456 is
  // written as 70.1235, so a value saved and read again can differ slightly from the one in
  // memory.
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return wxString(text.str());
}

void WriteReal(wxConfigBase& config, const wxString& key, double value) {
  config.Write(key, Real(value));
}
// Flags are stored as 1 or 0, the form ReadFlag takes back.
void WriteFlag(wxConfigBase& config, const wxString& key, bool value) {
  config.Write(key, static_cast<long>(value ? 1 : 0));
}

long ReadLong(wxConfigBase& config, const wxString& key, long defaultValue) {
  return config.Read(key, defaultValue);
}
// A non-zero number counts as set; an absent key gives back current.
bool ReadFlag(wxConfigBase& config, const wxString& key, bool current) {
  return config.Read(key, static_cast<long>(current)) != 0;
}
int ReadInt(wxConfigBase& config, const wxString& key, int defaultValue) {
  const long value = config.Read(key, static_cast<long>(defaultValue));
  // A long may be wider than an int: 5000000000 then becomes 2147483647 instead of wrapping round
  // to an unrelated number.
  return static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

std::string Utf8(const wxString& text) {
  return platform::FromWx(text);
}

// Label of a 0-based trial point; empty outside the trial.
std::string PointLabel(TDataFile* trial, int point) {
  // The range test lets LoadJointModel ask with -1, or with a position saved for a trial that had
  // more markers.
  char label[kLabelSize] = "";
  if (trial && point >= 0 && point < trial->GetPointCount()) trial->GetPointLabel(label, point);
  return label;
}

wxString SegmentGroup(int i) {
  return wxString::Format("/Segment%d/", i);
}

}  // namespace

// --- Writing ---------------------------------------------------------------------------------

bool C3DModel::SaveModel(const wxString& fileName) {
  SaveError.clear();
  // The name given here stays in FileName even when the save fails later, so a following call with
  // an empty name goes to the same file.
  if (!fileName.empty()) FileName = fileName;
  if (FileName.empty()) {
    SaveError = _("the model has no file name");
    return false;
  }
  wxFileName target(FileName);
  // Made absolute once, so the model and the meshes copied beside it go to one folder.
  target.MakeAbsolute();
  const wxString folder = target.GetPath();

  // An empty input gives a configuration with no file behind it; the keys gather in memory until
  // Save below.
  wxStringInputStream nothing(wxString{});
  wxFileConfig config(nothing);
  config.SetExpandEnvVars(false);
  wxFileConfig* c = &config;

  const wxString p = "/Parameters/";
  // Links has to agree with the number of segment groups below, because the reader takes its loop
  // length from it.
  c->Write(p + "Links", static_cast<long>(SegmentCount));
  WriteFlag(config, p + "checkmarker", checkmarker);
  WriteReal(config, p + "TotalMass", TotalMass);
  WriteReal(config, p + "FZseuil", FZseuil);
  WriteReal(config, p + "Divide", Divide);
  WriteFlag(config, p + "IsRadius", IsRadius);
  WriteFlag(config, p + "IsLabel", IsLabel);
  c->Write(p + "Type", static_cast<long>(Type));
  WriteReal(config, p + "Coupure", Coupure);
  c->Write(p + "FirstFrame", static_cast<long>(FirstFrame));
  c->Write(p + "LastFrame", static_cast<long>(LastFrame));
  c->Write(p + "AngleType", static_cast<long>(AngleType));
  WriteFlag(config, p + "Degre", Degre);
  WriteFlag(config, p + "AutoScale", AutoScale);
  WriteFlag(config, p + "checkcom", checkcom);
  WriteFlag(config, p + "checkcontact", checkcontact);
  WriteReal(config, p + "contactdistance", contactdistance);

  for (int i = 0; i < SegmentCount; ++i) {
    const TModelBody& b = *Bodies[i];
    const wxString g = SegmentGroup(i);
    c->Write(g + "Name", platform::ToWx(b.Name));
    c->Write(g + "P1", static_cast<long>(b.P1));
    c->Write(g + "P2", static_cast<long>(b.P2));
    c->Write(g + "P3", static_cast<long>(b.P3));
    // These key names are the ones LoadSegmentModel asks for: a key renamed on one side alone
    // would silently read as its default.
    const std::pair<const char*, double> reals[] = {{"Mass", b.Mass},
                                                    {"CG", b.CG},
                                                    {"Ixx", b.Ixx},
                                                    {"Iyy", b.Iyy},
                                                    {"Izz", b.Izz},
                                                    {"R1", b.R1},
                                                    {"R2", b.R2},
                                                    {"Long", b.Long},
                                                    {"AddMass", b.AddMass},
                                                    {"AddIxx", b.AddIxx},
                                                    {"AddIyy", b.AddIyy},
                                                    {"AddIzz", b.AddIzz},
                                                    {"AddOffsetX", b.AddOffsetX},
                                                    {"AddOffsetY", b.AddOffsetY},
                                                    {"AddOffsetZ", b.AddOffsetZ}};
    for (const auto& r : reals) WriteReal(config, g + r.first, r.second);
    c->Write(g + "Name1", platform::ToWx(b.Name1));
    c->Write(g + "Name2", platform::ToWx(b.Name2));
    c->Write(g + "Name3", platform::ToWx(b.Name3));
    c->Write(g + "P3Axis", static_cast<long>(b.P3Axis));
    c->Write(g + "P1P2Axis", static_cast<long>(b.P1P2Axis));
    for (int k = 0; k < 6; ++k)
      c->Write(g + wxString::Format("CF%d", k), static_cast<long>(b.CF[k]));
    c->Write(g + "ModelSegment", static_cast<long>(b.ModelSegment));
    WriteFlag(config, g + "Left", b.Left);
  }

  // Keys count from 1 and the array from 0: "Hanavan[41]" in the file is element 40 here, which
  // SetSegmentParameters uses as the body mass.
  if (Type == 4 && Hanavan && SegmentCount != 0) {
    c->Write(p + "HanavanSize", static_cast<long>(HanavanSize));
    for (int k = 1; k <= HanavanSize; ++k)
      WriteReal(config, p + wxString::Format("Hanavan[%d]", k), Hanavan[k - 1]);
  }

  // A model without joints gets no joint section; LoadJointModel then reads a count of 0 and
  // returns false without a message.
  if (JointCount != 0) {
    c->Write("/Joint Model/NbJoints", static_cast<long>(JointCount));
    for (int j = 0; j < JointCount; ++j) {
      const TModelJoint& t = *Joints[j];
      // The space in the name matters: "/Joint 0/" is the joint's record, while "/Joint0/" further
      // down is its drawing object.
      const wxString g = wxString::Format("/Joint %d/", j);
      c->Write(g + "Distal", static_cast<long>(t.Distal));
      c->Write(g + "Proximal", static_cast<long>(t.Proximal));
      c->Write(g + "BaseName", platform::ToWx(t.BaseName));
      c->Write(g + "Position", static_cast<long>(t.Position));
      c->Write(g + "Nodes", static_cast<long>(t.Nodes));
      c->Write(g + "PF", static_cast<long>(t.PF));
      c->Write(g + "Local", static_cast<long>(t.Local));
      c->Write(g + "Normal", static_cast<long>(t.Normal));
      c->Write(g + "Type", static_cast<long>(t.Type));
      WriteFlag(config, g + "CoP", t.CoP);
      // Channels and deltas belong to a first joint; the test is the one by which LoadJointModel
      // chooses MakeFirstJoint.
      if (t.Distal == -1 && t.Nodes == 0) {
        for (int k = 0; k < 8; ++k)
          c->Write(g + wxString::Format("Channels-%d", k), static_cast<long>(t.Channels[k]));
        for (int k = 0; k < 4; ++k)
          WriteReal(config, g + wxString::Format("delta-%d", k), t.Delta[k]);
      }
      // The array has no entries beyond kMaxNodes, so the loop stops there even if Nodes says
      // more.
      const int nodes = std::min(t.Nodes, TModelJoint::kMaxNodes);
      for (int k = 0; k < nodes; ++k)
        c->Write(g + wxString::Format("node%d", k), static_cast<long>(t.Node[k]));
    }
  }

  // Objects are numbered by their place in the list, which is the place LoadSegmentObject looks up
  // again.
  for (size_t i = 0; i < SegmentObjects.size(); ++i)
    WriteObject(c, wxString::Format("/Object%d/", static_cast<int>(i)), SegmentObjects[i].get(),
                folder);
  if (SegmentCount != 0) {
    // The flag is written on its own, because the /CoM/ group exists only when it is set and
    // LoadObjects asks the flag first.
    WriteFlag(config, "/COM Model/is_applied", ComApplied);
    if (ComApplied) WriteObject(c, "/CoM/", &ComObject, folder);
  }
  for (size_t j = 0; j < JointObjects.size(); ++j)
    WriteObject(c, wxString::Format("/Joint%d/", static_cast<int>(j)), JointObjects[j].get(),
                folder);

  // The text is complete before the file is touched; a failed write leaves the old file.
  wxStringOutputStream text;
  // Declared outside the block below so that its reason can still be asked for after a failure.
  platform::SafeFileWriter writer;
  bool written = config.Save(text, wxConvUTF8);
  if (written) {
    // The chain stops at the first step that fails, so Commit is reached only when all the bytes
    // have been written.
    const std::string bytes = Utf8(text.GetString());
    written = writer.Open(Utf8(target.GetFullPath())) && writer.Write(bytes.data(), bytes.size()) &&
              writer.Commit();
  }
  if (!written) {
    // The system's reason follows the name: a full disk, a missing folder and a read-only
    // file call for different mends.
    const std::string reason = writer.Reason();
    // When the writer gives no reason, the failure is put down to making the text.
    SaveError = reason.empty() ? _("the model text cannot be made") : wxString::FromUTF8(reason);
    if (!Quiet)
      wxLogWarning("%s%s%s", _("Unable to create file : "), FileName,
                   reason.empty() ? wxString() : ": " + wxString::FromUTF8(reason));
    return false;
  }
  // Cleared only after the commit: a model whose save failed still counts as changed.
  Modified = false;
  return true;
}

void C3DModel::WriteObject(wxFileConfig* config, const wxString& group, TModelObject* object,
                           const wxString& folder) {
  if (!config || !object) return;
  wxFileConfig& c = *config;
  const TModelObject& o = *object;
  c.Write(group + "ObjectName", o.ObjectName);
  // Position goes along with the settings, though drawing replaces it whenever the results hold
  // the frame shown.
  const std::pair<const char*, double> reals[] = {
      {"Rotx", o.Rot[0]},     {"Roty", o.Rot[1]},      {"Rotz", o.Rot[2]},
      {"Depx", o.Dep[0]},     {"Depy", o.Dep[1]},      {"Depz", o.Dep[2]},
      {"Red", o.Colour[0]},   {"Green", o.Colour[1]},  {"Blue", o.Colour[2]},
      {"Alpha", o.Colour[3]}, {"Size X", o.Size[0]},   {"Size Y", o.Size[1]},
      {"Size Z", o.Size[2]},  {"Posx", o.Position[0]}, {"Posy", o.Position[1]},
      {"Posz", o.Position[2]}};
  for (const auto& r : reals) WriteReal(c, group + r.first, r.second);
  const std::pair<const char*, bool> flags[] = {{"Show", o.Show},
                                                {"Draw CM", o.DrawCM},
                                                {"Central Force", o.CentralForce},
                                                {"Resultant Force", o.ResultantForce},
                                                {"Velocity", o.Velocity},
                                                {"Acceleration", o.Acceleration},
                                                {"Vectogramme", o.Vectogramme},
                                                {"P_Vectogramme", o.P_Vectogramme},
                                                {"M_Vectogramme", o.M_Vectogramme},
                                                {"A_Vectogramme", o.A_Vectogramme},
                                                {"V_Vectogramme", o.V_Vectogramme},
                                                {"Trajectoire", o.Trajectoire}};
  for (const auto& f : flags) WriteFlag(c, group + f.first, f.second);
  // The type is written before the return below; the keys after it describe a loaded mesh and are
  // left out for other objects.
  c.Write(group + "Type", static_cast<long>(o.Type));
  if (o.Type != kModelShapeFile || !o.Shape || !o.Shape->IsLoaded()) return;

  const wxString path = o.Shape->GetFileName();
  // Only the bare name is stored, and ReadObject looks for it in the model's folder, so model and
  // mesh can be moved together.
  const wxString name = wxFileName(path).GetFullName();
  c.Write(group + "FileName", name);
  c.Write(group + "Normal", 1L);
  // Stored one lower than ShapeNumber: 1 is written as 0.
  c.Write(group + "Number", static_cast<long>(o.ShapeNumber - 1));
  c.Write(group + "Axis", static_cast<long>(o.Axis));
  // The mesh travels with the model file, under its own name; a file already there is kept.
  if (folder.empty()) return;
  // Written through the safe writer: a full disk or a kill must not leave half a mesh there,
  // which every later save would keep.
  const wxString copy = wxFileName(folder, name).GetFullPath();
  // The first test also covers a model saved beside its mesh, where path and copy are the same
  // file; the second covers a mesh removed since it was loaded.
  if (wxFileName::FileExists(copy) || !wxFileName::FileExists(path)) return;
  std::string bytes, error;
  struct stat original;
  // A mesh that cannot be read is passed over, and a failed copy below only warns: neither makes
  // SaveModel fail.
  if (!platform::ReadWholeFile(Utf8(path), bytes) || stat(Utf8(path).c_str(), &original) != 0)
    return;
  // The mask keeps just the permission bits of the original's mode, and the copy is written with
  // them.
  if (!platform::WriteWholeFile(Utf8(copy), bytes, &error, int(original.st_mode & 0777)) && !Quiet)
    wxLogWarning("%s", wxString::FromUTF8(error));
}

// --- Reading ---------------------------------------------------------------------------------

bool C3DModel::LoadSegmentModel(const wxString& path, TDataFile* trial) {
  // Reset runs before the checks, so a call that then fails on a missing trial or file has already
  // reset the model.
  Reset(true);
  ComApplied = false;
  if (!trial || !wxFileName::FileExists(path)) return false;
  wxFileName file(path);
  file.MakeAbsolute();
  // ReadObject resolves relative mesh names against Folder, so this load has to come before
  // LoadObjects.
  Folder = file.GetPath();
  const int markerCount = trial->GetNumPoints();
  FileName = path;
  std::unique_ptr<wxFileConfig> config = OpenModelFile(file.GetFullPath());
  if (!config) return false;
  wxFileConfig& c = *config;

  const wxString p = "/Parameters/";
  // The count bounds the index into Bodies: one above kMaxSegments is cut to it, and a negative
  // one becomes 0.
  SegmentCount = static_cast<int>(std::clamp<long>(ReadLong(c, p + "Links", 0), 0, kMaxSegments));
  // A file without segments is a valid result, not an error; its other keys are left unread.
  if (SegmentCount == 0) return true;

  // Where the default is the member itself, an absent key leaves the value that Reset left there;
  // the other keys have defaults of their own.
  checkmarker = ReadFlag(c, p + "checkmarker", checkmarker);
  checkcom = ReadFlag(c, p + "checkcom", checkcom);
  IsRadius = ReadFlag(c, p + "IsRadius", IsRadius);
  checkcontact = ReadFlag(c, p + "checkcontact", checkcontact);
  contactdistance = ReadConfigDouble(&c, p + "contactdistance", -1);
  IsLabel = ReadFlag(c, p + "IsLabel", IsLabel);
  Type = ReadInt(c, p + "Type", Type);
  FirstFrame = ReadInt(c, p + "FirstFrame", FirstFrame);
  LastFrame = ReadInt(c, p + "LastFrame", LastFrame);
  TotalMass = ReadConfigDouble(&c, p + "TotalMass", 70);
  FZseuil = ReadConfigDouble(&c, p + "FZseuil", 10);
  // A file without Divide takes the unit scale of the trial it is loaded on.
  Divide = ReadConfigDouble(&c, p + "Divide", trial->GetUnitScale(0));
  Coupure = ReadConfigDouble(&c, p + "Coupure", 10);
  AngleType = ReadInt(c, p + "AngleType", AngleType);
  Degre = ReadFlag(c, p + "Degre", Degre);
  AutoScale = ReadFlag(c, p + "AutoScale", AutoScale);

  int invalidFirstMarkers = 0;
  for (int i = 0; i < SegmentCount; ++i) {
    TModelBody& b = *Bodies[i];
    const wxString g = SegmentGroup(i);
    const std::string name = "Segment" + std::to_string(i);
    b.SetName(Utf8(ReadConfigString(&c, g + "Name", name.c_str())).c_str());
    b.P1 = ReadInt(c, g + "P1", 1);
    b.P2 = ReadInt(c, g + "P2", 1);
    b.P3 = ReadInt(c, g + "P3", 1);
    const std::pair<const char*, std::pair<double*, double>> reals[] = {
        {"Mass", {&b.Mass, 0.1}},
        {"CG", {&b.CG, 0.5}},
        {"Ixx", {&b.Ixx, 0.1}},
        {"Iyy", {&b.Iyy, 0.1}},
        {"Izz", {&b.Izz, 0.01}},
        {"AddMass", {&b.AddMass, 0}},
        {"AddIxx", {&b.AddIxx, 0}},
        {"AddIyy", {&b.AddIyy, 0}},
        {"AddIzz", {&b.AddIzz, 0}},
        {"AddOffsetX", {&b.AddOffsetX, 0}},
        {"AddOffsetY", {&b.AddOffsetY, 0}},
        {"AddOffsetZ", {&b.AddOffsetZ, 0}},
        {"R1", {&b.R1, 0.01}},
        {"R2", {&b.R2, 0.01}},
        {"Long", {&b.Long, 0.1}}};
    // Each entry holds a key, its target and its default: a segment without an AddMass key gets 0,
    // one without CG gets 0.5.
    for (const auto& r : reals)
      *r.second.first = ReadConfigDouble(&c, g + r.first, r.second.second);
    b.SetMarkerNames(Utf8(ReadConfigString(&c, g + "Name1", "P1")).c_str(),
                     Utf8(ReadConfigString(&c, g + "Name2", "P2")).c_str(),
                     Utf8(ReadConfigString(&c, g + "Name3", "P3")).c_str());
    // Marker names take over from the stored numbers, so a model fits a trial that lists its
    // markers in another order. FindPoint is 0-based: index 4 gives P1 = 5, and a result of -1
    // gives 0, below the valid range that starts at 1.
    if (IsLabel) {
      b.P1 = trial->FindPoint(b.Name1) + 1;
      b.P2 = trial->FindPoint(b.Name2) + 1;
      b.P3 = trial->FindPoint(b.Name3) + 1;
    }
    if (!Quiet) {
      if (b.P1 < 1 || b.P1 > markerCount) {
        wxLogError("%s%s", _("Error : Invalid marker "), platform::ToWx(b.Name1));
        ++invalidFirstMarkers;
      }
      // A bad second marker brings only a warning, while a bad first one is counted above and
      // makes the load return false.
      if (b.P2 < 1 || b.P2 > markerCount)
        wxLogWarning("%s%s", _("Warning : Invalid marker "), platform::ToWx(b.Name2));
    }
    b.P3Axis = ReadInt(c, g + "P3Axis", 0);
    b.P1P2Axis = ReadInt(c, g + "P1P2Axis", 2);
    for (int k = 0; k < 6; ++k) b.CF[k] = ReadInt(c, g + wxString::Format("CF%d", k), -1);
    b.ModelSegment = ReadInt(c, g + "ModelSegment", b.ModelSegment);
    b.Left = ReadFlag(c, g + "Left", b.Left);
  }

  if (Type == 4) {
    // The former table is freed and the pointer cleared first, so a size refused below leaves no
    // table behind.
    delete[] Hanavan;
    Hanavan = nullptr;
    const int size = ReadInt(c, p + "HanavanSize", kHanavanMinimum);
    // The first measurement that is missing (0) ends the table: the model goes on without it.
    wxString badKey;
    // Tested before the allocation: a size of 40 or 85 is refused, and HanavanSize is then the key
    // named in the message.
    if (size < kHanavanMinimum || size > kHanavanMaximum) {
      badKey = p + "HanavanSize";
    } else {
      Hanavan = new double[size];
      HanavanSize = size;
      for (int k = 1; k <= size && badKey.empty(); ++k) {
        const wxString key = p + wxString::Format("Hanavan[%d]", k);
        // File key 1 fills element 0. A measurement written as 0 cannot be told from a missing
        // one, so it is refused as well.
        Hanavan[k - 1] = ReadConfigDouble(&c, key, 0);
        if (Hanavan[k - 1] == 0) badKey = key;
      }
    }
    if (!badKey.empty()) {
      wxLogError("%s%s", _("Error reading hanavan databse id = "), badKey);
      delete[] Hanavan;
      Hanavan = nullptr;
      // Type 4 relies on the table, so the two are given up together; the segments already read
      // stay.
      Type = 0;
      HanavanSize = 0;
    }
  }

  // Asked only after everything is read, so the log can name more than one bad first marker and
  // the model is filled in even though the result is false.
  if (invalidFirstMarkers != 0) return false;
  Modified = true;
  return true;
}

// The segment model has to be loaded first: this step uses its SegmentCount, Bodies and IsLabel,
// and resets nothing itself.
bool C3DModel::LoadJointModel(const wxString& path, TDataFile* trial) {
  if (!trial || path.empty() || !wxFileName::FileExists(path)) return false;
  std::unique_ptr<wxFileConfig> config = OpenModelFile(path);
  if (!config) return false;
  wxFileConfig& c = *config;
  const long count = ReadLong(c, "/Joint Model/NbJoints", 0);
  // Unlike the segment count, this one is not cut to its limit: a chain with its end missing would
  // not be the one that was saved.
  if (count < 1 || count > kMaxJoints) return false;
  auto fail = [](const char* step) {
    wxLogError("%s%s", _("Error building joint model : "), step);
  };

  // Records are replayed in file order, each through the building step that its distal, proximal
  // and nodes call for. A return on failure does not undo the joints built before it.
  for (int j = 0; j < count; ++j) {
    const wxString g = wxString::Format("/Joint %d/", j);
    const int distal = ReadInt(c, g + "Distal", 0);
    const int proximal = ReadInt(c, g + "Proximal", 0);
    // e is a 0-based marker index, or -1 for a first joint without a marker of its own; the Make
    // steps take the 1-based e + 1.
    int e = ReadInt(c, g + "Position", 0);
    const int plate = ReadInt(c, g + "PF", -1);
    const int normal = ReadInt(c, g + "Normal", 1);
    const int type = ReadInt(c, g + "Type", 2);
    const bool cop = ReadFlag(c, g + "CoP", true);
    const int nodes = ReadInt(c, g + "Nodes", 0);
    // A node list holds 32 joints: a longer one cannot be built.
    if (nodes < 0 || nodes > TModelJoint::kMaxNodes) {
      fail("AddNode");
      return false;
    }
    // Entries beyond nodes stay unset, so the array may only be used together with that count.
    int node[TModelJoint::kMaxNodes];
    for (int k = 0; k < nodes; ++k) node[k] = ReadInt(c, g + wxString::Format("node%d", k), -1);
    int channels[8];
    for (int k = 0; k < 8; ++k)
      channels[k] = ReadInt(c, g + wxString::Format("Channels-%d", k), -1);
    const std::string baseName = Utf8(ReadConfigString(&c, g + "BaseName", ""));
    double delta[4];
    for (int k = 0; k < 4; ++k) c.Read(g + wxString::Format("delta-%d", k), &delta[k], 0.0);
    const int local = ReadInt(c, g + "Local", 0);

    std::string label;
    // With labels on, the saved name wins over the saved index: if Position is 3 and the name is
    // found at 7, e becomes 7. A name the trial does not have leaves the index in use.
    if (IsLabel && !baseName.empty()) {
      label = baseName;
      const int found = trial->FindPoint(baseName.c_str());
      if (found >= 0) e = found;
    } else {
      label = PointLabel(trial, e);
    }

    if (distal == -1 && nodes == 0) {
      int position1 = e + 1, position2 = e + 1;
      bool fromSegment = false;
      std::string label1 = PointLabel(trial, e), label2 = label1;
      // Without a marker, the two positions come from the proximal segment's first and second
      // marker names. Otherwise both are the same marker: e = 4 gives 5 and 5.
      if (e == -1) {
        // proximal comes straight from the file and is the index into Bodies in the next lines, so
        // it is tested here.
        if (proximal < 0 || proximal >= SegmentCount) {
          fail("MakeFirstJoint.");
          return false;
        }
        position1 = trial->FindPoint(Bodies[proximal]->Name1) + 1;
        position2 = trial->FindPoint(Bodies[proximal]->Name2) + 1;
        fromSegment = true;
        label1 = PointLabel(trial, position1 - 1);
        label2 = PointLabel(trial, position2 - 1);
      }
      if (!MakeFirstJoint(plate, delta, channels, normal, trial->GetChannelCount() > 0, cop, trial,
                          position1, position2, fromSegment, local, proximal, label1.c_str(),
                          label2.c_str())) {
        fail("MakeFirstJoint.");
        return false;
      }
    } else if (distal == -1) {
      // The qualified name picks TKelvraModel's version. The AddNode of this class is an editing
      // step: it refuses while ChainStarted is set and appends a drawing object as well.
      if (!TKelvraModel::AddNode(proximal, node, nodes)) {
        fail("AddNode");
        return false;
      }
    } else if (distal == proximal) {
      // Equal distal and proximal segments mark the end of a chain, as AddLastJoint records it;
      // the segment has to pass TestJoint before the joint is made.
      if (!TestJoint(distal, distal)) {
        fail("TestJoint.");
        return false;
      }
      const std::string name = label.empty() ? PointLabel(trial, e) : label;
      if (!MakeLastJoint(distal, e + 1, type, name.c_str(), trial)) fail("MakeLastJoint.");
    } else if (!MakeJoint(distal, proximal, e + 1, PointLabel(trial, e).c_str(), type, trial)) {
      fail("MakeJoint");
      return false;
    }
  }
  return true;
}

void C3DModel::LoadObjects(const wxString& path) {
  // The objects must exist already: this fills them from the file but creates none. Each one is
  // read through its own opening of the file.
  if (path.empty() || !wxFileName::FileExists(path)) return;
  for (int i = 0; i < SegmentCount; ++i) LoadSegmentObject(path, i);
  bool applied = false;
  if (std::unique_ptr<wxFileConfig> config = OpenModelFile(path))
    applied = ReadFlag(*config, "/COM Model/is_applied", false);
  // The /CoM/ group is looked at only when the saved flag says that it was written.
  if (applied) ReadObject(path, "/CoM/", &ComObject, false);
  for (int j = 0; j < JointCount; ++j) LoadJointObject(path, j);
}

void C3DModel::LoadSegmentObject(const wxString& path, int index) {
  // The index is checked against the object list, not SegmentCount, as there may be segments whose
  // objects have not been made.
  if (!wxFileName::FileExists(path) || index < 0 ||
      index >= static_cast<int>(SegmentObjects.size()))
    return;
  ReadObject(path, wxString::Format("/Object%d/", index), SegmentObjects[index].get(), false);
}

void C3DModel::LoadJointObject(const wxString& path, int index) {
  if (!wxFileName::FileExists(path) || index < 0 || index >= static_cast<int>(JointObjects.size()))
    return;
  // The last argument tells ReadObject to leave the joint's type alone when its mesh file is
  // missing.
  ReadObject(path, wxString::Format("/Joint%d/", index), JointObjects[index].get(), true);
}

void C3DModel::ReadObject(const wxString& path, const wxString& group, TModelObject* object,
                          bool isJoint) {
  if (!object || !wxFileName::FileExists(path)) return;
  std::unique_ptr<wxFileConfig> config = OpenModelFile(path);
  if (!config) return;
  wxFileConfig& c = *config;
  // A file without this group keeps the object as created: read from defaults it would turn
  // black, fully transparent and lose its measured size.
  wxString groupPath = group;
  // The group test takes the path without its final slash, while the keys below need it:
  // "/Object0/" is tested as "/Object0".
  if (groupPath.EndsWith("/")) groupPath.RemoveLast();
  if (!c.HasGroup(groupPath)) return;
  TModelObject& o = *object;
  // The present name is its own default, so a group without ObjectName does not blank it.
  o.ObjectName = ReadConfigString(&c, group + "ObjectName", Utf8(o.ObjectName).c_str());
  const char* const rot[] = {"Rotx", "Roty", "Rotz"};
  const char* const dep[] = {"Depx", "Depy", "Depz"};
  const char* const colour[] = {"Red", "Green", "Blue", "Alpha"};
  const char* const size[] = {"Size X", "Size Y", "Size Z"};
  const char* const position[] = {"Posx", "Posy", "Posz"};
  for (int k = 0; k < 3; ++k)
    o.Rot[k] = static_cast<float>(ReadConfigDouble(&c, group + rot[k], 0));
  for (int k = 0; k < 3; ++k)
    o.Dep[k] = static_cast<float>(ReadConfigDouble(&c, group + dep[k], 0));
  for (int k = 0; k < 4; ++k)
    o.Colour[k] = static_cast<float>(ReadConfigDouble(&c, group + colour[k], 0));
  double sizeZ = 0.1;
  for (int k = 0; k < 3; ++k) {
    const double value = ReadConfigDouble(&c, group + size[k], 0.1);
    // The object keeps the size without its sign, but LoadShape is given Size Z as written: -0.3
    // leaves 0.3 in Size[2] and -0.3 in sizeZ.
    o.Size[k] = static_cast<float>(std::fabs(value));
    if (k == 2) sizeZ = value;
  }
  for (int k = 0; k < 3; ++k) o.Position[k] = ReadConfigDouble(&c, group + position[k], 0);
  o.Show = ReadFlag(c, group + "Show", true);
  const std::pair<const char*, bool*> flags[] = {{"Draw CM", &o.DrawCM},
                                                 {"Central Force", &o.CentralForce},
                                                 {"Resultant Force", &o.ResultantForce},
                                                 {"Velocity", &o.Velocity},
                                                 {"Acceleration", &o.Acceleration},
                                                 {"Vectogramme", &o.Vectogramme},
                                                 {"P_Vectogramme", &o.P_Vectogramme},
                                                 {"M_Vectogramme", &o.M_Vectogramme},
                                                 {"A_Vectogramme", &o.A_Vectogramme},
                                                 {"V_Vectogramme", &o.V_Vectogramme},
                                                 {"Trajectoire", &o.Trajectoire}};
  // A display flag missing from the group counts as off, whereas a missing Show above counts as
  // on.
  for (const auto& f : flags) *f.second = ReadFlag(c, group + f.first, false);
  const int type = ReadInt(c, group + "Type", o.Type);

  if (type != kModelShapeFile) {
    o.Type = type;
  } else {
    // The type is not assigned from the file in this branch, so an empty FileName leaves the
    // object with the type it had.
    o.Axis = ReadInt(c, group + "Axis", 2);
    const wxString name = ReadConfigString(&c, group + "FileName", "");
    if (!name.empty()) {
      // A name from the file is taken in the model's folder (both separators accepted).
      wxFileName shape(platform::ToWx(platform::NormalizeSeparators(Utf8(name))));
      // Folder has to be applied before Normalize, whose absolute step would otherwise complete
      // the name from the working directory.
      if (shape.IsRelative()) shape.MakeAbsolute(Folder);
      shape.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
      const wxString file = shape.GetFullPath();
      const int number = ReadInt(c, group + "Number", -1);
      if (wxFileName::FileExists(file)) {
        o.LoadShape(file, sizeZ, number);
      } else {
        std::printf("%s%s\n", static_cast<const char*>(_("Unable to find ").utf8_str()),
                    Utf8(file).c_str());
        std::fflush(stdout);
        // A segment whose mesh is missing is shown as a bone; a joint keeps the type it had.
        if (!isJoint) o.Type = kModelBone;
      }
    }
  }
  // Comes last, because type, sizes and mesh must be settled before the object is built again from
  // them.
  o.Rebuild();
}
