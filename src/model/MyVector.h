// A growable-once block of doubles: the scratch series of the numerical kernels. The block comes
// from the C allocator and is released by Free or the destructor.
#pragma once

class MyVector {
 public:
  // Allocates count zero-filled doubles (count > 0) and stores fill in each when fill is not 0.
  // Stays empty when the allocation fails.
  explicit MyVector(int count = 0, double fill = 0.0);
  MyVector(const MyVector&) = delete;
  MyVector& operator=(const MyVector&) = delete;

  virtual int GetSize() const { return Size; }
  virtual int GetCount() const { return Size; }
  // Releases the block; the vector becomes empty.
  virtual void Free();
  // Frees, then allocates n doubles (zero-filled when zero is true). False when n <= 0 or the
  // allocation fails; the vector is then empty.
  virtual bool Alloc(int n, bool zero);
  // Allocates n zero-filled doubles and copies the n values when that succeeded.
  virtual void Set(int n, const double* values);
  // Becomes a copy of other.
  virtual void Copy(const MyVector& other);
  // Sets every element to x.
  virtual void Fill(double x);
  virtual ~MyVector();  // declared after the operations so that they keep the first slots

  double* Values = nullptr;
  int Size = 0;
};
