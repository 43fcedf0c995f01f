/*
 * Queries the GL context current on the calling thread for its strings, extensions, buffer depths
 * and limits, and for its shading language version. Read fills the record and stops at the first
 * string that is unavailable, before any number is read. ShadingLanguageVersion is independent of
 * the record and can be called without Read.
 */
#include "OpenGL/GLCapabilities.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// Leaves out untouched when GL returns null, as it does without a usable context.
bool ReadString(GLenum name, std::string* out) {
  const GLubyte* text = glGetString(name);
  if (!text) return false;
  *out = reinterpret_cast<const char*>(text);
  return true;
}

// Starts from 0 because GL writes nothing when it refuses a name.
int ReadInt(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

}  // namespace

int GLCapabilities::ShadingLanguageVersion() {
  const GLubyte* version = glGetString(GL_VERSION);
  // The language string can be queried only from GL 2.0 on, so the first digit of the version is
  // tested before asking: "1.4" stops here, "2.1" goes on.
  if (!version || version[0] < '2' || version[0] > '9') return 0;
  const GLubyte* text = glGetString(GL_SHADING_LANGUAGE_VERSION);
  if (!text) return 0;
  // "major.minor" followed by anything (the vendor's words); minor has two digits or one.
  int major = 0, minor = 0;
  std::istringstream in(reinterpret_cast<const char*>(text));
  char dot = 0;
  if (!(in >> major >> dot) || dot != '.' || major < 1) return 0;
  // get takes the first minor digit and peek looks at the next. "1.20" gives 1 * 100 + 20 = 120,
  // and "1.2" gives the same, because a lone digit counts as tens.
  const int first = in.get(), second = in.peek();
  if (first < '0' || first > '9') return 0;
  minor = (first - '0') * 10 + (second >= '0' && second <= '9' ? second - '0' : 0);
  return major * 100 + minor;
}

bool GLCapabilities::Read() {
  if (!ReadString(GL_VENDOR, &vendor) || !ReadString(GL_RENDERER, &renderer) ||
      !ReadString(GL_VERSION, &version)) {
    return false;
  }
  const GLubyte* names = glGetString(GL_EXTENSIONS);
  if (!names) return false;
  SetExtensions(reinterpret_cast<const char*>(names));

  redBits = ReadInt(GL_RED_BITS);
  greenBits = ReadInt(GL_GREEN_BITS);
  blueBits = ReadInt(GL_BLUE_BITS);
  alphaBits = ReadInt(GL_ALPHA_BITS);
  depthBits = ReadInt(GL_DEPTH_BITS);
  stencilBits = ReadInt(GL_STENCIL_BITS);
  maxTextureSize = ReadInt(GL_MAX_TEXTURE_SIZE);
  maxLights = ReadInt(GL_MAX_LIGHTS);
  maxAttribStackDepth = ReadInt(GL_MAX_ATTRIB_STACK_DEPTH);
  maxModelviewStackDepth = ReadInt(GL_MAX_MODELVIEW_STACK_DEPTH);
  maxProjectionStackDepth = ReadInt(GL_MAX_PROJECTION_STACK_DEPTH);
  maxClipPlanes = ReadInt(GL_MAX_CLIP_PLANES);
  maxTextureStackDepth = ReadInt(GL_MAX_TEXTURE_STACK_DEPTH);
  return true;
}

// Compares whole names, so a name that is only the beginning of a longer entry does not match. A
// null name gives false.
bool GLCapabilities::HasExtension(const char* name) const {
  return name && std::find(extensions.begin(), extensions.end(), name) != extensions.end();
}

void GLCapabilities::SetExtensions(const char* text) {
  std::istringstream in(text ? text : "");
  std::string name;
  while (in >> name) extensions.push_back(name);  // >> skips every run of blanks
  std::sort(extensions.begin(), extensions.end());
}
