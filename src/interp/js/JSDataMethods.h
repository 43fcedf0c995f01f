// The methods of Vd, by group, for the registration table in JSData.cpp, with the argument
// and result helpers they share.
#pragma once

#include <mujs.h>
#include <wx/string.h>

namespace jsdata {

// Argument k as an int (integer part; NaN 0; clamped to the int range).
int Int(js_State* J, int k);
// Argument k's text form.
const char* Text(js_State* J, int k);
// Pushes the text, or undefined when ok is false.
void PushText(js_State* J, bool ok, const char* text);
void PushWxText(js_State* J, const wxString& text);  // undefined when empty
// Pushes a new Array of the values.
void PushArray(js_State* J, const double* values, int count);

// Derived channels, events and force plates.
void NewAngle(js_State* J);
void NewScalar(js_State* J);
void NewForce(js_State* J);
void NewMoment(js_State* J);
void NewPower(js_State* J);
void NewReaction(js_State* J);
void GetScalarCount(js_State* J);
void GetAngleCount(js_State* J);
void GetPowerCount(js_State* J);
void GetForceCount(js_State* J);
void GetMomentCount(js_State* J);
void GetReactionCount(js_State* J);
void GetAngleName(js_State* J);
void GetScalarName(js_State* J);
void GetForceName(js_State* J);
void GetMomentName(js_State* J);
void GetPowerName(js_State* J);
void GetReactionName(js_State* J);
void SetEventPosition(js_State* J);
void GetEventCount(js_State* J);
void GetEventContext(js_State* J);
void GetEventName(js_State* J);
void GetEventFrameFromName(js_State* J);
void GetEventFrameFromId(js_State* J);
void DeleteEvent(js_State* J);
void GetForcePlateCount(js_State* J);
void AddForcePlate(js_State* J);
void GetForcePlateType(js_State* J);
void GetForcePlateChannels(js_State* J);
void GetForcePlateCorners(js_State* J);
void GetForcePlateOrigin(js_State* J);
void SetForcePlateInfo(js_State* J);
void GetForcePlateData(js_State* J);

// Files, folders and timing.
void GetDirectory(js_State* J);
void GetFileName(js_State* J);
void GetFileList(js_State* J);
void GetDirList(js_State* J);
void GetTmpDirectory(js_State* J);
void GetTmpFileName(js_State* J);
void SetCurrentDirectory(js_State* J);
void GetCurrentDirectory(js_State* J);
void GetUserDirectory(js_State* J);
void FileExists(js_State* J);
void DirExists(js_State* J);
void MakeDirectory(js_State* J);
void RemoveDirectory(js_State* J);
void RemoveFile(js_State* J);
void GetTickCount(js_State* J);
void MilliSleep(js_State* J);

}  // namespace jsdata
