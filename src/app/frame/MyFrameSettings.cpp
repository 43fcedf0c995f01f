// The frame's side of the stored settings: the recent-file lists with their menus, the time line
// and the docking layout around the settings table (FrameSettings.cpp). Read once while the frame
// is built, with the store's current path at "/MainFrame"; written once while it is destroyed,
// before its geometry. Nothing here fails or reports: a missing or malformed value leaves its
// target as it was.
#include <wx/confbase.h>

#include <optional>

#include "app/panes/CTimeLine.h"
#include "app/settings/FrameSettings.h"
#include "app/frame/MyFrame.h"

namespace {

// The time line's stored values while the frame has one.
std::optional<TimeLineSettings> TimeLineValues(const CTimeLine* timeLine) {
  if (!timeLine) return std::nullopt;
  return TimeLineSettings{timeLine->GetDrawEvent(), timeLine->GetDrawEventName(),
                          timeLine->GetDisplayType()};
}

void ApplyTimeLineValues(CTimeLine* timeLine, const TimeLineSettings& values) {
  timeLine->SetDrawEvent(values.drawEvent);
  timeLine->SetDrawEventName(values.drawEventName);
  timeLine->SetDisplayType(values.displayType);
}

}  // namespace

void MyFrame::LoadSettings(wxConfigBase* config) {
  m_fileHistory.Clear();
  for (const wxString& path : ReadHistory(config, "/History")) AddFileHistory(path, true);
  m_scriptHistory.Clear();
  for (const wxString& path : ReadHistory(config, "/History_Script")) AddScriptHistory(path);
  RebuildFileHistoryMenu();
  RebuildScriptHistoryMenu();

  std::optional<TimeLineSettings> timeLine = TimeLineValues(m_timeLine);
  LoadFrameSettings(config, *this, timeLine ? &*timeLine : nullptr);
  if (timeLine) ApplyTimeLineValues(m_timeLine, *timeLine);

  const wxString stored =
      config->Read("View/current_perspective", LayoutToStore(m_auiManager.SavePerspective()));
  m_auiManager.LoadPerspective(LayoutFromStore(stored), true);
}

void MyFrame::SaveSettings(wxConfigBase* config) {
  WriteApplicationInfo(config, *this);
  WriteHistory(config, "/History", m_fileHistory);
  WriteHistory(config, "/History_Script", m_scriptHistory);
  config->Write("View/current_perspective", LayoutToStore(m_auiManager.SavePerspective()));
  std::optional<TimeLineSettings> timeLine = TimeLineValues(m_timeLine);
  SaveFrameSettings(config, *this, timeLine ? &*timeLine : nullptr);
}
