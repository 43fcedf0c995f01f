// Macros of the preprocessor: one #define with its parameters and its body, and the text helpers
// that substitute parameters and arguments.
//
// A translated body holds each parameter as a placeholder: '~' followed by the character whose
// code is '0' plus the parameter's index ("~0" to "~9", then the following characters of the
// code table). Expanding a use replaces each placeholder by its argument and then removes every
// "##", which joins the texts on both sides.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "script/lex/LexObj.h"
#include "script/ZeltExport.h"

class ZELT_API LexDefine : public LexObj {
 public:
  // name: the macro name, followed by its parameter list when it has one, e.g. "SQR(a)".
  explicit LexDefine(const char* name) : name(name ? name : "") {}

  const char* StringValue() const override { return name.c_str(); }

  // Takes the body of the definition: each parameter's whole-word uses become its placeholder,
  // the name is cut at its '(' and nparams counts the parameters ("()" is one parameter with an
  // empty name, which replaces nothing).
  void Translate(const char* text);

  // The expansion of one use, reading the arguments (when the macro has parameters) through
  // nextChar, which answers -1 at the end of the input. Null when the arguments are wrong: too
  // few or too many, one longer than kMaxArgument, or the input ending inside them.
  std::optional<std::string> Generate(const std::function<int()>& nextChar) const;

  // Room for one argument of a use.
  static constexpr int kMaxArgument = 255;
  // The placeholder of a parameter must be a one-byte character and never NUL, which would end
  // the expansion text early; a definition with more parameters is refused.
  static constexpr int kMaxParams = 255 - '0' + 1;

  std::string name;
  std::string body;
  int busy = 0;  // expansions of this macro being read
  int nparams = 0;
  // Removed by #undef while one of its expansions is still being read: it is no longer found
  // by name, and leaves the table once its last expansion has ended.
  int undefined = 0;
};

// text with the occurrences of word replaced, searched from left to right and resumed after
// each inserted replacement. With wholeWord set, an occurrence next to a letter, digit or '_'
// is left alone. An empty word matches nothing.
ZELT_API std::string ReplaceWord(const std::string& text, const std::string& word,
                                 const std::string& replacement, bool wholeWord);

// A letter, digit or '_' of the ASCII range; other bytes, those above 127 included, are not.
ZELT_API bool IsIdentChar(int c);

// Number of parameters named by the list that starts at the first '(' of a macro name: 0 when
// there is no '(', one more than the commas otherwise.
int CountMacroParams(const std::string& name);
