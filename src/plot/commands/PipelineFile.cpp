#include "plot/commands/PipelineFile.h"

#include <cstdlib>
#include <string>

#include "platform/FileHandle.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"

namespace {

// One line without its line end, its first limit bytes kept and the rest skipped. False at the
// end of the file when nothing was read.
bool ReadLine(FILE* file, std::string& line, size_t limit) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() < limit + 1) line.push_back(char(c));  // one more, for a closing CR
  }
  if (!line.empty() && line.back() == '\r' && (c == '\n' || c == EOF)) line.pop_back();
  if (line.size() > limit) line.resize(limit);
  return any;
}

// Cuts a UTF-8 text back to its last whole character.
void TrimPartialCharacter(std::string& text) {
  size_t end = text.size();
  size_t start = end;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return;
  const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
  const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (need > 1 && end - (start - 1) < need) text.resize(start - 1);
}

}  // namespace

bool WritePipelineFile(const wxString& path, const wxArrayString& entries) {
  platform::SafeFileWriter out;
  if (!out.Open(platform::FromWx(path))) return false;
  out.Printf("%zu\n", entries.size());
  for (const wxString& entry : entries) {
    const std::string text = platform::FromWx(entry);
    out.Write(text.data(), text.size());
    out.Write("\n", 1);
  }
  return out.Commit();
}

bool ReadPipelineFile(const wxString& path, wxArrayString& entries) {
  const platform::FileHandle file = platform::OpenFile(platform::FromWx(path).c_str(), "rb");
  if (!file) return false;
  wxArrayString read;
  std::string line;
  // The count: leading blanks, then digits; what follows on that line is skipped. A count too
  // large for a long reads as the largest, and the end of the file ends the list.
  long count = 0;
  if (ReadLine(file.get(), line, kPipelineEntryLength))
    count = std::strtol(line.c_str(), nullptr, 10);
  for (long k = 0; k < count && ReadLine(file.get(), line, kPipelineEntryLength); ++k) {
    if (line.size() == size_t(kPipelineEntryLength)) TrimPartialCharacter(line);
    read.Add(platform::ToWx(line));
  }
  if (std::ferror(file.get())) return false;
  entries = read;
  return true;
}
