// A motion trial placed in the 3D scene: the object the motion view creates for a motion file,
// and the owner of everything that file shows: the trial (TDataFile), the stick structure
// between its markers, one display record per marker and per force plate, and the trial's
// body model once one is built.
//
// The scene is in metres: every coordinate taken from the trial is divided by unitScale (1000
// for a trial in millimetres). The object keeps the trial's frame range, rate and information
// line in the scene object's time fields, turns the scene so that the trial's vertical axis
// is up, and keeps per-trial display settings in a file beside the data file (walk01.c3d uses
// walk01.dlp). Undo snapshots are whole C3D files in the temporary folder.
//
// The property pages edit the display records and flags below directly. Everything runs on
// the GUI thread; operations that create or delete GL objects need the view's context current.
#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <functional>
#include <ostream>
#include <vector>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Vector3D.h"
#include "shape/ForcePlateDisplay.h"
#include "shape/MarkerDisplay.h"
#include "shape/PickVolume.h"
#include "shape/Shape3D.h"
#include "shape/SphereBatch.h"
#include "shape/SphereLists.h"
#include "shape/trial/ForcePathStore.h"
#include "shape/trial/PathStore.h"

struct BitmapFont;
class C3DModel;
class TModelBody;
class TModelObject;
class wxConfigBase;
class wxDataViewTreeCtrl;
class wxGauge;
class wxStructure;

class shapeC3D : public shape3D {
 public:
  shapeC3D();
  // Deletes the snapshot files of the trial and of its model, then everything the object owns.
  ~shapeC3D() override;

  // 1 to markerCount: that marker's name; 100000 and above: the body-model part's name when
  // the model has one; otherwise the object's name.
  wxString GetName(int id = 0) override;
  wxString GetTypeName() override;  // "c3d"
  // The centre of the markers drawn in the last pass, not the object's translation.
  const TVector3D& GetPosition() override;
  // The orientation, then the follow point and every marker's position at the current frame.
  void UpdatePosition() override;
  // The base's, and the trial's own range follows.
  void SetFirstFrame(int frame) override;
  void SetLastFrame(int frame) override;
  void Draw() override;  // nothing: the trial draws from its Render
  // Setting it is how an editor says it changed the trial: the kept marker paths go too.
  void SetModified(bool modified) override;
  void SetWireframe(bool on) override;
  // Undo: the whole trial as a C3D file; reading one back keeps the trial's own path.
  bool RestoreState(const wxString& file) override;
  bool SaveState(const wxString& file) override;
  bool PushUndo(const wxString& label) override;
  bool Undo() override;
  void ClearUndo() override;
  // Deletes the model, the records, the trial and the structure; the plate records, the follow
  // state, verticalAxis and the show flags stay.
  void Clear() override;

  // Reads the trial from file and adopts it; false (the object cleared) when it holds no points.
  bool Load(const wxString& file) override;
  // Reads an analog-only file into a one-point trial whose frames are the analog samples.
  bool Import(const wxString& file) override;
  // Writes the display settings (when their path is known), then the trial over its own file
  // in its own format; modified is cleared only when the trial was written.
  bool Save() override;
  // Writes the trial to file as C3D; on success the object follows the new file (name, path,
  // type C3D, settings file beside it) and is no longer modified.
  bool SaveAs(const wxString& file) override;
  // The file name; with a name, the object name and the trial's path follow.
  void SetFileName(const wxString& file) override;

  // The display-settings file: groups "Display_Marker" (the marker records) and "Display_List"
  // (the stick structure's links).
  virtual void SaveDisplaySettings();
  // False, with "Unable to save <file>: <reason>" logged as an error, when the file could not
  // be written; the file then holds what it held before.
  virtual bool SaveDisplaySettingsTo(const wxString& file);
  virtual void WriteDisplaySettings(wxConfigBase* config);
  virtual void LoadDisplaySettingsFrom(const wxString& file);
  // Replaces the stick structure by the one of the "Display_List" group (none when it holds no
  // link) and updates the marker records from "Display_Marker".
  virtual void ReadDisplaySettings(wxConfigBase* config);

  virtual int GetVerticalAxis();  // 0 X, 1 Y, 2 Z
  // Counts, rate and frame range again from the trial; with full also the marker records, the
  // stick structure and the display settings. Outside the object's own loading the display
  // settings of the moment survive through a temporary settings file.
  virtual void Rebuild(bool full);
  // Replaces the stick structure by the one of a skeleton (".vsk") or marker-set (".mkr")
  // file. False, nothing changed, when the file does not exist or the trial has no marker;
  // true otherwise, a failed read included (the trial is then left without structure).
  virtual bool ResetStructure(const wxString& file);
  // Adopts the trial held in data; file gives only the object name.
  virtual void LoadDataFile(const wxString& file);
  // Runs the model the trial names, or the default one (run by a full rebuild when models load
  // automatically); warns "Error running default model!" when that fails.
  virtual void check_model();

  // ---- Drawing, picking and editing the markers (ShapeC3DDrawing.cpp, ShapeC3DForces.cpp,
  // ShapeC3DSelection.cpp) -------------------------------------------------------------------
  //
  // Pick names: marker m is named id + m + 1, so with the trial as the view's main object (id 0)
  // the names are the marker ids 1 to markerCount; its move handles push the base's names 2 to 4
  // above it, and the body model names its parts 100000 + part. The object's own name is not
  // used.

  // Model, markers and structure under the object's orientation; in GL_RENDER also the
  // trajectories and the force plates, without it.
  void Render(GLenum mode, int activeHandle) override;
  // Every visible marker, the box of the drawn markers, then the stick structure.
  virtual void DrawMarkers(GLenum mode, int activeHandle);
  // One marker at the current frame; linked: the structure draws its sphere in GL_RENDER. A
  // negative marker is a black dot at the origin (GL_RENDER only).
  virtual void DrawMarker(int marker, GLenum mode, bool linked, int activeHandle);
  // The marker's name (" [n]" after it with withNumber) at (x, y, z) in the current colour.
  virtual void DrawMarkerName(double x, double y, double z, int marker, bool withNumber);
  // The marker's 1-based number at (x, y, z) in the marker's colour.
  virtual void DrawMarkerNumber(double x, double y, double z, int marker);
  // False for computed points; otherwise the record's visible flag and the structure's
  // showStructureMarkers for its markers, showOtherMarkers for the rest.
  virtual bool IsMarkerVisible(int marker);
  // The paths of the markers whose trajectory is on, around the current frame.
  virtual void DrawTrajectories();
  // One marker's path over frames first to last, broken at missing samples.
  virtual void DrawTrajectory(int marker, int first, int last);
  // The still part: the trajectories over the whole range whatever the frame (before and
  // after negative), each path's marker, frames, colour, width, shift and vertices.
  void DigestStill(std::string& key) override;
  void DrawStill() override;
  // The whole-range paths of the selected markers and model parts.
  virtual void DrawAllTrajectories();
  // The samples may have changed: the kept marker and force paths are made again at the next
  // paint. Called by SetModified(true), rebuilds, restored states and clearing, and by whoever
  // changes samples without them.
  void ForgetPaths();
  // Plates, their numbers and the force vectors at the current frame.
  virtual void DrawForces(GLenum mode);
  virtual void DrawForcePlates(GLenum mode);
  // A filled quadrilateral through four corners (x, y, z each) and its four edges.
  virtual void DrawPlateOutline(const float corners[12]);
  virtual void DrawPlateNumbers();
  virtual void DrawForceVectors();
  // The force vectors of one plate at every frame of the range and the curve through their tips.
  virtual void DrawForcePath(int plate, GLenum mode);
  // Records the plate outlines and force paths into plateList (with compile) after deleting
  // the old list.
  virtual void BuildForcePlateList(bool compile);

  // Marker ids 1 to markerCount (a negative id: every marker), 100000 + part for the model.
  int IsSelected(int id) override;
  bool IsHighlighted(int id) override;
  void Select(int order, int id, bool editable) override;
  void Highlight(bool on, int id) override;
  int GetSelectionCount() override;  // markers only
  // Marker indices in selection order (-1 where an order is skipped), then 100000 + model part.
  void GetSelection(wxArrayInt& selection) override;
  int GetMaxSelectionOrder() override;
  int MapPickId(int id) override;
  // Moves the editable markers along the handle's axis by the length of the drag, and passes
  // the drag to the body model.
  void DragSelection(double dx, double dy, int handle) override;
  // Mean position (metres) of the selected markers present at the current frame; without any,
  // the model's selection centre. False (out 0, 0, 0) when there is nothing to average.
  virtual bool GetSelectionCentroid(float out[3]);
  // Indices and orders of the selected markers in index order (and the file name for each);
  // clear empties the arrays first. Returns the number appended.
  virtual int GetSelectedMarkers(wxArrayInt& markers, wxArrayInt& orders, bool clear,
                                 wxArrayString* files);
  // Adds delta (trial units) to coordinate axis of the marker at every frame of the range
  // where its sample is present.
  virtual void OffsetMarker(int marker, double delta, int axis);
  // False for a marker outside the trial or a missing sample.
  virtual bool IsMarkerValid(int marker, int frame);
  // The markers (0-based) as one chain (link) or lone points, in a new structure when there is
  // none.
  virtual void AppendLinks(const wxArrayInt& markers, bool link);

  // ---- Events, the model tree, the body model, follow mode and movie links -----------------
  // (ShapeC3DEvents.cpp, ShapeC3DTree.cpp, ShapeC3DModel.cpp, ShapeC3DMovies.cpp)
  //
  // Events: the trial's simple (header) events and its extended events. Context and icon
  // out-values, when given, first receive context 2 and icon 0; an extended event then gives
  // the index of its context label (-1 when the trial has no such label) and its icon id.
  // GetEventNames and GetEventName answer with one result object each, shared by every trial
  // object and refilled at every call: copy what you keep (GUI thread only).

  // Every event's name in frame order (equal frames in list order, simple events first); two
  // events at one frame both appear under the first one's name. frames receives the frames.
  virtual const wxArrayString& GetEventNames(wxArrayInt* frames = nullptr);
  // Frame of the event called name (case ignored), extended events first; -1 when none.
  virtual int GetEventFrame(const wxString& name, int* context = nullptr, int* icon = nullptr);
  // Frame of event index: simple events 0 .. n - 1, then extended events; -1 outside.
  virtual int GetEventAt(int index, int* context = nullptr, int* icon = nullptr);
  // Position, within its own list, of the first event at frame (simple events first); -1.
  virtual int FindEventAtFrame(int frame, int* context = nullptr, int* icon = nullptr);
  // Name of the first event at frame, or an empty text.
  virtual const wxString& GetEventName(int frame, int* context = nullptr, int* icon = nullptr);
  // Whether an extended event is called name (case ignored); its frame and list position.
  virtual bool FindExtendedEvent(const wxString& name, int* frame, int* index);
  // Replaces the event called name (none: adds) by the extended event newName at frame. A
  // frame outside the trial changes no event; the trial is marked modified in every case, and
  // a failure prints "Error seting new events : ..." on the standard output. With oldFrame 0 or
  // more only the event of that name at oldFrame is replaced: gait trials repeat names.
  virtual bool SetEvent(const wxString& name, const wxString& newName, int frame, int context,
                        int icon, int oldFrame = -1);
  // Refills the model tree with the model's segments, centre of mass and joints (payloads
  // My3DItemData 100 and 101); false, the tree emptied, without a model, and without a tree.
  virtual bool FillTree(wxDataViewTreeCtrl* tree);
  // Appends the trial's event-context labels.
  virtual void GetLabelList(wxArrayString* out);
  // Appends "Icon #1" .. "Icon #n", one per icon id of the trial's event contexts.
  virtual void GetEventIcons(wxArrayString* out);

  // Movie links: the existing videos of the trial's links, found beside the data file (the
  // name as stored, else data.name.avi; case ignored). One shared result list.
  virtual const wxArrayString& GetMovieFiles();
  // The link whose video GetMovieFiles lists as movieFile (compared exactly), or -1. Links whose
  // video is missing are not listed, so a list position is not a link index.
  virtual int GetMovieLink(const wxString& movieFile);
  // Copies the video source unchanged to target (the trial's folder) so that a link can name
  // it; format is the encoding asked for and does not change the copy. False, with nothing
  // written, when target exists already or the copy fails.
  virtual bool ImportMovie(const wxString& source, const wxString& target, int format);
  // Delay of link index in seconds; 0 outside the links.
  virtual float GetMovieOffset(int index);
  // Stores the delay and marks the links for the next C3D save; false outside the links.
  virtual bool SetMovieOffset(int index, float seconds);

  // The body model: owned; the stick structure's links are drawn as lines while it exists.
  virtual TModelBody* GetModelItem(int index);  // a segment's record, or null
  virtual C3DModel* GetModel();
  virtual void DeleteModel();
  // An empty model in the trial's units, ready for loading (the file is not read here).
  virtual bool CreateModel(const wxString& modelFile);
  // Builds the model from modelFile (empty: the file the trial names, or none). A build that
  // fails or gives no segment leaves the trial without model; the build's result is returned.
  virtual bool RunModelFile(const wxString& modelFile);
  // Builds a model from modelFile beside the one the trial has; only a build that succeeds with
  // at least one segment replaces it (its undo snapshots and chain state carried over). False,
  // the trial's model untouched, otherwise.
  virtual bool ReplaceModel(const wxString& modelFile);

  // Follow mode: a marker (0-based) or a model part (100000 + index), or -1.
  virtual int GetFollowMarker();
  virtual bool IsFollowFrozen();
  // Markers of the trial and model parts are accepted; anything else stops following.
  virtual void SetFollowMarker(int target, bool freeze);
  virtual TVector3D* GetFollowPoint();

  // A marker's (0-based) or a model part's (100000 + index) name; empty for others.
  virtual wxString GetMarkerName(int id);
  // Mean distance in metres over the frame range, frames missing either marker skipped; 0 when
  // no frame has both.
  virtual double GetMeanDistance(int a, int b);
  // Frames cut before the kept range (what the videos skip), and the kept range's length.
  virtual int GetCutOffset();
  virtual int GetCutLength();
  // Distance in metres at frame; 0 when either marker is missing there.
  virtual double GetDistanceAt(int a, int b, int frame);
  // Keeps frames first .. last of the trial (events follow); with videos the cut is recorded
  // for them (cutOffset grows by first + 1, as the video side reads it). A range the trial
  // cannot keep changes nothing.
  void CutFrames(int first, int last);

  // ---- Data (the property pages edit the display records and flags directly) ---------------

  TDataFile* data = nullptr;  // owned
  // The reader's own words on the last Load or Import: why it failed, or what a partial read
  // left out (a cut file); empty after a clean read.
  wxString loadMessage;
  int markerCount = 0;
  double unitScale = 1000.0;  // trial length units per metre
  float invalidValue = 0;     // a sample whose three coordinates all equal it is missing
  int plateCount = 0;
  GLuint plateList = 0;     // force-plate display list; 0: none
  SphereLists sphereLists;  // the marker spheres, in the view's context
  // The spheres of the unselected markers outside the structure, gathered while DrawMarkers
  // paints (smallSpheres points at markerBatch then) and drawn after them, but those hidden
  // behind nearer ones; kept between paints for its arrays' room.
  SphereBatch markerBatch;
  SphereBatch* smallSpheres = nullptr;
  // What a picking pass can hit, read while DrawMarkers picks (pickCull points at it then).
  PickVolume pickVolume;
  const PickVolume* pickCull = nullptr;
  // The marker paths as DrawTrajectory sends them and the plates' force paths, the
  // whole-range ones kept between paints (see ForgetPaths).
  PathStore paths;
  ForcePathStore forcePaths;
  bool showStructureMarkers = true;
  bool showLinks = true;
  bool showOtherMarkers = false;  // markers outside the stick structure are drawn
  ForcePlateDisplay plates[TC3DData::kMaxPlates];
  MarkerDisplay* markers = nullptr;  // markerCount records in point order, owned
  float dataBounds[6] = {};          // metres: x min, x max, y min, y max, z min, z max
  double drawnBoundsMax[3] = {};
  double drawnBoundsMin[3] = {};
  TVector3D centre;
  bool drawnBoundsReset = false;
  wxStructure* structure = nullptr;  // owned
  wxString displaySettingsPath;
  int verticalAxis = 2;
  bool loading = false;             // the object itself loads: no temporary settings file
  C3DModel* model = nullptr;        // owned
  BitmapFont* plateFont = nullptr;  // owned
  int vrmlIndent = 0;
  TVector3D followPoint;  // metres
  int followMarker = -1;  // marker (0-based), 100000 + model part, or -1
  bool followFrozen = false;
  // The last push found a model (and saved it with the trial, or lost the whole step): the
  // next full rebuild keeps the model.
  bool modelUndoPushed = false;
  int cutOffset = 0;
  int cutLength = 0;

  // ---- VRML97 scene export (ShapeC3DVrml.cpp) ----------------------------------------------
  // The animated scene as the body of a VRML97 file: plates, markers with their position
  // interpolators, stick-segment pieces with orientation and position interpolators, the
  // model's segment and joint objects, then the clock and the ROUTE statements. step / rate,
  // at least 1, is the spacing of the animation keys in frames. Numbers are written in the
  // classic locale; every line ends with a flush. Nothing is written for a hidden object, one
  // without a trial or a failed stream; always true. The current frame and the marker
  // positions are restored. progress may be null; the GUI processes its events meanwhile
  // (wxSafeYield), so the caller keeps the object and the stream alive and unchanged.
  virtual bool WriteVrml(std::ostream& out, double step, wxGauge* progress);

  // One piece of a stick segment: the link from marker a to marker b (0-based), its mean
  // length in metres over the frame range and its segment's colour (0 to 255).
  struct VrmlPiece {
    int segment;
    int a, b;
    double length;
    int colour[3];
  };
  // The frames the animation keys take: first, first + step, ... up to the last frame.
  struct VrmlKeys {
    int first, last, step;
  };
  // Where the values of an interpolator come from.
  struct VrmlSource {
    enum Kind { kMarker, kPiece, kSegmentObject, kJointObject } kind;
    int index;               // marker or model object
    const VrmlPiece* piece;  // for kPiece
  };

  void WriteVrmlPlates(std::ostream& out);
  void WriteVrmlMarkers(std::ostream& out, const VrmlKeys& keys,
                        const std::vector<VrmlPiece>& pieces, wxGauge* progress);
  void WriteVrmlObjects(std::ostream& out, const VrmlKeys& keys, wxGauge* progress);
  void WriteVrmlJoints(std::ostream& out, const VrmlKeys& keys, wxGauge* progress);
  void WriteVrmlAnimation(std::ostream& out, const std::vector<VrmlPiece>& pieces);
  void WriteVrmlPositionInterpolator(std::ostream& out, const char* prefix, int index,
                                     const VrmlKeys& keys, const VrmlSource& source);
  void WriteVrmlOrientationInterpolator(std::ostream& out, const char* prefix, int index,
                                        const VrmlKeys& keys, const VrmlSource& source);
  void WriteVrmlKeys(std::ostream& out, const VrmlKeys& keys);
  // Marker and model-object values; each key sets the current frame, restored afterwards.
  void WriteVrmlPositionKeys(std::ostream& out, const VrmlKeys& keys, const VrmlSource& source,
                             bool translation);
  void WriteVrmlRotationKeys(std::ostream& out, const VrmlKeys& keys, const VrmlPiece& piece,
                             bool translation);

 protected:
  // The pieces of the shown segments of the stick structure with at least two points, in
  // order: each pair of consecutive points whose mean distance is above 0.
  std::vector<VrmlPiece> VrmlSegmentPieces();
  // A position (translation) or orientation interpolator of the node prefix_index.
  void WriteVrmlInterpolator(std::ostream& out, bool translation, const char* prefix, int index,
                             const VrmlKeys& keys, const VrmlSource& source);
  // The "keyValue" block: value(frame) writes the value of each key frame (false: nothing for
  // that key) with the current frame set to it; the frame and the positions restored after.
  void WriteVrmlKeyValues(std::ostream& out, const VrmlKeys& keys,
                          const std::function<bool(int)>& value);
  // The group of model segment objects (joints false) or joint objects.
  void WriteVrmlModelGroup(std::ostream& out, const VrmlKeys& keys, wxGauge* progress, bool joints);
  // The model's segment or joint object i when it exists and is shown, else null.
  TModelObject* VrmlModelObject(bool joints, int index);
  // The position update of one key reduced to what the key reads: the follow point, then
  // markers a and b (-1: none) at the current frame. The text is the same as after a full
  // update, which makes the export linear in the number of markers.
  void UpdateKeyPositions(int a, int b);
  // The follow point at the current frame, and whether a point is followed.
  bool UpdateFollowPoint();
  // The position of marker m at the current frame (and its structure point), relative to the
  // follow point when frozen and followed.
  void UpdateMarkerPosition(int m, bool followed);
  // The coordinates of marker m at the current frame divided by unitScale; false, with out
  // all invalidValue, when the sample is missing.
  bool ReadMarker(int m, double out[3]);
  // The plate's record filled from the trial as the drawing fills it (centre and sizes in
  // metres, thickness 0.025); false when the trial gives no size or centre for it.
  bool FillPlateGeometry(int plate);
  // ---- end of the VRML97 scene export ---------------------------------------------------

 protected:
  // Frame count, rate, period, duration, invalid value and counts from the trial.
  void TakeTrialCounts();
  // Length units of the trial's points per metre.
  double TrialUnitScale();
  // New marker records with the reset values, named after the point labels.
  void ResetMarkerRecords();
  // Marker records after a rebuild that kept them: as many as markerCount, the kept ones
  // unchanged.
  void FitMarkerRecords();
  // Marker colours and sizes from the stick structure; without a structure definition the
  // structure goes and every marker is shown, cyan.
  void StyleMarkersFromStructure();
  // The settings file beside the data file; empty when the trial has no path.
  wxString SettingsPathOfTrial();
  void DeleteStructure();
  // "Unable to load analog data : " and the file, at error level; the object is cleared.
  void LogImportError(const wxString& file);

 private:
  // The existing video of link index (within the links), empty when there is none.
  wxString FindLinkedMovie(int index) const;
  // The body model's side of the trial (ShapeC3DModelLink.cpp); each does nothing, or answers
  // empty, without a model.
  void DestroyModel();
  void ModelClearUndo();
  // Whether a model exists and kept a snapshot; when it could not, reason says why.
  bool ModelSaveUndo(const wxString& label, wxString& reason);
  void ModelUndo();
  void ModelSetWireframe(bool on);
  wxString ModelObjectName(int index);
  bool ModelObjectPosition(int id, TVector3D& out);

  int markerRecordCount = 0;  // length of the markers array

  // Events, model and follow helpers (ShapeC3DEvents.cpp, ShapeC3DModel.cpp).
  // Context and icon of an extended event, when the pointers are given.
  void ExtendedEventContext(const TLabelItem* item, int* context, int* icon);
  // modelLinks on every link of the stick structure.
  void SetModelLinks(bool on);
  // x, y, z of marker at frame as stored (x, 0, z for planar trials); false when missing.
  bool MarkerSample(int marker, int frame, double out[3]);

  // What DrawTrajectory sends for one path; Trajectory gives false when it sends nothing.
  struct TrajectoryCall {
    PathSource source;
    double shift[3];
    bool shifted;
    bool whole;  // the whole range, kept between paints
    float colour[3];
    float width;
  };
  bool Trajectory(int marker, int first, int last, TrajectoryCall* call);
  // Calls each(marker, first, last) for the paths DrawTrajectories draws, in its order: all
  // of them, or only those of the still part or only the others.
  enum class Paths { kAll, kStill, kMoving };
  bool HasStillPart();
  void ForEachTrajectory(Paths which, const std::function<void(int, int, int)>& each);
};
