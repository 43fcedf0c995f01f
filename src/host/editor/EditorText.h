// The byte forms of an editor's text. The editor holds its text as UTF-8; files are read as
// UTF-8 when they are valid UTF-8, else as Latin-1, and written back in the form they were read
// in, so that a Latin-1 script never comes back empty or changed.
#pragma once

#include <string>
#include <string_view>

namespace editortext {

enum class Encoding { Utf8, Latin1 };

// True when bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view bytes);
// Every byte becomes the character of the same number.
std::string Latin1ToUtf8(std::string_view bytes);
// False (out unspecified) when utf8 holds a character past U+00FF or is not UTF-8.
bool Utf8ToLatin1(std::string_view utf8, std::string& out);
// UTF-16 little-endian without its byte-order mark; false for an odd length or a lone surrogate.
bool Utf16LeToUtf8(std::string_view bytes, std::string& out);

// The text of file bytes: UTF-8 as it stands, anything else as Latin-1; encoding tells which.
std::string DecodeFileText(std::string bytes, Encoding& encoding);
// The bytes to write for an editor's UTF-8 text; false when the encoding cannot hold it.
bool EncodeFileText(std::string_view utf8, Encoding encoding, std::string& out);

}  // namespace editortext
