/*
 * Loads the file into one string, then cuts it at line feeds in a single pass.
 */
#include "script/files/SourceLines.h"

#include "platform/SafeFile.h"

bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  if (!platform::ReadWholeFile(path, text)) return false;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.emplace_back(text, start);
      return true;
    }
    size_t length = end - start;
    // The length test comes first so that an empty line never looks at the byte before its start.
    if (length > 0 && text[end - 1] == '\r') --length;
    lines.emplace_back(text, start, length);
    start = end + 1;
  }
}
