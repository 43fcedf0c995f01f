/*
 * Raises ZeltOutOfMemory with a translated text when a value will not fit, and turns a caught
 * std::bad_alloc into the text of the run-time error.
 */
#include "script/OutOfMemory.h"

#include <wx/intl.h>

#include "platform/MemoryRoom.h"
#include "platform/Text8.h"

void ThrowOutOfMemory(const char* format, long long count) {
  throw ZeltOutOfMemory(wxString::Format(wxGetTranslation(format), count));
}

void RequireMemory(std::size_t bytes, const char* format, long long count) {
  if (!platform::MemoryCanHold(bytes)) ThrowOutOfMemory(format, count);
}

wxString OutOfMemoryText(const std::bad_alloc& failure, const char* what) {
  // A plain std::bad_alloc, as operator new throws, fails this cast and gets one of the general
  // texts below.
  if (const auto* own = dynamic_cast<const ZeltOutOfMemory*>(&failure)) return own->message();
  if (!what) return wxGetTranslation("Not enough memory to go on with the script");
  return wxString::Format(wxGetTranslation("Not enough memory to run %s"), platform::ToWx(what));
}
