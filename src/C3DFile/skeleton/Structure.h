// Stick figures drawn between the markers of a trial. A definition text such as "1-2-3,4-5,7"
// holds segments separated by ","; each segment is one 1-based marker number or a chain of
// numbers joined by "-" (1-2-3 joins marker 1 to 2 and 2 to 3; 7 is a marker shown alone).
//
// TStructure owns its segments; TSegment is one chain with a stored position and a drawing
// style per member. The 3D scene derives drawable classes from both and replaces the drawing
// hooks and the segment factory, so both destructors are virtual.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

struct TPointStyle {
  int colour[3] = {255, 255, 0};
  float radius = 0.015f;
};

class TSegment {
 public:
  // Parse results.
  static constexpr int kParsed = 0;
  static constexpr int kWrongRange = 1;     // a number outside 1..maxPoint
  static constexpr int kWrongValue = 2;     // more numbers than maxPoint
  static constexpr int kPointOverflow = 3;  // capacity reached

  // The segment has no members until Parse.
  TSegment(const char* text, int maxPoint, int capacity, float invalidValue);
  TSegment(const TSegment&) = delete;
  TSegment& operator=(const TSegment&) = delete;
  virtual ~TSegment();

  // Reads the members from the text; one of the results above. Members read before an error
  // stay. With verbose the error is also printed on standard output.
  int Parse(bool verbose);

  // The virtual operations keep this order: the scene's subclass relies on it.
  // Position of the first member equal to point; false (outputs untouched) when none is.
  virtual bool GetPointPosition(float* x, float* y, float* z, int point);
  // Stores the position at every member equal to point.
  virtual void SetPointPosition(float x, float y, float z, int point);
  // The members joined by "-" into out (large enough: the caller's business); returns count.
  virtual int GetDefinition(char* out);
  // Stores the value only; stored positions keep theirs.
  virtual void SetInvalidValue(float value);
  virtual int* GetPoints() { return points.data(); }
  virtual int GetPointCount() { return count; }
  virtual bool HasPoint(int point);
  // With n > 0 the members become the n numbers (at most capacity are taken), all missing;
  // the construction text stays. n = 0 changes nothing.
  virtual void SetPoints(const int* list, int n);
  // Same construction text, ASCII case ignored.
  virtual bool IsSame(TSegment* other);
  virtual int* GetPointArray() { return points.data(); }
  virtual const char* GetText() { return text.c_str(); }
  virtual void SetColour(const int rgb[3]);
  // Style of the first member equal to point; false when none is.
  virtual bool SetPointStyle(int point, const int rgb[3], float radius);
  // The drawing walk: DrawSingle for a one-member segment, else DrawVertex where a run of
  // present members starts or a missing member follows a present one, DrawLine between
  // consecutive present members.
  virtual void Draw();
  virtual void DrawVertex(int index, float x, float y, float z);
  virtual void DrawSingle(int index);
  virtual void DrawLine(float x0, float y0, float z0, float x1, float y1, float z1);

  // The members joined by "-", as GetDefinition writes them.
  std::string DefinitionString() const;
  // Replaces the construction text and parses it quietly: whether it parsed. An empty text is
  // refused (false) and changes nothing. For edits of a link's text by the user.
  bool SetText(const wxString& text);

  int maxPoint;
  std::vector<int> points;  // member point numbers in chain order
  std::vector<TPointStyle> styles;
  std::string text;
  std::vector<float> x, y, z;
  int colour[3] = {0, 0, 255};
  int capacity;
  int count = 0;
  float invalidValue;

 private:
  // The per-member arrays hold at least n entries (n <= capacity); new entries get the
  // defaults of construction. They grow on demand so that a structure of many short chains
  // does not hold capacity-sized arrays for each.
  void Reserve(int n);
  // Appends a member; false when the arrays are full.
  void Append(int point);

  float initialValue;  // missing-position value of new entries
};

class TStructure {
 public:
  static constexpr int kMaxSegments = 2048;
  static constexpr int kSegmentCapacity = 2048;

  // With a non-empty definition the segments are built at once (plain TSegment objects: a
  // subclass that wants its own segments calls Set after construction).
  TStructure(const char* definition, int maxPoint, float invalidValue);
  TStructure(const TStructure&) = delete;
  TStructure& operator=(const TStructure&) = delete;
  virtual ~TStructure();

  // The virtual operations keep this order: the scene's subclass relies on it.
  // Clear, then the definition (null reads as empty) is stored and built with error 0.
  virtual void Set(const char* definition, int maxPoint, float invalidValue);
  // -1 without a definition, else the first parse error of the last build (or of a text
  // refused by AddSegmentText), else 0.
  virtual int GetError() { return error; }
  virtual int GetSegmentCount() { return segmentCount; }
  // Rebuilds the segments from the definition; nothing unless there is one and error is 0.
  virtual void Build();
  virtual const char* GetDefinition() { return definition ? definition->c_str() : nullptr; }
  virtual void SetPointPosition(float x, float y, float z, int point);
  // From the first segment that holds the point.
  virtual bool GetPointPosition(float* x, float* y, float* z, int point);
  virtual void ResetPoint(int point);
  virtual void ResetAllPoints();  // points 0..2047
  virtual void SetInvalidValue(float value);
  // The members of segment index joined by "-"; out emptied for an index outside the list.
  virtual void GetSegmentText(char* out, int index);
  // 0 for a single point, 1 for a pair, 2 for any longer chain, summed.
  virtual int GetLinkCount();
  // Points of one-member segments that no longer segment holds; at most max are written, the
  // full number is returned.
  virtual int GetSinglePoints(int* out, int max);
  virtual bool HasPoint(int point);
  // Adds a segment when its text is new and parses; the definition grows by "," and the text.
  virtual void AddSegmentText(const char* text);
  // Appends text to the definition as it stands (the caller supplies any ","), then Build.
  virtual void AppendDefinition(const char* text);
  // A marker was deleted: members >= point of every chain of two or more move down by one.
  virtual void OnPointRemoved(int point);
  // Uniqueness test while building: false for null or for a text already present (ASCII case
  // ignored), with a warning when verbose. Does not insert.
  virtual bool AddSegment(TSegment* segment);
  virtual TSegment* GetSegment(int index);
  virtual bool SetPointStyle(int point, const int rgb[3], float radius);
  virtual void DrawSegment(int index);
  virtual void Draw();
  // A new plain segment (capacity 2048, missing-position value -1).
  virtual TSegment* CreateSegment(const char* text, int maxPoint);
  virtual bool HasPointStyles() { return hasPointStyles; }
  virtual void SetHasPointStyles(bool value) { hasPointStyles = value; }
  virtual bool RemoveSegmentByText(const char* text);
  virtual bool RemoveSegment(int index);
  // Destroys the segments and the definition; error, limits and flags stay.
  virtual void Clear();

  // Members of segment index joined by "-"; empty for an index outside the list.
  std::string SegmentString(int index);

  std::optional<std::string> definition;
  int error = -1;
  int segmentCount = 0;
  int maxPoint;
  float invalidValue;
  std::array<TSegment*, kMaxSegments> segments{};  // owned; null past segmentCount
  bool hasPointStyles = false;
  bool verbose = false;

 private:
  void DestroySegments();
};
