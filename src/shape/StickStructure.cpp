// The stick figure's segments: built and extended from marker lists, drawn segment by segment
// with the trial's flags and marker records.
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Text8.h"
#include "shape/SphereLists.h"
#include "shape/StickStructure.h"

wxStructure::wxStructure(const char* definition_, int maxPoint_, float invalidValue_)
    : TStructure(nullptr, maxPoint_, invalidValue_) {
  // The base would build plain segments at once; these wait for Set, Build or an addition.
  if (definition_ && *definition_) {
    definition = definition_;
    error = 0;
  }
  verbose = false;
}

// Building a segment drops the structure's marker records, so SetMarkerStyles has to follow a
// rebuild, as it does at the end of shapeC3D::ReadDisplaySettings.
TSegment* wxStructure::CreateSegment(const char* text, int maxPoint_) {
  markerStyles = nullptr;
  return new wxSegment(text, maxPoint_, kSegmentCapacity, -1.0f);
}

// The probe only tests the text and is deleted whatever the outcome; the segments that stay are
// built by Set from the whole definition. With "1-2,3-4" stored, adding "5-6" sets "1-2,3-4,5-6".
void wxStructure::AddSegmentText(const char* text) {
  if (!text) return;
  const std::string copy(text);
  TSegment* probe = CreateSegment(copy.c_str(), maxPoint);
  if (AddSegment(probe)) {
    error = probe->Parse(true);
    if (error == 0) {
      // Set replaces the segments, so their colours are saved by position first. The new text goes
      // last in the definition, which leaves the earlier positions as they were.
      std::vector<std::array<int, 3>> colours;
      for (int i = 0; i < segmentCount; ++i) {
        const int* c = segments[i]->colour;
        colours.push_back({c[0], c[1], c[2]});
      }
      std::string grown = (definition && !definition->empty()) ? *definition + "," : "";
      grown += copy;
      Set(grown.c_str(), maxPoint, invalidValue);
      // Bounded by both counts, as the rebuild may yield fewer segments than before. A segment
      // beyond the saved colours keeps the default link colour.
      const int kept = std::min(int(colours.size()), segmentCount);
      for (int i = 0; i < kept; ++i) segments[i]->SetColour(colours[i].data());
    }
  }
  delete probe;
}

// Extends the definition text directly, without the probe of AddSegmentText. Markers 0, 1, 2 as a
// chain after "7-8" append ",1-2-3".
void wxStructure::AddLinkArray(const wxArrayInt& points, bool chain) {
  // The "," goes by the definition, not the segments: a structure given a definition but not
  // built yet has none, and the new links must not run into its last number.
  std::string text = (definition && !definition->empty()) ? "," : "";
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const int point = points[i] + 1;
    if (!chain && HasPoint(point)) continue;
    text += std::to_string(point);
    if (i + 1 < n) text += chain ? "-" : ",";
  }
  error = 0;
  AppendDefinition(text.c_str());
  if (verbose && error != 0) LogLinkError("wxStructure::AddLinkArray");
  modified = true;
}

// Passes no leading "," because AddSegmentText puts one in itself. Markers 0, 1, 2 with link and
// close give "1-2-3-1".
void wxStructure::AppendLinkArray(const wxArrayInt& points, bool link, bool close) {
  // Cleared first, so that a failure left from an earlier call is not reported as this one's.
  error = 0;
  if (points.size() == 1) {
    AddSegmentText(std::to_string(points[0] + 1).c_str());
  } else {
    std::string text;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      const int point = points[i] + 1;
      if (!link && HasPoint(point)) continue;
      text += std::to_string(point);
      if (i + 1 < n) text += link ? "-" : ",";
    }
    // Reached with no markers, or when the segments hold them all already: nothing changes,
    // modified included, and points[0] below is not read from an empty array.
    if (text.empty()) return;
    if (link && close) text += "-" + std::to_string(points[0] + 1);
    AddSegmentText(text.c_str());
  }
  if (error != 0) LogLinkError("wxStructure::AppendLinkArray");
  modified = true;
}

void wxStructure::LogLinkError(const char* function) {
  wxLogger(wxLOG_Warning, "shape/shape_c3d", __LINE__, function, wxLOG_COMPONENT)
      .Log(_("Error adding links : %d"), GetError());
}

void wxStructure::GetSegmentTexts(wxArrayString& out) {
  out.Clear();
  for (int i = 0; i < segmentCount; ++i) out.Add(platform::ToWx(SegmentString(i)));
}

// rgb and size may each be null. When no segment holds the point, both are left untouched.
bool wxStructure::GetPointStyle(int point, int rgb[3], float* size) {
  for (int i = 0; i < segmentCount; ++i) {
    TSegment* segment = segments[i];
    for (int k = 0; k < segment->count; ++k) {
      if (segment->points[k] != point) continue;
      const TPointStyle& style = segment->styles[k];
      if (rgb) std::copy(style.colour, style.colour + 3, rgb);
      if (size) *size = style.radius;
      return true;
    }
  }
  return false;
}

// Written straight into the segments, because DrawSegments does not copy this flag; a segment
// built later starts with its markers shown.
void wxStructure::ShowMarkers(bool on) {
  for (int i = 0; i < segmentCount; ++i)
    if (auto* segment = dynamic_cast<wxSegment*>(segments[i])) segment->showMarkers = on;
  modified = true;
}

// The segment may still hold the picking mode of an earlier pass, hence the reset. Its rods
// pointer is null outside DrawSegments, so its links are drawn at once.
void wxStructure::DrawSegment(int index) {
  if (index < 0 || index >= segmentCount || renderMode != GL_RENDER) return;
  if (auto* segment = dynamic_cast<wxSegment*>(segments[index])) segment->renderMode = GL_RENDER;
  segments[index]->Draw();
}

void wxStructure::Draw() {
  {
    // Until the rods, the segments draw their spheres and a body model's lines only.
    const SphereListsRun run(SphereListsInUse::Current());
    DrawSegments();
  }
  if (rods_.Empty()) return;
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHT1);
  rods_.Draw();
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHTING);
}

// Copies the flags before each drawing, so a setter on the structure needs no loop over the
// segments.
void wxStructure::DrawSegments() {
  for (int i = 0; i < segmentCount; ++i) {
    auto* segment = dynamic_cast<wxSegment*>(segments[i]);
    if (!segment) continue;
    // CreateSegment gives segments -1 as the missing value; without the structure's own value
    // here, missing points would be drawn as real ones.
    segment->SetInvalidValue(invalidValue);
    segment->markerStyles = markerStyles;
    segment->renderMode = renderMode;
    segment->showLinks = showLinks;
    segment->rods = &rods_;
    // A segment left without members by a failed build draws nothing.
    if (segment->GetPointCount() >= 2)
      segment->Draw();
    else if (segment->GetPointCount() == 1)
      segment->DrawVertex(0, segment->x[0], segment->y[0], segment->z[0]);
    // The batch is lent for this loop only.
    segment->rods = nullptr;
  }
}
