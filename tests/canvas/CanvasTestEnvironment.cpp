// The canvas suite's environment: wx's image handlers are registered as the program registers
// them at start (the GTK clipboard carries bitmaps as PNG). A failed wx assertion fails the
// running test through the GL suites' main.
#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

class CanvasTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    wxInitAllImageHandlers();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CanvasTestEnvironment);

}  // namespace
