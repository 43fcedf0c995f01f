// Memory a script asks for that the machine cannot give. The value that wanted it throws
// ZeltOutOfMemory, naming what it was making; the evaluation catches that (or any other
// std::bad_alloc) around each host function's call and at the top of a run, and ends the script
// with the run-time error "Not enough memory to ...": the program and its trials live on and
// the next script runs as usual.
#pragma once

#include <wx/string.h>

#include <cstddef>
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

// ThrowOutOfMemory(format, count) unless the machine can give bytes (platform/MemoryRoom.h):
// a value it cannot hold fails before any of its pages is written, where the system would
// otherwise grant it and end the program once the pages are filled.
ZELT_API void RequireMemory(std::size_t bytes, const char* format, long long count);

// A value a built-in makes reaches its variable as three copies held at once (the built-in's
// result, the call's value, the variable's own): what it needs of the machine, at the start.
constexpr std::size_t kCopiesOfANewValue = 3;

// The run-time error's text for a failure caught around what: the failure's own text for a
// ZeltOutOfMemory, else "Not enough memory to run <what>" ("to go on with the script" when
// what is null).
ZELT_API wxString OutOfMemoryText(const std::bad_alloc& failure, const char* what = nullptr);
