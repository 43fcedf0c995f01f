/*
 * Manages one C-allocated block of doubles that Alloc replaces, with Set and Copy built on it; old
 * contents are not carried over.
 */
#include "model/MyVector.h"

#include <cstdlib>
#include <cstring>

MyVector::MyVector(int count, double fill) {
  if (count > 0 && Alloc(count, true) && fill != 0.0) Fill(fill);
}

MyVector::~MyVector() {
  std::free(Values);
}

void MyVector::Free() {
  std::free(Values);
  Values = nullptr;
  Size = 0;
}

bool MyVector::Alloc(int n, bool zero) {
  Free();
  if (n <= 0) return false;
  void* block = zero ? std::calloc(static_cast<size_t>(n), sizeof(double))
                     : std::malloc(static_cast<size_t>(n) * sizeof(double));
  if (!block) return false;
  Values = static_cast<double*>(block);
  Size = n;
  return true;
}

void MyVector::Set(int n, const double* values) {
  // Alloc frees the old block first, so values must not point into this vector.
  if (Alloc(n, true) && values)
    std::memcpy(Values, values, static_cast<size_t>(n) * sizeof(double));
}

void MyVector::Copy(const MyVector& other) {
  // Without this test Alloc would free the source before it is read.
  if (&other == this) return;
  if (Alloc(other.Size, true))
    std::memcpy(Values, other.Values, static_cast<size_t>(Size) * sizeof(double));
}

void MyVector::Fill(double x) {
  for (int i = 0; i < Size; ++i) Values[i] = x;
}
