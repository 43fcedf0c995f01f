// The error store. The interpreter keeps a thrown Error's trace as text in its "stackTrace"
// property, one "\n\tat name (file:line)" line per level, the top level without name and
// parentheses and native levels without a line; the store reads its entries from there.
#include "interp/js/JSErrors.h"

#include <cstdlib>
#include <cstring>

namespace {

// Shared by the whole process and kept until ResetJSErrors. The message is stored apart from the
// entries because it stands in for them when a run left no trace.
std::vector<JSErrorEntry> g_entries;
std::string g_lastMessage;

// Null becomes an empty text, so callers may pass missing names.
std::string Bounded(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > kJSErrorTextMax) s.resize(kJSErrorTextMax);
  return s;
}

// One trace level: "name (file:line)" or "file:line"; false for levels without a line.
bool ParseLevel(const std::string& level, std::string& function, std::string& file, int& line) {
  std::string place = level;
  function.clear();
  // For "run (a.js:12)", 13 characters long, open is 3: the function is "run", and the place is
  // the 13 - 3 - 3 = 7 characters from position 5, "a.js:12".
  const size_t open = level.find(" (");
  if (!level.empty() && level.back() == ')' && open != std::string::npos) {
    function = level.substr(0, open);
    place = level.substr(open + 2, level.size() - open - 3);
  }
  // The last colon is the one before the line number, so a file name with colons of its own stays
  // whole.
  const size_t colon = place.rfind(':');
  if (colon == std::string::npos || colon + 1 >= place.size()) return false;
  char* end = nullptr;
  const long n = std::strtol(place.c_str() + colon + 1, &end, 10);
  // Everything after the colon must be a number from 1 to the int maximum. A level without one is
  // refused, and then file and line stay untouched.
  if (*end != '\0' || n <= 0 || n > 0x7fffffff) return false;
  file = place.substr(0, colon);
  line = static_cast<int>(n);
  return true;
}

}  // namespace

void ResetJSErrors() {
  g_entries.clear();
  g_lastMessage.clear();
}

void AddJSError(const char* message, const char* file, const char* function, int line) {
  // When the store is full, new entries are dropped, so of a very deep trace the innermost 128
  // levels remain.
  if (static_cast<int>(g_entries.size()) >= kJSErrorCapacity) return;
  g_entries.push_back({Bounded(message), Bounded(function), Bounded(file), line});
}

const std::vector<JSErrorEntry>& GetJSErrorList() { return g_entries; }
const std::string& GetJSLastErrorMessage() { return g_lastMessage; }
void SetJSLastErrorMessage(const char* message) { g_lastMessage = Bounded(message); }

// Adds to what is stored: earlier entries stay unless ResetJSErrors ran first, while the last
// message is replaced.
void CaptureJSError(const char* text, const char* traceText) {
  const std::string message = Bounded(text);
  SetJSLastErrorMessage(message.c_str());
  const std::string trace = traceText ? traceText : "";
  size_t pos = 0;
  static const char kLevel[] = "\n\tat ";
  while ((pos = trace.find(kLevel, pos)) != std::string::npos) {
    // Skips the 5 characters of the marker. The newline that ends this level is left in place,
    // because it begins the marker of the next one.
    pos += sizeof kLevel - 1;
    const size_t next = trace.find('\n', pos);
    std::string function, file;
    int line = 0;
    // For the last level next is npos, and substr cuts the huge length to the end of the text.
    if (ParseLevel(trace.substr(pos, next - pos), function, file, line))
      AddJSError(message.c_str(), file.c_str(), function.c_str(), line);
  }
}

int GetJSErrorCount() {
  if (!g_entries.empty()) return static_cast<int>(g_entries.size());
  // A message without entries counts as one error, which GetJSError then serves as index 0.
  return g_lastMessage.empty() ? 0 : 1;
}

bool GetJSError(int index, std::string& message, std::string& file, std::string& function,
                int* line) {
  // Cleared first, so that a false return leaves no old values behind.
  message.clear();
  file.clear();
  function.clear();
  if (line) *line = 0;
  if (index >= 0 && index < static_cast<int>(g_entries.size())) {
    const JSErrorEntry& e = g_entries[index];
    message = e.message;
    file = e.file;
    function = e.function;
    if (line) *line = e.line;
    return true;
  }
  if (index != 0 || g_lastMessage.empty()) return false;
  // The interpreter's syntax errors read "file:line: text".
  const std::string& text = g_lastMessage;
  const size_t first = text.find(':');
  file = text.substr(0, first);
  if (first == std::string::npos) return true;
  const std::string rest = text.substr(first + 1);
  const size_t second = rest.find(':');
  const std::string number = rest.substr(0, second);
  char* end = nullptr;
  const long n = std::strtol(number.c_str(), &end, 10);
  // The line is set only when the whole part between the colons is a number; otherwise it stays 0.
  if (!number.empty() && *end == '\0' && line) *line = static_cast<int>(n);
  if (second == std::string::npos) return true;
  const std::string tail = rest.substr(second + 1);
  message = tail.substr(0, tail.find(':'));
  return true;
}
