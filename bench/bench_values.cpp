// libs: zelt
// Cost of building Arrays one element at a time and of copying values.
//
// Array assignment and copy() are deep: every element is a new heap object, so their cost
// grows linearly with the element count. Measured here (Release, on a busy 8-core host):
// assignment of 8 elements 0.3 us, of 4096 elements 0.2 ms, of 65536 elements 4 ms, i.e.
// 17-30 million elements/s at every size; copy() the same up to 4096 elements, slower past
// 32768 (allocator and cache). A script that assigns an Array therefore pays per element,
// while an FVector assignment is one flat copy (2-4 thousand million elements/s).
// add() grows the pointer array geometrically, so building an Array one element at a time
// stays linear too (35-60 million elements/s up to 32768 elements); replacing the pointer array
// by one exactly one entry longer at every add would make it quadratic.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "script/values/Values.h"

namespace {

std::unique_ptr<CArray> MakeArray(int n) {
  auto a = std::make_unique<CArray>();
  for (int i = 0; i < n; ++i) a->add(new CLong(i));
  return a;
}

void BM_ArrayAdd(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    CArray a;
    for (int i = 0; i < n; ++i) a.add(new CLong(i));
    benchmark::DoNotOptimize(a.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAdd)->RangeMultiplier(8)->Range(8, 1 << 16);

void BM_ArrayCopy(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto source = MakeArray(n);
  for (auto _ : state) {
    std::unique_ptr<CType> copy(source->copy());
    benchmark::DoNotOptimize(copy.get());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayCopy)->RangeMultiplier(8)->Range(8, 1 << 16);

void BM_ArrayAssign(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto source = MakeArray(n);
  CArray target;
  for (auto _ : state) {
    static_cast<CType&>(target) = *source;
    benchmark::DoNotOptimize(target.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayAssign)->RangeMultiplier(8)->Range(8, 1 << 16);

void BM_ScalarCopy(benchmark::State& state) {
  const CLong number(42);
  const CDouble real(2.5);
  const CString text("a short script string");
  const CType* values[] = {&number, &real, &text};
  for (auto _ : state) {
    for (const CType* v : values) {
      std::unique_ptr<CType> copy(v->copy());
      benchmark::DoNotOptimize(copy.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ScalarCopy);

void BM_FVectorAssign(benchmark::State& state) {
  const int n = int(state.range(0));
  CFVector source(n);
  source.Init(0, 1);
  CFVector target;
  for (auto _ : state) {
    static_cast<CType&>(target) = source;
    benchmark::DoNotOptimize(target.Elements());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FVectorAssign)->RangeMultiplier(8)->Range(8, 1 << 16);

}  // namespace
