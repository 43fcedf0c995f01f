// The acquisition settings (".stp") saved beside CODA motion files: the marker range taken.
#include <climits>
#include <string>
#include <vector>

#include "C3DFile/formats/CodaMdfFile.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SplitText.h"

namespace {

// Finds a settings file in the motion file's folder, cuts its text into lines and takes the range
// from the line right after an "[Acquisition]" header. The outputs are zeroed first and set only
// from a range that parsed completely.
constexpr size_t kMaxSettingsLine = 511;  // a longer line ends the reading

bool ParseInt(const std::string& text, int* out) {
  long long value = 0;
  if (!platform::ParseInteger(text.c_str(), value) || value < INT_MIN || value > INT_MAX)
    return false;
  *out = int(value);
  return true;
}

// "Markers=a-b" gives a and b.
bool ParseMarkerRange(const std::string& line, int* first, int* last) {
  // "Markers=3-12" splits at '=' and then at '-', giving 3 and 12. The key must match exactly,
  // including case.
  const std::vector<std::string> sides = platform::SplitNonEmpty(line, '=');
  if (sides.size() < 2 || sides[0] != "Markers") return false;
  const std::vector<std::string> ends = platform::SplitNonEmpty(sides[1], '-');
  return ends.size() >= 2 && ParseInt(ends[0], first) && ParseInt(ends[1], last);
}

}  // namespace

bool ReadAcquisitionRange(CodaMdfFile& file, int* first, int* last) {
  *first = *last = 0;
  // Looked up by path: the working directory stays what it is.
  const std::string settings =
      platform::FindFirstMatching(platform::SplitPath(file.path).folder, "*.stp");
  std::string text;
  if (settings.empty() || !platform::ReadWholeFile(settings, text)) return false;

  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines collected before the long one are still searched.
    if (line.size() > kMaxSettingsLine) break;
    lines.push_back(line);
    start = end + 1;
  }

  bool found = false;
  // The bound guarantees that a header has a line after it.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != "[Acquisition]") continue;
    int a = 0;
    int b = 0;
    // Parsed into locals because a failure at the second number may leave the first already
    // written.
    if (ParseMarkerRange(lines[++i], &a, &b)) {
      *first = a;
      *last = b;
      found = true;
    }
  }
  return found;
}
