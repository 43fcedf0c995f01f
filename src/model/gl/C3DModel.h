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

class C3DModel : public TKelvraModel {
 public:
  C3DModel();
  // Deletes the working copy and every object; the snapshot files are left (see ClearUndo).
  ~C3DModel();

  // Deletes the objects and clears Modified, then the base reset.
  void Reset(bool resetBodies) override;
  // The base's, then the objects.
  void FreeAll() override;
  virtual bool IsModified() { return Modified; }
  virtual int GetUndoCount() { return static_cast<int>(UndoList.GetCount()); }
  // Deletes every snapshot file and empties the list.
  virtual void ClearUndo();
  // Label of the newest snapshot; empty when there is none.
  virtual wxString GetUndoLabel();

  wxString GetFileName() const { return FileName; }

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

 protected:
  void DeleteObjects();
  // The id with the picking offset taken off.
  static int Unpicked(int id) { return id >= kModelPickBase ? id - kModelPickBase : id; }
  bool ComSelectable() const { return ComApplied; }
  // The CoM object's look of a new or rebuilt model.
  void SetComLook();
};
