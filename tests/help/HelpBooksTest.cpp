// The help books where the program looks for them (the folder "help" beside the program), the
// Zelt book packed as the help controller reads it, and every link and picture of every page of
// help/ leading to a file of the books (and to the anchor it names). The checks read whatever the
// books hold, so a page added later is checked as it lands.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kBooks[] = {"MOTION", "MODEL", "Zelt"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files of a folder and its sub-folders, relative to it, with '/' between folders.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  if (!fs::is_directory(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
  return files;
}

bool IsPage(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return ext == ".html" || ext == ".htm" || ext == ".hhc" || ext == ".hhk";
}

std::string Decoded(std::string url) {
  for (size_t at; (at = url.find("&amp;")) != std::string::npos;) url.replace(at, 5, "&");
  std::string out;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() && isxdigit(url[i + 1]) && isxdigit(url[i + 2])) {
      out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += url[i];
    }
  }
  return out;
}

struct Reference {
  std::string kind;  // "href", "src" or "Local" (a contents or index entry)
  std::string url;
};

std::vector<Reference> References(const std::string& page) {
  static const std::regex attribute(R"re(\b(href|src)\s*=\s*(?:"([^"]*)"|'([^']*)'))re",
                                    std::regex::icase);
  static const std::regex local(R"re(<param\s+name\s*=\s*"Local"\s+value\s*=\s*"([^"]*)")re",
                                std::regex::icase);
  std::vector<Reference> found;
  for (std::sregex_iterator it(page.begin(), page.end(), attribute), end; it != end; ++it) {
    std::string kind = (*it)[1].str();
    std::transform(kind.begin(), kind.end(), kind.begin(), ::tolower);
    found.push_back({kind, (*it)[2].matched ? (*it)[2].str() : (*it)[3].str()});
  }
  for (std::sregex_iterator it(page.begin(), page.end(), local), end; it != end; ++it)
    found.push_back({"Local", (*it)[1].str()});
  return found;
}

std::set<std::string> Anchors(const std::string& page) {
  static const std::regex anchor(R"re(\b(?:id|name)\s*=\s*"([^"]*)")re", std::regex::icase);
  std::set<std::string> names;
  for (std::sregex_iterator it(page.begin(), page.end(), anchor), end; it != end; ++it)
    names.insert((*it)[1].str());
  return names;
}

// One line for every link or picture of the pages under root that leads nowhere: a file missing,
// outside root, an anchor its page lacks, or a picture in a form the help window cannot show.
std::vector<std::string> BrokenReferences(const fs::path& root) {
  static const std::regex web(R"(^(https?|ftp|mailto):)", std::regex::icase);
  static const std::regex picture(R"(\.(png|jpe?g|gif)$)", std::regex::icase);
  const fs::path top = fs::weakly_canonical(root);
  std::map<fs::path, std::set<std::string>> anchors;
  std::vector<std::string> broken;
  for (const std::string& name : FilesUnder(root)) {
    const fs::path file = root / name;
    if (!IsPage(file)) continue;
    for (const Reference& ref : References(ReadFile(file))) {
      const std::string where = name + ": " + ref.kind + "=\"" + ref.url + "\"";
      if (ref.url.empty()) {
        broken.push_back(where + " is empty");
        continue;
      }
      if (std::regex_search(ref.url, web)) continue;
      const std::string url = Decoded(ref.url);
      const size_t hash = url.find('#');
      const std::string target = url.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : url.substr(hash + 1);
      const fs::path path =
          target.empty() ? file : fs::weakly_canonical(file.parent_path() / target);
      const std::string relative = fs::relative(path, top).generic_string();
      if (relative.empty() || relative.rfind("..", 0) == 0) {
        broken.push_back(where + " leads out of the books");
      } else if (!fs::is_regular_file(path)) {
        broken.push_back(where + " names a missing file");
      } else if (ref.kind == "src" && !std::regex_search(target, picture)) {
        broken.push_back(where + " is not a PNG, JPEG or GIF picture");
      } else if (!anchor.empty()) {
        auto known = anchors.find(path);
        if (known == anchors.end()) known = anchors.emplace(path, Anchors(ReadFile(path))).first;
        if (!known->second.count(anchor)) broken.push_back(where + " names a missing anchor");
      }
    }
  }
  return broken;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class HelpBooks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wxInitializer_ = std::make_unique<wxInitializer>(); }
  static void TearDownTestSuite() { wxInitializer_.reset(); }
  static inline std::unique_ptr<wxInitializer> wxInitializer_;

  const fs::path source = VARODYN_HELP_SOURCE;
  const fs::path installed = VARODYN_HELP_INSTALLED;
};

// Each book's index page is where the program builds its path, and every file of the sources is
// there as it stands in the repository.
TEST_F(HelpBooks, AreInstalledBesideTheProgram) {
  for (const char* book : kBooks) {
    SCOPED_TRACE(book);
    EXPECT_TRUE(fs::is_regular_file(installed / book / "index.html"));
    const std::set<std::string> files = FilesUnder(source / book);
    EXPECT_FALSE(files.empty());
    for (const std::string& name : files) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(fs::is_regular_file(installed / book / name));
      EXPECT_TRUE(ReadFile(installed / book / name) == ReadFile(source / book / name))
          << "the copy beside the program differs from help/: build the tree again";
    }
  }
}

// "Zelt.htb" is a zip of the Zelt project with its files at the top: exactly the files of the
// book, unchanged, the project file among them.
TEST_F(HelpBooks, ZeltIsPackedForTheEditorsContextHelp) {
  const fs::path htb = installed / "Zelt.htb";
  ASSERT_TRUE(fs::is_regular_file(htb));
  wxFFileInputStream file(htb.string());
  ASSERT_TRUE(file.IsOk());
  wxZipInputStream zip(file);
  std::set<std::string> names;
  while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
    const std::string name = entry->GetName(wxPATH_UNIX).utf8_string();
    if (entry->IsDir()) continue;
    names.insert(name);
    std::string bytes(entry->GetSize(), '\0');
    zip.Read(bytes.data(), bytes.size());
    EXPECT_TRUE(bytes == ReadFile(source / "Zelt" / name)) << name;
  }
  EXPECT_EQ(names, FilesUnder(source / "Zelt"));
  EXPECT_TRUE(names.count("Zelt.hhp"));
}

// The project names its contents and index files and the pages it holds; all of them exist.
TEST_F(HelpBooks, ZeltProjectNamesItsOwnFiles) {
  std::istringstream project(ReadFile(source / "Zelt" / "Zelt.hhp"));
  std::string line;
  bool inFiles = false;
  while (std::getline(project, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line[0] == '[') {
      inFiles = line == "[FILES]";
      continue;
    }
    std::string name;
    if (inFiles) {
      name = line;
    } else if (line.rfind("Contents file=", 0) == 0 || line.rfind("Index file=", 0) == 0 ||
               line.rfind("Default topic=", 0) == 0) {
      name = line.substr(line.find('=') + 1);
    }
    if (!name.empty()) {
      EXPECT_TRUE(fs::is_regular_file(source / "Zelt" / name)) << name;
    }
  }
}

// A page's title names its tab in the window: every page of a book begins it with the book's
// title (the title of its index page), so that pages of two books open side by side can be
// told apart.
TEST_F(HelpBooks, EveryPageCarriesItsBooksTitle) {
  static const std::regex title(R"re(<title>([^<]*)</title>)re", std::regex::icase);
  auto titleOf = [](const fs::path& page) {
    std::smatch found;
    const std::string text = ReadFile(page);
    return std::regex_search(text, found, title) ? found[1].str() : std::string();
  };
  for (const char* book : kBooks) {
    const std::string bookTitle = titleOf(source / book / "index.html");
    EXPECT_FALSE(bookTitle.empty()) << book;
    for (const std::string& name : FilesUnder(source / book)) {
      if (fs::path(name).extension() != ".html" || name == "index.html") continue;
      const std::string pageTitle = titleOf(source / book / name);
      EXPECT_EQ(pageTitle.rfind(bookTitle + ": ", 0), 0u) << book << "/" << name << ": " << pageTitle;
      EXPECT_GT(pageTitle.size(), bookTitle.size() + 2) << book << "/" << name;
    }
  }
}

// The width of a PNG picture from its header; 0 when the file is no PNG.
unsigned PngWidth(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return 0;
  unsigned width = 0;
  for (int i = 16; i < 20; ++i) width = width << 8 | static_cast<unsigned char>(bytes[i]);
  return width;
}

// In a window 1024 pixels wide the page beside the panes is about 390 pixels wide: a picture is
// shown at the page's width (a width in percent) or is narrow enough as it stands, so that no
// picture is cut at the page's right edge.
TEST_F(HelpBooks, EveryPictureFitsThePageOfANarrowWindow) {
  constexpr unsigned kNarrowPage = 360;
  static const std::regex image(R"re(<img\b[^>]*>)re", std::regex::icase);
  static const std::regex src(R"re(\bsrc\s*=\s*"([^"]*)")re", std::regex::icase);
  static const std::regex width(R"re(\bwidth\s*=\s*"([0-9]+)(%?)")re", std::regex::icase);
  for (const char* book : kBooks) {
    for (const std::string& name : FilesUnder(source / book)) {
      if (!IsPage(name)) continue;
      const std::string page = ReadFile(source / book / name);
      for (std::sregex_iterator it(page.begin(), page.end(), image), end; it != end; ++it) {
        const std::string tag = it->str();
        std::smatch found;
        if (!std::regex_search(tag, found, src)) continue;
        const fs::path picture = (source / book / name).parent_path() / found[1].str();
        SCOPED_TRACE(std::string(book) + "/" + name + ": " + found[1].str());
        if (std::regex_search(tag, found, width)) {
          if (found[2].matched && found[2].length() > 0) {
            EXPECT_LE(std::stoi(found[1].str()), 100);
          } else {
            EXPECT_LE(static_cast<unsigned>(std::stoul(found[1].str())), kNarrowPage);
          }
          continue;
        }
        EXPECT_LE(PngWidth(picture), kNarrowPage) << "give it width=\"100%\"";
      }
    }
  }
}

TEST_F(HelpBooks, EveryLinkAndPictureResolves) {
  EXPECT_EQ(Lines(BrokenReferences(source)), "");
}

// The check itself: a small book with one of each fault, and the links it must let pass.
TEST_F(HelpBooks, TheLinkCheckFindsEachKindOfFault) {
  char templ[] = "/tmp/varodyn-help-XXXXXX";
  ASSERT_TRUE(mkdtemp(templ));
  const fs::path root = fs::path(templ) / "help";
  fs::create_directories(root / "A" / "images");
  std::ofstream(root / "A" / "images" / "view.png") << "png";
  std::ofstream(root / "A" / "images" / "view.svg") << "svg";
  std::ofstream(root / "B.html") << "<h2 id=\"keys\">Keys</h2>";
  std::ofstream(root / "A" / "index.html")
      << "<a href=\"../B.html#keys\">ok</a> <a href='#top'>ok</a> <a name=\"top\"></a>"
         "<img src=\"images/view.png\"> <a href=\"https://example.org/x\">web</a>\n"
         "<a href=\"../B.html#mouse\">1</a> <a href=\"missing.html\">2</a>"
         "<IMG SRC=\"images/view.svg\"> <a href=\"../../outside.html\">3</a>"
         "<param name=\"Local\" value=\"gone.html\">";
  const std::vector<std::string> broken = BrokenReferences(root);
  fs::remove_all(templ);
  EXPECT_EQ(Lines(broken),
            "A/index.html: href=\"../B.html#mouse\" names a missing anchor\n"
            "A/index.html: href=\"missing.html\" names a missing file\n"
            "A/index.html: src=\"images/view.svg\" is not a PNG, JPEG or GIF picture\n"
            "A/index.html: href=\"../../outside.html\" leads out of the books\n"
            "A/index.html: Local=\"gone.html\" names a missing file\n");
}

}  // namespace
