// Loading and saving: kinds from the name, encodings kept, the size limit, UTF-16 files, the
// backup copy and the errors.
#include <sys/stat.h>

#include <algorithm>

#include "EditorTestSupport.h"
#include "FileSizeLimit.h"

namespace editortest {
namespace {

TEST_F(EditorTest, KindAndColouringFollowTheLoadedFilesName) {
  const struct {
    const char* name;
    int kind;
    EditorLanguage language;
    const char* keyword;  // coloured as a keyword; null: plain text
  } cases[] = {
      {"walk.ZLT", kScriptZelt, EditorLanguage::CFamily, "procedure"},
      {"lib.zlh", kScriptZelt, EditorLanguage::CFamily, "procedure"},
      {"calc.c", kScriptC, EditorLanguage::CFamily, "int"},
      {"calc.H", kScriptC, EditorLanguage::CFamily, "int"},
      {"run.js", kScriptJavaScript, EditorLanguage::JavaScript, "function"},
      {"tool.py", kScriptPython, EditorLanguage::Python, "def"},
      {"graph.plt", kScriptPlot, EditorLanguage::JavaScript, "plot"},
      {"notes.txt", kScriptZelt, EditorLanguage::Text, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wxSTEditorSafe* e = NewEditor(kScriptC);
    const wxString path = Write(c.name, "procedure int function def plot\n");
    ASSERT_TRUE(e->LoadFile(path, wxString()));
    EXPECT_EQ(e->GetLanguage(), c.kind);
    EXPECT_EQ(e->GetEditorLanguage(), c.language);
    EXPECT_EQ(e->GetFileName(), path);
    EXPECT_FALSE(e->IsModified());
    EXPECT_FALSE(e->CanUndo());
    if (c.keyword) {
      const int at = e->FindText(0, e->GetLength(), c.keyword, wxSTC_FIND_WHOLEWORD);
      EXPECT_EQ(e->GetStyleAt(at), c.language == EditorLanguage::Python ? wxSTC_P_WORD
                                                                        : wxSTC_C_WORD);
    } else {
      for (int i = 0; i < e->GetLength(); ++i) ASSERT_EQ(e->GetStyleAt(i), 0) << i;
    }
  }
}

// A Latin-1 script is shown as its characters and written back byte for byte; the backup holds
// what the file held before, replacing an older one.
TEST_F(EditorTest, Latin1ScriptRoundTripsAndSavingLeavesABackup) {
  const wxString path = Write("walk.zlt", "// caf\xE9\nx = 1\n");
  const wxString backup = Write("walk_zlt.bak", "an older backup");
  ASSERT_TRUE(editor->LoadFile(path, wxString()));
  EXPECT_EQ(Bytes(editor), "// caf\xC3\xA9\nx = 1\n");
  EXPECT_EQ(editor->GetFileEncoding(), editortext::Encoding::Latin1);
  editor->AppendText(wxString::FromUTF8("y = \"\xC3\xA0\"\n"));
  ASSERT_TRUE(editor->SaveFile(false));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Read(path), "// caf\xE9\nx = 1\ny = \"\xE0\"\n");
  EXPECT_EQ(Read(backup), "// caf\xE9\nx = 1\n");
  EXPECT_FALSE(editor->IsModified());

  // A character that Latin-1 cannot hold: the file keeps what it had.
  editor->AppendText(wxString::FromUTF8("// \xE2\x82\xAC\n"));
  wxTEST_DIALOG(EXPECT_FALSE(editor->SaveFile(false)),
                ExpectBox("Unable to save " + path +
                              ": the text holds characters that its Latin-1 file cannot hold",
                          "Save file error", wxID_OK));
  EXPECT_EQ(Read(path), "// caf\xE9\nx = 1\ny = \"\xE0\"\n");
  EXPECT_TRUE(editor->IsModified());
}

TEST_F(EditorTest, SavingUnderAnotherNameChangesKindAndPythonIsWrittenInUtf8) {
  const wxString path = Write("walk.zlt", "procedure caf\xE9\n");
  ASSERT_TRUE(editor->LoadFile(path, wxString()));

  answer = wxString::FromUTF8((folder / "x.c").string());
  ASSERT_TRUE(editor->SaveFile(true));
  EXPECT_EQ(asked, std::vector<std::string>{"Save file"});
  EXPECT_EQ(editor->GetLanguage(), kScriptC);
  EXPECT_EQ(editor->GetFileName(), answer);
  EXPECT_EQ(editor->GetStyleAt(0), wxSTC_C_IDENTIFIER);  // "procedure" is no C word
  EXPECT_EQ(Read(answer), "procedure caf\xE9\n");        // still Latin-1

  answer = wxString::FromUTF8((folder / "test.py").string());
  ASSERT_TRUE(editor->SaveFile(true));
  EXPECT_EQ(editor->GetLanguage(), kScriptPython);
  EXPECT_EQ(editor->GetEditorLanguage(), EditorLanguage::Python);
  EXPECT_EQ(Read(answer), "procedure caf\xC3\xA9\n");
  EXPECT_EQ(Read(BackupFileName(path)), "procedure caf\xE9\n");
}

// A name the text was never loaded from or saved to is asked for; a cancelled question saves
// nothing; a file that cannot be created is reported.
TEST_F(EditorTest, SavingANameNeverLoadedAsksAndFailuresAreReported) {
  editor->SetText("x = 1\n");
  editor->SetFileName(wxString::FromUTF8((folder / "named.zlt").string()));
  EXPECT_FALSE(editor->SaveFile(false));
  EXPECT_EQ(asked, std::vector<std::string>{"Save file"});
  EXPECT_FALSE(std::filesystem::exists(folder / "named.zlt"));

  answer = wxString::FromUTF8((folder / "missing" / "a.zlt").string());
  wxTEST_DIALOG(EXPECT_FALSE(editor->SaveFile(false)),
                ExpectBox("Unable to save " + answer + ": No such file or directory",
                          "Save file error", wxID_OK));

  answer = wxString::FromUTF8((folder / "new.zlt").string());
  ASSERT_TRUE(editor->SaveFile(false));
  EXPECT_EQ(Read(answer), "x = 1\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "new_zlt.bak"));  // nothing to back up yet
  // Saved once, the name is known: no more questions.
  asked.clear();
  editor->AppendText("y = 2\n");
  ASSERT_TRUE(editor->SaveFile(false));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Read(folder.string() + "/new_zlt.bak"), "x = 1\n");
}

// On a full disk neither the file nor its backup changes, no empty backup is left, and the box
// names the file that could not be written and the system's reason.
TEST_F(EditorTest, AFullDiskChangesNothingAndSaysWhy) {
  const struct {
    const char* name;
    const char* backup;  // the backup there before, or null
    bool loaded;         // else a new text saved for the first time
  } cases[] = {
      {"with a backup", "an older backup", true},
      {"without a backup", nullptr, true},
      {"a new file", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const wxString path = wxString::FromUTF8((folder / "walk.zlt").string());
    const wxString backup = BackupFileName(path);
    if (c.loaded) {
      Write("walk.zlt", "x = 1\n");
      ASSERT_TRUE(editor->LoadFile(path, wxString()));
    } else {
      editor->SetFileName(wxString());
      editor->SetText("x = 1\n");
      answer = path;
    }
    if (c.backup) Write("walk_zlt.bak", c.backup);
    std::vector<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      before.push_back(entry.path().filename().string());
    editor->AppendText("y = 2\n");
    {
      FileSizeLimit full(0);
      wxTEST_DIALOG(
          EXPECT_FALSE(editor->SaveFile(false)),
          ExpectBox("Unable to save " + (c.loaded ? backup : path) + ": " + FileSizeLimit::Reason(),
                    "Save file error", wxID_OK));
    }
    EXPECT_TRUE(editor->IsModified());
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      after.push_back(entry.path().filename().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Read(path), c.loaded ? "x = 1\n" : "");
    EXPECT_EQ(Read(backup), c.backup ? c.backup : "");
  }
}

// The backup of a private script is as private as the script.
TEST_F(EditorTest, TheBackupKeepsThePermissionsOfTheFile) {
  const wxString path = Write("walk.zlt", "x = 1\n");
  Write("walk_zlt.bak", "an older backup");
  ASSERT_EQ(chmod(path.utf8_string().c_str(), 0600), 0);
  ASSERT_EQ(chmod((folder / "walk_zlt.bak").c_str(), 0644), 0);
  ASSERT_TRUE(editor->LoadFile(path, wxString()));
  editor->AppendText("y = 2\n");
  ASSERT_TRUE(editor->SaveFile(false));
  EXPECT_EQ(Read(BackupFileName(path)), "x = 1\n");
  EXPECT_EQ(std::filesystem::status(folder / "walk_zlt.bak").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(EditorTest, FilesAboveFortyMillionBytesAreRefused) {
  editor->SetText("kept");
  std::string lines;
  lines.reserve(40000001);
  while (lines.size() < 40000000) lines += "x = 12345678 // 20 b\n";
  lines.resize(40000000);
  const wxString exact = Write("exact.zlt", lines);
  const wxString over = Write("over.zlt", lines + "\n");
  wxTEST_DIALOG(EXPECT_FALSE(editor->LoadFile(over, wxString())),
                ExpectBox("This file is too large for this editor, sorry.", "Error loading file",
                          wxID_OK));
  EXPECT_EQ(editor->GetText(), "kept");
  EXPECT_TRUE(editor->GetFileName().empty());
  editor->SetLoadMode(wxSTEditorSafe::kLoadAskUnicode | wxSTEditorSafe::kLoadNoErrorDialogs);
  EXPECT_FALSE(editor->LoadFile(over, wxString()));  // no box: the hook would fail the test
  ASSERT_TRUE(editor->LoadFile(exact, wxString()));
  EXPECT_EQ(editor->GetLength(), 40000000);
}

TEST_F(EditorTest, Utf16FilesAskWhetherToConvert) {
  // "h\u00e9\u20ac" in UTF-16LE after its byte-order mark.
  const std::string bytes("\xFF\xFE" "h\0\xE9\0\xAC\x20", 8);
  const wxString path = Write("wide.zlt", bytes);
  const wxString question = "Unicode text file. Convert to Ansi text?";
  editor->SetText("kept");
  wxTEST_DIALOG(EXPECT_FALSE(editor->LoadFile(path, wxString())),
                ExpectBox(question, "Load Unicode?", wxID_CANCEL));
  EXPECT_EQ(editor->GetText(), "kept");

  wxTEST_DIALOG(ASSERT_TRUE(editor->LoadFile(path, wxString())),
                ExpectBox(question, "Load Unicode?", wxID_YES));
  EXPECT_EQ(Bytes(editor), "h\xC3\xA9\xE2\x82\xAC");

  // No: the bytes as they stand, each byte one character.
  wxTEST_DIALOG(ASSERT_TRUE(editor->LoadFile(path, wxString())),
                ExpectBox(question, "Load Unicode?", wxID_NO));
  EXPECT_EQ(Bytes(editor), editortext::Latin1ToUtf8(bytes));

  // Other load modes do not ask.
  editor->SetLoadMode(wxSTEditorSafe::kLoadRawUnicode);
  ASSERT_TRUE(editor->LoadFile(path, wxString()));
  EXPECT_EQ(editor->GetLength(), static_cast<int>(editortext::Latin1ToUtf8(bytes).size()));
  editor->SetLoadMode(0);
  ASSERT_TRUE(editor->LoadFile(path, wxString()));
  EXPECT_EQ(Bytes(editor), "h\xC3\xA9\xE2\x82\xAC");
}

TEST_F(EditorTest, LoadingWithoutANameAsksAndAMissingFileIsNoError) {
  EXPECT_FALSE(editor->LoadFile(wxString::FromUTF8((folder / "none.zlt").string()), wxString()));
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(editor->LoadFile(wxString(), wxString()));
  EXPECT_EQ(asked, std::vector<std::string>{"Open file"});
  answer = Write("chosen.js", "var x;\n");
  ASSERT_TRUE(editor->LoadFile(wxString(), wxString()));
  EXPECT_EQ(editor->GetLanguage(), kScriptJavaScript);
  EXPECT_EQ(editor->GetText(), "var x;\n");
}

// A backup that is read-only, or a link to another file, is replaced as before: the save goes
// on, and the file the link named is left as it was.
TEST_F(EditorTest, AReadOnlyOrLinkedBackupIsReplaced) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a linked backup" : "a read-only backup");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const wxString path = Write("walk.zlt", "x = 1\n");
    const std::filesystem::path backup = folder / "walk_zlt.bak";
    if (linked) {
      Write("other.txt", "the user's own file");
      std::filesystem::create_symlink(folder / "other.txt", backup);
    } else {
      Write("walk_zlt.bak", "an older backup");
      ASSERT_EQ(chmod(backup.c_str(), 0444), 0);
    }
    ASSERT_TRUE(editor->LoadFile(path, wxString()));
    editor->AppendText("y = 2\n");
    ASSERT_TRUE(editor->SaveFile(false));
    EXPECT_EQ(Read(path), "x = 1\ny = 2\n");
    EXPECT_FALSE(std::filesystem::is_symlink(backup));
    EXPECT_EQ(Read(BackupFileName(path)), "x = 1\n");
    if (linked)
      EXPECT_EQ(Read(wxString::FromUTF8((folder / "other.txt").string())), "the user's own file");
  }
}

}  // namespace
}  // namespace editortest

