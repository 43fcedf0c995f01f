// The events of the trial as the panes and the event commands ask for them: names in frame
// order, frames by name or by number, the event at a frame, the context labels and icons, and
// replacing an event by an extended event.
#include <wx/intl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Text8.h"
#include "platform/TextCase.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr int kDefaultContext = 2;  // "General"
constexpr int kDefaultIcon = 0;

void SetDefaults(int* context, int* icon) {
  if (context) *context = kDefaultContext;
  if (icon) *icon = kDefaultIcon;
}

int Count(const TLabelList* list) {
  return list ? list->count : 0;
}

// The first item of list at frame, or null.
const TLabelItem* ItemAtFrame(const TLabelList* list, int frame) {
  return list ? list->GetItem(list->FindById(frame)) : nullptr;
}

// Position of the item called name (case ignored) at frame, or -1.
int NamedAtFrame(const TLabelList* list, const std::string& name, int frame) {
  for (int i = 0; i < Count(list); ++i)
    if (list->items[i]->id == frame &&
        platform::EqualNoCase(list->items[i]->GetName(), name.c_str()))
      return i;
  return -1;
}

}  // namespace

void shapeC3D::ExtendedEventContext(const TLabelItem* item, int* context, int* icon) {
  if (!item) return;
  if (context) *context = data->FindEventContext(item->GetContext());
  if (icon) *icon = item->iconId;
}

const wxArrayString& shapeC3D::GetEventNames(wxArrayInt* frames) {
  static wxArrayString names;
  names.clear();
  if (!data) return names;
  std::vector<int> order;
  for (int i = 0; i < Count(data->events); ++i) {
    const int frame = data->events->items[i]->id;
    if (frame >= 0) order.push_back(frame);
  }
  for (int i = 0; i < Count(data->extEvents); ++i) {
    const TLabelItem* item = data->extEvents->GetItem(i);
    if (item && item->id >= 0) order.push_back(item->id);
  }
  std::stable_sort(order.begin(), order.end());
  for (int frame : order) {
    const TLabelItem* item = ItemAtFrame(data->events, frame);
    if (!item) item = ItemAtFrame(data->extEvents, frame);
    if (!item) continue;
    names.push_back(platform::ToWx(item->GetName()));
    if (frames) frames->push_back(frame);
  }
  return names;
}

bool shapeC3D::FindExtendedEvent(const wxString& name, int* frame, int* index) {
  if (!data || !data->extEvents) return false;
  const std::string wanted = platform::FromWx(name);
  for (int i = 0; i < data->extEvents->count; ++i) {
    const TLabelItem* item = data->extEvents->items[i];
    if (item->id < 0 || !platform::EqualNoCase(item->GetName(), wanted.c_str())) continue;
    if (frame) *frame = item->id;
    if (index) *index = i;
    return true;
  }
  return false;
}

int shapeC3D::GetEventFrame(const wxString& name, int* context, int* icon) {
  SetDefaults(context, icon);
  if (!data) return -1;
  int frame = -1, index = -1;
  if (FindExtendedEvent(name, &frame, &index) && frame >= 0) {
    ExtendedEventContext(data->extEvents->GetItem(index), context, icon);
    return frame;
  }
  return data->GetEventFrame(platform::FromWx(name).c_str());
}

int shapeC3D::GetEventAt(int index, int* context, int* icon) {
  SetDefaults(context, icon);
  if (!data) return -1;
  const int simple = Count(data->events);
  if (index < 0 || index >= simple + Count(data->extEvents)) return -1;
  if (index < simple) {
    const TLabelItem* item = data->events->GetItem(index);
    return item ? item->id : -1;
  }
  const TLabelItem* item = data->extEvents->GetItem(index - simple);
  if (!item) return -1;
  ExtendedEventContext(item, context, icon);
  return item->id;
}

int shapeC3D::FindEventAtFrame(int frame, int* context, int* icon) {
  SetDefaults(context, icon);
  if (!data) return -1;
  if (data->events) {
    const int found = data->events->FindById(frame);
    if (found >= 0) return found;
  }
  if (data->extEvents) {
    const int found = data->extEvents->FindById(frame);
    if (found >= 0) {
      ExtendedEventContext(data->extEvents->GetItem(found), context, icon);
      return found;
    }
  }
  return -1;
}

const wxString& shapeC3D::GetEventName(int frame, int* context, int* icon) {
  static wxString name;
  name.clear();
  SetDefaults(context, icon);
  if (!data || frame < 0) return name;
  const TLabelItem* item = ItemAtFrame(data->events, frame);
  if (!item) item = ItemAtFrame(data->extEvents, frame);
  if (!item) return name;
  name = platform::ToWx(item->GetName());
  GetEventFrame(name, context, icon);
  return name;
}

bool shapeC3D::SetEvent(const wxString& name, const wxString& newName, int frame, int context,
                        int icon, int oldFrame) {
  if (!data || name.empty()) return false;
  // The new frame is checked before anything is removed, and the old event is put back when
  // the new one still cannot be added: a refused edit loses no event. The event removed is the
  // one of that name (not merely the first at its frame, which may be another event).
  bool result = frame >= 0 && frame <= data->GetFrameCount();
  if (result) {
    TLabelList* list = nullptr;
    int position = -1;
    int extendedFrame = -1;
    if (oldFrame >= 0) {
      const std::string wanted = platform::FromWx(name);
      if ((position = NamedAtFrame(data->extEvents, wanted, oldFrame)) >= 0)
        list = data->extEvents;
      else if ((position = NamedAtFrame(data->events, wanted, oldFrame)) >= 0)
        list = data->events;
    } else if (FindExtendedEvent(name, &extendedFrame, &position)) {
      list = data->extEvents;
    } else if (data->events) {
      // A simple event moved out of the trial (negative frame) counts as none.
      position = data->events->Find(platform::FromWx(name).c_str());
      if (position >= 0 && data->events->items[position]->id >= 0) list = data->events;
    }
    const TLabelItem* old = list ? list->GetItem(position) : nullptr;
    const TLabelItem kept = old ? *old : TLabelItem(-1, "");
    if (old) list->Remove(position);
    result = data->AddExtendedEvent(frame, platform::FromWx(newName).c_str(), context, icon, true);
    if (!result && old) list->Insert(kept, position);
  }
  data->SetModified(true);
  if (!result) {
    const wxString said = _("Error seting new events : ") + newName + _(" @ ") +
                          wxString::Format("%d", frame) + _(", contextId=") +
                          wxString::Format("%d", context) + _(" , iconId=") +
                          wxString::Format("%d", icon) + "\n";
    fputs(said.utf8_str(), stdout);
    fflush(stdout);
  }
  return result;
}

void shapeC3D::GetLabelList(wxArrayString* out) {
  if (!out || !data || !data->contextLabels) return;
  for (int i = 0; i < data->contextLabels->count; ++i)
    out->push_back(platform::ToWx(data->contextLabels->items[i]->GetName()));
}

void shapeC3D::GetEventIcons(wxArrayString* out) {
  if (!out || !data) return;
  for (int i = 1; i <= data->contextIconIdCount; ++i)
    out->push_back(wxString::Format(_("Icon #%d"), i));
}
