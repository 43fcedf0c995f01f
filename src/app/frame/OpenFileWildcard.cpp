/*
 * Hands out file-dialog filters, each built on its first call and then returned by reference to
 * the same static string.
 */
#include "app/frame/OpenFileWildcard.h"

const wxString& GetOpenFileWildcard() {
  // Descriptions and patterns alternate between bars, so a missing bar would shift every pair
  // after it.
  static const wxString wildcard =
      "Motion data files|*.c3d;*.mdf;*.cme;*.ric;*.rif;*.rah;*.raw;*.txt;*.trb;*.trc;*.trt;*.taf;"
      "*.bvh;c#*.*|"
      "shape files|*.dxf;*.dxf.gz;*.dat;*.obj;*.3ds;*.shl;*.txv;*.txv.gz;*.shl.gz|"
      "Motion BVH files (*.bvh)|*.bvh|"
      "OBJ files (*.obj)|*.obj|"
      "3DS files (*.3ds)|*.3ds|"
      "DXF files (*.dxf;*.dxf.gz)|*.dxf;*.dxf.gz|"
      "Iso Surface files (*.dat)|*.dat|"
      "SHL files (*.shl)|*.shl|"
      "Vertex/Facet files (*.txv;*.txv.gz)|*.txv;*.txv.gz|"
      "All files (*.*)|*.*";
  return wildcard;
}

const wxString& GetAnalogDataWildcard() {
  static const wxString wildcard =
      "Analog Data files (*.txt;*.trt)|*.txt;*.trt|All files (*.*)|*.*";
  return wildcard;
}
