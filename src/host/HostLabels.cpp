// Markers, analog channels and the six kinds of derived channels of the current trial through
// the host data API. Every edit that reached the trial refreshes the main frame.
#include "C3DFile/DataFile.h"
#include "host/HostData.h"
#include "host/HostState.h"

using host_detail::CopyName;
using host_detail::Data;
using host_detail::Refresh;

namespace {

// The argument is evaluated before the call, so in Refreshed(Data()->AddPoint(...)) the edit is
// finished when the main frame rebuilds from the trial. The result passes through unchanged, and a
// false one refreshes as well.
bool Refreshed(bool result) {
  Refresh();
  return result;
}

// The label of item index of a kind list, cut to the caller's buffer.
bool ListName(TLabelList* list, char* out, int index) {
  if (!out) return false;
  // Emptied before the lookup, so that a missing list or item leaves the caller an empty name and
  // not old text.
  out[0] = 0;
  const TLabelItem* item = list ? list->GetItem(index) : nullptr;
  return item && CopyName(out, item->GetName());
}

// The pointer to member selects which list of the trial to read, so that the six count functions
// share one check for a missing trial or list; either gives 0.
int ListCount(TLabelList* TC3DData::*list) {
  return Data() && Data()->*list ? (Data()->*list)->count : 0;
}

// Null without a trial, which ListName accepts and answers with false and an empty name.
TLabelList* List(TLabelList* TC3DData::*list) {
  return Data() ? Data()->*list : nullptr;
}

using AddKind = void (TC3DData::*)(const char*, const char*, const char*);

// Shared body of the six HostNew functions for derived channels; add is the trial's method for one
// kind. These methods return nothing, so the refresh follows every call and the caller is not told
// whether an entry was added. Only the name is checked here: a null unit or description is passed
// on as it is.
void NewKind(AddKind add, const char* name, const char* unit, const char* description) {
  if (!Data() || !name) return;
  (Data()->*add)(name, unit, description);
  Refresh();
}

}  // namespace

bool HostNewMarker(const char* name, const char* unit, const char* description) {
  if (!Data() || !name) return false;
  return Refreshed(Data()->AddPoint(name, unit, description));
}

bool HostDeleteMarker(int marker) {
  // A rejected index returns before Refreshed, so the main frame is rebuilt only for calls that
  // reached the trial.
  if (!Data() || marker < 0 || marker >= Data()->GetPointCount()) return false;
  return Refreshed(Data()->RemovePoint(marker));
}

bool HostDeleteMarkerFromName(const char* name) {
  TDataFile* trial = Data();
  if (!trial || !name) return false;
  const int marker = trial->FindPoint(name);
  // Covers a name that was not found as well as an index past the points, before anything is
  // removed.
  if (marker < 0 || marker >= trial->GetPointCount()) return false;
  // The point goes first: if its removal fails, the kind lists keep their label and nothing is
  // refreshed.
  if (!trial->RemovePoint(marker)) return false;
  // The || chain is used for its short circuit: it stops at the first list that reports a removal.
  // A name held by both the angles and the forces loses only its angle entry. The outcome is
  // ignored, since a plain marker is in none of the lists.
  trial->RemoveAngle(name) || trial->RemoveScalar(name) || trial->RemovePower(name) ||
      trial->RemoveForce(name) || trial->RemoveMoment(name) || trial->RemoveReaction(name);
  return Refreshed(true);
}

bool HostRenameMarker(int marker, const char* name, const char* unit, const char* description) {
  if (!Data() || marker < 0 || marker >= Data()->GetPointCount()) return false;
  return Refreshed(Data()->RenamePoint(marker, name, unit, description));
}

bool HostGetMarkerName(char* out, int marker) {
  if (!out) return false;
  // Cleared here too, because the checks below can return before ListName gets to do it.
  out[0] = 0;
  if (!Data() || marker < 0 || marker >= Data()->GetPointCount()) return false;
  return ListName(Data()->pointLabels, out, marker);
}

int HostGetMarkerNum(const char* name) {
  return Data() && name ? Data()->FindPoint(name) : -1;
}

bool HostGetAnalogName(char* out, int number) {
  if (!out) return false;
  out[0] = 0;
  // With 4 channels the valid numbers are 1 to 4, read as list items 0 to 3; 0 is rejected.
  if (!Data() || number < 1 || number > Data()->GetChannelCount()) return false;
  return ListName(Data()->analogLabels, out, number - 1);
}

int HostGetAnalogNum(const char* name) {
  return Data() && name ? Data()->FindChannel(name) : -1;
}

bool HostNewAnalog(const char* name, const char* unit, const char* description) {
  if (!Data() || !name) return false;
  return Refreshed(Data()->AddChannel(name, unit, description));
}

bool HostDeleteAnalog(int channel) {
  if (!Data() || channel < 0 || channel >= Data()->GetChannelCount()) return false;
  return Refreshed(Data()->RemoveChannel(channel));
}

bool HostRenameAnalog(int channel, const char* name, const char* unit, const char* description) {
  if (!Data() || channel < 0 || channel >= Data()->GetChannelCount()) return false;
  Data()->SetChannelInfo(name, channel, unit, description);
  // True says that the channel index was valid and the call was made; no result of SetChannelInfo
  // is looked at.
  return Refreshed(true);
}

void HostNewAngle(const char* name, const char* unit, const char* description) {
  NewKind(&TC3DData::AddAngle, name, unit, description);
}
void HostNewForce(const char* name, const char* unit, const char* description) {
  NewKind(&TC3DData::AddForce, name, unit, description);
}
void HostNewMoment(const char* name, const char* unit, const char* description) {
  NewKind(&TC3DData::AddMoment, name, unit, description);
}
void HostNewPower(const char* name, const char* unit, const char* description) {
  NewKind(&TC3DData::AddPower, name, unit, description);
}
void HostNewReaction(const char* name, const char* unit, const char* description) {
  NewKind(&TC3DData::AddReaction, name, unit, description);
}
void HostNewScalar(const char* name, const char* unit, const char* description) {
  NewKind(&TC3DData::AddScalar, name, unit, description);
}

int HostGetAngleCount() {
  return ListCount(&TC3DData::angles);
}
int HostGetForceCount() {
  return ListCount(&TC3DData::forces);
}
int HostGetMomentCount() {
  return ListCount(&TC3DData::moments);
}
int HostGetPowerCount() {
  return ListCount(&TC3DData::powers);
}
int HostGetReactionCount() {
  return ListCount(&TC3DData::reactions);
}
int HostGetScalarCount() {
  return ListCount(&TC3DData::scalars);
}

bool HostGetAngleName(char* out, int index) {
  return ListName(List(&TC3DData::angles), out, index);
}
bool HostGetForceName(char* out, int index) {
  return ListName(List(&TC3DData::forces), out, index);
}
bool HostGetMomentName(char* out, int index) {
  return ListName(List(&TC3DData::moments), out, index);
}
bool HostGetPowerName(char* out, int index) {
  return ListName(List(&TC3DData::powers), out, index);
}
bool HostGetReactionName(char* out, int index) {
  return ListName(List(&TC3DData::reactions), out, index);
}
bool HostGetScalarName(char* out, int index) {
  return ListName(List(&TC3DData::scalars), out, index);
}
