#include "script/files/ZeltBundle.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <vector>

#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "script/files/ScriptFileNames.h"
#include "script/files/SourceLines.h"
#include "script/files/ZeltPaths.h"

namespace {

const char kSeparatorLine[] = "// ------------------------------------------------";

void LogFileError(const char* what, const std::string& name) {
  // The message is logged as plain text: a '%' in a file name is never read as a format.
  wxLogError("%s", wxGetTranslation(what) + platform::ToWx(name));
}

// Appends the bundle of file to out. Fails (after logging) when the file or one it includes is
// missing or unreadable; a failed include is marked in the output at the place it stopped.
bool WriteFile(const std::string& file, std::string& out) {
  if (!platform::FileExists(file)) {
    LogFileError("Unable to find ", file);
    return false;
  }
  std::vector<std::string> lines;
  if (!ReadSourceLines(file, lines)) {
    LogFileError("Unable to open ", file);
    return false;
  }
  for (const std::string& line : lines) {
    std::string included;
    if (!ParseIncludeLine(line, included)) {
      out += line;
      out += '\n';
      continue;
    }
    if (included.empty() || IsIncludeInList(included.c_str())) continue;
    AddIncludeInList(included.c_str());
    out += std::string(kSeparatorLine) + "\n//  Start of : " + line + "\n" + kSeparatorLine + "\n";
    if (!WriteFile(included, out)) {
      out += "// error on : " + included + "\n";
      return false;
    }
    out += std::string(kSeparatorLine) + "\n//  End of : " + line + "\n" + kSeparatorLine + "\n";
  }
  return true;
}

bool WriteText(const std::string& target, const std::string& text) {
  platform::SafeFileWriter writer;
  return writer.Open(target) && writer.Write(text.data(), text.size()) && writer.Commit();
}

}  // namespace

std::string FindIncludeInPaths(const std::string& name) {
  const wxArrayString paths = GetZeltIncludePaths();
  std::string candidate;
  for (const wxString& path : paths) {
    candidate = JoinFolder(platform::FromWx(path), name);
    if (platform::FileExists(candidate)) return candidate;
  }
  return candidate;
}

bool ParseIncludeLine(const std::string& line, std::string& resolved) {
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t p = 0;
  while (p < line.size() && isBlank(line[p])) ++p;
  size_t wordEnd = p;
  while (wordEnd < line.size() && !isBlank(line[wordEnd])) ++wordEnd;
  if (!platform::EqualNoCase(line.substr(p, wordEnd - p), "#include")) return false;

  resolved.clear();
  // The name starts right after the one blank that ends the word; it is delimited by double
  // quotes, or by single quotes when the rest of the line has no double quote.
  const std::string rest = wordEnd < line.size() ? line.substr(wordEnd + 1) : std::string();
  const char quote = rest.find('"') != std::string::npos ? '"' : '\'';
  size_t start = 0;
  while (start < rest.size() && rest[start] == quote) ++start;
  size_t end = rest.find(quote, start);
  if (end == std::string::npos) end = rest.size();
  const std::string name = LocalFileName(rest.substr(start, end - start));

  if (platform::FileExists(name))
    resolved = name;
  else
    resolved = FindIncludeInPaths(name);
  return true;
}

bool MakeFull(const wxString& source, const wxString& target) {
  const std::string sourceName = platform::FromWx(source);
  const std::string targetName = platform::FromWx(target);
  const bool targetExisted = wxFileName::Exists(target);

  InitIncludeList();
  std::string bundle;
  bool ok = WriteFile(sourceName, bundle);
  if (ok && !WriteText(targetName, bundle)) {
    LogFileError("Unable to open ", targetName);
    ok = false;
  } else if (!ok && !targetExisted) {
    WriteText(targetName, bundle);
  }
  if (!ok) LogFileError("Error compiling : ", sourceName);
  CloseIncludeList();
  return ok;
}
