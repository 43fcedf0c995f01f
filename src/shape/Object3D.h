// The drawable object of the 3D scene: a name and pick id, a placement reduced to a world
// position and orientation, a colour and size, flags, a time range with a current frame, and
// the drawing of nine built-in primitive kinds. Mesh shapes and the trial object derive from it;
// the 3D view talks to them only through these virtual operations.
//
// Pick names: in GL_SELECT mode Render replaces the top of the name stack with id + 1 and pushes
// id + 1 again; the handles of a selected, editable object push 2 to 7 (move X, Y, Z, rotate X,
// Y, Z). Every GL call needs the context of the view that shows the object current.
#pragma once

#include <GL/gl.h>
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <string>

#include "C3DFile/geometry/Matrix4.h"
#include "C3DFile/geometry/Quaternion.h"
#include "C3DFile/geometry/Vector3D.h"
#include "shape/UndoRef.h"

// Built-in kinds of scene object.
enum {
  kObjectNothing = 0,
  kObjectCube,
  kObjectBox,
  kObjectSphere,
  kObjectCylinder,
  kObjectCone,
  kObjectEllipsoid,
  kObjectTorus,
  kObjectPyramid,
  kObjectTeapot,
  kObjectShape,  // file-backed shape; subclasses draw
  kObjectTrial,  // trial object; the subclass draws
};

class object3D {
 public:
  object3D();
  virtual ~object3D();
  object3D(const object3D&) = delete;
  object3D& operator=(const object3D&) = delete;

  // Translation, rotation, colour, size and label back to their defaults; offset and
  // setRotation stay.
  virtual void Reset();
  virtual wxString GetName(int id = 0);
  virtual void SetName(const wxString& name);
  virtual int GetId();
  virtual void SetId(int id);
  // Draws (GL_RENDER) or names (GL_SELECT) the object; activeHandle (0 to 5, or -1) is the
  // handle shown highlighted.
  virtual void Render(GLenum mode, int activeHandle);
  // The still part of the drawing: what stays the same whatever the current frame (a trial's
  // whole-range trajectories). A view that keeps it between frames sets stillApart, draws it
  // with DrawStill after its decorations and before any object's Render, which then leaves it
  // out; Render leaves in stillState the GL state it would have drawn it under
  // (KeptLayer::AppendDrawingState), empty without a still part, and the current normal in
  // stillNormal, so that the view can tell whether drawing it apart changed its pixels. DigestStill appends to key what DrawStill
  // sends: nothing when it sends nothing.
  virtual void DigestStill(std::string& /*key*/) {}
  virtual void DrawStill() {}
  bool stillApart = false;
  std::string stillState;
  GLfloat stillNormal[3] = {0, 0, 1};  // the current normal of stillState
  virtual void DrawBoundingBox(bool stippled);
  virtual void DrawHandles(GLenum mode, int activeHandle);
  virtual wxString GetTypeName();
  virtual const TQuaternion& GetOrientation();
  virtual const TVector3D& GetPosition();
  // Turns rotation about axis 0, 1 or 2 by angle (radians); other axes change nothing.
  virtual void Rotate(int axis, double angle);
  virtual void Translate(double dx, double dy, double dz);
  virtual void SetOffset(double x, double y, double z);
  // setRotation from the X-Y-Z angles (radians).
  virtual void SetRotation(double a, double b, double c);
  virtual TMatrix4* GetRotationMatrix();
  virtual void UpdatePosition();
  virtual int GetFrameCount();
  virtual double GetDuration();
  virtual double GetFramePeriod();
  virtual bool IsReserved();  // false in every scene class
  virtual double GetRate();
  // Snaps time (seconds) to a frame: times past either end wrap to the other end; time becomes
  // the time of that frame. True.
  virtual bool SetTime(double& time);
  virtual void SetFirstFrame(int frame);
  virtual void SetLastFrame(int frame);
  virtual int GetFirstFrame();
  virtual int GetLastFrame();
  virtual int GetCurrentFrame();
  virtual int IsSelected(int id = 0);
  virtual bool IsHighlighted(int id = 0);
  virtual void Select(int order, int id, bool editable);
  virtual void Highlight(bool on, int id = 0);
  virtual int GetSelectionCount();
  virtual void GetSelection(wxArrayInt& selection);
  virtual int GetMaxSelectionOrder();
  // The body: the built-in primitive of kind; subclasses draw their meshes here.
  virtual void Draw();
  virtual bool IsVisible();
  virtual void SetVisible(bool visible);
  virtual bool IsModified();
  virtual void SetModified(bool modified);
  virtual int MapPickId(int id);
  virtual void Normalize();
  virtual void SetColour(const float rgba[4]);
  virtual const float* GetColour();
  virtual bool GetUseColour();
  virtual void SetUseColour(bool use);
  virtual bool GetWireframe();
  virtual void SetWireframe(bool on);
  virtual bool IsEditable();
  virtual void SetEditable(bool editable);
  virtual void DragSelection(double dx, double dy, int handle);
  virtual void ReservedHook();  // nothing in every scene class
  // Undo: SaveState writes the object's state to file, RestoreState reads it back; both fail
  // here. PushUndo snapshots into a new "vd" file of the program's temporary folder
  // (platform/TempFolder.h); Undo restores and drops the newest snapshot (its file too), the
  // frame fields coming back from its record; the record also keeps the modified mark of the
  // moment, which Undo leaves to the caller. A snapshot that cannot be written (a full disk, a
  // file-size limit) is said at warning level with its reason, since the command goes on and
  // its change then cannot be undone.
  // The destructor leaves the files: owners call ClearUndo first.
  virtual bool RestoreState(const wxString& file);
  virtual bool SaveState(const wxString& file);
  virtual bool PushUndo(const wxString& label);
  virtual bool Undo();
  virtual int GetUndoCount();
  virtual void ClearUndo();
  virtual wxString GetUndoLabel();
  // The modified mark kept with the newest snapshot (false without one).
  virtual bool GetUndoModified();
  // Back to the state after construction (subclasses extend it); keeps wireframe, useColour,
  // modified and the undo list.
  virtual void Clear();
  virtual void UpdateTransform();
  // The name at (x, y, z) with the current bitmap font, in the object colour.
  virtual void DrawLabel(double x, double y, double z);
  virtual void SetLighting(bool on);

  // Set directly by the code that builds objects (no operation of the view changes them).
  int kind;
  float size[3];
  GLuint texture;
  bool showLabel;
  bool rotationHandles;

 protected:
  // Says at warning level that the change labelled label goes on without its undo step, and why.
  static void SayUndoStepLost(const wxString& label, const wxString& reason);
  // Drops the newest snapshot and its file, if any.
  void DropNewestUndo();

  wxString name;
  TVector3D translation;
  TMatrix4 rotation;
  TVector3D offset;
  TMatrix4 setRotation;
  TVector3D position;
  TQuaternion orientation;
  float colour[4];
  int id;
  bool wireframe;
  unsigned char selected;
  bool highlighted;
  bool visible;
  bool editable;
  double currentTime;
  int currentFrame;
  int firstFrame;
  int lastFrame;
  double duration;
  double lastTime;
  double firstTime;
  double period;
  int frameCount;
  double rate;
  bool useColour;
  bool modified;
  ArrayOfUndoRef undo;  // oldest first
  // Why the last SaveState failed, as the reason alone ("File too large"): a subclass that keeps
  // undo sets it, and PushUndo says so when a change cannot be kept for undo. Empty for an
  // object without undo, which has nothing to say.
  wxString undoError;
};
