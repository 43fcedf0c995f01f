/*
 * Finds a script's top-level functions without a full parse. Lexer passes once over the text and
 * reduces it to tokens with their lines, dropping comments and replacing literals by placeholders.
 * ScanJSTopFunctions then walks the tokens, tracks the open brackets and records the functions met
 * outside function bodies, while IsDeclaration decides which of two groups each one joins. Where a
 * parser would use the grammar, the choices here rest mainly on the preceding token.
 */
#include "interp/js/JSFunctionScan.h"

#include <cctype>
#include <cstring>

namespace {

enum class Kind { Identifier, Literal, Punct };

struct Token {
  Kind kind;
  std::string text;
  int line;
  // True when a line end lies between this token and the one before, even one inside a block
  // comment; IsDeclaration needs it where a line end stands for a missing semicolon.
  bool newlineBefore;
};

bool IdentStart(unsigned char c) {
  return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80 || c == '\\';
}
bool IdentPart(unsigned char c) {
  return IdentStart(c) || std::isdigit(c);
}

// Keywords after which a slash starts a regular expression.
bool KeywordBeforeExpression(const std::string& word) {
  static const char* const words[] = {"return", "typeof", "instanceof", "in", "new", "delete",
                                      "void",   "throw",  "case",       "do", "else"};
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

bool SlashStartsRegex(const Token* previous) {
  if (!previous) return true;
  if (previous->kind == Kind::Literal) return false;
  if (previous->kind == Kind::Identifier) return KeywordBeforeExpression(previous->text);
  const std::string& p = previous->text;
  // After a closing bracket, ++ or -- a value has just ended, so the slash divides, as in (a + b)
  // / 2. After other signs, as in x = /re/, an operand is due.
  return p != ")" && p != "]" && p != "++" && p != "--";
}

class Lexer {
 public:
  explicit Lexer(const std::string& source) : s(source) {}

  std::vector<Token> Run() {
    while (i < s.size()) {
      const unsigned char c = s[i];
      start = line;
      if (c == '\n') {
        NewLine();
        ++i;
      } else if (std::isspace(c)) {
        ++i;
      } else if (c == '/' && At(1) == '/') {
        while (i < s.size() && s[i] != '\n') ++i;
      } else if (c == '/' && At(1) == '*') {
        // Both characters of the opener are passed first, so that its star cannot also serve as
        // the star of the closing pair.
        i += 2;
        while (i < s.size() && !(s[i] == '*' && At(1) == '/')) {
          if (s[i] == '\n') NewLine();
          ++i;
        }
        i += 2;
      } else if (c == '"' || c == '\'') {
        SkipQuoted(c);
        // Only a placeholder is kept: the scan compares some token texts without looking at the
        // kind, so a string holding a bracket must not look like one.
        Push(Kind::Literal, "\"");
      } else if (c == '/' && SlashStartsRegex(Last())) {
        SkipRegex();
        Push(Kind::Literal, "/");
      } else if (IdentStart(c)) {
        // Hides the member of the same name, which keeps the token's line for Push.
        const size_t start = i;
        while (i < s.size() && IdentPart(s[i])) i += s[i] == '\\' ? 2 : 1;
        Push(Kind::Identifier, s.substr(start, i - start));
      } else if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(At(1))))) {
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
        Push(Kind::Literal, "0");
      } else if ((c == '+' || c == '-') && At(1) == char(c)) {
        i += 2;
        // Kept as one token, since a slash after ++ divides while a slash after a single + starts
        // a regular expression.
        Push(Kind::Punct, std::string(2, char(c)));
      } else {
        ++i;
        Push(Kind::Punct, std::string(1, char(c)));
      }
    }
    // The tokens are moved out, so one Lexer is good for one Run.
    return std::move(tokens);
  }

 private:
  char At(size_t ahead) const { return i + ahead < s.size() ? s[i + ahead] : '\0'; }
  void NewLine() {
    ++line;
    newline = true;
  }
  const Token* Last() const { return tokens.empty() ? nullptr : &tokens.back(); }
  void Push(Kind kind, std::string text) {
    tokens.push_back({kind, std::move(text), start, newline});
    newline = false;
  }
  void SkipQuoted(char quote) {
    for (++i; i < s.size() && s[i] != quote; ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        ++i;
        // A continued line advances the count but is no line end between tokens, so the newline
        // flag stays as it is.
        if (s[i] == '\n') ++line;
      } else if (s[i] == '\n') {
        return;  // unterminated: the compiler has already refused it
      }
    }
    ++i;
  }
  void SkipRegex() {
    // A slash inside a character class does not end the literal: /[/]/ is one expression.
    bool inClass = false;
    for (++i; i < s.size() && s[i] != '\n'; ++i) {
      if (s[i] == '\\') {
        ++i;
      } else if (s[i] == '[') {
        inClass = true;
      } else if (s[i] == ']') {
        inClass = false;
      } else if (s[i] == '/' && !inClass) {
        break;
      }
    }
    ++i;
    while (i < s.size() && IdentPart(s[i])) ++i;
  }

  // Held by reference, so the source text must outlive the Lexer.
  const std::string& s;
  size_t i = 0;
  int line = 1;
  int start = 1;  // the line where the current token starts
  bool newline = false;
  std::vector<Token> tokens;
};

// A function keyword at the top of the statement list is a declaration: nothing open around
// it, and it starts a statement (after ; or }, at the start, or after a line end that ends the
// previous statement).
bool IsDeclaration(const Token* previous, const Token& keyword, bool nested) {
  if (nested) return false;
  if (!previous) return true;
  if (previous->kind == Kind::Punct)
    return previous->text == ";" || previous->text == "}" ||
           (keyword.newlineBefore && (previous->text == ")" || previous->text == "]" ||
                                      previous->text == "++" || previous->text == "--"));
  // With var x = 1 on the line before, the line end closes that statement and the function is a
  // declaration.
  if (previous->kind == Kind::Literal) return keyword.newlineBefore;
  // A word such as typeof or new at the end of a line still waits for its operand, so the function
  // below it is an expression.
  return keyword.newlineBefore && !KeywordBeforeExpression(previous->text);
}

}  // namespace

std::vector<JSTopFunction> ScanJSTopFunctions(const std::string& source) {
  Lexer lexer(source);
  const std::vector<Token> tokens = lexer.Run();
  std::vector<JSTopFunction> declarations, expressions;
  std::string open;  // one letter per open bracket: F function body, B other brace, P ( or [
  int bodies = 0;
  // Set from the end of a parameter list to the next brace, so that this brace is opened as F and
  // not as B.
  bool bodyNext = false;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    const Token* previous = k ? &tokens[k - 1] : nullptr;
    if (t.kind == Kind::Identifier && t.text == "function" &&
        !(previous && previous->kind == Kind::Punct && previous->text == ".")) {
      JSTopFunction f;
      f.line = t.line;
      const bool declaration = IsDeclaration(previous, t, !open.empty());
      size_t j = k + 1;
      if (j < tokens.size() && tokens[j].kind == Kind::Identifier) f.name = tokens[j++].text;
      // A property named function ({function: 1}, o.function) is no function.
      if (j >= tokens.size() || tokens[j].text != "(") continue;
      // Counts names and passes over commas: add(a, b) has 2 parameters.
      for (++j; j < tokens.size() && tokens[j].text != ")"; ++j)
        if (tokens[j].kind == Kind::Identifier) ++f.parameters;
      k = j;  // the parameter list is no bracket of the body
      // Only function bodies hide a function, not parentheses or plain blocks: (function () {})()
      // is recorded, as an expression.
      if (bodies == 0) (declaration ? declarations : expressions).push_back(f);
      bodyNext = true;
      continue;
    }
    if (t.kind != Kind::Punct) continue;
    if (t.text == "{") {
      open += bodyNext ? 'F' : 'B';
      if (bodyNext) ++bodies;
      bodyNext = false;
    } else if (t.text == "(" || t.text == "[") {
      open += 'P';
    } else if (t.text == "}") {
      // Closes the innermost brace (brackets left open by a fault of the text go with it).
      while (!open.empty() && open.back() == 'P') open.pop_back();
      if (!open.empty()) {
        if (open.back() == 'F') --bodies;
        open.pop_back();
      }
    } else if ((t.text == ")" || t.text == "]") && !open.empty() && open.back() == 'P') {
      open.pop_back();
    }
  }
  // For var a = function () { function b() {} }; function c(x) {} the result is c with 1
  // parameter, then the anonymous function with 0; b is left out because bodies was 1 when it was
  // met.
  declarations.insert(declarations.end(), expressions.begin(), expressions.end());
  return declarations;
}
