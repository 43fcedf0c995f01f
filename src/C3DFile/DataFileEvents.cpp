// Event editing of a data file.
#include "C3DFile/DataFile.h"

#include "platform/TextCase.h"

bool TDataFile::AddEvent(int frame, const char* label) {
  if (!events) events = new TLabelList;
  if (events->count >= kMaxHeaderEvents) return false;
  events->Add(TLabelItem(frame, label));
  modified = true;
  return true;
}

bool TDataFile::AddExtendedEvent(int frame, const char* label, int context, int iconId,
                                 bool checkFrame) {
  if (checkFrame && (frame < 0 || frame > GetFrameCount())) return false;
  // Runs before the lookup below, so that the first extended event already finds the default
  // contexts.
  if (!extEvents || extEvents->count == 0) CreateDefaultEventContexts();
  const TLabelItem* contextItem = nullptr;
  if (contextLabels && contextLabels->count > 0)
    contextItem =
        contextLabels->GetItem(context >= 0 && context < contextLabels->count ? context : 0);
  const char* contextLabel = contextItem ? contextItem->GetName() : "";
  TLabelItem event(frame, label, contextLabel, iconId);
  // Looked up again by name, since context may have been out of range and replaced by the first
  // one; -1 means no context exists.
  event.contextIndex = contextItem ? FindEventContext(contextLabel) : -1;
  extEvents->Add(event);
  modified = true;
  return true;
}

namespace {

bool RemoveAtFrame(TLabelList* list, int frame) {
  // An event's id is its frame, so FindById gives the list position that Remove needs.
  return list && list->Remove(list->FindById(frame));
}

bool HasAt(const TLabelList* list, int frame, const char* label) {
  if (!list || !label) return false;
  for (int i = 0; i < list->count; ++i)
    if (list->items[i]->id == frame && platform::EqualNoCase(list->items[i]->GetName(), label))
      return true;
  return false;
}

void Shift(TLabelList* list, int first, int last) {
  for (int i = 0; list && i < list->count; ++i) {
    int& frame = list->items[i]->id;
    // For a window of 10 to 19, frame 12 becomes 2 and frame 25 becomes -1. The event stays in the
    // list either way.
    frame = (frame >= first && frame <= last) ? frame - first : -1;
  }
}

}  // namespace

bool TDataFile::RemoveEvent(int frame) {
  if (!RemoveAtFrame(events, frame)) return false;
  modified = true;
  return true;
}

bool TDataFile::RemoveExtendedEvent(int frame) {
  if (!RemoveAtFrame(extEvents, frame)) return false;
  modified = true;
  return true;
}

bool TDataFile::RemoveEventAt(int index) {
  if (!events || !events->Remove(index)) return false;
  modified = true;
  return true;
}

bool TDataFile::RemoveExtendedEventAt(int index) {
  if (!extEvents || !extEvents->Remove(index)) return false;
  modified = true;
  return true;
}

bool TDataFile::HasEvent(int frame, const char* label) {
  return HasAt(events, frame, label) || HasAt(extEvents, frame, label);
}

void TDataFile::ShiftEvents(int first, int last) {
  // A header event the window leaves out keeps its time in the recording for the writer, when
  // the trial's frames have numbers to time it from.
  for (int i = 0; events && fileFirstFrame >= 0 && pointRate > 0 && i < events->count; ++i) {
    const TLabelItem* e = events->items[i];
    // Events already at a negative frame were left out earlier and have no frame to time, so they
    // are not recorded again.
    if (e->id < 0 || (e->id >= first && e->id <= last)) continue;
    float seconds;
    if (!HeaderEventSeconds(e->GetName(), e->id, &seconds))
      seconds = float((double(e->id) + fileFirstFrame - 1) / double(pointRate));
    outsideEvents.push_back({e->GetName(), seconds, e->genericFlag});
  }
  // Comes after the loop above, since shifting overwrites the frames from which the times are
  // worked out.
  Shift(events, first, last);
  Shift(extEvents, first, last);
}

void TDataFile::InitExtendedEvents() {
  // Existing extended events refer to the present contexts, so the defaults are created only while
  // there are none.
  if (!extEvents || extEvents->count == 0) CreateDefaultEventContexts();
}
