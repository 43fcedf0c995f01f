// The data tree on the screen: the published sample's events drawn with their pictures. Only
// the first frame a process shows reaches the grabbed screen here, so this suite runs alone.
#include <wx/dataview.h>
#include <wx/imaglist.h>

#include <filesystem>

#include "ShownFrameSupport.h"

namespace apptest {
namespace {

class ShownFrameDataTree : public ShownFrameTest {};

// Whether the picture's opaque pixels are found, all of them, somewhere in the area of image.
bool DrawnIn(const wxImage& image, const wxRect& area, const wxImage& picture) {
  for (int y = area.GetTop(); y + picture.GetHeight() <= area.GetBottom(); ++y)
    for (int x = area.GetLeft(); x + picture.GetWidth() <= area.GetRight(); ++x) {
      bool same = true;
      for (int py = 0; same && py < picture.GetHeight(); ++py)
        for (int px = 0; same && px < picture.GetWidth(); ++px) {
          if (picture.IsTransparent(px, py)) continue;
          same = image.GetRed(x + px, y + py) == picture.GetRed(px, py) &&
                 image.GetGreen(x + px, y + py) == picture.GetGreen(px, py) &&
                 image.GetBlue(x + px, y + py) == picture.GetBlue(px, py);
        }
      if (same) return true;
    }
  return false;
}

TEST_F(ShownFrameDataTree, TheSamplesEventsShowTheirPicture) {
  const std::filesystem::path original =
      std::filesystem::path(VARODYN_SHARED_DATA) / "c3d" / "sample01" / "Eb015pi.c3d";
  if (!std::filesystem::exists(original)) GTEST_SKIP() << "no sample data at " << original;
  const std::string path = scratch + "/Eb015pi.c3d";
  std::filesystem::copy_file(original, path);
  ShowFrame();
  ASSERT_TRUE(frame->OpenFile(wxString::FromUTF8(path), 0));
  wxDataViewTreeCtrl* tree = frame->m_dataTree;
  const wxDataViewItem root = tree->GetNthChild(wxDataViewItem(), 0);
  const wxDataViewItem events = tree->GetNthChild(root, tree->GetChildCount(root) - 1);
  ASSERT_EQ(tree->GetItemText(events), "Events [3]");
  tree->Expand(events);
  tree->EnsureVisible(tree->GetNthChild(events, 2));
  // Header events: the general context's first picture; the star of the events node.
  wxImage picture = tree->GetImageList()->GetBitmap(25).ConvertToImage();
  picture.InitAlpha();
  wxImage star = tree->GetImageList()->GetBitmap(18).ConvertToImage();
  star.InitAlpha();
  const wxImage image = GrabFrame();
  const wxRect shown = tree->GetScreenRect();
  const wxRect inFrame(shown.GetPosition() - area.GetPosition(), shown.GetSize());
  EXPECT_TRUE(DrawnIn(image, inFrame, picture));
  EXPECT_TRUE(DrawnIn(image, inFrame, star));
}

}  // namespace
}  // namespace apptest
