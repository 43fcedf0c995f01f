// A trial's page closed gives back what opening it took: the bytes its trial, scene and data
// tree held are freed, and with the C library's allocator the free room they leave inside the
// heap is no longer resident (tens of megabytes for a trial of many markers, held for nothing);
// with the last 3D view, the GL driver's code its paint brought in is no longer resident.
#include <GL/gl.h>
#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "LowMemoryChild.h"
#include "TrialCanvasSupport.h"
#include "app/frame/MyFrame.h"

#if defined(__SANITIZE_ADDRESS__)
#define VARODYN_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARODYN_OWN_ALLOCATOR 1
#endif
#endif

namespace apptest {
namespace {

constexpr std::size_t kMiB = 1 << 20;

// The resident bytes of the mappings whose line (range, rights, name last) names says yes to.
long long ResidentOf(const std::function<bool(const std::string& mapping)>& names) {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool counted = false;
  long long resident = 0;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first.empty()) continue;
    if (first.back() != ':') {
      counted = names(line);
    } else if (counted && first == "Rss:") {
      long long kB = 0;
      fields >> kB;
      resident += kB * 1024;
    }
  }
  return resident;
}

#ifndef VARODYN_OWN_ALLOCATOR
// The resident bytes of the heap's free room: its pages in memory (the [heap] mapping) less the
// bytes of its blocks in use (those of every arena, which errs on the small side).
long long FreeHeapResident() {
  return ResidentOf([](const std::string& mapping) {
           return mapping.size() >= 6 && mapping.compare(mapping.size() - 6, 6, "[heap]") == 0;
         }) -
         static_cast<long long>(mallinfo2().uordblks);
}
#endif

// The resident bytes of the GL driver's code compiler and driver libraries (Mesa's software
// renderer maps both once a context draws), 0 when no such library is mapped.
long long DriverResident() {
  return ResidentOf([](const std::string& mapping) {
    return mapping.find("libLLVM") != std::string::npos ||
           mapping.find("_dri.so") != std::string::npos;
  });
}

class PageCloseMemory : public TrialCanvasTest {
 protected:
  // A trial of `markers` unlabelled markers of 10 frames, each on a point of its own.
  std::string WriteTrial(int markers) {
    const std::string path = scratch + "/many.c3d";
    TDataFile trial(markers, 10, 100, 0, 1, 3);
    for (int p = 0; p < markers; ++p)
      for (int f = 0; f < 10; ++f)
        for (int d = 0; d < 3; ++d) trial.points->Set(3 * p + d, f, 3.0 * p + 50.0 * d + f);
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    return path;
  }
  // The page closed as its tab's close button closes it: the request, the page deleted, then
  // the notice that it is gone.
  void ClosePage(wxWindow* page) {
    wxAuiNotebookEvent close(wxEVT_AUINOTEBOOK_PAGE_CLOSE, book->GetId());
    close.SetEventObject(book);
    close.SetSelection(book->GetPageIndex(page));
    book->GetEventHandler()->ProcessEvent(close);
    ASSERT_TRUE(close.IsAllowed());
    book->DeletePage(book->GetPageIndex(page));
    wxAuiNotebookEvent closed(wxEVT_AUINOTEBOOK_PAGE_CLOSED, book->GetId());
    closed.SetEventObject(book);
    book->GetEventHandler()->ProcessEvent(closed);
  }
};

TEST_F(PageCloseMemory, ClosingATrialsPageGivesBackWhatOpeningItTook) {
  const std::string path = WriteTrial(15000);
  // The first round makes what stays for the process's life (the view's shared pieces).
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const std::size_t before = HeapInUse();
    ASSERT_TRUE(frame->OpenFile(path, 0));
    myGLCanvas* canvas = frame->GetCurrentCanvas();
    ASSERT_TRUE(canvas);
    const std::size_t opened = HeapInUse();
    EXPECT_GT(opened, before + 8 * kMiB);  // the trial and its tree are held while open
    if (canvas->MakeCurrent()) {
      canvas->Render();
      glFinish();
    }
    const long long driverDrawing = DriverResident();
    ClosePage(canvas);
    EXPECT_EQ(frame->GetCanvasCount(), 0);
    // With the last view gone, the driver's code pages its paint made resident go too (its
    // pages the loader wrote stay).
    if (driverDrawing > 16 * static_cast<long long>(kMiB))
      EXPECT_LT(DriverResident(), driverDrawing / 3) << "of " << driverDrawing / kMiB << " MiB";
    if (round == 1) continue;
    EXPECT_LT(HeapInUse(), before + kMiB) << "of " << (opened - before) / kMiB << " MiB";
#ifndef VARODYN_OWN_ALLOCATOR
    EXPECT_LT(FreeHeapResident(), 2 * static_cast<long long>(kMiB));
#endif
  }
}

}  // namespace
}  // namespace apptest
