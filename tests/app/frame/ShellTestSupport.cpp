/*
 * Reads files back as UTF-8 text and looks for messages at the end of captured log lines.
 */
#include "ShellTestSupport.h"

#include <wx/ffile.h>

#include <algorithm>

#include "AppTestSupport.h"

namespace apptest {

std::string ReadTextFile(const std::string& path) {
  wxFFile file(path, "rb");
  wxString text;
  if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) return "<missing>";
  return text.utf8_string();
}

bool Logged(size_t from, const std::string& message) {
  const auto& log = CapturedLog();
  // An index equal to the log's size gives false; a larger one is not allowed.
  return std::any_of(log.begin() + from, log.end(), [&](const std::string& line) {
    // Checked first, as the unsigned subtraction below would wrap for a shorter line.
    return line.size() >= message.size() &&
           line.compare(line.size() - message.size(), message.size(), message) == 0;
  });
}

}  // namespace apptest
