// What an item of a workspace tree stands for: a type code, an index within that type and the
// item's name, with two further texts some trees use. The model tree uses type 100 for a model
// segment (the centre of mass included, after the segments) and 101 for a joint, with the two
// texts empty. The Zelt function tree uses 200 for an extension library (index: its position in
// the tree, name: its path) and 201 for one of its functions (index: the library's position,
// name: the function, extra: its description). The C library tree uses 210 for a built-in header
// (index 3, name: its label) or an extension library (index: its slot, name: its path) and 214
// for a source of the C project (index: its position in the list, name: its path). The
// JavaScript library tree uses 220 for the host object "Vd" (index 0) or an extension library
// (index: its slot, name: its path), 221 for a function of either (index: the library's slot,
// name: the function or the node's text, extra: "Vd" or the description), 225 for an object of
// an extension (index: the object's, name and extra: its name) and 226 for a function of such an
// object (index: the function's, name and extra: its text). Tree controls own their items'
// data and delete it with the item.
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
  static constexpr int kCLibrary = 210;
  static constexpr int kCSource = 214;
  static constexpr int kJSLibrary = 220;
  static constexpr int kJSLibraryFunction = 221;
  static constexpr int kJSObject = 225;
  static constexpr int kJSObjectFunction = 226;

  My3DItemData(int type, int index, const wxString& name, const wxString& extra = wxString(),
               const wxString& fileName = wxString())
      : type(type), index(index), name(name), extra(extra), fileName(fileName) {}

  int type;
  int index;
  wxString name;
  wxString extra;
  wxString fileName;
};
