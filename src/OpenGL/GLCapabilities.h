// What the current OpenGL implementation offers: its strings, its sorted extension list, the
// depths of the current drawable's buffers and a few limits.
#pragma once

#include <string>
#include <vector>

struct GLCapabilities {
  std::string vendor;
  std::string renderer;
  std::string version;
  std::vector<std::string> extensions;  // ascending byte order
  int redBits = 0;
  int greenBits = 0;
  int blueBits = 0;
  int alphaBits = 0;
  int depthBits = 0;
  int stencilBits = 0;
  int maxTextureSize = 0;
  int maxLights = 0;
  int maxAttribStackDepth = 0;
  int maxModelviewStackDepth = 0;
  int maxProjectionStackDepth = 0;
  int maxClipPlanes = 0;
  int maxTextureStackDepth = 0;

  // Fills the record from the context current on this thread. False when the vendor, renderer,
  // version or extension string is unavailable; the members read before it stay filled.
  bool Read();
  // The shading language version the context current on this thread compiles, as a number
  // (120 for 1.20); 0 when it offers none (before GL 2.0).
  static int ShadingLanguageVersion();
  // True when an entry of the list equals name exactly.
  bool HasExtension(const char* name) const;

  // Appends the blank-separated names of text to extensions (runs of blanks give no empty
  // entry) and sorts the list.
  void SetExtensions(const char* text);
};
