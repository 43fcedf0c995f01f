// Extension libraries: the table, validity, what a run registers and cleans up, loadlibrary.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "JSTestSupport.h"
#include "interp/js/JSErrors.h"
#include "interp/js/JSExtension.h"
#include "interp/js/JSRunner.h"

namespace {

// Copies prebuilt libraries into a temporary folder under names chosen by each test, loads them
// into the extension table and runs scripts against them. The chosen name matters, because a
// library's functions appear in scripts under its base name. The table is opened and closed around
// every test, so slot numbers start at 0 each time. RunMain passes extensionFolders, which a test
// fills beforehand, and returns the console text. CleanupCount looks into a loaded library from
// outside the table.
class JSExtensions : public testing::Test {
 protected:
  void SetUp() override { InitJSExtensions(); }
  void TearDown() override { CloseJSExtensions(); }

  // A copy of a test library under the given name (folders made as needed).
  wxString Library(const char* built, const std::string& name) {
    const std::string path = folder.Path() + "/" + name;
    wxFileName::Mkdir(wxFileName(wxString::FromUTF8(path)).GetPath(), wxS_DIR_DEFAULT,
                      wxPATH_MKDIR_FULL);
    EXPECT_TRUE(wxCopyFile(built, wxString::FromUTF8(path)));
    return wxString::FromUTF8(path);
  }

  // The frame lives only for this call, so the console text is returned and the errors are copied
  // to lastErrors. Pass ok as false for a script that is meant to fail.
  std::string RunMain(const std::string& script, bool ok = true) {
    RecordingJSFrame frame;
    const std::string path = folder.Write("main.js", script);
    EXPECT_EQ(RunJSScript(path.c_str(), true, nullptr, &extensionFolders, nullptr, &frame), ok)
        << frame.errors;
    lastErrors = frame.errors.utf8_string();
    return frame.console.utf8_string();
  }

  ScriptFolder folder;
  wxArrayString extensionFolders;
  std::string lastErrors;
};

wxArrayString Strings(std::initializer_list<const char*> texts) {
  wxArrayString strings;
  for (const char* text : texts) strings.Add(text);
  return strings;
}

// The clean-up count of a loaded library, -1 when it is not loaded.
int CleanupCount(const wxString& path) {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking never
  // loads it.
  void* handle = dlopen(path.utf8_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return -1;
  auto count = reinterpret_cast<int (*)()>(dlsym(handle, "test_cleanup_count"));
  // -2 means the library is loaded but has no such function, which keeps that apart from "not
  // loaded".
  const int n = count ? count() : -2;
  // Even with RTLD_NOLOAD, dlopen adds a reference. Without this call the library would stay
  // loaded after CloseJSExtensions, and the later checks for -1 would fail.
  dlclose(handle);
  return n;
}

}  // namespace

TEST_F(JSExtensions, OneSlotPerBaseNameIgnoringCase) {
  const wxString first = Library(JS_EXT_TOOLS, "a/Tools.so");
  const wxString second = Library(JS_EXT_TOOLS, "b/tools.so");
  EXPECT_EQ(LoadJSExtension(first), 0);
  // The second file differs only in folder and case, so the call returns the slot of the first and
  // leaves its file name in place.
  EXPECT_EQ(LoadJSExtension(second), 0);
  EXPECT_EQ(GetJSExtensionCount(), 1);
  EXPECT_EQ(GetJSExtensionFileName(0), first);
  EXPECT_EQ(CleanupCount(second), -1);  // never loaded
  EXPECT_EQ(LoadJSExtension(""), -1);
  EXPECT_EQ(LoadJSExtension(wxString::FromUTF8(folder.Path() + "/nothing.so")), -1);
}

TEST_F(JSExtensions, AFileThatIsNoExtensionIsRefusedAndReported) {
  const std::string bad = folder.Write("bad.so", "not a library\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(LoadJSExtension(wxString::FromUTF8(bad)), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, bad + " is not a valid extension\n");
  EXPECT_EQ(GetJSExtensionCount(), 0);
}

TEST_F(JSExtensions, FunctionsObjectsAndDescriptions) {
  const int tools = LoadJSExtension(Library(JS_EXT_TOOLS, "Tools.so"));
  const int objects = LoadJSExtension(Library(JS_EXT_OBJECTS, "Objects.so"));
  ASSERT_EQ(tools, 0);
  ASSERT_EQ(objects, 1);
  // Index 1 of 3 is not served: two functions.
  EXPECT_EQ(GetJSExtensionFunctionNames(tools), Strings({"twice", "hello"}));
  EXPECT_EQ(GetJSExtensionFunctionDescriptions(tools)[0], "twice(x): two times x");
  EXPECT_EQ(GetJSExtensionObjectNames(tools), Strings({"Gadget"}));
  // The object's second function has an empty description; it keeps its place in the list and is
  // not left out.
  EXPECT_EQ(GetJSExtensionObjectFunctions(tools, 0), Strings({"ping()", ""}));
  EXPECT_TRUE(GetJSExtensionObjectFunctions(tools, 1).empty());
  // Names only: valid, but nothing of it can be defined.
  EXPECT_TRUE(GetJSExtensionFunctionNames(objects).empty());
  EXPECT_EQ(GetJSExtensionObjectNames(objects), Strings({"Alpha", "Beta"}));

  // twice(21) and hello() print "42hi". Alpha is listed by its library but undefined in scripts,
  // and a library without functions gets no global of its own, so Objects is undefined too.
  EXPECT_EQ(RunMain("write(Object.getOwnPropertyNames(Tools).sort().join(), ';', Tools.twice(21), "
                    "Tools.hello(), ';', Gadget.ping(), ';', typeof Alpha, typeof Objects);"),
            "hello,twice;42hi;pong;undefinedundefined");
}

TEST_F(JSExtensions, ALibraryNamedLikeAHostGlobalReplacesIt) {
  LoadJSExtension(Library(JS_EXT_TOOLS, "Vd.so"));
  LoadJSExtension(Library(JS_EXT_TOOLS, "print.so"));
  // print is now an object and no longer callable, which is why the script writes its results with
  // write.
  EXPECT_EQ(RunMain("write(Vd.twice(1), typeof print, print.twice(2));"), "2object4");
}

TEST_F(JSExtensions, EveryRunCallsEachCleanupOnce) {
  const wxString a = Library(JS_EXT_TOOLS, "A.so"), b = Library(JS_EXT_TOOLS, "B.so");
  LoadJSExtension(a);
  LoadJSExtension(b);
  // Loading alone must not call the clean-up; the counts below start from 0.
  ASSERT_EQ(CleanupCount(a), 0);
  RecordingJSFrame frame;
  // A run without a script file succeeds and still calls the clean-up of every loaded library.
  EXPECT_TRUE(RunJSScript(nullptr, true, nullptr, nullptr, nullptr, &frame));
  EXPECT_EQ(CleanupCount(a), 1);
  RunMain("write(1);");
  RunMain("throw new Error('x');", false);  // also after a failed run
  // One run without a file, one good and one failed make three for each library.
  EXPECT_EQ(CleanupCount(a), 3);
  EXPECT_EQ(CleanupCount(b), 3);
  // TearDown closes the table again afterwards, so closing it twice has to work.
  CloseJSExtensions();
  EXPECT_EQ(GetJSExtensionCount(), 0);
  EXPECT_EQ(CleanupCount(a), -1);  // unloaded
  EXPECT_EQ(CleanupCount(b), -1);
}

TEST_F(JSExtensions, AccessorsOfEmptyOrOutsideSlotsAreEmpty) {
  LoadJSExtension(Library(JS_EXT_TOOLS, "Tools.so"));
  // Only slot 0 is filled: -1 lies before the table and 1 is the first empty slot.
  for (int slot : {-1, 1, 1023, 1024}) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(GetJSExtensionFileName(slot).empty());
    EXPECT_TRUE(GetJSExtensionFunctionNames(slot).empty());
    EXPECT_TRUE(GetJSExtensionFunctionDescriptions(slot).empty());
    EXPECT_TRUE(GetJSExtensionObjectNames(slot).empty());
    EXPECT_TRUE(GetJSExtensionObjectFunctions(slot, 0).empty());
  }
}

TEST_F(JSExtensions, LoadLibraryServesTheNextRun) {
  const wxString inFolder = Library(JS_EXT_TOOLS, "ext/Tools.so");
  Library(JS_EXT_TOOLS, "ext/Here.so");
  // A folder that doesn't exist comes first, to show that the search goes on to the next one.
  extensionFolders.Add(wxString::FromUTF8(folder.Path() + "/nosuch"));
  extensionFolders.Add(wxString::FromUTF8(folder.Path() + "/ext"));
  const wxString here = Library(JS_EXT_TOOLS, "Here.so");  // beside the script: current folder
  folder.Write("ext/Junk.so", "text");
  testing::internal::CaptureStdout();
  // Tools stays undefined in the run that loads it, as a run gets its globals from the libraries
  // loaded before it. The invalid library and the number 7 don't stop the script.
  EXPECT_EQ(RunMain("loadlibrary('Tools'); loadlibrary('Here'); loadlibrary('Junk'); "
                    "loadlibrary(7); write(typeof Tools);"),
            "undefined");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Junk.so is not a valid extension"),
            std::string::npos);
  ASSERT_EQ(GetJSExtensionCount(), 2);
  EXPECT_EQ(GetJSExtensionFileName(0), inFolder);
  // A Here.so exists in the extension folder as well; the one in the current folder is found
  // first.
  EXPECT_EQ(GetJSExtensionFileName(1), here);
  // Already loaded: nothing new.
  EXPECT_EQ(RunMain("loadlibrary('tools'); write(Tools.twice(3), Here.hello());"), "6hi");
  EXPECT_EQ(GetJSExtensionCount(), 2);
}

// The name must not lead out of the current folder or the extension folders.
TEST_F(JSExtensions, LoadLibraryRefusesNamesWithAFolder) {
  // A real library is placed here and "sub" is the extension folder, so "../ext/Tools" would lead
  // to it if paths were accepted. The refusal is thus due to the name and not to a missing file.
  Library(JS_EXT_TOOLS, "ext/Tools.so");
  extensionFolders.Add(wxString::FromUTF8(folder.Path() + "/sub"));
  for (const char* name : {"../ext/Tools", "ext/Tools", "/tmp/Tools", "..", ""}) {
    SCOPED_TRACE(name);
    // A refused name throws and ends the script with an error, whereas an invalid library file is
    // only reported.
    RunMain(std::string("loadlibrary('") + name + "');", false);
    EXPECT_NE(GetJSLastErrorMessage().find("is not a library name"), std::string::npos);
    EXPECT_EQ(GetJSExtensionCount(), 0);
  }
}
