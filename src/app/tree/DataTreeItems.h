// What the data tree's builder, its selection and the data pages share: the pictures of event
// items and the lookup of an item by what it stands for.
#pragma once

#include <wx/dataview.h>
#include <wx/string.h>

// Event items show one of nine pictures of the data tree's image list: context (0 left, 1 right,
// 2 other) by icon id (0, 1, 2).
constexpr int kFirstEventPicture = 19;
constexpr int kLastEventPicture = 27;
// The picture of an event of that context and icon id; -1 (none) outside the nine.
int EventTreePicture(int context, int icon);

// Finds, under every top-level item of the tree, the first leaf whose item data has that type,
// index and file name (exact comparison); it is appended to selection (when given) and made
// the tree's current item. False when no leaf matches.
bool SelectDataViewItems(wxDataViewTreeCtrl* tree, int type, int index, const wxString& fileName,
                         wxDataViewItemArray* selection);
// The same search below one container; a find in a child container ends the walk.
bool SelectDataViewItemsUnder(wxDataViewTreeCtrl* tree, const wxDataViewItem& container, int type,
                              int index, const wxString& fileName, wxDataViewItemArray* selection);

// Makes the leaves of a group of the data tree that were left for its first expand (a group of
// many leaves stands under one placeholder until then); false when none were pending.
bool FillDataTreeGroup(wxDataViewTreeCtrl* tree, const wxDataViewItem& group);
// The same, only when one of the group's pending leaves stands for that type, index and trial
// file: a search fills the group it finds in and leaves the others as they are.
bool FillDataTreeGroupHolding(wxDataViewTreeCtrl* tree, const wxDataViewItem& group, int type,
                              int index, const wxString& fileName);
