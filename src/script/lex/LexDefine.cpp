/*
 * Turns a macro definition into a template once and fills that template in at each use. Translate
 * must run before Generate, since it sets the parameter count and puts the placeholders into the
 * body that Generate replaces. Both rest on ReplaceWord, whose whole-word test keeps a parameter
 * from matching inside a longer identifier.
 */
#include "script/lex/LexDefine.h"

#include <vector>

namespace {

std::string Placeholder(int index) {
  return std::string{'~', static_cast<char>('0' + index)};
}

// The parameter names of the list after the first '(' of name, blanks removed.
std::vector<std::string> ParamNames(const std::string& name) {
  std::vector<std::string> params;
  const size_t open = name.find('(');
  if (open == std::string::npos) return params;
  std::string current;
  for (size_t i = open + 1; i <= name.size(); ++i) {
    // The end of the name reads as a closing parenthesis, so the last parameter of an unclosed
    // list is still stored.
    const char c = i < name.size() ? name[i] : ')';
    if (c == ',' || c == ')') {
      params.push_back(current);
      current.clear();
      if (c == ')') break;
    } else if (c != ' ' && c != '\t') {
      current += c;
    }
  }
  return params;
}

}  // namespace

bool IsIdentChar(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string ReplaceWord(const std::string& text, const std::string& word,
                        const std::string& replacement, bool wholeWord) {
  if (word.empty()) return text;
  std::string out = text;
  size_t from = 0;
  for (size_t at; (at = out.find(word, from)) != std::string::npos;) {
    const size_t end = at + word.size();
    const bool joined =
        wholeWord && ((at > 0 && IsIdentChar(static_cast<unsigned char>(out[at - 1]))) ||
                      (end < out.size() && IsIdentChar(static_cast<unsigned char>(out[end]))));
    if (joined) {
      // Only one character is skipped after a refused match, so an overlapping occurrence can
      // still be found.
      from = at + 1;
    } else {
      out.replace(at, word.size(), replacement);
      // Resuming behind the inserted text keeps a replacement that contains the word, such as "a"
      // by "a+a", from being replaced again without end.
      from = at + replacement.size();
    }
  }
  return out;
}

int CountMacroParams(const std::string& name) {
  const size_t open = name.find('(');
  if (open == std::string::npos) return 0;
  int params = 1;
  for (size_t i = open + 1; i < name.size() && name[i] != ')'; ++i)
    if (name[i] == ',') ++params;
  return params;
}

void LexDefine::Translate(const char* text) {
  std::string translated = text ? text : "";
  const std::vector<std::string> params = ParamNames(name);
  for (size_t k = 0; k < params.size(); ++k)
    translated = ReplaceWord(translated, params[k], Placeholder(static_cast<int>(k)), true);
  // The name is cut only after ParamNames has read the list from it. For "SQR(a)" with body "a*a",
  // the name becomes "SQR" and the body "~0*~0".
  const size_t open = name.find('(');
  if (open != std::string::npos) name.erase(open);
  nparams = static_cast<int>(params.size());
  body = std::move(translated);
}

std::optional<std::string> LexDefine::Generate(const std::function<int()>& nextChar) const {
  std::string work = body;
  for (int k = 0; k < nparams; ++k) {
    const bool last = k == nparams - 1;
    std::string argument;
    // Commas inside nested parentheses or quotes belong to the argument: in "f(1,2),3" the first
    // comma is read at depth 1, so the first argument is "f(1,2)".
    int depth = 0;
    char quote = 0;
    for (;;) {
      const int c = nextChar();
      if (c < 0) return std::nullopt;  // the input ended inside the arguments
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = static_cast<char>(c);
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && depth > 0) {
        --depth;
      } else if (c == ',' && depth == 0) {
        if (last) return std::nullopt;  // too many arguments
        break;
      } else if (c == ')') {
        if (!last) return std::nullopt;  // too few arguments
        break;
      }
      if (argument.size() >= static_cast<size_t>(kMaxArgument)) return std::nullopt;
      argument += static_cast<char>(c);
    }
    work = ReplaceWord(work, Placeholder(k), argument, true);
  }
  // This comes last because "##" also separates words: in "x##~0" an earlier removal would leave
  // "x~0", where the whole-word test refuses the placeholder after the "x".
  return ReplaceWord(work, "##", "", false);
}
