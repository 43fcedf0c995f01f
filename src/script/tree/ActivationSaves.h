// Saving what an interrupted activation still needs around a nested activation of the same
// function, without taking the values out of their places where that is safe.
//
// Parameters bound by value get a frame of their own (XCall::RunFramed): the interrupted
// activation's values are moved to the recursion stack untouched and the places get copies of
// the new arguments (CopyOf), so every argument is read as the caller computed it, whichever
// parameter it reads, and the old values come back unchanged (the nested activation's go back
// to the spares, Recycle). The copies are made from spare scalars that earlier activations left
// behind, so a recursion over numbers makes and releases no value per call.
//
// Operand values: a scalar (Bool, Number, Real) that nothing pins and that carries
// no variable name stays in its place: its kind and payload are noted, the nested activation
// overwrites it in place, and the restore writes the payload back. Any other value, and a
// pending call's result, is moved to the recursion stack, leaving its place empty, and moved
// back afterwards, as Expression::Push and Pop do. Every save takes one recursion-stack entry,
// so how deep a recursion may go does not depend on the kinds of the values.
//
// Only a place whose value the nested activation sets again before reading it may keep its
// value: a place that must look empty to the nested activation is saved with MoveValue.
#pragma once

#include <cstdint>

#include "script/values/CScalars.h"
#include "script/values/ValuePins.h"
#include "script/tree/Expression.h"
#include "script/tree/Var.h"

namespace activation_saves {

// What a save noted beside its recursion-stack entry: the type code and payload of a value kept
// in place, or kMoved.
struct Kept {
  int type;
  int32_t integer;
  double real;
};
constexpr int kMoved = -1;

// One record per recursion-stack entry, at the entry's index.
extern Kept gKept[kRecursionStackSize];

// Whether the saves may write the recursion stack directly: it exists, and the caller has made
// sure that it has room for every save of the activation.
inline bool Ready() {
  return RecursionStack.items != nullptr;
}

// Scalars that restores took back from nested activations, unpinned, one list per scalar kind
// (indexed by type code), for the next activations to overwrite in place. A spare may still
// carry its variable name: a parameter's copy of a variable's value is named after that
// variable, and the next copy of it usually has the same name, which then is not made again.
struct Spares {
  // Every scalar a recursion as deep as the recursion stack allows hands back, so that how deep
  // a recursion goes does not change what a call costs. Unused room is never touched.
  static constexpr int kRoom = kRecursionStackSize;
  static constexpr int kKinds = kTypeReal + 1;
  CType* items[kKinds][kRoom] = {};
  int count[kKinds] = {};
  ~Spares();
};
extern Spares gSpares;

inline bool SpareKind(int t) {
  return t == kTypeNumber || t == kTypeReal || t == kTypeBool;
}

inline void MoveValue(CType*& slot) {
  const int at = RecursionStack.top++;
  RecursionStack.items[at] = slot;
  gKept[at].type = kMoved;
  slot = nullptr;
}

// Clears the marks of a spare that carries some (out of line: most spares carry none).
void DropMarks(CType* spare);

// A spare scalar of any kind, unmarked, for a place that is overwritten before it is read; null
// when none is left.
inline CType* TakeSpare() {
  for (int t : {kTypeNumber, kTypeReal, kTypeBool}) {
    if (gSpares.count[t] == 0) continue;
    CType* spare = gSpares.items[t][--gSpares.count[t]];
    if (!spare->Unmarked()) DropMarks(spare);
    return spare;
  }
  return nullptr;
}

// Releases v, or keeps it as a spare when it is a scalar nothing else refers to.
inline void Recycle(CType* v) {
  if (!v) return;
  const int t = v->GetTypeCode();
  if (SpareKind(t) && gSpares.count[t] < Spares::kRoom && !IsPinned(v)) {
    gSpares.items[t][gSpares.count[t]++] = v;
    return;
  }
  ReleaseValue(v);
}

// Overwrites spare, a scalar of the kind t, with v's payload.
inline void WriteScalar(CType* spare, const CType* v, int t) {
  if (t == kTypeReal)
    *static_cast<CDouble*>(spare) = double(*static_cast<const CDouble*>(v));
  else if (t == kTypeNumber)
    *static_cast<CLong*>(spare) = int32_t(*static_cast<const CLong*>(v));
  else
    *static_cast<CBool*>(spare) = int(*static_cast<const CBool*>(v));
}

// CopyOfScalar for a v that carries marks, from the spares (at least one) of its kind t.
CType* CopyOfMarkedScalar(const CType* v, int t);

// CopyOf for a v of the scalar kind t (SpareKind).
inline CType* CopyOfScalar(const CType* v, int t) {
  int& spares = gSpares.count[t];
  if (spares == 0) return v->copy();
  if (!v->Unmarked()) return CopyOfMarkedScalar(v, t);
  // Nothing reads a spare before it gets a new value: it is overwritten at once.
  CType* spare = gSpares.items[t][--spares];
  WriteScalar(spare, v, t);
  if (!spare->Unmarked()) DropMarks(spare);
  return spare;
}

// A copy of v (a Nil for none), as v->copy() makes it, from a spare of v's kind when there is
// one.
inline CType* CopyOf(const CType* v) {
  if (!v) return new CNil();
  const int t = v->GetTypeCode();
  return SpareKind(t) ? CopyOfScalar(v, t) : v->copy();
}

// Notes the kind t and payload of v, a scalar of that kind.
inline void NotePayload(const CType* v, int t, Kept& k) {
  k.type = t;
  if (t == kTypeReal)
    k.real = double(*static_cast<const CDouble*>(v));
  else if (t == kTypeNumber)
    k.integer = int32_t(*static_cast<const CLong*>(v));
  else
    k.integer = int(*static_cast<const CBool*>(v));
}

// Keeps v in its place and notes its payload, when it may stay there; false (and nothing
// done) otherwise.
inline bool KeepInPlace(CType* v) {
  const int t = v ? v->GetTypeCode() : kTypeNil;
  if (!SpareKind(t) || !v->Unmarked() || IsPinned(v)) return false;
  const int at = RecursionStack.top++;
  RecursionStack.items[at] = v;  // the place still owns v
  NotePayload(v, t, gKept[at]);
  return true;
}

inline void SaveValue(CType*& slot) {
  if (!KeepInPlace(slot)) MoveValue(slot);
}

// A value made from a save whose object did not survive the nested activation.
CType* Remake(const Kept& k);

// Writes a kept payload back into now, a scalar of its kind, with the marks a fresh value has.
inline void WritePayload(CType* now, const Kept& k) {
  if (k.type == kTypeReal)
    *static_cast<CDouble*>(now) = k.real;
  else if (k.type == kTypeNumber)
    *static_cast<CLong*>(now) = k.integer;
  else
    *static_cast<CBool*>(now) = k.integer;
  if (!now->Unmarked()) now->ClearMarks();
}

// Undoes the last save, which was made for slot.
inline void RestoreValue(CType*& slot) {
  const int at = --RecursionStack.top;
  CType* saved = RecursionStack.items[at];
  const Kept& k = gKept[at];
  CType* now = slot;
  if (k.type == kMoved) {
    Recycle(now);
    slot = saved;
    return;
  }
  if (now == saved && now->GetTypeCode() == k.type && !IsPinned(now)) {
    // The place kept its object (or got one of the same kind at the same address, which it owns
    // alike): the payload comes back, and the marks a fresh value has.
    WritePayload(now, k);
    return;
  }
  // The nested activation replaced the value (and released the saved one, which nothing else
  // held): a new one takes its payload.
  ReleaseValue(now);
  slot = Remake(k);
}

}  // namespace activation_saves
