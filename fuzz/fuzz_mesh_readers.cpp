// libFuzzer target: the mesh readers of the scene, reached as the 3D view reaches them: the OBJ
// mesh with its object index, the OBJ/MTL model (read, fitted and given normals, not drawn), 3DS,
// DXF drawings, SHL and TXV text meshes, plain or gzip-compressed. The first byte picks the kind;
// the rest is the main file, optionally followed by side files ("@@<name>" lines, e.g. a
// material library). A refusal is the expected outcome for most inputs; a crash, hang or
// sanitizer report is a fault.
#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "FuzzScratch.h"
#include "shape/DXFRenderer.h"
#include "shape/GlmModel.h"
#include "shape/Shape3DS.h"
#include "shape/ShapeOBJ.h"
#include "shape/ShapeReport.h"
#include "shape/ShapeSHL.h"
#include "shape/ShapeTVP.h"

namespace {

enum Reader { kObj, kObjAll, kModel, k3DS, kDXF, kDXFGz, kSHL, kSHLGz, kTXV, kTXVGz };

struct Kind {
  Reader reader;
  const char* name;  // main file name in the scratch folder
};

const Kind kKinds[] = {
    {kObj, "m.obj"},  {kObjAll, "m.obj"},  {kModel, "m.obj"}, {k3DS, "m.3ds"},
    {kDXF, "m.dxf"},  {kDXFGz, "m.dxf.gz"}, {kSHL, "m.shl"},   {kSHLGz, "m.shl.gz"},
    {kTXV, "m.txv"},  {kTXVGz, "m.txv.gz"},
};
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

void ReadMesh(shapeVP& shape, const std::string& path, int objectIndex) {
  shape.SetUseDisplayList(false);
  shape.SetObjectIndex(objectIndex);
  shape.Load(path);
}

void ReadModel(const std::string& path) {
  GlmModel* model = glmReadOBJ(path.c_str());
  if (!model) return;
  glmFitToUnit(model);
  glmMakeFacetNormals(model);
  float extents[3];
  glmGetExtents(model, extents);
  glmVertexNormals(model, 90.0f);
  glmFree(model);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wxInitialize();
  // Refusals are logged or reported; neither may open a window or fill the output.
  wxLog::EnableLogging(false);
  SetShapeReporter([](const wxString&, const wxString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* pinned = getenv("VARODYN_FUZZ_KIND");  // one reader for a local run
  const Kind& kind = kKinds[(pinned ? size_t(atoi(pinned)) : data[0]) % kKindCount];
  const auto& folder = fuzz::Scratch::Folder("varodyn-fuzz-mesh");
  fuzz::Scratch::Empty(folder);
  const std::string path = fuzz::WriteFiles(
      folder, kind.name, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  switch (kind.reader) {
    case kObj: {
      shapeOBJ shape;
      ReadMesh(shape, path, 1);
      break;
    }
    case kObjAll: {
      shapeOBJ shape;
      ReadMesh(shape, path, 0);
      break;
    }
    case kModel:
      ReadModel(path);
      break;
    case k3DS: {
      shape3DS shape;
      ReadMesh(shape, path, 0);
      break;
    }
    case kDXF:
    case kDXFGz: {
      DXFRenderer drawing;
      drawing.Load(path);
      break;
    }
    case kSHL:
    case kSHLGz: {
      shapeSHL shape;
      ReadMesh(shape, path, 0);
      break;
    }
    case kTXV:
    case kTXVGz: {
      shapeTVP shape;
      ReadMesh(shape, path, 0);
      break;
    }
  }
  return 0;
}
