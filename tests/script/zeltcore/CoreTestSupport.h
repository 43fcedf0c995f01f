// Shared by the tests of the shared engine: the test extensions' report list and where they are.
#pragma once

#include <string>
#include <vector>

// What the test extensions reported, "library:what", in order.
std::vector<std::string>& ExtensionEvents();

inline std::string TestExtension(const char* name) {
  return std::string(ZELT_TEST_EXTENSIONS) + "/" + name + ".so";
}
