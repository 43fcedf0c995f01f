// How a scene object draws: placement and pick names around the body, handles, bounding box,
// label, and the built-in primitive kinds.
#include <algorithm>
#include <cmath>
#include <functional>

#include "OpenGL/BitmapFont.h"
#include "OpenGL/FontEncodings.h"
#include "shape/DrawPrimitives.h"
#include "shape/Object3D.h"

void object3D::Render(GLenum mode, int activeHandle) {
  const bool select = mode == GL_SELECT;
  if (select) glLoadName(id + 1);
  if (!visible) return;
  if (select) glPushName(id + 1);

  UpdatePosition();
  TQuaternion q = orientation;
  double ax = 0, ay = 0, az = 1, angle = 0;
  q.GetAxisAngle(&ax, &ay, &az, &angle);

  glPushMatrix();
  glTranslated(position.x, position.y, position.z);
  // The label sits at the corner of the unrotated bounding box.
  if (showLabel && mode == GL_RENDER) DrawLabel(size[0] / 2, size[1] / 2, size[2] / 2);
  glRotated(angle * 180 / M_PI, ax, ay, az);
  glPushMatrix();
  if (selected) DrawHandles(mode, activeHandle);
  if (mode == GL_RENDER) {
    if (highlighted) {
      DrawBoundingBox(true);
    } else if (selected) {
      DrawBoundingBox(false);
    }
  }
  Draw();
  glPopMatrix();
  glPopMatrix();
  if (select) glPopName();
}

void object3D::DrawHandles(GLenum mode, int activeHandle) {
  const float largest = std::max({size[0], size[1], size[2]});
  DrawManipulator(largest, mode, activeHandle, rotationHandles && editable, editable);
}

void object3D::DrawBoundingBox(bool stippled) {
  const double f = highlighted ? 1.05 : 1.0;
  glColor3fv(colour);
  if (stippled) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x0C0F);
  }
  DrawWireBox(f * size[0], f * size[1], f * size[2]);
  if (stippled) glDisable(GL_LINE_STIPPLE);
}

void object3D::DrawLabel(double x, double y, double z) {
  if (!CurrentBitmapFont || name.empty()) return;
  glPushMatrix();
  glColor3fv(colour);
  glRasterPos3d(x, y, z);
  // The font's codes are Windows-1252 bytes; the name goes in as an argument, never as the
  // format, so a "%" in it is drawn as it stands.
  DrawBitmapText(CurrentBitmapFont, 1, "%s", ToWindows1252(name).c_str());
  glPopMatrix();
}

void object3D::Draw() {
  if (kind == kObjectNothing) return;
  const bool textured = texture != 0 && !wireframe;
  if (textured) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  glColor4fv(colour);
  const bool blended = colour[3] < 1 && !wireframe;
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
  }

  const float x = size[0], y = size[1], z = size[2];
  // The form of the kinds drawn by three functions: textured, else wire, else solid.
  const int form = textured ? 2 : wireframe ? 1 : 0;
  using Drawer = std::function<void()>;
  auto inForm = [form](const Drawer& solid, const Drawer& wire, const Drawer& texturedForm) {
    (form == 2 ? texturedForm : form == 1 ? wire : solid)();
  };
  // The style of the quadric kinds: (filled, textured).
  const bool filled = textured || !wireframe;
  switch (kind) {
    case kObjectCube:
      inForm([&] { DrawSolidCube(x); }, [&] { DrawWireCube(x); }, [&] { DrawTexturedCube(x, 1); });
      break;
    case kObjectBox:
      inForm([&] { DrawSolidBox(x, y, z); }, [&] { DrawWireBox(x, y, z); },
             [&] { DrawTexturedBox(x, y, z, 1); });
      break;
    case kObjectSphere:
      DrawSphere(x, 10, 15, filled, textured);
      break;
    case kObjectCylinder:
      DrawCylinder(x, y, z, 10, 15, filled, textured, false);
      break;
    case kObjectCone:
      inForm([&] { DrawSolidCone(x, y); }, [&] { DrawWireCone(x, y); },
             [&] { DrawTexturedCone(x, y); });
      break;
    case kObjectEllipsoid:
      DrawEllipsoid(x, y, z, 10, 15, filled, textured);
      break;
    case kObjectTorus:
      inForm([&] { DrawSolidTorus(x, y); }, [&] { DrawWireTorus(x, y); },
             [&] { DrawTexturedTorus(x, y); });
      break;
    case kObjectPyramid:
      DrawPyramid(x, y, filled, textured);
      break;
    case kObjectTeapot:  // no textured form: solid
      inForm([&] { DrawSolidTeapot(x); }, [&] { DrawWireTeapot(x); }, [&] { DrawSolidTeapot(x); });
      break;
    default:
      break;
  }

  if (blended) {
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
  }
  if (textured) glDisable(GL_TEXTURE_2D);
}
