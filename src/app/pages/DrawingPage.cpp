// The drawing-parameters page of the data grid: the current canvas's frame range, a trial
// object's marker and link switches, the default link colour, and the display of the selected
// markers with their trajectories; and what an edit of each of these does.
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <algorithm>
#include <vector>

#include "C3DFile/DataFile.h"
#include "app/pages/DataPageParts.h"
#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "canvas/MotionView.h"
#include "shape/LinkColour.h"
#include "shape/trial/ShapeC3D.h"
#include "app/settings/FittedSpinEditor.h"

namespace {

// The object's selected markers in selection order (model parts and gaps left out).
std::vector<int> SelectedMarkers(shapeC3D* object) {
  // With markerCount 40, a selection of 3, -1 and 40 yields just marker 3. Callers may therefore
  // use the results as indices below markerCount, but must still check that the markers array
  // exists.
  wxArrayInt selection;
  object->GetSelection(selection);
  std::vector<int> markers;
  for (int m : selection)
    if (m >= 0 && m < object->markerCount) markers.push_back(m);
  return markers;
}

// The editor is set on the property itself, before it joins a grid, so no lookup by name is
// needed.
wxPGProperty* SpinProperty(const wxString& label, const wxString& name, int value) {
  auto* property = new wxIntProperty(label, name, value);
  property->SetEditor(FittedSpinEditor());
  return property;
}

wxColour ColourOfRecord(const MarkerDisplay& record) {
  auto byte = [](float value) { return static_cast<unsigned char>(value * 255); };
  return wxColour(byte(record.red), byte(record.green), byte(record.blue), 255);
}

// ApplyDrawingChange compares the names given here, not the labels, and the two can differ: the
// switch labelled "Show all other markers" is named "Show all markers". Changing a label is
// harmless; changing a name cuts the property off from its handler.
void AppendFrameAndSwitches(wxPropertyGrid* grid, myGLCanvas* canvas, shapeC3D* object) {
  grid->Append(new wxPropertyCategory(_("Drawing parameters"), "Drawaing"));
  // The canvas counts from 0, so a range of 0 to 99 appears as 1 and 100.
  grid->Append(SpinProperty(_("First frame"), "First_frame", canvas->GetFirstFrame() + 1));
  grid->Append(SpinProperty(_("Last frame"), "Last_frame", canvas->GetLastFrame() + 1));
  grid->Append(new wxBoolProperty(_("Show markers"), "Show markers", object->showStructureMarkers));
  grid->Append(new wxBoolProperty(_("Show all other markers"), "Show all markers",
                                  object->showOtherMarkers));
  grid->Append(new wxBoolProperty(_("Show segment"), "Show segment", object->showLinks));
  int rgb[3];
  // Takes no object: the colour is a shared default, not a setting of the trial on the page.
  GetDefaultLinkColour(rgb);
  grid->Append(new wxColourProperty(_("Default segment color"), "segment_color",
                                    wxColour(rgb[0], rgb[1], rgb[2])));
}

// The values come from a single marker's record even when all is true. The flag alters just the
// title; which markers an edit reaches is decided in ApplyDrawingChange.
void AppendMarkerDrawing(wxPropertyGrid* grid, const MarkerDisplay& record, bool all) {
  grid->Append(new wxPropertyCategory(
      all ? _("Marker Drawing parameters (All)") : _("Marker Drawing parameters"),
      "Marker_drawing"));
  grid->Append(new wxBoolProperty(_("Show"), "show_marker", record.visible));
  grid->Append(new wxFloatProperty(_("Size"), "marker_size", record.size));
  grid->Append(new wxBoolProperty(_("Show name"), "show_marker_name", record.showName));
  grid->Append(new wxBoolProperty(_("Show number"), "show_marker_num", record.showNumber));
  grid->Append(new wxColourProperty(_("Colour"), "marker_color", ColourOfRecord(record)));
  grid->Append(new wxPropertyCategory(_("Trajectory"), "Trajectory"));
  // The label "Show" occurs twice on this page, so the name alone tells the trajectory switch from
  // the marker switch.
  grid->Append(new wxBoolProperty(_("Show"), "show_trajectory", record.trajectory));
  grid->Append(new wxFloatProperty(_("Size"), "Trajectory_size", record.trajectoryWidth));
  grid->Append(SpinProperty(_("Before"), "Before", record.before));
  grid->Append(SpinProperty(_("After"), "After", record.after));
  grid->SetPropertyBackgroundColour("Marker_drawing", kDrawingBackground);
}

// Shows the corrected number in the page.
void WriteBack(wxPropertyGrid* grid, const wxString& name, int value) {
  // A name not on the page is ignored. Setting a value from code raises no change event, so a
  // correction does not run the handler again.
  if (wxPGProperty* property = grid->GetPropertyByName(name))
    grid->SetPropertyValue(property, static_cast<long>(value));
}

// value within low .. high; a corrected value is shown in the page.
int Corrected(wxPropertyGrid* grid, const wxString& name, int value, int low, int high) {
  // The upper limit is applied last, so it wins if the limits ever cross. For limits 1 and 100,
  // 500 becomes 100 and is written to the page, while 50 is returned with no write.
  const int kept = std::min(std::max(value, low), high);
  if (kept != value) WriteBack(grid, name, kept);
  return kept;
}

}  // namespace

// A negative marker means the first selected one. Besides filling the grid, this records the
// canvas, file name and marker that later edits are applied to.
void MyFrame::ShowDrawingProperties(int marker, const wxString& fileName) {
  if (!m_dataGrid) return;
  m_dataPage.canvas = GetCurrentCanvas();
  wxPropertyGrid* grid = m_dataGrid;
  // The checks below are nested instead of returning early, so that every path reaches the Thaw at
  // the end.
  grid->Freeze();
  grid->Clear();
  m_dataPage.fileName = fileName;
  myGLCanvas* canvas = GetCurrentCanvas();
  object3D* shape = canvas ? canvas->FindShape(fileName) : nullptr;
  auto* object = shape && shape->GetTypeName() == "c3d" ? dynamic_cast<shapeC3D*>(shape) : nullptr;
  // Reset before the checks, so a page without a marker block has no marker for an edit to fall
  // back on.
  m_dataPage.drawingMarker = -1;
  if (object && object->data) {
    const int count = object->markerCount;
    const std::vector<int> selected = SelectedMarkers(object);
    // A marker passed in wins over the selection. With -1 and markers 7 and 3 selected in that
    // order, the index is 7; with nothing selected it stays -1.
    const int index = marker >= 0 ? marker : selected.empty() ? -1 : selected.front();
    // Guards the access to markers[index] below, both against a bad index and against a trial
    // without display records.
    const bool inRange = index >= 0 && index < count && object->markers;
    const bool computed = index >= 0 && object->data->IsComputedPoint(index);

    AppendFrameAndSwitches(grid, canvas, object);
    // The point's own page follows the switches rather than replacing them.
    if (selected.size() == 1 && inRange) {
      // Needed for the name, unit and description fields added next: ChangePagePoint reads the
      // point to edit from here.
      m_dataPage.pointIndex = index;
      AppendPointProperties(grid, object->data, index, computed);
    }
    // Computed points get no drawing block, and drawingMarker stays -1 for them.
    if (!computed && inRange) {
      m_dataPage.drawingMarker = index;
      // More than one selected marker gives the "(All)" title. ApplyDrawingChange uses the same
      // threshold to send an edit to the whole selection, so the two tests must change together.
      AppendMarkerDrawing(grid, object->markers[index], selected.size() > 1);
    }
    // Must match, letter for letter, the category name given in AppendFrameAndSwitches.
    grid->SetPropertyBackgroundColour("Drawaing", kDrawingBackground);
  }
  FinishDataPage(grid);
  grid->ExpandAll();
  grid->Thaw();
}

// Settings of the canvas, the object and the links come first, each ending in a return, so the
// marker code below sees just the names left over. Repainting the canvas is left to the caller.
bool ApplyDrawingChange(MyFrame& frame, wxPropertyGrid* grid, myGLCanvas* canvas, shapeC3D* object,
                        const wxString& name, const wxVariant& value) {
  if (name == "First_frame") {
    // Numbers in the page count frames from 1.
    const int first =
        Corrected(grid, name, static_cast<int>(value.GetLong()), 1, canvas->GetLastFrame() + 1);
    // Back to the canvas's count from 0. The upper limit above is the last frame's page number, so
    // the range can shrink to a single frame but cannot turn round.
    canvas->SetFirstFrame(first - 1);
    frame.RefreshPlotsOf(canvas);
    return true;
  }
  if (name == "Last_frame") {
    const int first = canvas->GetFirstFrame();
    // The range is the canvas's, bounded by the frames of its main trial.
    const int frames = canvas->GetFrameCount();
    // Here first counts from 0, so first + 1 is the page number of that same frame. If first is 9,
    // shown as 10, typing 4 is corrected to 10 and stored as 9.
    const int last = Corrected(grid, name, static_cast<int>(value.GetLong()), first + 1, frames);
    canvas->SetLastFrame(last - 1);
    frame.RefreshPlotsOf(canvas);
    return true;
  }
  if (name == "Show markers") {
    object->showStructureMarkers = value.GetBool();
    return true;
  }
  if (name == "Show all markers") {
    object->showOtherMarkers = value.GetBool();
    return true;
  }
  if (name == "Show segment") {
    object->showLinks = value.GetBool();
    return true;
  }
  if (name == "segment_color") {
    const wxColour colour = ColourOf(value);
    const int rgb[3] = {colour.Red(), colour.Green(), colour.Blue()};
    SetDefaultLinkColour(rgb);
    return true;
  }

  // The per-marker properties go to every selected marker when several are selected, else to
  // the marker the page shows (none when it shows none).
  static const char* const kMarkerNames[] = {"show_marker",     "marker_size",  "show_marker_name",
                                             "show_marker_num", "marker_color", "show_trajectory",
                                             "Trajectory_size", "Before",       "After"};
  if (std::none_of(std::begin(kMarkerNames), std::end(kMarkerNames),
                   [&](const char* known) { return name == known; }))
    return false;
  // Read at the time of the edit, so markers selected since the page was built are included.
  const std::vector<int> selected = SelectedMarkers(object);
  std::vector<int> targets = selected;
  // With none or one selected, the marker recorded by the page is the target, not the selected
  // one. It may be -1, which the loop skips.
  if (selected.size() <= 1) targets = {frame.m_dataPage.drawingMarker};
  const int frames = object->GetFrameCount();
  int number = 0;
  // For a trial of 100 frames the limits are -1 and 99. Correcting once, before the loop, gives
  // every target the same number.
  if (name == "Before" || name == "After")
    number = Corrected(grid, name, static_cast<int>(value.GetLong()), -1, frames - 1);
  if (name == "Trajectory_size" && selected.size() <= 1 && value.GetDouble() <= 0) return true;
  const wxColour colour = name == "marker_color" ? ColourOf(value) : wxColour();
  for (int m : targets) {
    // Covers a page that shows no marker as well as an index beyond the trial's present markers.
    if (m < 0 || m >= object->markerCount || !object->markers) continue;
    MarkerDisplay& record = object->markers[m];
    if (name == "show_marker") {
      record.visible = value.GetBool();
    } else if (name == "marker_size") {
      record.size = static_cast<float>(value.GetDouble());
    } else if (name == "show_marker_name") {
      record.showName = value.GetBool();
    } else if (name == "show_marker_num") {
      record.showNumber = value.GetBool();
    } else if (name == "marker_color") {
      // The reverse of ColourOfRecord's scaling: a byte of 255 is stored as 1.0 and 51 as 0.2.
      record.red = colour.Red() / 255.0f;
      record.green = colour.Green() / 255.0f;
      record.blue = colour.Blue() / 255.0f;
    } else if (name == "show_trajectory") {
      record.trajectory = value.GetBool();
    } else if (name == "Trajectory_size") {
      record.trajectoryWidth = static_cast<float>(value.GetDouble());
    } else if (name == "Before") {
      record.before = number;
    } else if (name == "After") {
      record.after = number;
    }
  }
  return true;
}
