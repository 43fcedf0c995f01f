// The C and JavaScript extension libraries loaded at start-up from the install folder's extension
// folders and their sub-folders, reported in the Log, and the two library trees that list them.
// Uses the interpreters' test extensions and the frame's own, copied into scratch folders.
#include <wx/dataview.h>

#include <functional>
#include <map>

#include "AppTestSupport.h"
#include "ExtensionTestSupport.h"
#include "app/frame/CommandIds.h"
#include "interp/c/CExtensions.h"
#include "interp/js/JSExtension.h"
#include "interp/js/JSRunner.h"
#include "script/ext/ExtLibraries.h"
#include "shape/My3DItemData.h"

// Runs the frame's start-up against scratch install folders filled with extension libraries, then
// checks the Log and both library trees. Libraries and settings have to be in place before
// MakeFrame, because that is when the folders are scanned and the trees filled. Each tree is
// copied by Read into nested Node values, which the helpers then compare by text, attached data
// and picture. The exported hook passes a call on to the watcher when one is set and does nothing
// otherwise.
extern "C" void VarodynFrameTestJSExtensionLoading() {
  if (apptest::JSExtensionLoadingWatcher()) apptest::JSExtensionLoadingWatcher()();
}

namespace apptest {
namespace {

namespace fs = std::filesystem;

// A node of a tree read back: its text, its data, its children.
struct Node {
  // Stays empty for the invisible root, which has no entry of its own.
  std::string text;
  // Null when the item has no data or data of another class. The tree owns the object, so the
  // pointer is good only until the item is deleted or the tree refilled.
  const My3DItemData* data = nullptr;
  bool container = false;
  // Kept so that a test can still ask the tree for the icon or the expanded state of this node.
  wxDataViewItem item;
  std::vector<Node> children;
};

// Copies the subtree below item, depth first and in the store's order. An invalid item stands for
// the invisible root, so passing wxDataViewItem() reads the whole tree. The result is a snapshot:
// after a refill the tree has to be read again.
Node Read(wxDataViewTreeCtrl* tree, const wxDataViewItem& item) {
  Node node;
  node.item = item;
  if (item.IsOk()) {
    node.text = tree->GetItemText(item).utf8_string();
    node.data = dynamic_cast<const My3DItemData*>(tree->GetItemData(item));
    node.container = tree->IsContainer(item);
  }
  wxDataViewItemArray children;
  tree->GetStore()->GetChildren(item, children);
  for (const wxDataViewItem& child : children) node.children.push_back(Read(tree, child));
  return node;
}

// Counts the node and all its descendants but leaves out the invisible root, so an empty tree
// gives 0.
size_t CountNodes(const Node& node) {
  size_t count = node.item.IsOk() ? 1 : 0;
  for (const Node& child : node.children) count += CountNodes(child);
  return count;
}

// Gives the direct children only, in tree order; grandchildren are not included.
std::vector<std::string> Texts(const Node& node) {
  std::vector<std::string> texts;
  for (const Node& child : node.children) texts.push_back(child.text);
  return texts;
}

void ExpectData(const Node& node, int type, int index, const std::string& name,
                const std::string& extra) {
  SCOPED_TRACE(node.text);
  // Guards the dereferences below. A failed ASSERT leaves only this helper, so the calling test
  // goes on to its next check.
  ASSERT_TRUE(node.data);
  EXPECT_EQ(node.data->type, type);
  EXPECT_EQ(node.data->index, index);
  EXPECT_EQ(node.data->name.utf8_string(), name);
  EXPECT_EQ(node.data->extra.utf8_string(), extra);
  EXPECT_EQ(node.data->fileName, "");
}

class LibraryTrees : public FrameTest {
 protected:
  void TearDown() override {
    FrameTest::TearDown();
    CloseExtension(true);
  }
  // Bin("JS") gives <install>/extension/JS/bin. The C libraries live under "PICOC", not "C".
  fs::path Bin(const char* language) const {
    return fs::path(install) / "extension" / language / "bin";
  }
  fs::path CBin() const { return Bin("PICOC"); }
  fs::path JSBin() const { return Bin("JS"); }
  std::string Log() const { return frame->m_logText->GetValue().utf8_string(); }
  Node CTree() const { return Read(frame->m_cLibraryTree, wxDataViewItem()); }
  Node JSTree() const { return Read(frame->m_jsLibraryTree, wxDataViewItem()); }
  // Every library of the tests: one of each language valid at the top of its folder, more in
  // sub-folders, and in each a text file named like a library.
  void AddLibraries() {
    // Call this before MakeFrame. Of the C files one loads and two are refused; of the JavaScript
    // files three load and one is refused, which is where the expected counts 1 and 3 come from.
    CopyLibrary(fs::path(ZELT_TEST_EXTENSIONS) / "zext_valid.so", Bin("Zelt") / "zext_valid.so");
    CopyLibrary(C_TEST_EXTENSION, CBin() / "tools.so");
    CopyLibrary(C_TEST_EXTENSION_INVALID, CBin() / "more" / "three.so");
    WriteText(CBin() / "bad.so", "not a library\n");
    CopyLibrary(JS_TEST_EXTENSION_FRAME, JSBin() / "jsext_frame.so");
    CopyLibrary(JS_TEST_EXTENSION_TOOLS, JSBin() / "sub" / "jsext_tools.so");
    CopyLibrary(JS_TEST_EXTENSION_OBJECTS, JSBin() / "sub" / "deeper" / "jsext_objects.so");
    WriteText(JSBin() / "bad.so", "not a library\n");
  }
};

TEST_F(LibraryTrees, StartUpLoadsCThenJavaScriptLibrariesOfEveryFolderAndReportsEachFile) {
  AddLibraries();
  MakeFrame();
  const std::string log = Log();
  const std::string c = "PicoC extension : ", js = "JS extension : ";
  // One list per language, in the order the languages must appear. The order inside a list is not
  // checked.
  const std::vector<std::string> expected[] = {
      {"Loading extension : " + (Bin("Zelt") / "zext_valid.so").string()},
      {"Loading " + c + (CBin() / "tools.so").string(),
       "Unable to install " + c + (CBin() / "more" / "three.so").string(),
       "Unable to install " + c + (CBin() / "bad.so").string()},
      {"Loading " + js + (JSBin() / "jsext_frame.so").string(),
       "Loading " + js + (JSBin() / "sub" / "jsext_tools.so").string(),
       "Loading " + js + (JSBin() / "sub" / "deeper" / "jsext_objects.so").string(),
       "Unable to install " + js + (JSBin() / "bad.so").string()},
  };
  // Within a language the order is the listing's; the languages follow one another. The Zelt
  // folder list also holds the install folder's "extension/Zelt", where the scan finds its
  // "bin" a second time.
  const std::vector<std::string> lines = Lines(log);
  // Position of the latest line of the language before; 0 lets the first language start anywhere.
  size_t lastOfPrevious = 0;
  for (const std::vector<std::string>& language : expected) {
    // Opposite extremes, so that the first line found sets both. Lines found at 4, 2 and 3 end as
    // first 2 and last 4, and the next language may then not begin before 4.
    size_t first = lines.size(), last = 0;
    for (const std::string& line : language) {
      SCOPED_TRACE(line);
      const auto count = std::count(lines.begin(), lines.end(), line);
      if (&language == &expected[0])
        EXPECT_GE(count, 1) << log;
      else
        EXPECT_EQ(count, 1) << log;
      // Takes the first occurrence, so a Zelt line repeated by the second scan does not push the
      // end of its language back. A line that is absent gives lines.size().
      const size_t at = size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
      first = std::min(first, at);
      last = std::max(last, at);
    }
    EXPECT_GE(first, lastOfPrevious) << log;
    lastOfPrevious = last;
  }
  EXPECT_EQ(log.back(), '\n');
  EXPECT_EQ(GetCExtensionCount(), 1);
  EXPECT_EQ(GetJSExtensionCount(), 3);
  // Both trees were filled.
  EXPECT_EQ(CTree().children.size(), 1u);
  EXPECT_EQ(JSTree().children.size(), 1u);
}

TEST_F(LibraryTrees, WithLoadingSwitchedOffNothingIsLoadedPrintedOrListed) {
  AddLibraries();
  // Has to be stored before MakeFrame. Though the key is under "Zelt", it switches off the C and
  // JavaScript libraries as well.
  Store("/Zelt/Load_extension", "0");
  MakeFrame();
  EXPECT_EQ(GetCExtensionCount(), 0);
  EXPECT_EQ(GetJSExtensionCount(), 0);
  // The plug-in folders are read all the same: their lines are no extension's.
  for (const char* text : {"extension : ", "Unable to install"})
    EXPECT_FALSE(frame->m_logText->GetValue().Contains(text)) << text;
  EXPECT_TRUE(CTree().children.empty());
  // Not even the host object is listed, although a direct FillJSExtensionTree shows it with no
  // library loaded.
  EXPECT_TRUE(JSTree().children.empty());
}

TEST_F(LibraryTrees, JavaScriptTreeShowsTheHostObjectThenEachLibraryWithFunctionsAndObjects) {
  AddLibraries();
  MakeFrame();
  wxDataViewTreeCtrl* tree = frame->m_jsLibraryTree;
  const Node top = JSTree();
  ASSERT_EQ(top.children.size(), 1u);
  const Node& root = top.children[0];
  EXPECT_EQ(root.text, "Extension");
  EXPECT_FALSE(root.data);
  EXPECT_TRUE(tree->IsExpanded(root.item));
  // The host object and the three libraries that loaded; the refused bad.so gets no node.
  ASSERT_EQ(root.children.size(), 4u);

  const Node& host = root.children[0];
  EXPECT_EQ(host.text, "Vd");
  ExpectData(host, 220, 0, "Vd", "");
  EXPECT_TRUE(ShowsPicture(tree, tree->GetItemIcon(host.item), 2));
  EXPECT_TRUE(ShowsPicture(tree, tree->GetItemExpandedIcon(host.item), 0));
  const wxArrayString& hostFunctions = GetJSFunctionNames();
  ASSERT_FALSE(hostFunctions.empty());
  EXPECT_EQ(Texts(host), Strings(hostFunctions));
  // A host function carries the name of its object in extra, and index 0 whatever its position.
  for (const Node& function : host.children) {
    ExpectData(function, 221, 0, function.text, "Vd");
    EXPECT_FALSE(function.container);
    EXPECT_FALSE(tree->GetItemIcon(function.item).IsOk());
  }

  // Keyed by text because the order of the libraries follows the folder listing. The pointers lead
  // into top, which must stay unchanged while they are used.
  std::map<std::string, const Node*> libraries;
  for (size_t i = 1; i < root.children.size(); ++i)
    libraries[root.children[i].text] = &root.children[i];
  for (const auto& [name, library] : libraries) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(library->data);
    // The slot is read from the node and then proved: the file name registered under it must be
    // the node's name, and its stem the node's text, as "jsext_tools" for sub/jsext_tools.so.
    const int slot = library->data->index;
    ExpectData(*library, 220, slot, GetJSExtensionFileName(slot).utf8_string(), "");
    EXPECT_EQ(fs::path(library->data->name.utf8_string()).stem(), name);
    EXPECT_TRUE(ShowsPicture(tree, tree->GetItemIcon(library->item), 2));
  }

  // Three names, the third without a description.
  const Node& frameLibrary = *libraries.at("jsext_frame");
  const int frameSlot = frameLibrary.data->index;
  EXPECT_EQ(Texts(frameLibrary),
            (std::vector<std::string>{"f1 (first)", "f2 (second)", "f3 (\?\?\?)"}));
  ExpectData(frameLibrary.children[0], 221, frameSlot, "f1 (first)", "first");
  // Index is the library's slot, not the function's position: f1 and f3 carry the same one. Extra
  // holds the description alone.
  ExpectData(frameLibrary.children[2], 221, frameSlot, "f3 (\?\?\?)", "???");

  // Functions, then an object with functions: a container.
  const Node& tools = *libraries.at("jsext_tools");
  EXPECT_EQ(Texts(tools), (std::vector<std::string>{"twice (twice(x): two times x)",
                                                    "hello (hello())", "Gadget"}));
  const Node& gadget = tools.children[2];
  EXPECT_TRUE(gadget.container);
  // For an object, index is its position among the library's objects, not the library's slot, so
  // Gadget has 0 here and Beta below has 1.
  ExpectData(gadget, 225, 0, "Gadget", "Gadget");
  EXPECT_TRUE(ShowsPicture(tree, tree->GetItemIcon(gadget.item), 0));
  ASSERT_EQ(gadget.children.size(), 2u);
  ExpectData(gadget.children[0], 226, 0, "ping()", "ping()");
  EXPECT_FALSE(gadget.children[0].container);

  // Objects without functions: leaves.
  const Node& objects = *libraries.at("jsext_objects");
  EXPECT_EQ(Texts(objects), (std::vector<std::string>{"Alpha", "Beta"}));
  for (int o = 0; o < 2; ++o) {
    EXPECT_FALSE(objects.children[size_t(o)].container);
    ExpectData(objects.children[size_t(o)], 225, o, objects.children[size_t(o)].text,
               objects.children[size_t(o)].text);
  }
}

TEST_F(LibraryTrees, JavaScriptTreeIsAlwaysRebuiltAndShowsAtLeastTheHostObject) {
  MakeFrame();
  ASSERT_EQ(GetJSExtensionCount(), 0);
  // A stray entry that the refill has to clear; if it survived, the top level would hold two
  // nodes.
  frame->m_jsLibraryTree->AppendItem(wxDataViewItem(), "function list");
  frame->FillJSExtensionTree();
  const Node top = JSTree();
  ASSERT_EQ(top.children.size(), 1u);
  EXPECT_EQ(top.children[0].text, "Extension");
  ASSERT_EQ(top.children[0].children.size(), 1u);
  EXPECT_EQ(top.children[0].children[0].text, "Vd");
}

TEST_F(LibraryTrees, CTreeShowsSourcesHeadersAndExtensionsEveryNodeAContainer) {
  MakeFrame();
  ASSERT_EQ(GetCExtensionCount(), 0);
  wxDataViewTreeCtrl* tree = frame->m_cLibraryTree;
  // No source and no extension: the tree keeps what it shows.
  tree->AppendItem(wxDataViewItem(), "kept");
  // Unlike the JavaScript tree, this one is left untouched when there is nothing to add, so the
  // stray entry stays.
  frame->FillCLibraryTree();
  EXPECT_EQ(Texts(CTree()), (std::vector<std::string>{"kept"}));

  const std::string source = scratch + "/walk.c";
  // One source is enough to trigger a rebuild. The file is never written to disk, so listing it
  // does not depend on its existence.
  frame->m_cProject.Add(source);
  frame->FillCLibraryTree();
  const Node top = CTree();
  // 1 root + 3 groups + 7 headers + 1 source = 12; "kept" is gone.
  EXPECT_EQ(CountNodes(top), 12u);
  ASSERT_EQ(top.children.size(), 1u);
  const Node& root = top.children[0];
  EXPECT_EQ(root.text, "Libraries");
  EXPECT_FALSE(root.data);
  EXPECT_FALSE(tree->GetItemIcon(root.item).IsOk());
  EXPECT_EQ(Texts(root), (std::vector<std::string>{"C-Sources", "Libraries", "Extensions"}));
  // A std::function rather than auto, since the lambda calls itself by name.
  const std::function<void(const Node&)> everyContainer = [&](const Node& node) {
    EXPECT_TRUE(node.container) << node.text;
    for (const Node& child : node.children) everyContainer(child);
  };
  everyContainer(root);
  for (const Node& group : root.children) {
    EXPECT_TRUE(ShowsPicture(tree, tree->GetItemIcon(group.item), 2)) << group.text;
    EXPECT_FALSE(group.data);
  }
  EXPECT_TRUE(tree->IsExpanded(root.item));
  EXPECT_TRUE(tree->IsExpanded(root.children[1].item));

  const Node& headers = root.children[1];
  EXPECT_EQ(Texts(headers), (std::vector<std::string>{"stdio", "stdlib", "math", "string", "time",
                                                      "ctype", "vdAPI"}));
  for (const Node& header : headers.children) {
    // Every header has index 3, whatever its position. Type 210 is shared with the loaded
    // extensions, so the type alone does not tell the two apart.
    ExpectData(header, 210, 3, header.text, "");
    EXPECT_TRUE(ShowsPicture(tree, tree->GetItemIcon(header.item), 3));
    EXPECT_TRUE(ShowsPicture(tree, tree->GetItemExpandedIcon(header.item), 0));
  }
  const Node& sources = root.children[0];
  EXPECT_EQ(Texts(sources), (std::vector<std::string>{"walk.c"}));
  // The text shows just the file name, while the data keeps the full path.
  ExpectData(sources.children[0], 214, 0, source, "");
  EXPECT_TRUE(ShowsPicture(tree, tree->GetItemIcon(sources.children[0].item), 0));
  // The group is listed even when it has no entries.
  EXPECT_TRUE(root.children[2].children.empty());
}

TEST_F(LibraryTrees, CTreeListsTheLoadedExtensionsByFileName) {
  CopyLibrary(C_TEST_EXTENSION, CBin() / "sub" / "tools.so");
  MakeFrame();
  ASSERT_EQ(GetCExtensionCount(), 1);
  const Node top = CTree();
  ASSERT_EQ(top.children.size(), 1u);
  const Node& extensions = top.children[0].children[2];
  // The C tree keeps the ".so" that the JavaScript tree drops.
  EXPECT_EQ(Texts(extensions), (std::vector<std::string>{"tools.so"}));
  ExpectData(extensions.children[0], 210, 0, (CBin() / "sub" / "tools.so").string(), "");
  EXPECT_TRUE(top.children[0].children[0].children.empty());
  // Again 1 + 3 + 7 + 1, the last one now being the extension instead of a source.
  EXPECT_EQ(CountNodes(top), 12u);
}

// "Show extensions" refills the library trees too.
TEST_F(LibraryTrees, ShowExtensionsRefillsBothLibraryTrees) {
  CopyLibrary(C_TEST_EXTENSION, CBin() / "tools.so");
  CopyLibrary(JS_TEST_EXTENSION_FRAME, JSBin() / "jsext_frame.so");
  MakeFrame();
  // Emptied first, so that whatever the trees show afterwards comes from the command and not from
  // start-up.
  frame->m_cLibraryTree->DeleteAllItems();
  frame->m_jsLibraryTree->DeleteAllItems();
  wxCommandEvent command(wxEVT_MENU, kIdShowExtensions);
  command.SetEventObject(frame);
  frame->ProcessWindowEvent(command);
  EXPECT_EQ(CountNodes(CTree()), 12u);
  const Node js = JSTree();
  ASSERT_EQ(js.children.size(), 1u);
  EXPECT_EQ(Texts(js.children[0]), (std::vector<std::string>{"Vd", "jsext_frame"}));
}

}  // namespace
}  // namespace apptest
