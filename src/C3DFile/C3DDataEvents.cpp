// Header events, extended events and their contexts.
#include <initializer_list>
#include <cmath>
#include <climits>

#include "C3DFile/C3DData.h"
#include "C3DFile/C3DHeader.h"
#include "platform/TextCase.h"

namespace {

int Count(const TLabelList* list) {
  return list ? list->count : 0;
}

bool LabelAt(const TLabelList* list, char* out, int index) {
  const TLabelItem* item = list ? list->GetItem(index) : nullptr;
  if (!item) return false;
  item->GetName(out);
  return true;
}

bool LabelAtFrame(const TLabelList* list, char* out, int frame) {
  return list && LabelAt(list, out, list->FindById(frame));
}

int FrameOf(const TLabelList* list, const char* label) {
  const TLabelItem* item = list ? list->GetItem(list->Find(label)) : nullptr;
  return item ? item->id : -1;
}

struct DefaultContext {
  const char* label;
  const char* description;
};
const DefaultContext kDefaultContexts[3] = {
    {"Left", "Left Side Event"}, {"Right", "Right Side Event"}, {"General", "General Event"}};

}  // namespace

int TC3DData::GetEventCount() {
  return Count(events);
}
bool TC3DData::GetEventLabel(char* out, int index) {
  return LabelAt(events, out, index);
}
bool TC3DData::GetEventLabelAt(char* out, int frame) {
  return LabelAtFrame(events, out, frame);
}
int TC3DData::GetEventFrame(const char* label) {
  return FrameOf(events, label);
}

int TC3DData::GetExtendedEventCount() {
  return Count(extEvents);
}
bool TC3DData::GetExtendedEventLabel(char* out, int index) {
  return LabelAt(extEvents, out, index);
}
bool TC3DData::GetExtendedEventLabelAt(char* out, int frame) {
  return LabelAtFrame(extEvents, out, frame);
}
int TC3DData::GetExtendedEventFrame(const char* label) {
  return FrameOf(extEvents, label);
}

int TC3DData::FindEventContext(const char* label) {
  if (!label || !contextLabels) return -1;
  return contextLabels->Find(label);
}

void TC3DData::CreateDefaultEventContexts() {
  for (TLabelList** list :
       {&extEvents, &extEventDescriptions, &extEventContexts, &extEventSubjects})
    if (!*list) *list = new TLabelList;
  if (!contextLabels) {
    contextLabels = new TLabelList;
    for (int i = 0; i < 3; ++i)
      contextLabels->Add(
          TLabelItem(i + 1, kDefaultContexts[i].label, kDefaultContexts[i].description));
  }
  if (!contextDescriptions) {
    contextDescriptions = new TLabelList;
    for (int i = 0; i < 3; ++i)
      contextDescriptions->Add(TLabelItem(i + 1, kDefaultContexts[i].description));
  }
  if (!contextIconIds) {
    contextIconIds = new int[3]{0, 1, 2};
    contextIconIdCount = 3;
  }
  if (!contextColours) {
    contextColours = new uchar[9]();
    contextColourCount = 3;
  }
}

namespace {

// The point frame of a time in seconds, rounded to the nearest frame. A time that gives no
// frame an int can hold (or no number) puts the event outside the trial.
int FrameOfTime(double rate, double seconds) {
  const double frame = std::floor(rate * seconds + 0.5);
  return (frame >= INT_MIN && frame <= INT_MAX) ? int(frame) : -1;
}

}  // namespace

bool TC3DData::HeaderEventSeconds(const char* label, int column, float* seconds) const {
  if (!(pointRate > 0) || fileFirstFrame < 0) return false;
  // Frame number n of the recording lies at (n - 1) / rate: the reader's column of a time.
  const double frame = double(column) + fileFirstFrame - 1;
  const std::string name = c3d::HeaderLabel(label);
  for (const HeaderEventTime& e : headerEventTimes) {
    if (e.label != name || std::floor(double(pointRate) * e.seconds + 0.5) != frame) continue;
    *seconds = e.seconds;
    return true;
  }
  return false;
}

void TC3DData::ApplyEventParameters() {
  if (!extEvents) return;
  const int count = extEvents->count;
  if (eventIconIds && eventIconIdCount != 0) {
    for (int i = 0; i < count && i < eventIconIdCount; ++i)
      extEvents->items[i]->iconId = eventIconIds[i];
    delete[] eventIconIds;
    eventIconIds = nullptr;
    eventIconIdCount = 0;
  }
  if (eventGenericFlags && eventGenericFlagCount != 0) {
    for (int i = 0; i < count && i < eventGenericFlagCount; ++i)
      extEvents->items[i]->genericFlag = eventGenericFlags[i];
    delete[] eventGenericFlags;
    eventGenericFlags = nullptr;
    eventGenericFlagCount = 0;
  }
  if (extEventContexts) {
    for (int i = 0; i < count && i < extEventContexts->count; ++i) {
      const char* context = extEventContexts->items[i]->GetName();
      extEvents->items[i]->SetContext(context, FindEventContext(context));
    }
    delete extEventContexts;
    extEventContexts = nullptr;
  }
  if (eventTimes) {
    for (int i = 0; i < count && i < eventTimeCount; ++i)
      extEvents->items[i]->id = FrameOfTime(pointRate, eventTimes[i]);
    delete[] eventTimes;
    eventTimes = nullptr;
    eventTimeCount = 0;
  }
  // Each event takes its subject, which the writer gives back; the list itself stays as read.
  if (extEventSubjects)
    for (int i = 0; i < count && i < extEventSubjects->count; ++i)
      extEvents->items[i]->SetSubject(extEventSubjects->items[i]->GetName());
  if (extEventDescriptions) {
    for (int i = 0; i < count && i < extEventDescriptions->count; ++i)
      extEvents->items[i]->SetDescription(extEventDescriptions->items[i]->GetName());
    delete extEventDescriptions;
    extEventDescriptions = nullptr;
  }
  // Files of earlier saves hold each header event in the EVENT group too, with its full label
  // and no context: such an entry goes back into its header event, which takes its full label
  // and description.
  for (int i = extEvents->count - 1; events && i >= 0; --i) {
    const TLabelItem* e = extEvents->items[i];
    if (e->GetContext()[0]) continue;
    for (int h = 0; h < events->count; ++h) {
      const TLabelItem* header = events->items[h];
      if (!c3d::SameEvent(header->id, header->GetName(), e->id, e->GetName())) continue;
      events->SetName(h, e->GetName());
      events->items[h]->SetDescription(e->GetDescription());
      extEvents->Remove(i);
      break;
    }
  }
}
