// The C and JavaScript extension libraries at start-up, and the two library trees that list what
// they add: the C tree beside the C project's sources, the JavaScript tree beside the host's own
// object.
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <iostream>

#include "app/desktop/ExtensionLoading.h"
#include "app/frame/MyFrame.h"
#include "interp/c/CExtensions.h"
#include "interp/js/JSExtension.h"
#include "interp/js/JSRunner.h"
#include "platform/Text8.h"
#include "shape/My3DItemData.h"

namespace {

// Pictures of the library trees' image list.
constexpr int kPictureDocument = 0;
constexpr int kPictureBook = 2;
constexpr int kPictureLibrary = 3;
// The toolkit reads a picture index of -1 as no image, so such an item shows its text alone.
constexpr int kNoPicture = -1;

// The headers every C script may include, in the order the tree shows them.
const char* const kCHeaders[] = {"stdio", "stdlib", "math", "string", "time", "ctype", "vdAPI"};
// The index a built-in header's item carries.
constexpr int kCHeaderIndex = 3;

const wxString kHostObject = "Vd";

}  // namespace

// With no extension folder the tree is left untouched. Otherwise loading comes before the fill,
// because FillCLibraryTree lists the extensions by the slots they have taken by then.
void MyFrame::LoadCExtensions() {
  if (m_cExtensionDirs.empty()) return;
  // The converted path is a temporary that lives until LoadCExtension returns, so its c_str()
  // holds for that call and no longer.
  LoadExtensionLibraries(
      m_cExtensionDirs,
      [](const wxString& path) { return LoadCExtension(platform::FromWx(path).c_str()); },
      _("Loading PicoC extension : "), _("Unable to install PicoC extension : "), std::cout);
  FillCLibraryTree();
}

void MyFrame::LoadJSExtensions() {
  if (m_jsExtensionDirs.empty()) return;
  LoadExtensionLibraries(
      m_jsExtensionDirs, [](const wxString& path) { return LoadJSExtension(path); },
      _("Loading JS extension : "), _("Unable to install JS extension : "), std::cout);
  FillJSExtensionTree();
}

void MyFrame::FillJSExtensionTree() {
  // A state built without a file refreshes the list of the host's functions.
  RunJSScript(nullptr, false, &m_jsLibraryDirs, &m_jsExtensionDirs, nullptr, this);
  // The script state above is built even when there is no tree, so the function list is refreshed
  // either way.
  if (!m_jsLibraryTree) return;
  wxDataViewTreeCtrl* tree = m_jsLibraryTree;
  tree->Freeze();
  // The tree owns the My3DItemData of its items, so this frees them. A data pointer taken from the
  // tree earlier is dangling from here on.
  tree->DeleteAllItems();
  const wxDataViewItem root = tree->AppendContainer(wxDataViewItem(), _("Extension"));

  const wxDataViewItem host =
      tree->AppendContainer(root, kHostObject, kPictureBook, kPictureDocument,
                            new My3DItemData(My3DItemData::kJSLibrary, 0, kHostObject));
  for (const wxString& name : GetJSFunctionNames())
    tree->AppendItem(host, name, kNoPicture,
                     new My3DItemData(My3DItemData::kJSLibraryFunction, 0, name, kHostObject));

  // Library and plain function items carry the slot as their index. Object items carry their
  // position within the library and object functions their position within the object, so the slot
  // of those has to come from the library node above them.
  for (int slot = 0; slot < GetJSExtensionCount(); ++slot) {
    const wxString path = GetJSExtensionFileName(slot);
    const wxArrayString names = GetJSExtensionFunctionNames(slot);
    const wxArrayString descriptions = GetJSExtensionFunctionDescriptions(slot);
    const wxArrayString objects = GetJSExtensionObjectNames(slot);
    const wxDataViewItem library =
        tree->AppendContainer(root, wxFileName(path).GetName(), kPictureBook, kPictureDocument,
                              new My3DItemData(My3DItemData::kJSLibrary, slot, path));
    if (!names.empty() && !descriptions.empty())
      for (size_t i = 0; i < names.size(); ++i) {
        // A library that gives a function no description shows "???" in its place.
        wxString description = i < descriptions.size() ? descriptions[i] : wxString();
        if (description.empty()) description = "???";
        const wxString text = names[i] + " (" + description + ")";
        tree->AppendItem(
            library, text, kNoPicture,
            new My3DItemData(My3DItemData::kJSLibraryFunction, slot, text, description));
      }
    for (size_t o = 0; o < objects.size(); ++o) {
      const int object = static_cast<int>(o);
      // Created before the branch because both ways hand it to the tree, which then owns it: as a
      // leaf when the object has no functions, as a container otherwise.
      auto* data = new My3DItemData(My3DItemData::kJSObject, object, objects[o], objects[o]);
      const wxArrayString functions = GetJSExtensionObjectFunctions(slot, object);
      if (functions.empty()) {
        tree->AppendItem(library, objects[o], kNoPicture, data);
        continue;
      }
      const wxDataViewItem container =
          tree->AppendContainer(library, objects[o], kPictureDocument, kPictureDocument, data);
      for (size_t i = 0; i < functions.size(); ++i)
        tree->AppendItem(container, functions[i], kNoPicture,
                         new My3DItemData(My3DItemData::kJSObjectFunction, static_cast<int>(i),
                                          functions[i], functions[i]));
    }
  }
  tree->Expand(root);
  tree->Thaw();
}

// With neither extensions nor project sources it returns early and the tree keeps its old content,
// which is why OnRemoveCSource deletes the last item itself.
void MyFrame::FillCLibraryTree() {
  const int extensions = GetCExtensionCount();
  if (extensions + static_cast<int>(m_cProject.size()) == 0 || !m_cLibraryTree) return;
  wxDataViewTreeCtrl* tree = m_cLibraryTree;
  tree->Freeze();
  tree->DeleteAllItems();
  // Every node is a container, also those without children.
  const wxDataViewItem root = tree->AppendContainer(wxDataViewItem(), _("Libraries"));
  const wxDataViewItem sources = tree->AppendContainer(root, _("C-Sources"), kPictureBook);
  const wxDataViewItem headers = tree->AppendContainer(root, _("Libraries"), kPictureBook);
  const wxDataViewItem libraries = tree->AppendContainer(root, _("Extensions"), kPictureBook);

  for (const char* header : kCHeaders) {
    // The label is also the stored name, from which OnCHelp builds the page: "stdio", if left
    // untranslated, leads to "stdio.html".
    const wxString label = wxGetTranslation(header);
    tree->AppendContainer(headers, label, kPictureLibrary, kPictureDocument,
                          new My3DItemData(My3DItemData::kCLibrary, kCHeaderIndex, label));
  }
  for (int slot = 0; slot < extensions; ++slot) {
    const wxString path = platform::ToWx(GetCExtensionFileName(slot));
    // An unnamed slot is skipped without renumbering, so the index of later items is still their
    // slot.
    if (path.empty()) continue;
    tree->AppendContainer(libraries, wxFileName(path).GetFullName(), kPictureLibrary,
                          kPictureDocument, new My3DItemData(My3DItemData::kCLibrary, slot, path));
  }
  for (size_t i = 0; i < m_cProject.size(); ++i)
    tree->AppendContainer(
        sources, wxFileName(m_cProject[i]).GetFullName(), kPictureDocument, kPictureDocument,
        new My3DItemData(My3DItemData::kCSource, static_cast<int>(i), m_cProject[i]));
  // The nodes were made anew, so whatever the user had opened or closed is lost and the groups are
  // opened again.
  tree->Expand(sources);
  tree->Expand(headers);
  tree->Expand(libraries);
  tree->Expand(root);
  tree->Thaw();
}
