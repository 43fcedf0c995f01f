#include "plot/wxPlotEvent.h"

// One translation unit, in this order, so the types are handed out in this order.
wxDEFINE_EVENT(PLOT_CURVE_SELECTING, wxPlotEvent);
wxDEFINE_EVENT(PLOT_CURVE_SELECTED, wxPlotEvent);
wxDEFINE_EVENT(PLOT_CURVE_CLICK, wxPlotEvent);
wxDEFINE_EVENT(PLOT_CURVE_DCLICK, wxPlotEvent);
