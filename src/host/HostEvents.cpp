// Events of the current trial through the host data API: the header events (at most 18, name
// and frame) and the extended events (name, frame, context, icon), listed header events first.
#include <cstring>

#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "host/HostState.h"
#include "platform/TextCase.h"
#include "script/values/CArray.h"
#include "script/values/CScalars.h"
#include "script/values/CString.h"

using host_detail::CopyName;
using host_detail::Data;
using host_detail::Refresh;

namespace {

// A null list counts as 0, so a loop bounded by this never dereferences a list the trial does not
// have.
int Count(const TLabelList* list) {
  return list ? list->count : 0;
}

// Calls visit(item) for each event of both lists at a frame of 0 or more, in list order.
template <typename Visit>
void ForEachPlacedEvent(Visit visit) {
  if (!Data()) return;
  for (const TLabelList* list : {Data()->events, Data()->extEvents})
    for (int i = 0; i < Count(list); ++i)
      if (list->items[i]->id >= 0) visit(*list->items[i]);
}

// The index-th event that ForEachPlacedEvent visits, or null.
const TLabelItem* PlacedEvent(int index) {
  // The walk has no early exit: i numbers only the visited events and equals index at most once.
  // With header events at frames 10 and -1 and an extended event at 30, index 0 gives the event at
  // 10 and index 1 the one at 30. The pointer refers to the list's own item, so do not keep it
  // across an edit of the events.
  const TLabelItem* found = nullptr;
  int i = 0;
  ForEachPlacedEvent([&](const TLabelItem& item) {
    if (i++ == index) found = &item;
  });
  return index >= 0 ? found : nullptr;
}

}  // namespace

int HostGetEventCount() {
  return Data() ? Count(Data()->events) + Count(Data()->extEvents) : 0;
}

int HostGetEventNames(CArray* out) {
  if (!out) return 0;
  // Emptying the array first makes the returned size the number of events found by this call.
  out->clear();
  ForEachPlacedEvent([&](const TLabelItem& item) { out->add(new CString(item.GetName())); });
  return out->size();
}

// Takes the same walk as HostGetEventNames, so entry i of both arrays describes the same event
// while no edit comes between the calls.
int HostGetEventPositions(CArray* out) {
  if (!out) return 0;
  out->clear();
  ForEachPlacedEvent([&](const TLabelItem& item) { out->add(new CLong(item.id)); });
  return out->size();
}

// Loops over the lists directly, without the negative-frame filter. Header events at 5 and -1 plus
// an extended one at 20 give three contexts but two names, so entries pair up by index only when
// no event has a negative frame.
void HostGetEventContexts(CArray* out) {
  if (!out) return;
  out->clear();
  if (!Data()) return;
  for (int i = 0; i < Count(Data()->events); ++i) out->add(new CString("Header"));
  for (int i = 0; i < Count(Data()->extEvents); ++i)
    out->add(new CString(Data()->extEvents->items[i]->GetContext()));
}

bool HostGetEventName(int index, char* out) {
  if (!out) return false;
  out[0] = 0;
  const TLabelItem* item = PlacedEvent(index);
  return item && CopyName(out, item->GetName());
}

int HostGetEventFrameFromId(int index) {
  const TLabelItem* item = PlacedEvent(index);
  // The walk passes only frames of 0 or more, so -1 cannot be mistaken for an event's frame.
  return item ? item->id : -1;
}

bool HostGetEventContext(int index, char* out) {
  // The index counts within the extended list alone, whereas PlacedEvent numbers both lists
  // together.
  const TLabelItem* item =
      Data() && Data()->extEvents ? Data()->extEvents->GetItem(index) : nullptr;
  return item && CopyName(out, item->GetContext());
}

int HostFindEventFrame(const char* name) {
  if (!Data() || !name) return -1;
  const TLabelList* header = Data()->events;
  // Two separate loops because the lists compare differently. With a header event "Start" at 10
  // and an extended event "start" at 5, the name "start" gives 10.
  for (int i = 0; i < Count(header); ++i)
    if (platform::EqualNoCase(header->items[i]->GetName(), name)) return header->items[i]->id;
  const TLabelList* extended = Data()->extEvents;
  for (int i = 0; i < Count(extended); ++i)
    if (std::strcmp(extended->items[i]->GetName(), name) == 0) return extended->items[i]->id;
  return -1;
}

int HostGetEventFrameFromName(const char* name) {
  return HostFindEventFrame(name);
}

bool HostHasEvent(int frame, const char* name) {
  return Data() && name && Data()->HasEvent(frame, name);
}

bool HostAddHeaderEvent(int frame, const char* name) {
  if (!Data() || !name) return false;
  // The result is kept so that the refresh can follow the edit; it runs even when the trial
  // reports false.
  const bool ok = Data()->AddEvent(frame, name);
  Refresh();
  return ok;
}

bool HostAddEvent(int frame, const char* name, int context, int icon) {
  if (!Data() || !name) return false;
  const bool ok = Data()->AddExtendedEvent(frame, name, context, icon, true);
  Refresh();
  return ok;
}

bool HostDeleteHeaderEvent(int frame) {
  if (!Data()) return false;
  const bool ok = Data()->RemoveEvent(frame);
  Refresh();
  return ok;
}

// Unlike the other edits this one does not refresh the main frame.
bool HostDeleteEvent(int frame) {
  return Data() && Data()->RemoveExtendedEvent(frame);
}

bool HostGetEventNameFromFrame(int frame, char* out) {
  if (!out) return false;
  out[0] = 0;
  if (!Data()) return false;
  // The order of this list is the precedence: a header event at the frame hides an extended one
  // there.
  for (const TLabelList* list : {Data()->events, Data()->extEvents})
    for (int i = 0; i < Count(list); ++i)
      if (list->items[i]->id == frame) return CopyName(out, list->items[i]->GetName());
  return false;
}
