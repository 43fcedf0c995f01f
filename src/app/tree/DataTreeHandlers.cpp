// What the data-settings pane's controls other than its grids do: a selection in the data tree
// shows the page of what was selected (and selects its markers in the canvas), the marker-set
// choice loads another stick figure for the trial, and the refresh command rebuilds the tree.
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <iostream>
#include <utility>
#include <vector>

#include "C3DFile/DataFile.h"
#include "app/frame/CommandIds.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

void MyFrame::OnDataTreeSelect(wxDataViewEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (m_dataTree && canvas) {
    wxDataViewItemArray selection;
    m_dataTree->GetSelections(selection);
    object3D* main = canvas->GetMainShape();
    if (!selection.empty() && main && main->GetTypeName() == "c3d") {
      // Points and channels gather first: every marker is selected in the canvas, but only
      // the first point or channel gets a page. Plates, links, movies and events show theirs
      // at once; the page built last is the one that stays.
      std::vector<std::pair<int, wxString>> markers, channels, values;
      for (const wxDataViewItem& item : selection) {
        const auto* data = dynamic_cast<My3DItemData*>(m_dataTree->GetItemData(item));
        if (!data) continue;
        switch (data->type) {
          case 0:
            markers.emplace_back(data->index + 1, data->fileName);
            break;
          case 1:
          case 2:
            channels.emplace_back(data->index + 1, data->fileName);
            break;
          case 5:
          case 6:
          case 7:
          case 8:
          case 9:
          case 10:  // computed points
            values.emplace_back(data->index, data->fileName);
            break;
          case 3:
            ShowLinkProperties(data->index);
            break;
          case 12:
            ShowForcePlateProperties(data->index, data->fileName);
            break;
          case 4:
            ShowMovieProperties(data->name, data->fileName);
            break;
          case 13:
            ShowEventProperties(data->index);
            break;
          default:  // subjects
            break;
        }
      }
      if (!markers.empty()) {
        for (size_t i = 0; i < markers.size(); ++i)
          canvas->SelectMarker(markers[i].first, i > 0, false, markers[i].second);
        ShowDrawingProperties(markers.front().first - 1, markers.front().second);
      } else if (!channels.empty()) {
        ShowMarkerProperties(channels.front().first, true, false, channels.front().second);
      } else if (!values.empty()) {
        ShowMarkerProperties(values.front().first, false, true, values.front().second);
      }
    }
    canvas->Refresh(false);
  }
  UpdateMenuState();
}

// Double click or Return: the selected movies open, each after its page (the page of the last
// one stays). Other items did all they do when they were selected.
void MyFrame::OnDataTreeActivated(wxDataViewEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!m_dataTree || !GetMotion(canvas)) return;
  wxDataViewItemArray selection;
  m_dataTree->GetSelections(selection);
  // Gathered first: a page that opens may have the tree rebuilt under the selection.
  std::vector<std::pair<wxString, wxString>> movies;
  for (const wxDataViewItem& item : selection) {
    if (m_dataTree->IsContainer(item)) continue;
    const auto* data = dynamic_cast<My3DItemData*>(m_dataTree->GetItemData(item));
    if (data && data->type == 4) movies.emplace_back(data->name, data->fileName);
  }
  for (const auto& [movie, file] : movies) {
    ShowMovieProperties(movie, file);
    OpenVideoFiles(movie);
  }
}

void MyFrame::OnMarkerSetChoice(wxCommandEvent& event) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (event.GetId() != kIdMarkerSetChoice || !canvas || !m_markerSetChoice) return;
  const wxString chosen = m_markerSetChoice->GetStringSelection();
  shapeC3D* object = GetMotion(canvas);
  if (chosen.empty() || !object || !object->data) return;
  const char* current = object->data->markerSetPath;
  if (current && wxFileName(platform::ToWx(current)).GetFullName() == chosen) return;
  const wxString path = wxFileName(object->GetFileName()).GetPath(wxPATH_GET_VOLUME) +
                        wxFileName::GetPathSeparator() + chosen;
  if (object->ResetStructure(path)) {
    m_treeCanvas = nullptr;  // the display list changed: the tree is built again
    ActivateCanvas(canvas, true);
  } else {
    std::cout << (_("Unable to load ") + path).utf8_string() << "\n";
  }
}

void MyFrame::OnDataTreeRefresh(wxCommandEvent&) {
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas) return;
  m_treeCanvas = nullptr;
  UpdateDataTree(canvas, -1);
}
