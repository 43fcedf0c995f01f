// The function lists of the script panes: what a clean compile check found, grouped by source
// file, and the way from an item to its file's line.
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include "app/frame/MyFrame.h"
#include "app/frame/ScriptFunctionDescription.h"
#include "host/editor/ScriptEditor.h"
#include "platform/Text8.h"
#include "script/tree/FunctionRegistry.h"
#include "script/tree/MarkList.h"
#include "shape/My3DItemData.h"

namespace {

constexpr int kPictureFunction = 0;
constexpr int kPictureFile = 1;
constexpr int kPictureObject = 2;
constexpr int kMarkBuffer = 260;

}  // namespace

// The line counts from 1. The result is that line's text, followed by " : " and the comment when
// the next line starts with "//" after any indentation. It is empty when the file cannot be read
// or the line has no successor, and callers must then supply their own text.
wxString GetScriptFunctionDescription(const wxString& file, int line) {
  wxTextFile text;
  if (line < 1 || !wxFileName::FileExists(file) || !text.Open(file)) return wxString();
  if (static_cast<size_t>(line) >= text.GetLineCount()) return wxString();
  wxString result = text.GetLine(static_cast<size_t>(line - 1));
  wxString next = text.GetLine(static_cast<size_t>(line));
  next.Trim(false);
  if (next.StartsWith("//")) {
    wxString comment = next.Mid(2);
    comment.Trim(true).Trim(false);
    result += " : " + comment;
  }
  return result;
}

// Replaces the whole content of the tree, which FillExtensionTree also fills, so the two listings
// never stand together. Without a mark list the earlier content stays.
void MyFrame::ListScriptFunctions() {
  TMarkList* marks = GetFuncList();
  if (!marks || !m_functionTree) return;
  wxDataViewTreeCtrl* tree = m_functionTree;
  tree->Freeze();
  tree->DeleteAllItems();
  const wxDataViewItem root = tree->AppendContainer(wxDataViewItem(), _("Functions"));
  wxString lastFile;
  wxDataViewItem container;
  for (int i = 0; i < marks->GetCount(); ++i) {
    // Zeroed buffers read as empty strings wherever the call writes nothing.
    char name[kMarkBuffer] = {};
    char file[kMarkBuffer] = {};
    const int line = marks->GetItemInfo(name, file, kMarkBuffer, i);
    const wxString fileName = platform::ToWx(file);
    const wxString label = wxString::Format(_("%s :  line %d"), platform::ToWx(name), line);
    wxString description = GetScriptFunctionDescription(fileName, line);
    if (description.empty()) description = label;
    // Only neighbouring marks are compared, ignoring case. Marks from files A, A, B, A therefore
    // give three containers, the last a second one for A.
    if (!container.IsOk() || fileName.CmpNoCase(lastFile) != 0) {
      lastFile = fileName;
      container = tree->AppendContainer(root, wxFileName(fileName).GetFullName(), kPictureFile,
                                        kPictureFile);
    }
    // The item carries its line as index and its file as name, the two values GoToFunctionOf needs
    // to open the source.
    tree->AppendItem(container, label, kPictureFunction,
                     new My3DItemData(My3DItemData::kZeltFunction, line, fileName, wxString(),
                                      description));
  }
  // The container variable now holds the last file, so that one alone is opened and earlier ones
  // stay closed.
  if (container.IsOk()) tree->Expand(container);
  tree->Expand(root);
  tree->Thaw();
}

// Each entry is "name,params,file,line", and missing trailing fields count as empty. An empty list
// returns early and keeps the tree as it was.
void MyFrame::ListJSFunctions(const wxString& scriptPath, const wxArrayString& entries) {
  if (entries.empty() || !m_jsLibraryTree) return;
  wxDataViewTreeCtrl* tree = m_jsLibraryTree;
  tree->Freeze();
  tree->DeleteAllItems();
  const wxDataViewItem root =
      tree->AppendContainer(wxDataViewItem(), wxFileName(scriptPath).GetName());
  wxString lastFile;
  wxString lastObject;
  wxDataViewItem fileItem;
  wxDataViewItem objectItem;
  for (const wxString& entry : entries) {
    // The null escape character switches off escaping, so backslashes in a file path survive the
    // split.
    const wxArrayString fields = wxSplit(entry, ',', '\0');
    const wxString name = fields.size() > 0 ? fields[0] : wxString();
    const wxString params = fields.size() > 1 ? fields[1] : wxString();
    const wxString file = fields.size() > 2 ? fields[2] : wxString();
    const wxString lineText = fields.size() > 3 ? fields[3] : wxString();
    // Starting from 0 gives an entry without a line field a defined number.
    long line = 0;
    lineText.ToLong(&line);
    if (!fileItem.IsOk() || file.CmpNoCase(lastFile) != 0) {
      lastFile = file;
      fileItem = tree->AppendContainer(root, wxFileName(file).GetFullName(), kPictureFile,
                                       kPictureFile);
    }
    // The first point divides object from method: "Shape.draw" has it at 5, giving "Shape" and
    // "draw". A name without one goes directly under its file.
    const int point = name.Find('.');
    if (point == wxNOT_FOUND) {
      const wxString label = wxString::Format(_("%s(%s) :  line %s"), name, params, lineText);
      tree->AppendItem(fileItem, label, kPictureFunction,
                       new My3DItemData(My3DItemData::kJSFunction, static_cast<int>(line), file,
                                        wxString(), label));
      continue;
    }
    const wxString object = name.Left(static_cast<size_t>(point));
    const wxString method = name.Mid(static_cast<size_t>(point) + 1);
    // Only a change of name opens a new object: the same object in the next file keeps the
    // container it had.
    if (!objectItem.IsOk() || object != lastObject)
      objectItem = tree->AppendContainer(fileItem, object, kPictureObject, kPictureObject);
    const wxString label = wxString::Format(_("%s :  line %s"), method, lineText);
    tree->AppendItem(objectItem, label, kPictureFunction,
                     new My3DItemData(My3DItemData::kJSFunction, static_cast<int>(line), file,
                                      wxString(), label));
    // Plain functions skip this through the continue above, so for A.x, f, A.y the method y still
    // joins the container opened for x.
    lastObject = object;
  }
  if (fileItem.IsOk()) tree->Expand(fileItem);
  tree->Expand(root);
  tree->Thaw();
}

// The type check matters because the function tree can also hold extension items, which have no
// source line. Containers made without item data give a null pointer and are ignored too.
void MyFrame::GoToFunctionOf(wxDataViewTreeCtrl* tree, int type) {
  if (!tree) return;
  const wxDataViewItem item = tree->GetSelection();
  auto* data = item.IsOk() ? dynamic_cast<My3DItemData*>(tree->GetItemData(item)) : nullptr;
  if (data && data->type == type && !data->name.empty() && wxFileName::FileExists(data->name)) {
    GoToSourceLine(data->name, data->index - 1);
    if (wxSTEditorSafe* editor = GetSelectedEditor()) editor->Refresh();
  }
}

void MyFrame::OnFunctionTreeActivated(wxDataViewEvent&) {
  GoToFunctionOf(m_functionTree, My3DItemData::kZeltFunction);
  // The menus are brought up to date even when the item led to no source line.
  UpdateMenuState();
}

void MyFrame::OnLibraryTreeSelect(wxDataViewEvent&) {
  GoToFunctionOf(m_jsLibraryTree, My3DItemData::kJSFunction);
  UpdateMenuState();
}
