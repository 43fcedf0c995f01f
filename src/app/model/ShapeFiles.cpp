/*
 * Picks the reader class from a file's name, loads the mesh and hands it out only once it is
 * loaded. ChooseShapeFile uses the same loader to test the user's choice and to count its objects,
 * then drops that mesh: its caller gets only a path and an object index.
 */
#include "app/model/ShapeFiles.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

#include "app/dialogs/ShellPrompts.h"
#include "app/dialogs/SingleChoice.h"
#include "app/frame/MyFrame.h"
#include "shape/DXFRenderer.h"
#include "shape/Isosurface.h"
#include "shape/MeshShapeForPath.h"
#include "shape/ShapeOBJ.h"

namespace {

// One entry: the toolkit refuses a wildcard that ends in a bar.
const char* const kShapeWildcard =
    "Shape files |*.3ds;*.obj;*.dxf;*.dat;*.txv;*.shl;*.txv.gz;*.shl.gz;*.dxf.gz";

std::unique_ptr<shape3D> NewShapeForPath(const wxString& path) {
  const wxString extension = wxFileName(path).GetExt().Lower();
  // GetExt gives just "gz" for a name like "part.dxf.gz", so the last seven characters are
  // compared as well.
  if (path.Right(7).Lower() == ".dxf.gz" || extension == "dxf")
    return std::make_unique<DXFRenderer>();
  if (extension == "dat") return std::make_unique<isosurface>();
  // May be null for an unknown name; the cast below then yields null too, and LoadShape reports
  // the failure.
  std::unique_ptr<shapeVP> mesh(NewMeshShapeForPath(path));
  // Every object of an OBJ file.
  if (dynamic_cast<shapeOBJ*>(mesh.get())) mesh->SetObjectIndex(0);
  return mesh;
}

}  // namespace

shape3D* LoadShape(const wxString& path) {
  if (!wxFileName::FileExists(path)) {
    wxLogWarning("%s%s", _("Unable to find : "), path);
    return nullptr;
  }
  std::unique_ptr<shape3D> shape = NewShapeForPath(path);
  if (shape) shape->Load(path);
  if (!shape || !shape->IsLoaded()) {
    wxLogWarning("%s%s", _("Error loading shape : "), path);
    return nullptr;
  }
  // Ownership passes to the caller here; on the failure paths above the unique_ptr deletes the
  // shape.
  return shape.release();
}

wxString MyFrame::ChooseShapeFile(int& objectIndex, const wxString& defaultFolder) {
  const wxString folder = wxGetCwd();
  // -1 means no single object was picked, and it also stands when the file holds just one.
  objectIndex = -1;
  wxString path = ShellFilePrompt()(_("Choose shape file"), defaultFolder, wxString(), wxString(),
                                    kShapeWildcard, wxFD_OPEN, nullptr);
  if (!path.empty()) {
    std::unique_ptr<shape3D> shape(LoadShape(path));
    if (!shape) {
      // A file that does not load is reported like a cancelled prompt, by an empty path.
      path.clear();
    } else if (const int count = shape->GetObjectCount(); count > 1) {
      wxArrayString names;
      shape->GetObjectList(&names);
      names.Add(_("All objects"));
      // With three objects the entries are 0 to 2 and "All objects" is 3, which fails chosen <
      // count and keeps -1.
      const int chosen =
          AskSingleChoice(_("Select object shape"), wxFileName(path).GetName(), names, 0);
      // "All objects", the last entry, reads the whole file, as cancelling does.
      if (chosen >= 0 && chosen < count) objectIndex = chosen;
    }
  }
  // Puts back the working directory saved at the start, which the file prompt may have changed.
  wxSetWorkingDirectory(folder);
  return path;
}
