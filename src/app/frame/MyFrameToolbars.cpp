// The nine dockable toolbars. Tools carry the menu's command ids, so a tool and the menu item
// with the same id run the same handler; the Time toolbar holds the playback speed and time
// controls, and the Plot toolbar ends with the current plot's cursor values. Where the bars dock
// on a first start depends on the primary display's width (ToolbarLayout.h); a saved layout,
// read later, overrides it.
#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/display.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <map>
#include <string>

#include "app/frame/CommandIds.h"
#include "app/pictures/CommandPictures.h"
#include "app/frame/MyFrame.h"
#include "app/frame/PlaySpeedText.h"
#include "app/frame/ToolbarLayout.h"

namespace {

// Makes an empty bar owned by its parent window, so the frame's members are plain pointers and
// nobody deletes the bars by hand. With the overflow style, tools that find no room on a narrow
// window move to a menu at the bar's end instead of being cut off.
wxAuiToolBar* NewToolBar(wxWindow* parent) {
  return new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_OVERFLOW);
}

// Label and tooltip arrive as plain English literals and are looked up in the message catalogue
// here, at run time. Callers therefore must not wrap them in _(), and a changed literal, even by
// one space, is a different key that needs its own translation.
void AddTool(wxAuiToolBar* bar, int id, const char* label, const wxBitmap& picture,
             const char* tooltip) {
  // The bars are made without the text style, so the label is not drawn beside the picture; what
  // the user reads when pointing at a tool is the tooltip.
  bar->AddTool(id, wxGetTranslation(label), picture, wxGetTranslation(tooltip));
}
// Chosen by the type of the fourth argument: a Picture is turned into a bitmap first, then takes
// the same path as a ready bitmap.
void AddTool(wxAuiToolBar* bar, int id, const char* label, Picture picture, const char* tooltip) {
  AddTool(bar, id, label, PictureBitmap(picture), tooltip);
}
// Label and tooltip the same.
void AddTool(wxAuiToolBar* bar, int id, const char* label, Picture picture) {
  AddTool(bar, id, label, picture, label);
}

// Stock pictures come from the toolkit's art provider rather than the program's own set. The size
// is asked for explicitly because the client wxART_OTHER implies none.
wxBitmap ArtPicture(const wxArtID& id) {
  return wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(20, 20));
}

}  // namespace

// Builds each bar in full, then hands them all to the docking manager in the loop at the end. The
// bars must exist before the table there is filled, since it copies their pointers. The frame's
// settings come after this: LoadSettings restores a layout by pane name, so the panes have to be
// registered by then.
void MyFrame::CreateToolbars() {
  const int screenWidth = wxDisplay().GetGeometry().GetWidth();

  m_tbFile = NewToolBar(this);
  AddTool(m_tbFile, wxID_OPEN, "Open Motion File", Picture::Open);
  m_tbFile->AddSeparator();
  AddTool(m_tbFile, wxID_SAVE, "Save", Picture::Save);
  AddTool(m_tbFile, wxID_SAVEAS, "Save as...", Picture::SaveAs);
  m_tbFile->AddSeparator();
  // The short form without a tooltip takes only a Picture, so a stock bitmap has to give its text
  // twice.
  AddTool(m_tbFile, wxID_ABOUT, "About", ArtPicture(wxART_QUESTION), "About");
  // Realize measures and lays out the tools added so far. It closes every bar below too; a tool
  // added after it would not be placed until the next call.
  m_tbFile->Realize();

  m_tbHelp = NewToolBar(this);
  AddTool(m_tbHelp, kIdMotionHelp, "Varodyn Help", Picture::BlueBook, "Open Motion Help File");
  AddTool(m_tbHelp, kIdModelHelp, "Help on modelling ", Picture::RedBook, "Open Model help File");
  AddTool(m_tbHelp, kIdZeltHelp, "Zelt Help", Picture::YellowBook, "Open Zelt Help File");
  m_tbHelp->AddSeparator();
  AddTool(m_tbHelp, kIdHtmlHome, "Main page", Picture::HtmlHome, "Goto to the main help page");
  AddTool(m_tbHelp, kIdHtmlBack, "Previous Page", Picture::HtmlBack, "Goto to the previous page");
  AddTool(m_tbHelp, kIdHtmlForward, "Next Page", Picture::HtmlForward, "Goto to the next page");
  m_tbHelp->Realize();

  m_tbPlay = NewToolBar(this);
  AddTool(m_tbPlay, kIdPlayBackward, "Play Backward", Picture::PlayBackward);
  AddTool(m_tbPlay, kIdPlay, "Play animation forward", Picture::Play);
  AddTool(m_tbPlay, kIdStop, "Stop animation", Picture::Stop);
  m_tbPlay->AddSeparator();
  AddTool(m_tbPlay, kIdFirstFrame, "First Frame", Picture::FirstFrame);
  AddTool(m_tbPlay, kIdLastFrame, "Last Frame", Picture::LastFrame);
  m_tbPlay->AddSeparator();
  AddTool(m_tbPlay, kIdPreviousFrame, "Previous Frame", Picture::StepBack);
  AddTool(m_tbPlay, kIdNextFrame, "Next Frame", Picture::StepForward);
  m_tbPlay->Realize();

  m_tbEdit = NewToolBar(this);
  AddTool(m_tbEdit, kIdUndoChanges, "Undo changes", Picture::UndoChanges, "Undo last changes");
  m_tbEdit->AddSeparator();
  AddTool(m_tbEdit, kIdSetFirstFrame, "Set First Frame", Picture::SetFirstFrame);
  AddTool(m_tbEdit, kIdSetLastFrame, "Set Last Frame", Picture::SetLastFrame);
  AddTool(m_tbEdit, kIdResetFirstLastFrame, "Reset First and LastFrame", ArtPicture(wxART_GO_HOME),
          "Reset first and last Frame");
  m_tbEdit->Realize();

  m_tbTime = NewToolBar(this);
  // The controls are children of the bar, not of the frame, because AddControl lays out its own
  // child windows.
  m_speedText = new wxTextCtrl(m_tbTime, kIdSpeedText, PlaySpeedText(1.0), wxDefaultPosition,
                               wxDefaultSize, wxTE_READONLY | wxTE_CENTRE);
  // As wide as a speed of two digits (the slider's reach is 2.00x, a trial's own may be more)
  // with the theme's margins.
  m_speedText->SetInitialSize(
      m_speedText->GetSizeFromTextSize(m_speedText->GetTextExtent(PlaySpeedText(16)).x));
  m_speedText->SetToolTip(_("Play back speed value"));
  // Position 4 in the range 1 to 8 is the start that goes with the speed of 1.0 given to the text
  // box above. The two are set separately here, so change them together.
  m_speedSlider = new wxSlider(m_tbTime, kIdSpeedSlider, 4, 1, 8, wxDefaultPosition,
                               wxSize(100, 30), wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTTOM);
  m_speedSlider->SetToolTip(_("Play back speed"));
  // 150 pixels is only the starting width; FitTimeBoxToText widens the box later. It finds the
  // tool by kIdTimeText, as AddControl gives the tool its control's id, so the box and the time
  // slider need ids of their own.
  m_timeText = new wxTextCtrl(m_tbTime, kIdTimeText, wxString(), wxDefaultPosition, wxSize(150, -1),
                              wxTE_READONLY);
  // A third of the display, in whole pixels: 1920 gives 640 and 1366 gives 455. This is the width
  // from which a growing time box takes its room.
  m_timeSlider = new wxSlider(m_tbTime, kIdTimeSlider, 0, 0, 100, wxDefaultPosition,
                              wxSize(screenWidth / 3, 30), wxSL_HORIZONTAL | wxSL_BOTH);
  m_tbTime->AddControl(m_speedText, wxString());
  m_tbTime->AddControl(m_speedSlider, wxString());
  m_tbTime->AddSeparator();
  m_tbTime->AddControl(m_timeText, _("Time and frame code"));
  m_tbTime->AddSeparator();
  m_tbTime->AddControl(m_timeSlider, wxString());
  m_tbTime->Realize();
  // An event's name after the time can be longer than the box: it grows to show it.
  m_timeText->Bind(wxEVT_TEXT, &MyFrame::OnTimeTextChanged, this);

  m_tbScript = NewToolBar(this);
  AddTool(m_tbScript, kIdOpenScript, "Open script file", Picture::OpenScript);
  AddTool(m_tbScript, kIdSaveScript, "Save script file", Picture::Save, "save current script file");
  AddTool(m_tbScript, kIdSaveScriptAs, "Save script file as...", Picture::SaveAs,
          "save current script file as...");
  AddTool(m_tbScript, kIdNewZeltScript, "New script file", Picture::NewPage);
  m_tbScript->AddSeparator();
  AddTool(m_tbScript, kIdCompileScript, "Compile script file", Picture::Compile);
  // Shares its picture with the animation's Play tool; only the command id tells the two apart.
  AddTool(m_tbScript, kIdRunScript, "Run script file", Picture::Play);
  m_tbScript->Realize();

  m_tbPlot = NewToolBar(this);
  AddTool(m_tbPlot, kIdNewMarkerPlot, "New marker plot", Picture::MarkerPlot,
          "Create a new marker plot window");
  // Adds the arrow that reports a drop-down click. The tool is looked up by id, so this follows
  // its AddTool, and it comes before Realize so that the arrow's width is counted.
  m_tbPlot->SetToolDropDown(kIdNewMarkerPlot, true);
  AddTool(m_tbPlot, kIdNewMultiPlot, "New plot multi", Picture::MultiPlot,
          "Create a new multi-plot window");
  m_tbPlot->SetToolDropDown(kIdNewMultiPlot, true);
  AddTool(m_tbPlot, kIdAddCurve, "Add curve to the current plot", Picture::AddCurve,
          "Add curve to the current plot window");
  m_tbPlot->SetToolDropDown(kIdAddCurve, true);
  AddTool(m_tbPlot, kIdDeleteCurves, "Delete curve from the current plot", Picture::DeleteCurve,
          "Delete curve from the current plot window");
  AddTool(m_tbPlot, kIdSelectPreviousCurve, "Select previous curve", Picture::PreviousCurve);
  AddTool(m_tbPlot, kIdSelectNextCurve, "Select next curve", Picture::NextCurve);
  AddTool(m_tbPlot, kIdPlotPrevious, "Previous marker", Picture::PreviousMarker,
          "Plot previous marker position");
  AddTool(m_tbPlot, kIdPlotNext, "Next plot", Picture::NextMarker, "Plot next marker position");
  m_tbPlot->AddSeparator();
  AddTool(m_tbPlot, kIdResetPlot, "Reset plot", Picture::ResetPlot, "Reset Plot");
  // Needs no id of its own, being reached through the member. Unlike the time box it keeps a fixed
  // width.
  m_plotValuesText = new wxTextCtrl(m_tbPlot, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(250, -1), wxTE_READONLY);
  m_tbPlot->AddControl(m_plotValuesText, wxString());
  m_tbPlot->Realize();

  m_tbGraph = NewToolBar(this);
  AddTool(m_tbGraph, kIdEnlarge, "Enlarge", Picture::Enlarge);
  AddTool(m_tbGraph, kIdShrink, "Shrink", Picture::Shrink);
  m_tbGraph->AddSeparator();
  AddTool(m_tbGraph, kIdMoveUp, "Move Up", Picture::MoveUp);
  AddTool(m_tbGraph, kIdMoveDown, "Move Down", Picture::MoveDown);
  m_tbGraph->AddSeparator();
  AddTool(m_tbGraph, kIdZoomIn, "Zoom In", Picture::ZoomIn);
  AddTool(m_tbGraph, kIdZoomOut, "Zoom out", Picture::ZoomOut);
  AddTool(m_tbGraph, kIdResetZoom, "Reset Zoom", Picture::ResetZoom);
  m_tbGraph->AddSeparator();
  AddTool(m_tbGraph, kIdAutoScale, "Auto scale", Picture::AutoScale);
  AddTool(m_tbGraph, kIdSameScale, "Same scale", Picture::SameScale);
  AddTool(m_tbGraph, kIdSameScaleAndOffset, "Same scales and offsets", Picture::SameOffset);
  m_tbGraph->AddSeparator();
  AddTool(m_tbGraph, kIdSimpleStats, "Simple stats", Picture::SimpleStats);
  AddTool(m_tbGraph, kIdAddValue, "Add Value", Picture::AddValue,
          "Add selected value to the cursor file");
  AddTool(m_tbGraph, kIdNewValueLine, "New Line (cursor file)", Picture::NewValueLine);
  m_tbGraph->Realize();

  m_tbModel = NewToolBar(this);
  AddTool(m_tbModel, kIdAddSegment, "Create a body segment", Picture::Segment,
          "Create a body segment and add to the current model");
  m_tbModel->AddSeparator();
  AddTool(m_tbModel, kIdAddFirstJoint, "Create first joint", Picture::FirstJoint,
          "Create the first joint (contact) and add to the current model");
  AddTool(m_tbModel, kIdAddJoint, "Create a joint", Picture::Joint,
          "Create joint between two segments and add to the current model");
  AddTool(m_tbModel, kIdAddLastJoint, "Create last joint", Picture::LastJoint,
          "Create the last and add to the current model");
  AddTool(m_tbModel, kIdAddNode, "Create Node", Picture::Node,
          "Create node between joints and body");
  m_tbModel->AddSeparator();
  AddTool(m_tbModel, kIdLoadModel, "Open model", Picture::LoadModel,
          "Open and apply a biomechanical model");
  AddTool(m_tbModel, kIdSaveModel, "Save current model", Picture::SaveModel);
  AddTool(m_tbModel, kIdRunModel, "Run current model", Picture::RunModel,
          "Run and update current model");
  m_tbModel->Realize();

  // Keys must equal the names from ToolbarPlaces letter for letter, "tbScipt" included. They also
  // become the pane names in a saved layout, so renaming one detaches that bar from layouts
  // already stored. Captions stay untranslated until the loop.
  const std::map<std::string, std::pair<wxAuiToolBar*, const char*>> bars = {
      {"tbFile", {m_tbFile, "File Toolbar"}},    {"tbEdit", {m_tbEdit, "Edit Toolbar"}},
      {"tbModel", {m_tbModel, "Model Toolbar"}}, {"tbPlot", {m_tbPlot, "Plot Toolbar"}},
      {"tbGraph", {m_tbGraph, "Graph Toolbar"}}, {"tbScipt", {m_tbScript, "Script Toolbar"}},
      {"tbHelp", {m_tbHelp, "Help Toolbar"}},    {"tbPlay", {m_tbPlay, "Play Toolbar"}},
      {"tbTime", {m_tbTime, "Time Toolbar"}}};
  // Only bars that ToolbarPlaces names are given to the manager; a new bar needs an entry both
  // there and in the table above.
  for (const ToolbarPlace& place : ToolbarPlaces(screenWidth)) {
    // at() throws std::out_of_range for a name the table lacks, so a mismatch shows at startup.
    const auto& [bar, caption] = bars.at(place.name);
    wxAuiPaneInfo pane;
    // ToolbarPane resets the pane's dock options and lifts a layer of 0 to 10, so the layer and
    // the dockable flags are set after it.
    pane.Name(place.name).Caption(wxGetTranslation(caption)).ToolbarPane();
    // A pane starts out docked on the left, so one of the two sides has to be chosen explicitly.
    if (place.bottom)
      pane.Bottom();
    else
      pane.Top();
    // The bars are laid out horizontally, with sliders and text boxes in some, so the left and
    // right edges are closed to them.
    pane.Layer(place.layer).LeftDockable(false).RightDockable(false);
    // The manager keeps its own copy of the pane, with the size the bar has now; that is why
    // FitTimeBoxToText must renew BestSize after widening the box. Nothing moves on screen until
    // the manager's next Update.
    m_auiManager.AddPane(bar, pane);
  }
}
