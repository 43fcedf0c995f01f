// The Plot menu's "Parametric Graph (XY)": one coordinate of a marker of the current trial
// against one coordinate of a marker (the same or another), chosen in XYGraphDlg, on a new plot
// page of the views book.
#pragma once

class PlotFrameCalls;

// Nothing without a current canvas, trial and views book, or when the trial has no markers.
void OnXYGraph(PlotFrameCalls& frame);
