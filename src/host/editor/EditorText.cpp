/*
 * Converts text between UTF-8, Latin-1 and UTF-16. One strict decoder of single sequences serves
 * both the UTF-8 check and the way to Latin-1, and one encoder builds the UTF-8 for the other two
 * directions. Reading a file runs the check first and falls back to Latin-1, which cannot fail;
 * writing goes back through the encoding found then, and can fail.
 */
#include "host/editor/EditorText.h"

#include <cstdint>

namespace editortext {

namespace {

// Length of the UTF-8 sequence at bytes[i] and its code point; 0 when it is malformed.
size_t Sequence(std::string_view bytes, size_t i, uint32_t& code) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  size_t length;
  uint32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; the test also keeps the loop below
  // inside bytes.
  if (i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. E2 82 AC gives 2, then
  // 0x82, then 0x20AC, which passes.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Expects a valid code point, since nothing here refuses surrogates or values past 0x10FFFF. For
// example 0xE9 is written as C3 A9.
void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  uint32_t code;
  for (size_t i = 0; i < bytes.size();) {
    // Plain ASCII runs are most of any script: skip them without decoding.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Sequence(bytes, i, code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  // Bytes from 0x80 up grow to two; the extra eighth only saves reallocations, and the string
  // still grows beyond it.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) AppendUtf8(static_cast<unsigned char>(c), out);
  return out;
}

bool Utf8ToLatin1(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  uint32_t code;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Sequence(utf8, i, code);
    if (length == 0 || code > 0xFF) return false;
    out += static_cast<char>(code);
    i += length;
  }
  return true;
}

bool Utf16LeToUtf8(std::string_view bytes, std::string& out) {
  out.clear();
  if (bytes.size() % 2 != 0) return false;
  out.reserve(bytes.size());
  const auto unit = [&](size_t k) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[k + 1])) << 8;
  };
  for (size_t i = 0; i < bytes.size(); i += 2) {
    uint32_t code = unit(i);
    // A low half may only follow a high one, and the pair step below consumes it there.
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return false;
      const uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(code, out);
  }
  return true;
}

std::string DecodeFileText(std::string bytes, Encoding& encoding) {
  // Empty and pure ASCII input count as UTF-8.
  if (IsUtf8(bytes)) {
    encoding = Encoding::Utf8;
    return bytes;
  }
  encoding = Encoding::Latin1;
  return Latin1ToUtf8(bytes);
}

bool EncodeFileText(std::string_view utf8, Encoding encoding, std::string& out) {
  if (encoding == Encoding::Latin1) return Utf8ToLatin1(utf8, out);
  out.assign(utf8);
  return true;
}

}  // namespace editortext
