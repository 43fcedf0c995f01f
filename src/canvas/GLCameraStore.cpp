// The camera under configuration keys, as text on a standard or wx text stream, and as a
// data-stream record. Every format carries the same values in the same order (see Stored); the
// up vector, the free-mode rotation, the aspect and the view mode are not stored.
#include <wx/confbase.h>
#include <wx/datstrm.h>
#include <wx/txtstrm.h>

#include <istream>
#include <ostream>

#include "canvas/GLCamera.h"
#include "platform/ConfigDouble.h"
#include "platform/Numbers.h"

struct wxGLCamera::Stored {
  TVector3D eye;
  TVector3D centre;
  bool perspective;
  double lens, cmin, cmax, znear, zfar;
  bool orbital, showCamera, showField;
};

wxGLCamera::Stored wxGLCamera::GetStored() const {
  return Stored{eye_,   centre_, perspective_, lens_,       cmin_,     cmax_,
                znear_, zfar_,   orbital_,     showCamera_, showField_};
}

// Readers fill a Stored first and commit it whole; zfar is kept as read, so that a camera read
// back and written again gives the same text.
void wxGLCamera::SetStored(const Stored& s) {
  eye_ = s.eye;
  centre_ = s.centre;
  perspective_ = s.perspective;
  lens_ = s.lens;
  cmin_ = s.cmin;
  cmax_ = s.cmax;
  znear_ = s.znear;
  zfar_ = s.zfar;
  orbital_ = s.orbital;
  showCamera_ = s.showCamera;
  showField_ = s.showField;
  centre_.Minus(&view_, eye_);
  SetProjection(true);
}

void wxGLCamera::SaveConfig(wxConfigBase* config, const wxString& prefix) {
  if (!config) return;
  const wxString base = prefix + "/Camera";
  for (int i = 0; i < 3; ++i)
    WriteConfigDouble(config, base + wxString::Format("/Eye_%d", i), eye_.GetVectorElement(i));
  for (int i = 0; i < 3; ++i)
    WriteConfigDouble(config, base + wxString::Format("/Center_%d", i),
                      centre_.GetVectorElement(i));
  config->Write(base + "/Perpective", perspective_);
  WriteConfigDouble(config, base + "/Lens", lens_);
  WriteConfigDouble(config, base + "/cmin", cmin_);
  WriteConfigDouble(config, base + "/cmax", cmax_);
  WriteConfigDouble(config, base + "/znear", znear_);
  WriteConfigDouble(config, base + "/zfar", zfar_);
  config->Write(base + "/Orbital", orbital_);
  config->Write(base + "/ShowCam", showCamera_);
  config->Write(base + "/ShowField", showField_);
}

void wxGLCamera::LoadConfig(wxConfigBase* config, const wxString& prefix) {
  if (config) {
    const wxString base = prefix + "/Camera";
    // A missing or unreadable value keeps the current one.
    auto readDouble = [&](const wxString& key, double& value) {
      value = ReadConfigDouble(config, base + key, value);
    };
    auto readFlag = [&](const wxString& key, bool& flag) {
      bool copy = flag;
      config->Read(base + key, &copy);
      flag = copy;
    };
    for (int i = 0; i < 3; ++i)
      readDouble(wxString::Format("/Eye_%d", i), eye_.GetVectorElement(i));
    for (int i = 0; i < 3; ++i)
      readDouble(wxString::Format("/Center_%d", i), centre_.GetVectorElement(i));
    readFlag("/Perpective", perspective_);
    readDouble("/Lens", lens_);
    readDouble("/cmin", cmin_);
    readDouble("/cmax", cmax_);
    readDouble("/znear", znear_);
    readDouble("/zfar", zfar_);
    readFlag("/Orbital", orbital_);
    readFlag("/ShowCam", showCamera_);
    readFlag("/ShowField", showField_);
  }
  UpdateView();
}

std::ostream& wxGLCamera::WriteText(std::ostream& stream) {
  stream << eye_.x << '\t' << eye_.y << '\t' << eye_.z << '\n';
  stream << centre_.x << '\t' << centre_.y << '\t' << centre_.z << '\n';
  stream << (perspective_ ? 1 : 0) << '\t' << lens_ << '\n';
  stream << cmin_ << '\t' << cmax_ << '\t' << znear_ << '\t' << zfar_ << '\n';
  stream << (orbital_ ? 1 : 0) << '\n';
  stream << (showCamera_ ? 1 : 0) << '\t' << (showField_ ? 1 : 0) << '\n';
  return stream;
}

void wxGLCamera::ReadText(std::istream& stream) {
  Stored s = GetStored();
  int perspective = 0, orbital = 0, showCamera = 0, showField = 0;
  stream >> s.eye.x >> s.eye.y >> s.eye.z >> s.centre.x >> s.centre.y >> s.centre.z >>
      perspective >> s.lens >> s.cmin >> s.cmax >> s.znear >> s.zfar >> orbital >> showCamera >>
      showField;
  // A short or damaged text leaves the camera as it was (the stream keeps its fail state).
  if (stream.fail()) return;
  s.perspective = perspective != 0;
  s.orbital = orbital != 0;
  s.showCamera = showCamera != 0;
  s.showField = showField != 0;
  SetStored(s);
}

void wxGLCamera::WriteTextStream(wxTextOutputStream& stream) {
  // "%g" in the C locale: the text reads back the same under any user locale.
  using platform::FormatC;
  stream << FormatC("%g\t%g\t%g\n", eye_.x, eye_.y, eye_.z);
  stream << FormatC("%g\t%g\t%g\n", centre_.x, centre_.y, centre_.z);
  stream << FormatC("%d\t%g\n", perspective_ ? 1 : 0, lens_);
  stream << FormatC("%g\t%g\t%g\t%g\n", cmin_, cmax_, znear_, zfar_);
  stream << FormatC("%d\n", orbital_ ? 1 : 0);
  stream << FormatC("%d\t%d\n", showCamera_ ? 1 : 0, showField_ ? 1 : 0);
}

void wxGLCamera::ReadTextStream(wxTextInputStream& stream) {
  Stored s = GetStored();
  bool ok = true;
  auto number = [&](double& value) {
    if (ok) ok = stream.ReadWord().ToCDouble(&value);
  };
  auto flag = [&](bool& value) {
    long n = 0;
    if (ok) ok = stream.ReadWord().ToLong(&n);
    value = n != 0;
  };
  number(s.eye.x);
  number(s.eye.y);
  number(s.eye.z);
  number(s.centre.x);
  number(s.centre.y);
  number(s.centre.z);
  flag(s.perspective);
  number(s.lens);
  number(s.cmin);
  number(s.cmax);
  number(s.znear);
  number(s.zfar);
  flag(s.orbital);
  flag(s.showCamera);
  flag(s.showField);
  if (ok) SetStored(s);
}

bool wxGLCamera::WriteData(wxDataOutputStream* stream) {
  if (!stream || !stream->IsOk()) return false;
  const Stored s = GetStored();
  for (double v : {s.eye.x, s.eye.y, s.eye.z, s.centre.x, s.centre.y, s.centre.z})
    stream->WriteDouble(v);
  stream->Write32(s.perspective ? 1 : 0);
  for (double v : {s.lens, s.cmin, s.cmax, s.znear, s.zfar}) stream->WriteDouble(v);
  stream->Write32(s.orbital ? 1 : 0);
  stream->Write32(s.showCamera ? 1 : 0);
  stream->Write32(s.showField ? 1 : 0);
  return true;
}

bool wxGLCamera::ReadData(wxDataInputStream* stream) {
  if (!stream || !stream->IsOk()) return false;
  Stored s = GetStored();
  for (double* v : {&s.eye.x, &s.eye.y, &s.eye.z, &s.centre.x, &s.centre.y, &s.centre.z})
    *v = stream->ReadDouble();
  s.perspective = stream->Read32() != 0;
  for (double* v : {&s.lens, &s.cmin, &s.cmax, &s.znear, &s.zfar}) *v = stream->ReadDouble();
  s.orbital = stream->Read32() != 0;
  s.showCamera = stream->Read32() != 0;
  s.showField = stream->Read32() != 0;
  // A record cut short leaves the camera as it was.
  if (!stream->IsOk()) return false;
  SetStored(s);
  return true;
}
