// The lexer's literal and operator scanners. Each starts with the token's first character in
// `ch` and reads the rest through GetChar, giving back the character that ends the token.
#include <wx/intl.h>

#include <cstdint>
#include <istream>

#include "platform/Numbers.h"
#include "platform/Text8.h"
#include "script/lex/LexTokens.h"
#include "script/lex/ReadByte.h"
#include "script/lex/Lexema.h"
#include "script/lex/YLex.h"

namespace {

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int HexDigit(int c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Collects characters into a fixed buffer, counting those that no longer fit so that an
// over-long token is consumed whole and then refused, never written past the buffer.
class Collector {
 public:
  Collector(char* buffer, int room) : buffer_(buffer), room_(room) {}
  void Add(int c) {
    if (length_ < room_) buffer_[length_] = static_cast<char>(c);
    ++length_;
  }
  bool Overflowed() const { return length_ > room_; }
  // Terminates the kept text.
  void Finish() { buffer_[Overflowed() ? room_ : length_] = '\0'; }
  int Length() const { return length_; }

 private:
  char* buffer_;
  int room_;
  int length_ = 0;
};

}  // namespace

int YLex::__number() {
  Collector literal(text, kMaxNameLength);
  literal.Add(ch);
  int points = 0, exponents = 0;
  bool hex = false;
  for (;;) {
    const int c = GetChar();
    if (IsDigit(c)) {
      literal.Add(c);
    } else if (c == '.') {
      literal.Add(c);
      ++points;
    } else if ((c == 'x' || c == 'X') && literal.Length() == 1 && ch == '0') {
      literal.Add(c);
      hex = true;
    } else if (hex && HexDigit(c) >= 0) {
      literal.Add(c);
    } else if (c == 'E' || c == 'e' || c == 'x' || c == 'X') {
      literal.Add(c);
      if (!hex) {
        // An exponent marker; a point before it belongs to the mantissa.
        ++exponents;
        if (points == 1) points = 0;
        const int sign = GetChar();
        if (sign == '+' || sign == '-')
          literal.Add(sign);
        else
          PutBack(sign);
      }
    } else {
      PutBack(c);
      break;
    }
  }
  literal.Finish();
  if (literal.Overflowed() || points > 1 || exponents > 1 || (points && exponents))
    return lxIllegal;

  const bool real = points || exponents;
  double value;
  if (hex) {
    // The run of hex digits after "0x". More than 32 bits of it is out of range.
    uint64_t bits = 0;
    for (const char* p = text + 2; HexDigit(*p) >= 0; ++p) {
      bits = bits * 16 + static_cast<uint64_t>(HexDigit(*p));
      if (bits > 0xFFFFFFFFu) return lxIllegal;
    }
    if (!real) {
      const int32_t pattern = static_cast<int32_t>(static_cast<uint32_t>(bits));
      StoreValue(&pattern, sizeof pattern);
      return lxInt;
    }
    value = static_cast<double>(bits);
  } else if (!real) {
    // Digits only: their value, read without the library's conversion of reals (every integer
    // literal of a script comes here).
    uint64_t digits = 0;
    for (const char* p = text; *p; ++p) {
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      if (digits > 2147483647u) return lxIllegal;
    }
    const int32_t integer = static_cast<int32_t>(digits);
    StoreValue(&integer, sizeof integer);
    return lxInt;
  } else {
    value = platform::CStrToDouble(text);  // the longest valid prefix: 1x5 reads as 1
  }
  if (real) {
    StoreValue(&value, sizeof value);
    return lxReal;
  }
  if (value > 2147483647.0) return lxIllegal;
  const int32_t integer = static_cast<int32_t>(value);
  StoreValue(&integer, sizeof integer);
  return lxInt;
}

int YLex::__name() {
  Collector name(text, kMaxNameLength);
  name.Add(ch);
  const bool dotted = ch == '@';  // @obj.field is one name
  for (;;) {
    const int c = GetChar();
    if (IsLetter(c) || IsDigit(c) || c == '_' || (dotted && c == '.')) {
      name.Add(c);
    } else {
      PutBack(c);
      break;
    }
  }
  name.Finish();
  // An over-long name is refused rather than cut: two long names that differ only after their
  // 64th character must not silently become the same name.
  if (name.Overflowed()) return lxIllegal;
  if (auto* keyword = static_cast<Lexema*>(Keywords::Dictionary(text)))
    return keyword->setYyLval(pyylval());
  if (expand == 1 && __macro(text)) return lxRescan;  // its expansion is the current stream
  const char* value = text;
  StoreValue(&value, sizeof value);
  return lxName;
}

int YLex::__string() {
  // No escapes: the literal runs to the next delimiter, across lines, read from the current
  // stream only. Its characters and line breaks count in the position like any others, so the
  // lines after a multi-line string keep their numbers.
  const char delimiter = ch;
  const int startLine = lexstr ? lexstr->line : 0;
  const int startPos = lexstr ? lexstr->pos : 0;
  Collector literal(text, kMaxStringLength);
  bool closed = false;
  while (input) {
    const int c = ReadByte(*input);
    if (c == std::char_traits<char>::eof()) break;
    if (lexstr) {
      if (c == '\n') {
        ++lexstr->line;
        lexstr->pos = 0;
      } else {
        ++lexstr->pos;
      }
    }
    if (c == delimiter) {
      closed = true;
      break;
    }
    literal.Add(c);
  }
  literal.Finish();
  // A literal left open still delivers what it read; the error names it at its start.
  if (!closed)
    ErrorAt(startLine, startPos, platform::FromWx(wxGetTranslation("unterminated string")));
  if (literal.Overflowed()) return lxIllegal;
  const char* value = text;
  StoreValue(&value, sizeof value);
  return lxString;
}

int YLex::__comment() {
  int c = GetChar();
  if (c == '*') {
    // A block comment ends within its own stream: one left open is an error at its start,
    // not a comment over the rest of the input.
    const int startLine = lexstr ? lexstr->line : 0;
    const int startPos = lexstr ? lexstr->pos - 1 : 0;
    int previous = 0;
    while ((c = ReadRaw()) >= 0) {
      if (c == '\n') NextLine();
      if (previous == '*' && c == '/') return lxRescan;
      previous = c;
    }
    ErrorAt(startLine, startPos, platform::FromWx(wxGetTranslation("unterminated comment")));
    return lxEndOfInput;
  }
  if (c == '/') {
    // A line comment ends with its stream: one at the end of a macro body must not run on
    // over the rest of the line the macro is used on.
    while ((c = ReadRaw()) >= 0) {
      if (c == '\n') {
        NextLine();
        break;
      }
    }
    return lxRescan;
  }
  PutBack(c);
  StoreValue(&ch, 1);
  return '/';
}

int YLex::__comparison() {
  const int c = GetChar();
  if (c == '=') return ch == '<' ? lxLe : lxGe;
  if (ch == '<' && c == '>') return lxNe;
  PutBack(c);
  StoreValue(&ch, 1);
  return ch;
}

int YLex::__assignment() {
  const int c = GetChar();
  if (c == '=') return lxAssign;
  PutBack(c);
  StoreValue(&ch, 1);
  return ':';
}

int YLex::__implication() {
  const int c = GetChar();
  if (c == '>') return lxImp;
  if (c == '-') return lxDec;
  PutBack(c);
  StoreValue(&ch, 1);
  return '-';
}

int YLex::__increment() {
  const int c = GetChar();
  if (c == '+') return lxInc;
  PutBack(c);
  StoreValue(&ch, 1);
  return '+';
}
