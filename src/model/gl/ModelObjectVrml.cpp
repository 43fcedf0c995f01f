// The VRML97 node of a model object. Layout: four blanks per level of the shared *indent; a line
// that opens a block raises the level for the lines after it, the line that closes it is written
// one level lower. Numbers with the stream's own formatting, always with "." as decimal mark.
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <locale>
#include <string>

#include "C3DFile/geometry/Quaternion.h"
#include "OpenGL/ImageJpeg.h"
#include "model/gl/ModelObject.h"
#include "platform/ClassicStreamLocale.h"
#include "shape/ShapeVP.h"

namespace {

constexpr double kPi = 3.141592653589793;

void Indent(std::ostream& out, int level) {
  for (int i = 0; i < level; ++i) out << "    ";
}

// One line at the current level; an opening line raises the level after it.
void Open(std::ostream& out, int* indent, const std::string& text) {
  Indent(out, *indent);
  out << text << '\n';
  ++*indent;
}
void Line(std::ostream& out, int* indent, const std::string& text) {
  Indent(out, *indent);
  out << text << '\n';
}
void Close(std::ostream& out, int* indent, const char* text) {
  --*indent;
  Indent(out, *indent);
  out << text << '\n';
}

// The geometry line, whose indentation the head has written already.
void OpenGeometry(std::ostream& out, int* indent, const char* text) {
  out << text << '\n';
  ++*indent;
}

void Point(std::ostream& out, float x, float y, float z) {
  out << x << ' ' << y << ' ' << z;
}

// One line: the key, then each value after a blank.
void Values(std::ostream& out, int level, const char* key, std::initializer_list<float> values) {
  Indent(out, level);
  out << key;
  for (float v : values) out << ' ' << v;
  out << '\n';
}

// Head, the geometry block of a primitive (its opening line, then lines() one level deeper),
// and tail.
template <typename Lines>
void SimpleNode(TModelObject& object, std::ostream& out, int index, const char* prefix, int* indent,
                const wxString& folder, const char* geometry, Lines lines) {
  object.WriteVrml(out, index, prefix, indent, folder);
  platform::ClassicStreamLocale classic(out);
  OpenGeometry(out, indent, geometry);
  lines();
  Close(out, indent, "}");
  object.WriteVrmlTail(out, indent);
}

// A block of vectors: "coord Coordinate { " / "point [ " or "normal Normal { " / "vector [ ",
// the lines that lines() writes one level deeper, then the two closing lines.
template <typename Lines>
void VectorBlock(std::ostream& out, int* indent, const char* node, const char* list, Lines lines) {
  Open(out, indent, node);
  Open(out, indent, list);
  lines();
  Close(out, indent, "]");
  Close(out, indent, "}");
}

// The end of a face set: its index list closed, "solid TRUE", the set closed.
void CloseFaceSet(std::ostream& out, int* indent) {
  Close(out, indent, "]");
  Indent(out, *indent);
  out << "solid TRUE\n";
  Close(out, indent, "}");
}

}  // namespace

void TModelObject::WriteVrmlGeometry(std::ostream& out, int index, const char* prefix, int* indent,
                                     const wxString& folder) {
  switch (Type) {
    case kModelSphere:
      WriteVrmlSphere(out, index, prefix, indent, folder);
      break;
    case kModelCylinder:
      WriteVrmlCylinder(out, index, prefix, indent, folder);
      break;
    case kModelBox:
      WriteVrmlBox(out, index, prefix, indent, folder);
      break;
    case kModelBone:
      WriteVrmlBone(out, index, prefix, indent, folder);
      break;
    case kModelShapeFile:
      WriteVrmlMesh(out, index, prefix, indent, folder);
      break;
    default:
      break;
  }
}

void TModelObject::WriteVrml(std::ostream& out, int index, const char* prefix, int* indent,
                             const wxString& folder) {
  platform::ClassicStreamLocale classic(out);
  const int level = *indent;
  out << '\n';
  Indent(out, level);
  out << "# -----------------[ " << ObjectName.utf8_str() << " ]------------------\n";
  Open(out, indent,
       std::string(wxString::Format("DEF %s_%d Transform {", prefix, index).utf8_str()));
  if (Placement) {
    Indent(out, *indent);
    out << "translation  ";
    WriteVrmlPlacement(out, true);
    out << '\n';
    Indent(out, *indent);
    out << "rotation ";
    WriteVrmlPlacement(out, false);
    out << '\n';
  } else {
    Line(out, indent, "translation  0 0 0 ");
    Line(out, indent, "rotation 1 0 0 0");
  }
  Open(out, indent, "children [");
  Open(out, indent, "Shape {");
  Open(out, indent, "appearance Appearance {");
  Open(out, indent, "material Material {");
  Indent(out, *indent);
  out << "diffuseColor " << Colour[0] << ' ' << Colour[1] << ' ' << Colour[2] << '\n';
  Indent(out, *indent);
  out << "transparency " << (Colour[3] < 1 ? 1 - Colour[3] * 0.5 : 0) << '\n';
  Indent(out, *indent);
  out << "shininess " << std::min(1.0, Shininess * 0.0078125) << '\n';
  Line(out, indent, "ambientIntensity 0.4");
  Close(out, indent, "}");

  // The texture travels as a JPEG beside the VRML file, named in the node as the file written.
  if (!TextureFile.empty() && Texture != 0 && !folder.empty()) {
    const wxString jpeg = wxFileName(TextureFile).GetName() + ".jpg";
    if (ConvertImageToJpeg(TextureFile, wxFileName(folder, jpeg).GetFullPath())) {
      Open(out, indent, "texture ImageTexture {");
      Line(out, indent, "url \"" + std::string(jpeg.utf8_str()) + "\"");
      Close(out, indent, "}");
    }
  }
  Close(out, indent, "}");
  Indent(out, *indent);
}

void TModelObject::WriteVrmlTail(std::ostream& out, int* indent) {
  Close(out, indent, "}");
  Close(out, indent, "]");
  Close(out, indent, "}");
}

void TModelObject::WriteVrmlSphere(std::ostream& out, int index, const char* prefix, int* indent,
                                   const wxString& folder) {
  SimpleNode(*this, out, index, prefix, indent, folder, "geometry Sphere {",
             [&] { Values(out, *indent, "radius", {Size[2] * 0.5f}); });
}

void TModelObject::WriteVrmlCylinder(std::ostream& out, int index, const char* prefix, int* indent,
                                     const wxString& folder) {
  SimpleNode(*this, out, index, prefix, indent, folder, "geometry Cylinder {", [&] {
    Values(out, *indent, "radius", {Size[0]});
    Values(out, *indent, "height", {Size[2]});
    Line(out, indent, "bottom TRUE");
    Line(out, indent, "top TRUE");
  });
}

void TModelObject::WriteVrmlBox(std::ostream& out, int index, const char* prefix, int* indent,
                                const wxString& folder) {
  SimpleNode(*this, out, index, prefix, indent, folder, "geometry Box {", [&] {
    Values(out, *indent, "size", {Size[0], Size[1], Size[2]});
  });
}

void TModelObject::WriteVrmlBone(std::ostream& out, int index, const char* prefix, int* indent,
                                 const wxString& folder) {
  WriteVrml(out, index, prefix, indent, folder);
  platform::ClassicStreamLocale classic(out);
  const float w = Size[0], h = Size[2];
  const float p[5][3] = {
      {0, 0, h / 2}, {0, -w, h / 2 - w}, {0, w, h / 2 - w}, {w, 0, h / 2 - w}, {0, 0, -h / 2}};
  // Normals of the points, in the same order; a vector of length 0 stays as it is.
  const float s3 = std::sqrt(3.0f), d = h - w;
  float l = std::sqrt(2 * d * d + w * w);
  if (l == 0) l = 1;
  const float n[5][3] = {{-1 / s3, 1 / s3, -1 / s3},
                         {1 / s3, -1 / s3, 1 / s3},
                         {d / l, d / l, -w / l},
                         {d / l, d / l, -w / l},
                         {-d / l, d / l, w / l}};
  // Five vectors on three lines: the first two, the next two, the last.
  auto five = [&](const float v[5][3]) {
    Indent(out, *indent);
    Point(out, v[0][0], v[0][1], v[0][2]);
    out << ',';
    Point(out, v[1][0], v[1][1], v[1][2]);
    out << " , \n";
    Indent(out, *indent);
    Point(out, v[2][0], v[2][1], v[2][2]);
    out << " , ";
    Point(out, v[3][0], v[3][1], v[3][2]);
    out << " , \n";
    Indent(out, *indent);
    Point(out, v[4][0], v[4][1], v[4][2]);
    out << '\n';
  };

  OpenGeometry(out, indent, "geometry IndexedFaceSet {");
  VectorBlock(out, indent, "coord Coordinate { ", "point [ ", [&] { five(p); });
  VectorBlock(out, indent, "normal Normal { ", "vector [ ", [&] {
    five(n);
    out << '\n';
  });
  Open(out, indent, "coordIndex [");
  Line(out, indent, "0 1 3 -1 0 3 2 -1 1 4 3 -1 2 3 4 -1 0 2 4 1 -1");
  out << '\n';
  CloseFaceSet(out, indent);
  WriteVrmlTail(out, indent);
}

void TModelObject::WriteVrmlMesh(std::ostream& out, int index, const char* prefix, int* indent,
                                 const wxString& folder) {
  if (!Shape) return;
  const float* vertices = Shape->GetVertices();
  const int* faces = Shape->GetFaces();
  if (!vertices || !faces) return;
  const int vertexCount = Shape->GetVertexCount(), faceCount = Shape->GetFaceCount();
  const float* normals = Shape->GetNormals();

  WriteVrml(out, index, prefix, indent, folder);
  platform::ClassicStreamLocale classic(out);
  // Three vectors "x y z , " to a line.
  auto vectors = [&](const float* v) {
    Indent(out, *indent);
    for (int i = 0; i < vertexCount; ++i) {
      Point(out, v[3 * i], v[3 * i + 1], v[3 * i + 2]);
      out << " , ";
      if (i % 3 == 2) {
        out << '\n';
        Indent(out, *indent);
      }
    }
    out << '\n';
  };

  OpenGeometry(out, indent, "geometry IndexedFaceSet {");
  VectorBlock(out, indent, "coord Coordinate { ", "point [ ", [&] { vectors(vertices); });
  if (normals) VectorBlock(out, indent, "normal Normal { ", "vector [ ", [&] { vectors(normals); });
  Open(out, indent, "coordIndex [");
  Indent(out, *indent);
  for (int f = 0; f < faceCount; ++f) {
    const int* face = faces + 5 * f;
    const int corners = std::clamp(face[0], 0, 4);  // the record has room for four
    for (int c = 0; c < corners; ++c) out << face[1 + c] << ' ';
    out << "-1 , ";
    if (f % 3 == 2) {
      out << '\n';
      Indent(out, *indent);
    }
  }
  out << '\n';
  CloseFaceSet(out, indent);
  WriteVrmlTail(out, indent);
}

void TModelObject::WriteVrmlPlacement(std::ostream& out, bool translation) {
  platform::ClassicStreamLocale classic(out);
  if (translation) {
    for (int i = 0; i < 3; ++i) out << Dep[i] + Position[i] << ' ';
    return;
  }
  const double toRadians = kPi / 180;
  double axis[3] = {RotationAxis[0], RotationAxis[1], RotationAxis[2]};
  double angle = Angle * toRadians;
  if (Rot[0] != 0 || Rot[1] != 0 || Rot[2] != 0) {
    // The extra rotations turn about the fixed axes after the pose: q = qZ qY qX qPose.
    TQuaternion q, factor;
    q.SetFromAxisAngle(0, 0, 1, Rot[2] * toRadians);
    q.Multiply(&q, *factor.SetFromAxisAngle(0, 1, 0, Rot[1] * toRadians));
    q.Multiply(&q, *factor.SetFromAxisAngle(1, 0, 0, Rot[0] * toRadians));
    q.Multiply(&q, *factor.SetFromAxisAngle(axis[0], axis[1], axis[2], angle));
    q.GetAxisAngle(&axis[0], &axis[1], &axis[2], &angle);
  }
  out << axis[0] << ' ' << axis[1] << ' ' << axis[2] << ' ' << angle << ' ';
}
