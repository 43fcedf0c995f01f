#define GL_GLEXT_PROTOTYPES
#include "shape/SphereSprites.h"

#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The lights the fixed-function pipeline would apply, of the first eight.
constexpr int kLights = 8;
// The squares' corners drawn with one call (a multiple of four).
constexpr GLsizei kVerticesACall = 4 * 2048;
// What a light's terms need (LightKinds): the light on, at a point rather than a direction,
// falling off with distance, a spotlight, and with a specular term that shows.
enum { kOn = 1, kPositional = 2, kFalling = 4, kSpot = 8, kShining = 16 };

// Each corner of a sphere's square: its centre in eye space, moved across the line of sight by
// the radius of the outline's circle (which, seen in perspective, lies a little beyond the
// sphere's radius at the centre's distance) in the plane through the centre square to it.
const char* const kVertexShader = R"(#version 120
uniform float scale;
varying vec3 centre;
varying vec3 offset;
varying float radius;
void main() {
  vec4 c = gl_ModelViewMatrix * gl_Vertex;
  centre = c.xyz / c.w;
  radius = gl_MultiTexCoord0.z * scale;
  bool perspective = gl_ProjectionMatrix[2][3] != 0.0;
  vec3 axis = perspective ? normalize(centre) : vec3(0.0, 0.0, -1.0);
  float d2 = dot(centre, centre);
  float across = perspective ? radius * sqrt(d2 / max(d2 - radius * radius, 1e-30)) : radius;
  vec3 u = normalize(cross(axis, abs(axis.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
  vec3 v = cross(u, axis);
  offset = across * (gl_MultiTexCoord0.x * u + gl_MultiTexCoord0.y * v);
  gl_FrontColor = gl_Color;
  gl_Position = gl_ProjectionMatrix * vec4(centre + offset, 1.0);
}
)";

// The ray through the pixel meets the sphere first at p: its normal there is lit by the
// equation of the fixed-function lights, the colour standing for the ambient and diffuse
// material, and the depth is p's. The lights' terms are written out for the lights on only,
// and only the terms their settings use: the software renderer runs every term of every
// fragment.
const char* const kFragmentStart = R"(#version 120
varying vec3 centre;
varying vec3 offset;
varying float radius;
void main() {
  bool perspective = gl_ProjectionMatrix[2][3] != 0.0;
  vec3 dir = perspective ? normalize(centre + offset) : vec3(0.0, 0.0, -1.0);
  float b = dot(dir, offset);
  float disc = b * b - (dot(offset, offset) - radius * radius);
  if (disc < 0.0) discard;
  vec3 fromCentre = offset + (-b - sqrt(disc)) * dir;
  vec3 p = centre + fromCentre;
  vec3 n = fromCentre / radius;
  vec4 material = gl_Color;
  vec4 colour = gl_FrontMaterial.emission + gl_LightModel.ambient * material;
  vec3 l;
  float facing, reach;
)";

const char* const kFragmentEnd = R"(  gl_FragColor = vec4(clamp(colour.rgb, 0.0, 1.0), material.a);
  vec4 clip = gl_ProjectionMatrix * vec4(p, 1.0);
  gl_FragDepth = 0.5 * (gl_DepthRange.diff * clip.z / clip.w + gl_DepthRange.near +
                        gl_DepthRange.far);
}
)";

// The terms of light i under its settings now (see LightKinds).
std::string LightTerms(int i, int kind, bool localViewer) {
  const std::string light = "gl_LightSource[" + std::to_string(i) + "]";
  std::string text;
  if (kind & kPositional) {
    text += "  l = " + light + ".position.xyz / " + light + ".position.w - p;\n";
    text += "  reach = 1.0;\n";
    if (kind & kFalling)
      text += "  reach = 1.0 / (" + light + ".constantAttenuation + " + light +
              ".linearAttenuation * length(l) + " + light + ".quadraticAttenuation * dot(l, l));\n";
    text += "  l = normalize(l);\n";
    if (kind & kSpot)
      text += "  facing = dot(-l, normalize(" + light + ".spotDirection));\n  reach *= facing < " +
              light + ".spotCosCutoff ? 0.0 : pow(max(facing, 0.0), " + light + ".spotExponent);\n";
  } else {
    text += "  l = normalize(" + light + ".position.xyz);\n  reach = 1.0;\n";
  }
  text += "  facing = max(dot(n, l), 0.0);\n";
  text += "  colour += reach * (" + light + ".ambient * material + facing * " + light +
          ".diffuse * material);\n";
  if (kind & kShining) {
    const std::string eye = localViewer ? "normalize(-p)" : "vec3(0.0, 0.0, 1.0)";
    text +=
        "  if (facing > 0.0) colour += reach * (gl_FrontMaterial.shininess > 0.0 ? "
        "pow(max(dot(n, normalize(l + " +
        eye + ")), 0.0), gl_FrontMaterial.shininess) : 1.0) * " + light +
        ".specular * gl_FrontMaterial.specular;\n";
  }
  return text;
}

// The sources of the program for the lights' kinds (LightKinds).
ContextPrograms::Sources WriteSources(const std::vector<int>& kinds) {
  std::string fragment = kFragmentStart;
  for (int i = 0; i < kLights; ++i)
    if (kinds[size_t(i)] & kOn) fragment += LightTerms(i, kinds[size_t(i)], kinds.back() != 0);
  fragment += kFragmentEnd;
  return {kVertexShader, fragment};
}

// The kinds of the lights, then whether the viewer is local: the settings the program's
// source is written for.
std::vector<int> LightKinds() {
  std::vector<int> kinds;
  GLfloat specular[4] = {0, 0, 0, 0};
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  const bool materialShines = specular[0] != 0 || specular[1] != 0 || specular[2] != 0;
  for (int i = 0; i < kLights; ++i) {
    const GLenum light = GLenum(GL_LIGHT0 + i);
    if (!glIsEnabled(light)) {
      kinds.push_back(0);
      continue;
    }
    int kind = kOn;
    GLfloat at[4] = {0, 0, 1, 0}, shine[4] = {0, 0, 0, 0}, fall[3] = {1, 0, 0}, cutoff = 180;
    glGetLightfv(light, GL_POSITION, at);
    glGetLightfv(light, GL_SPECULAR, shine);
    glGetLightfv(light, GL_CONSTANT_ATTENUATION, &fall[0]);
    glGetLightfv(light, GL_LINEAR_ATTENUATION, &fall[1]);
    glGetLightfv(light, GL_QUADRATIC_ATTENUATION, &fall[2]);
    glGetLightfv(light, GL_SPOT_CUTOFF, &cutoff);
    if (at[3] != 0) {
      kind |= kPositional;
      if (fall[0] != 1 || fall[1] != 0 || fall[2] != 0) kind |= kFalling;
      if (cutoff != 180) kind |= kSpot;
    }
    if (materialShines && (shine[0] != 0 || shine[1] != 0 || shine[2] != 0)) kind |= kShining;
    kinds.push_back(kind);
  }
  GLboolean local = GL_FALSE;
  glGetBooleanv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
  kinds.push_back(local ? 1 : 0);
  return kinds;
}

// True when the state lets a shaded square stand for a sphere's mesh (see the header).
bool StateAllows() {
  GLint mode = GL_RENDER, list = 0, program = 0, shade = GL_SMOOTH, sampleBuffers = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  glGetIntegerv(GL_LIST_INDEX, &list);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  if (mode != GL_RENDER || list != 0 || program != 0 || shade != GL_SMOOTH) return false;
  GLint faces[2] = {GL_FILL, GL_FILL};
  glGetIntegerv(GL_POLYGON_MODE, faces);
  if (faces[0] != GL_FILL || faces[1] != GL_FILL) return false;
  for (GLenum on : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_DEPTH_TEST})
    if (!glIsEnabled(on)) return false;
  // Smoothed polygons (the view's default) are left: without blending, a renderer that does
  // smooth them changes only the alpha it writes at their edges.
  for (GLenum off : {GL_BLEND, GL_FOG, GL_CULL_FACE, GL_ALPHA_TEST, GL_POLYGON_OFFSET_FILL,
                     GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP,
                     GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_COLOR_LOGIC_OP})
    if (glIsEnabled(off)) return false;
  if (sampleBuffers > 0 && glIsEnabled(GL_MULTISAMPLE)) return false;
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  for (GLint i = 0; i < planes; ++i)
    if (glIsEnabled(GLenum(GL_CLIP_PLANE0 + i))) return false;
  GLint lights = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  for (GLint i = kLights; i < lights; ++i)
    if (glIsEnabled(GLenum(GL_LIGHT0 + i))) return false;
  GLint tracked = 0, face = 0;
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &tracked);
  glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
  if (tracked != GL_AMBIENT_AND_DIFFUSE || face == GL_BACK) return false;
  return true;
}

// The model-view's stretch of a length when it keeps shapes (its 3 x 3 part a turn times one
// scale, no projective row); 0 otherwise.
double ShapeKeepingScale() {
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[15] != 1) return 0;
  double length[3];
  for (int c = 0; c < 3; ++c) length[c] = std::hypot(m[4 * c], m[4 * c + 1], m[4 * c + 2]);
  const double scale = length[0];
  if (!(scale > 0)) return 0;
  const double tolerance = 1e-6 * scale * scale;
  for (int c = 1; c < 3; ++c)
    if (std::fabs(length[c] - scale) > 1e-6 * scale) return 0;
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) {
      const double dot =
          m[4 * a] * m[4 * b] + m[4 * a + 1] * m[4 * b + 1] + m[4 * a + 2] * m[4 * b + 2];
      if (std::fabs(dot) > tolerance) return 0;
    }
  return scale;
}

// True for a projection whose eye sits at the origin looking along -z (a frustum) or looks
// along -z from afar (orthographic): the two the shaders know.
bool KnownProjection() {
  GLdouble p[16];
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  if (p[3] != 0 || p[7] != 0) return false;
  if (p[11] < 0 && p[15] == 0) return p[12] == 0 && p[13] == 0;
  return p[11] == 0 && p[15] != 0 && p[8] == 0 && p[9] == 0;
}

}  // namespace

SphereSprites::SphereSprites() : programs_(120, kMostPrograms, {"scale"}, WriteSources) {}

bool SphereSprites::Usable(double* scale) {
  current_ = nullptr;
  // Before the state is asked: a context without shaders knows no current program.
  if (!programs_.Ready() || !StateAllows() || !KnownProjection()) return false;
  *scale = ShapeKeepingScale();
  if (!(*scale > 0)) return false;
  // Unit normals scaled by the model-view light the mesh brighter or darker unless they are
  // made unit again.
  if (std::fabs(*scale - 1) > 1e-6 && !glIsEnabled(GL_NORMALIZE) && !glIsEnabled(GL_RESCALE_NORMAL))
    return false;
  current_ = programs_.Find(LightKinds());
  return current_ != nullptr;
}

void SphereSprites::Add(const double centre[3], float radius, const float colour[3]) {
  static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& corner : kCorners) {
    positions_.insert(positions_.end(), {float(centre[0]), float(centre[1]), float(centre[2])});
    corners_.insert(corners_.end(), {corner[0], corner[1], radius});
    colours_.insert(colours_.end(), colour, colour + 3);
  }
}

void SphereSprites::Draw(double scale) {
  if (positions_.empty() || !current_) {
    Clear();
    return;
  }
  GLint clientTexture = GL_TEXTURE0;
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientTexture);
  glPushAttrib(GL_CURRENT_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glUseProgram(current_->name);
  glUniform1f(current_->uniforms[0], GLfloat(scale));
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions_.data());
  glTexCoordPointer(3, GL_FLOAT, 0, corners_.data());
  glColorPointer(3, GL_FLOAT, 0, colours_.data());
  // In pieces: the renderer takes room for each call's vertices and their shading, and room of
  // a megabyte or more comes fresh from the system (its pages zeroed) at every call.
  const GLsizei vertices = GLsizei(positions_.size() / 3);
  for (GLsizei first = 0; first < vertices; first += kVerticesACall)
    glDrawArrays(GL_QUADS, first, std::min(kVerticesACall, vertices - first));
  glUseProgram(0);
  glPopClientAttrib();
  glClientActiveTexture(GLenum(clientTexture));
  glPopAttrib();
  Clear();
}

void SphereSprites::Clear() {
  positions_.clear();
  corners_.clear();
  colours_.clear();
}
