// Labels, units and descriptions of points and channels. The three lists of one kind stay
// index-aligned: entry i of each belongs to point (or channel) i.
#include <cstdio>
#include <cstring>

#include "C3DFile/C3DData.h"
#include "platform/TextCase.h"

using platform::EqualNoCase;

int TC3DData::FindLabel(const char* label, TLabelList* list) {
  if (!label || !list) return -1;
  return list->Find(label);
}

int TC3DData::GetListLabel(TLabelList* list, char* out, int index, bool sharedSingle) {
  if (out) out[0] = 0;
  if (!list) return -1;
  if (sharedSingle && list->count == 1) {
    list->items[0]->GetName(out);
    return 0;
  }
  const TLabelItem* item = list->GetItem(index);
  if (!item) return -1;
  item->GetName(out);
  return index;
}

void TC3DData::SetLabelAt(const char* text, int index, TLabelList* list) {
  if (!list || index < 0) return;
  for (int position = list->count; position <= index; ++position)
    list->Add(TLabelItem(position + 1, " "));
  if (index >= list->count) return;  // a placeholder clashed with an item already there
  // Replaced in place rather than removed and inserted: an insertion refused by the duplicate
  // rule would shift every later entry onto the wrong point.
  TLabelItem item(index + 1, text);
  // A label set to the text it has (a point's unit or description edited) is no rename: the
  // point keeps the label its file gave it.
  const TLabelItem* old = list->items[index];
  if (*old->GetNameAsRead() && strcmp(old->GetName(), item.GetName()) == 0)
    item.SetNameAsRead(old->GetNameAsRead());
  list->Replace(index, item);
}

TLabelList* TC3DData::CreateLabelList(int count, const char* prefix) {
  TLabelList* list = new TLabelList;
  char text[kTextSize];
  for (int i = 1; i <= count; ++i) {
    if (prefix)
      snprintf(text, sizeof text, "%s%d", prefix, i);
    else
      snprintf(text, sizeof text, " ");
    list->Append(TLabelItem(i, text));  // ids 1 .. count: never the same item twice
  }
  return list;
}

void TC3DData::SetDefaultChannelLabels(int count) {
  if (count == 0) count = GetChannelCount();
  delete analogLabels;
  analogLabels = nullptr;
  if (count == 0 && !analog) return;
  analogLabels = CreateLabelList(count, "Channel ");
}

void TC3DData::SetDefaultPointLabels(int count) {
  if (count == 0) count = GetPointCount();
  delete pointLabels;
  pointLabels = CreateLabelList(count, "Marker ");
}

void TC3DData::FitPointLabels() {
  const int count = GetPointCount();
  if (!pointLabels) {
    SetDefaultPointLabels(count);
    return;
  }
  while (pointLabels->count > count) pointLabels->Remove(pointLabels->count - 1);
  char text[kTextSize];
  for (int n = pointLabels->count + 1; n <= count; ++n) {
    snprintf(text, sizeof text, "Marker %d", n);
    SetLabelAt(text, n - 1, pointLabels);
  }
}

bool TC3DData::GetChannelLabel(char* out, int channel) {
  return GetListLabel(analogLabels, out, channel - 1, false) >= 0;
}

bool TC3DData::GetChannelUnit(char* out, int channel) {
  return GetListLabel(analogUnits, out, channel - 1, true) >= 0;
}

bool TC3DData::GetChannelDescription(char* out, int channel) {
  return GetListLabel(analogDescriptions, out, channel - 1, false) >= 0;
}

int TC3DData::GetPointLabel(char* out, int point) {
  return GetListLabel(pointLabels, out, point, false);
}

int TC3DData::GetPointUnit(char* out, int point) {
  return GetListLabel(pointUnits, out, point, true);
}

int TC3DData::GetPointDescription(char* out, int point) {
  return GetListLabel(pointDescriptions, out, point, false);
}

double TC3DData::GetUnitScale(int point) {
  if (point < 0 || point >= GetPointCount()) return 1000.0;
  char unit[kTextSize];
  if (GetPointUnit(unit, point) < 0) return 1000.0;
  if (EqualNoCase(unit, "cm")) return 100.0;
  if (EqualNoCase(unit, "dm")) return 10.0;
  if (EqualNoCase(unit, "m")) return 1.0;
  return 1000.0;
}

void TC3DData::SetPointInfo(const char* label, int point, const char* unit,
                            const char* description) {
  const int count = GetPointCount();
  if (!pointLabels || point < 0 || point >= count) return;
  SetLabelAt(label, point, pointLabels);
  if (unit && unit[0]) {
    if (!pointUnits) pointUnits = CreateLabelList(count, " ");
    SetLabelAt(unit, point, pointUnits);
  }
  if (description && description[0]) {
    if (!pointDescriptions) pointDescriptions = CreateLabelList(count, " ");
    SetLabelAt(description, point, pointDescriptions);
  }
}

void TC3DData::SetChannelInfo(const char* label, int channel, const char* unit,
                              const char* description) {
  const int count = GetChannelCount();
  if (!analogLabels || !analog || channel < 0 || channel >= count) return;
  SetLabelAt(label, channel, analogLabels);
  if (unit) {
    if (!analogUnits) analogUnits = CreateLabelList(count, " ");
    if (unit[0]) SetLabelAt(unit, channel, analogUnits);
  }
  if (description) {
    if (!analogDescriptions) analogDescriptions = CreateLabelList(count, " ");
    if (description[0]) SetLabelAt(description, channel, analogDescriptions);
  }
}
