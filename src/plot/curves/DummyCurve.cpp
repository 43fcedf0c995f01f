/*
 * Sets axis and value range by hand after clearing, since no samples supply them.
 */
#include "plot/curves/DummyCurve.h"

MyDymmyCurve::MyDymmyCurve(double timeStep, int lastIndex) : MyCurve(wxString()) {
  FreeData();
  m_timeStep = timeStep;
  m_lastIndex = lastIndex;
  m_startY = -1;
  m_endY = 1;
}

wxString MyDymmyCurve::GetTypeName() {
  return "dummy";
}
