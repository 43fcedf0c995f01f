// STAND-INS of the command table: the handlers that later parts of the shell, the panes, the
// script host and the video pages fill in. Each keeps the table's name and
// does nothing but note its call in the record (StandIns.h).
#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/propgrid/propgrid.h>

#include "app/frame/MyFrame.h"
#include "app/StandIns.h"
#include "canvas/MotionView.h"

#define COMMAND_STAND_IN(name)          \
  void MyFrame::name(wxCommandEvent&) { \
    RecordStandIn(#name);               \
  }

// clang-format off

// ---- Animation ----

// ---- Pane buttons and controls ----
COMMAND_STAND_IN(OnAddCSource)
COMMAND_STAND_IN(OnRemoveCSource)
COMMAND_STAND_IN(OnCHelp)
COMMAND_STAND_IN(OnOpenCLib)
COMMAND_STAND_IN(OnJSHelp)

// ---- Trees ----
// clang-format on

