// The force-plate and link pages of the data grid, and what their edits do. Plate display
// switches, colours and scale and every link setting change only how the trial is drawn; the
// plate corners are the trial's own data and so mark it modified and can be undone.
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/propgrid/advprops.h>

#include <algorithm>
#include <iterator>

#include "C3DFile/DataFile.h"
#include "app/pages/DataPageParts.h"
#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "canvas/MotionView.h"
#include "shape/StickStructure.h"
#include "shape/TrialSettings.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// The link structure's segment, or null.
TSegment* SegmentOf(shapeC3D* object, int link) {
  // A trial may have no link structure, so that is checked before the segment is asked for.
  if (!object || !object->structure || link < 0) return nullptr;
  return object->structure->GetSegment(link);
}

// The corner number N read from the end of "corner_position_? N", or -1 when it cannot be read.
int CornerNumber(const wxString& name) {
  // The test for a space is needed because AfterLast returns the whole string when there is none.
  // "corner_position_y 2" gives 2.
  long number = -1;
  if (!name.Contains(' ') || !name.AfterLast(' ').ToLong(&number)) return -1;
  return static_cast<int>(number);
}

}  // namespace

// Fills the grid with one plate's settings and corners. The plate index counts from 0, and only
// the heading adds 1. The checks come before Freeze, so an early return leaves the grid's old rows
// in place and no freeze open.
void MyFrame::ShowForcePlateProperties(int plate, const wxString& /*fileName*/) {
  m_dataPage.canvas = GetSelectedCanvas();
  shapeC3D* object = GetMotion(m_dataPage.canvas);
  if (!object || !m_dataGrid || !object->data) return;
  TDataFile* trial = object->data;
  // The index has to lie within both the trial's plate count and the fixed kMaxPlates before it is
  // used on object->plates.
  if (plate < 0 || plate >= trial->GetPlateCount() || plate >= TC3DData::kMaxPlates) return;
  const ForcePlateDisplay& display = object->plates[plate];
  wxPropertyGrid* grid = m_dataGrid;
  grid->Freeze();
  grid->Clear();
  grid->Append(new wxPropertyCategory(wxString::Format(_("Force plate #%d parameters"), plate + 1),
                                      "force_params"));
  // The second argument of each property is the key that ApplyPlateChange compares; a key changed
  // here must be changed there too, or edits of that row are no longer recognised.
  grid->Append(new wxBoolProperty(_("Show force plate"), "Show_force_plate", display.showPlate));
  grid->Append(
      new wxBoolProperty(_("Show force plate axes"), "Show_force_plate_axis", display.showAxes));
  grid->Append(new wxBoolProperty(_("Show force plate corners"), "Show_force_plate_corners",
                                  display.showCorners));
  grid->Append(
      new wxBoolProperty(_("Show force plate number"), "Show_force_plate_num", display.showNumber));
  grid->Append(
      new wxBoolProperty(_("Show ground reaction"), "Show_reaction", display.showReaction));
  grid->Append(new wxBoolProperty(_("Show ground reaction Vectogam"), "Show_vectogram",
                                  display.showVectogram));
  grid->Append(
      new wxFloatProperty(_("Ground reaction scale"), "Scale_reaction", display.reactionScale));
  grid->Append(new wxColourProperty(_("Force colour"), "force_color",
                                    ColourOfChannels(display.reactionColour)));
  grid->Append(new wxColourProperty(_("Force plate colour"), "force_plate_color",
                                    ColourOfChannels(display.plateColour)));
  grid->SetPropertyBackgroundColour("force_params", kDataPageBackground);

  // Four corners of x, y and z in one row: corner i, axis d is at i * 3 + d, so y of corner 2 is
  // element 7.
  float corners[12] = {};
  trial->GetPlateCorners(plate, corners);
  // Remembers which plate the page shows, since the property names do not carry the plate number.
  m_dataPage.plateIndex = plate;
  wxPGProperty* all = grid->Append(new wxPropertyCategory(_("Corners"), "CORNERS"));
  for (int i = 0; i < 4; ++i) {
    // The label counts from 1 but the keys of the coordinates count from 0: "Corner 3" holds
    // "corner_position_y 2", the number CornerNumber reads back.
    wxPGProperty* corner =
        grid->AppendIn(all, new wxPropertyCategory(wxString::Format(_("Corner %d"), i + 1),
                                                   wxString::Format("CORNER_%d", i + 1)));
    const char* axes[] = {"x", "y", "z"};
    for (int d = 0; d < 3; ++d)
      grid->AppendIn(corner,
                     new wxFloatProperty(wxString(axes[d]).Upper(),
                                         wxString::Format("corner_position_%s %d", axes[d], i),
                                         corners[i * 3 + d]));
  }
  FinishDataPage(grid);
  grid->ExpandAll();
  grid->Thaw();
}

// The grid is emptied before the link is looked up, so without a trial or link no rows of an
// earlier page remain to be edited.
void MyFrame::ShowLinkProperties(int link) {
  if (!m_dataGrid) return;
  m_dataPage.canvas = GetSelectedCanvas();
  wxPropertyGrid* grid = m_dataGrid;
  grid->Freeze();
  grid->Clear();
  shapeC3D* object = GetMotion(GetSelectedCanvas());
  if (!object) {
    // Freezes are counted, so this early return needs its own Thaw or the grid would stay frozen.
    grid->Thaw();
    return;
  }
  if (TSegment* segment = SegmentOf(object, link)) {
    // The movie page stores its movie link in this same field, so the value is meaningful only
    // together with the page on show.
    m_dataPage.linkIndex = link;
    // Name and visibility exist only in wxSegment. Another kind of segment shows an empty name and
    // counts as visible, and ApplyLinkChange ignores edits of those two rows for it.
    auto* drawn = dynamic_cast<wxSegment*>(segment);
    grid->Append(new wxPropertyCategory(_("Link paramters"), "Link_params"));
    grid->Append(new wxStringProperty(_("Name"), "link_name", drawn ? drawn->name : wxString()));
    grid->Append(new wxColourProperty(
        _("Link colour"), "link_color",
        wxColour(segment->colour[0], segment->colour[1], segment->colour[2], 255)));
    grid->Append(new wxBoolProperty(_("Show link"), "Show_link", drawn ? drawn->visible : true));
    grid->Append(new wxStringProperty(_("Link"), "link_str",
                                      wxString::FromUTF8(segment->DefinitionString())));
    grid->SetPropertyBackgroundColour("Link_params", kDataPageBackground);
  }
  FinishDataPage(grid);
  grid->ExpandAll();
  grid->Thaw();
}

// Returns whether the name belongs to this page, not whether something changed: a known name with
// a plate or corner out of range gives true and changes nothing. The canvas, the object and its
// data must not be null, as they are used unchecked.
bool ApplyPlateChange(myGLCanvas* canvas, shapeC3D* object, int plate, const wxString& name,
                      const wxVariant& value) {
  static const char* const kNames[] = {
      "Show_force_plate",     "Show_force_plate_axis", "Show_force_plate_corners",
      "Show_force_plate_num", "Show_reaction",         "Show_vectogram",
      "Scale_reaction",       "force_color",           "force_plate_color"};
  // The space at the end of each prefix is part of the match, since the corner number follows it.
  const bool corner = name.StartsWith("corner_position_x ") ||
                      name.StartsWith("corner_position_y ") ||
                      name.StartsWith("corner_position_z ");
  if (!corner && std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
    return false;
  // The same double limit as when the page is filled, checked again because the trial may have
  // changed since then.
  const int plates = std::min(object->data->GetPlateCount(), TC3DData::kMaxPlates);
  if (plate < 0 || plate >= plates) return true;
  ForcePlateDisplay& display = object->plates[plate];
  // The reaction scale and the two force colours are also written here, beyond this plate; the
  // display switches and the plate colour stay with the plate.
  TrialSettings& defaults = CurrentTrialSettings();
  if (corner) {
    const int number = CornerNumber(name);
    if (number < 0 || number > 3) return true;
    const int axis = name.StartsWith("corner_position_x ")   ? 0
                     : name.StartsWith("corner_position_y ") ? 1
                                                             : 2;
    // The undo step is taken before the corner is written, so that it can hold the old position,
    // and after the range checks, so that a refused edit leaves no step behind.
    canvas->PushUndo(_("Corner position"));
    object->SetModified(true);
    float corners[12] = {};
    // Corners are read and written as a whole set, so the other eleven values are fetched first
    // and go back unchanged. For "corner_position_y 2" the element replaced is 2 * 3 + 1 = 7.
    object->data->GetPlateCorners(plate, corners);
    corners[number * 3 + axis] = static_cast<float>(value.GetDouble());
    object->data->SetPlateCorners(plate, corners);
  } else if (name == "Show_force_plate") {
    display.showPlate = value.GetBool();
  } else if (name == "Show_force_plate_axis") {
    display.showAxes = value.GetBool();
  } else if (name == "Show_force_plate_corners") {
    display.showCorners = value.GetBool();
  } else if (name == "Show_force_plate_num") {
    display.showNumber = value.GetBool();
  } else if (name == "Show_reaction") {
    display.showReaction = value.GetBool();
  } else if (name == "Show_vectogram") {
    display.showVectogram = value.GetBool();
  } else if (name == "Scale_reaction") {
    display.reactionScale = static_cast<float>(value.GetDouble());
    defaults.reactionScale = display.reactionScale;
  } else if (name == "force_color") {
    // The colour goes to both the plate and the trial settings, so the two agree after the edit.
    SetChannels(display.reactionColour, ColourOf(value));
    SetChannels(defaults.reactionColour, ColourOf(value));
  } else if (name == "force_plate_color") {
    SetChannels(display.plateColour, ColourOf(value));
  }
  return true;
}

// Follows the same return rule as ApplyPlateChange: false only for a name that is not a link row,
// true even when the link no longer exists and the edit is dropped.
bool ApplyLinkChange(shapeC3D* object, int link, const wxString& name, const wxVariant& value) {
  if (name != "link_name" && name != "link_color" && name != "Show_link" && name != "link_str")
    return false;
  TSegment* segment = SegmentOf(object, link);
  if (!segment) return true;
  auto* drawn = dynamic_cast<wxSegment*>(segment);
  if (name == "link_name") {
    if (drawn) drawn->name = value.GetString();
  } else if (name == "link_color") {
    const wxColour colour = ColourOf(value);
    // Only red, green and blue are passed on; the page itself shows link colours with a fixed
    // opacity of 255.
    const int rgb[3] = {colour.Red(), colour.Green(), colour.Blue()};
    segment->SetColour(rgb);
  } else if (name == "Show_link") {
    if (drawn) drawn->visible = value.GetBool();
  } else {
    // The old definition is saved before SetText tries the new one. If the new text is refused,
    // the old one is put back and parsed again, so that the link does not keep the refused text.
    const std::string before = segment->text;
    if (!segment->SetText(value.GetString())) {
      segment->text = before;
      segment->Parse(false);
    }
  }
  return true;
}
