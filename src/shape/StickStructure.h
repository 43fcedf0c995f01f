// The stick figure of a trial as the 3D scene draws it: chains of markers whose points are
// spheres and whose links are solid rods (or thin lines while the trial has a body model).
//
// wxStructure builds wxSegments through the base's segment factory. Before each drawing the
// trial passes its flags to the structure (ShowMarkers, SetShowLinks, SetRenderMode), and the
// structure copies them with the marker records to every segment. Marker records are the
// trial's: neither class owns them, and they must hold maxPoint entries while set.
//
// A point whose three coordinates equal the invalid value is missing; a point exactly at the
// origin is taken as unmeasured too and gets no sphere, though links still reach it. Links are
// drawn only in GL_RENDER: they are never picked.
#pragma once

#include <GL/gl.h>
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include "C3DFile/skeleton/Structure.h"
#include "shape/MarkerDisplay.h"
#include "shape/RodBatch.h"

class wxConfigBase;

class wxSegment : public TSegment {
 public:
  // The chain colour is the program's default link colour at the time of construction.
  wxSegment(const char* text, int maxPoint, int capacity, float invalidValue);

  // Spheres at every known point; links between consecutive known points when visible and
  // showLinks. The chain breaks across a missing point.
  void Draw() override;
  void DrawVertex(int index, float x, float y, float z) override;
  void DrawLine(float x0, float y0, float z0, float x1, float y1, float z1) override;

  GLenum renderMode = GL_RENDER;
  bool modelLinks = false;  // links as 2.5-pixel lines instead of rods
  wxString name;
  bool visible = true;  // the links are drawn
  bool showLinks = true;
  bool showMarkers = true;
  MarkerDisplay* markerStyles = nullptr;
  // While set, rods are added here instead of drawn one by one (lines of a body model are
  // drawn at once).
  RodBatch* rods = nullptr;

 private:
  // The marker record of the point at index; null without records or outside the markers.
  MarkerDisplay* RecordOf(int index);
  void DrawPointSphere(int index);
};

class wxStructure : public TStructure {
 public:
  // Stores the definition without building it: the structure has no segments until it is set,
  // built or extended.
  wxStructure(const char* definition, int maxPoint, float invalidValue);

  // Adds one segment written as text when it is new and parses; the structure is rebuilt from
  // its grown definition, the old segments keeping their colours but not their names, flags or
  // point styles.
  void AddSegmentText(const char* text) override;
  // Only in GL_RENDER.
  void DrawSegment(int index) override;
  // Every segment's spheres, then all their rods at once, unlit; lighting and lights 0 and 1
  // are left on and the colour is the last rod's, as drawing each link leaves them.
  void Draw() override;
  // A wxSegment (capacity 2048, missing value -1); forgets the marker records.
  TSegment* CreateSegment(const char* text, int maxPoint) override;

  virtual void SetRenderMode(GLenum mode) { renderMode = mode; }
  virtual void SetShowLinks(bool on) { showLinks = on; }
  virtual void SetMarkerStyles(MarkerDisplay* records) { markerStyles = records; }
  // Style of point (1-based) from the first segment holding it: colour 0 to 255 and radius.
  virtual bool GetPointStyle(int point, int rgb[3], float* size);
  // Sets every segment's showMarkers and marks the structure modified.
  virtual void ShowMarkers(bool on);
  // Appends the markers (0-based) to the definition as one chain, or as lone points for those
  // that no segment holds yet.
  virtual void AddLinkArray(const wxArrayInt& points, bool chain);
  // Adds the markers (0-based) as one new segment: a chain (closed on its first point with
  // close), or lone points for those that no segment holds yet. A single marker is added
  // alone whatever the segments hold.
  virtual void AppendLinkArray(const wxArrayInt& points, bool link, bool close);
  // Each segment's members joined by "-".
  virtual void GetSegmentTexts(wxArrayString& out);
  // The "Display_List" group of a display-settings file: Count, then per segment its link
  // text, name, two flags and colour. Writing clears modified.
  virtual void WriteDisplayList(wxConfigBase* config);
  // Rebuilds the segments from the group's non-empty link texts, in order, then gives each
  // rebuilt segment the name, flags and colour stored at its new position (colour components
  // missing from the file are 255). A group without links changes nothing.
  virtual void ReadDisplayList(wxConfigBase* config);
  virtual bool IsVerbose() { return verbose; }
  virtual void SetVerbose(bool on) { verbose = on; }
  virtual bool IsModified() { return modified; }

  GLenum renderMode = GL_RENDER;
  bool showLinks = true;
  MarkerDisplay* markerStyles = nullptr;
  bool modified = false;

 private:
  // Warning "Error adding links" with the structure's parse error, under the caller's name.
  void LogLinkError(const char* function);
  // Each segment's spheres, its rods gathered into rods_.
  void DrawSegments();

  RodBatch rods_;  // kept between drawings for its arrays' room
};
