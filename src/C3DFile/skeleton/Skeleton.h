// What a skeleton file (".vsk", XML form) says about a subject: its markers with colour and
// radius, the sticks between pairs of markers and the model parameters. Element and attribute
// names are matched ignoring case; texts longer than 511 characters are cut.
#pragma once
#include <vector>

#include "C3DFile/skeleton/XmlAdapter.h"

constexpr int kVskTextSize = 512;

struct VskMarker {
  float covariance[9] = {};
  char name[kVskTextSize] = {};
  float position[3] = {};
  float radius = 0;
  int colour[3] = {};
  char segment[kVskTextSize] = "None";
  char status[kVskTextSize] = "None";
};

struct VskStick {
  char marker1[kVskTextSize] = {};
  char marker2[kVskTextSize] = {};
  int colour[3] = {};
};

struct VskParameter {
  bool advanced = false;
  bool hidden = false;
  char expression[kVskTextSize] = {};
  char name[kVskTextSize] = {};
  float prior = 0;
  char quantity[kVskTextSize] = {};
  bool readOnly = false;
  bool required = false;
  float value = 0;
  float sd = 0;
  bool isStatic = false;
};

class VskSkeleton {
 public:
  explicit VskSkeleton(const char* path);
  VskSkeleton(const VskSkeleton&) = delete;
  VskSkeleton& operator=(const VskSkeleton&) = delete;
  ~VskSkeleton();

  // Reads the file's "KinematicModel" element (wherever it first occurs): "MarkerSet" with its
  // "Markers" and "Sticks", and "Parameters". False, with loaded false and the parser's reason
  // in diagnostic, when the file does not open, is not well-formed or has no such element.
  bool Load(const char* path);
  void ReadMarkerSet(const XmlElement& markerSet);
  void ReadMarkers(const XmlElement& markers);
  void ReadSticks(const XmlElement& sticks);
  void ReadParameters(const XmlElement& parameters);
  // The first marker named name, ASCII case ignored; null when none.
  VskMarker* FindMarker(const char* name);
  void Clear();

  int GetMarkerCount() const { return markerCount; }
  int GetStickCount() const { return stickCount; }
  int GetParameterCount() const { return parameterCount; }

  char* path = nullptr;
  int markerCount = 0;
  std::vector<VskMarker> markers;
  int stickCount = 0;
  std::vector<VskStick> sticks;
  int parameterCount = 0;
  std::vector<VskParameter> parameters;
  char diagnostic[2000] = {};
  bool loaded = false;
  XmlElement root;
};
