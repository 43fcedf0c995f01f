// The lexer's input sources: a source file, or (in the preprocessor) the text of a macro
// expansion. They sit on the lexer's stream stack; the top one is read.
#pragma once
#include <iosfwd>
#include <string>

#include "script/lex/LexObj.h"
#include "script/ZeltExport.h"

class ZELT_API LStream : public LexObj {
 public:
  LStream() = default;
  // Deletes the character stream; a stream that is the lexer's current one stops being it.
  ~LStream() override;

  // Non-zero when the stream cannot be read.
  virtual operator int() { return 0; }
  // Opens the source and makes it the current stream; 0 on success.
  virtual int Open() { return 0; }
  virtual int isFile() { return 0; }
  // Non-zero when the end of this stream empties the macro table.
  virtual int UndefAll() { return 0; }

  std::istream* stream = nullptr;  // owned; null until opened
  int opened = 0;                  // 1 once opened and made current
  std::string name;                // the file's path, or the stream a macro was used in
  int line = 1;
  int pos = 0;          // characters read since the start of the line
  int atLineStart = 1;  // 1 while only blanks and '#' have been read on the line
};

class ZELT_API LSFile : public LStream {
 public:
  // Resolves fileName: taken as it stands when it exists (made absolute), else looked up in the
  // include paths in order, then in the "include" folder of the program path; a name found
  // nowhere is kept and fails when opened.
  LSFile(const char* fileName, int main);

  // Non-zero when there is no stream or it is not in a good state.
  operator int() override;
  // Reads the file. Text with CR LF line ends reads as with LF. A file that cannot be read
  // raises the run-time error "Cannot open file : [%s]" and gives non-zero.
  int Open() override;
  int isFile() override { return 1; }
  int UndefAll() override { return main; }

  int main;  // 1 for the main source file
};

class LexDefine;

// The text of one macro expansion, read as source. It takes the name, line and column of the
// stream the macro was used in, so errors inside an expansion point at the use. While it lives
// its macro counts as busy and does not expand again.
class ZELT_API LSMacro : public LStream {
 public:
  // Takes over the expansion text. Becomes the lexer's current stream.
  LSMacro(LexDefine* define, std::string text);
  ~LSMacro() override;

  LexDefine* define;  // not owned
  std::string text;
};

// The path an LSFile reads for a name written in a script or given by the host.
std::string ResolveSourceFile(const std::string& name);
