// Per-point queries: residuals, camera masks, computed points and subject prefixes.
#include <initializer_list>
#include <cmath>
#include <cstring>

#include "C3DFile/C3DData.h"

// The residual is the fourth value of a point's block of rows: point 2 at dimension 5 reads row 2
// * 5 + 3 = 13. The array comes from new[], one float per frame, and belongs to the caller; null
// when the block has no residual or the point is out of range.
float* TC3DData::GetResiduals(int point) {
  if (dimension < 4 || !points || point < 0 || point >= GetPointCount()) return nullptr;
  const int frames = points->cols;
  const int row = point * dimension + 3;
  float* values = new float[frames];
  for (int f = 0; f < frames; ++f) values[f] = float(points->Get(row, f));
  return values;
}

// A negative residual counts as a gap only when residualsMarkGaps is set and the block has 4 or 5
// values. An index outside the matrix answers false, so false does not prove that the sample
// exists.
bool TC3DData::SampleFlagged(int point, int frame) const {
  if (!residualsMarkGaps || (dimension != 4 && dimension != 5) || !points || point < 0 ||
      frame < 0 || frame >= points->cols || (point + 1) * dimension > points->rows)
    return false;
  return points->Get(point * dimension + 3, frame) < 0;
}

// A sample is a gap by its flag, or when its coordinates, at most three, all equal invalidValue.
// One coordinate with another value is enough to make it present.
bool TC3DData::SampleMissing(int point, int frame) const {
  if (SampleFlagged(point, frame)) return true;
  if (!points || point < 0 || dimension < 1) return false;
  const int coordinates = dimension < 3 ? dimension : 3;
  for (int k = 0; k < coordinates; ++k)
    if (points->Get(point * dimension + k, frame) != invalidValue) return false;
  return true;
}

// A flagged sample may still hold numbers in its coordinate rows, so they are hidden behind
// invalidValue here. The residual and mask are returned as stored.
double TC3DData::Coordinate(int point, int component, int frame) const {
  if (!points || point < 0 || component < 0 || component >= dimension) return 0.0;
  if (component < 3 && SampleFlagged(point, frame)) return invalidValue;
  return points->Get(point * dimension + component, frame);
}

// Splits a matrix row into point and component, so that gaps are hidden here too: row 9 at
// dimension 4 is component 1 of point 2.
double TC3DData::PointRowValue(int row, int frame) const {
  if (!points) return 0.0;
  if (dimension <= 0 || row < 0) return points->Get(row, frame);
  return Coordinate(row / dimension, row % dimension, frame);
}

// Writes one value while keeping coordinates and gap flag in agreement. Components from 3 up are
// stored directly, so writing a negative residual can itself flag the sample.
void TC3DData::SetCoordinate(int point, int component, int frame, double value) {
  if (!points || point < 0 || component < 0 || component >= dimension || frame < 0 ||
      frame >= points->cols || (point + 1) * dimension > points->rows)
    return;
  const int row = point * dimension;
  if (component >= 3) {
    points->Set(row + component, frame, value);
    return;
  }
  // Clearing the flag would expose the old numbers of the two coordinates not being written, so
  // all three are blanked first. Writing invalidValue to a flagged sample changes nothing.
  if (SampleFlagged(point, frame)) {
    if (value == invalidValue) return;
    for (int k = 0; k < 3; ++k) points->Set(row + k, frame, invalidValue);
    points->Set(row + 3, frame, 0.0);
  }
  points->Set(row + component, frame, value);
  // Blanking the last valid coordinate turns the sample into a gap: with X and Y already invalid,
  // setting Z to invalidValue stores residual -1.
  if (residualsMarkGaps && (dimension == 4 || dimension == 5) && SampleMissing(point, frame))
    points->Set(row + 3, frame, -1.0);
}

char* TC3DData::GetCameraMasks(int point) {
  if (dimension < 5 || !points || point < 0 || point >= GetPointCount()) return nullptr;
  const int frames = points->cols;
  const int row = point * dimension + 4;
  char* masks = new char[frames];
  for (int f = 0; f < frames; ++f) {
    // The mask is a number 0-255; anything that is no integer in range keeps its low 8 bits
    // without an out-of-range conversion.
    const double v = points->Get(row, f);
    // The comparison is also false for NaN, which gives 0. A stored 300 gives 300 & 0xFF = 44.
    const int64_t bits = (std::fabs(v) < 9.0e18) ? int64_t(v) : 0;
    masks[f] = char(bits & 0xFF);
  }
  return masks;
}

// Enters an existing point in the list of one computed kind; a label that no point bears changes
// nothing.
void TC3DData::AddPointKind(TLabelList* kind, const char* label, const char* unit,
                            const char* description) {
  const int point = FindLabel(label, pointLabels);
  if (point < 0) return;
  kind->Add(TLabelItem(kind->count + 1, label));
  ++computedCount;
  const int count = GetPointCount();
  // A null unit leaves the units alone, and an empty one only makes sure the list exists.
  if (unit) {
    if (!pointUnits) pointUnits = CreateLabelList(count, " ");
    if (unit[0]) SetLabelAt(unit, point, pointUnits);
  }
  // Unlike the unit, an empty or null description blanks the point's entry, so an earlier text
  // does not stay with the computed point.
  if (description) {
    if (!pointDescriptions) pointDescriptions = CreateLabelList(count, " ");
    SetLabelAt(description[0] ? description : " ", point, pointDescriptions);
  } else if (pointDescriptions) {
    SetLabelAt(" ", point, pointDescriptions);
  }
}

namespace {

// Takes the pointer by reference so that a list created here is stored in the trial's own member.
TLabelList* Ensure(TLabelList*& list) {
  if (!list) list = new TLabelList;
  return list;
}

// Takes the label out of the kind's list only; the point and its samples stay. False for a null
// list or label.
bool RemoveFrom(TLabelList* list, const char* label) {
  return list && label && list->RemoveByName(label);
}

}  // namespace

void TC3DData::AddAngle(const char* label, const char* unit, const char* description) {
  AddPointKind(Ensure(angles), label, unit, description);
}
void TC3DData::AddForce(const char* label, const char* unit, const char* description) {
  AddPointKind(Ensure(forces), label, unit, description);
}
void TC3DData::AddMoment(const char* label, const char* unit, const char* description) {
  AddPointKind(Ensure(moments), label, unit, description);
}
void TC3DData::AddPower(const char* label, const char* unit, const char* description) {
  AddPointKind(Ensure(powers), label, unit, description);
}
void TC3DData::AddReaction(const char* label, const char* unit, const char* description) {
  AddPointKind(Ensure(reactions), label, unit, description);
}
void TC3DData::AddScalar(const char* label, const char* unit, const char* description) {
  AddPointKind(Ensure(scalars), label, unit, description);
}

bool TC3DData::RemoveAngle(const char* label) {
  return RemoveFrom(angles, label);
}
bool TC3DData::RemoveForce(const char* label) {
  return RemoveFrom(forces, label);
}
bool TC3DData::RemoveMoment(const char* label) {
  return RemoveFrom(moments, label);
}
bool TC3DData::RemovePower(const char* label) {
  return RemoveFrom(powers, label);
}
bool TC3DData::RemoveReaction(const char* label) {
  return RemoveFrom(reactions, label);
}
bool TC3DData::RemoveScalar(const char* label) {
  return RemoveFrom(scalars, label);
}

// The first list holding the label wins, so a label entered under two kinds is reported by this
// order, scalars first.
TLabelList* TC3DData::FindComputedKind(const char* label) {
  for (TLabelList* list : {scalars, angles, powers, forces, moments, reactions})
    if (HasLabel(label, list)) return list;
  return nullptr;
}

bool TC3DData::IsComputedLabel(const char* label) {
  return computedCount != 0 && FindComputedKind(label) != nullptr;
}

// The decision rests on the point's label, not on its index.
bool TC3DData::IsComputedPoint(int point) {
  if (!points || computedCount == 0 || point < 0 || point >= GetPointCount()) return false;
  char label[kTextSize];
  GetPointLabel(label, point);
  return IsComputedLabel(label);
}

void TC3DData::StripSubjectPrefixes() {
  if (usesPrefixes && subjectsUsed != 0) {
    const int count = GetPointCount();
    for (int i = 0; i < count; ++i) {
      char label[kTextSize];
      if (GetPointLabel(label, i) < 0) continue;
      // Computed points keep their whole label, colons included.
      if (computedCount != 0 && FindComputedKind(label)) continue;
      // The second non-empty piece between colons: Bob:LASI gives LASI, A:B:C gives B.
      const char* second = nullptr;
      size_t length = 0;
      int pieces = 0;
      for (const char* p = label; *p;) {
        const size_t n = strcspn(p, ":");
        // Empty pieces are not counted, so Bob::LASI also gives LASI. A label with fewer than two
        // pieces leaves second null and keeps its text.
        if (n > 0 && ++pieces == 2) {
          second = p;
          length = n;
          break;
        }
        p += n;
        if (*p == ':') ++p;
      }
      // Copied before the label is overwritten in its own buffer; the piece may overlap its new
      // place, hence memmove.
      const std::string original = label;
      if (second) {
        memmove(label, second, length);
        label[length] = 0;
      }
      // This puts a new item in the list, so the name as read has to be set after it. The null
      // unit and description leave those lists untouched.
      SetPointInfo(label, i, nullptr, nullptr);
      // The point keeps its label as the file had it: a save gives it back while the point
      // bears the label made of it here, whatever other point bears the same label.
      if (second) pointLabels->items[i]->SetNameAsRead(original.c_str());
    }
  }
  // Cleared even when nothing was stripped, so a later call does nothing unless the flag is set
  // again.
  usesPrefixes = false;
}
