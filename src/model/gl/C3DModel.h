// The body model of one motion trial as the 3D view and the editor see it: the computation of
// TKelvraModel plus one drawable object per segment, per joint and for the whole-body centre of
// mass, placed every frame from the results, with a selection and an id space shared with
// picking; the working copy through which edits are re-run, and undo snapshots.
//
// Object ids, n = SegmentCount: segment i is id i, the centre of mass id n, joint j id n + j; the
// picking name of each is 100000 + id. The centre of mass and joint 0 share id n: while
// ComApplied is set, id n is the centre of mass, otherwise joint 0. Operations that say so also
// accept a picking name (a value of 100000 or more has 100000 taken off first).
//
// Drawing needs the 3D view's GL context current. Everything runs on the GUI thread.
#pragma once

#include <GL/gl.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <memory>
#include <vector>

#include "model/KelvraModel.h"
#include "model/gl/ModelObject.h"
#include "shape/UndoRef.h"

class TDataFile;
class wxFileConfig;

class C3DModel : public TKelvraModel {
 public:
  C3DModel();
  // Deletes the working copy, the snapshot files still listed and every object.
  ~C3DModel();

  // Deletes the objects and clears Modified, then the base reset.
  void Reset(bool resetBodies) override;
  // The base's, then the objects.
  void FreeAll() override;
  // Removes the whole joint model with its objects and closes the chain being built.
  virtual void ClearJoints();
  virtual bool IsModified() { return Modified; }
  // Snapshot of the model in a new "vd" file of the program's temporary folder, labelled for
  // the undo command. Logging is suspended meanwhile; a failure leaves its reason in
  // GetSaveError for the caller to say.
  virtual bool SaveUndo(const char* label);
  // Rebuilds the model from the newest snapshot and drops it (its file too); silent (Quiet),
  // logging suspended. False with nothing to undo or when the snapshot's file is gone. Sets
  // Modified in every case.
  virtual bool Undo(TDataFile* trial);
  virtual int GetUndoCount() { return static_cast<int>(UndoList.GetCount()); }
  // Deletes every snapshot file and empties the list.
  virtual void ClearUndo();
  // Label of the newest snapshot; empty when there is none.
  virtual wxString GetUndoLabel();

  wxString GetFileName() const { return FileName; }
  // Why the last SaveModel or SaveUndo failed, the reason alone ("File too large").
  const wxString& GetSaveError() const { return SaveError; }

  // --- Building and re-running -------------------------------------------------------------

  // The whole model from a body-model file: fileName, or the files the trial's DFN strings name,
  // taken by name (case ignored) from the trial's folder. True with an empty model when no file
  // is named or it is missing; false (logged) when the file does not load or compute.
  bool BuildModel(TDataFile* trial, const wxString& fileName, bool showWarnings);
  // The segment computation over the frames where every segment has its markers.
  bool RunSegmentModel(TDataFile* trial, bool showWarnings);
  // Re-runs the model after an edit through the working copy. True when the model may be drawn
  // (also with no segment, when nothing is done); false when the rebuild failed or the working
  // copy could not be written, and then NeedsRun stays set. storePath writes the model file's
  // name into the trial's DFN strings.
  bool UpdateModel(TDataFile* trial, bool storePath, bool showWarnings);
  // The file name of path, without folder, as the trial's three model strings.
  void StoreModelPath(TDataFile* trial, const wxString& path);

  // --- Body-model files (C3DModelFile.cpp) -------------------------------------------------

  // Writes the whole model to fileName (empty: FileName), replacing the file only once the text
  // is complete; the mesh files of shape objects are copied beside it unless a file of their
  // name is there. False (warning "Unable to create file : ") when it cannot be written.
  bool SaveModel(const wxString& fileName);
  // One object group; folder receives the mesh file (none when empty).
  void WriteObject(wxFileConfig* config, const wxString& group, TModelObject* object,
                   const wxString& folder);
  // Parameters, segments and Hanavan measurements. False when the file is missing or a segment's
  // first marker is not in the trial.
  bool LoadSegmentModel(const wxString& path, TDataFile* trial);
  // The joint model, rebuilt step by step from its groups; false (no joint model, or the joints
  // built before a failed step) when it cannot be.
  bool LoadJointModel(const wxString& path, TDataFile* trial);
  // The look of every object, shape files found in Folder.
  void LoadObjects(const wxString& path);
  void LoadSegmentObject(const wxString& path, int index);
  void LoadJointObject(const wxString& path, int index);
  void ReadObject(const wxString& path, const wxString& group, TModelObject* object, bool isJoint);

  // --- Editing by hand (C3DModelEditing.cpp) -----------------------------------------------
  // Each step returns false and changes nothing when refused: no trial, a full table, a
  // segment or marker outside the model or trial, or a step out of the chain's order.

  // A segment from 1-based markers, its length measured in frame.
  bool AddSegment(int p1, int p2, int p3, TDataFile* trial, int frame);
  // Contact joint on segment at the 0-based marker; opens the chain.
  bool AddFirstJoint(int segment, int marker, TDataFile* trial);
  // Last joint of segment; closes the chain.
  bool AddLastJoint(int segment, int marker, TDataFile* trial);
  bool AddJoint(int distal, int proximal, int marker, TDataFile* trial);
  // Joins existing joints to segment: a new node (with its object) or appended to the node the
  // segment has, 32 joints at most.
  bool AddNode(int segment, const int* joints, int count);
  // Offsets (modes 0-2, the drag in trial units) or rotations (3-5, degrees) of the segment
  // objects being edited.
  void NudgeSegmentObjects(double dx, double dy, int mode);
  // Mass, CG and inertias (and sizes for Hanavan) of a record from a body-segment type.
  void SetSegmentParameters(TModelBody* body, int segmentType);

  // --- Objects -----------------------------------------------------------------------------

  // One object per segment record (blue bone sized from the computed radii and length, its CG
  // ratio from the record) and one per joint (brown sphere 0.05); the CoM object set again.
  void CreateObjects();
  // Copies the object names into the segment records, then re-applies AutoScale.
  void SyncObjectNames(TDataFile* trial);
  // With on, a trial and objects: each segment object takes as length the distance between its
  // two markers in the first frame where both are present and apart.
  void SetAutoScale(bool on, TDataFile* trial);
  // Wireframe of every segment object; joints and the CoM keep theirs.
  void SetWireframe(bool on);

  TModelObject* GetSegmentObject(int index);  // index n: the CoM while ComApplied
  TModelObject* GetJointObject(int index);
  wxString GetObjectName(int id);  // an id, not a picking name
  wxString GetPickedObjectName(int id);
  wxString GetJointName(int index);
  // Number shown to the user: segments 1 .. n, the CoM n + 1, joints from 1; -1 for others.
  int GetObjectNumber(int id);
  bool GetObjectPosition(int id, float out[3]);
  void UpdateSegmentObject(int index, int frame);
  void UpdateJointObject(int index, int frame);

  // --- Selection ---------------------------------------------------------------------------

  void SelectObject(int id, int number, bool edit);
  // A joint index, or a picking name when above 99999.
  void SetJointSelection(int id, int number);
  void ClearSelection();
  bool IsSegmentSelected(int index);
  bool IsJointSelected(int index);
  int CountSelectedSegments();
  int CountSelectedJoints();
  int CountSelectedObjects();
  void GetSelectedSegments(wxArrayInt& indices, wxArrayInt& numbers);
  void GetSelectedJoints(wxArrayInt& indices, wxArrayInt& numbers);
  // Ids in selection order; a place whose object is missing holds -1.
  void GetSelectionOrder(wxArrayInt& ids);
  // Mean position of the selected objects; false (out 0, 0, 0) when none is.
  bool GetSelectionCentre(float out[3]);

  // --- Drawing -----------------------------------------------------------------------------

  // Places and draws every object at frame (mode GL_RENDER or GL_SELECT; activeHandle -1 or the
  // manipulator handle under the mouse); origin, when used, is taken off every position.
  void DrawObjects(int frame, GLenum mode, int activeHandle, const double* origin, bool useOrigin);
  void DrawTrajectories(int first, int last, const double* origin, bool useOrigin);
  // Line strips of the segment's (index n: the CoM's) centre over frames first .. last - 1,
  // broken where all three coordinates equal Invalid.
  void DrawTrajectory(int index, int first, int last, const double* origin, bool useOrigin);

  // --- Fields ------------------------------------------------------------------------------

  wxString FileName;
  std::vector<std::unique_ptr<TModelObject>> SegmentObjects;  // empty: none
  std::vector<std::unique_ptr<TModelObject>> JointObjects;
  wxString Folder;
  wxString WorkFile;
  bool ShowSeg;
  bool ShowJoint;
  bool AutoScale;
  TModelObject ComObject;
  bool NeedsRun;
  bool ChainStarted;
  bool Modified;
  bool Quiet;
  ArrayOfUndoRef UndoList;
  wxString SaveError;

 protected:
  void DeleteObjects();
  // The id with the picking offset taken off.
  static int Unpicked(int id) { return id >= kModelPickBase ? id - kModelPickBase : id; }
  bool ComSelectable() const { return ComApplied; }
  // The CoM object's look of a new or rebuilt model.
  void SetComLook();
  // Objects for records that have none yet, so that appended objects keep their index.
  void FillMissingObjects();
  bool JointStepAllowed(int segment, int marker, TDataFile* trial) const;
  // Fills the next joint record for a chain step and appends its object.
  void AddChainJoint(int distal, int proximal, int marker, int type, TDataFile* trial,
                     int objectType, float objectSize);
  void AppendJointObject(int objectType, float size);
};
