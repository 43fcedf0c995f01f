// Reading the records of a skeleton file through the XML view.
#include "C3DFile/skeleton/Skeleton.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Numbers.h"
#include "platform/TextCase.h"

using platform::EqualNoCase;

namespace {

// Up to n numbers separated by blanks; missing ones stay as they are (0 by default). A text
// that is not a number ends the list.
void ReadFloats(const std::string& text, float* out, int n) {
  const char* p = text.c_str();
  for (int k = 0; k < n; ++k) {
    char* end = nullptr;
    const double value = platform::CStrToDouble(p, &end);
    // Parsing nothing leaves end at p. "1.5 x 3" therefore sets out[0] alone, and the other
    // elements keep what the caller put there.
    if (end == p) return;
    out[k] = float(value);
    p = end;
  }
}

void ReadInts(const std::string& text, int* out, int n) {
  const char* p = text.c_str();
  for (int k = 0; k < n; ++k) {
    char* end = nullptr;
    errno = 0;
    long value = strtol(p, &end, 10);
    if (end == p) return;
    // Where long is wider than int, a large number would be cut to unrelated low bits by the cast.
    // Where both have the same size, strtol has already stopped at the limit.
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    out[k] = int(value);
    p = end;
  }
}

// Text that holds no number gives 0, so such an attribute replaces the field's default with 0,
// while the array readers leave their fields untouched.
float ReadFloat(const std::string& text) {
  float value = 0;
  ReadFloats(text, &value, 1);
  return value;
}

// The flag is true for a number other than zero: "1" and "-1" set it, "0" and an empty text do
// not.
bool ReadFlag(const std::string& text) {
  int value = 0;
  ReadInts(text, &value, 1);
  return value != 0;
}

// Taking the array by reference keeps its size in the type. With a plain pointer, sizeof field
// would be the size of the pointer and not kVskTextSize.
void CopyText(char (&field)[kVskTextSize], const std::string& text) {
  platform::CopyBounded(field, sizeof field, text.c_str());
}

}  // namespace

// The result of Load is not returned to the creator of the object; loaded and diagnostic tell how
// it went.
VskSkeleton::VskSkeleton(const char* path_) {
  Load(path_);
}

VskSkeleton::~VskSkeleton() {
  Clear();
}

// Setting path to null after the delete lets this run again, as it does when the destructor
// follows a Load, without freeing the same text twice. The loaded flag is not touched here; Load
// resets it itself.
void VskSkeleton::Clear() {
  delete[] path;
  path = nullptr;
  markers.clear();
  sticks.clear();
  parameters.clear();
  markerCount = stickCount = parameterCount = 0;
}

// The old contents go first, so a failed load leaves no records from the previous file. For the
// same reason path_ must not be this object's own path, which Clear frees before the file is
// opened.
bool VskSkeleton::Load(const char* path_) {
  Clear();
  loaded = false;
  bool ok = false;
  std::string reason;
  root = XmlElement::OpenFileWithTag(path_, "KinematicModel", &ok, &reason);
  // Copied before the test of ok, so that a failure leaves its reason behind and a success
  // replaces the text of an earlier failure.
  platform::CopyBounded(diagnostic, sizeof diagnostic, reason.c_str());
  if (!ok) return false;
  path = new char[strlen(path_) + 1];
  strcpy(path, path_);
  ReadMarkerSet(root.ChildNamed("MarkerSet"));
  ReadParameters(root.ChildNamed("Parameters"));
  loaded = true;
  return true;
}

void VskSkeleton::ReadMarkerSet(const XmlElement& markerSet) {
  ReadMarkers(markerSet.ChildNamed("Markers"));
  ReadSticks(markerSet.ChildNamed("Sticks"));
}

// Each child element gives one record, whatever its tag name, so markers keep the order of the
// file. Fields without an attribute keep the defaults of VskMarker, and unknown attributes are
// skipped.
void VskSkeleton::ReadMarkers(const XmlElement& parent) {
  const std::vector<XmlElement> children = parent.Children();
  markers.assign(children.size(), VskMarker());
  markerCount = int(markers.size());
  for (int i = 0; i < markerCount; ++i) {
    const XmlElement& element = children[i];
    // The reference holds through the loop because the vector got its full size beforehand.
    VskMarker& m = markers[i];
    for (int a = 0; a < element.AttributeCount(); ++a) {
      const std::string key = element.AttributeName(a);
      const std::string value = element.AttributeValue(a);
      if (EqualNoCase(key, "NAME"))
        CopyText(m.name, value);
      else if (EqualNoCase(key, "POSITION"))
        ReadFloats(value, m.position, 3);
      else if (EqualNoCase(key, "RADIUS"))
        m.radius = ReadFloat(value);
      else if (EqualNoCase(key, "RGB"))
        ReadInts(value, m.colour, 3);
      else if (EqualNoCase(key, "COVARIANCE"))
        ReadFloats(value, m.covariance, 9);
      else if (EqualNoCase(key, "SEGMENT"))
        CopyText(m.segment, value);
      else if (EqualNoCase(key, "STATUS"))
        CopyText(m.status, value);
    }
  }
}

// A stick refers to its two ends by marker name. The names are not looked up here, so a stick may
// name a marker that the file does not list.
void VskSkeleton::ReadSticks(const XmlElement& parent) {
  const std::vector<XmlElement> children = parent.Children();
  sticks.assign(children.size(), VskStick());
  stickCount = int(sticks.size());
  for (int i = 0; i < stickCount; ++i) {
    const XmlElement& element = children[i];
    VskStick& s = sticks[i];
    for (int a = 0; a < element.AttributeCount(); ++a) {
      const std::string key = element.AttributeName(a);
      const std::string value = element.AttributeValue(a);
      if (EqualNoCase(key, "MARKER1"))
        CopyText(s.marker1, value);
      else if (EqualNoCase(key, "MARKER2"))
        CopyText(s.marker2, value);
      else if (EqualNoCase(key, "RGB"))
        ReadInts(value, s.colour, 3);
    }
  }
}

void VskSkeleton::ReadParameters(const XmlElement& parent) {
  const std::vector<XmlElement> children = parent.Children();
  parameters.assign(children.size(), VskParameter());
  parameterCount = int(parameters.size());
  for (int i = 0; i < parameterCount; ++i) {
    const XmlElement& element = children[i];
    VskParameter& p = parameters[i];
    // The kind of parameter comes from the tag and not from an attribute; a child with any other
    // tag is still kept, with isStatic false.
    p.isStatic = EqualNoCase(element.Name(), "StaticParameter");
    for (int a = 0; a < element.AttributeCount(); ++a) {
      const std::string key = element.AttributeName(a);
      const std::string value = element.AttributeValue(a);
      if (EqualNoCase(key, "NAME"))
        CopyText(p.name, value);
      else if (EqualNoCase(key, "EXPRESSION"))
        CopyText(p.expression, value);
      else if (EqualNoCase(key, "QUANTITY"))
        CopyText(p.quantity, value);
      else if (EqualNoCase(key, "VALUE"))
        p.value = ReadFloat(value);
      else if (EqualNoCase(key, "PRIOR"))
        p.prior = ReadFloat(value);
      else if (EqualNoCase(key, "SD"))
        p.sd = ReadFloat(value);
      else if (EqualNoCase(key, "ADVANCED"))
        p.advanced = ReadFlag(value);
      else if (EqualNoCase(key, "HIDDEN"))
        p.hidden = ReadFlag(value);
      else if (EqualNoCase(key, "READONLY"))
        p.readOnly = ReadFlag(value);
      else if (EqualNoCase(key, "REQUIRED"))
        p.required = ReadFlag(value);
    }
  }
}

// The first match wins when names repeat. The pointer leads into the markers vector, so it is
// valid only until the next Load or Clear, or the end of the skeleton.
VskMarker* VskSkeleton::FindMarker(const char* name) {
  if (!name) return nullptr;
  for (VskMarker& m : markers)
    if (EqualNoCase(m.name, name)) return &m;
  return nullptr;
}
