// A text DXF drawing as a scene object: the LINE and 3DFACE entities of its ENTITIES section,
// each in its colour index, an entity without one taking the colour of its layer from the
// TABLES section. Read plain or, for a name ending in ".gz" (any case), decompressed. Blocks,
// other entity kinds and header variables are passed over; nothing else of the drawing is kept.
#pragma once

#include <string>
#include <vector>

#include "shape/Shape3D.h"

class DXFPairReader;
class wxInputStream;

// A layer of the TABLES section that has both a name and a colour.
struct DXFLayerItem {
  std::string name;  // the file's bytes, compared exactly (case-sensitive)
  int colour;        // colour index as read; negative for a layer switched off
};

// A LINE (corners p[0] and p[1]) or a 3DFACE (four corners) of the ENTITIES section.
struct DXFEntityItem {
  enum Kind { kLine = 0, kFace = 1 };

  // n = (p0 - p1) x (p0 - p2), made unit length unless it is 0 (a degenerate face).
  void ComputeNormal();
  // Whether a face has a fourth corner of its own, which makes it a quad of two triangles.
  bool IsQuad() const;

  int kind = kLine;
  int colour = 7;  // colour index: its own, else its layer's, else 7
  float p[4][3] = {};
  float n[3] = {};  // faces only
};

using DXFLayerList = std::vector<DXFLayerItem>;
using DXFEntityList = std::vector<DXFEntityItem>;

class DXFRenderer : public shape3D {
 public:
  DXFRenderer() = default;
  ~DXFRenderer() override;

  wxString GetTypeName() override;
  // Lines as GL_LINES; faces as triangles (two for a quad), or outlined as one GL_LINE_LOOP of
  // their corners in wireframe. Each entity's colour is set first when use-colour is on;
  // otherwise the current GL colour applies. Nothing unless loaded.
  void Draw() override;
  // Not loaded, no layers or entities, file name and info empty; object settings stay.
  void Clear() override;
  // Clears, then reads the file and names the shape after it (part.dxf.gz gives part.dxf).
  // False, without a message of its own, when the file cannot be opened or read.
  bool Load(const wxString& path) override;
  // Reads a DXF text into the lists and, with the normalise flag, fits it. True when the data
  // ends at the top level; false when it ends inside a read section (HEADER, TABLES, ENTITIES)
  // or the stream fails (damaged compressed data).
  bool ReadStream(wxInputStream& stream);
  // The colour of the first layer named exactly name; 7 when there is none.
  int GetLayerColour(const std::string& name) const;
  // Centres the drawing on the origin and scales its largest extent to the target size (an
  // extent of 0 takes no part); sets the size and the info "v : %d  f : %d" (2 vertices per
  // line, 4 per face). A drawing with no entity or no extent at all is left where it is.
  void FitToTargetSize();

 protected:
  // Each reads pairs up to ("0", "ENDSEC"): true there, false when the data ends first.
  bool SkipHeaderSection(DXFPairReader& pairs);
  bool ReadTablesSection(DXFPairReader& pairs);
  bool ReadEntitiesSection(DXFPairReader& pairs);

  DXFLayerList layers;     // in file order
  DXFEntityList entities;  // in file order
};
