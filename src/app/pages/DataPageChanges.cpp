// Every edit made in the data grid arrives here and is told apart by the name of the edited
// property. The point and drawing pages act on the trial object they were built for, the event
// page on the event it was built for; then the current canvas is repainted.
#include <wx/dataview.h>
#include <wx/propgrid/propgrid.h>

#include <iostream>

#include "C3DFile/DataFile.h"
#include "app/pages/DataPageParts.h"
#include "app/tree/DataTreeItems.h"
#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "shape/My3DItemData.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Routes an edit of the data grid to the code that owns the edited property. OnPropertyDataChange
// drops edits made for a canvas that is no longer current, offers the rest to the plate, link and
// movie handlers on the main trial, then to the event, point or drawing handler. Most handlers
// return whether the name was theirs, and the first to accept it ends the search. All of them rely
// on m_dataPage, which the page-building methods fill in before an edit can arrive.
wxString PointLabel(TDataFile* trial, int point) {
  char text[TC3DData::kTextSize] = {};
  trial->GetPointLabel(text, point);
  return platform::ToWx(text);
}

// The selected item of the tree when it is an event item.
wxDataViewItem SelectedEventItem(wxDataViewTreeCtrl* tree) {
  if (!tree) return wxDataViewItem();
  const wxDataViewItem item = tree->GetSelection();
  const auto* data = item.IsOk() ? dynamic_cast<My3DItemData*>(tree->GetItemData(item)) : nullptr;
  return data && data->type == 13 ? item : wxDataViewItem();
}

// Works on the tree's current selection, so nothing happens when the selected item is not an
// event.
void SetEventPicture(wxDataViewTreeCtrl* tree, int context, int icon) {
  const wxDataViewItem item = SelectedEventItem(tree);
  if (!item.IsOk()) return;
  const int picture = EventTreePicture(context, icon);
  wxBitmapBundle bitmap;
  // With no image list, or a picture number outside it, the bitmap stays empty and the item is
  // given that empty one.
  if (picture >= 0 && tree->GetImageList() && picture < tree->GetImageList()->GetImageCount())
    bitmap = tree->GetImageList()->GetBitmap(picture);
  tree->SetItemIcon(item, bitmap);
}

}  // namespace

void MyFrame::OnPropertyDataChange(wxPropertyGridEvent& event) {
  wxPGProperty* property = event.GetProperty();
  if (!property || !m_dataGrid) return;
  const wxString name = property->GetName().AfterLast('.');
  const wxVariant value = event.GetValue();
  myGLCanvas* canvas = GetCurrentCanvas();
  if (!canvas || canvas != m_dataPage.canvas) return;
  const bool eventName = name.StartsWith("event_");
  // The event, plate, link and movie pages belong to the main trial; the other pages to the trial
  // they were built for.
  shapeC3D* main = GetMotion(canvas);
  // These calls carry out the change as well as test the name. The || stops at the first that
  // returns true, so a later handler never sees a name an earlier one took.
  if (main && main->data &&
      (ApplyPlateChange(canvas, main, m_dataPage.plateIndex, name, value) ||
       ApplyLinkChange(main, m_dataPage.linkIndex, name, value) ||
       ChangePageMovie(canvas, main, name, value))) {
    canvas->Refresh(false);
    return;
  }
  // The event page is built from the canvas's main trial, so its edits go there; the point and
  // drawing pages may show an added trial, found again by its file name.
  object3D* shape = eventName ? canvas->GetMainShape() : canvas->FindShape(m_dataPage.fileName);
  if (!shape || shape->GetTypeName() != "c3d") return;
  auto* object = dynamic_cast<shapeC3D*>(shape);
  if (!object || !object->data) return;

  // False from ChangePagePoint means the name is not one of its three, which leaves the drawing
  // page. A name unknown there too changes nothing and merely causes a repaint.
  if (eventName)
    ChangePageEvent(canvas, object, name, value);
  else if (!ChangePagePoint(canvas, object, name, value))
    ApplyDrawingChange(*this, m_dataGrid, canvas, object, name, value);
  canvas->Refresh(false);
}

// True means the name belongs to the point page, even when there is no point or the rename fails,
// so the caller does not pass it on to the drawing page.
bool MyFrame::ChangePagePoint(myGLCanvas* canvas, shapeC3D* object, const wxString& name,
                              const wxVariant& value) {
  const bool label = name == "marker_name";
  const bool unit = name == "marker_unit";
  if (!label && !unit && name != "marker_description") return false;
  const int point = m_dataPage.pointIndex;
  if (point < 0) return true;
  TDataFile* trial = object->data;
  const std::string text = platform::FromWx(value.GetString());
  // Read before any change, because the unit and description branches hand this label back to
  // RenamePoint.
  const wxString oldLabel = PointLabel(trial, point);
  object->PushUndo(_("Rename Marker"));
  object->SetModified(true);
  if (label) {
    if (trial->RenamePoint(point, text.c_str(), nullptr, nullptr)) {
      object->Rebuild(true);
      m_treeCanvas = nullptr;
      UpdateDataTree(canvas, point);
      UpdateTreeSelection(point);
    } else {
      // Messages count markers from 1, so point 0 is reported as marker 1.
      std::cout << (_("Unable to rename marker ") + wxString::Format("%d", point + 1)).utf8_string()
                << "\n";
    }
    return true;
  }
  // RenamePoint takes a label in each call, so the present one goes along when just the unit or
  // description is edited.
  const std::string keep = platform::FromWx(oldLabel);
  const bool done = unit ? trial->RenamePoint(point, keep.c_str(), text.c_str(), nullptr)
                         : trial->RenamePoint(point, keep.c_str(), nullptr, text.c_str());
  if (!done)
    std::cout << ((unit ? _("Unable to modify marker uint : ")
                        : _("Unable to modify marker description : ")) +
                  oldLabel)
                     .utf8_string()
              << "\n";
  return true;
}

// The event is identified by name and frame together, so an edit that changes either must also
// update m_dataPage. After a move from frame 9 to 19, a lookup still using 9 would fail and the
// next edit would be dropped.
void MyFrame::ChangePageEvent(myGLCanvas* canvas, shapeC3D* object, const wxString& name,
                              const wxVariant& value) {
  // The event the page shows: it may have gone since, by another command.
  const wxString event = m_dataPage.eventName;
  const int frame = m_dataPage.eventFrame;
  int context = 2, icon = 0;
  bool extended = false;
  // Also fetches the present context and icon. SetEvent is given both each time, so an edit of one
  // passes the other on as it was.
  if (!FindEventAt(object, event, frame, &context, &icon, &extended)) return;

  if (name == "event_frame") {
    // The page counts frames from 1 and the trial from 0. With 100 frames, typing 20 gives 19, and
    // 0 or 101 is ignored.
    const int moved = static_cast<int>(value.GetLong()) - 1;
    if (moved < 0 || moved >= object->GetFrameCount()) return;
    canvas->PushUndo(_("Edit Event frame"));
    if (object->SetEvent(event, event, moved, context, icon, frame)) m_dataPage.eventFrame = moved;
    RefreshCurrentData(true);
  } else if (name == "event_name") {
    const wxString renamed = value.GetString();
    // FindEventAt refuses an empty name, so an event renamed to one could not be found by the next
    // edit.
    if (renamed.empty()) return;
    canvas->PushUndo(_("Edit Event name"));
    if (object->SetEvent(event, renamed, frame, context, icon, frame))
      m_dataPage.eventName = renamed;
    RefreshCurrentData(false);
    const wxDataViewItem item = SelectedEventItem(m_dataTree);
    if (item.IsOk()) m_dataTree->SetItemText(item, renamed);
  } else if (name == "event_ctx" || name == "event_icon") {
    const int chosen = static_cast<int>(value.GetLong());
    if (chosen < 0) return;
    const bool isContext = name == "event_ctx";
    if (isContext)
      context = chosen;
    else
      icon = chosen;
    canvas->PushUndo(isContext ? _("Edit Event context") : _("Edit Event icon"));
    object->SetEvent(event, event, frame, context, icon, frame);
    RefreshCurrentData(false);
    // The picture depends on context and icon together, so this passes the pair as it stands after
    // the edit.
    SetEventPicture(m_dataTree, context, icon);
  }
}
