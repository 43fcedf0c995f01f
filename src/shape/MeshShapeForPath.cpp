/*
 * Compares the lower-cased ending of the name and creates the matching importer without opening
 * the file.
 */
#include "shape/MeshShapeForPath.h"

#include <wx/filename.h>

#include "shape/Shape3DS.h"
#include "shape/ShapeOBJ.h"
#include "shape/ShapeSHL.h"
#include "shape/ShapeTVP.h"

shapeVP* NewMeshShapeForPath(const wxString& path) {
  const wxString extension = wxFileName(path).GetExt().Lower();
  // For "a.txv.gz" the extension is just "gz", so the last seven characters are compared too.
  const wxString tail = path.Right(7).Lower();
  if (extension == "obj") return new shapeOBJ;
  if (extension == "3ds") return new shape3DS;
  if (tail == ".txv.gz" || extension == "txv") return new shapeTVP;
  if (tail == ".shl.gz" || extension == "shl") return new shapeSHL;
  return nullptr;
}
