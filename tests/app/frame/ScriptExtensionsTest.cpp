// The Zelt extension libraries loaded at start-up from the extension folders and their sub-folders,
// each reported once per file, and the function tree that lists what they add. Uses the engine's
// test extensions copied into scratch folders, beside a text file that is no library.
#include <wx/dataview.h>
#include <wx/propgrid/propgrid.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <map>

#include "AppTestSupport.h"
#include "ExtensionTestSupport.h"
#include "app/desktop/ExtensionLoading.h"
#include "platform/Text8.h"
#include "script/ext/ExtLibraries.h"
#include "script/files/ZeltPaths.h"
#include "shape/My3DItemData.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Copies the test extension name (file name without ".so") to path.
void CopyExtension(const char* name, const fs::path& path) {
  CopyLibrary(fs::path(ZELT_TEST_EXTENSIONS) / (std::string(name) + ".so"), path);
}

// The expected line carries no line end, so it can be compared with split lines or have "\n" added
// when searching a whole log.
std::string Loading(const fs::path& path) {
  return "Loading extension : " + path.string();
}

// The extension table and the engine's folder list are process-wide: both are put back.
class ExtensionTable {
 public:
  // The member initialiser saves the folder list before the body closes the extensions, so each
  // test starts counting from an empty table.
  ExtensionTable() : paths_(GetZeltExtensionPaths()) { CloseExtension(true); }
  // A destructor does the clean-up, so it also happens when an ASSERT leaves the test early.
  ~ExtensionTable() {
    CloseExtension(true);
    SetZeltExtensionPaths(paths_);
  }

 private:
  wxArrayString paths_;
};

class ExtensionFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array and
    // not a pointer to a literal.
    char templ[] = "/tmp/varodyn-ext-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    root = templ;
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // Destroyed only after TearDown has deleted the folder, so libraries may still be loaded when
  // their files go. Linux keeps a mapped file usable until it is closed.
  ExtensionTable table;
  fs::path root;
};

TEST_F(ExtensionFolders, EveryLibraryOfEachFolderAndItsSubFoldersIsLoadedAndReported) {
  // The missing folder is never created and is listed first, which shows that it does not stop the
  // scan of the folders after it.
  const fs::path a = root / "a", b = root / "b", missing = root / "missing";
  CopyExtension("zext_valid", a / "zext_valid.so");
  CopyExtension("zext_three", a / "sub" / "zext_three.so");
  // The copy gets its own file name so that it counts as a separate extension; the dotted one
  // below does the same for a hidden file.
  CopyExtension("zext_three", a / ".hidden" / "zext_hidden.so");
  CopyExtension("zext_valid", a / "sub" / ".zext_dotted.so");
  CopyExtension("zext_valid", b / "zext_valid.so");  // the same name: loaded once
  CopyExtension("zext_noclose", b / "zext_noclose.so");
  WriteText(b / "bad.so", "not a library\n");
  WriteText(b / "notes.txt", "not a library either\n");
  fs::create_directory_symlink(b, b / "loop");  // not followed: the scan ends
  // This library can be reached only through the link in a, so a scan that followed links would
  // offer an eighth file.
  CopyExtension("zext_valid", root / "elsewhere" / "zext_linked.so");
  fs::create_directory_symlink(root / "elsewhere", a / "linked");

  wxArrayString folders;
  for (const fs::path& folder : {missing, a, b}) folders.Add(folder.string());
  std::vector<std::string> loaded;
  std::ostringstream out;
  LoadExtensionLibraries(
      folders,
      [&](const wxString& path) {
        // Recorded before the install is tried, so that files which fail to load are counted too.
        loaded.push_back(path.utf8_string());
        return InstallExtLibrary(path.utf8_string().c_str());
      },
      "Loading extension : ", wxString(), out);

  const std::vector<std::string> lines = Lines(out.str());
  const std::vector<std::string> fromA = {
      Loading(a / ".hidden" / "zext_hidden.so"), Loading(a / "sub" / ".zext_dotted.so"),
      Loading(a / "sub" / "zext_three.so"), Loading(a / "zext_valid.so")};
  // Fatal, because the next statements read the first four lines and lines[4].
  ASSERT_EQ(lines.size(), 5u) << out.str();
  std::vector<std::string> firstFour(lines.begin(), lines.begin() + 4);
  // Directory iteration has no fixed order, so the lines for a are sorted before comparing. The
  // expected list is in byte order, where "." comes before letters. The line for b needs no
  // sorting: folders are handled in the order given.
  std::sort(firstFour.begin(), firstFour.end());
  EXPECT_EQ(firstFour, fromA);
  EXPECT_EQ(lines[4], Loading(b / "zext_valid.so"));
  EXPECT_EQ(out.str().back(), '\n');
  // Every library file was offered once, the ones that do not load included.
  EXPECT_EQ(loaded.size(), 7u);
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), (b / "bad.so").string()), 1);
  EXPECT_EQ(GetExtensionNumber(), 4);
}

// The callback refuses every file, so the extension table is not involved and an empty file with
// the right ending is enough. An empty failure text gives no output; any other text is written
// before the path.
TEST_F(ExtensionFolders, AFailedLoadIsReportedOnlyWhenTheLanguageHasATextForIt) {
  WriteText(root / "bad.so", "");
  wxArrayString folders;
  folders.Add(root.string());
  const auto refuse = [](const wxString&) { return -1; };
  std::ostringstream silent, reported;
  LoadExtensionLibraries(folders, refuse, "Loading : ", wxString(), silent);
  LoadExtensionLibraries(folders, refuse, "Loading : ", "Unable to install : ", reported);
  EXPECT_EQ(silent.str(), "");
  EXPECT_EQ(reported.str(), "Unable to install : " + (root / "bad.so").string() + "\n");
  EXPECT_TRUE(FindExtensionLibraries((root / "missing").string()).empty());
}

// The frame at start-up with libraries in its install folder's Zelt extension folder.
class ScriptExtensions : public FrameTest {
 protected:
  fs::path Bin() const { return fs::path(install) / "extension" / "Zelt" / "bin"; }
  // Call it before MakeFrame, since the folders are read while the frame starts. Two of the three
  // files load.
  void AddLibraries() {
    CopyExtension("zext_valid", Bin() / "zext_valid.so");
    CopyExtension("zext_three", Bin() / "more" / "zext_three.so");
    WriteText(Bin() / "bad.so", "not a library\n");
  }
  wxDataViewTreeCtrl* Tree() const { return frame->m_functionTree; }
  // Gives null both for an item without data and for data of another type; the check of the root
  // row relies on this.
  const My3DItemData* Data(const wxDataViewItem& item) const {
    return dynamic_cast<const My3DItemData*>(Tree()->GetItemData(item));
  }

  // Built before the test body calls MakeFrame, so the frame starts with no extension left over
  // from an earlier test.
  ExtensionTable table;
};

TEST_F(ScriptExtensions, StartUpLoadsTheLibrariesReportsThemInTheLogAndFillsTheTree) {
  AddLibraries();
  MakeFrame();
  const std::string log = frame->m_logText->GetValue().utf8_string();
  // Searched as substrings, because the order of the two lines is not fixed and the Log may hold
  // other text.
  for (const fs::path& path : {Bin() / "zext_valid.so", Bin() / "more" / "zext_three.so"})
    EXPECT_NE(log.find(Loading(path) + "\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(Loading(Bin() / "bad.so")), std::string::npos) << log;
  EXPECT_EQ(GetExtensionNumber(), 2);

  wxDataViewTreeCtrl* tree = Tree();
  wxDataViewItemArray top;
  ASSERT_EQ(tree->GetStore()->GetChildren(wxDataViewItem(), top), 1u);
  const wxDataViewItem root = top[0];
  EXPECT_EQ(tree->GetItemText(root), "Extension");
  EXPECT_FALSE(Data(root));
  EXPECT_FALSE(tree->GetItemIcon(root).IsOk());
  EXPECT_TRUE(tree->IsExpanded(root));
  wxDataViewItemArray libraries;
  ASSERT_EQ(tree->GetStore()->GetChildren(root, libraries), 2u);
  struct Expected {
    std::string path;
    std::vector<std::string> functions, descriptions;
    bool open;
  };
  // Keyed by the row's label, the file name without folder and ending, because the libraries may
  // appear in either order.
  const std::map<std::string, Expected> expected = {
      {"zext_valid",
       {(Bin() / "zext_valid.so").string(),
        {"ExtTwice", "ExtShout"},
        {"twice its argument", "tells the test program"},
        true}},
      {"zext_three",
       {(Bin() / "more" / "zext_three.so").string(),
        {"ExtTwice", "ExtShout", "ExtThird"},
        {"twice its argument", "tells the test program", "a third function"},
        false}},
  };
  for (size_t k = 0; k < libraries.size(); ++k) {
    const wxDataViewItem library = libraries[k];
    const std::string text = tree->GetItemText(library).utf8_string();
    SCOPED_TRACE(text);
    // Fatal, because at() throws for an unknown label.
    ASSERT_EQ(expected.count(text), 1u);
    const Expected& e = expected.at(text);
    EXPECT_TRUE(tree->IsContainer(library));
    EXPECT_TRUE(ShowsPicture(tree, tree->GetItemIcon(library), 2));
    EXPECT_TRUE(ShowsPicture(tree, tree->GetItemExpandedIcon(library), 0));
    EXPECT_EQ(tree->IsExpanded(library), e.open);
    const My3DItemData* data = Data(library);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->type, My3DItemData::kExtensionLibrary);
    // The index is the library's position in the tree, whichever library comes first.
    EXPECT_EQ(data->index, int(k));
    EXPECT_EQ(data->name.utf8_string(), e.path);
    EXPECT_EQ(data->extra, "");
    EXPECT_EQ(data->fileName, "");
    wxDataViewItemArray functions;
    ASSERT_EQ(tree->GetStore()->GetChildren(library, functions), e.functions.size());
    for (size_t j = 0; j < functions.size(); ++j) {
      EXPECT_EQ(tree->GetItemText(functions[j]).utf8_string(), e.functions[j]);
      EXPECT_FALSE(tree->IsContainer(functions[j]));
      EXPECT_FALSE(tree->GetItemIcon(functions[j]).IsOk());
      const My3DItemData* f = Data(functions[j]);
      ASSERT_TRUE(f);
      EXPECT_EQ(f->type, My3DItemData::kExtensionFunction);
      // A function carries the index of its library, not its own position: ExtThird has j = 2, but
      // its index is 0 or 1.
      EXPECT_EQ(f->index, int(k));
      EXPECT_EQ(f->name.utf8_string(), e.functions[j]);
      EXPECT_EQ(f->extra.utf8_string(), e.descriptions[j]);
    }
  }
}

TEST_F(ScriptExtensions, WithLoadingSwitchedOffNothingIsLoadedOrReported) {
  AddLibraries();
  // Stored before MakeFrame, so that start-up already reads the switch as off although libraries
  // are present.
  Store("/Zelt/Load_extension", "0");
  MakeFrame();
  EXPECT_EQ(GetExtensionNumber(), 0);
  EXPECT_FALSE(frame->m_logText->GetValue().Contains("Loading extension"));
  wxDataViewItemArray top;
  EXPECT_EQ(Tree()->GetStore()->GetChildren(wxDataViewItem(), top), 0u);
}

TEST_F(ScriptExtensions, WithoutLibrariesTheTreeKeepsWhatItShows) {
  MakeFrame();
  ASSERT_EQ(GetExtensionNumber(), 0);
  // A row of the test's own: if filling cleared the tree or added an "Extension" row, the count or
  // the label below would differ.
  Tree()->AppendItem(wxDataViewItem(), "function list");
  frame->FillExtensionTree();
  wxDataViewItemArray top;
  ASSERT_EQ(Tree()->GetStore()->GetChildren(wxDataViewItem(), top), 1u);
  EXPECT_EQ(Tree()->GetItemText(top[0]), "function list");
}

// The pages are built from the settings read, before the loaders run; the Zelt and C libraries
// are loaded and their trees filled before the JavaScript libraries load.
TEST_F(ScriptExtensions, PagesAreBuiltAfterTheSettingsAndBeforeTheLoaders) {
  AddLibraries();
  // One library of each kind is needed: the C one gives its tree a row, and loading the JavaScript
  // one triggers the watcher.
  CopyLibrary(C_TEST_EXTENSION, fs::path(install) / "extension" / "PICOC" / "bin" / "tools.so");
  CopyLibrary(JS_TEST_EXTENSION_FRAME,
              fs::path(install) / "extension" / "JS" / "bin" / "jsext_frame.so");
  Store("/Zelt/Format", "7");
  // Both start as false, so the test also fails if the watcher is not called.
  bool pagesBeforeTables = false, treesBeforeJS = false;
  JSExtensionLoadingWatcher() = [&] {
    // Loading happens inside MakeFrame, so the frame under construction is taken from the
    // wxWidgets list of top-level windows, where the newest is last.
    auto* building = dynamic_cast<MyFrame*>(wxTopLevelWindows.GetLast()->GetData());
    if (!building) return;
    pagesBeforeTables = building->m_scriptGrid->GetPropertyByName("Number_Format") &&
                        building->m_cScriptGrid->GetPropertyByName("c_stack_size");
    wxDataViewItemArray zelt, c;
    treesBeforeJS =
        building->m_functionTree->GetStore()->GetChildren(wxDataViewItem(), zelt) == 1 &&
        building->m_cLibraryTree->GetStore()->GetChildren(wxDataViewItem(), c) == 1;
  };
  MakeFrame();
  // The watcher holds references to the two local flags, so it is removed before they go out of
  // scope.
  JSExtensionLoadingWatcher() = nullptr;
  EXPECT_TRUE(pagesBeforeTables);
  EXPECT_TRUE(treesBeforeJS);
  EXPECT_EQ(frame->m_scriptGrid->GetPropertyValue("Number_Format").GetLong(), 7);
}

}  // namespace
}  // namespace apptest
