// One chain of a stick figure: its members, their stored positions and styles, and the base
// drawing walk.
#include <climits>
#include <cstdio>
#include <cstring>

#include "C3DFile/skeleton/Structure.h"
#include "platform/SplitText.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"

namespace {

// The number at the start of text: leading blanks skipped, digits up to the first other
// character; 0 when there are none. Saturates instead of overflowing.
int PointNumber(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Testing after each digit keeps value within int range before the next multiplication, so the
    // long long cannot overflow: "99999999999" returns INT_MAX at its tenth digit.
    if (value > INT_MAX) return INT_MAX;
  }
  return int(value);
}

}  // namespace

// The text is stored without being parsed. A null text becomes an empty one, and a capacity below
// 1 is raised to 1 so that a lone point has room.
TSegment::TSegment(const char* text_, int maxPoint_, int capacity_, float invalidValue_)
    : maxPoint(maxPoint_),
      text(text_ ? text_ : ""),
      capacity(capacity_ < 1 ? 1 : capacity_),
      invalidValue(invalidValue_),
      initialValue(invalidValue_) {}

TSegment::~TSegment() {
  count = 0;
}

// Member i is spread over five parallel arrays, which therefore grow together. They never shrink
// and count is left alone; a request above capacity is cut to it.
void TSegment::Reserve(int n) {
  if (n > capacity) n = capacity;
  if (n <= int(points.size())) return;
  points.resize(n, 0);
  styles.resize(n);
  x.resize(n, initialValue);
  y.resize(n, initialValue);
  z.resize(n, initialValue);
}

// At full capacity Reserve adds no slot, and the point is dropped instead of being written past
// the end.
void TSegment::Append(int point) {
  Reserve(count + 1);
  if (count < int(points.size())) points[count++] = point;
}

int TSegment::Parse(bool verbose) {
  const int single = PointNumber(text.c_str());
  // A lone number returns here, ahead of the capacity test that ends the loop, so it parses even
  // with a capacity of 1.
  if (!strchr(text.c_str(), '-') && single > 0 && single < maxPoint) {
    count = 0;
    Append(single);
    return kParsed;
  }
  count = 0;
  for (const std::string& piece : platform::SplitNonEmpty(text, '-')) {
    const int v = PointNumber(piece.c_str());
    // Members read before a bad piece stay: "1-2-99" with maxPoint 50 returns kWrongRange with
    // count at 2.
    if (v < 1 || v > maxPoint) {
      if (verbose) printf("Wrong point range  : %d  max :%d\n", v, maxPoint);
      return kWrongRange;
    }
    if (count >= maxPoint) {
      if (verbose) printf("Wrong point value  : %d\n", v);
      return kWrongValue;
    }
    Append(v);
    if (count > capacity - 1) {
      if (verbose) printf("Point overflow : %d/%d\n", count, capacity);
      return kPointOverflow;
    }
  }
  return kParsed;
}

bool TSegment::GetPointPosition(float* px, float* py, float* pz, int point) {
  for (int i = 0; i < count; ++i) {
    if (points[i] != point) continue;
    if (px) *px = x[i];
    if (py) *py = y[i];
    if (pz) *pz = z[i];
    return true;
  }
  return false;
}

// Every occurrence is written because a closed chain repeats its first point: in "1-2-3-1" point 1
// is both member 0 and member 3, and the closing line must end where the first one starts.
// GetPointPosition can then stop at the first match.
void TSegment::SetPointPosition(float px, float py, float pz, int point) {
  for (int i = 0; i < count; ++i) {
    if (points[i] != point) continue;
    x[i] = px;
    y[i] = py;
    z[i] = pz;
  }
}

std::string TSegment::DefinitionString() const {
  std::string out;
  // The longest int, -2147483648, takes 11 characters; the dash and the terminating zero make 13
  // of the 16.
  char number[16];
  for (int i = 0; i < count; ++i) {
    snprintf(number, sizeof number, i + 1 < count ? "%d-" : "%d", points[i]);
    out += number;
  }
  return out;
}

// The buffer must hold the whole definition and its terminating zero, as no size is passed. A null
// out just asks for the number of members.
int TSegment::GetDefinition(char* out) {
  if (out) {
    const std::string text = DefinitionString();
    memcpy(out, text.c_str(), text.size() + 1);
  }
  return count;
}

void TSegment::SetInvalidValue(float value) {
  invalidValue = value;
}

bool TSegment::HasPoint(int point) {
  for (int i = 0; i < count; ++i)
    if (points[i] == point) return true;
  return false;
}

// The numbers are not checked against maxPoint as in Parse. The positions become invalidValue, so
// Draw treats the new members as missing until SetPointPosition places them.
void TSegment::SetPoints(const int* list, int n) {
  if (!list || n <= 0) return;
  if (n > capacity) n = capacity;
  Reserve(n);
  for (int i = 0; i < n; ++i) {
    points[i] = list[i];
    x[i] = y[i] = z[i] = invalidValue;
  }
  count = n;
}

// An empty text changes nothing. A text that fails to parse still replaces the old one, together
// with the members read before the error.
bool TSegment::SetText(const wxString& newText) {
  if (newText.empty()) return false;
  text = platform::FromWx(newText);
  return Parse(false) == kParsed;
}

bool TSegment::IsSame(TSegment* other) {
  return other && platform::EqualNoCase(text.c_str(), other->text.c_str());
}

void TSegment::SetColour(const int rgb[3]) {
  if (!rgb) return;
  for (int k = 0; k < 3; ++k) colour[k] = rgb[k];
}

bool TSegment::SetPointStyle(int point, const int rgb[3], float radius) {
  for (int i = 0; i < count; ++i) {
    if (points[i] != point) continue;
    if (rgb)
      for (int k = 0; k < 3; ++k) styles[i].colour[k] = rgb[k];
    styles[i].radius = radius;
    return true;
  }
  return false;
}

void TSegment::Draw() {
  if (count == 1) {
    DrawSingle(0);
    return;
  }
  float px = invalidValue, py = invalidValue, pz = invalidValue;
  bool gap = true;
  bool seen = false;
  for (int i = 0; i < count; ++i) {
    if (x[i] == invalidValue && y[i] == invalidValue && z[i] == invalidValue) {
      gap = true;
      // A missing member is drawn at the last valid position, and no line crosses the gap. With
      // member 1 of four missing, the calls are a vertex for 0, a vertex for 1 at the position of
      // 0, a vertex for 2, then a line from 2 to 3.
      if (seen) DrawVertex(i, px, py, pz);
      continue;
    }
    if (gap) {
      DrawVertex(i, x[i], y[i], z[i]);
      gap = false;
    } else {
      DrawLine(px, py, pz, x[i], y[i], z[i]);
    }
    px = x[i];
    py = y[i];
    pz = z[i];
    seen = true;
  }
}

// Draw passes the member's index in the chain here, not its point number.
void TSegment::DrawVertex(int, float, float, float) {}
void TSegment::DrawSingle(int) {}
void TSegment::DrawLine(float, float, float, float, float, float) {}
