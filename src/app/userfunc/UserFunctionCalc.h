// The user-function calculator: computes the lines of a user-function file, each of the form
//   destination = expression ;
// over the frames of a trial. The destination is a marker (whole, or one coordinate with ".X",
// ".Y", ".Z"), an analog channel, or a raw row "Ck" of the point matrix; missing markers and
// channels are created on the way. The expression is single-precision arithmetic over numbers,
// the items of the trial and 18 functions, read by a table-driven shift-reduce parser with a
// 20-entry stack. It is a small evaluator of its own, not the script language.
//
// One calculator serves one run of one file. Each line is parsed and its names resolved once
// (creating what is missing), into a CUserFunctionProgram, which is then run at every frame of
// the range; the values are the float results widened to double when stored.
//
// Gaps: where a marker the line reads is missing (its X, Y and Z equal the trial's invalid
// value) a whole-marker destination gets the invalid value, and a single-coordinate destination
// is left as it was.
#pragma once
#include <string>

#include "app/userfunc/UserFunctionErrors.h"
#include "app/userfunc/UserFunctionProgram.h"
#include "app/userfunc/UserFunctionSink.h"

class TDataFile;

// What a name on a line stands for.
enum class TUfItemKind {
  kNone,
  kMarker,      // a marker without suffix: follows the component of a whole-marker destination
  kCoordinate,  // one coordinate of a marker (".X", ".Y", ".Z")
  kColumn,      // "Ck": row k - 1 of the point matrix
  kChannel,     // an analog channel
};

class CUserFunctionCalc {
 public:
  // Works on trial (may be null: then every destination is bad) starting at frame, which the
  // program passes as the first frame of the trial's scene object. With createMissing, missing
  // destination markers and "ANALOG(label)" channels are created, each after an undo point on
  // sink. The sink must outlive the calculator.
  CUserFunctionCalc(TDataFile* trial, int frame, bool createMissing, CUserFunctionSink& sink);
  CUserFunctionCalc(const CUserFunctionCalc&) = delete;
  CUserFunctionCalc& operator=(const CUserFunctionCalc&) = delete;

  // Computes one line over frames first .. last (for an analog destination, over the analog
  // samples of those frames). True when the line succeeded, comments and empty lines included;
  // false with the error code set otherwise. A check only resolves (and creates) the names and
  // parses the expression; it writes no value.
  bool EvaluateLine(const char* line, int first, int last, bool checkOnly);

  // Evaluates one expression at the current frame (names resolve as items of a line without
  // destination). On success *status is non-zero and the value is returned; on failure *status
  // is 0, the error code is set and 0 is returned.
  float Evaluate(const char* text, int* status);

  // The error code of the last line or expression (kUfNoError before the first); with text
  // (256 bytes at least), its translated text as UTF-8 as well.
  int GetError(char* text) const;

  int GetCurrentFrame() const { return currentFrame; }
  void SetCurrentFrame(int frame) { currentFrame = frame; }

  // ---- Names (UserFunctionNames.cpp) ---------------------------------------------------------
  // The name at text: leading blanks skipped; "ANALOG(..." whole (isAnalogForm set); anything
  // else cut before the first of + - * / ^ ( ) ; with trailing blanks removed.
  static std::string ExtractName(const char* text, bool* isAnalogForm);
  // What the name at text stands for, first match wins: a marker (with or without suffix), a
  // channel (in a trial with analog data; "ANALOG(label)" creates a missing one when
  // createMissing), a column "Ck", and for a destination with createMissing a new marker named
  // by the trimmed text. Returns the point-matrix row or the channel, negative when nothing
  // applies; *length is the number of characters the name took, *kind what it is. Sets the
  // line's point and analog flags.
  int ResolveName(const char* text, int* length, bool forDestination, TUfItemKind* kind);
  // The row of a marker name with or without coordinate suffix; negative when not a marker.
  int ResolvePoint(const char* text, int* length, TUfItemKind* kind);
  // The 0-based channel of a channel name or "ANALOG(label)"; -1 when not a channel, and
  // kChannelRefused when "ANALOG(label)" names a missing channel that cannot be created (the
  // trial holds kMaxChannels already).
  int ResolveChannel(const char* text, int* length);
  static constexpr int kChannelRefused = -2;
  // The first channel whose label equals label ignoring ASCII case, 0-based; -1.
  int LookupChannel(const std::string& label);

 private:
  enum Token {
    kPlus,
    kMinus,
    kTimes,
    kDivide,
    kPower,
    kOpen,
    kClose,
    kNumber,
    kItem,
    kFunction,
    kEnd,
    kError
  };
  enum Rule {
    kEPlus,
    kEMinus,
    kET,
    kTTimes,
    kTDivide,
    kTF,
    kFPower,
    kFU,
    kUNegate,
    kUP,
    kPA,
    kAItem,
    kANumber,
    kAParen,
    kAFunction
  };
  static constexpr int kStackSize = 20;

  // A parse-stack entry: the state, and for an atom (number, item, function name) the
  // instruction that its reduction appends.
  struct Entry {
    int state = 0;
    TUfInstruction atom;
  };

  // ---- Parser (UserFunctionParser.cpp) -------------------------------------------------------
  // Parses text into program, resolving its items; false with error set.
  bool Compile(const char* text, CUserFunctionProgram& program);
  Token NextToken();
  bool MatchFunction(const char* name);
  void Shift(int state);
  void Reduce(Rule rule);
  int Goto(Rule rule) const;
  // The item at the cursor (an ASCII letter): resolved, the cursor moved past it and the
  // pending entry filled; false when the name stands for nothing.
  bool ResolveItem();
  int ColumnReference(const char* text, int* length);
  int FindMarker(const std::string& name);

  // The value of a line at the current frame and component.
  float RunProgram(const CUserFunctionProgram& program) const;
  void ComputeFrames(const CUserFunctionProgram& program, const char* line, int column, int first,
                     int last);

  TDataFile* trial = nullptr;
  CUserFunctionSink& sink;

  Entry stack[kStackSize];
  Entry pending;
  int top = 0;
  Token lookahead = kEnd;
  int error = kUfNoError;
  char buffer[kUfMaxLine + 1] = {};
  char* cursor = buffer;
  CUserFunctionProgram* output = nullptr;

  int currentFrame = 0;
  int dimension = 1;
  int component = 0;
  bool wholePoint = false;
  bool createMissing = true;
  int destination = 0;
  bool checkOnly = false;
  bool pointData = false;
  bool analogData = false;

  CUserFunctionProgram lineProgram;
};
