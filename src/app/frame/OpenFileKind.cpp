/*
 * Finds how a file is opened by comparing the extension of its path with a fixed table, where the
 * first matching row wins.
 */
#include "app/frame/OpenFileKind.h"

#include <wx/filename.h>

namespace {

struct KindEntry {
  const char* extension;
  OpenFileKind kind;
};

const KindEntry kKinds[] = {
    {"zlt", {OpenTarget::Editor, 0, nullptr, false}},
    {"zlh", {OpenTarget::Editor, 0, nullptr, false}},
    {"c", {OpenTarget::Editor, 1, "C Script", true}},
    {"h", {OpenTarget::Editor, 1, nullptr, false}},
    {"js", {OpenTarget::Editor, 2, "JavaScript", false}},
    {"zlc", {OpenTarget::Run, -1, nullptr, false}},
    {"html", {OpenTarget::Html, -1, nullptr, false}},
    {"htm", {OpenTarget::Html, -1, nullptr, false}},
};

}  // namespace

OpenFileKind OpenFileKindOf(const wxString& path) {
  const wxString extension = wxFileName(path).GetExt();
  for (const KindEntry& entry : kKinds)
    if (extension.CmpNoCase(entry.extension) == 0) return entry.kind;
  // An extension without a row, or no extension, gets the defaults: a canvas, language -1, no side
  // page, no project.
  return OpenFileKind{};
}
