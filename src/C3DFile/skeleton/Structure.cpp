// A stick figure: the segments built from a definition text, their editing and the positions
// their owner feeds frame by frame.
#include <cstdio>
#include <cstring>

#include "C3DFile/skeleton/Structure.h"
#include "platform/SplitText.h"
#include "platform/TextCase.h"

TStructure::TStructure(const char* definition_, int maxPoint_, float invalidValue_)
    : maxPoint(maxPoint_), invalidValue(invalidValue_) {
  if (definition_ && *definition_) {
    definition = definition_;
    error = 0;
    // Build returns at once unless error is 0, hence the assignment before it.
    Build();
  }
}

TStructure::~TStructure() {
  Clear();
}

void TStructure::DestroySegments() {
  for (int i = 0; i < segmentCount; ++i) {
    delete segments[i];
    segments[i] = nullptr;
  }
  segmentCount = 0;
}

// Unlike DestroySegments, this also drops the definition; Build needs the definition kept and so
// calls DestroySegments directly.
void TStructure::Clear() {
  DestroySegments();
  definition.reset();
}

// The text passed in must not point into the current definition, because Clear destroys that
// before the text is copied.
void TStructure::Set(const char* definition_, int maxPoint_, float invalidValue_) {
  Clear();
  maxPoint = maxPoint_;
  invalidValue = invalidValue_;
  definition = definition_ ? definition_ : "";
  error = 0;
  Build();
}

void TStructure::Build() {
  if (!definition || error != 0) return;
  DestroySegments();
  // All pieces are placed before any is parsed: a parse error leaves the later segments in
  // the structure, without members.
  for (const std::string& piece : platform::SplitNonEmpty(*definition, ',')) {
    TSegment* segment = CreateSegment(piece.c_str(), maxPoint);
    // Compares with the segments placed so far, so "1-2,3,1-2" yields two segments. The rejected
    // object is not in the array yet and has to be deleted here.
    if (!AddSegment(segment)) {
      delete segment;
      continue;
    }
    // Reached with the array full, so the new segment has no slot; the rest of the definition is
    // left unread.
    if (segmentCount >= kMaxSegments) {
      if (verbose) printf("Too many segments : %d max\n", kMaxSegments);
      delete segment;
      break;
    }
    segments[segmentCount++] = segment;
  }
  for (int i = 0; i < segmentCount; ++i) {
    error = segments[i]->Parse(verbose);
    if (error != 0) break;
  }
}

// Goes to every segment, since one marker may belong to several chains.
void TStructure::SetPointPosition(float x, float y, float z, int point) {
  for (int i = 0; i < segmentCount; ++i) segments[i]->SetPointPosition(x, y, z, point);
}

bool TStructure::GetPointPosition(float* x, float* y, float* z, int point) {
  for (int i = 0; i < segmentCount; ++i)
    if (segments[i]->GetPointPosition(x, y, z, point)) return true;
  return false;
}

void TStructure::ResetPoint(int point) {
  for (int i = 0; i < segmentCount; ++i) {
    // The segment's missing value is set before the position, so that the value stored as a
    // position matches what the segment treats as missing.
    segments[i]->SetInvalidValue(invalidValue);
    segments[i]->SetPointPosition(invalidValue, invalidValue, invalidValue, point);
  }
}

void TStructure::ResetAllPoints() {
  for (int point = 0; point < kSegmentCapacity; ++point) ResetPoint(point);
}

void TStructure::SetInvalidValue(float value) {
  // Stored first because ResetPoint reads it.
  invalidValue = value;
  ResetAllPoints();
}

std::string TStructure::SegmentString(int index) {
  if (index < 0 || index >= segmentCount) return std::string();
  return segments[index]->DefinitionString();
}

void TStructure::GetSegmentText(char* out, int index) {
  if (!out) return;
  out[0] = 0;
  if (index >= 0 && index < segmentCount) segments[index]->GetDefinition(out);
}

int TStructure::GetLinkCount() {
  int links = 0;
  for (int i = 0; i < segmentCount; ++i) {
    const int n = segments[i]->GetPointCount();
    // For "1-2-3,4-5,7" the sum is 2 + 1 + 0 = 3.
    links += (n > 1) + (n > 2);
  }
  return links;
}

// For "1-2,2,7" only 7 is reported, because 2 also belongs to a chain. With a null out the points
// are just counted, so a caller can ask for the number first.
int TStructure::GetSinglePoints(int* out, int max) {
  int n = 0;
  for (int i = 0; i < segmentCount; ++i) {
    if (segments[i]->GetPointCount() != 1) continue;
    const int point = segments[i]->GetPoints()[0];
    bool inChain = false;
    for (int j = 0; j < segmentCount && !inChain; ++j)
      inChain = segments[j]->GetPointCount() > 1 && segments[j]->HasPoint(point);
    if (inChain) continue;
    if (out && n < max) out[n] = point;
    ++n;
  }
  return n;
}

bool TStructure::HasPoint(int point) {
  for (int i = 0; i < segmentCount; ++i)
    if (segments[i]->HasPoint(point)) return true;
  return false;
}

// The probe serves only to test the text for novelty and for parse errors, and is deleted on each
// path. On success Set rebuilds the whole structure from the grown definition, so earlier TSegment
// pointers become invalid and positions and styles must be supplied again.
void TStructure::AddSegmentText(const char* text) {
  if (!text) return;
  TSegment* probe = CreateSegment(text, maxPoint);
  if (AddSegment(probe)) {
    error = probe->Parse(verbose);
    if (error == 0) {
      std::string grown = (definition && !definition->empty()) ? *definition + "," : "";
      grown += text;
      Set(grown.c_str(), maxPoint, invalidValue);
    }
  }
  delete probe;
}

// Without a "," in the text the pieces run together: "1-2" followed by "3" reads as "1-23".
void TStructure::AppendDefinition(const char* text) {
  if (!text) return;
  if (definition)
    *definition += text;
  else
    definition = text;
  Build();
}

void TStructure::OnPointRemoved(int point) {
  for (int i = 0; i < segmentCount; ++i) {
    TSegment* segment = segments[i];
    const int n = segment->GetPointCount();
    if (n < 2) continue;
    // Works on a copy because GetPoints exposes the segment's own array, which SetPoints refills.
    // Removing point 3 turns 2-5-6 into 2-4-5. SetPoints also marks the members as missing, so
    // their positions have to be fed again.
    std::vector<int> renumbered(segment->GetPoints(), segment->GetPoints() + n);
    for (int& member : renumbered)
      if (member >= point) --member;
    segment->SetPoints(renumbered.data(), n);
  }
}

bool TStructure::AddSegment(TSegment* segment) {
  if (!segment) return false;
  for (int i = 0; i < segmentCount; ++i) {
    // The comparison is on text, not on members, so "1-2" and "2-1" count as different segments.
    if (!segments[i]->IsSame(segment)) continue;
    if (verbose) printf("Warning : segment %s already exists\n", segment->GetText());
    return false;
  }
  return true;
}

TSegment* TStructure::GetSegment(int index) {
  return (index >= 0 && index < segmentCount) ? segments[index] : nullptr;
}

bool TStructure::SetPointStyle(int point, const int rgb[3], float radius) {
  // Only the first segment holding the point takes the style; in "1-2,2-3" a style for point 2
  // goes to the first chain.
  for (int i = 0; i < segmentCount; ++i)
    if (segments[i]->HasPoint(point)) return segments[i]->SetPointStyle(point, rgb, radius);
  return false;
}

void TStructure::DrawSegment(int index) {
  if (index >= 0 && index < segmentCount) segments[index]->Draw();
}

void TStructure::Draw() {
  for (int i = 0; i < segmentCount; ++i) segments[i]->Draw();
}

TSegment* TStructure::CreateSegment(const char* text, int maxPoint_) {
  // A new segment starts with -1 as its missing value whatever the structure's: ResetPoint
  // aligns it.
  return new TSegment(text, maxPoint_, kSegmentCapacity, -1.0f);
}

// Matches against the current members joined by "-", not against the construction text.
bool TStructure::RemoveSegmentByText(const char* text) {
  if (!text || segmentCount == 0) return false;
  for (int i = 0; i < segmentCount; ++i)
    if (platform::EqualNoCase(SegmentString(i).c_str(), text)) return RemoveSegment(i);
  return false;
}

bool TStructure::RemoveSegment(int index) {
  if (index < 0 || index >= segmentCount) return false;
  // Removing the sole segment goes through Clear, which leaves no definition at all rather than an
  // empty one.
  if (index == 0 && segmentCount == 1) {
    Clear();
    return true;
  }
  std::string rewritten;
  bool first = true;
  for (int i = 0; i < segmentCount; ++i) {
    if (i == index) continue;
    if (!first) rewritten += ",";
    rewritten += segments[i]->GetText();
    first = false;
  }
  // Removing index 1 from "1-2,3,4-5" leaves "1-2,4-5". The remaining segment objects are kept,
  // with their positions and styles, instead of being rebuilt.
  definition = rewritten;
  delete segments[index];
  // Closes the gap, so the indices after the removed one drop by one. The vacated last slot is
  // then nulled, as it would otherwise repeat a pointer that is still owned.
  for (int i = index; i + 1 < segmentCount; ++i) segments[i] = segments[i + 1];
  segments[--segmentCount] = nullptr;
  return true;
}
