/*
 * Scans from separator to separator, keeping the pieces in order.
 */
#include "platform/SplitText.h"

namespace platform {

std::vector<std::string> SplitNonEmpty(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    // The last piece runs to the text's end; start then passes size() and the loop stops.
    if (end == std::string::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace platform
