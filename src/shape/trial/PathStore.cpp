/*
 * Turns a marker's samples into line strips and passes them to a sink, either freshly read or from
 * copies kept per marker. Draw and Digest both go through Send, so a digest is taken from the same
 * strips a draw would use. Kept copies are built unshifted and moved by a translation, so a shift
 * that changes from paint to paint does not remake them.
 */
#include "shape/trial/PathStore.h"

#include <algorithm>

#include "C3DFile/DataFile.h"
#include "OpenGL/KeptLayer.h"
#include "shape/trial/TrialSamples.h"

void ReadMarkerPath(const PathSource& source, const double* shift, PathStrips& out) {
  out.vertices.clear();
  out.strips.clear();
  bool open = false;
  for (int f = std::max(source.first, 0); f <= source.last; ++f) {
    double raw[3];
    if (!trial_samples::Read(source.data, source.marker, f, raw)) break;  // past the stored frames
    // A gap ends the strip: with frames 0, 1 and 3 present and 2 missing, the strip counts are 2
    // and 1.
    if (trial_samples::Missing(raw, source.invalidValue)) {
      open = false;
      continue;
    }
    float v[3];
    for (int k = 0; k < 3; ++k) v[k] = float(raw[k] / source.unitScale);
    if (shift)
      for (int k = 0; k < 3; ++k) v[k] -= float(shift[k]);
    // A strip is opened only once a present sample arrives, so none is ever empty.
    if (!open) out.strips.push_back(0);
    open = true;
    out.vertices.insert(out.vertices.end(), v, v + 3);
    ++out.strips.back();
  }
}

void PathStore::Draw(const PathSource& source, const double* shift, bool keep) {
  Send(source, shift, keep, [](const PathStrips& strips, bool) { DrawPathStrips(strips); });
}

void PathStore::Digest(const PathSource& source, const double* shift, bool keep,
                       std::string& key) {
  Send(source, shift, keep, [&](const PathStrips& strips, bool kept) {
    // The counts go in first, so the key shows where the strip lengths end and the vertices begin.
    const size_t counts[2] = {strips.strips.size(), strips.vertices.size()};
    key.push_back(kept ? 'k' : 'r');
    AppendToKey(key, counts, 2);
    AppendToKey(key, strips.strips.data(), strips.strips.size());
    AppendToKey(key, strips.vertices.data(), strips.vertices.size());
  });
}

void PathStore::Send(const PathSource& source, const double* shift, bool keep,
                     const std::function<void(const PathStrips&, bool kept)>& sink) {
  // A negative marker has no slot to index. A display list would freeze a copy chosen for one
  // view, so the full path goes there.
  if (!keep || source.marker < 0 || !DrawnAsPixelsNow()) {
    ReadMarkerPath(source, shift, read_);
    sink(read_, false);
    return;
  }
  Kept& kept = Find(source);
  glPushMatrix();
  if (shift) glTranslated(-shift[0], -shift[1], -shift[2]);
  // Choose must run after the translation: it measures the pixel size under the current matrices,
  // for a box in unshifted units. The strips may be read_ itself, which the next read overwrites,
  // so a sink must not hold on to them.
  sink(kept.levels.Choose([&](PathStrips& out) { ReadMarkerPath(source, nullptr, out); }, read_),
       true);
  glPopMatrix();
}

void PathStore::Forget() { kept_.clear(); }

void PathStore::Forget(int marker) {
  // The slot is emptied, not erased, so the other markers keep their indices.
  if (marker >= 0 && marker < int(kept_.size())) kept_[size_t(marker)] = Kept();
}

PathStore::Kept& PathStore::Find(const PathSource& source) {
  if (int(kept_.size()) <= source.marker) kept_.resize(size_t(source.marker) + 1);
  Kept& kept = kept_[size_t(source.marker)];
  Matrix2D* points = source.data ? source.data->points : nullptr;
  const int dimension = source.data ? source.data->GetDimension() : 0;
  const PathSource& was = kept.source;
  // The marker is not compared because it is the slot's index. Block and size are checked besides
  // the matrix address, since a matrix can get new storage while staying the same object.
  const bool same =
      kept.points == points && was.data == source.data && was.first == source.first &&
      was.last == source.last && was.invalidValue == source.invalidValue &&
      was.unitScale == source.unitScale && kept.dimension == dimension &&
      (!points || (kept.block == points->GetData() && kept.rows == points->GetRows() &&
                   kept.columns == points->GetCols()));
  if (same) return kept;
  kept.source = source;
  kept.points = points;
  kept.dimension = dimension;
  kept.block = points ? points->GetData() : nullptr;
  kept.rows = points ? points->GetRows() : 0;
  kept.columns = points ? points->GetCols() : 0;
  // Without this the copies and box of the previous source would be drawn under the new record.
  kept.levels.Forget();
  return kept;
}
