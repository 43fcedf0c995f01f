// The marker paths of a trial as the 3D view draws them, the whole-range ones kept between
// paints through their simplified copies (PathLevels). What is kept for a marker is made again
// when its source (trial, sample block, frame range, unit, invalid value) is no longer the one
// it was made from, and when the store is told to forget: after any change of the samples.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shape/trial/PathLevels.h"

class TDataFile;

// Where a marker's path comes from: frames first to last of a marker of the trial, in scene
// units (the samples divided by unitScale); a sample whose three values equal invalidValue is
// missing and breaks the path.
struct PathSource {
  TDataFile* data;
  int marker;
  int first, last;
  float invalidValue;
  double unitScale;
};

// The path's strips into out, each vertex less shift when given (in scene units, taken from
// the float vertex); reading stops past the last stored frame.
void ReadMarkerPath(const PathSource& source, const double* shift, PathStrips& out);

class PathStore {
 public:
  // Draws the marker's path: with keep, and when the drawing makes pixels now
  // (DrawnAsPixelsNow), the kept copy for the current view; otherwise the full path
  // as read. shift is subtracted from every vertex when given (under a translation for the
  // kept copies).
  void Draw(const PathSource& source, const double* shift, bool keep);
  // Appends to key what Draw sends now for the same arguments: whether the strips go under a
  // translation, their vertex counts and their vertices.
  void Digest(const PathSource& source, const double* shift, bool keep, std::string& key);
  // Everything kept goes, or that of one marker: its samples changed.
  void Forget();
  void Forget(int marker);

 private:
  struct Kept {
    PathSource source{};
    // The trial's sample matrix, its block and its size when made.
    const void* points = nullptr;
    const void* block = nullptr;
    int rows = 0, columns = 0, dimension = 0;
    PathLevels levels;
  };

  // The record of the source, made again when it no longer matches.
  Kept& Find(const PathSource& source);
  // Hands what Draw sends to sink, under the matrix Draw sends it with; kept tells whether
  // that is a kept copy (under a translation by -shift when given).
  void Send(const PathSource& source, const double* shift, bool keep,
            const std::function<void(const PathStrips&, bool kept)>& sink);

  std::vector<Kept> kept_;  // by marker
  PathStrips read_;         // the path as read, kept for its room
};
