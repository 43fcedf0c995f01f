// How the trial draws its force plates: the plates with their axes and corners, their
// numbers, the ground reaction of each plate at the current frame and its path over the range.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "C3DFile/ForcePlateTypes.h"
#include "OpenGL/BitmapFont.h"
#include "shape/DrawPrimitives.h"
#include "shape/trial/ShapeC3D.h"

namespace {

// Metres of a plate drawn as a thin slab (kept in the plate record for the exporters).
constexpr float kPlateThickness = 0.025f;
constexpr float kCornerRadius = 0.01f;
// The pixel height of the plate numbers in a view without a font of its own.
constexpr int kPlateNumberHeight = 20;

// The force vector as drawn: newtons per metre of the plate's reaction scale (0: unscaled).
TVector3D Scaled(const TVector3D& force, float reactionScale) {
  TVector3D v = force;
  if (reactionScale != 0) v.Scale(1.0 / reactionScale);
  return v;
}

// Analog samples per point frame; 0 when the trial has no frames or no analog samples, which
// then draws no force.
double AnalogSamplesPerFrame(TDataFile* data) {
  if (!data || !data->points || !data->analog) return 0;
  const int frames = data->points->GetCols(), samples = data->analog->GetCols();
  if (frames <= 0 || samples <= 0) return 0;
  return double(samples) / frames;
}

// Turns the current matrix by the object's rotation (the trial's vertical axis up).
void RotateBy(TMatrix4* rotation) {
  TQuaternion q;
  q.SetFromMatrix4(*rotation);
  double ax = 0, ay = 0, az = 1, angle = 0;
  q.GetAxisAngle(&ax, &ay, &az, &angle);
  glRotated(angle * 180 / M_PI, ax, ay, az);
}

}  // namespace

void shapeC3D::DrawForces(GLenum mode) {
  if (!data || plateCount <= 0) return;
  glPushMatrix();
  if (followFrozen && followMarker >= 0)
    glTranslated(-followPoint.x, -followPoint.y, -followPoint.z);
  DrawForcePlates(mode);
  DrawPlateNumbers();
  DrawForceVectors();
  glPopMatrix();
}

void shapeC3D::DrawForcePlates(GLenum mode) {
  if (!data) return;
  const int n = std::min(plateCount, int(TC3DData::kMaxPlates));
  for (int i = 0; i < n; ++i) {
    ForcePlateDisplay& record = plates[i];
    float width = 0, length = 0, middle[3], corners[12];
    if (!record.showPlate) continue;
    if (!data->GetPlateSize(i, &width, &length) || !data->GetPlateCenter(i, middle)) continue;
    if (!data->GetPlateCorners(i, corners)) continue;
    for (float& c : corners) c = float(c / unitScale);
    width = float(width / unitScale);
    length = float(length / unitScale);
    for (int k = 0; k < 3; ++k)
      record.centre[k] = (corners[k] + corners[3 + k] + corners[6 + k] + corners[9 + k]) / 4;

    glColor4fv(record.plateColour);
    const bool blended = record.plateColour[3] < 1;
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    glPushMatrix();
    RotateBy(GetRotationMatrix());
    DrawPlateOutline(corners);
    if (record.showAxes) {
      const double h = std::min(width, length) / 2;
      auto corner = [&](int c) {
        return TVector3D(corners[3 * c], corners[3 * c + 1], corners[3 * c + 2]);
      };
      TVector3D a, b, c;
      corner(0).Minus(&a, corner(1));
      corner(1).Minus(&b, corner(2));
      a.Cross(&c, b);
      glPushMatrix();
      glTranslatef(record.centre[0], record.centre[1], record.centre[2]);
      const float rgb[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
      TVector3D* axes[3] = {&a, &b, &c};
      for (int k = 0; k < 3; ++k) {
        TVector3D& v = *axes[k];
        const double l = v.Length();
        if (l > 0)
          v.Scale(h / l);
        else
          v.Scale(h);
        glColor3fv(rgb[k]);
        DrawArrow(float(v.x), float(v.y), float(v.z), true, true, 1);
      }
      glPopMatrix();
    }
    if (record.showCorners) {
      const float rgb[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
      for (int k = 0; k < 4; ++k) {
        glColor3fv(rgb[k]);
        glPushMatrix();
        glTranslatef(corners[3 * k], corners[3 * k + 1], corners[3 * k + 2]);
        DrawSolidSphere(kCornerRadius, 10, 15);
        glPopMatrix();
      }
    }
    glPopMatrix();
    record.width = width;
    record.length = length;
    record.thickness = kPlateThickness;
    if (blended) {
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    if (record.showVectogram) DrawForcePath(i, mode);
  }
}

void shapeC3D::DrawPlateOutline(const float corners[12]) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBegin(GL_POLYGON);
  for (int k = 0; k < 4; ++k) glVertex3fv(corners + 3 * k);
  glEnd();
  glBegin(GL_LINES);
  for (int k = 0; k < 4; ++k) {
    glVertex3fv(corners + 3 * k);
    glVertex3fv(corners + 3 * ((k + 1) % 4));
  }
  glEnd();
}

void shapeC3D::DrawPlateNumbers() {
  if (!data) return;
  const int n = std::min(plateCount, int(TC3DData::kMaxPlates));
  bool any = false;
  for (int i = 0; i < n && !any; ++i) any = plates[i].showNumber;
  if (!any) return;
  // As high as the view's other labels: plates side by side lie close together on the screen,
  // and taller numbers, begun at their plates' centres, ran over each other.
  const int height = CurrentBitmapFont ? CurrentBitmapFont->height : kPlateNumberHeight;
  if (plateFont && plateFont->height != height) {
    DeleteBitmapFont(plateFont);
    plateFont = nullptr;
  }
  if (!plateFont) {
    // Made here, where the view's context is current; the object frees it.
    const float white[4] = {1, 1, 1, 1};
    plateFont = CreateBitmapFont("Times", height, white, 2, 0);
    if (!plateFont) return;
  }
  // Turned with the plates, so that each number stands on its own plate; over the plate and the
  // floor, which lie at its depth.
  glPushMatrix();
  RotateBy(GetRotationMatrix());
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  for (int i = 0; i < n; ++i) {
    float middle[3];
    if (!plates[i].showNumber || !data->GetPlateCenter(i, middle)) continue;
    glColor3f(1, 1, 1);
    glRasterPos3d(middle[0] / unitScale, middle[1] / unitScale, middle[2] / unitScale);
    // Centred on the plate: the text centred across, its baseline a third of its height below.
    glBitmap(0, 0, 0, 0, 0, -height / 3.0f, nullptr);
    DrawBitmapText(plateFont, 0, "%d", i + 1);
  }
  glPopAttrib();
  glPopMatrix();
}

void shapeC3D::DrawForceVectors() {
  if (!data || plateCount <= 0) return;
  const double ratio = AnalogSamplesPerFrame(data);
  if (ratio <= 0) return;
  // The first analog sample of the current frame.
  const int sample = int(currentFrame * ratio);
  const int n = std::min(plateCount, int(TC3DData::kMaxPlates));
  for (int i = 0; i < n; ++i) {
    const ForcePlateDisplay& record = plates[i];
    TPlateForces forces;
    if (!record.showReaction) continue;
    if (!data->GetPlateForces(i, sample, &forces, record.forceThreshold, false)) continue;
    const TVector3D force(forces.force[0], forces.force[1], forces.force[2]);
    if (!(force.Length() > record.forceThreshold)) continue;
    // The vector turns with the plate and its centre of pressure: under the trial's turn (its
    // vertical axis up) it would otherwise no longer stand on the plate.
    TVector3D v = Scaled(force, record.reactionScale);
    TVector3D p(forces.centreOfPressure[0], forces.centreOfPressure[1], forces.centreOfPressure[2]);
    GetRotationMatrix()->Transform(&p, p);
    GetRotationMatrix()->Transform(&v, v);
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    glColor3fv(record.reactionColour);
    DrawArrow(float(v.x), float(v.y), float(v.z), true, true, 1.5f);
    glPopMatrix();
  }
}

void shapeC3D::DrawForcePath(int plate, GLenum) {
  if (!data || plate < 0 || plate >= std::min(plateCount, int(TC3DData::kMaxPlates))) return;
  const double ratio = AnalogSamplesPerFrame(data);
  if (ratio <= 0) return;
  const ForcePlateDisplay& record = plates[plate];
  glColor3fv(record.reactionColour);
  glLineWidth(1);
  SetLighting(false);
  TMatrix4* rotation = GetRotationMatrix();
  // Each frame's vector from the centre of pressure to its tip, and whether the frame before
  // had one: the curve of tips breaks where the force is below the threshold.
  const auto forEachVector = [&](const std::function<void(const TVector3D&, const TVector3D&,
                                                          bool)>& each) {
    bool previous = false;
    for (int f = firstFrame; f <= lastFrame; ++f) {
      TPlateForces forces;
      const bool drawn =
          data->GetPlateForces(plate, int(f * ratio), &forces, record.forceThreshold, false) &&
          TVector3D(forces.force[0], forces.force[1], forces.force[2]).Length() >
              record.forceThreshold;
      if (!drawn) {
        previous = false;
        continue;
      }
      TVector3D p(forces.centreOfPressure[0], forces.centreOfPressure[1],
                  forces.centreOfPressure[2]);
      rotation->Transform(&p, p);
      TVector3D v = Scaled(TVector3D(forces.force[0], forces.force[1], forces.force[2]),
                           record.reactionScale);
      rotation->Transform(&v, v);  // turned with the plate, as the force vector
      TVector3D tip;
      p.Plus(&tip, v);
      each(p, tip, previous);
      previous = true;
    }
  };
  if (DrawnAsPixelsNow()) {
    // The vectors, then the curve of tips: in one colour and without blending the order of
    // the lines changes no pixel.
    const auto read = [&](PathStrips& out) {
      std::vector<float> tips;
      std::vector<int> tipStrips;
      out.vertices.clear();
      out.strips.clear();
      forEachVector([&](const TVector3D& p, const TVector3D& tip, bool joined) {
        const float vector[6] = {float(p.x),   float(p.y),   float(p.z),
                                 float(tip.x), float(tip.y), float(tip.z)};
        out.vertices.insert(out.vertices.end(), vector, vector + 6);
        out.strips.push_back(2);
        if (!joined) tipStrips.push_back(0);
        tips.insert(tips.end(), vector + 3, vector + 6);
        ++tipStrips.back();
      });
      out.vertices.insert(out.vertices.end(), tips.begin(), tips.end());
      out.strips.insert(out.strips.end(), tipStrips.begin(), tipStrips.end());
    };
    forcePaths.Draw(ForcePathKey(data, plate, firstFrame, lastFrame, record.forceThreshold,
                                 record.reactionScale, *rotation),
                    read);
  } else {
    TVector3D lastTip;
    glBegin(GL_LINES);
    forEachVector([&](const TVector3D& p, const TVector3D& tip, bool joined) {
      glVertex3d(p.x, p.y, p.z);
      glVertex3d(tip.x, tip.y, tip.z);
      if (joined) {
        glVertex3d(lastTip.x, lastTip.y, lastTip.z);
        glVertex3d(tip.x, tip.y, tip.z);
      }
      lastTip = tip;
    });
    glEnd();
  }
  glLineWidth(1);
  SetLighting(true);
}

void shapeC3D::BuildForcePlateList(bool compile) {
  if (!data) return;
  if (plateList != 0) glDeleteLists(plateList, 1);
  plateList = 0;
  if (plateCount <= 0) return;
  if (compile) {
    plateList = glGenLists(1);
    if (plateList == 0) return;
    glNewList(plateList, GL_COMPILE);
  }
  const int n = std::min(plateCount, int(TC3DData::kMaxPlates));
  for (int i = 0; i < n; ++i) {
    float width, length, middle[3], corners[12];
    if (!data->GetPlateSize(i, &width, &length) || !data->GetPlateCenter(i, middle)) continue;
    if (!data->GetPlateCorners(i, corners)) continue;
    for (float& c : corners) c = float(c / unitScale);
    glPushMatrix();
    RotateBy(GetRotationMatrix());
    DrawPlateOutline(corners);
    glPopMatrix();
    if (plates[i].showVectogram) DrawForcePath(i, GL_RENDER);
  }
  if (compile) glEndList();
}
