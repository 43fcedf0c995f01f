/*
 * Draws one part of the body model with OpenGL and keeps its look apart from its pose. The look
 * (type, sizes, colour, offsets, extra rotations) is compiled by RebuildLists from DrawBody, so a
 * change to it shows only after a rebuild. Draw applies position and rotation afresh on each call,
 * then adds arrows and the manipulator around the compiled body. Create and Set both reset the
 * fields through InitialValues, Create also dropping the mesh. LoadShape swaps in a mesh but
 * leaves the rebuild to its caller.
 */
#include "model/gl/ModelObject.h"

#include <wx/filename.h>

#include <cmath>
#include <cstdio>

#include "shape/DrawPrimitives.h"
#include "shape/MeshShapeForPath.h"
#include "shape/ShapeOBJ.h"
#include "shape/ShapeVP.h"

// Draw divides by these on each call, outside the display list, so a new value needs no rebuild,
// but it must not be zero. A moment of 50 over 100 gives an arrow 0.5 long.
double Force_div = 600;
double Torque_div = 100;
double Velocity_div = 1;
double Acceleration_div = 10;
float force_color[3] = {1, 0, 0};
float torque_color[3] = {1, 1, 0};
float velocity_color[3] = {1, 0, 1};
float acceleration_color[3] = {0, 1, 1};

TModelObject::TModelObject() : Shape(nullptr) {
  // Create starts by freeing the list, the texture and Shape, so all three must hold "none" before
  // it runs.
  Texture = 0;
  BodyList = 0;
  Create(-1, wxString(), 0.5f, 0.5f, 0.5f, 0.01f, 0.01f, 0.01f, kModelBone);
}

TModelObject::~TModelObject() {
  FreeLists();
  delete Shape;
}

void TModelObject::InitialValues() {
  for (int i = 0; i < 3; ++i) {
    Force[i] = Moment[i] = VelocityVector[i] = AccelerationVector[i] = 0;
    Rot[i] = Dep[i] = 0;
    Position[i] = 0;
    RotationAxis[i] = i == 2 ? 1 : 0;
  }
  // Position was just set to 0 as well, so a reset object counts as having no position and Draw
  // skips it until SetPosition gives it one.
  Invalid = 0.0;
  Selection = 0;
  Show = true;
  Placement = false;
  CentralForce = ResultantForce = TorqueArrow = DrawCM = Trajectoire = false;
  Velocity = Acceleration = false;
  Vectogramme = P_Vectogramme = M_Vectogramme = V_Vectogramme = A_Vectogramme = false;
  Shininess = 64;
  CGRatio = 0.5f;
  Colour[3] = 1;
  TextureFile.clear();
  Wireframe = false;
  ShapeNumber = -1;
  Axis = 2;
  Editing = false;
  Angle = 0;
}

void TModelObject::Create(int link, const wxString& name, float red, float green, float blue,
                          float sizeX, float sizeY, float sizeZ, int type) {
  FreeLists();
  delete Shape;
  Shape = nullptr;
  InitialValues();
  Set(link, name, red, green, blue, sizeX, sizeY, sizeZ, type);
}

void TModelObject::Set(int link, const wxString& name, float red, float green, float blue,
                       float sizeX, float sizeY, float sizeZ, int type) {
  // The old list and texture go first: their names would be lost once reset.
  FreeLists();
  shapeVP* const keptShape = Shape;
  // InitialValues would turn these into -1, 2 and false. Selection is not carried over, so Set
  // also deselects the object.
  const int keptNumber = ShapeNumber, keptAxis = Axis;
  const bool keptEditing = Editing;
  InitialValues();
  Shape = keptShape;
  ShapeNumber = keptNumber;
  Axis = keptAxis;
  Editing = keptEditing;
  Colour[0] = red;
  Colour[1] = green;
  Colour[2] = blue;
  Colour[3] = 1;
  Type = type;
  Link = link;
  ObjectName = name;
  Size[0] = sizeX;
  Size[1] = sizeY;
  Size[2] = sizeZ;
  RebuildLists();
}

// Drops the texture along with the list; RebuildLists alone keeps the texture.
void TModelObject::Rebuild() {
  FreeLists();
  RebuildLists();
}

void TModelObject::RebuildLists() {
  if (BodyList != 0) glDeleteLists(BodyList, 1);
  BodyList = glGenLists(1);
  if (BodyList == 0) return;  // no context: Draw draws the body directly
  // GL_COMPILE records without drawing, and the field values are fixed at this moment.
  glNewList(BodyList, GL_COMPILE);
  DrawBody();
  glEndList();
}

// Zeroing the names makes a second call harmless, which Create relies on when Set frees again.
void TModelObject::FreeLists() {
  if (BodyList != 0) glDeleteLists(BodyList, 1);
  BodyList = 0;
  if (Texture != 0) glDeleteTextures(1, &Texture);
  Texture = 0;
}

void TModelObject::DrawBody() {
  if (Texture != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, Texture);
  }
  glColor4fv(Colour);
  const bool transparent = Colour[3] < 1;
  if (transparent) {
    if (Type == kModelShapeFile) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are off so that a transparent body does not hide what is drawn after it.
    glDepthMask(GL_FALSE);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
  }

  glPushMatrix();
  // The cylinder primitive starts at the origin; every other one is centred on it.
  if (Type == kModelCylinder) glTranslatef(0, 0, -Size[2] / 2);
  // Puts the origin at the fraction CGRatio of the length, measured from the -Z end: ratio 0.3 and
  // length 0.5 shift the body by +0.1.
  if (CGRatio != 0.5f) glTranslatef(0, 0, (0.5f - CGRatio) * Size[2]);
  if (Dep[0] != 0 || Dep[1] != 0 || Dep[2] != 0) glTranslatef(Dep[0], Dep[1], Dep[2]);
  // OpenGL applies the last call to the vertices first, so the body turns about Z, then Y, then X,
  // and is shifted afterwards.
  if (Rot[0] != 0) glRotatef(Rot[0], 1, 0, 0);
  if (Rot[1] != 0) glRotatef(Rot[1], 0, 1, 0);
  if (Rot[2] != 0) glRotatef(Rot[2], 0, 0, 1);

  switch (Type) {
    case kModelSphere:
      if (Wireframe)
        DrawWireSphere(Size[2] / 2, 10, 15);
      else
        DrawSolidSphere(Size[2] / 2, 10, 15);
      break;
    case kModelCylinder:
      if (Wireframe)
        DrawWireCylinder(Size[2], Size[0], Size[1], 10, 15, false);
      else
        DrawSolidCylinder(Size[2], Size[0], Size[1], 10, 15, false);
      break;
    case kModelBox:
      if (Wireframe)
        DrawWireBox(Size[0], Size[1], Size[2]);
      else
        DrawSolidBox(Size[0], Size[1], Size[2]);
      break;
    case kModelBone:
      if (Wireframe)
        DrawWirePyramid(Size[2], Size[0]);
      else
        DrawSolidPyramid(Size[2], Size[0]);
      break;
    case kModelShapeFile:
      if (Shape) {
        Shape->SetWireframe(Wireframe);
        Shape->Draw();
      }
      break;
    default:
      break;
  }

  if (transparent) {
    // Undone here because the manipulator follows in Draw before glPopAttrib and would otherwise
    // blend and write no depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (Type == kModelShapeFile) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  }
  glPopMatrix();
}

void TModelObject::Draw(GLenum mode, int activeHandle, const double* origin, bool useOrigin) {
  if (!Show) return;
  // One coordinate equal to Invalid is not enough; the object is hidden only when all three match.
  // Both early returns come before the pushes, so the stacks stay balanced.
  if (Position[0] == Invalid && Position[1] == Invalid && Position[2] == Invalid) return;

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  const GLuint name = static_cast<GLuint>(kModelPickBase + Link);
  if (mode == GL_SELECT) {
    // glLoadName replaces the top name and fails on an empty stack, so the caller must have pushed
    // one already.
    glLoadName(name);
    glPushName(name);
  }
  double p[3] = {Position[0], Position[1], Position[2]};
  // Subtracted in double before the cast to float, which keeps precision when the coordinates are
  // large.
  if (useOrigin && origin)
    for (int i = 0; i < 3; ++i) p[i] -= origin[i];
  glPushMatrix();
  glTranslatef(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));

  struct ArrowOf {
    bool shown;
    const double* vector;
    double divider;
    const float* colour;
  };
  const ArrowOf arrows[] = {
      {TorqueArrow, Moment, Torque_div, torque_color},
      {ResultantForce, Force, Force_div, force_color},
      {Velocity, VelocityVector, Velocity_div, velocity_color},
      {Acceleration, AccelerationVector, Acceleration_div, acceleration_color}};
  // Drawn after the translation but before the rotation, so the arrows start at the object's
  // position and keep the scene's axes.
  for (const ArrowOf& a : arrows) {
    if (!a.shown) continue;
    glColor3fv(a.colour);
    DrawArrow(static_cast<float>(a.vector[0] / a.divider),
              static_cast<float>(a.vector[1] / a.divider),
              static_cast<float>(a.vector[2] / a.divider), true, true, 1);
  }

  glPushMatrix();
  glRotated(Angle, RotationAxis[0], RotationAxis[1], RotationAxis[2]);
  // Mesa's software renderer (22.3) crashes when a list holding a GLU sphere is called in
  // selection or feedback mode: those passes, which happen on a pick, draw the body directly.
  GLint renderMode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  if (BodyList != 0 && renderMode == GL_RENDER)
    glCallList(BodyList);
  else
    DrawBody();
  // Still inside the rotation, so the handles turn with the body.
  if (Selection != 0) DrawManipulator(Size[2], mode, activeHandle, Editing, Editing);
  glPopMatrix();
  glPopMatrix();
  if (mode == GL_SELECT) glPopName();
  glPopAttrib();
}

void TModelObject::SetPosition(double x, double y, double z) {
  Position[0] = x;
  Position[1] = y;
  Position[2] = z;
}

// The pose is not part of the display list, so neither this nor SetPosition needs a rebuild.
void TModelObject::SetRotation(double angleDegrees, double axisX, double axisY, double axisZ) {
  Angle = angleDegrees;
  RotationAxis[0] = axisX;
  RotationAxis[1] = axisY;
  RotationAxis[2] = axisZ;
}

void TModelObject::Nudge(double dx, double dy, int mode) {
  // A drag of (3, 4) gives 5, (-3, 4) gives -5 and (-3, -4) gives 5 again; in mode 4 that is added
  // to Rot[1].
  const double d = std::sqrt(dx * dx + dy * dy) * (dx < 0 ? -1 : 1) * (dy < 0 ? -1 : 1);
  if (mode >= 0 && mode <= 2)
    Dep[mode] = static_cast<float>(Dep[mode] + d);
  else if (mode >= 3 && mode <= 5)
    Rot[mode - 3] = static_cast<float>(Rot[mode - 3] + d);
}

bool TModelObject::LoadShape(const wxString& path, double size, int number) {
  // A missing file changes nothing: the model-file reader names it in its own message.
  if (!wxFileName::FileExists(path)) return false;
  if (Shape) {
    delete Shape;
    Shape = nullptr;
    // If the new mesh then fails to load, the object is left as a bone, which draws without a
    // Shape.
    Type = kModelBone;
  }
  // Shifts -1 to 0 for all objects and 0 to 1 for the first.
  ShapeNumber = number + 1;
  shapeVP* shape = NewMeshShapeForPath(path);
  if (!shape) return false;
  // Only an OBJ file holds several objects: 0 loads them all, k the k-th.
  if (dynamic_cast<shapeOBJ*>(shape)) shape->SetObjectIndex(ShapeNumber);
  // The mesh is compiled into this object's own list.
  shape->SetUseDisplayList(false);
  Size[2] = static_cast<float>(size);
  shape->SetTargetSize(static_cast<float>(size));
  shape->Load(path);
  // Load's outcome is read from IsLoaded. Until Shape takes the pointer at the end, this function
  // owns the mesh and must delete it on failure.
  if (!shape->IsLoaded()) {
    std::printf("Unable to load shape %s\n", static_cast<const char*>(path.utf8_str()));
    std::fflush(stdout);
    delete shape;
    return false;
  }
  shape->SetUseColour(false);  // the mesh takes the object's colour
  shape->Normalize();
  Type = kModelShapeFile;
  shape->SetTargetSize(Size[2]);
  Shape = shape;
  return true;
}
