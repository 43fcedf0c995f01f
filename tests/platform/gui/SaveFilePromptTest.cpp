// The save dialog's name gets the chosen filter's extension when it has none, whatever the
// desktop's dialog does with a typed name.
#include "platform/gui/SaveFilePrompt.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>

namespace {

const char kImages[] = "JPEG files (*.jpg)|*.jpg|PNG files (*.png)|*.png|All files|*";
const char kModels[] = "3D Model (*.kv3;*.kv4)|*.kv3;*.kv4";

TEST(SaveFilePrompt, TheChosenFiltersExtensionIsAddedToANameWithoutOne) {
  struct Case {
    const char* path;
    const char* wildcard;
    int filter;
    const char* saved;
  } cases[] = {
      {"/home/u/walkmodel", kModels, 0, "/home/u/walkmodel.kv3"},
      {"/home/u/walkmodel.kv4", kModels, 0, "/home/u/walkmodel.kv4"},
      {"/home/u/shot", kImages, 1, "/home/u/shot.png"},
      {"/home/u/shot", kImages, 0, "/home/u/shot.jpg"},
      // A name with an extension of its own is the user's choice.
      {"/home/u/shot.tif", kImages, 0, "/home/u/shot.tif"},
      {"/home/u/subject.01", kModels, 0, "/home/u/subject.01"},
      // A folder with a dot does not make an extension of the name.
      {"/home/u/v1.2/walk", "*.c3d", 0, "/home/u/v1.2/walk.c3d"},
      // Filters that take any name, or none chosen, add nothing.
      {"/home/u/shot", kImages, 2, "/home/u/shot"},
      {"/home/u/shot", "All files (*.*)|*.*", 0, "/home/u/shot"},
      {"/home/u/shot", kImages, 7, "/home/u/shot"},
      {"/home/u/shot", kImages, -1, "/home/u/shot"},
      {"", kImages, 0, ""},
      // The first concrete pattern of the filter, past blanks and wildcards.
      {"/home/u/take", "Movies| *.a?i ; *.avi", 0, "/home/u/take.avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WithFilterExtension(c.path, c.wildcard, c.filter), c.saved);
    // Asking twice changes nothing more.
    EXPECT_EQ(WithFilterExtension(c.saved, c.wildcard, c.filter), c.saved);
  }
}

TEST(SaveFilePrompt, AskSaveFileHandsTheDialogsAnswerBackWithTheExtension) {
  const SaveFileChooser saved = SaveFileDialog();
  int flagsSeen = 0;
  wxString wildcardSeen;
  SaveFileDialog() = [&](const wxString&, const wxString&, const wxString&,
                         const wxString& wildcard, int flags, wxWindow*) {
    flagsSeen = flags;
    wildcardSeen = wildcard;
    return SaveFileChoice{"/tmp/walkmodel", 0};
  };
  EXPECT_EQ(AskSaveFile("Save", "/tmp", "", kModels, wxFD_OVERWRITE_PROMPT, nullptr),
            "/tmp/walkmodel.kv3");
  EXPECT_TRUE(flagsSeen & wxFD_SAVE);
  EXPECT_TRUE(flagsSeen & wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(wildcardSeen, kModels);
  SaveFileDialog() = [](auto&&...) { return SaveFileChoice{}; };
  EXPECT_EQ(AskSaveFile("Save", "/tmp", "", kModels, 0, nullptr), "");
  SaveFileDialog() = saved;
}

}  // namespace
