// Names, numbers, positions and selection of the model objects, by id or picking name.
#include <wx/intl.h>

#include "model/gl/C3DModel.h"

TModelObject* C3DModel::GetSegmentObject(int index) {
  // With no segment objects at all, null comes back even for the CoM's index.
  if (SegmentObjects.empty()) return nullptr;
  // Both the count and the vector bound the index, so one within SegmentCount but beyond the
  // objects built gives null instead of an out-of-range read.
  if (index >= 0 && index < SegmentCount && index < static_cast<int>(SegmentObjects.size()))
    return SegmentObjects[index].get();
  if (index == SegmentCount && ComApplied) return &ComObject;
  return nullptr;
}

TModelObject* C3DModel::GetJointObject(int index) {
  if (index < 0 || index >= JointCount || index >= static_cast<int>(JointObjects.size()))
    return nullptr;
  return JointObjects[index].get();
}

wxString C3DModel::GetObjectName(int id) {
  const int n = SegmentCount;
  // With the CoM applied, id n names it; otherwise id n falls through to the joint branch and
  // names joint 0.
  if (id == n && ComApplied) return _("CoM");
  if (id >= 0 && id < n) {
    if (TModelObject* o = GetSegmentObject(id)) return o->ObjectName;
    // No drawable object for this segment, so the name comes from the body itself, read as UTF-8.
    return wxString::FromUTF8(Bodies[id]->Name);
  }
  if (id >= n && id - n < JointCount) return GetJointName(id - n);
  return wxString();
}

wxString C3DModel::GetPickedObjectName(int id) {
  return GetObjectName(Unpicked(id));
}

wxString C3DModel::GetJointName(int index) {
  if (index < 0 || index >= JointCount) return wxString();
  if (TModelObject* o = GetJointObject(index)) return o->ObjectName;
  return wxString::FromUTF8(Joints[index]->BaseName);
}

// Numbers start at 1 within each group. With 15 segments, id 4 gives 5, id 15 gives 16 and id 17,
// which is joint 2, gives 3. A negative id or one past the last joint gives -1.
int C3DModel::GetObjectNumber(int id) {
  const int b = Unpicked(id), n = SegmentCount;
  if (b < 0) return -1;
  if (b <= n) return b + 1;
  if (b - n < JointCount) return b - n + 1;
  return -1;
}

// Clears out before the lookup, so a caller that ignores a false result reads the origin rather
// than old values.
bool C3DModel::GetObjectPosition(int id, float out[3]) {
  out[0] = out[1] = out[2] = 0;
  const int b = Unpicked(id), n = SegmentCount;
  const TModelObject* o = nullptr;
  if (b == n)
    o = &ComObject;
  else if (b >= 0 && b < n)
    o = GetSegmentObject(b);
  else if (b > n)
    o = GetJointObject(b - n);
  if (!o) return false;
  for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(o->Position[k]);
  return true;
}

void C3DModel::SelectObject(int id, int number, bool edit) {
  const int b = Unpicked(id), n = SegmentCount;
  if (b == n && ComApplied) {
    ComObject.Selection = number;
    return;
  }
  // A negative b reaches GetJointObject as a negative index and yields null, so an unknown id
  // changes nothing.
  TModelObject* o = b >= 0 && b < n ? GetSegmentObject(b) : GetJointObject(b - n);
  if (!o) return;
  o->Selection = number;
  o->Editing = edit;
}

void C3DModel::SetJointSelection(int id, int number) {
  // Takes either a picking name or a plain joint index. With 15 segments, 100017 becomes 100017 -
  // 100000 - 15 = joint 2, while 2 is used as it stands.
  const int joint = id > 99999 ? id - kModelPickBase - SegmentCount : id;
  if (TModelObject* o = GetJointObject(joint)) o->Selection = number;
}

// Walks the vectors rather than the counts, so no entry may be null. The CoM is reset even while
// it is not applied, so no old mark returns with it.
void C3DModel::ClearSelection() {
  for (auto& o : SegmentObjects) o->Selection = 0, o->Editing = false;
  for (auto& o : JointObjects) o->Selection = 0, o->Editing = false;
  ComObject.Selection = 0;
  ComObject.Editing = false;
}

bool C3DModel::IsSegmentSelected(int index) {
  const TModelObject* o = GetSegmentObject(index);
  return o && o->Selection != 0;
}

bool C3DModel::IsJointSelected(int index) {
  const TModelObject* o = GetJointObject(index);
  return o && o->Selection != 0;
}

int C3DModel::CountSelectedSegments() {
  int count = 0;
  // The loop ends before index SegmentCount, where IsSegmentSelected would answer for the CoM;
  // that one is added separately below.
  for (int i = 0; i < SegmentCount; ++i) count += IsSegmentSelected(i);
  if (ComApplied && ComObject.Selection != 0) ++count;
  return count;
}

int C3DModel::CountSelectedJoints() {
  int count = 0;
  for (int j = 0; j < JointCount; ++j) count += IsJointSelected(j);
  return count;
}

int C3DModel::CountSelectedObjects() {
  return CountSelectedSegments() + CountSelectedJoints();
}

void C3DModel::GetSelectedSegments(wxArrayInt& indices, wxArrayInt& numbers) {
  indices.Clear();
  numbers.Clear();
  for (int i = 0; i < SegmentCount; ++i) {
    if (!IsSegmentSelected(i)) continue;
    indices.Add(i);
    // Direct access holds here because IsSegmentSelected was true only after GetSegmentObject
    // checked the index.
    numbers.Add(SegmentObjects[i]->Selection);
  }
  if (ComApplied && ComObject.Selection != 0) {
    indices.Add(SegmentCount);
    numbers.Add(ComObject.Selection);
  }
}

void C3DModel::GetSelectedJoints(wxArrayInt& indices, wxArrayInt& numbers) {
  indices.Clear();
  numbers.Clear();
  for (int j = 0; j < JointCount; ++j) {
    if (!IsJointSelected(j)) continue;
    indices.Add(j);
    numbers.Add(JointObjects[j]->Selection);
  }
}

// Inverts the selection numbers into a list of ids. With 15 segments, joint 1 numbered 1 and
// segment 4 numbered 2 give {16, 4}. A place no object claims keeps -1.
void C3DModel::GetSelectionOrder(wxArrayInt& ids) {
  ids.Clear();
  const int count = CountSelectedObjects();
  ids.Add(-1, count);
  auto place = [&](int id, int number) {
    // A number above the count is dropped, since it has no slot; of two equal numbers the one
    // placed later wins.
    if (number >= 1 && number <= count) ids[number - 1] = id;
  };
  wxArrayInt indices, numbers;
  GetSelectedSegments(indices, numbers);  // the CoM comes last, as id n
  for (size_t k = 0; k < indices.size(); ++k) place(indices[k], numbers[k]);
  GetSelectedJoints(indices, numbers);
  for (size_t k = 0; k < indices.size(); ++k) place(SegmentCount + indices[k], numbers[k]);
}

// Plain mean of the selected positions, each object weighing the same. With nothing selected it
// returns false, which also avoids a division by zero, and out stays at zero.
bool C3DModel::GetSelectionCentre(float out[3]) {
  out[0] = out[1] = out[2] = 0;
  double sum[3] = {0, 0, 0};
  int count = 0;
  auto add = [&](const TModelObject& o) {
    for (int k = 0; k < 3; ++k) sum[k] += o.Position[k];
    ++count;
  };
  for (int i = 0; i < SegmentCount; ++i)
    if (IsSegmentSelected(i)) add(*SegmentObjects[i]);
  if (ComApplied && ComObject.Selection != 0) add(ComObject);
  for (int j = 0; j < JointCount; ++j)
    if (IsJointSelected(j)) add(*JointObjects[j]);
  if (count == 0) return false;
  for (int k = 0; k < 3; ++k) out[k] = static_cast<float>(sum[k] / count);
  return true;
}
