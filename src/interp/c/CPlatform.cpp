/*
 * Finds a script's source on disk and loads its text for the compiler. The two folder lists are
 * shared state that ResolveCSourceName reads at each call, while ResolveCIncludePath searches just
 * the list it is given. Resolving can end with a name that matches no file, so ReadCSourceFile
 * tests the path again and reports the failure.
 */
#include "interp/c/CPlatform.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "interp/c/CConsole.h"

namespace {

std::vector<std::string> g_libFolders;
std::vector<std::string> g_includeFolders;

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string BareName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void ConsoleLine(const char* what, const std::string& path) {
  PutConsoleText(what);
  PutConsoleBytes(path.data(), path.size());
  PutConsoleChar('\n');
}

}  // namespace

void SetCLibPaths(const std::vector<std::string>& folders) { g_libFolders = folders; }
void SetCIncludePaths(const std::vector<std::string>& folders) { g_includeFolders = folders; }
const std::vector<std::string>& GetCLibPaths() { return g_libFolders; }
const std::vector<std::string>& GetCIncludePaths() { return g_includeFolders; }

std::string ResolveCIncludePath(const std::string& name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    // "lib" and "lib/" both give "lib/a.h"; an empty folder adds no slash, which would turn the
    // name into a path from the root.
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    if (FileExists(path)) return path;
  }
  return name;
}

std::string ResolveCSourceName(const std::string& name) {
  std::string path = name;
  // A failed search leaves the bare name in path, so the next test also tries that name in the
  // working folder before the include folders. With both lists empty the name keeps its folder
  // part.
  if (!FileExists(path) && !g_libFolders.empty()) path = ResolveCIncludePath(BareName(name), g_libFolders);
  if (!FileExists(path) && !g_includeFolders.empty())
    path = ResolveCIncludePath(BareName(name), g_includeFolders);
  return path;
}

bool ReadCSourceFile(const std::string& path, std::string* text, std::string* message) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
    *message = "<stat> can't read file " + path + "\n";
    return false;
  }
  try {
    text->assign(size_t(st.st_size), '\0');
  } catch (const std::bad_alloc&) {
    ConsoleLine("<txt> out of memory ", path);
    *message = "<read> out of memory\n";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) {
    ConsoleLine("<in> can't read file ", path);
    *message = "can't read file " + path + "\n";
    return false;
  }
  // An empty file skips the read and is then refused like one that cannot be read.
  const size_t got = text->empty() ? 0 : std::fread(&(*text)[0], 1, text->size(), file);
  std::fclose(file);
  if (got == 0) {
    ConsoleLine("<byte> can't read file ", path);
    *message = "can't read file " + path + "\n";
    return false;
  }
  // The read can give fewer bytes than stat promised; the unused tail is still NULs and would fail
  // the test below.
  text->resize(got);
  if (text->find('\0') != std::string::npos) {  // the compiler would stop there without a word
    *message = "not a text file: " + path + "\n";
    return false;
  }
  if (text->compare(0, 2, "#!") == 0) {
    for (char& c : *text) {
      if (c == '\n' || c == '\r') break;
      c = ' ';
    }
  }
  return true;
}
