/*
 * Chooses an editor's language kind and colouring from a file name's extension, and derives the
 * backup name and the save dialog's choices. Loading and saving each have their own table, tried
 * from top to bottom through ExtensionIs. They part ways on an unknown extension: loading gives
 * plain text, while saving keeps the colouring the editor already has. No state is kept, and the
 * disk is not touched.
 */
#include "host/editor/ScriptKind.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <initializer_list>

namespace {

bool ExtensionIs(const wxString& path, std::initializer_list<const char*> extensions) {
  // GetExt returns the extension without its dot, so the lists hold "js" and not ".js".
  const wxString extension = wxFileName(path).GetExt();
  for (const char* e : extensions)
    if (extension.CmpNoCase(e) == 0) return true;
  return false;
}

}  // namespace

EditorLanguage LanguageOfKind(int kind) {
  switch (kind) {
    case kScriptJavaScript:
      return EditorLanguage::JavaScript;
    case kScriptPython:
      return EditorLanguage::Python;
    case kScriptPlot:
      return EditorLanguage::Text;
    // The Zelt and C kinds land here, as does any number outside the enum.
    default:
      return EditorLanguage::CFamily;
  }
}

ScriptFileKind KindOfLoadedFile(const wxString& path) {
  if (ExtensionIs(path, {"zlt", "zlh"})) return {kScriptZelt, EditorLanguage::CFamily};
  if (ExtensionIs(path, {"c", "h", "cpp", "cxx", "cc", "hpp", "inc"}))
    return {kScriptC, EditorLanguage::CFamily};
  // Plot commands are coloured by the C lexer with their own keyword sets.
  if (ExtensionIs(path, {"plt"})) return {kScriptPlot, EditorLanguage::JavaScript};
  if (ExtensionIs(path, {"js"})) return {kScriptJavaScript, EditorLanguage::JavaScript};
  if (ExtensionIs(path, {"py"})) return {kScriptPython, EditorLanguage::Python};
  return {kScriptZelt, EditorLanguage::Text};
}

ScriptFileKind KindOfSavedFile(const wxString& path, EditorLanguage current) {
  if (ExtensionIs(path, {"zlt", "zlh"})) return {kScriptZelt, EditorLanguage::CFamily};
  if (ExtensionIs(path, {"c", "h", "inc"})) return {kScriptC, EditorLanguage::CFamily};
  if (ExtensionIs(path, {"plt"})) return {kScriptPlot, EditorLanguage::JavaScript};
  if (ExtensionIs(path, {"js"})) return {kScriptJavaScript, EditorLanguage::JavaScript};
  if (ExtensionIs(path, {"py"})) return {kScriptPython, EditorLanguage::Python};
  // Saving a Python-coloured text as notes.txt makes it Zelt by kind but leaves the Python
  // colouring.
  return {kScriptZelt, current};
}

wxString BackupFileName(const wxString& path) {
  const wxFileName name(path);
  // The extension becomes part of the name, so walk.zlt and walk.c in one folder keep separate
  // backups, walk_zlt.bak and walk_c.bak.
  return name.GetPathWithSep() + name.GetName() + "_" + name.GetExt() + ".bak";
}

wxString ScriptSaveWildcard(int kind) {
  switch (kind) {
    case kScriptC:
      return _("C script (*.c)|*.c|All files (*.*)|*.*");
    case kScriptJavaScript:
      return _("JavaScript (*.js)|*.js|All files (*.*)|*.*");
    default:
      return _("Zelt script (*.zlt)|*.zlt|All files (*.*)|*.*");
  }
}

wxString ScriptExtension(int kind) {
  switch (kind) {
    case kScriptC:
      return ".c";
    case kScriptJavaScript:
      return ".js";
    default:
      return ".zlt";
  }
}
