// The 3D-workspace page ("3D View" of the workspace book, grid 444): the background, the two
// lights, the ground plane and axes, the drawing modes and the camera of the 3D canvas that is
// the selected page, with the frame-wide playback and display switches beside them. Each edit
// acts on the selected canvas at once. The page is a snapshot: it is rebuilt when a canvas is
// activated, not when the canvas changes otherwise, but for the wire and smooth ticks, which the
// canvas's keys switch as well.
#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "canvas/GLCamera.h"
#include "canvas/MotionView.h"
#include "shape/TrialSettings.h"
#include "app/settings/FittedSpinEditor.h"

namespace {

// The two tints alternate down the page: this one for the first and third coloured groups, kYellow
// for the plane and the camera. The lights group gets neither and keeps the grid's own background.
const wxColour kLightYellow(255, 255, 200);
const wxColour kYellow(255, 255, 170);

// The light a name such as "light_position_z 1" is about: its last character as a digit, or -1.
int LightIndex(const wxString& name) {
  // An empty string has no last character to ask for, so a blank stands in, which is no digit and
  // gives -1. Only one digit is read, so the names can tell light indices 0 to 9 apart.
  const wxUniChar last = name.empty() ? wxUniChar(' ') : name.Last();
  return last >= '0' && last <= '9' ? static_cast<int>(last.GetValue() - '0') : -1;
}

// Stores a camera factor that is above 0; others are refused and the old one stays.
void StorePositive(double& setting, double value) {
  // A value that is not a number also fails this comparison, so it is refused like 0 and
  // negatives.
  if (value > 0) setting = value;
}

}  // namespace

// The second argument of each property is its internal name, which OnProperty3DViewChange compares
// letter by letter. Renaming one here without changing the handler leaves an edit without effect.
// The labels are translated and may change freely.
void MyFrame::Create3DWorkspaceProperties() {
  if (!m_workspaceBook || !m_workspaceGrid) return;
  wxPropertyGrid* grid = m_workspaceGrid;
  // Drawing is held back until the Thaw at the end, so no return may be put between the two: the
  // grid would stay frozen.
  grid->Freeze();
  // Clearing comes before the canvas is looked up, so with no canvas selected the page ends up
  // empty instead of showing the values of the last one.
  grid->Clear();
  if (myGLCanvas* canvas = GetSelectedCanvas()) {
    const TrialSettings& trial = CurrentTrialSettings();
    const GLCameraSettings& factors = CameraSettings();
    wxGLCamera* camera = canvas->GetCamera();
    int lightCount = 0;
    const CanvasLight* lights = canvas->GetLights(&lightCount);
    // Despite its name, this getter hands out the whole set of plane settings: visibility, size,
    // divisions, type, axis, colour and position. GetInitializedFlag below likewise gives the
    // drawing mode flags.
    const GroundPlaneSettings* plane = canvas->GetPlaneColour();
    const CanvasModeFlags* modes = canvas->GetInitializedFlag();

    // A plain property appended to the grid goes under the category appended last, so the order of
    // these calls decides the grouping. AppendIn is used where a nested group is wanted.
    grid->Append(new wxPropertyCategory(_("3D Workspace"), "3D workspace"));
    grid->Append(new wxColourProperty(_("Background colour"), "3D background color",
                                      ColourOfChannels(canvas->GetBackgroundColour())));
    grid->Append(new wxBoolProperty(_("Real Time player"), "USE_RT", m_use_rt));
    grid->Append(new wxBoolProperty(_("Play all"), "Play all", m_play_all));
    grid->Append(new wxBoolProperty(_("Synchronize all windows"), "Sync_all", m_sync_all));

    wxPGProperty* lightsCategory = grid->Append(new wxPropertyCategory(_("Lights"), "Lights"));
    for (int i = 0; i < lightCount; ++i) {
      // Users see lights counted from 1, while the edited properties carry the array index from 0.
      // The first light is shown as Light_1, but its colour property is named "light_color 0", and
      // it is that digit the handler reads back.
      const int n = i + 1;
      wxPGProperty* light =
          grid->AppendIn(lightsCategory, new wxPropertyCategory(wxString::Format(_("Light_%d"), n),
                                                                wxString::Format("Light_%d", n)));
      grid->AppendIn(light, new wxColourProperty(_("Colour"), wxString::Format("light_color %d", i),
                                                 ColourOfChannels(lights[i].diffuse)));
      wxPGProperty* position = grid->AppendIn(
          lightsCategory, new wxPropertyCategory(wxString::Format(_("Positgion_%d"), n),
                                                 wxString::Format("Position_%d", n)));
      const char* axes[] = {"X", "Y", "Z"};
      const char* names[] = {"light_position_x %d", "light_position_y %d", "light_position_z %d"};
      // For the second light (i = 1) this makes "light_position_x 1", "light_position_y 1" and
      // "light_position_z 1". The handler finds the coordinate from the prefix and the light from
      // the last digit.
      for (int d = 0; d < 3; ++d)
        grid->AppendIn(position, new wxFloatProperty(axes[d], wxString::Format(names[d], i),
                                                     lights[i].position[d]));
    }

    grid->Append(new wxPropertyCategory(_("Plane and axis"), "Reference frame"));
    grid->Append(new wxBoolProperty(_("Show Plane"), "Show Plane", plane->visible));
    grid->Append(new wxBoolProperty(_("Auto Calc plane"), "Auto Calc plane", plane->autoCalc));
    grid->Append(new wxFloatProperty(_("Plane Size"), "Plane Size", plane->size));
    wxPGProperty* divisions =
        grid->Append(new wxIntProperty(_("Grid number"), "Grid number", plane->divisions));
    divisions->SetEditor(FittedSpinEditor());
    // The handler stores the number of the chosen entry straight into plane->type, so the entries
    // must stay in step with the numbers that field uses. The shape orientation further down works
    // the same way.
    grid->Append(ChoiceProperty(_("Plane Type"), "Plane Type",
                                TranslatedChoices({"Horizontal", "Frontal", "Saggital"}),
                                plane->type));
    grid->Append(new wxBoolProperty(_("Show main axis"), "Show main axis", plane->showAxis));
    grid->Append(new wxFloatProperty(_("Axis Size"), "Axis Size", plane->axisSize));
    grid->Append(
        new wxColourProperty(_("Plane Colour"), "Plane Colour", ColourOfChannels(plane->colour)));
    // The parent is found by its internal name, not by the translated label, so this works in
    // every language.
    wxPGProperty* planePosition =
        grid->AppendIn("Reference frame", new wxPropertyCategory(_("Position"), "Plane Position"));
    grid->AppendIn(planePosition, new wxFloatProperty("X", "plane_X", plane->position[0]));
    grid->AppendIn(planePosition, new wxFloatProperty("Y", "plane_Y", plane->position[1]));
    grid->AppendIn(planePosition, new wxFloatProperty("Z", "plane_Z", plane->position[2]));

    grid->Append(new wxPropertyCategory(_("Drawing Parameters"), "Drawing Parameters"));
    grid->Append(new wxIntProperty(_("Font Size"), "font_size", canvas->GetFontSize()));
    // ShowCanvasModes looks this property and the next one up by name to keep their ticks current.
    grid->Append(new wxBoolProperty(_("Wire mode"), "Wire mode", modes->wireframe));
    grid->Append(new wxBoolProperty(_("Smooth mode"), "Smooth mode", modes->smooth));
    grid->Append(new wxBoolProperty(_("Use ToolTip"), "ToolTip", trial.showToolTips));
    grid->Append(new wxBoolProperty(_("Show selected trajectories"), "showTraj",
                                    trial.showSelectedTrajectories));
    grid->Append(ChoiceProperty(_("Shape Vertical axis"), "Shape Orientation",
                                TranslatedChoices({"Default", "X Rotate", "Y Rotate", "Z Rotate"}),
                                canvas->GetOrientation()));

    grid->Append(new wxPropertyCategory(_("Camera"), "Camera"));
    grid->Append(
        new wxBoolProperty(_("Perspective"), "Camera Perspective", camera->IsPerspective()));
    // The four factors come from CameraSettings(), which is asked without naming a canvas, whereas
    // the perspective and orbital switches are read from this canvas's own camera.
    grid->Append(
        new wxFloatProperty(_("Zoom Increment"), "camera_zoom_inc", factors.zoomIncrement));
    grid->Append(new wxFloatProperty(_("Zoom Factor"), "camera_zoom_factor", factors.zoomFactor));
    grid->Append(new wxFloatProperty(_("Move Factor"), "camera_move", factors.moveFactor));
    grid->Append(
        new wxFloatProperty(_("Default lens angle"), "camera_default_lens", factors.defaultLens));
    grid->Append(new wxBoolProperty(_("Show buttons"), "Show Buttons", canvas->GetShowButtons()));
    grid->Append(new wxBoolProperty(_("Orbital"), "Camera Orbital", camera->IsOrbital()));
    grid->Append(new wxFloatProperty(_("Limit"), "Camera Limit", canvas->GetSceneSize()));
    grid->Append(new wxBoolProperty(_("Save 3D configuration"), "Save 3D configuration",
                                    canvas->GetSaveConfig()));

    // The colour is passed down to the properties a category holds at the time of the call, so the
    // colouring waits until all of them have been added.
    grid->SetPropertyBackgroundColour("3D workspace", kLightYellow);
    grid->SetPropertyBackgroundColour("Reference frame", kYellow);
    grid->SetPropertyBackgroundColour("Drawing Parameters", kLightYellow);
    grid->SetPropertyBackgroundColour("Camera", kYellow);
    // A category without children cannot be collapsed, so this too has to follow the filling.
    grid->Collapse(lightsCategory);
    grid->Collapse(planePosition);
  }
  // The attribute reaches only properties already in the grid, so it is set last; it makes yes/no
  // values show as check boxes instead of drop-down lists.
  grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, 1L);
  grid->Thaw();
}

// Brings just these two ticks in line with the canvas, without a rebuild, so the user's selection
// and opened groups stay as they are.
void MyFrame::ShowCanvasModes() {
  myGLCanvas* canvas = GetSelectedCanvas();
  if (!m_workspaceGrid || !canvas) return;
  const CanvasModeFlags* modes = canvas->GetInitializedFlag();
  const std::pair<const char*, bool> ticks[] = {{"Wire mode", modes->wireframe},
                                                {"Smooth mode", modes->smooth}};
  for (const auto& [name, on] : ticks) {
    // The lookup gives null while the page is empty, and the tick is then passed over.
    // SetPropertyValue sends no change event, so OnProperty3DViewChange is not called back from
    // here.
    wxPGProperty* property = m_workspaceGrid->GetPropertyByName(name);
    // Set only where it differs: setting a value redraws the grid.
    if (property && property->GetValue().GetBool() != on)
      m_workspaceGrid->SetPropertyValue(property, on);
  }
}

// Finds the branch by the property's internal name and writes through pointers and references into
// the live settings, so most edits need no copying back. A name that no branch knows changes
// nothing and only causes a repaint.
void MyFrame::OnProperty3DViewChange(wxPropertyGridEvent& event) {
  wxPGProperty* property = event.GetProperty();
  myGLCanvas* canvas = GetSelectedCanvas();
  if (!property || !canvas) return;
  // Children of composite properties carry their parent's name and a dot in front. Without a dot
  // AfterLast returns the whole name.
  const wxString name = property->GetName().AfterLast('.');
  const wxVariant value = event.GetValue();
  wxGLCamera* camera = canvas->GetCamera();
  int lightCount = 0;
  CanvasLight* lights = canvas->GetLights(&lightCount);
  GroundPlaneSettings* plane = canvas->GetPlaneColour();
  CanvasModeFlags* modes = canvas->GetInitializedFlag();
  GLCameraSettings& factors = CameraSettings();
  TrialSettings& trial = CurrentTrialSettings();
  // The light and mode setters act on the GL context current at the call: the canvas's own.
  canvas->MakeCurrent();

  // Worked out for whatever property was edited, but used only in the light branches; "Wire mode",
  // for instance, gives -1.
  const int light = LightIndex(name);
  // Guards the array access below against an index the canvas has no light for.
  const bool lightKnown = light >= 0 && light < lightCount;
  if (name == "font_size") {
    const long size = value.GetLong();
    // The test for a positive size comes first, so SetFontSize never sees 0 or less. The frame's
    // own m_font_size follows only if the canvas reports success, which keeps the two equal.
    if (size > 0 && canvas->SetFontSize(static_cast<int>(size)))
      m_font_size = static_cast<int>(size);
  } else if (name == "Play all") {
    m_play_all = value.GetBool();
  } else if (name == "Sync_all") {
    m_sync_all = value.GetBool();
  } else if (name == "USE_RT") {
    m_use_rt = value.GetBool();
  } else if (name == "3D background color") {
    SetChannels(canvas->GetBackgroundColour(), ColourOf(value));
  } else if (name == "Camera Perspective") {
    camera->SetPerspective(value.GetBool());
    camera->SetProjection(false);
  } else if (name == "camera_zoom_factor") {
    StorePositive(factors.zoomFactor, value.GetDouble());
  } else if (name == "camera_zoom_inc") {
    StorePositive(factors.zoomIncrement, value.GetDouble());
  } else if (name == "camera_move") {
    StorePositive(factors.moveFactor, value.GetDouble());
  } else if (name == "camera_default_lens") {
    StorePositive(factors.defaultLens, value.GetDouble());
  } else if (name == "Camera Orbital") {
    camera->SetOrbital(value.GetBool());
  } else if (name == "Camera Limit") {
    canvas->SetSceneSize(static_cast<float>(value.GetDouble()));
  } else if (name.StartsWith("light_color ")) {
    // The colour goes into the array that GetLights handed out, and ApplyLights then works from
    // it, so the write must come first.
    if (lightKnown) SetChannels(lights[light].diffuse, ColourOf(value));
    canvas->ApplyLights();
  } else if (name.StartsWith("light_position_x ") || name.StartsWith("light_position_y ") ||
             name.StartsWith("light_position_z ")) {
    if (lightKnown) {
      // The prefix picks the coordinate: "light_position_y 1" sets position[1] of the light with
      // index 1.
      const int axis = name.StartsWith("light_position_x ")   ? 0
                       : name.StartsWith("light_position_y ") ? 1
                                                              : 2;
      lights[light].position[axis] = static_cast<float>(value.GetDouble());
      canvas->ApplyLights();
    }
  } else if (name == "Show Buttons") {
    canvas->ShowButtons(value.GetBool());
  } else if (name == "Show Plane") {
    plane->visible = value.GetBool();
  } else if (name == "Auto Calc plane") {
    plane->autoCalc = value.GetBool();
  } else if (name == "Plane Size") {
    // Zero and negative sizes are dropped and the plane keeps its old one; the divisions and the
    // axis size are guarded in the same way.
    if (value.GetDouble() > 0) plane->size = static_cast<float>(value.GetDouble());
  } else if (name == "Grid number") {
    if (value.GetLong() > 0) plane->divisions = static_cast<int>(value.GetLong());
  } else if (name == "Plane Type") {
    plane->type = static_cast<int>(value.GetLong());
  } else if (name == "Show main axis") {
    plane->showAxis = value.GetBool();
  } else if (name == "Axis Size") {
    if (value.GetDouble() > 0) plane->axisSize = static_cast<float>(value.GetDouble());
  } else if (name == "Plane Colour") {
    SetChannels(plane->colour, ColourOf(value));
  } else if (name == "plane_X" || name == "plane_Y" || name == "plane_Z") {
    const int axis = name == "plane_X" ? 0 : name == "plane_Y" ? 1 : 2;
    plane->position[axis] = static_cast<float>(value.GetDouble());
  } else if (name == "Wire mode") {
    canvas->SetWireframe(value.GetBool());
  } else if (name == "Smooth mode") {
    // ApplyRenderMode takes no argument, so the flag has to hold the new value before the call.
    // Wire mode passes its value to a setter instead.
    modes->smooth = value.GetBool();
    canvas->ApplyRenderMode();
  } else if (name == "ToolTip") {
    // Kept in two places: the trial settings are what the page reads when it is rebuilt, and the
    // canvas has its own switch.
    trial.showToolTips = value.GetBool();
    canvas->SetShowToolTips(value.GetBool());
  } else if (name == "showTraj") {
    trial.showSelectedTrajectories = value.GetBool();
  } else if (name == "Shape Orientation") {
    canvas->SetOrientation(static_cast<int>(value.GetLong()));
  } else if (name == "Save 3D configuration") {
    // Set before SaveSettings, so that what is written holds the new state of the switch.
    canvas->SetSaveConfig(value.GetBool());
    // Written at once, the switch too when it goes off: a canvas made later reads it.
    canvas->SaveSettings(wxConfigBase::Get());
  }
  canvas->Refresh(false);
}
