// The trial's animated scene as the body of a VRML97 file. Each moving node is a Transform
// written by the model-object writer (named PREFIX_n), driven by a PositionInterpolator and,
// for stick pieces and model parts, an OrientationInterpolator; one looping TimeSensor feeds
// them all through ROUTE statements at the end. The layout is fixed: four blanks per level of
// vrmlIndent (shared with the object writer), every line flushed as it ends.
//
// A key reads only what it writes: the follow point and the one or two markers it needs, not
// every marker of the trial, so that the export grows linearly with the markers.
#include <wx/gauge.h>
#include <wx/utils.h>

#include <cmath>
#include <functional>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include "C3DFile/geometry/Quaternion.h"
#include "model/gl/C3DModel.h"
#include "platform/ClassicStreamLocale.h"
#include "shape/StickStructure.h"
#include "shape/trial/ShapeC3D.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFarAway = 99999;  // a missing key is moved out of the scene

void Indent(std::ostream& out, int level) {
  for (int i = 0; i < level; ++i) out << "    ";
}

// One line at the level, ended and flushed.
void Line(std::ostream& out, int level, const char* text) {
  Indent(out, level);
  out << text << std::endl;
}

// The gauge is optional: with a null pointer the export runs without showing progress.
void SetRange(wxGauge* progress, int range) {
  if (progress) progress->SetRange(range);
}

void SetValue(wxGauge* progress, int value) {
  if (progress) progress->SetValue(value);
}

// The object's node, its lines flushed as they end like every other line of the export.
void WriteNode(std::ostream& out, TModelObject& object, int index, const char* prefix,
               int* indent) {
  // The node is first collected as text, because the object writer ends its lines in its own way.
  // Each newline is then replaced by std::endl, which also flushes; what follows the last newline
  // goes out without a line end.
  std::ostringstream node;
  object.WriteVrmlGeometry(node, index, prefix, indent);
  const std::string text = node.str();
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.write(text.data() + start, std::streamsize(end - start)) << std::endl;
  out.write(text.data() + start, std::streamsize(text.size() - start));
}

// Runs the key frames with the object's current frame set to each; restores it.
template <typename Each>
void ForEachKey(int& currentFrame, const shapeC3D::VrmlKeys& keys, Each each) {
  // The writers called for each key read currentFrame, so it has to follow f during the walk. The
  // saved value is put back at the end, which lets a caller set its own frame around several
  // walks.
  const int saved = currentFrame;
  for (int f = keys.first; f <= keys.last; f += keys.step) {
    currentFrame = f;
    each(f);
  }
  currentFrame = saved;
}

}  // namespace

// Writes the nodes with their interpolators first and the routes last. Also returns true when
// there is nothing to write: no data, a hidden trial or a stream that has already failed. On the
// normal path the current frame is put back and the positions are recomputed for it.
bool shapeC3D::WriteVrml(std::ostream& out, double step, wxGauge* progress) {
  if (!data || !visible || out.fail()) return true;
  platform::ClassicStreamLocale classic(out);
  const int saved = currentFrame;
  // The indent is a member changed in place by the writers and handed to the object writer by
  // address, so each export has to start it from zero.
  vrmlIndent = 0;
  UpdatePosition();

  // The key step in frames: step / rate, whole, at least 1 (and at most the range, so that a
  // huge step gives the first frame alone rather than an overflow).
  VrmlKeys keys{firstFrame, lastFrame, 1};
  const double frames = rate > 0 ? step / rate : 1;
  // The comparison is made in double, before the cast, because converting a value too large for
  // int is undefined. With frames 0 to 99 a quotient of 1e12 becomes a step of 100, which leaves
  // frame 0 as the single key.
  if (frames >= 1)
    keys.step = frames >= lastFrame - firstFrame + 1 ? lastFrame - firstFrame + 1
                                                     : static_cast<int>(frames);
  // An empty range, last below first, would make the cap zero or negative; a loop over the keys
  // needs a step that moves forward.
  if (keys.step < 1) keys.step = 1;

  // Built once and handed to both the node writer and the route writer. A piece's place in this
  // list is its number in SEG_k, so both must see the same list.
  const std::vector<VrmlPiece> pieces = VrmlSegmentPieces();
  if (data->GetPlateCount() > 0) WriteVrmlPlates(out);
  WriteVrmlMarkers(out, keys, pieces, progress);
  if (model) {
    WriteVrmlObjects(out, keys, progress);
    WriteVrmlJoints(out, keys, progress);
  }
  // The routes come last because VRML requires a name to be defined by DEF before a ROUTE uses it.
  WriteVrmlAnimation(out, pieces);

  currentFrame = saved;
  UpdatePosition();
  return true;
}

// Plates do not move: they get a node but no interpolator and no route. The number in the name is
// the plate's index, so a skipped plate leaves a gap, for instance PLATE_0 followed by PLATE_2.
void shapeC3D::WriteVrmlPlates(std::ostream& out) {
  const int count = std::min(data->GetPlateCount(), int(TC3DData::kMaxPlates));
  for (int i = 0; i < count; ++i) {
    // The geometry is filled in before the plate is read below; a plate for which that fails is
    // left out like a hidden one.
    if (!plates[i].showPlate || !FillPlateGeometry(i)) continue;
    const ForcePlateDisplay& plate = plates[i];
    TModelObject box;
    box.Set(i, wxString::Format("Force_plate_%d", i), plate.plateColour[0], plate.plateColour[1],
            plate.plateColour[2], plate.width, plate.length, plate.thickness, kModelBox);
    box.Colour[3] = plate.plateColour[3];
    box.SetPosition(plate.centre[0], plate.centre[1], plate.centre[2]);
    box.Placement = true;
    WriteNode(out, box, i, "PLATE", &vrmlIndent);
  }
}

void shapeC3D::WriteVrmlMarkers(std::ostream& out, const VrmlKeys& keys,
                                const std::vector<VrmlPiece>& pieces, wxGauge* progress) {
  // The smallest of the three counts keeps the index within the data, the markers and their
  // records. WriteVrmlAnimation uses the same bound and the same visibility test, and the two must
  // stay alike, or a route would name a node that was not written.
  const int n = std::min(data->GetNumPoints(), std::min(markerCount, markerRecordCount));
  SetRange(progress, n);
  for (int i = 0; i < n; ++i) {
    if (IsMarkerVisible(i)) {
      SetValue(progress, i + 1);
      const MarkerDisplay& marker = markers[i];
      // The records carry no opacity: markers are opaque.
      TModelObject sphere;
      sphere.Set(i, marker.name, marker.red, marker.green, marker.blue, marker.size, marker.size,
                 2 * marker.size, kModelSphere);
      sphere.SetPosition(marker.position[0], marker.position[1], marker.position[2]);
      WriteNode(out, sphere, i, "MKR", &vrmlIndent);
      WriteVrmlPositionInterpolator(out, "MKR", i, keys, {VrmlSource::kMarker, i, nullptr});
    }
    // Lets the gauge repaint during a long export; wxSafeYield disables user input to the
    // program's windows meanwhile, so the user cannot change the trial halfway through.
    wxSafeYield();
  }

  if (!structure) return;
  const int segments = structure->GetSegmentCount();
  SetRange(progress, segments);
  // One pass is enough because VrmlSegmentPieces lists the pieces in rising segment order. A piece
  // out of order would stop the iterator, and the pieces after it would not be written.
  auto piece = pieces.begin();
  for (int s = 0; s < segments; ++s) {
    for (; piece != pieces.end() && piece->segment == s; ++piece) {
      // The number runs on across segments: if segment 0 gives two pieces, 0 and 1, the first
      // piece of segment 1 is 2.
      const int k = static_cast<int>(piece - pieces.begin());
      TModelObject cylinder;
      cylinder.Set(k, wxString::Format("Segment_%d", k), piece->colour[0] / 256.0f,
                   piece->colour[1] / 256.0f, piece->colour[2] / 256.0f, 0.0015f, 0.0015f,
                   static_cast<float>(piece->length), kModelCylinder);
      WriteNode(out, cylinder, k, "SEG", &vrmlIndent);
      // The source points into the pieces vector, which must not change while the interpolators
      // are written.
      const VrmlSource source{VrmlSource::kPiece, k, &*piece};
      WriteVrmlOrientationInterpolator(out, "SEG", k, keys, source);
      WriteVrmlPositionInterpolator(out, "SEG", k, keys, source);
    }
    SetValue(progress, s + 1);
    wxSafeYield();
  }
}

// Cuts each visible stick segment into pieces between neighbouring points. Point numbers start at
// 1 and marker indices at 0, so points 3, 5, 8 give the marker pairs (2, 4) and (4, 7). A segment
// with fewer than two points gives none.
std::vector<shapeC3D::VrmlPiece> shapeC3D::VrmlSegmentPieces() {
  std::vector<VrmlPiece> pieces;
  if (!structure) return pieces;
  for (int s = 0; s < structure->GetSegmentCount(); ++s) {
    auto* segment = static_cast<wxSegment*>(structure->GetSegment(s));
    if (!segment || !segment->visible || segment->GetPointCount() < 2) continue;
    const int* points = segment->GetPoints();
    for (int j = 0; j + 1 < segment->GetPointCount(); ++j) {
      const int a = points[j] - 1, b = points[j + 1] - 1;
      // A piece is drawn as one cylinder of fixed length, since the interpolators animate only its
      // place and turn; the mean distance over the trial serves as that length. A pair without a
      // positive mean is dropped here, and so gets neither node nor route.
      const double length = GetMeanDistance(a, b);
      if (length > 0)
        pieces.push_back(
            {s, a, b, length, {segment->colour[0], segment->colour[1], segment->colour[2]}});
    }
  }
  return pieces;
}

void shapeC3D::WriteVrmlObjects(std::ostream& out, const VrmlKeys& keys, wxGauge* progress) {
  WriteVrmlModelGroup(out, keys, progress, false);
}

void shapeC3D::WriteVrmlJoints(std::ostream& out, const VrmlKeys& keys, wxGauge* progress) {
  WriteVrmlModelGroup(out, keys, progress, true);
}

// Gives null for an object that is absent or hidden. The node writer and the route writer both ask
// here, which keeps the routes matched to the nodes.
TModelObject* shapeC3D::VrmlModelObject(bool joints, int index) {
  TModelObject* object = joints ? model->GetJointObject(index) : model->GetSegmentObject(index);
  return object && object->Show ? object : nullptr;
}

// Writes the segments or the joints of the model as one Group, each shown object followed by its
// two interpolators. If the kind is switched off or has no members, not even an empty Group is
// written. The caller must make sure that there is a model.
void shapeC3D::WriteVrmlModelGroup(std::ostream& out, const VrmlKeys& keys, wxGauge* progress,
                                   bool joints) {
  const int count = joints ? model->JointCount : model->SegmentCount;
  if (!(joints ? model->ShowJoint : model->ShowSeg) || count <= 0) return;
  const char* prefix = joints ? "JNT" : "OBJ";
  const auto kind = joints ? VrmlSource::kJointObject : VrmlSource::kSegmentObject;
  SetRange(progress, count);
  out << "Group {" << std::endl;
  ++vrmlIndent;
  Line(out, vrmlIndent, "children [");
  ++vrmlIndent;
  const int saved = currentFrame;
  // Nodes are written as they stand at the first frame. Each interpolator moves currentFrame
  // through its keys and then restores this value, so the next object starts from the first frame
  // again.
  currentFrame = firstFrame;
  for (int i = 0; i < count; ++i) {
    SetValue(progress, i);
    if (TModelObject* object = VrmlModelObject(joints, i)) {
      // The object has to be updated before its node is written, since the node takes its values
      // from the object itself.
      if (joints)
        model->UpdateJointObject(i, firstFrame);
      else
        model->UpdateSegmentObject(i, firstFrame);
      WriteNode(out, *object, i, prefix, &vrmlIndent);
      WriteVrmlOrientationInterpolator(out, prefix, i, keys, {kind, i, nullptr});
      WriteVrmlPositionInterpolator(out, prefix, i, keys, {kind, i, nullptr});
    }
    if (!joints) wxSafeYield();
  }
  --vrmlIndent;
  Line(out, vrmlIndent, "] ");
  --vrmlIndent;
  out << "}" << std::endl;
  currentFrame = saved;
}

void shapeC3D::WriteVrmlPositionInterpolator(std::ostream& out, const char* prefix, int index,
                                             const VrmlKeys& keys, const VrmlSource& source) {
  WriteVrmlInterpolator(out, true, prefix, index, keys, source);
}

void shapeC3D::WriteVrmlOrientationInterpolator(std::ostream& out, const char* prefix, int index,
                                                const VrmlKeys& keys, const VrmlSource& source) {
  WriteVrmlInterpolator(out, false, prefix, index, keys, source);
}

// Writes one interpolator, for example "DEF POS_INT_MKR_3 PositionInterpolator {", with its keys
// and then its values. The name is the one WriteVrmlAnimation builds for the routes, so a change
// here needs the same change there.
void shapeC3D::WriteVrmlInterpolator(std::ostream& out, bool translation, const char* prefix,
                                     int index, const VrmlKeys& keys, const VrmlSource& source) {
  Indent(out, vrmlIndent);
  out << "DEF " << (translation ? "POS_INT_" : "ROT_INT_") << prefix << '_' << index
      << (translation ? " PositionInterpolator {" : " OrientationInterpolator {") << std::endl;
  ++vrmlIndent;
  WriteVrmlKeys(out, keys);
  // The two value writers differ in their source, not in what they write: the first derives the
  // placement from two markers, the second from one marker or a model object. In both, the
  // translation flag picks position or rotation. The piece pointer is set only for this kind.
  if (source.kind == VrmlSource::kPiece)
    WriteVrmlRotationKeys(out, keys, *source.piece, translation);
  else
    WriteVrmlPositionKeys(out, keys, source, translation);
  --vrmlIndent;
  Line(out, vrmlIndent, "}");
}

// Frames 0 to 9 with a step of 4 give the keys 0, 0.4 and 0.8: the cycle is 10 frames long, so the
// last frame would stand at 0.9 and 1 is not reached.
void shapeC3D::WriteVrmlKeys(std::ostream& out, const VrmlKeys& keys) {
  Line(out, vrmlIndent, "key [");
  ++vrmlIndent;
  Indent(out, vrmlIndent);
  // The fractions of the cycle, which covers last - first + 1 frames: from 0, below 1. Twelve
  // on the first line, eleven on each further one.
  const double cycle = keys.last - keys.first + 1;
  for (int f = keys.first, n = 1; f <= keys.last; f += keys.step, ++n) {
    out << (f - keys.first) / cycle << ' ';
    // The line breaks fall after keys 12, 23, 34 and so on.
    if (n == 12 || (n > 12 && (n - 12) % 11 == 0)) {
      out << std::endl;
      Indent(out, vrmlIndent);
    }
  }
  --vrmlIndent;
  out << std::endl;
  Line(out, vrmlIndent, "]");
}

// Walks the same frames in the same order as WriteVrmlKeys, so the nth value belongs to the nth
// key as long as the callback returns true. A callback that returns false must have written
// nothing, because no separator follows. The comma after the last value is harmless: VRML reads
// commas as white space.
void shapeC3D::WriteVrmlKeyValues(std::ostream& out, const VrmlKeys& keys,
                                  const std::function<bool(int)>& value) {
  Line(out, vrmlIndent, "keyValue [");
  ++vrmlIndent;
  Indent(out, vrmlIndent);
  // Four values on the first line, three on each further one.
  int n = 0;
  ForEachKey(currentFrame, keys, [&](int f) {
    if (!value(f)) return;
    out << ", ";
    ++n;
    // The line breaks fall after values 4, 7, 10 and so on.
    if (n == 4 || (n > 4 && (n - 4) % 3 == 0)) {
      out << std::endl;
      Indent(out, vrmlIndent);
    }
  });
  --vrmlIndent;
  out << std::endl;
  Line(out, vrmlIndent, "]");
  // The callbacks bring only the markers they need to each key's frame. This full update, made
  // after currentFrame is restored, returns all positions to one common frame.
  UpdatePosition();
}

void shapeC3D::WriteVrmlPositionKeys(std::ostream& out, const VrmlKeys& keys,
                                     const VrmlSource& source, bool translation) {
  TModelObject placement;
  WriteVrmlKeyValues(out, keys, [&](int f) {
    if (source.kind == VrmlSource::kMarker) {
      // The marker has to be updated before its position is read, as the position belongs to
      // whichever frame was computed last.
      UpdateKeyPositions(source.index, -1);
      const double* p = markers[source.index].position;
      if (IsMarkerValid(source.index, f))
        placement.SetPosition(p[0], p[1], p[2]);
      else
        placement.SetPosition(kFarAway, kFarAway, kFarAway);
      placement.WriteVrmlPlacement(out, translation);
      return true;
    }
    // Model objects need no marker, so only the transform and the follow point are brought to this
    // frame.
    UpdateKeyPositions(-1, -1);
    const bool joints = source.kind == VrmlSource::kJointObject;
    TModelObject* object =
        joints ? model->GetJointObject(source.index) : model->GetSegmentObject(source.index);
    if (!object) return false;
    if (joints)
      model->UpdateJointObject(source.index, f);
    else
      model->UpdateSegmentObject(source.index, f);
    object->WriteVrmlPlacement(out, translation);
    return true;
  });
}

// Places a stick piece from its two end markers at each key: the middle between them as position,
// the direction from a to b as rotation. A frame where the distance is not positive, so that no
// direction exists, moves the piece out of the scene with a zero rotation; a value is still
// written, which keeps values and keys paired.
void shapeC3D::WriteVrmlRotationKeys(std::ostream& out, const VrmlKeys& keys,
                                     const VrmlPiece& piece, bool translation) {
  TModelObject placement;
  WriteVrmlKeyValues(out, keys, [&](int f) {
    const double distance = GetDistanceAt(piece.a, piece.b, f);
    UpdateKeyPositions(piece.a, piece.b);
    if (distance > 0) {
      const double* pa = markers[piece.a].position;
      const double* pb = markers[piece.b].position;
      float middle[3];
      // The piece is placed by its middle: ends at x 0.2 and 0.6 put it at 0.4.
      for (int k = 0; k < 3; ++k) middle[k] = (float(pa[k]) + float(pb[k])) / 2;
      placement.SetPosition(middle[0], middle[1], middle[2]);
      // The turn that brings +Z onto the direction from a to b.
      double q[4] = {1, 0, 0, 0}, axisAngle[4];
      TVector3D(pa[0], pa[1], pa[2])
          .GetDirectionQuaternion(TVector3D(pb[0], pb[1], pb[2]), q, 2, 0);
      TQuaternion rotation;
      rotation.Set(q)->GetAxisAngleArray(axisAngle);
      // SetRotation is given degrees with the angle first, while the array holds radians with the
      // angle last: pi / 2 about X, stored as (1, 0, 0, 1.5708), is passed as (90, 1, 0, 0).
      placement.SetRotation(axisAngle[3] * 180 / kPi, axisAngle[0], axisAngle[1], axisAngle[2]);
    } else {
      placement.SetPosition(kFarAway, kFarAway, kFarAway);
      placement.SetRotation(0, 0, 0, 0);
    }
    placement.WriteVrmlPlacement(out, translation);
    return true;
  });
}

// A light counterpart of UpdatePosition for one key: it updates the transform, the follow point
// and at most two markers. A negative index stands for no marker. The follow point comes before
// the markers because its result is passed to their update.
void shapeC3D::UpdateKeyPositions(int a, int b) {
  UpdateTransform();
  if (!data || !data->points) return;
  const bool followed = UpdateFollowPoint();
  const int count = std::min(markerCount, markerRecordCount);
  if (a >= 0 && a < count) UpdateMarkerPosition(a, followed);
  if (b >= 0 && b < count) UpdateMarkerPosition(b, followed);
}

// Writes the timer and connects it to each interpolator, and each interpolator to its node. The
// loops repeat the conditions under which the nodes were written, so each route finds both of its
// ends.
void shapeC3D::WriteVrmlAnimation(std::ostream& out, const std::vector<VrmlPiece>& pieces) {
  out << std::endl;
  out << "#------------------[ Animation ]----------------" << std::endl;
  out << "DEF TIMER TimeSensor {" << std::endl;
  // Frames 0 to 199 at a rate of 100 give a cycle of 2 seconds, the same frame count that
  // WriteVrmlKeys divides by.
  out << "    cycleInterval " << (lastFrame - firstFrame + 1) / double(rate) << std::endl;
  out << "    loop TRUE" << std::endl;
  out << "}" << std::endl;
  out << std::endl;

  const int n = std::min(data->GetNumPoints(), std::min(markerCount, markerRecordCount));
  for (int i = 0; i < n; ++i) {
    if (!IsMarkerVisible(i)) continue;
    out << "ROUTE TIMER.fraction_changed TO POS_INT_MKR_" << i << ".set_fraction" << std::endl;
    out << "ROUTE POS_INT_MKR_" << i << ".value_changed TO MKR_" << i << ".set_translation"
        << std::endl;
    out << std::endl;
  }
  out << std::endl;

  // The four ROUTE lines of a node with both interpolators. The blank before ".value_changed"
  // of the rotation route is the program's own layout; VRML separates tokens by white space.
  auto routes = [&](const char* prefix, int k) {
    out << "ROUTE TIMER.fraction_changed TO ROT_INT_" << prefix << '_' << k << ".set_fraction"
        << std::endl;
    out << "ROUTE ROT_INT_" << prefix << '_' << k << " .value_changed TO " << prefix << '_' << k
        << ".set_rotation" << std::endl;
    out << "ROUTE TIMER.fraction_changed TO POS_INT_" << prefix << '_' << k << ".set_fraction"
        << std::endl;
    out << "ROUTE POS_INT_" << prefix << '_' << k << ".value_changed TO " << prefix << '_' << k
        << ".set_translation" << std::endl;
    out << std::endl;
  };
  // The index in the list is the number the piece's node was given in WriteVrmlMarkers.
  for (size_t k = 0; k < pieces.size(); ++k) routes("SEG", static_cast<int>(k));
  if (!model) return;
  if (model->ShowSeg)
    for (int i = 0; i < model->SegmentCount; ++i)
      if (VrmlModelObject(false, i)) routes("OBJ", i);
  if (model->ShowJoint)
    for (int i = 0; i < model->JointCount; ++i)
      if (VrmlModelObject(true, i)) routes("JNT", i);
}
