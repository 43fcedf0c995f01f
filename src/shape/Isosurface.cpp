#include "shape/Isosurface.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Numbers.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "shape/MeshFile.h"
#include "shape/VertexFit.h"

namespace {

// Lines as a text-file reader counts them: "\n", "\r\n" and a lone "\r" end a line, and text
// after the last line end is one more line.
int CountLines(const std::string& text) {
  long long lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\n')) {
      ++lines;
    }
  }
  if (!text.empty() && text.back() != '\n') ++lines;
  return static_cast<int>(std::min<long long>(lines, INT_MAX));
}

// Past the range of float a number becomes infinite, without the undefined cast.
float ToFloat(double v) {
  if (std::fabs(v) > FLT_MAX) return v > 0 ? HUGE_VALF : -HUGE_VALF;
  return static_cast<float>(v);
}

}  // namespace

isosurface::~isosurface() {
  isosurface::Clear();
}

wxString isosurface::GetTypeName() {
  return "iso_surface";
}

void isosurface::Clear() {
  if (displayList != 0) glDeleteLists(displayList, 1);
  displayList = 0;
  vertices.clear();
  vertices.shrink_to_fit();
  normals.clear();
  normals.shrink_to_fit();
  capacity = vertexCount = 0;
  fileName.clear();
}

bool isosurface::Load(const wxString& path) {
  Clear();
  loaded = false;
  std::string text;
  if (!platform::ReadWholeFile(platform::FromWx(path), text)) {
    LogMeshRefusal("isosurface::Load", path, _("The file cannot be opened"));
    return false;
  }
  capacity = CountLines(text);
  if (capacity == 0) {
    LogMeshRefusal("isosurface::Load", path, NoVerticesReason());
    return false;
  }
  loaded = ReadSurface(path);
  if (loaded) {
    info = wxString::Format("v : %d", capacity);
    fileName = path;
    SetName(wxFileName(path).GetName());
  }
  return loaded;
}

bool isosurface::ReadSurface(const wxString& path) {
  std::string text;
  if (!platform::ReadWholeFile(platform::FromWx(path), text)) return loaded;
  vertices.clear();
  normals.clear();
  vertexCount = 0;
  const char* at = text.c_str();
  while (vertexCount < capacity) {
    double record[6];
    int read = 0;
    while (read < 6 && platform::ParseDouble(at, record[read], &at)) ++read;
    if (read < 6) break;
    for (int k = 0; k < 3; ++k) {
      vertices.push_back(ToFloat(record[k]));
      normals.push_back(ToFloat(record[3 + k]));
    }
    ++vertexCount;
  }
  loaded = true;
  if (normalizeFlag) Normalize();
  return loaded;
}

void isosurface::Normalize() {
  if (!loaded) return;
  // With no extent at all (one point) there is no scale: the surface stays as read.
  if (vertexCount > 0) {
    const VertexFit fit = FitOf(vertices.data(), vertexCount, targetSize);
    if (!std::isinf(fit.scale)) {
      ApplyFit(vertices.data(), vertexCount, fit, fit.scale);
      for (int a = 0; a < 3; ++a) size[a] = fit.extent[a] * fit.scale;
    }
  }
  BuildDisplayList(8);
}

void isosurface::SetWireframe(bool on) {
  wireframe = on;
  BuildDisplayList(0x1C00);
}

void isosurface::BuildDisplayList(int flags) {
  if (displayList != 0) glDeleteLists(displayList, 1);
  displayList = glGenLists(1);
  if (displayList == 0) return;  // no list: drawn directly
  glNewList(displayList, GL_COMPILE);
  DrawSurface(flags);
  glEndList();
}

void isosurface::DrawSurface(int) {
  if (!loaded) return;
  if (!wireframe) glBegin(GL_TRIANGLE_STRIP);
  glColor4fv(colour);
  for (int i = 0; i < vertexCount; ++i) {
    if (wireframe && i % 3 == 0) glBegin(GL_LINE_LOOP);
    glNormal3fv(&normals[3 * i]);
    glVertex3fv(&vertices[3 * i]);
    if (wireframe && i % 3 == 2) glEnd();
  }
  // A last group of one or two vertices is closed as a loop of its own.
  if (!wireframe || vertexCount % 3 != 0) glEnd();
}

void isosurface::Draw() {
  if (displayList == 0) {
    DrawSurface(8);
    return;
  }
  glColor3f(0.9f, 0.9f, 0.9f);
  glCallList(displayList);
}
