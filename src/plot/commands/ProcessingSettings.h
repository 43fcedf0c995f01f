// The numbers the processing pipeline reads when it runs (method, order, cut-off, factor,
// offset, target flags, longest gap) and the names of its nine operations. The settings take
// their initial values at every program start and are not stored in the configuration: the
// Calc page changes them for the rest of the run.
#pragma once

#include <wx/string.h>

struct ProcessingSettings {
  int diff_type = 0;       // 0 cubic spline, 1 interpolate 5, 2 interpolate 3, 3 Stirling 5
  int diff_order = 1;      // derivative order (spline) or repetitions (the others)
  int int_type = 1;        // 0 Euler, 1 trapeze, 2 Simpson
  int int_order = 1;       // repetitions
  int filter_type = 1;     // 0 moving average, 1 Butterworth, 2 damped Butterworth
  double cutt_off = 10.0;  // Hz, above 0
  double scale = 1.0;
  double offset = 0.0;
  bool base_line = true;    // the base-line window is the plot selection
  bool all_curve = false;   // every curve of the plot instead of the current one
  bool all_marker = false;  // every marker of the current trial
  bool all_analog = false;  // every analog channel that no force plate uses
  bool all_force = false;   // every force-plate channel
  double gap = 10.0;        // longest gap filled, in percent of the processed samples; above 0
};

// The program's one set.
ProcessingSettings& CurrentProcessingSettings();

enum ProcessingOperation {
  kProcessDifferentiate = 0,
  kProcessIntegration,
  kProcessFilter,
  kProcessScale,
  kProcessOffset,
  kProcessBaseLine,
  kProcessClear,
  kProcessFillGap,
  kProcessSaveToDatafile,
  kProcessingOperationCount,
  kProcessNone = -1,
};

// The untranslated names, in operation order ("Differentiate" .. "Save to datafile"). The Add
// dialog offers the first eight.
extern const char* const ProcessingOperationNames[kProcessingOperationCount];

// The operation a pipeline entry names: the first name equal to it ignoring case, untranslated or
// in the user's language (so a pipeline file works in every language); kProcessNone for any
// other text, the empty one included.
ProcessingOperation FindProcessingOperation(const wxString& entry);
