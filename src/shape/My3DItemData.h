// What an item of a workspace tree stands for: a type code, an index within that type and the
// item's name, with two further texts some trees use. The model tree uses type 100 for a model
// segment (the centre of mass included, after the segments) and 101 for a joint, with the two
// texts empty. The Zelt function tree uses 200 for an extension library (index: its position in
// the tree, name: its path) and 201 for one of its functions (index: the library's position,
// name: the function, extra: its description). Tree controls own their items' data and delete it with the item.
#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

class My3DItemData : public wxTreeItemData {
 public:
  static constexpr int kModelSegment = 100;
  static constexpr int kModelJoint = 101;
  static constexpr int kExtensionLibrary = 200;
  static constexpr int kExtensionFunction = 201;
  // A function of a compiled script (index: its 1-based line, name: its file, fileName: its
  // description); Zelt and JavaScript.
  static constexpr int kZeltFunction = 203;
  static constexpr int kJSFunction = 223;

  My3DItemData(int type, int index, const wxString& name, const wxString& extra = wxString(),
               const wxString& fileName = wxString())
      : type(type), index(index), name(name), extra(extra), fileName(fileName) {}

  int type;
  int index;
  wxString name;
  wxString extra;
  wxString fileName;
};
