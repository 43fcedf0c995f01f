// The camera of a 3D canvas: eye, centre, up vector and lens (vertical field of view in degrees),
// a perspective or orthographic projection, and two navigation modes. In orbital mode (the
// default) rotations move the eye on a sphere and the scene is never turned; in free mode eye and
// centre stay and a rotation is multiplied onto the model-view matrix after the look-at.
//
// The camera issues its own GL matrix calls: every operation that "loads the projection" does so
// at once on the GL context current at that moment, so the canvas makes its context current
// before it drives the camera. Reset and the getters make no GL call. Angles of the rotation
// operations are radians; only the lens is in degrees.
#pragma once

#include <wx/string.h>

#include <iosfwd>

#include "C3DFile/geometry/Matrix4.h"
#include "C3DFile/geometry/Vector3D.h"

class wxConfigBase;
class wxDataInputStream;
class wxDataOutputStream;
class wxTextInputStream;
class wxTextOutputStream;

// Settings shared by every camera of the process; the shell loads and saves them under
// "camera/camera_zoom_factor", "camera/camera_zoom_inc", "camera/camera_move" and
// "camera/camera_default_lens".
struct GLCameraSettings {
  double zoomFactor = 250;      // ZoomIn/ZoomOut change the extents by span / zoomFactor
  double zoomIncrement = 0.05;  // lens factor 1 + zoomIncrement; <= 0 is replaced by 0.05
  double moveFactor = 200;      // divisor of the axis-move and pan steps
  double defaultLens = 45;      // lens after Reset and ResetLens, reference lens of Pan
};
GLCameraSettings& CameraSettings();

class wxGLCamera {
 public:
  wxGLCamera();
  virtual ~wxGLCamera() = default;

  virtual void SetCenter(double x, double y, double z);
  virtual void GetCenter(float* x, float* y, float* z);
  virtual void GetCenterDouble(double* x, double* y, double* z);
  // Centre only; the projection is not loaded.
  virtual void SetCenterPoint(const TVector3D& p);
  virtual void SetEye(double x, double y, double z);
  virtual void GetEye(float* x, float* y, float* z);
  virtual void GetEyeDouble(double* x, double* y, double* z);
  virtual void SetEyePoint(const TVector3D& p);
  // Viewport of w x h pixels; a zero height keeps the aspect and a zero width the pixel scale.
  virtual void SetViewport(int w, int h);
  // With reset false the projection is multiplied onto the current matrix (picking puts its
  // pick matrix there first).
  virtual void SetProjection(bool reset);
  virtual void SetPerspective(bool perspective);
  virtual bool IsPerspective();
  virtual void SetOrbital(bool orbital);
  virtual bool IsOrbital();
  // Loads the model-view matrix: the look-at, then in free mode the rotation.
  virtual void ApplyView();
  virtual void SetExtents(double cmin, double cmax, double znear, double zfar);
  virtual void ExtendExtents(double min, double max);
  // Moves the eye on the sphere around p; the centre stays, so the camera keeps looking at it.
  virtual void OrbitAround(double dAzimuth, double dElevation, double px, double py, double pz);
  virtual void Orbit(double dAzimuth, double dElevation);
  virtual void Rotate(double a, double b);
  virtual void RotateAxis(int axis, double angle);
  virtual void ResetOrientation();
  virtual void ResetLens();
  virtual void ZoomOut();
  virtual void ZoomIn();
  virtual double GetLens();
  // Ignored unless lens > 0.
  virtual void SetLens(double lens);
  virtual void TopView();
  virtual void LeftView();
  virtual void RightView();
  virtual void FrontView();
  virtual void BackView();
  virtual void BottomView();
  // Steps of (cmax - cmin) / move factor along a world axis, the centre too when withCentre.
  virtual void MoveMinusX(bool withCentre);
  virtual void MovePlusX(bool withCentre);
  virtual void MovePlusZ(bool withCentre);
  virtual void MoveMinusZ(bool withCentre);
  virtual void MovePlusY(bool withCentre);
  virtual void MoveMinusY(bool withCentre);
  // Moves the eye by f times the view vector (1 puts it on the centre).
  virtual void Dolly(double f);
  virtual void MoveEye(const TVector3D& d);
  virtual void MoveEyeBy(double dx, double dy, double dz);
  virtual void PlaceEye(double x, double y, double z, bool keepDirection);
  // Moves the eye by step along direction (signed by the last step); the step actually taken is
  // written back into direction. A zero step stops these moves until the next view update.
  virtual void ZoomTowards(TVector3D& direction, double step);
  virtual void PlaceCenter(double x, double y, double z, bool keepEye);
  virtual void Pan(double dx, double dy);
  // Centre only, without the view update.
  virtual void SetTarget(double x, double y, double z);
  virtual void MoveCenter(double dx, double dy, double dz);

  // Persistence: six tab-separated text lines, a data-stream record, configuration keys under
  // prefix + "/Camera". The readers change nothing when the input runs short.
  virtual std::ostream& WriteText(std::ostream& stream);
  virtual void WriteTextStream(wxTextOutputStream& stream);
  virtual void ReadText(std::istream& stream);
  virtual void ReadTextStream(wxTextInputStream& stream);
  virtual bool WriteData(wxDataOutputStream* stream);
  virtual bool ReadData(wxDataInputStream* stream);
  virtual void SaveConfig(wxConfigBase* config, const wxString& prefix);
  virtual void LoadConfig(wxConfigBase* config, const wxString& prefix);

  virtual double GetNegZfar();
  virtual int GetViewMode();
  virtual void SetViewMode(int mode);
  // Every member back to its starting value, without a GL call.
  virtual void Reset();
  // Five VRML97 Viewpoint nodes (the scene is Y-up there); nothing on a failed stream.
  virtual void WriteVrmlViewpoints(std::ostream& stream);
  // "E : ex  ey  ez - C : cx  cy  cz  L : distance".
  virtual wxString GetDescription();
  // The object point of window point (x, y) (y from the top) at depth 0.001; the result of
  // gluUnProject.
  virtual int UnProject(int x, int y, double* ox, double* oy, double* oz);
  // The object x and y of window point (x, y) (y from the bottom) at depth 0.01, truncated; the
  // third argument is not used. ox and oy are left alone when the point cannot be unprojected.
  virtual void UnProjectNear(double x, double y, double ignored, int* ox, int* oy);

 private:
  struct Stored;  // the values the persistence formats carry
  void UpdateView();
  void StandardView(const TVector3D& orbitalEye, int freeAxis, double freeAngle);
  void MoveAxis(int axis, double sign, bool withCentre);
  void ApplyZoomIncrement(bool zoomIn);
  Stored GetStored() const;
  void SetStored(const Stored& s);

  TVector3D eye_;
  TVector3D centre_;
  TVector3D view_;
  TVector3D up_;
  TVector3D previousEye_;
  TVector3D eyeOffset_;
  double lens_ = 45;
  bool orbital_ = true;
  bool perspective_ = true;
  double znear_ = -30;
  double zfar_ = 30;
  double cmin_ = -10;
  double cmax_ = 10;
  double span_ = 20;
  double aspect_ = 1;
  double zoomStep_ = 1;
  double pixelScale_ = 1;
  TMatrix4 rotation_;
  bool showCamera_ = false;
  bool showField_ = false;
  int viewMode_ = 0;
};
