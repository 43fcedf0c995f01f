// Looking an item up by its label in one of the frame's trees, as a user reads it.
#pragma once

#include <wx/dataview.h>

namespace apptest {

// The first item labelled text below from, depth first; not ok when there is none.
inline wxDataViewItem FindTreeItem(wxDataViewTreeCtrl* tree, const wxDataViewItem& from,
                                   const wxString& text) {
  wxDataViewItemArray children;
  tree->GetModel()->GetChildren(from, children);
  for (const wxDataViewItem& child : children) {
    if (tree->GetItemText(child) == text) return child;
    const wxDataViewItem found = FindTreeItem(tree, child, text);
    if (found.IsOk()) return found;
  }
  return wxDataViewItem();
}

}  // namespace apptest
