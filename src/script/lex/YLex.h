// The lexer: turns Zelt source text into tokens for the parser. It reads characters from a stack
// of input streams (the main file, included files and macro expansions), skips blanks and
// comments, scans numbers, names, strings, operators and keywords, writes each token's value
// into the parser's value slot, hands a '#' to the preprocessor and keeps the syntax errors.
//
// YLex is abstract: the parser derives from it, supplies the value slot (pyylval) and the parse
// routine, and may refine the name scanner. The order of the virtual operations is part of the
// engine's exported layout; new ones go at the end only.
//
// Token values: lxInt a 32-bit int, lxReal a double, lxName and lxString a char* to `text` (valid
// until the next token is scanned), single-character tokens the character (1 byte), keywords
// what their entry's setYyLval copies.
#pragma once
#include <istream>

#include "script/ErrorReport.h"
#include "script/lex/LexDefine.h"
#include "script/lex/LexObj.h"
#include "script/lex/LexStream.h"
#include "script/ZeltExport.h"

class ZELT_API YLex {
 public:
  // With a file name, the file is pushed as the main source; nothing is opened until the first
  // token is asked for.
  explicit YLex(const char* fileName = nullptr);
  YLex(const YLex&) = delete;
  YLex& operator=(const YLex&) = delete;

 protected:
  virtual int __number();
  virtual int __name();
  virtual int __comparison();
  virtual int __assignment();
  virtual int __comment();
  virtual int __string();
  virtual int __implication();
  virtual int __increment();
  // Directives and macros (the preprocessor's share of the lexer).
  virtual int __preprocessor();
  virtual void __definition();
  virtual void __whitespace();
  // 1 when name is a macro whose expansion is now the current stream.
  virtual int __macro(const char* name);
  // Records a syntax error whose message is the three texts joined (see the source for the
  // once-per-line and 256-error limits).
  virtual void yyerror(const char* a, const char* b, const char* c);
  virtual int yylex();
  // The parser's value slot; null here.
  virtual void* pyylval() { return nullptr; }

 public:
  // Pushes a source file (main: 1 for the main file). Reading continues with it only once the
  // caller sets input to null.
  virtual void File(const char* fileName, int main);
  // Writes every error as: file TAB line ": " message, one per line.
  virtual void Errors(std::ostream& out);
  // Fills reports[count] for each error while count < max, adding 1 to count for every error
  // whether or not it was filled; count is not reset first. reports may be null.
  virtual void ListErrors(TErrorReport* reports, int& count, int max);
  virtual ~YLex();
  virtual int yyparse() = 0;

  // The token a registered host routine is given: yyProc for a procedure, else yyFunc.
  static int TokenProc(int procedure);

  // The stream whose file, line and column are current; shared by every lexer of the process.
  static LStream* lexstr;

 protected:
  // The next character (0..255), switching to the next stream at the end of one; -1 at the end
  // of all input.
  int GetChar();
  void PutBack(int c);
  // GetChar when the fast path cannot serve: no current stream, a stream whose file is not
  // the current one, or the end of the buffered input.
  int GetCharSlowly();
  // Makes stream's file the current file (see GetChar).
  void MakeFileCurrent(const LStream* stream);
  void NextLine();
  // Makes the top usable stream current (0), dropping finished ones; 1 at the end of all input.
  int NextStream();
  // Writes a token value into the parser's slot when there is one.
  void StoreValue(const void* value, size_t size);
  // One token, or lxRescan when the scanner consumed input that gave none (a comment, a
  // directive, a macro use); yylex repeats it and discards tokens while skipping.
  int ScanToken();

  // The preprocessor's helpers (Preprocessor.cpp).
  // The next character of the current stream only, -1 at its end; never switches streams.
  int ReadRaw();
  // The token after a directive word; a '#' met there is the token '#', not a directive.
  int ReadOperand();
  // The operand of #ifdef, #ifndef and #undef, read without expanding it.
  int ReadMacroOperand();
  // The defined macro of that name, or null.
  LexDefine* FindMacro(const char* name) const;
  // The state of the innermost block decides whether tokens are discarded.
  void UpdateSkipping();
  int IncludeDirective();
  // Whether the file of that resolved path is open on the stream stack.
  bool IsBeingRead(const std::string& path) const;
  // Records a syntax error at line and column of the current stream (a construct that began
  // there and never ended) rather than where the lexer stands.
  void ErrorAt(int line, int pos, const std::string& message);
  // Ends the use of the main file's end position: errors recorded after the parse (linking,
  // blocks left open) keep the engine's current position.
  void ForgetInputEnd() { endName_.clear(); }
  // Whether an error was recorded at the end of the main file (a construct left open there).
  bool ErrorAtInputEnd() const { return errorAtEnd_; }
  int UseDirective();
  void IfDirective(bool ifndef);
  void UndefDirective();

  static constexpr int kTextSize = 1025;     // room of `text`, terminator aside
  static constexpr int kMaxNameLength = 64;  // names and numbers
  static constexpr int kMaxStringLength = 1023;
  static constexpr int kMaxErrors = 256;
  static constexpr int kMaxIfLevel = 32;
  // Bytes of macro expansion text one compilation may read (each expansion counts 16 more):
  // macros that expand to uses of other macros grow exponentially with their nesting.
  static constexpr size_t kMaxExpansionBytes = size_t(16) << 20;

  signed char ch = 0;
  char text[kTextSize + 1] = {};
  std::istream* input = nullptr;  // not owned; null when the next stream must be chosen
  LexList* errors;                // of SyntaxError
  LexList* defines;               // the macro table
  int expand = 1;                 // 1 while names are macro-expanded
  LexStack* streams = nullptr;    // owns its LStreams; created by the first File
  int ifstack[kMaxIfLevel] = {};
  int iflevel = 0;
  int skipping = 0;  // 1 while a conditional block discards tokens

 private:
  int readingOperand_ = 0;              // 1 while a directive reads its operand
  const LStream* endedMain_ = nullptr;  // the main file, once its end has been met
  // Where the main file ended: errors found after the end of all input (a construct left
  // open) are reported there.
  std::string endName_;
  int endLine_ = 0;
  int endPos_ = 0;
  bool errorAtEnd_ = false;
  size_t expandedBytes_ = 0;  // macro expansion text read so far
  const LStream* fileStream_ = nullptr;  // the stream whose file GetChar made current last
  // Blocks opened beyond the room of ifstack: refused with an error, but still matched by
  // their #endif so that the blocks around them stay paired.
  int ifOverflow_ = 0;
};

// Called for every character of a script: the usual case, a character of the stream whose file
// is current, is served here; everything else by GetCharSlowly.
inline int YLex::GetChar() {
  LStream* const current = lexstr;
  if (input && current && current == fileStream_) {
    const int c = input->rdbuf()->sbumpc();
    if (c != std::char_traits<char>::eof()) {
      ++current->pos;
      const bool blank = c == '\n' || c == '\t' || c == '\v' || c == ' ' || c == '#';
      if (!blank) current->atLineStart = 0;
      return c;
    }
    // This stream is finished (as ReadByte marks it): go on with the next one, or end.
    input->setstate(std::ios::eofbit | std::ios::failbit);
    if (NextStream() != 0) return -1;
  }
  return GetCharSlowly();
}

inline void YLex::PutBack(int c) {
  if (!input || c < 0) return;
  // Straight to the buffer, like the reads (the character was just read, so the stream is in a
  // good state; a failed put-back marks it bad as putback does).
  if (input->rdbuf()->sputbackc(static_cast<char>(c)) == std::char_traits<char>::eof())
    input->setstate(std::ios::badbit);
  if (lexstr) --lexstr->pos;
}
