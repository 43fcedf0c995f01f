#include "script/tree/ActivationSaves.h"

namespace activation_saves {

Kept gKept[kRecursionStackSize];
Spares gSpares;

Spares::~Spares() {
  for (int t = 0; t < kKinds; ++t) {
    for (int i = 0; i < count[t]; ++i) delete items[t][i];
    count[t] = 0;
  }
}

CType* Remake(const Kept& k) {
  if (k.type == kTypeReal) return new CDouble(k.real);
  if (k.type == kTypeNumber) return new CLong(k.integer);
  return new CBool(k.integer);
}

}  // namespace activation_saves
