// Numbers in files we write are read back everywhere: the classic locale goes on the stream
// while a writer runs, whatever the caller's or the program's locale, and the caller's locale
// comes back afterwards.
#pragma once

#include <locale>
#include <ostream>

namespace platform {

class ClassicStreamLocale {
 public:
  explicit ClassicStreamLocale(std::ostream& out)
      : out_(out), saved_(out.imbue(std::locale::classic())) {}
  ~ClassicStreamLocale() { out_.imbue(saved_); }
  ClassicStreamLocale(const ClassicStreamLocale&) = delete;
  ClassicStreamLocale& operator=(const ClassicStreamLocale&) = delete;

 private:
  std::ostream& out_;
  std::locale saved_;
};

}  // namespace platform
