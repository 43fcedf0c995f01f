/*
 * Ties the program's stored settings to the live variables behind them and moves them to and from
 * a wxConfig store. SettingsTable is the centre: loading and saving both build it and walk its
 * rows, so a key is paired with its variable in one place and the row's flags tell which direction
 * applies. The render folder, the application's description and the recent-file lists need steps
 * of their own and stay outside the table. Loading settles the render folder first and needs the
 * frame's m_userDir set by then.
 */
#include "app/settings/FrameSettings.h"

#include <sys/stat.h>
#include <wx/confbase.h>
#include <wx/filefn.h>

#include <algorithm>

#include "app/desktop/Companion.h"
#include "app/dialogs/FunctionDlg.h"
#include "app/settings/ScriptSettings.h"
#include "app/StandIns.h"
#include "canvas/GLCamera.h"
#include "canvas/ViewSettings.h"
#include "plot/PlotSettings.h"
#include "plot/wxPlotWindow.h"
#include "shape/LinkColour.h"
#include "shape/TrialSettings.h"

namespace {

// A row whose value is reached through a getter and a setter of another part; the setter may
// refuse a value (the display-rate index ignores one outside its table).
template <typename T>
SettingRow Through(const wxString& key, SettingType type, unsigned use, T (*get)(),
                   void (*set)(T)) {
  // The type tag and T are given separately and must agree: std::get<T> throws when the value
  // handed to the row holds another type. The lambdas copy the function pointers, so the row needs
  // nothing from this call afterwards.
  return {key, type, use, [get] { return SettingValue(get()); },
          [set](const SettingValue& v) { set(std::get<T>(v)); }};
}

// Turns the three-integer form into the wxColour a colour row works with.
wxColour LinkColour() {
  int rgb[3];
  GetDefaultLinkColour(rgb);
  return wxColour(rgb[0], rgb[1], rgb[2]);
}

// Takes the colour by value because Through deduces T from getter and setter together; a const
// reference here would not match the getter's plain wxColour. Only red, green and blue are passed
// on.
void SetLinkColour(wxColour colour) {
  const int rgb[3] = {colour.Red(), colour.Green(), colour.Blue()};
  SetDefaultLinkColour(rgb);
}

}  // namespace

// Reads the plots' copy, so that is the one saved; it speaks for both as long as changes go
// through SetEditData.
bool EditData() {
  return PlotProgramOptions().useEditData;
}

void SetEditData(bool on) {
  PlotProgramOptions().useEditData = on;
  CurrentTrialSettings().useEditData = on;
}

// The rows refer to the fields of f and timeLine and to the program-wide options, so they must not
// be used after any of these is gone. Loading a row therefore changes the running program at once.
std::vector<SettingRow> SettingsTable(FrameSettings& f, TimeLineSettings* timeLine) {
  using R = SettingRow;
  using T = SettingType;
  // LS rows are both loaded and saved; LRS rows also carry kRecorded. A row with kSave alone, such
  // as the stack size, is written but not read back.
  constexpr unsigned LS = kLoadSave;
  constexpr unsigned LRS = kLoadSave | kRecorded;
  // These are references on purpose: rows bound to copies would load into, and save from, objects
  // nobody else looks at.
  PendingOptions& pending = PendingProgramOptions();
  TrialSettings& trial = CurrentTrialSettings();
  PlotOptions& plot = PlotProgramOptions();
  PlotColours& colours = PlotClassColours();
  GLCameraSettings& camera = CameraSettings();

  // The key texts are the stored format, odd spellings included: after a change to "Open_new_tag",
  // for example, the value a user has stored would no longer be found.
  std::vector<SettingRow> rows = {
      R::Int("/File/render_type", LS, f.m_render_type),
      R::Int("/File/render_size", LS, f.m_render_size),
      R::Bool("/File/one_instance", LS, pending.oneInstance),
      R::Bool("/File/auto_run_model", LS, f.m_auto_run_model),
      R::Bool("/File/auto_link_model", LS, f.m_auto_link_model),
      R::Bool("/File/Play_all", LRS, f.m_play_all),
      R::Bool("/File/Sync_all", LRS, f.m_sync_all),
      R::Bool("/File/use_rt", LRS, f.m_use_rt),
      R::Bool("/File/Open_new_tag", LRS, f.m_open_new_tab),
      Through("/File/Display_rate_id", T::Integer, LRS, GetTimecodeRateIndex, SetTimecodeRateIndex),
      Through("/File/FrameCode", T::Bool, LRS, GetTimecodeDisplay, SetTimecodeDisplay),
      R::Bool("/File/ToolTips", LRS, trial.showToolTips),
      R::Bool("/File/showTraj", LRS, trial.showSelectedTrajectories),

      R::Int("/Zelt/Zoom", LRS, f.m_zoom),
      Through("/Zelt/Format", T::Integer, LRS, GetScriptNumberFormat, SetScriptNumberFormat),
      Through("/Zelt/Argument", T::Bool, LRS, GetCheckArguments, SetCheckArguments),
      Through("/Zelt/Variable", T::Bool, LRS, GetCheckVariables, SetCheckVariables),
      R::Bool("/Zelt/Load_extension", LRS, f.m_load_extension),
      R::Bool("/Zelt/redist", LRS, f.m_redist),
      R::Int("/Picoc/Stack_Size", kSave, f.m_cStackSize),

      R::Text("File/Backend", LRS, f.m_media_backend),
      R::Bool("File/m_media_show_ctrl", LRS, f.m_media_show_ctrl),
      R::Bool("File/m_media_use_delay", LRS, f.m_media_use_delay),
      R::Bool("File/use_internal_player", LRS, f.m_use_internal_player),
      R::Bool("File/edit_movie", LRS, f.m_edit_movie),
      R::Bool("File/use_codec_movie", LRS, f.m_use_codec_movie),
      R::Bool("File/model_auto_load", LRS, trial.modelAutoLoad),
      Through("File/Use_Edit_Data", T::Bool, LRS, EditData, SetEditData),

      R::Bool("plot/plot_use_same_xZoom", LS, wxPlotWindow::SameZoomX),
      R::Bool("plot/plot_use_same_yZoom", LS, wxPlotWindow::SameZoomY),
      R::Bool("plot/plot_cursor_locked", LS, wxPlotWindow::CursorLocked),
      R::Bool("plot/plot_draw_point", LS, wxPlotWindow::ShowPoints),
      R::Bool("plot/plot_draw_grid_x", LS, wxPlotWindow::ShowGridX),
      R::Bool("plot/plot_draw_grid_y", LS, wxPlotWindow::ShowGridY),
      R::Bool("plot/plot_draw_event_time", LS, wxPlotWindow::DrawEventTimes),
      R::Bool("plot/plot_draw_poly_fast", LS, wxPlotWindow::FastPolyDraw),
      R::Bool("plot/plot_draw_event_label", LS, wxPlotWindow::DrawEventLabels),
      R::Int("plot/plot_default_unit_idx", LS, wxPlotWindow::DefaultUnit),
      R::Bool("plot/plot_calc_norm", LS, plot.calcNorm),
      R::Bool("plot/plot_copy_header", LS, plot.copyHeader),
      R::Bool("plot/plot_copy_time", LS, plot.copyTime),
      R::Bool("plot/plot_copy_events", LS, plot.copyEvents),
      R::Colour("plot/plot_bk_color", LS, colours.background),
      R::Colour("plot/plot_event_color", LS, colours.event),
      R::Colour("plot/plot_axis_color", LS, colours.axis),
      R::Colour("plot/plot_label_color", LS, colours.label),
      R::Colour("plot/plot_invalid_color", LS, colours.invalid),
      R::Colour("plot/plot_curve_color", LS, colours.curve),
      R::Colour("plot/plot_right_event_color", LS, colours.rightEvent),
      R::Colour("plot/plot_left_event_color", LS, colours.leftEvent),
      R::Colour("plot/plot_gen_event_color", LS, colours.generalEvent),
      R::Colour("plot/plot_selection_color", LS, colours.selection),

      // Reals record an empty text for a missing key.
      R::Real("camera/camera_zoom_factor", LRS, camera.zoomFactor),
      R::Real("camera/camera_zoom_inc", LRS, camera.zoomIncrement),
      R::Real("camera/camera_default_lens", LRS, camera.defaultLens),
      R::Real("camera/camera_move", LRS, camera.moveFactor),
      R::Bool("bvh/inch_unit", LRS, pending.bvhInchUnit),
      R::Real("bvh/scale", LRS, trial.bvhScale),

      R::Int("drawing/font_size", LS, f.m_font_size),
  };
  // A colour is stored as four separate numbers, under keys ending in _0 to _3 that match the
  // array index.
  for (int i = 0; i < 4; ++i)
    rows.push_back(
        R::Float(wxString::Format("drawing/force_plate_color_%d", i), LRS, trial.plateColour[i]));
  for (int i = 0; i < 4; ++i)
    rows.push_back(
        R::Float(wxString::Format("drawing/reaction_color_%d", i), LRS, trial.reactionColour[i]));
  // A second list, because the loops above cannot stand inside the first one and these rows come
  // after them in the loader's order.
  const SettingRow rest[] = {
      R::Float("drawing/reaction_scale", LRS, trial.reactionScale),
      Through("drawing/segment_color", T::Colour, LS, LinkColour, SetLinkColour),
      Through("canvas/cursor_button", T::Bool, LS, GetDefaultShowButtons, SetDefaultShowButtons),
      R::Int("video/m_video_format", LRS, f.m_video_format),
      R::Int("video/m_export_video_format", LRS, f.m_export_video_format),
      R::Int("video/double_buffer", LRS, pending.movieDoubleBuffer),
  };
  rows.insert(rows.end(), std::begin(rest), std::end(rest));
  // Without a time line these keys are neither read nor written, so a save then leaves the stored
  // values as they were.
  if (timeLine) {
    rows.push_back(R::Bool("time_bar/draw_event", LS, timeLine->drawEvent));
    rows.push_back(R::Bool("time_bar/draw_event_name", LS, timeLine->drawEventName));
    rows.push_back(R::Int("time_bar/display_type", LS, timeLine->displayType));
  }
  rows.push_back(R::Text("/User_Function/name", LRS, g_userFunctionFile));
  rows.push_back(R::Bool("theme/use_dark_theme", kSave, f.m_use_dark_theme));
  return rows;
}

void ResetRenderDir(FrameSettings& frame) {
  frame.m_renderDir = frame.m_userDir + wxFILE_SEP_PATH + "render";
  // The result of mkdir is not needed, since the second check below looks at what is really there.
  // That also covers a folder another process made in between. Only the last level is created, so
  // a missing user folder ends in an empty path.
  if (!wxDirExists(frame.m_renderDir)) ::mkdir(frame.m_renderDir.fn_str(), 0755);
  if (!wxDirExists(frame.m_renderDir)) frame.m_renderDir.clear();
}

void LoadFrameSettings(wxConfigBase* config, FrameSettings& frame, TimeLineSettings* timeLine) {
  // The user folder, not the install folder: that one is shared by every user and seldom
  // writable.
  config->Read("/File/render_path", &frame.m_renderDir);
  // Read leaves m_renderDir unchanged when the key is missing, so this tests either the stored
  // path or the one the frame already had. An empty path counts as not existing and is replaced as
  // well.
  if (!wxDirExists(frame.m_renderDir)) ResetRenderDir(frame);
  for (const SettingRow& row : SettingsTable(frame, timeLine)) LoadSettingRow(config, row);
}

void WriteApplicationInfo(wxConfigBase* config, const FrameSettings& frame) {
  // Looked up anew at each call, so the entry follows the companion being added to or removed from
  // the install folder.
  const bool companion = FileExistsIn(frame.m_installDir, kCompanionProgram);
  config->Write("/Application/InstallDir", frame.m_installDir);
  config->Write("/Application/UserDir", frame.m_userDir);
  config->Write("/Application/cpu", "x64");
  config->Write("/Application/Version", "1.9");
  config->Write("/Application/Companion", companion ? 1L : 0L);
}

// The same timeLine choice should be made here as in loading, or its rows drop out of one of the
// two. An empty render folder is stored as it is; the next load then tries the default again.
void SaveFrameSettings(wxConfigBase* config, FrameSettings& frame, TimeLineSettings* timeLine) {
  config->Write("/File/render_path", frame.m_renderDir);
  for (const SettingRow& row : SettingsTable(frame, timeLine)) SaveSettingRow(config, row);
}

// The loop stops once it has met every entry the group holds, so a damaged count cannot make it
// read on for billions of missing keys.
wxArrayString ReadHistory(wxConfigBase* config, const wxString& group) {
  wxArrayString paths;
  // Stays 0 when the key is missing, and the result is then an empty list.
  long count = 0;
  config->Read(group + "/Count", &count);

  // GetFirstEntry and GetNextEntry list the current path only, so the path is moved to the group
  // for the count. It must be put back, because the settings' relative keys depend on it.
  const wxString oldPath = config->GetPath();
  config->SetPath(group);
  long stored = 0;
  wxString name;
  long cookie = 0;
  for (bool more = config->GetFirstEntry(name, cookie); more;
       more = config->GetNextEntry(name, cookie))
    if (name.StartsWith("File")) ++stored;
  config->SetPath(oldPath);

  long found = 0;
  // Either limit may end the loop. A Count of 4 with File0 to File6 stored stops at i = 4; a Count
  // of a billion with only File0 to File2 stored stops after the third. Gaps in the numbering are
  // passed over.
  for (long i = 0; i < count && found < stored; ++i) {
    const wxString key = wxString::Format("%s/File%ld", group, i);
    if (!config->HasEntry(key)) continue;
    // Counted before the path is looked at, so an empty entry counts as met too; otherwise found
    // would stay short of stored and the loop would run on to count.
    ++found;
    wxString path;
    config->Read(key, &path);
    if (!path.empty()) paths.Add(path);
  }
  return paths;
}

void WriteHistory(wxConfigBase* config, const wxString& group, const wxArrayString& paths) {
  constexpr size_t kMostStored = 9;
  // The capped number is what goes into Count, so it matches the entries written: 12 paths give a
  // Count of 9 and File0 to File8.
  const size_t count = std::min(paths.GetCount(), kMostStored);
  config->Write(group + "/Count", static_cast<long>(count));
  for (size_t i = 0; i < count; ++i)
    config->Write(wxString::Format("%s/File%zu", group, i), paths[i]);
}

// Works on its own copy of the text. The exchange can be undone only for a layout without colons
// of its own: "a=1" becomes "a:1" and comes back, but an original "a:1" would return as "a=1".
wxString LayoutToStore(wxString perspective) {
  perspective.Replace("=", ":");
  return perspective;
}

// Must stay the exact reverse of LayoutToStore; an empty text comes back empty.
wxString LayoutFromStore(wxString stored) {
  stored.Replace(":", "=");
  return stored;
}
