// An input stream over a text it holds: a script file read whole, or a macro's expansion. A
// string stream would copy the text into a buffer of its own (a script of 10,000 lines is
// a third of a megabyte); this one reads it where it is. The lexer only reads characters and
// puts back the one it has just read, which the stream buffer's defaults do.
#pragma once

#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace text_stream {

// The buffer comes before the stream that reads it (a base class is made first).
class Holder : public std::streambuf {
 protected:
  explicit Holder(std::string text) : text_(std::move(text)) {
    char* const start = text_.data();
    setg(start, start, start + text_.size());
  }

 private:
  std::string text_;
};

}  // namespace text_stream

class TextStream : private text_stream::Holder, public std::istream {
 public:
  explicit TextStream(std::string text)
      : text_stream::Holder(std::move(text)), std::istream(static_cast<std::streambuf*>(this)) {}
};
