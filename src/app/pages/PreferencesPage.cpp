// The preferences page ("App" of the workspace book, grid 451): the application-wide settings of
// file handling, the body model, the time line, videos and rendering, and BVH import. Built once
// with the frame; each edit changes the setting in memory at once, and the settings saver writes
// it at exit, except the file-association switch, which is written at once.
#include <wx/aui/auibook.h>
#include <wx/intl.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "app/panes/CTimeLine.h"
#include "app/desktop/FileAssociations.h"
#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "app/StandIns.h"
#include "movie/VideoCodecInfo.h"
#include "canvas/MotionView.h"
#include "canvas/ViewSettings.h"
#include "shape/TrialSettings.h"

namespace {

// The video-format table as choices: "Uncompressed YUV (.avi)" and so on.
wxPGChoices VideoFormatChoices() {
  // The value of each choice is the format's index in kVideoCodecTable, so the number an edit
  // hands back can be stored as the setting without any lookup.
  wxPGChoices choices;
  for (int i = 0; i < kVideoCodecCount; ++i)
    choices.Add(wxGetTranslation(kVideoCodecTable[i].description) + " (" +
                    kVideoCodecTable[i].extension + ")",
                i);
  return choices;
}

// Both the building of the page and the handling of an edit ask this before an index is kept. With
// a table of 4 entries, 0 to 3 pass, while -1 and 4 do not.
bool IsVideoFormat(long index) {
  return index >= 0 && index < kVideoCodecCount;
}

}  // namespace

// Fills the grid from the current settings. The second argument of each property is its
// untranslated name, and OnPropertyAppChange picks the setting by comparing that name, so a name
// changed here must be changed there too. The label can change freely. Because the grid is cleared
// first, calling this again replaces the properties instead of doubling them.
void MyFrame::CreatePreferences() {
  if (!m_appGrid) return;
  wxPropertyGrid* grid = m_appGrid;
  // Pairs with the Thaw at the end. A return added in between would leave the grid frozen and not
  // repainting.
  grid->Freeze();
  grid->Clear();

  grid->Append(new wxPropertyCategory(_("File"), "File"));
  grid->Append(
      new wxBoolProperty(_("Open file in a new Tab"), "Open file in a new Tab", m_open_new_tab));
  grid->Append(
      new wxBoolProperty(_("Run model"), "Run_model", CurrentTrialSettings().modelAutoLoad));
  grid->Append(new wxBoolProperty(_("Auto update model"), "Update_model", m_auto_run_model));
  grid->Append(new wxBoolProperty(_("Link model to data"), "link_model", m_auto_link_model));
  grid->Append(new wxBoolProperty(_("Edit Data"), "Use_Edit_Data", EditData()));
  grid->Append(
      new wxBoolProperty(_("Check file association"), "file_association", GetCheckAssociations()));
  grid->Append(
      new wxBoolProperty(_("One instance"), "one_instance", PendingProgramOptions().oneInstance));

  // Without a time line the whole category is left out, because its starting values are read from
  // that object.
  if (m_timeLine) {
    grid->Append(new wxPropertyCategory(_("Time Bar"), "Time_Bar"));
    grid->Append(new wxBoolProperty(_("Show Event"), "draw_event", m_timeLine->GetDrawEvent()));
    grid->Append(new wxBoolProperty(_("Show Event Name"), "draw_event_name",
                                    m_timeLine->GetDrawEventName()));
    // The number of the chosen entry goes to SetDisplayType unchanged when edited, so the order of
    // these labels must agree with the numbers the time line uses.
    grid->Append(ChoiceProperty(_("Display type"), "time_display",
                                TranslatedChoices({"Frame", "Time (s)", "%", "Frame Code"}),
                                m_timeLine->GetDisplayType()));
    grid->Append(new wxBoolProperty(_("Use Frame Code"), "Show Frame Code", GetTimecodeDisplay()));
  }

  grid->Append(new wxPropertyCategory(_("Video parameters"), "Saving"));
  grid->Append(new wxBoolProperty(_("Use internal video player"), "use_internal_player",
                                  m_use_internal_player));
  // The starting value is an index, not a rate, and an edit returns an index to
  // SetTimecodeRateIndex. Inserting or reordering a label would therefore change which rate a
  // stored index shows.
  grid->Append(ChoiceProperty(_("Display Frequency"), "Display Rate",
                              TranslatedChoices({"23.976 fps", "24 fps", "25 fps", "29.97 fps",
                                                 "30 fps", "50 fps", "59.94 fps", "60 fps"}),
                              GetTimecodeRateIndex()));
  grid->Append(
      ChoiceProperty(_("Render Resolution"), "Render Size",
                     TranslatedChoices({"current resolution", "Default size (640x512)",
                                        "Pal (720x576)", "NTSC (720x480)", "PC (640x480)",
                                        "Small (352x240)", "Big (1440x960)", "HD  (1920x1080)"}),
                     m_render_size));
  grid->Append(new wxDirProperty(_("Render directory"), "Render dir", m_renderDir));
  // A stored index the table does not have is the first format from now on.
  if (!IsVideoFormat(m_video_format)) m_video_format = 0;
  // Both indices are put right before the two format properties are built, so each of them starts
  // on a choice that exists.
  if (!IsVideoFormat(m_export_video_format)) m_export_video_format = 0;
  grid->Append(
      ChoiceProperty(_("Video Format"), "VIDEO_FORMAT", VideoFormatChoices(), m_video_format));
  wxPGChoices imageTypes;  // file types, shown as they stand
  // The count is taken before the entry is added, so the types are numbered from 0 in the order
  // written: bmp is 0, png 1, and so on up to pnm, which is 7. m_render_type holds that number, so
  // a new type belongs at the end.
  for (const char* type : {"bmp", "png", "jpeg", "gif", "tiff", "pcx", "xpm", "pnm"})
    imageTypes.Add(type, static_cast<int>(imageTypes.GetCount()));
  grid->Append(ChoiceProperty(_("Image Format"), "Render type", imageTypes, m_render_type));

  grid->Append(new wxPropertyCategory(_("Video Exportation"), "video_export"));
  grid->Append(new wxBoolProperty(_("Save movies"), "m_edit_movie", m_edit_movie));
  grid->Append(new wxBoolProperty(_("Use movie codec"), "m_use_input_codec", m_use_codec_movie));
  grid->Append(ChoiceProperty(_("Export Format"), "EXPORT_VIDEO_FORMAT", VideoFormatChoices(),
                              m_export_video_format));

  grid->Append(new wxPropertyCategory(_("BVH Import parameters")));
  grid->Append(new wxBoolProperty(_("Inch unit"), "BVH_ICNH", PendingProgramOptions().bvhInchUnit));
  grid->Append(new wxFloatProperty(_("Scale"), "BVH_SCALE", CurrentTrialSettings().bvhScale));

  // This reaches only the properties already in the grid, so it has to come after the last Append.
  // A switch added below it would show as a drop-down choice instead of a checkbox.
  grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, 1L);
  grid->ExpandAll();
  grid->Thaw();
}

// Takes one edit, finds the setting by the property's name and writes it to the place
// CreatePreferences read it from. A name that matches no branch changes no setting.
void MyFrame::OnPropertyAppChange(wxPropertyGridEvent& event) {
  wxPGProperty* property = event.GetProperty();
  if (!property) return;
  // GetName puts the names of parent properties in front, separated by dots. Only the last part is
  // compared, and a name without a dot comes through whole.
  const wxString name = property->GetName().AfterLast('.');
  const wxVariant value = event.GetValue();
  // Null when no view is selected, so each use below checks it first.
  myGLCanvas* selected = GetSelectedCanvas();
  TrialSettings& trial = CurrentTrialSettings();

  if (name == "Open file in a new Tab") {
    m_open_new_tab = value.GetBool();
  } else if (name == "one_instance") {
    PendingProgramOptions().oneInstance = value.GetBool();
  } else if (name == "Run_model") {
    trial.modelAutoLoad = value.GetBool();
  } else if (name == "Update_model") {
    m_auto_run_model = value.GetBool();
  } else if (name == "link_model") {
    m_auto_link_model = value.GetBool();
  } else if (name == "Use_Edit_Data") {
    SetEditData(value.GetBool());
    UpdateTitle();
  } else if (name == "Show Frame Code") {
    SetTimecodeDisplay(value.GetBool());
    if (selected) selected->UpdateTimeDisplay(true);
  } else if (name == "file_association") {
    SetCheckAssociations(value.GetBool());
  } else if (name == "use_internal_player") {
    m_use_internal_player = value.GetBool();
  } else if (name == "m_edit_movie") {
    m_edit_movie = value.GetBool();
  } else if (name == "m_use_input_codec") {
    m_use_codec_movie = value.GetBool();
  } else if (name == "Display Rate") {
    SetTimecodeRateIndex(static_cast<int>(value.GetLong()));
  } else if (name == "draw_event") {
    if (m_timeLine) m_timeLine->SetDrawEvent(value.GetBool());
  } else if (name == "draw_event_name") {
    if (m_timeLine) m_timeLine->SetDrawEventName(value.GetBool());
  } else if (name == "time_display") {
    if (m_timeLine) m_timeLine->SetDisplayType(static_cast<int>(value.GetLong()));
    // Called even when there is no time line, unlike the setter above it.
    ApplyTimeDisplay();
  } else if (name == "VIDEO_FORMAT" || name == "EXPORT_VIDEO_FORMAT") {
    // Movies are written with the table's entry: an index it has not would read past it.
    if (IsVideoFormat(value.GetLong()))
      (name == "VIDEO_FORMAT" ? m_video_format : m_export_video_format) =
          static_cast<int>(value.GetLong());
  } else if (name == "BVH_ICNH") {
    PendingProgramOptions().bvhInchUnit = value.GetBool();
  } else if (name == "BVH_SCALE") {
    // Zero and negative scales are ignored: after an entry of 0 or -2, bvhScale keeps its previous
    // value.
    if (value.GetDouble() > 0) trial.bvhScale = value.GetDouble();
  } else if (name == "Render Size" || name == "Render type" || name == "Render dir") {
    // The three render settings share a branch because a canvas takes them together: whichever one
    // was edited, SetRenderSettings receives all three current values.
    if (name == "Render Size")
      m_render_size = static_cast<int>(value.GetLong());
    else if (name == "Render type")
      m_render_type = static_cast<int>(value.GetLong());
    else
      m_renderDir = value.GetString();
    // Every page of the views book is visited, not just the selected one. Pages for which
    // GetCanvasPage gives null are skipped, and a missing book ends the loop before its first
    // pass.
    for (int i = 0; m_viewsBook && i < static_cast<int>(m_viewsBook->GetPageCount()); ++i)
      if (myGLCanvas* canvas = GetCanvasPage(i))
        canvas->SetRenderSettings(m_render_size, m_render_type, m_renderDir);
  }
  // Runs after every edit, whichever branch was taken, so the selected view is redrawn with the
  // new setting. The false leaves out erasing the background.
  if (selected) selected->Refresh(false);
}
