// A force plate's display record filled from the trial the way the drawing fills it, so that
// whoever reads the record before the first drawing (the VRML export) finds the plate.
#include "shape/trial/ShapeC3D.h"

bool shapeC3D::FillPlateGeometry(int plate) {
  if (!data || plate < 0 || plate >= TC3DData::kMaxPlates) return false;
  float width, length, centreOfTrial[3], corners[12];
  if (!data->GetPlateSize(plate, &width, &length) || !data->GetPlateCenter(plate, centreOfTrial) ||
      !data->GetPlateCorners(plate, corners))
    return false;
  for (float& c : corners) c = float(c / unitScale);
  ForcePlateDisplay& record = plates[plate];
  for (int k = 0; k < 3; ++k)
    record.centre[k] = (corners[k] + corners[3 + k] + corners[6 + k] + corners[9 + k]) / 4;
  record.width = float(width / unitScale);
  record.length = float(length / unitScale);
  record.thickness = 0.025f;
  return true;
}
