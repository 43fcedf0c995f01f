// What an editor's file is: its language kind (which interpreter it belongs to) and the colouring
// language of the editor, both from the file's name. Extensions are compared ignoring case.
#pragma once

#include <wx/string.h>

// Language kinds of an editor page.
enum ScriptKind : int {
  kScriptZelt = 0,
  kScriptC = 1,
  kScriptJavaScript = 2,
  kScriptPython = 3,
  kScriptPlot = 4,
};

// How an editor colours its text: C-family (the C lexer with the kind's keyword sets),
// JavaScript (the C lexer with JavaScript's words), Python, or plain text.
enum class EditorLanguage { Text, Python, CFamily, JavaScript };

struct ScriptFileKind {
  int kind;
  EditorLanguage language;
};

// The colouring language of a new editor of that kind.
EditorLanguage LanguageOfKind(int kind);
// Kind and language of a file being loaded.
ScriptFileKind KindOfLoadedFile(const wxString& path);
// Kind and language of a file being saved; language is `current` for an unknown extension.
ScriptFileKind KindOfSavedFile(const wxString& path, EditorLanguage current);
// The save dialog's choices for an editor of the kind: its own extension first.
wxString ScriptSaveWildcard(int kind);
// The extension a saved script of the kind gets: ".zlt", ".c" or ".js".
wxString ScriptExtension(int kind);
// The backup beside a file: /a/walk.zlt gives /a/walk_zlt.bak.
wxString BackupFileName(const wxString& path);
