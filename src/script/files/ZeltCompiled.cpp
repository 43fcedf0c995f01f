/*
 * Turns a source text into scrambled records and back. Crypte builds the complete output in
 * memory, and UnCrypte decodes the complete body through DecodeLines, before either writes a byte;
 * Commit is the last step of both. The two must agree on the layout: the mark, the check value at
 * offset 2 and the records from offset 6.
 */
#include "script/files/ZeltCompiled.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/FileHandle.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/files/SourceLines.h"

namespace {

using platform::ByteOrder;

// Stands where a length would; DecodeLines must test for it before refusing negative lengths.
const int32_t kTerminator = -1;

// Reads the records of a compiled file body, stopping at the terminator. False when the data
// ends before the terminator or a length is negative or larger than what is left: nothing is
// allocated from an untrusted length before it is known to fit in the file.
bool DecodeLines(const std::string& data, size_t pos, std::string& text) {
  for (;;) {
    // pos never passes data.size(), so this unsigned subtraction cannot wrap; the caller ensures
    // it for the starting value.
    if (data.size() - pos < 4) return false;
    const int32_t n = platform::LoadI32(&data[pos], ByteOrder::Little);
    pos += 4;
    if (n == kTerminator) return true;
    // Multiplying in 64 bits keeps a huge n from overflowing and slipping past the test.
    if (n < 0 || static_cast<uint64_t>(n) * 4 > data.size() - pos) return false;
    // A record for "AB" holds n = 2 and the codes 67 and 68; subtracting 2 gives back 65 and 66.
    for (int32_t i = 0; i < n; ++i, pos += 4)
      text += static_cast<char>(platform::LoadI32(&data[pos], ByteOrder::Little) - n);
    text += '\n';
  }
}

}  // namespace

bool Crypte(const wxString& source, const wxString& target, int32_t check) {
  std::vector<std::string> lines;
  platform::SafeFileWriter writer;
  if (!ReadSourceLines(platform::FromWx(source), lines) || !writer.Open(platform::FromWx(target))) {
    wxLogError("%s", wxGetTranslation("Error creating tmp file"));
    return false;
  }
  std::string out = "MZ";
  platform::AppendI32(out, check, ByteOrder::Little);
  for (const std::string& line : lines) {
    const int32_t n = static_cast<int32_t>(line.size());
    platform::AppendI32(out, n, ByteOrder::Little);
    for (char c : line)
      platform::AppendI32(out, static_cast<int32_t>(static_cast<signed char>(c)) + n,
                          ByteOrder::Little);
  }
  platform::AppendI32(out, kTerminator, ByteOrder::Little);
  if (!writer.Write(out.data(), out.size()) || !writer.Commit()) {
    wxLogError("%s", wxGetTranslation("Error creating tmp file"));
    return false;
  }
  return true;
}

int UnCrypte(const wxString& compiled, const wxString& target, int32_t expected, bool checkValue) {
  std::string data;
  const bool readable = platform::ReadWholeFile(platform::FromWx(compiled), data);
  platform::SafeFileWriter writer;
  const bool writable = writer.Open(platform::FromWx(target));
  // Both files are tried before either result is reported, so an unreadable compiled file takes
  // precedence over an unwritable target.
  if (!readable) return kUnCrypteNoCompiled;
  if (!writable) return kUnCrypteNoTarget;

  // Six bytes cover the mark and the check value, which keeps the load at offset 2 and the start
  // of decoding at 6 inside data.
  if (data.size() < 6 || data.compare(0, 2, "MZ") != 0) return kUnCrypteRefused;
  if (checkValue && platform::LoadI32(&data[2], ByteOrder::Little) != expected)
    return kUnCrypteRefused;
  std::string text;
  if (!DecodeLines(data, 6, text)) return kUnCrypteRefused;
  if (!writer.Write(text.data(), text.size()) || !writer.Commit()) return kUnCrypteNoTarget;
  return kUnCrypteOk;
}

bool IsZeltExe(const wxString& file) {
  // The name is tested first, so files with another extension are never opened.
  if (!platform::EqualNoCase(platform::FromWx(wxFileName(file).GetExt()), "zlc")) return false;
  const platform::FileHandle f = platform::OpenFile(platform::FromWx(file).c_str(), "rb");
  if (!f) return false;
  char magic[2];
  return fread(magic, 1, 2, f.get()) == 2 && magic[0] == 'M' && magic[1] == 'Z';
}
