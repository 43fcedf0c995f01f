// Life cycle of the model of a trial, its objects, and what changes all of them at once.
#include "model/gl/C3DModel.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cmath>

#include "C3DFile/DataFile.h"
#include "C3DFile/geometry/Matrix2D.h"
#include "platform/TempFolder.h"

C3DModel::C3DModel()
    : ShowSeg(true),
      ShowJoint(true),
      AutoScale(false),
      NeedsRun(false),
      ChainStarted(false),
      Modified(false),
      Quiet(false) {
  ResetBodies();
  Invalid = 0.0;
  // The working copy of the model file for re-runs: a new empty file of its own.
  WorkFile = platform::MakeProgramTempFile("~md");
  SetComLook();
}

C3DModel::~C3DModel() {
  // The name can be empty when no temporary file could be made.
  if (!WorkFile.empty() && wxFileName::FileExists(WorkFile)) wxRemoveFile(WorkFile);
  // Listed snapshots cannot be reached once the model is gone.
  ClearUndo();
  // Virtual calls in a destructor stop at this class anyway; the qualified name makes that plain.
  C3DModel::FreeAll();
  // The centre of mass object is a direct member, which DeleteObjects does not touch.
  ComObject.FreeLists();
}

void C3DModel::SetComLook() {
  ComObject.Set(-1, _("CoM"), 0, 1, 0, 0.03f, 0.03f, 0.03f, kModelSphere);
}

void C3DModel::DeleteObjects() {
  SegmentObjects.clear();
  JointObjects.clear();
}

// Every reset drops the drawable objects, even one that keeps the bodies, so CreateObjects has to
// run again afterwards.
void C3DModel::Reset(bool resetBodies) {
  DeleteObjects();
  Modified = false;
  TKelvraModel::Reset(resetBodies);
}

void C3DModel::FreeAll() {
  TKelvraModel::FreeAll();
  DeleteObjects();
}

wxString C3DModel::GetUndoLabel() {
  // The test comes first because Last() needs a list that is not empty.
  return UndoList.IsEmpty() ? wxString() : UndoList.Last().label;
}

// Builds from the computed radii and lengths, so the segment computation must have run before.
// Joint ids continue after the segments: with 3 segments, joint 0 gets id 3.
void C3DModel::CreateObjects() {
  DeleteObjects();
  if (SegmentCount > 0) {
    for (int i = 0; i < SegmentCount; ++i) {
      const TModelBody* b = Bodies[i];
      auto object = std::make_unique<TModelObject>();
      // The record keeps the user's fractions; the object is drawn in metres.
      object->Create(i, wxString::FromUTF8(b->Name), 0, 0, 0.75f, float(b->ComputedR1),
                     float(b->ComputedR2), float(b->ComputedLong), kModelBone);
      object->CGRatio = float(b->CG);
      // The ratio is set after Create, so the shape is built again to take it in.
      object->Rebuild();
      SegmentObjects.push_back(std::move(object));
    }
    SetComLook();
  }
  for (int j = 0; j < JointCount; ++j) {
    auto object = std::make_unique<TModelObject>();
    object->Create(SegmentCount + j, wxString::FromUTF8(Joints[j]->BaseName), 0.5f, 0.2f, 0, 0.05f,
                   0.05f, 0.05f, kModelSphere);
    JointObjects.push_back(std::move(object));
  }
}

void C3DModel::SyncObjectNames(TDataFile* trial) {
  // There may be fewer objects than records, so the loop keeps to the smaller count.
  const int count = std::min<int>(SegmentCount, static_cast<int>(SegmentObjects.size()));
  for (int i = 0; i < count; ++i) Bodies[i]->SetName(SegmentObjects[i]->ObjectName.utf8_str());
  if (AutoScale) SetAutoScale(true, trial);
}

// The flag is stored even when nothing can be scaled yet; SyncObjectNames applies it later, once a
// rebuilt model has its objects. Segments without two distinct markers inside the trial are passed
// over and keep their length.
void C3DModel::SetAutoScale(bool on, TDataFile* trial) {
  AutoScale = on;
  if (!on || !trial || !trial->points || SegmentObjects.empty()) return;
  const int d = trial->dimension, pointCount = trial->GetPointCount();
  const int axes = std::min(d, 3);
  const int frames = trial->points->GetCols();
  const int count = std::min<int>(SegmentCount, static_cast<int>(SegmentObjects.size()));
  for (int i = 0; i < count; ++i) {
    const TModelBody* b = Bodies[i];
    int p1 = b->P1, p2 = b->P2;  // 1-based
    if (IsLabel) {
      // FindPoint counts from 0 while the record's markers count from 1. A result of -1 becomes 0
      // and is rejected by the range test below.
      p1 = trial->FindPoint(b->Name1) + 1;
      p2 = trial->FindPoint(b->Name2) + 1;
    }
    if (p1 == p2 || p1 < 1 || p2 < 1 || p1 > pointCount || p2 > pointCount) continue;
    for (int f = 0; f < frames; ++f) {
      double a[3], c[3], sum = 0;
      bool present = true;
      for (int k = 0; k < axes; ++k) {
        a[k] = trial->Coordinate(p1 - 1, k, f);
        c[k] = trial->Coordinate(p2 - 1, k, f);
        // A coordinate of exactly 0 on any axis counts as a missing marker, so the frame is not
        // used.
        present = present && a[k] != 0.0 && c[k] != 0.0;
        sum += (a[k] - c[k]) * (a[k] - c[k]);
      }
      const double length = std::sqrt(sum) / Divide;
      // Written as a negated comparison so that a NaN length is skipped too. Divide scales trial
      // units to model units: 400 apart with Divide 1000 gives 0.4.
      if (!present || !(length > 1e-6)) continue;
      SegmentObjects[i]->Size[2] = static_cast<float>(length);
      SegmentObjects[i]->Rebuild();
      // The first usable frame settles the length; later frames are not averaged in.
      break;
    }
  }
}

void C3DModel::SetWireframe(bool on) {
  for (auto& object : SegmentObjects) {
    object->Wireframe = on;
    object->Rebuild();
  }
}
