// Splitting a text at a separator character, empty pieces skipped ("a,,b," gives a and b), as
// list texts in side files are read.
#pragma once
#include <string>
#include <vector>

namespace platform {

std::vector<std::string> SplitNonEmpty(const std::string& text, char separator);

}  // namespace platform
