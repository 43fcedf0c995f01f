// Writes the seed corpus of the C3D reader's fuzz target into the folder given: small trials
// written by the project's own writer (points only, points with analog channels and a plate,
// events, many labels, analog only).
#include <cstdio>
#include <string>

#include "C3DFile/C3DData.h"

namespace {

void Points(TC3DData& t, int P, int N, int dim) {
  t.dimension = dim;
  t.pointRate = 100.0f;
  t.points = new Matrix2D(P * dim, N);
  for (int f = 0; f < N; ++f)
    for (int r = 0; r < P * dim; ++r) t.points->Set(r, f, r * 10.0 + f);
  t.SetDefaultPointLabels(P);
}

bool Write(TC3DData& t, const std::string& path) {
  if (t.WriteC3D(path.c_str(), "Corvenna", "seeds", nullptr, true)) return true;
  fprintf(stderr, "cannot write %s: %s\n", path.c_str(), t.GetErrorText());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;
  {
    TC3DData t;
    Points(t, 2, 3, 4);
    ok &= Write(t, dir + "/points.c3d");
  }
  {
    TC3DData t;
    Points(t, 3, 4, 5);
    t.analog = new Matrix2D(6, 8);
    t.analogRate = 200.0f;
    t.SetDefaultChannelLabels(6);
    t.plateCount = 1;
    t.plates[0].type = 4;
    for (int k = 0; k < 6; ++k) t.plates[0].channels[k] = k + 1;
    t.plates[0].calMatrix = new float[36]();
    t.plates[0].calRows = t.plates[0].calCols = 6;
    t.events = new TLabelList;
    t.events->Add(TLabelItem(1, "RHS"));
    t.extEvents = new TLabelList;
    t.extEvents->Add(TLabelItem(2, "Foot Strike", "Left", 1));
    ok &= Write(t, dir + "/plate.c3d");
  }
  {
    TC3DData t;
    Points(t, 260, 1, 3);
    ok &= Write(t, dir + "/labels.c3d");
  }
  {
    TC3DData t;
    t.analog = new Matrix2D(2, 4);
    t.analogRate = 40.0f;
    ok &= Write(t, dir + "/analog.c3d");
  }
  return ok ? 0 : 1;
}
