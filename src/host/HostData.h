// The host data API: the one set of plain functions through which scripts of every language
// reach the loaded motion data. It holds the current trial (not owned: the main frame's scene
// object owns it), reads and edits it, asks the main frame to refresh after an edit, and keeps
// a copy of the samples that the selected plot curve publishes.
//
// Every function is safe without a current trial: it then does nothing and answers a neutral
// value (0, -1 for "not found", false, an empty name, null). Without a main frame edits are
// still made, nothing is refreshed. Markers and channels count from 0 unless said otherwise.
// Names are copied into caller buffers of kHostNameSize characters (cut, never overrun).
//
// GUI thread only: the state is plain process-wide data.
#pragma once

#include <wx/string.h>

class CArray;
class HostFrame;
class Matrix2D;
class TDataFile;

constexpr int kHostNameSize = 256;

// ---- Current document, files and frame ----
void HostSetMainFrame(HostFrame* frame);
HostFrame* HostGetMainFrame();
// Makes the trial current; the current data file name becomes its path (empty for null).
void HostSetCurrentData(TDataFile* trial);
void HostResetCurrentData();
TDataFile* HostGetCurrentData();
wxString HostGetDataFileName();
// Needs no trial: the name becomes path, then the main frame opens it (false without frame).
bool HostOpenDataFile(const wxString& path);
// The main frame closes the trial's page; without one the trial is deleted. False without a
// current trial or file name.
bool HostCloseData();
bool HostSave();
// format 1 DFN text, 2 MAT file, 3 C3D through the main frame (linked files copied; the
// trial's own writer without a frame), anything else C3D.
bool HostSaveAs(const char* path, int format);
bool HostSetAnalogData(const char* path);
void HostSetModelFileName(const char* path);
// The trial's existing movie files, full paths; their number.
int HostGetMovieFileNames(CArray* out);

// ---- Frames and working range ----
int HostGetFrameCount();
int HostGetColumnCount();
int HostGetMarkerCount();
int HostGetDimension();
double HostGetRate();
int HostGetFirstFrame();
int HostGetLastFrame();
// 0 <= frame < last frame; otherwise nothing.
void HostSetFirstFrame(int frame);
// first frame < frame < frame count; otherwise nothing.
void HostSetLastFrame(int frame);
// Keeps frames max(first, 0) .. last when that range lies inside the trial and holds more
// than one frame; with a main frame the frame cuts the shown trial (undo point first).
void HostCutBorder(int first, int last);

// ---- Point and analog samples ----
// A coordinate column is marker x dimension + axis. Single values outside the counts read 0
// and are not written. Buffers copy min(count, frames) values; a column past the end is the
// last column; a negative column, a null buffer or no data answer false, nothing touched.
double HostGetKineData(int frame, int column);
void HostPutKineData(double value, int frame, int column);
bool HostGetKineDataBuffer(double* out, int column, int count);
bool HostPutKineDataBuffer(const double* values, int column, int count);
int HostGetAnalogCount();
int HostGetAnalogFrameCount();
double HostGetAnalogRate();
double HostGetAnalogData(int sample, int channel);
void HostPutAnalogData(double value, int sample, int channel);
bool HostGetAnalogDataBuffer(double* out, int channel, int count);
bool HostPutAnalogDataBuffer(const double* values, int channel, int count);
// Channel number counted from 1.
bool HostGetAnalogName(char* out, int number);
int HostGetAnalogNum(const char* name);

// ---- Markers and channels (each edit refreshes) ----
bool HostNewMarker(const char* name, const char* unit, const char* description);
bool HostDeleteMarker(int marker);
// Also drops the label from the first kind list holding it (angles, scalars, powers, forces,
// moments, reactions).
bool HostDeleteMarkerFromName(const char* name);
bool HostRenameMarker(int marker, const char* name, const char* unit, const char* description);
bool HostGetMarkerName(char* out, int marker);
int HostGetMarkerNum(const char* name);
bool HostNewAnalog(const char* name, const char* unit, const char* description);
bool HostDeleteAnalog(int channel);
bool HostRenameAnalog(int channel, const char* name, const char* unit, const char* description);

// ---- Derived channels: an existing marker listed as a computed quantity of a kind ----
void HostNewAngle(const char* name, const char* unit, const char* description);
void HostNewForce(const char* name, const char* unit, const char* description);
void HostNewMoment(const char* name, const char* unit, const char* description);
void HostNewPower(const char* name, const char* unit, const char* description);
void HostNewReaction(const char* name, const char* unit, const char* description);
void HostNewScalar(const char* name, const char* unit, const char* description);
int HostGetAngleCount();
int HostGetForceCount();
int HostGetMomentCount();
int HostGetPowerCount();
int HostGetReactionCount();
int HostGetScalarCount();
bool HostGetAngleName(char* out, int index);
bool HostGetForceName(char* out, int index);
bool HostGetMomentName(char* out, int index);
bool HostGetPowerName(char* out, int index);
bool HostGetReactionName(char* out, int index);
bool HostGetScalarName(char* out, int index);

// ---- Events: the header events (at most 18), then the extended events ----
int HostGetEventCount();
// Names (Strings) and frames (Numbers) of both lists, events at a negative frame left out.
int HostGetEventNames(CArray* out);
int HostGetEventPositions(CArray* out);
// "Header" per header event, then each extended event's context; none left out.
void HostGetEventContexts(CArray* out);
bool HostGetEventName(int index, char* out);
int HostGetEventFrameFromId(int index);
// The context of the index-th extended event; false (out untouched) when there is none.
bool HostGetEventContext(int index, char* out);
// The first header event of that name (case ignored), else the first extended event of
// exactly that name; -1 when none.
int HostGetEventFrameFromName(const char* name);
// out := the name of the first header event at frame, else of the first extended event there;
// false (out empty) when none is.
bool HostGetEventNameFromFrame(int frame, char* out);
int HostFindEventFrame(const char* name);
bool HostHasEvent(int frame, const char* name);
bool HostAddHeaderEvent(int frame, const char* name);
bool HostAddEvent(int frame, const char* name, int context, int icon);
bool HostDeleteHeaderEvent(int frame);
bool HostDeleteEvent(int frame);

// ---- Force plates (channels 0-based: 8 for type 3, else 6) ----
int HostGetForcePlateCount();
bool HostAddForcePlate(int type, const int* channels, const double* corners12,
                       const double* origin3);
bool HostGetForcePlateInfo(int plate, int* type, int* channels, double* corners12,
                           double* origin3);
bool HostSetForcePlateInfo(int plate, int type, const int* channels, const double* corners12,
                           const double* origin3);
// 9 rows (force, moment, centre of pressure, x y z each) by analog sample, or by point frame
// with pointRate; null for a plate that does not exist. The caller deletes it.
Matrix2D* HostGetForcePlateData(int plate, bool pointRate);

// ---- Parameters, plot buffer and console ----
// The data of the parameter group:name (both without case), with its element count, type (-1
// characters, 1 byte, 2 16-bit integer, 4 float) and dimensions; null when absent.
const void* HostGetC3DParam(const char* group, const char* name, int* count, int* type,
                            int* dimCount, const unsigned char** dims);
// Publishes a copy of the samples (x null: 0, 1, 2 ...); nothing is published for a null y or
// a count of 0. Installed as the plot curves' receiver by InitScriptHost.
void HostSetPlotBuffer(const double* x, const double* y, int count, int first, int last);
const double* HostGetPlotYBuffer(int* first, int* last, int* count);
const double* HostGetPlotXBuffer(int* first, int* last, int* count);
int HostGetPlotFirst();
int HostGetPlotLast();
void HostClearOutput();
void HostCopyOutput();
void HostSaveOutput(const wxString& path);
wxString HostGetOutputFileName();
