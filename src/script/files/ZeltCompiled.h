// Compiled scripts (.zlc): a script's source lines, scrambled so that the text is not readable
// at a glance. This is obfuscation, not encryption: anyone who knows the layout gets the source
// back, and nothing here protects a script's content or proves where it came from.
//
// Layout, all integers 32-bit signed little-endian:
//   "MZ"                 two bytes
//   check value          chosen by the program that wrote the file
//   per source line:     length n, then n codes (each byte as a signed 8-bit value, plus n)
//   -1                   terminator
#pragma once
#include <cstdint>

#include <wx/string.h>

#include "script/ZeltExport.h"

// Writes the compiled form of the text file source to target. False (logging "Error creating
// tmp file") when the source cannot be read or the target cannot be written; the target is then
// left as it was.
ZELT_API bool Crypte(const wxString& source, const wxString& target, int32_t check);

// Results of UnCrypte.
enum UnCrypteResult {
  kUnCrypteOk = 1,
  kUnCrypteRefused = 0,      // not a compiled script for this caller, or a damaged one
  kUnCrypteNoTarget = -1,    // the target cannot be written
  kUnCrypteNoCompiled = -2,  // the compiled file cannot be read
};

// Writes the source text of the compiled file to target, one line per record. With checkValue
// set, a file whose check value differs from expected is refused. A damaged file (ending early,
// or with a bad length) is refused as a whole, so no partial script is ever produced; whenever
// the result is not kUnCrypteOk the target is left as it was.
ZELT_API int UnCrypte(const wxString& compiled, const wxString& target, int32_t expected,
                      bool checkValue);

// True when the name has the extension zlc (any letter case) and the file starts with "MZ".
ZELT_API bool IsZeltExe(const wxString& file);
