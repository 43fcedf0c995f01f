#include "script/values/ValuePins.h"

#include <vector>

#include "script/values/CArray.h"

ValuePins gValuePins;

namespace {

struct Deferred {
  std::vector<CType*> values;
  ~Deferred() {
    for (CType* v : values) delete v;
    delete[] gValuePins.items;
    gValuePins.items = nullptr;
  }
};

Deferred& Waiting() {
  static Deferred deferred;
  return deferred;
}

}  // namespace

void GrowValuePins() {
  Waiting();  // constructed first, so it is destroyed after any later static user
  const int grown = gValuePins.capacity ? gValuePins.capacity * 2 : 256;
  const CType** bigger = new const CType*[size_t(grown)];
  for (int i = 0; i < gValuePins.top; ++i) bigger[i] = gValuePins.items[i];
  delete[] gValuePins.items;
  gValuePins.items = bigger;
  gValuePins.capacity = grown;
}

void ReleaseDeferredValues() {
  std::vector<CType*> released;
  released.swap(Waiting().values);
  gValuePins.deferred = 0;
  for (CType* v : released) delete v;
}

bool ValueContains(const CType* outer, const CType* inner) {
  if (!outer || !inner) return false;
  if (outer == inner) return true;
  if (outer->type() != kTypeArray) return false;
  const CArray* array = static_cast<const CArray*>(outer);
  for (int i = 0; i < array->size(); ++i)
    if (ValueContains(array->At(i), inner)) return true;
  return false;
}

void ReleaseValue(CType* v) {
  if (!v) return;
  for (int i = 0; i < gValuePins.top; ++i) {
    if (ValueContains(v, gValuePins.items[i])) {
      Waiting().values.push_back(v);
      ++gValuePins.deferred;
      return;
    }
  }
  delete v;
}

bool CancelRelease(const CType* v) {
  if (!v) return false;
  std::vector<CType*>& deferred = Waiting().values;
  for (size_t i = deferred.size(); i-- > 0;) {
    if (deferred[i] == v) {
      deferred.erase(deferred.begin() + long(i));
      --gValuePins.deferred;
      return true;
    }
  }
  return false;
}
