// The drawable object of one part of a body model in the 3D view: a segment, a joint or the
// whole-body centre of mass. A primitive solid (sphere, cylinder, box, bone) or a mesh from a
// shape file, with colour, opacity, sizes, extra offsets and rotations, and arrows for the force,
// moment, velocity and acceleration of the current frame.
//
// The body (DrawBody) is compiled into a display list whenever its look changes; each frame only
// the pose, the arrows and, when selected, the manipulator are drawn. Every operation that
// makes, deletes or calls a list or draws needs the GL context of the view current; without one
// glGenLists answers 0, which counts as no list, and the body is then drawn directly.
//
// The VRML writers (ModelObjectVrml.cpp) write the object as a VRML97 node for the scene export.
#pragma once

#include <GL/gl.h>
#include <wx/string.h>

#include <ostream>

class shapeVP;

// Shape kinds of TModelObject::Type.
enum TModelObjectType {
  kModelSphere = 0,
  kModelCylinder = 1,
  kModelBox = 2,
  kModelBone = 3,
  kModelShapeFile = 4,
};

// Picking name of a model object: this base plus its link index.
constexpr int kModelPickBase = 100000;

// Display of the arrows, shared by every model object and changed by the body-model editor: an
// arrow shows its vector divided by the divider (600 N of force make an arrow 1 unit long).
extern double Force_div;             // 600
extern double Torque_div;            // 100
extern double Velocity_div;          // 1
extern double Acceleration_div;      // 10
extern float force_color[3];         // red
extern float torque_color[3];        // yellow
extern float velocity_color[3];      // magenta
extern float acceleration_color[3];  // cyan

class TModelObject {
 public:
  // Grey bone of sizes 0.01, link -1, no name, its list built.
  TModelObject();
  ~TModelObject();
  TModelObject(const TModelObject&) = delete;
  TModelObject& operator=(const TModelObject&) = delete;

  // Every field to its initial value (the shape, if any, deleted), then Set.
  void Create(int link, const wxString& name, float red, float green, float blue, float sizeX,
              float sizeY, float sizeZ, int type);
  // Resets look and pose to these values and rebuilds the list; keeps Shape, ShapeNumber, Axis
  // and Editing.
  void Set(int link, const wxString& name, float red, float green, float blue, float sizeX,
           float sizeY, float sizeZ, int type);
  // After any change of type, sizes, colour, offsets, rotations, CG ratio, wireframe or shape.
  void Rebuild();
  void RebuildLists();
  // Deletes the body's list and the texture.
  void FreeLists();
  // The body in the object's own frame: length along +Z, centred on the origin.
  void DrawBody();
  // The object at its pose (minus origin when useOrigin and origin is given), with its arrows
  // and, when selected, the manipulator. In GL_SELECT mode under the name 100000 + Link.
  // Nothing when hidden or when all three coordinates of Position equal Invalid.
  void Draw(GLenum mode, int activeHandle, const double* origin, bool useOrigin);
  void SetPosition(double x, double y, double z);
  void SetRotation(double angleDegrees, double axisX, double axisY, double axisZ);
  // A mouse drag (dx, dy) added to the offset (modes 0-2) or extra rotation (3-5) of X, Y, Z:
  // by its length, negative when dx and dy differ in sign. The caller rebuilds the list.
  void Nudge(double dx, double dy, int mode);
  // Replaces the body by the mesh of a shape file fitted to size (its largest extent); number is
  // the object of a multi-object OBJ file, -1 for all. False when the file is missing (nothing
  // changed), is not a mesh format, or cannot be read ("Unable to load shape " + path on the
  // standard output). The caller rebuilds the list.
  bool LoadShape(const wxString& path, double size, int number);

  // VRML97 node of the object at *indent (four blanks a level; the level is back where it was
  // afterwards). folder is the folder of the VRML file, where a texture is copied as JPEG; with
  // no folder the node carries no texture. Numbers as the stream's default, "." always.
  void WriteVrmlGeometry(std::ostream& out, int index, const char* prefix, int* indent,
                         const wxString& folder = wxString());
  void WriteVrmlSphere(std::ostream& out, int index, const char* prefix, int* indent,
                       const wxString& folder = wxString());
  void WriteVrmlCylinder(std::ostream& out, int index, const char* prefix, int* indent,
                         const wxString& folder = wxString());
  void WriteVrmlBox(std::ostream& out, int index, const char* prefix, int* indent,
                    const wxString& folder = wxString());
  void WriteVrmlBone(std::ostream& out, int index, const char* prefix, int* indent,
                     const wxString& folder = wxString());
  // Nothing at all when there is no shape or it has no vertices or faces.
  void WriteVrmlMesh(std::ostream& out, int index, const char* prefix, int* indent,
                     const wxString& folder = wxString());
  // The head shared by the five: transform, shape, appearance; leaves the geometry line's
  // indentation written.
  void WriteVrml(std::ostream& out, int index, const char* prefix, int* indent,
                 const wxString& folder = wxString());
  void WriteVrmlTail(std::ostream& out, int* indent);
  // One key value of the animation, without line end: "x y z " (position plus offsets) or
  // "ax ay az angle " (radians; the extra rotations applied about the fixed axes after the pose).
  void WriteVrmlPlacement(std::ostream& out, bool translation);

  double Force[3];
  double Moment[3];
  double VelocityVector[3];
  double AccelerationVector[3];
  double Invalid;
  wxString ObjectName;
  int Selection;  // 0 not selected, else place in the selection order
  bool Show;
  bool CentralForce;
  bool ResultantForce;
  bool TorqueArrow;
  bool DrawCM;
  bool Trajectoire;
  bool Velocity;
  bool Acceleration;
  bool Vectogramme, P_Vectogramme, M_Vectogramme, V_Vectogramme, A_Vectogramme;
  int Link;
  int Type;
  float Colour[4];
  float Shininess;
  float CGRatio;
  float Size[3];   // Z is the length
  GLuint Texture;  // 0: none
  wxString TextureFile;
  float Rot[3];  // degrees
  float Dep[3];
  GLuint BodyList;  // 0: none
  bool Wireframe;
  shapeVP* Shape;  // owned
  int ShapeNumber;
  int Axis;
  bool Editing;
  double Angle;  // degrees
  double RotationAxis[3];
  double Position[3];
  // The VRML node's Transform carries the placement (WriteVrmlPlacement) instead of the
  // identity: for objects that stand still, with no interpolator to place them.
  bool Placement;

 private:
  void InitialValues();
};
