// The canvas suite's environment: a failed wx assertion fails the running test instead of opening
// a message box that would hang it, and wx's image handlers are registered as the program
// registers them at start (the GTK clipboard carries bitmaps as PNG).
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/string.h>

namespace {

class CanvasTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    wxInitAllImageHandlers();
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
      ADD_FAILURE_AT(file.utf8_str(), line)
          << "wx assertion in " << func << ": " << cond << " " << msg;
    });
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CanvasTestEnvironment);

}  // namespace
