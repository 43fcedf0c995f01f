// The settings the program keeps between runs, apart from the window that uses them: the values
// the main frame owns (FrameSettings, which the frame derives from), the table of every stored
// key bound to its value, and the steps that load and save them. The program-wide options of the
// plots, the camera, the trial objects, the views and the script engine are bound where they
// live. Nothing here needs a window, so the whole table can be checked on a bare store.
//
// The store's current path must be "/MainFrame" while these run: keys without a leading "/" live
// under it ("File/Backend" is /MainFrame/File/Backend, a group apart from "/File/").
//
// Values reach the store only when they are saved, at the frame's end: a run that ends abnormally
// loses its changes but keeps the defaults loading recorded. GUI thread only.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

#include "app/settings/SettingRow.h"

class wxConfigBase;

// What the frame owns of the stored settings, with the values a first run starts from; the
// folders the settings refer to (set by the frame from the install and user folders).
struct FrameSettings {
  wxString m_installDir;
  wxString m_userDir;
  wxString m_renderDir;  // "/File/render_path"

  bool m_play_all = false;
  bool m_sync_all = false;
  bool m_open_new_tab = true;
  bool m_use_rt = true;
  int m_render_type = 2;
  int m_render_size = 0;
  bool m_auto_run_model = false;
  bool m_auto_link_model = true;
  int m_zoom = 0;
  bool m_load_extension = true;
  bool m_redist = true;
  int m_cStackSize = 512;  // saved, never read back: every run starts at 512
  wxString m_media_backend;
  bool m_media_show_ctrl = false;
  bool m_media_use_delay = true;
  bool m_use_internal_player = true;
  bool m_edit_movie = false;
  bool m_use_codec_movie = true;
  int m_font_size = 20;
  int m_video_format = 0;
  int m_export_video_format = 0;
  bool m_use_dark_theme = false;
};

// The time line's three stored values; their defaults are the time line's own.
struct TimeLineSettings {
  bool drawEvent = true;
  bool drawEventName = true;
  int displayType = 1;
};

// Edit-data mode is one setting; the plots and the trial objects each keep a copy of it.
bool EditData();
void SetEditData(bool on);

// Every key the loader reads or the saver writes, bound to its value, in the loader's order.
// The histories, the application's description, the render folder and the layout have steps of
// their own (below and in the frame). The "time_bar/" rows are there only with a time line.
std::vector<SettingRow> SettingsTable(FrameSettings& frame, TimeLineSettings* timeLine);

// The render folder and the table's loaded rows. A stored render folder that does not exist gives
// the user folder's "render", made when missing, else empty.
void LoadFrameSettings(wxConfigBase* config, FrameSettings& frame, TimeLineSettings* timeLine);
// The render folder and the table's saved rows.
void SaveFrameSettings(wxConfigBase* config, FrameSettings& frame, TimeLineSettings* timeLine);
// The description of the program for other programs, written first at exit and never read:
// "/Application/" InstallDir, UserDir, cpu "x64", Version "1.9" and Companion, whether the
// companion program lies in the install folder.
void WriteApplicationInfo(wxConfigBase* config, const FrameSettings& frame);

// The render folder: the user folder's "render", made when missing, empty when it cannot be.
void ResetRenderDir(FrameSettings& frame);

// A recent-files group ("/History", "/History_Script"): "Count", then "File0", "File1", ...
// oldest first. Reading skips empty entries; writing stores at most nine and leaves entries a
// former run wrote beyond the count where they are (nothing reads them).
wxArrayString ReadHistory(wxConfigBase* config, const wxString& group);
void WriteHistory(wxConfigBase* config, const wxString& group, const wxArrayString& paths);

// The docking layout as stored: every "=" written as ":", and back.
wxString LayoutToStore(wxString perspective);
wxString LayoutFromStore(wxString stored);
