// Memory a script asks for that the machine cannot give. The value that wanted it throws
// ZeltOutOfMemory, naming what it was making; the evaluation catches that (or any other
// std::bad_alloc) around each host function's call and at the top of a run, and ends the script
// with the run-time error "Not enough memory to ...": the program and its trials live on and
// the next script runs as usual.
#pragma once

#include <wx/string.h>

#include <new>

#include "script/ZeltExport.h"

class ZELT_API ZeltOutOfMemory : public std::bad_alloc {
 public:
  explicit ZeltOutOfMemory(const wxString& message) : message_(message) {}
  const char* what() const noexcept override { return "Not enough memory"; }
  const wxString& message() const { return message_; }

 private:
  wxString message_;
};

// Throws ZeltOutOfMemory with the translated format ("... %lld ...") filled with count.
[[noreturn]] ZELT_API void ThrowOutOfMemory(const char* format, long long count);

// The run-time error's text for a failure caught around what: the failure's own text for a
// ZeltOutOfMemory, else "Not enough memory to run <what>" ("to go on with the script" when
// what is null).
ZELT_API wxString OutOfMemoryText(const std::bad_alloc& failure, const char* what = nullptr);
