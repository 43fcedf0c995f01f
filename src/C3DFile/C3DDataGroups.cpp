// The trial's side of the generic parameter store, and the questions it answers from it.
#include <cstdlib>
#include <cstring>

#include "C3DFile/C3DData.h"
#include "platform/TextCase.h"

bool TC3DData::AddGroup(const char* groupName, int id, bool locked) {
  if (groupCount >= kMaxGroups) return false;
  groups.push_back(new TC3DGroup(id, groupName, locked));
  ++groupCount;
  return true;
}

TC3DGroup* TC3DData::FindGroup(const char* groupName) {
  for (int g = 0; g < groupCount; ++g)
    if (platform::EqualNoCase(groups[g]->name, groupName)) return groups[g];
  return nullptr;
}

const char* TC3DData::GetGroupName(int id) {
  const int wanted = id < 0 ? -id : id;
  for (int g = 0; g < groupCount; ++g)
    if (groups[g]->id == wanted) return groups[g]->name;
  return "NULL";
}

namespace {

// String index of a character parameter of dimensions (width, strings) into out (256
// characters), without its trailing blanks and control characters. False when the parameter
// holds no such string.
bool ReadString(const TC3DParam* param, int index, char* out) {
  if (!param || !param->charData) return false;
  const int width = param->dims[0];
  const int strings = param->dimCount >= 2 ? param->dims[1] : 1;
  if (index >= strings || int64_t(index + 1) * width > param->elementCount) return false;
  const unsigned char* text =
      reinterpret_cast<const unsigned char*>(param->charData) + size_t(index) * width;
  int length = width;
  while (length > 0 && text[length - 1] <= 32) --length;
  memcpy(out, text, size_t(length));
  out[length] = 0;
  return true;
}

}  // namespace

bool TC3DData::GetMarkerSet(char* markerSet, char* displaySet, int subject) {
  if (markerSet) markerSet[0] = 0;
  if (displaySet) displaySet[0] = 0;
  const TC3DGroup* group = FindGroup("SUBJECTS");
  if (!group || !markerSet) return false;
  const int index = subject < 1 ? 0 : subject;
  if (!ReadString(group->FindParam("MARKER_SETS"), index, markerSet)) return false;
  if (displaySet) ReadString(group->FindParam("DISPLAY_SETS"), index, displaySet);
  return true;
}
