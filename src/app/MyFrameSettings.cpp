// The frame's settings: the recent-file lists, the render folder, the keys of every option the
// frame owns or hands on, and the docking layout. Read once while the frame is built, with the
// configuration's current path at "/MainFrame" so that relative keys live under it. Nothing
// here fails or reports: a missing or malformed value leaves its target as it was.
#include <wx/confbase.h>
#include <wx/filefn.h>

#include "app/MyFrame.h"
#include "app/SettingsVisitor.h"
#include "app/StandIns.h"
#include "canvas/GLCamera.h"
#include "canvas/ViewSettings.h"
#include "plot/PlotSettings.h"
#include "plot/wxPlotWindow.h"
#include "shape/TrialSettings.h"

namespace {

// The stored entries "File0", "File1", ... of a history group, oldest first. The loop stops
// once it has met every entry the group holds, so a damaged count cannot make it read on for
// billions of missing keys.
wxArrayString ReadHistory(wxConfigBase* config, const wxString& group) {
  wxArrayString paths;
  // A missing count leaves 0 here, so the list comes back empty even when File entries are stored.
  long count = 0;
  config->Read(group + "/Count", &count);

  // Entries are enumerated in the current group only, so the path moves into the history group and
  // back. Without the restore, relative keys read later, such as "View/current_perspective", would
  // resolve under the history group.
  const wxString oldPath = config->GetPath();
  config->SetPath(group);
  long stored = 0;
  wxString name;
  long cookie = 0;
  // The prefix test keeps "Count" itself out of the total.
  for (bool more = config->GetFirstEntry(name, cookie); more;
       more = config->GetNextEntry(name, cookie))
    if (name.StartsWith("File")) ++stored;
  config->SetPath(oldPath);

  long found = 0;
  // With Count 1000000 and only File0 and File2 stored, i = 0 finds one, i = 1 is skipped, i = 2
  // finds the second and the loop ends. With Count 1 only File0 is read.
  for (long i = 0; i < count && found < stored; ++i) {
    const wxString key = wxString::Format("%s/File%ld", group, i);
    if (!config->HasEntry(key)) continue;
    // Counted before the path is looked at, because an empty path was counted in stored too;
    // leaving it out would let the loop run on to count.
    ++found;
    wxString path;
    config->Read(key, &path);
    if (!path.empty()) paths.Add(path);
  }
  return paths;
}

}  // namespace

// Clears both histories before filling them, so entries already in the lists do not mix with the
// stored ones, and rebuilds the menus after the adds. The docking layout comes last; the manager
// matches it to panes by name, so the panes must have been added before this call.
void MyFrame::LoadSettings(wxConfigBase* config) {
  m_fileHistory.Clear();
  for (const wxString& path : ReadHistory(config, "/History")) AddFileHistory(path, true);
  m_scriptHistory.Clear();
  for (const wxString& path : ReadHistory(config, "/History_Script")) AddScriptHistory(path);
  RebuildFileHistoryMenu();
  RebuildScriptHistoryMenu();

  // A missing key leaves the folder as it was. The test below therefore covers both a stored
  // folder that has since been removed and an initial value that names no folder.
  config->Read("/File/render_path", &m_renderDir);
  if (!wxDirExists(m_renderDir)) ResetRenderDir();

  SettingsReader reader(config);
  VisitSettings(reader);

  // The default is the layout in force now, so a missing key loads back what is already shown. The
  // stored text carries ":" where the docking manager expects "=", hence the replacement before
  // loading.
  wxString layout = config->Read("View/current_perspective", StoredLayout());
  layout.Replace(":", "=");
  m_auiManager.LoadPerspective(layout, true);
}

// Gives the manager's layout in its stored form, with each "=" turned into ":"; for example
// "dock_size(4,0,0)=200" becomes "dock_size(4,0,0):200". LoadSettings undoes this, so the two
// replacements must stay a matching pair.
wxString MyFrame::StoredLayout() {
  wxString layout = m_auiManager.SavePerspective();
  layout.Replace("=", ":");
  return layout;
}

// Binds each key to its value by reference, so one body serves a visitor that reads and one that
// writes. A new setting needs one line here, with the kind whose missing-key behaviour suits it.
// Keys without a leading "/" depend on the configuration's current path, which must be the same
// for reading and writing.
void MyFrame::VisitSettings(SettingsVisitor& v) {
  // These must stay references: a reader assigns through them, and a copy would lose what was read
  // at the end of the method.
  PendingOptions& pending = PendingProgramOptions();
  TrialSettings& trial = CurrentTrialSettings();
  PlotOptions& plot = PlotProgramOptions();
  PlotColours& colours = PlotClassColours();
  GLCameraSettings& camera = CameraSettings();

  v.Int("/File/render_type", m_render_type);
  v.Int("/File/render_size", m_render_size);
  v.Bool("/File/one_instance", pending.oneInstance);
  v.Bool("/File/auto_run_model", m_auto_run_model);
  v.Bool("/File/auto_link_model", m_auto_link_model);
  v.IntDef("/File/Play_all", m_play_all);
  v.IntDef("/File/Sync_all", m_sync_all);
  v.IntDef("/File/use_rt", m_use_rt);
  v.IntDef("/File/Open_new_tag", m_open_new_tab);
  // Options reached only through a getter and a setter go through a local: fetch, visit, set. A
  // reader changes the local in between; a writer leaves it alone, so the setter then puts back
  // the same value.
  int rateIndex = GetTimecodeRateIndex();
  v.IntDef("/File/Display_rate_id", rateIndex);
  SetTimecodeRateIndex(rateIndex);  // ignores an index outside the table
  bool frameCode = GetTimecodeDisplay();
  v.IntDef("/File/FrameCode", frameCode);
  SetTimecodeDisplay(frameCode);
  v.IntDef("/File/ToolTips", trial.showToolTips);
  v.IntDef("/File/showTraj", trial.showSelectedTrajectories);

  v.IntDef("/Zelt/Zoom", m_zoom);
  int format = GetScriptNumberFormat();
  v.IntDef("/Zelt/Format", format);
  SetScriptNumberFormat(format);
  bool checkArguments = GetCheckArguments();
  v.IntDef("/Zelt/Argument", checkArguments);
  SetCheckArguments(checkArguments);
  bool checkVariables = GetCheckVariables();
  v.IntDef("/Zelt/Variable", checkVariables);
  SetCheckVariables(checkVariables);
  v.IntDef("/Zelt/Load_extension", m_load_extension);
  v.IntDef("/Zelt/redist", m_redist);

  v.TextDef("File/Backend", m_media_backend);
  v.IntDef("File/m_media_show_ctrl", m_media_show_ctrl);
  v.IntDef("File/m_media_use_delay", m_media_use_delay);
  v.IntDef("File/use_internal_player", m_use_internal_player);
  v.IntDef("File/edit_movie", m_edit_movie);
  v.IntDef("File/use_codec_movie", m_use_codec_movie);
  v.IntDef("File/model_auto_load", trial.modelAutoLoad);
  // Edit-data mode is one flag for the whole program; the trial objects keep a copy.
  v.IntDef("File/Use_Edit_Data", plot.useEditData);
  // Copied after the visit, so that the trial settings get the value just read and not the earlier
  // one.
  trial.useEditData = plot.useEditData;

  // These are static fields of wxPlotWindow, so one value serves all plot windows.
  v.Bool("plot/plot_use_same_xZoom", wxPlotWindow::SameZoomX);
  v.Bool("plot/plot_use_same_yZoom", wxPlotWindow::SameZoomY);
  v.Bool("plot/plot_cursor_locked", wxPlotWindow::CursorLocked);
  v.Bool("plot/plot_draw_point", wxPlotWindow::ShowPoints);
  v.Bool("plot/plot_draw_grid_x", wxPlotWindow::ShowGridX);
  v.Bool("plot/plot_draw_grid_y", wxPlotWindow::ShowGridY);
  v.Bool("plot/plot_draw_event_time", wxPlotWindow::DrawEventTimes);
  v.Bool("plot/plot_draw_poly_fast", wxPlotWindow::FastPolyDraw);
  v.Bool("plot/plot_draw_event_label", wxPlotWindow::DrawEventLabels);
  v.Int("plot/plot_default_unit_idx", wxPlotWindow::DefaultUnit);
  v.Bool("plot/plot_calc_norm", plot.calcNorm);
  v.Bool("plot/plot_copy_header", plot.copyHeader);
  v.Bool("plot/plot_copy_time", plot.copyTime);
  v.Bool("plot/plot_copy_events", plot.copyEvents);
  v.Colour("plot/plot_bk_color", colours.background);
  v.Colour("plot/plot_event_color", colours.event);
  v.Colour("plot/plot_axis_color", colours.axis);
  v.Colour("plot/plot_label_color", colours.label);
  v.Colour("plot/plot_invalid_color", colours.invalid);
  v.Colour("plot/plot_curve_color", colours.curve);
  v.Colour("plot/plot_right_event_color", colours.rightEvent);
  v.Colour("plot/plot_left_event_color", colours.leftEvent);
  v.Colour("plot/plot_gen_event_color", colours.generalEvent);
  v.Colour("plot/plot_selection_color", colours.selection);

  v.Double("camera/camera_zoom_factor", camera.zoomFactor);
  v.Double("camera/camera_zoom_inc", camera.zoomIncrement);
  v.Double("camera/camera_default_lens", camera.defaultLens);
  v.Double("camera/camera_move", camera.moveFactor);
  v.BoolDef("bvh/inch_unit", pending.bvhInchUnit);
  v.Double("bvh/scale", trial.bvhScale);

  v.Int("drawing/font_size", m_font_size);
  // One key per array element, "drawing/force_plate_color_0" to "drawing/force_plate_color_3"; an
  // element whose key is missing keeps its value while the others are still read.
  for (int i = 0; i < 4; ++i)
    v.Float(wxString::Format("drawing/force_plate_color_%d", i), trial.plateColour[i]);
  for (int i = 0; i < 4; ++i)
    v.Float(wxString::Format("drawing/reaction_color_%d", i), trial.reactionColour[i]);
  v.Float("drawing/reaction_scale", trial.reactionScale);
  v.Colour("drawing/segment_color", pending.segmentColour);
  bool cursorButtons = GetDefaultShowButtons();
  v.Bool("canvas/cursor_button", cursorButtons);
  SetDefaultShowButtons(cursorButtons);

  v.IntDef("video/m_video_format", m_video_format);
  v.IntDef("video/m_export_video_format", m_export_video_format);
  v.IntDef("video/double_buffer", pending.movieDoubleBuffer);
  v.TextDef("/User_Function/name", pending.userFunctionFile);
}
