#include "shape/DXFRenderer.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "shape/ACIColour.h"
#include "shape/MeshFile.h"

void DXFEntityItem::ComputeNormal() {
  const float u[3] = {p[0][0] - p[1][0], p[0][1] - p[1][1], p[0][2] - p[1][2]};
  const float v[3] = {p[0][0] - p[2][0], p[0][1] - p[2][1], p[0][2] - p[2][2]};
  n[0] = u[1] * v[2] - u[2] * v[1];
  n[1] = u[2] * v[0] - u[0] * v[2];
  n[2] = u[0] * v[1] - u[1] * v[0];
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length == 0) return;
  for (float& x : n) x /= length;
}

bool DXFEntityItem::IsQuad() const {
  return kind == kFace && !std::equal(p[3], p[3] + 3, p[2]);
}

DXFRenderer::~DXFRenderer() {
  DXFRenderer::Clear();
}

wxString DXFRenderer::GetTypeName() {
  return "dxf";
}

void DXFRenderer::Clear() {
  loaded = false;
  layers.clear();
  entities.clear();
  fileName.clear();
  info.clear();
}

bool DXFRenderer::Load(const wxString& path) {
  Clear();
  wxString reason;
  {
    // zlib's own complaint about damaged data is not shown: the refusal below says it.
    wxLogNull quiet;
    wxFileInputStream file(path);
    std::unique_ptr<wxZlibInputStream> unzipped;
    if (file.IsOk() && path.Right(3).Lower() == ".gz") {
      unzipped = std::make_unique<wxZlibInputStream>(file, wxZLIB_AUTO);
    }
    wxInputStream& stream = unzipped ? static_cast<wxInputStream&>(*unzipped) : file;
    if (!file.IsOk()) {
      reason = _("The file cannot be opened");
    } else if (!stream.IsOk() || !ReadStream(stream)) {
      reason = _("The drawing is damaged or cut short");
    } else if (entities.empty()) {
      reason = _("The file holds no drawing entities");
    }
  }
  if (!reason.empty()) {
    Clear();
    LogMeshRefusal("DXFRenderer::Load", path, reason);
    return false;
  }
  SetName(wxFileName(path).GetName());
  fileName = path;
  return true;
}

int DXFRenderer::GetLayerColour(const std::string& layer) const {
  for (const DXFLayerItem& item : layers) {
    if (item.name == layer) return item.colour;
  }
  return 7;
}

void DXFRenderer::FitToTargetSize() {
  // In double, so that the extents of far-apart float coordinates cannot overflow.
  double lo[3], hi[3];
  std::fill(lo, lo + 3, 1e21);
  std::fill(hi, hi + 3, -1e21);
  int vertexCount = 0, faceCount = 0;
  for (const DXFEntityItem& e : entities) {
    const int corners = e.kind == DXFEntityItem::kFace ? 4 : 2;
    for (int k = 0; k < corners; ++k) {
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], static_cast<double>(e.p[k][a]));
        hi[a] = std::max(hi[a], static_cast<double>(e.p[k][a]));
      }
    }
    vertexCount += corners;
    faceCount += e.kind == DXFEntityItem::kFace;
  }
  info = wxString::Format("v : %d  f : %d", vertexCount, faceCount);
  if (entities.empty()) return;
  // The largest extent becomes the target size; an extent of 0 (a drawing flat in z) takes no
  // part. With no extent at all (one point) there is no scale: the drawing stays as read.
  double extent[3], scale = std::numeric_limits<double>::infinity();
  for (int a = 0; a < 3; ++a) {
    extent[a] = hi[a] - lo[a];
    if (extent[a] > 0) scale = std::min(scale, targetSize / extent[a]);
  }
  if (std::isinf(scale)) return;
  for (DXFEntityItem& e : entities) {
    for (auto& corner : e.p) {
      for (int a = 0; a < 3; ++a) {
        corner[a] = static_cast<float>((corner[a] - (lo[a] + extent[a] / 2)) * scale);
      }
    }
  }
  for (int a = 0; a < 3; ++a) size[a] = static_cast<float>(extent[a] * scale);
}

void DXFRenderer::Draw() {
  if (!loaded) return;
  for (const DXFEntityItem& e : entities) {
    if (useColour) {
      const wxColour c = ACIColourToRGB(e.colour);
      glColor3f(c.Red() / 255.0f, c.Green() / 255.0f, c.Blue() / 255.0f);
    }
    if (e.kind == DXFEntityItem::kLine) {
      glBegin(GL_LINES);
      glVertex3fv(e.p[0]);
      glVertex3fv(e.p[1]);
      glEnd();
      continue;
    }
    // A quad is both its triangles p0 p1 p2 and p0 p2 p3; a face written with three corners
    // has p3 = p2 and is one triangle.
    const bool quad = e.IsQuad();
    glBegin(wireframe ? GL_LINE_LOOP : GL_TRIANGLES);
    glNormal3fv(e.n);
    glVertex3fv(e.p[0]);
    glVertex3fv(e.p[1]);
    glVertex3fv(e.p[2]);
    if (quad) {
      if (!wireframe) {
        glVertex3fv(e.p[0]);
        glVertex3fv(e.p[2]);
      }
      glVertex3fv(e.p[3]);
    }
    glEnd();
  }
}
