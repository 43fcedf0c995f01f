// The Zelt extension libraries at start-up and the Zelt function tree that lists what they add.
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <iostream>
#include <vector>

#include "app/desktop/ExtensionLoading.h"
#include "app/frame/MyFrame.h"
#include "platform/Text8.h"
#include "script/ext/ExtExports.h"
#include "script/ext/ExtLibraries.h"
#include "script/files/ZeltPaths.h"
#include "shape/My3DItemData.h"

namespace {

// Pictures of the function tree's image list.
constexpr int kPictureDocument = 0;
constexpr int kPictureBook = 2;

// A library with fewer functions than this is shown opened.
constexpr int kOpenBelow = 3;

}  // namespace

// The libraries are installed before the tree is filled, because FillExtensionTree lists only what
// the extension table holds at that moment.
void MyFrame::LoadScriptExtensions() {
  LoadExtensionLibraries(
      GetZeltExtensionPaths(),
      [](const wxString& path) { return InstallExtLibrary(platform::FromWx(path).c_str()); },
      _("Loading extension : "), wxString(), std::cout);
  FillExtensionTree();
}

// With no library loaded, or without the tree control, this returns before touching the tree, so
// whatever it showed stays.
void MyFrame::FillExtensionTree() {
  const int count = GetExtensionNumber();
  if (count == 0 || !m_functionTree) return;
  // The buffer gets room for every counted library, then shrinks to the number of slots the call
  // reports, so the loop below visits only slots filled in.
  std::vector<int> slots(static_cast<size_t>(count));
  slots.resize(static_cast<size_t>(GetExtensionIndex(slots.data(), count)));

  wxDataViewTreeCtrl* tree = m_functionTree;
  tree->Freeze();
  tree->DeleteAllItems();
  const wxDataViewItem root = tree->AppendContainer(wxDataViewItem(), _("Extension"));
  for (size_t k = 0; k < slots.size(); ++k) {
    // The slot is what the extension table is asked by, while the item data keeps the place in
    // this listing. With slots 0 and 2, the second library is queried as 2 but stored as 1.
    const int slot = slots[k];
    const int position = static_cast<int>(k);
    const wxString path = platform::ToWx(GetLibraryName(slot));
    // The tree takes ownership of the item data and frees it with the item.
    const wxDataViewItem library =
        tree->AppendContainer(root, wxFileName(path).GetName(), kPictureBook, kPictureDocument,
                              new My3DItemData(My3DItemData::kExtensionLibrary, position, path));
    const int functions = GetFunctionCount(slot);
    for (int j = 0; j < functions; ++j) {
      char name[kExtNameSize];
      GetFunctionName(slot, j, name);
      const wxString functionName = platform::ToWx(name);
      tree->AppendItem(library, functionName, -1,
                       new My3DItemData(My3DItemData::kExtensionFunction, position, functionName,
                                        platform::ToWx(GetFunctionDescription(slot, j))));
    }
    // Two functions leave the library opened, three leave it closed.
    if (functions < kOpenBelow) tree->Expand(library);
  }
  tree->Expand(root);
  tree->Thaw();
}
