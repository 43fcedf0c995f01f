/*
 * Gives C scripts their vd functions: thin wrappers over the host's functions, and the table that
 * publishes them. A script's call enters through Guarded, reaches the wrapper, passes the check
 * point and only then does its work. Texts come back in static buffers that belong to the wrapper,
 * while sample arrays and lists are allocated on the script's heap and belong to the script.
 * CHostApiRows pairs each entry point with its C prototype, and CPrototypeName takes from that
 * prototype the name under which scripts link to it.
 */
#include "interp/c/CHostApi.h"

#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/time.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

#include "C3DFile/geometry/Matrix2D.h"
#include "host/FolderWalk.h"
#include "host/HostData.h"
#include "interp/c/CGuard.h"
#include "interp/c/CScriptHeap.h"

namespace {

// The size of the wrappers' static text buffers, terminator included: at most 1023 bytes of a text
// are kept.
constexpr size_t kTextSize = 1024;
constexpr size_t kEventTextSize = 256;

// Each wrapper passes the check point first: leaving the run jumps over its frame, so nothing
// with a destructor may live there before it.
#define VD_ENTER CCheckPoint()

// Copies text into a wrapper's own buffer (cut to its size); null for an empty text.
char* Keep(char* buffer, size_t size, const wxString& text) {
  // Held in a named variable because the bytes copied below belong to it.
  const wxScopedCharBuffer utf8 = text.utf8_str();
  if (utf8.length() == 0) return nullptr;
  std::strncpy(buffer, utf8.data(), size - 1);
  // strncpy writes no terminator when the text fills the space, so it is set here.
  buffer[size - 1] = '\0';
  return buffer;
}

// A name read by a host function into a buffer of kHostNameSize characters.
template <bool (*Get)(char*, int)>
char* Name(char* buffer, int index) {
  // Negative indexes stop here and do not reach the host; the upper bound is left to Get, whose
  // false also gives null.
  if (index < 0) return nullptr;
  char name[kHostNameSize] = {0};
  if (!Get(name, index)) return nullptr;
  // The bound is kTextSize and not a parameter, so the buffer handed in must have at least that
  // many bytes.
  std::strncpy(buffer, name, kTextSize - 1);
  buffer[kTextSize - 1] = '\0';
  return buffer;
}

// The script's copy of n samples (it frees it); none for no samples. The memory the machine cannot
// give ends the run (Guarded).
double* NewBuffer(int n) {
  // Without this test a negative n would turn into a huge size_t. Null here means that there are
  // no samples, which callers must tell from a failed allocation, reported by the throw.
  if (n < 1) return nullptr;
  auto* buffer = static_cast<double*>(CScriptHeapAllocate(sizeof(double) * size_t(n)));
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

// The host numbers coordinates in one row, marker after marker: with 3 dimensions, axis 1 of
// marker 2 is column 2 * 3 + 1 = 7.
int Column(int marker, int axe) { return marker * HostGetDimension() + axe; }

// Copies the list into one block of pointers and one block for each string, all on the script's
// heap. No null entry marks the end, so the script needs the count given beside the list. Callers
// handle an empty list themselves and do not pass it here.
char** CopyList(const wxArrayString& list) {
  char** out = static_cast<char**>(CScriptHeapAllocate(sizeof(char*) * list.size()));
  if (!out) throw std::bad_alloc();
  for (size_t i = 0; i < list.size(); ++i) {
    const wxScopedCharBuffer utf8 = list[i].utf8_str();
    // length counts UTF-8 bytes, not characters, and the extra byte takes the terminator: "abc"
    // needs 4.
    out[i] = static_cast<char*>(CScriptHeapAllocate(utf8.length() + 1));
    // A string whose block could not be allocated leaves a null entry, and the rest of the list is
    // still copied.
    if (out[i]) std::memcpy(out[i], utf8.data(), utf8.length() + 1);
  }
  return out;
}

// A null pointer from a script becomes an empty text, so wrappers can pass optional arguments
// through it.
wxString Text(const char* text) { return text ? wxString::FromUTF8(text) : wxString(); }

// ---- Data file ----
int vdOpenDataFile(char* filename) {
  VD_ENTER;
  const wxString path = Text(filename);
  // FileExists is false for a folder and for the empty text of a null name, so neither reaches the
  // host.
  return wxFileName::FileExists(path) && HostOpenDataFile(path) ? 1 : 0;
}
void vdCloseData() { VD_ENTER; HostCloseData(); }
int vdSave() { VD_ENTER; return HostSave() ? 1 : 0; }
int vdSaveAs(char* name, int format) { VD_ENTER; return HostSaveAs(name, format) ? 1 : 0; }
char* vdGetDataFileName() {
  VD_ENTER;
  // The buffer outlives the call but is reused by the next one: a script must copy the text to
  // keep it, and must not free it. The other wrappers with a static buffer follow the same rule.
  static char buffer[kTextSize];
  return Keep(buffer, sizeof buffer, HostGetDataFileName());
}
void vdSetModelFileName(char* name) { VD_ENTER; HostSetModelFileName(name); }

// ---- Frames, counts and rates ----
int vdGetFirstFrame() { VD_ENTER; return HostGetFirstFrame(); }
int vdGetLastFrame() { VD_ENTER; return HostGetLastFrame(); }
// A negative frame is ignored without a word to the script.
void vdSetFirstFrame(int frame) { VD_ENTER; if (frame >= 0) HostSetFirstFrame(frame); }
void vdSetLastFrame(int frame) { VD_ENTER; if (frame >= 0) HostSetLastFrame(frame); }
void vdCutBorder(int first, int last) {
  VD_ENTER;
  // Equal borders are refused as well: (10, 10) does nothing, (10, 11) reaches the host.
  if (first >= 0 && first < last) HostCutBorder(first, last);
}
int vdGetMarkerCount() { VD_ENTER; return HostGetMarkerCount(); }
int vdGetFrameCount() { VD_ENTER; return HostGetFrameCount(); }
int vdGetDimension() { VD_ENTER; return HostGetDimension(); }
double vdGetRate() { VD_ENTER; return HostGetRate(); }

// ---- Marker data and markers ----
double vdGetKineData(int frame, int marker, int axe) {
  VD_ENTER;
  return HostGetKineData(frame, Column(marker, axe));
}
void vdPutKineData(int frame, int marker, int axe, double data) {
  VD_ENTER;
  // The host takes the value first and then the position, the other way round from the script's
  // call.
  HostPutKineData(data, frame, Column(marker, axe));
}
// Returns one coordinate of a marker over all frames, in a block that the script frees. Null means
// that there are no frames or that the host refused the column; a lack of memory ends the run
// instead.
double* vdGetKineDataBuffer(int marker, int axe) {
  VD_ENTER;
  const int n = HostGetFrameCount();
  double* out = NewBuffer(n);
  if (out && !HostGetKineDataBuffer(out, Column(marker, axe), n)) {
    // The host filled nothing usable, so the block goes back here: the script gets null and could
    // not free it.
    CScriptHeapFree(out);
    return nullptr;
  }
  return out;
}
void vdPutKineDataBuffer(int marker, int axe, double* values, int count) {
  VD_ENTER;
  // The script's count is cut to the trial's length: 500 values for 300 frames store 300. A zero
  // or negative count makes n less than 1, and nothing is written.
  const int n = std::min(count, HostGetFrameCount());
  if (n > 0 && values) HostPutKineDataBuffer(values, Column(marker, axe), n);
}
int vdRenameMarker(int mkr, char* name, char* unit, char* description) {
  VD_ENTER;
  return HostRenameMarker(mkr, name, unit, description) ? 1 : 0;
}
// A null name answers -1 without asking the host.
int vdGetMarkerNum(char* name) { VD_ENTER; return name ? HostGetMarkerNum(name) : -1; }
char* vdGetMarkerName(int mkr) {
  VD_ENTER;
  static char buffer[kTextSize];
  return Name<HostGetMarkerName>(buffer, mkr);
}
int vdNewMarker(char* name, char* unit, char* description) {
  VD_ENTER;
  return HostNewMarker(name, unit, description) ? 1 : 0;
}
int vdDeleteMarker(int num) { VD_ENTER; return HostDeleteMarker(num) ? 1 : 0; }
int vdDeleteMarkerFromName(char* name) { VD_ENTER; return HostDeleteMarkerFromName(name) ? 1 : 0; }

// ---- Analog channels ----
int vdGetAnalogCount() { VD_ENTER; return HostGetAnalogCount(); }
int vdGetAnalogFrameCount() { VD_ENTER; return HostGetAnalogFrameCount(); }
double vdGetAnalogRate() { VD_ENTER; return HostGetAnalogRate(); }
char* vdGetAnalogName(int analog) {
  VD_ENTER;
  static char buffer[kTextSize];
  // the host counts channels from 1 here
  return analog < 0 ? nullptr : Name<HostGetAnalogName>(buffer, analog + 1);
}
int vdGetAnalogNum(char* name) { VD_ENTER; return name ? HostGetAnalogNum(name) : -1; }
int vdNewAnalog(char* name, char* unit, char* description) {
  VD_ENTER;
  return HostNewAnalog(name, unit, description) ? 1 : 0;
}
int vdRenameAnalog(int analog, char* name, char* unit, char* description) {
  VD_ENTER;
  return HostRenameAnalog(analog, name, unit, description) ? 1 : 0;
}
int vdDeleteAnalog(int analog) { VD_ENTER; return HostDeleteAnalog(analog) ? 1 : 0; }
double vdGetAnalogData(int frame, int channel) { VD_ENTER; return HostGetAnalogData(frame, channel); }
void vdPutAnalogData(int frame, int channel, double data) {
  VD_ENTER;
  HostPutAnalogData(data, frame, channel);
}
double* vdGetAnaogDataBuffer(int col) {
  VD_ENTER;
  // Analog channels have a frame count of their own, so a buffer must be sized by it and not by
  // vdGetFrameCount.
  const int n = HostGetAnalogFrameCount();
  double* out = NewBuffer(n);
  if (out && !HostGetAnalogDataBuffer(out, col, n)) {
    CScriptHeapFree(out);
    return nullptr;
  }
  return out;
}
void vdPutAnalogDataBuffer(int col, double* values, int count) {
  VD_ENTER;
  // Same cut as for marker data, but against the analog frame count.
  const int n = std::min(count, HostGetAnalogFrameCount());
  if (n > 0 && values) HostPutAnalogDataBuffer(values, col, n);
}

// ---- Derived channels ----
#define VD_NEW_KIND(Kind)                                                  \
  void vdNew##Kind(char* name, char* unit, char* description) {           \
    VD_ENTER;                                                              \
    HostNew##Kind(name, unit, description);                                \
  }                                                                        \
  int vdGet##Kind##Count() {                                               \
    VD_ENTER;                                                              \
    return HostGet##Kind##Count();                                         \
  }                                                                        \
  char* vdGet##Kind##Name(int id) {                                        \
    VD_ENTER;                                                              \
    static char buffer[kTextSize];                                         \
    return Name<HostGet##Kind##Name>(buffer, id);                          \
  }
// Each line makes three functions, here vdNewAngle, vdGetAngleCount and vdGetAngleName. VD_ENTER
// is expanded at this point and must still be defined. Each name function has a buffer of its own,
// so an angle's name survives a later question for a scalar's.
VD_NEW_KIND(Angle)
VD_NEW_KIND(Scalar)
VD_NEW_KIND(Force)
VD_NEW_KIND(Moment)
VD_NEW_KIND(Power)
VD_NEW_KIND(Reaction)
#undef VD_NEW_KIND

// ---- Events ----
int vdGetEventCount() { VD_ENTER; return HostGetEventCount(); }
char* vdGetEventName(int id) {
  VD_ENTER;
  static char buffer[kEventTextSize];
  return HostGetEventName(id, buffer) ? buffer : nullptr;
}
int vdGetEventFrameFromName(char* name) { VD_ENTER; return HostGetEventFrameFromName(name); }
int vdGetEventFrameFromId(int id) { VD_ENTER; return HostGetEventFrameFromId(id); }
char* vdGetEventContext(int id) {
  VD_ENTER;
  // Separate from the buffer of vdGetEventName, so a script can hold an event's name and its
  // context at the same time.
  static char buffer[kEventTextSize];
  return HostGetEventContext(id, buffer) ? buffer : nullptr;
}
int vdSetEventPosition(int pos, char* name, int context, int icon) {
  VD_ENTER;
  return HostAddEvent(pos, name, context, icon) ? 1 : 0;
}
int vdDeleteEvent(int frame) { VD_ENTER; return HostDeleteEvent(frame) ? 1 : 0; }

// ---- Force plates ----
int vdGetForcePlateCount() { VD_ENTER; return HostGetForcePlateCount(); }
int vdAddForcePlate(int type, int* channels, double* corners, double* origin) {
  VD_ENTER;
  return HostAddForcePlate(type, channels, corners, origin) ? 1 : 0;
}
int vdGetForcePlateInfo(int num, int* type, int* channels, double* corners, double* origin) {
  VD_ENTER;
  // The host writes the type into a local, so a script may pass null for type; its variable
  // changes only on success. The other pointers go to the host as the script gave them.
  int own = 0;
  const bool ok = HostGetForcePlateInfo(num, &own, channels, corners, origin);
  if (ok && type) *type = own;
  return ok ? 1 : 0;
}
int vdSetForcePlateInfo(int num, int type, int* channels, double* corners, double* origin) {
  VD_ENTER;
  return HostSetForcePlateInfo(num, type, channels, corners, origin) ? 1 : 0;
}
// Returns the plate's samples as nine rows, read as out[row][sample], each row a block of its own
// beside the block of row pointers. The script owns all ten blocks. On a null result channels and
// frames are left as they were.
double** vdGetForcePlateData(int num, int same_rate, int* channels, int* frames) {
  VD_ENTER;
  // The matrix is the wrapper's to delete, and unique_ptr does so on every return. It is built
  // after the check point because a jump out of the run would skip its destructor.
  const std::unique_ptr<Matrix2D> m(HostGetForcePlateData(num, same_rate != 0));
  if (!m) return nullptr;
  // Samples lie along the matrix's columns and channels along its rows, of which rows 0 to 8 are
  // read below.
  const int samples = m->GetCols();
  auto** out = static_cast<double**>(CScriptHeapAllocate(sizeof(double*) * 9));
  if (!out) return nullptr;
  for (int r = 0; r < 9; ++r) {
    // A plate without samples still gets one double for each row, so that no zero-size block is
    // asked for.
    out[r] = static_cast<double*>(CScriptHeapAllocate(sizeof(double) * size_t(samples > 0 ? samples : 1)));
    // Testing out[r] in the loop's condition skips the copy for a row that got no memory and
    // leaves its pointer null.
    for (int s = 0; out[r] && s < samples; ++s) out[r][s] = m->Get(r, s);
  }
  if (channels) *channels = 9;
  if (frames) *frames = samples;
  return out;
}

// ---- Files, folders and time ----
char* vdGetDirectory(char* title, char* path) {
  VD_ENTER;
  static char buffer[kTextSize];
  // wxDD_CHANGE_DIR also moves the program's working directory to the chosen folder, which later
  // file dialogs opened without a path start from.
  const wxString chosen = wxDirSelector(title ? Text(title) : wxString("Select a directory"), Text(path),
                                        wxDD_DEFAULT_STYLE | wxDD_CHANGE_DIR);
  // A cancelled dialog gives an empty text, which Keep turns into null.
  return Keep(buffer, sizeof buffer, chosen);
}
char* vdGetFileName(char* filter, char* title, char* path) {
  VD_ENTER;
  static char buffer[kTextSize];
  // A null argument falls back on a default: the translated title, the working directory or the
  // wildcard for all files.
  const wxString chosen = wxFileSelector(title ? Text(title) : _("Choose file"),
                                         path ? Text(path) : wxGetCwd(), wxString(), wxString(),
                                         filter ? Text(filter) : wxString(wxFileSelectorDefaultWildcardStr),
                                         wxFD_OPEN);
  return Keep(buffer, sizeof buffer, chosen);
}
char** vdGetFileList(char* filter, char* title, char* path, int* count) {
  VD_ENTER;
  // Set before the dialog opens, so a cancelled choice leaves 0 beside the null list.
  if (count) *count = 0;
  // The dialog has a destructor, so no check point may be passed in this function while it lives.
  wxFileDialog dialog(nullptr, title ? Text(title) : _("Choose files"), path ? Text(path) : wxGetCwd(),
                      wxString(), filter ? Text(filter) : wxString(wxFileSelectorDefaultWildcardStr),
                      wxFD_OPEN | wxFD_MULTIPLE, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return nullptr;
  wxArrayString paths;
  dialog.GetPaths(paths);
  if (paths.empty()) return nullptr;
  if (count) *count = int(paths.size());
  return CopyList(paths);
}
// False when Stop ended the walk.
bool DirList(char* filter, char* path, int sub_dir, int* count, char*** list) {
  // These texts and this array are why the walk has a function of its own: they are destroyed on
  // return, before the caller passes the check point that may jump out of the run.
  wxArrayString files;
  // A folder that does not exist is not an error: the walk is skipped, and the script gets a count
  // of 0 and a null list.
  if (wxDir::Exists(Text(path)) &&
      !WalkFolderFiles(Text(path), Text(filter), wxDIR_FILES | (sub_dir ? wxDIR_DIRS : 0), files,
                       [] { return CStopPending(); }))
    return false;
  // Reached only by a finished walk, so a stopped one leaves the caller's count alone.
  if (count) *count = int(files.size());
  *list = files.empty() ? nullptr : CopyList(files);
  return true;
}
char** vdGetDirList(char* filter, char* path, int sub_dir, int* count) {
  VD_ENTER;
  if (!filter || !path) return nullptr;
  char** list = nullptr;
  // The walk ended because Stop was pressed, and that request still stands, so this check point
  // leaves the run. Only plain pointers live in this frame, so the jump skips no destructor.
  if (!DirList(filter, path, sub_dir, count, &list)) CCheckPoint();  // leaves the run
  return list;
}
char* vdGetTmpDirectory() {
  VD_ENTER;
  static char buffer[kTextSize];
  return Keep(buffer, sizeof buffer, wxFileName::GetTempDir());
}
void vdSetCurrentDirectory(char* path) { VD_ENTER; if (path) wxSetWorkingDirectory(Text(path)); }
char* vdGetCurrentDirectory() {
  VD_ENTER;
  static char buffer[kTextSize];
  return Keep(buffer, sizeof buffer, wxGetCwd());
}
char* vdGetUserDirectory() {
  VD_ENTER;
  static char buffer[kTextSize];
  return Keep(buffer, sizeof buffer, wxStandardPaths::Get().GetUserDataDir());
}
int vdFileExists(char* filename) { VD_ENTER; return filename && wxFileName::FileExists(Text(filename)) ? 1 : 0; }
int vdDirExists(char* path) { VD_ENTER; return path && wxFileName::DirExists(Text(path)) ? 1 : 0; }
// mkdir makes one level only: the parent must exist, and a folder that is already there gives 0.
// The mode 0777 is narrowed by the process's umask.
int vdMakeDirectory(char* path) { VD_ENTER; return path && mkdir(path, 0777) == 0 ? 1 : 0; }
int vdRemoveDirectory(char* path) {
  VD_ENTER;
  // Without flags Rmdir removes only an empty folder. The test before it makes a missing path or a
  // plain file answer 0.
  return path && wxFileName::DirExists(Text(path)) && wxFileName::Rmdir(Text(path)) ? 1 : 0;
}
// Milliseconds of the local wall clock, so a change of the system's time shows up in a measured
// difference.
double vdGetTickCount() { VD_ENTER; return wxGetLocalTimeMillis().ToDouble(); }

#undef VD_ENTER

// What the script calls: the host function, and when the machine cannot give the memory its
// work needs, the end of the run ("Not enough memory to ...") instead of an exception travelling
// through the script's frames, which have no way to pass it on.
template <auto F>
struct Guarded;
// Matches any wrapper through its pointer and takes its result and argument types apart, so that
// Call has the same signature and a script can call it in the wrapper's place.
template <typename R, typename... A, R (*F)(A...)>
struct Guarded<F> {
  // A static member has no hidden this argument, so its address works as a plain C function's.
  static R Call(A... args) {
    try {
      return F(args...);
    } catch (const std::bad_alloc&) {
    }
    // Called after the handler has closed: the exception is already destroyed, and the jump out of
    // the run does not leave a catch block halfway. The default arguments, 0 and 0, mark a host
    // call as the one that ran short.
    EndCScriptOutOfMemory();
    // Reached only when no script was there to end, or on a thread other than the run's. The
    // result is then 0 or null, and for a void wrapper R() is simply nothing.
    return R();
  }
};

template <auto F>
CHeaderRow Row(const char* prototype) {
  // The address is that of Guarded's Call and not of the wrapper, so a script cannot get past the
  // memory guard. The name scripts use comes from the prototype's text, not from the C++ name, so
  // a rename has to change both.
  return {reinterpret_cast<const void*>(&Guarded<F>::Call), prototype};
}

}  // namespace

// Built on the first call and kept for the life of the program, so the reference and the pointers
// in it stay valid. No null row ends the table: readers must go by its size.
const std::vector<CHeaderRow>& CHostApiRows() {
  static const std::vector<CHeaderRow> rows = {
      Row<vdOpenDataFile>( "int  vdOpenDataFile(char* filename);"),
      Row<vdCloseData>( "void vdCloseData();"),
      Row<vdSave>( "int vdSave();"),
      Row<vdSaveAs>( "int vdSaveAs(char* name, int format);"),
      Row<vdGetDataFileName>( "char*  vdGetDataFileName();"),
      Row<vdSetModelFileName>( "void  vdSetModelFileName(char* name);"),
      Row<vdGetFirstFrame>( "int vdGetFirstFrame();"),
      Row<vdGetLastFrame>( "int vdGetLastFrame();"),
      Row<vdSetFirstFrame>( "void vdSetFirstFrame(int frame);"),
      Row<vdSetLastFrame>( "void vdSetLastFrame(int frame);"),
      Row<vdCutBorder>( "void vdCutBorder(int first_frame, int last_frame);"),
      Row<vdGetMarkerCount>( "int vdGetMarkerCount();"),
      Row<vdGetFrameCount>( "int vdGetFrameCount();"),
      Row<vdGetDimension>( "int vdGetDimension();"),
      Row<vdGetRate>( "float vdGetRate();"),
      Row<vdGetKineData>( "float vdGetKineData(int frame, int marker, int axe);"),
      Row<vdPutKineData>( "void  vdPutKineData(int frame, int marker, int axe, float data);"),
      Row<vdGetKineDataBuffer>( "float* vdGetKineDataBuffer(int marker, int axe);"),
      Row<vdPutKineDataBuffer>( "void   vdPutKineDataBuffer(int marker, int axe, float* values, int count);"),
      Row<vdRenameMarker>( "int vdRenameMarker(int mkr, char* name, char* unit, char* description);"),
      Row<vdGetMarkerNum>( "int  vdGetMarkerNum(char* name);"),
      Row<vdGetMarkerName>( "char*  vdGetMarkerName(int mkr);"),
      Row<vdNewMarker>( "int vdNewMarker(char* name, char* unit, char* description);"),
      Row<vdDeleteMarker>( "int vdDeleteMarker(int num);"),
      Row<vdDeleteMarkerFromName>( "int vdDeleteMarkerFromName(char* name);"),
      Row<vdGetAnalogCount>( "int vdGetAnalogCount();"),
      Row<vdGetAnalogFrameCount>( "int vdGetAnalogFrameCount();"),
      Row<vdGetAnalogRate>( "float vdGetAnalogRate();"),
      Row<vdGetAnalogName>( "char*  vdGetAnalogName(int analog);"),
      Row<vdGetAnalogNum>( "int  vdGetAnalogNum(char* name);"),
      Row<vdNewAnalog>( "int vdNewAnalog(char* name, char* unit, char* description);"),
      Row<vdRenameAnalog>( "int vdRenameAnalog(int analog, char* name, char* unit, char* description);"),
      Row<vdDeleteAnalog>( "int vdDeleteAnalog(int analog);"),
      Row<vdGetAnalogData>( "float vdGetAnalogData(int frame, int marker);"),
      Row<vdPutAnalogData>( "void  vdPutAnalogData(int frame, int marker, float data);"),
      Row<vdGetAnaogDataBuffer>( "float* vdGetAnaogDataBuffer(int col);"),
      Row<vdPutAnalogDataBuffer>( "void  vdPutAnalogDataBuffer(int col, float* values, int count);"),
      Row<vdNewAngle>( "void vdNewAngle(char* name, char* unit, char* description);"),
      Row<vdNewScalar>( "void vdNewScalar(char* name, char* unit, char* description);"),
      Row<vdNewForce>( "void vdNewForce(char* name, char* unit, char* description);"),
      Row<vdNewMoment>( "void vdNewMoment(char* name, char* unit, char* description);"),
      Row<vdNewPower>( "void vdNewPower(char* name, char* unit, char* description);"),
      Row<vdNewReaction>( "void vdNewReaction(char* name, char* unit, char* description);"),
      Row<vdGetAngleCount>( "int vdGetAngleCount();"),
      Row<vdGetScalarCount>( "int vdGetScalarCount();"),
      Row<vdGetForceCount>( "int vdGetForceCount();"),
      Row<vdGetMomentCount>( "int vdGetMomentCount();"),
      Row<vdGetPowerCount>( "int vdGetPowerCount();"),
      Row<vdGetReactionCount>( "int vdGetReactionCount();"),
      Row<vdGetAngleName>( "char* vdGetAngleName(int id);"),
      Row<vdGetScalarName>( "char* vdGetScalarName(int id);"),
      Row<vdGetForceName>( "char* vdGetForceName(int id);"),
      Row<vdGetMomentName>( "char* vdGetMomentName(int id);"),
      Row<vdGetPowerName>( "char* vdGetPowerName(int id);"),
      Row<vdGetReactionName>( "char* vdGetReactionName(int id);"),
      Row<vdGetEventCount>( "int vdGetEventCount();"),
      Row<vdGetEventName>( "char* vdGetEventName(int id);"),
      Row<vdGetEventFrameFromName>( "int vdGetEventFrameFromName(char*);"),
      Row<vdGetEventFrameFromId>( "int vdGetEventFrameFromId(int id);"),
      Row<vdGetEventContext>( "char* vdGetEventContext(int id);"),
      Row<vdSetEventPosition>( "int vdSetEventPosition(int pos, char* name, int context_id, int icon_id);"),
      Row<vdDeleteEvent>( "int vdDeleteEvent(int frame);"),
      Row<vdGetForcePlateCount>( "int vdGetForcePlateCount();"),
      Row<vdAddForcePlate>( "int vdAddForcePlate(int type, int* channels, float* corners, float* origin);"),
      Row<vdGetForcePlateInfo>(
          "int vdGetForcePlateInfo(int num, int *type, int* channels, float* corners, float* origin);"),
      Row<vdSetForcePlateInfo>(
          "int vdSetForcePlateInfo(int num, int type, int* channels, float* corners, float* origin);"),
      Row<vdGetForcePlateData>( "float** vdGetForcePlateData(int num, int same_rate, int* channels, int* frames);"),
      Row<vdGetDirectory>( "char* vdGetDirectory(char* title, char* path);"),
      Row<vdGetFileName>( "char* vdGetFileName(char* filter, char* title, char* path);"),
      Row<vdGetFileList>( "char** vdGetFileList(char* filter, char* title, char* path, int* count);"),
      Row<vdGetDirList>( "char** vdGetDirList(char* filter, char* path, int sub_dir, int* count);"),
      Row<vdGetTmpDirectory>( "char* vdGetTmpDirectory();"),
      Row<vdSetCurrentDirectory>( "void vdSetCurrentDirectory(char* path);"),
      Row<vdGetCurrentDirectory>( "char* vdGetCurrentDirectory();"),
      Row<vdGetUserDirectory>( "char* vdGetUserDirectory();"),
      Row<vdFileExists>( "int vdFileExists(char* filename);"),
      Row<vdDirExists>( "int vdDirExists(char* path);"),
      Row<vdMakeDirectory>( "int vdMakeDirectory(char* path);"),
      Row<vdRemoveDirectory>( "int vdRemoveDirectory(char* path);"),
      Row<vdGetTickCount>( "float vdGetTickCount();"),
  };
  return rows;
}

// Finds the declared name by walking back from the first parenthesis: "char*  vdGetMarkerName(int
// mkr);" stops at the space before the v and gives "vdGetMarkerName". The name must therefore
// stand directly before that parenthesis, with only spaces between. An empty result means no
// usable name, and Prepare then adds no symbol for an extension's row.
std::string CPrototypeName(const char* prototype) {
  if (!prototype) return {};
  const char* paren = std::strchr(prototype, '(');
  if (!paren) return {};
  // Steps back over spaces between name and parenthesis, so "int f (int a);" still gives "f".
  const char* end = paren;
  while (end > prototype && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  // Walks back over letters, digits and underscores; a space, a '*' or the start of the text ends
  // the name. The cast to unsigned char is needed because isalnum is undefined for negative
  // values.
  const char* begin = end;
  while (begin > prototype && (std::isalnum(static_cast<unsigned char>(begin[-1])) || begin[-1] == '_')) --begin;
  // Refuses what cannot be a C name: nothing before the parenthesis, as in "(int a)", or a leading
  // digit, as in "int 2x(int a);".
  if (begin == end || std::isdigit(static_cast<unsigned char>(*begin))) return {};
  return std::string(begin, end);
}
