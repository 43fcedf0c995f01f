// The point, channel and event pages of the data grid: snapshots of one point's or channel's
// name, unit and description, and of one event's name, frame, context and icon.
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "C3DFile/DataFile.h"
#include "app/pages/DataPageParts.h"
#include "app/frame/MyFrame.h"
#include "app/settings/PropertyValues.h"
#include "canvas/MotionView.h"
#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Fills the data grid with the texts of one point or channel, or with the details of one event,
// and records in m_dataPage what was shown. The Text helpers copy a text out of the trial through
// a member pointer, and the page methods append it under the property name the change handler
// tests for. FindEventAt serves both sides: it tells the event page which fields to offer, and the
// handler whether the event still exists. Points are counted from 0 and channels from 1, while
// event frames are kept from 0 and displayed from 1.
wxString Text(TDataFile* trial, int index, int (TC3DData::*getter)(char*, int)) {
  char text[TC3DData::kTextSize] = {};
  (trial->*getter)(text, index);
  return platform::ToWx(text);
}

// Chosen by overload resolution when the getter returns bool, as the channel getters do. The
// result is not used: the buffer starts zeroed, so a getter that writes nothing yields an empty
// text.
wxString Text(TDataFile* trial, int channel, bool (TC3DData::*getter)(char*, int)) {
  char text[TC3DData::kTextSize] = {};
  (trial->*getter)(text, channel);
  return platform::ToWx(text);
}

// The item called name at frame in list, or null.
const TLabelItem* ItemAt(const TLabelList* list, const wxString& name, int frame) {
  if (!list) return nullptr;
  const std::string wanted = platform::FromWx(name);
  // Frame and name must both match, and the first hit in list order wins if two items share them.
  for (int i = 0; i < list->count; ++i)
    if (list->items[i]->id == frame &&
        platform::EqualNoCase(list->items[i]->GetName(), wanted.c_str()))
      return list->items[i];
  return nullptr;
}

}  // namespace

// The category differs by kind of point, but the three property names do not, so ChangePagePoint
// handles edits of both kinds alike.
void AppendPointProperties(wxPropertyGrid* grid, TDataFile* trial, int point, bool isValue) {
  if (isValue)
    grid->Append(new wxPropertyCategory(_("Data Name"), "Value_name"));
  else
    grid->Append(new wxPropertyCategory(_("Marker Name"), "Marker_name"));
  grid->Append(
      new wxStringProperty(_("Name"), "marker_name", Text(trial, point, &TC3DData::GetPointLabel)));
  grid->Append(
      new wxStringProperty(_("Unit"), "marker_unit", Text(trial, point, &TC3DData::GetPointUnit)));
  grid->Append(new wxStringProperty(_("Description"), "marker_description",
                                    Text(trial, point, &TC3DData::GetPointDescription)));
}

void FinishDataPage(wxPropertyGrid* grid) {
  // Call it after the last Append: properties added later would not get the attribute.
  grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, 1L);
}

// The outputs are set before any check, so the caller has usable defaults even when the result is
// false. An event found in the plain list keeps those defaults, as that branch writes none of
// them.
bool FindEventAt(shapeC3D* object, const wxString& name, int frame, int* context, int* icon,
                 bool* extended) {
  *context = 2;
  *icon = 0;
  *extended = false;
  TDataFile* trial = object ? object->data : nullptr;
  if (!trial || name.empty() || frame < 0) return false;
  // Searching this list first matters when an event stands in both: it is then reported as
  // extended, and its context and icon become editable.
  if (const TLabelItem* item = ItemAt(trial->extEvents, name, frame)) {
    *context = trial->FindEventContext(item->GetContext());
    *icon = item->iconId;
    *extended = true;
    return true;
  }
  return ItemAt(trial->events, name, frame) != nullptr;
}

// The index is a 0-based point or a 1-based channel, depending on isChannel. A missing shape, or
// one that is not a trial, leaves the grid's present contents in place.
void MyFrame::ShowMarkerProperties(int index, bool isChannel, bool isValue,
                                   const wxString& fileName) {
  myGLCanvas* canvas = GetSelectedCanvas();
  if (!canvas) return;
  m_dataPage.canvas = canvas;
  object3D* shape = canvas->FindShape(fileName);
  if (!shape || !m_dataGrid || shape->GetTypeName() != "c3d") return;
  auto* object = dynamic_cast<shapeC3D*>(shape);
  if (!object || !object->data) return;
  TDataFile* trial = object->data;
  // A channel page stores -1, which makes ChangePagePoint accept a point edit without acting on
  // it.
  m_dataPage.pointIndex = index >= 0 && !isChannel ? index : -1;
  m_dataPage.fileName = fileName;
  wxPropertyGrid* grid = m_dataGrid;
  grid->Freeze();
  grid->Clear();
  if (isChannel) {
    // With 8 channels, 1 to 8 are shown, while 0 and 9 leave the page empty.
    if (index >= 1 && index <= trial->GetChannelCount()) {
      grid->Append(new wxPropertyCategory(_("Channel Name"), "Channel_name"));
      // Row i here supplies the name and label for entry i of values, so the two arrays must keep
      // the same order and length.
      const std::pair<const char*, const char*> fields[] = {{"channel_name", "Name"},
                                                            {"channel_unit", "Unit"},
                                                            {"channel_description", "Description"}};
      const wxString values[] = {Text(trial, index, &TC3DData::GetChannelLabel),
                                 Text(trial, index, &TC3DData::GetChannelUnit),
                                 Text(trial, index, &TC3DData::GetChannelDescription)};
      for (size_t i = 0; i < std::size(fields); ++i) {
        wxPGProperty* property = grid->Append(
            new wxStringProperty(wxGetTranslation(fields[i].second), fields[i].first, values[i]));
        // No edit of a channel's texts is applied: the page shows them and takes no typing.
        property->ChangeFlag(wxPG_PROP_READONLY, true);
      }
    }
  } else {
    AppendPointProperties(grid, trial, index, isValue);
  }
  FinishDataPage(grid);
  grid->ExpandAll();
  grid->Thaw();
}

// The index is a position in the list from GetEventNames. One outside it leaves an empty grid, and
// m_dataPage keeps the event it had.
void MyFrame::ShowEventProperties(int eventIndex) {
  if (!m_dataGrid) return;
  m_dataPage.canvas = GetCurrentCanvas();
  shapeC3D* object = GetMotion(m_dataPage.canvas);
  if (!object) return;
  wxPropertyGrid* grid = m_dataGrid;
  grid->Freeze();
  grid->Clear();
  // Filled by the same call as the names, so one index picks an event's name and its frame.
  wxArrayInt frames;
  const wxArrayString names = object->GetEventNames(&frames);  // a copy: the list is shared
  if (eventIndex >= 0 && eventIndex < static_cast<int>(names.size())) {
    const wxString name = names[eventIndex];
    const int frame = frames[eventIndex];
    int context = 2, icon = 0;
    bool extended = false;
    // The result can be ignored: on failure extended stays false, and the page offers just name
    // and frame.
    FindEventAt(object, name, frame, &context, &icon, &extended);
    m_dataPage.eventName = name;
    m_dataPage.eventFrame = frame;
    grid->Append(new wxPropertyCategory(_("Event paramters"), "Event_params"));
    grid->Append(new wxStringProperty(_("Name"), "event_name", name));
    // Frame 0 is shown as 1; ChangePageEvent takes the 1 off again.
    grid->Append(new wxIntProperty(_("Frame"), "event_frame", frame + 1));
    // For other events FindEventAt reports a fixed context and icon rather than stored ones, so
    // there is nothing of their own to show.
    if (extended) {
      wxArrayString contexts, icons;
      object->GetLabelList(&contexts);
      object->GetEventIcons(&icons);
      wxPGChoices contextChoices, iconChoices;
      // The value of each choice is its position in the list. ChangePageEvent passes that same
      // number to SetEvent as the context, and the icon choices follow the same pattern.
      for (size_t i = 0; i < contexts.size(); ++i)
        contextChoices.Add(contexts[i], static_cast<int>(i));
      for (size_t i = 0; i < icons.size(); ++i) iconChoices.Add(icons[i], static_cast<int>(i));
      grid->Append(ChoiceProperty(_("Context"), "event_ctx", contextChoices, context));
      grid->Append(ChoiceProperty(_("Icon"), "event_icon", iconChoices, icon));
    }
    grid->SetPropertyBackgroundColour("Event_params", kDataPageBackground);
    FinishDataPage(grid);
    if (frame >= 0) GotoFrame(frame);
  }
  grid->Thaw();
}
