/*
 * Keeps one program-wide record of the last script error and turns the compiler's diagnostic text
 * into the parts that such a record needs. Setting the record overwrites it in place, so a pointer
 * handed out earlier shows the newer error.
 */
#include "interp/c/CScriptError.h"

#include <cstdlib>
#include <cstring>

namespace {

CScriptError g_record;

// Cuts text to kTextSize - 1 bytes, leaving room for the closing NUL.
void CopyCut(char* to, const std::string& from) {
  const size_t n = from.size() < size_t(CScriptError::kTextSize - 1) ? from.size()
                                                                      : size_t(CScriptError::kTextSize - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

}  // namespace

CScriptError& LastCScriptError() { return g_record; }

void ClearLastCScriptError() { g_record = CScriptError(); }

void SetLastCScriptError(const std::string& file, int line, const std::string& message) {
  CopyCut(g_record.file, file);
  CopyCut(g_record.message, message);
  g_record.line = line;
  g_record.column = 0;
}

const char* PicocGetLastError(int* line, int* column, char* message) {
  if (line) *line = g_record.line;
  if (column) *column = g_record.column;
  // Copies the whole field, not just the text up to its NUL, so the caller's buffer must be as
  // large as the field.
  if (message) std::memcpy(message, g_record.message, sizeof g_record.message);
  return g_record.file;
}

CDiagnostic ParseCDiagnostic(const std::string& text) {
  CDiagnostic d;
  // An error inside an included file comes after "In file included from ..." lines.
  std::string last = text;
  while (!last.empty() && last.back() == '\n') last.pop_back();
  const size_t newline = last.rfind('\n');
  if (newline != std::string::npos) last.erase(0, newline + 1);

  static const char kError[] = ": error: ";
  static const char kWarning[] = ": warning: ";
  size_t kind = last.find(kError);
  const size_t warning = last.find(kWarning);
  // The marker that comes first decides, so a warning whose own text contains ": error: " stays a
  // warning.
  if (warning != std::string::npos && (kind == std::string::npos || warning < kind)) return d;
  d.error = true;
  if (kind == std::string::npos) {
    d.text = last;
    return d;
  }
  d.text = last.substr(kind + sizeof kError - 1);
  const std::string where = last.substr(0, kind);
  const size_t colon = where.rfind(':');
  if (colon != std::string::npos && colon + 1 < where.size() &&
      where.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
    d.file = where.substr(0, colon);
    d.line = std::atoi(where.c_str() + colon + 1);
  }  // else "tcc: error: ...": no position
  return d;
}
