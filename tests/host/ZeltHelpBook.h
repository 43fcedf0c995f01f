// What the tests of the Zelt help book share: the book's pages as the repository holds them,
// the entry anchors of a page in their order, and the targets that the book's index lists.
#pragma once

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zelt_help {

// help/Zelt of the source tree, from a test folder two levels below its root.
inline std::string BookFolder(const std::string& testSourceDir) {
  return testSourceDir + "/../../help/Zelt/";
}

inline std::string ReadPage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names of the entries of a page, in order: each entry is a heading that starts with its
// anchor, <h3><a name="..."></a>.
inline std::vector<std::string> EntryAnchors(const std::string& page) {
  static const std::regex entry(R"re(<h3><a name="([^"]+)"></a>)re");
  std::vector<std::string> names;
  for (std::sregex_iterator i(page.begin(), page.end(), entry), end; i != end; ++i)
    names.push_back((*i)[1]);
  return names;
}

// Every "page#anchor" that the index file lists.
inline std::set<std::string> IndexTargets(const std::string& hhk) {
  static const std::regex local(R"re(<param name="Local" value="([^"]+)">)re");
  std::set<std::string> targets;
  for (std::sregex_iterator i(hhk.begin(), hhk.end(), local), end; i != end; ++i)
    targets.insert((*i)[1]);
  return targets;
}

}  // namespace zelt_help
