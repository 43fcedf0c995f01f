// libs: c3dfile
// Matrix2D::Get and Set sit in every inner loop of drawing and computing. They are inline in
// the header and allocate nothing: element access through them should run at the speed of a
// plain array walk (compare BM_RawArray* with BM_Matrix2D*), and the "allocs" counter stays 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "C3DFile/geometry/Matrix2D.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions (malloc-backed on both sides).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  ++allocations;
  if (void* p = malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  free(p);
}
void operator delete(void* p, size_t) noexcept {
  free(p);
}

namespace {

// A trial-sized point matrix: 60 markers x 3 coordinates, 2000 frames.
constexpr int kRows = 180;
constexpr int kCols = 2000;

// Allocations made by the measured loops themselves (the framework's own are left out).
struct AllocationCount {
  long total = 0;
  long start = 0;
  void Begin() { start = allocations.load(); }
  void End() { total += allocations.load() - start; }
};

void Report(benchmark::State& state, const AllocationCount& count) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kCols);
  state.counters["allocs"] = double(count.total);
}

void BM_RawArrayRead(benchmark::State& state) {
  Matrix2D m(kRows, kCols);
  const double* data = m.GetData();
  AllocationCount count;
  for (auto _ : state) {
    count.Begin();
    double sum = 0;
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r) sum += data[r + c * kRows];
    benchmark::DoNotOptimize(sum);
    count.End();
  }
  Report(state, count);
}

void BM_Matrix2DGet(benchmark::State& state) {
  Matrix2D m(kRows, kCols);
  AllocationCount count;
  for (auto _ : state) {
    count.Begin();
    double sum = 0;
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r) sum += m.Get(r, c);
    benchmark::DoNotOptimize(sum);
    count.End();
  }
  Report(state, count);
}

void BM_RawArrayWrite(benchmark::State& state) {
  Matrix2D m(kRows, kCols);
  double* data = m.GetData();
  AllocationCount count;
  for (auto _ : state) {
    count.Begin();
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r) data[r + c * kRows] = r + c;
    benchmark::ClobberMemory();
    count.End();
  }
  Report(state, count);
}

void BM_Matrix2DSet(benchmark::State& state) {
  Matrix2D m(kRows, kCols);
  AllocationCount count;
  for (auto _ : state) {
    count.Begin();
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r) m.Set(r, c, r + c);
    benchmark::ClobberMemory();
    count.End();
  }
  Report(state, count);
}

}  // namespace

BENCHMARK(BM_RawArrayRead);
BENCHMARK(BM_Matrix2DGet);
BENCHMARK(BM_RawArrayWrite);
BENCHMARK(BM_Matrix2DSet);
