#include "script/tree/ActivationSaves.h"

#include <utility>

namespace activation_saves {

Kept gKept[kRecursionStackSize];
Spares gSpares;

Spares::~Spares() {
  for (int t = 0; t < kKinds; ++t) {
    for (int i = 0; i < count[t]; ++i) delete items[t][i];
    count[t] = 0;
  }
}

void DropMarks(CType* spare) {
  spare->ClearMarks();
}

namespace {

// CopyOfMarkedScalar when neither of the two spares on top has v's name.
[[gnu::noinline]] CType* CopyOfMarkedScalarSearched(const CType* v, int t) {
  int& spares = gSpares.count[t];
  CType** const items = gSpares.items[t];
  if (const char* name = v->GetVarName()) {
    // A spare of the same name among the last few keeps its name, which then is not made
    // again: the parameters of a recursion go back in the order they are taken again.
    for (int i = spares - 3; i >= 0 && i >= spares - 4; --i) {
      const char* has = items[i]->GetVarName();
      if (has && CType::SameVarName(has, name)) {
        std::swap(items[i], items[spares - 1]);
        break;
      }
    }
  }
  CType* spare = items[--spares];
  WriteScalar(spare, v, t);
  spare->TakeMarksOf(*v, true);
  return spare;
}

}  // namespace

CType* CopyOfMarkedScalar(const CType* v, int t) {
  int& spares = gSpares.count[t];
  CType** const items = gSpares.items[t];
  // Most often one of the two spares on top is the one this parameter gave back at its last
  // return (the other the result of the deepest call), named as the copy must be: it keeps its
  // name and takes the saved flag.
  CType* spare = items[spares - 1];
  if (!spare->HasVarNameOf(*v)) {
    if (spares < 2 || !items[spares - 2]->HasVarNameOf(*v)) return CopyOfMarkedScalarSearched(v, t);
    spare = items[spares - 2];
    items[spares - 2] = items[spares - 1];
  }
  --spares;
  WriteScalar(spare, v, t);
  spare->TakeSavedOf(*v);
  return spare;
}

CType* Remake(const Kept& k) {
  if (k.type == kTypeReal) return new CDouble(k.real);
  if (k.type == kTypeNumber) return new CLong(k.integer);
  return new CBool(k.integer);
}

}  // namespace activation_saves
