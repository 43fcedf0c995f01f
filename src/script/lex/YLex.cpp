#include "script/lex/YLex.h"

#include <wx/intl.h>

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "platform/TextCase.h"
#include "script/lex/LexTokens.h"
#include "script/lex/ReadByte.h"
#include "script/RunTimeError.h"
#include "script/lex/SyntaxError.h"

LStream* YLex::lexstr = nullptr;

YLex::YLex(const char* fileName) : errors(new LexList), defines(new LexList) {
  if (fileName) File(fileName, 1);
}

YLex::~YLex() {
  delete errors;
  delete streams;
  delete defines;
}

void YLex::File(const char* fileName, int main) {
  if (!streams) streams = new LexStack(0);
  streams->Push(new LSFile(fileName, main));
}

int YLex::TokenProc(int procedure) {
  return procedure ? yyProc : yyFunc;
}

void YLex::StoreValue(const void* value, size_t size) {
  if (void* slot = pyylval()) memcpy(slot, value, size);
}

// ---- input ----

void YLex::MakeFileCurrent(const LStream* stream) {
  fileStream_ = stream;
  if (stream && !IsCurrentFileExactly(stream->name.c_str())) SetCurrentFile(stream->name.c_str());
}

int YLex::GetCharSlowly() {
  for (;;) {
    if (!input && NextStream() != 0) return -1;
    const int c = ReadByte(*input);
    if (c == std::char_traits<char>::eof()) {
      // This stream is finished: go on with the next one, or end.
      if (NextStream() != 0) return -1;
      continue;
    }
    if (LStream* current = lexstr) {
      ++current->pos;
      // Each character makes its file current. The path is compared when the stream changes
      // (and at each token, see ScanToken) and copied only when it differs.
      if (current != fileStream_) MakeFileCurrent(current);
      const bool blank = c == '\n' || c == '\t' || c == '\v' || c == ' ' || c == '#';
      if (!blank) current->atLineStart = 0;
    }
    return c;
  }
}

void YLex::NextLine() {
  if (!lexstr) return;
  lexstr->pos = 0;
  ++lexstr->line;
  lexstr->atLineStart = 1;
}

int YLex::NextStream() {
  for (;;) {
    if (!streams || streams->isEmpty()) return 1;
    LStream* top = static_cast<LStream*>(streams->Last());
    const bool usable = top->opened ? top->stream && top->stream->good() : top->Open() == 0;
    if (usable) {
      top->opened = 1;
      input = top->stream;
      lexstr = top;
      return 0;
    }
    if (top->UndefAll()) {
      // The first time the end of the main file is met, it stays current for one more call:
      // the scanner that met it is still finishing the file's last word (a directive or a
      // macro on a last line without a line break), which must be handled before the
      // end-of-file checks and with the file's position.
      if (top->opened && endedMain_ != top) {
        endedMain_ = top;
        return 1;
      }
      endedMain_ = nullptr;
      // A file that ends with a line break ends on its last line, not on the empty one after.
      const bool afterBreak = top->pos == 0 && top->line > 1;
      endName_ = top->name;
      endLine_ = afterBreak ? top->line - 1 : top->line;
      endPos_ = afterBreak ? 0 : top->pos;
      delete defines;
      defines = new LexList;
      if (iflevel != 0) {
        skipping = 0;
        yyerror(wxGetTranslation("unclosed ifdef directive").utf8_str(), "", "");
      }
    }
    streams->Pop();  // deleting the stream clears lexstr when it was current
    lexstr = nullptr;
    input = nullptr;
  }
}

void YLex::__whitespace() {
  // A stream that has ended gives way to the one below, whose leading blanks are skipped too
  // (a header whose last line ends in a comment or a definition, without a line break).
  while (input) {
    const int c = GetChar();
    if (c < 0) return;
    ch = static_cast<signed char>(c);
    if (c == '\n') NextLine();
    // Control characters, the space and every byte from 128 up are blanks.
    if (static_cast<signed char>(c) > ' ') {
      PutBack(c);
      return;
    }
  }
}

// ---- tokens ----

static bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int YLex::yylex() {
  for (;;) {
    const int token = ScanToken();
    if (token == lxEndOfInput) return token;
    // A block that is not taken discards its tokens; the directives among them are still
    // followed by the scanners.
    if (token != lxRescan && !skipping) return token;
  }
}

int YLex::ScanToken() {
  if (!input && NextStream() != 0) return lxEndOfInput;
  MakeFileCurrent(lexstr);  // someone else may have set another file since the last token
  __whitespace();
  const int c = GetChar();
  if (c <= 0) return lxEndOfInput;  // end of all input, or a NUL character
  ch = static_cast<signed char>(c);

  int token;
  if (IsLetter(c) || c == '_' || c == '@') {
    token = __name();
  } else if (c >= '0' && c <= '9') {
    token = __number();
  } else {
    switch (c) {
      case '"':
      case '\'':
        token = __string();
        break;
      case '#':
        token = __preprocessor();
        break;
      case '+':
        token = __increment();
        break;
      case '-':
        token = __implication();
        break;
      case '/':
        token = __comment();
        break;
      case ':':
        token = __assignment();
        break;
      case '<':
      case '>':
        token = __comparison();
        break;
      case '!':
      case '&':
      case '(':
      case ')':
      case '*':
      case ',':
      case '.':
      case ';':
      case '=':
      case '[':
      case ']':
      case '^':
      case '{':
      case '}':
        StoreValue(&ch, 1);
        token = c;
        break;
      default:  // $ % ? \ ` | ~ and DEL start no token
        token = lxIllegal;
    }
  }
  return token;
}

// ---- errors ----

void YLex::yyerror(const char* a, const char* b, const char* c) {
  if (skipping == 1 || errors->count > kMaxErrors) return;
  const bool atEnd = !lexstr && !endName_.empty();
  const int currentLine = lexstr ? lexstr->line : atEnd ? endLine_ : 0;
  for (ListIdx i(errors, 1); i; i++)
    if (static_cast<SyntaxError*>(i.cur)->line == currentLine) return;

  std::string message;
  if (errors->count == kMaxErrors) {
    message = "too many errors";
  } else {
    for (const char* part : {a, b, c})
      if (part) message += part;
  }
  int line = 0, pos = 0;
  std::string file;
  if (lexstr) {
    line = lexstr->line;
    pos = lexstr->pos;
    file = lexstr->name;
  } else if (atEnd) {
    line = endLine_;
    pos = endPos_;
    file = endName_;
    errorAtEnd_ = true;
  } else {
    GetCurrentLinePos(line, pos, nullptr);
  }
  errors->Add(new SyntaxError(message, file, line, pos));
}

void YLex::ErrorAt(int line, int pos, const std::string& message) {
  if (!lexstr) {
    yyerror(message.c_str(), "", "");
    return;
  }
  const int lineNow = lexstr->line;
  const int posNow = lexstr->pos;
  lexstr->line = line;
  lexstr->pos = pos;
  yyerror(message.c_str(), "", "");
  lexstr->line = lineNow;
  lexstr->pos = posNow;
}

void YLex::Errors(std::ostream& out) {
  for (ListIdx i(errors, 1); i; i++) {
    const SyntaxError* e = static_cast<SyntaxError*>(i.cur);
    out << e->file << '\t' << e->line << ": " << e->message << std::endl;
  }
}

void YLex::ListErrors(TErrorReport* reports, int& count, int max) {
  char currentFile[kZeltFileNameSize];
  GetCurrentFile(currentFile);
  for (ListIdx i(errors, 1); i; i++) {
    const SyntaxError* e = static_cast<SyntaxError*>(i.cur);
    if (reports && count >= 0 && count < max) {
      TErrorReport& r = reports[count];
      r.line = e->line;
      r.pos = e->pos;
      platform::CopyBounded(r.file, sizeof r.file, e->file.empty() ? currentFile : e->file.c_str());
      platform::CopyBounded(r.message, sizeof r.message, e->message.c_str());
      r.flag = 0;
    }
    ++count;
  }
}
