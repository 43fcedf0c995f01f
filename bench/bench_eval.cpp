// libs: zelt
// The evaluation loop of the script engine over hand-built trees: a counted loop of 10^7 passes
// (FOR i := 1 TO n DO s := s + i) and a Mandelbrot grid (nested counted loops around a WHILE
// loop of Real arithmetic), and a counted loop that assigns a String and an FVector of
// unchanged size (s := t; v := w). Reported as loop passes per second.
#include <benchmark/benchmark.h>

#include "script/values/CVector.h"
#include "script/values/Values.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XControl.h"
#include "script/tree/XImmediate.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

#include "ZeltTrees.h"

namespace {

using namespace zelt_bench;

// FOR v := from TO to DO body, as the grammar builds it.
void For(XBlock& block, Var* v, Expression* from, Expression* to, Expression* body) {
  block.Add(Assign(v, from));
  block.Add(
      new XWhile(new XComparison(Read(v), '{', to), body, Assign(v, Op(Read(v), '+', Num(1)))));
}

void BM_CountedLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  XBlock block;
  Var* i = Declare(block, "i");
  Var* s = Declare(block, "s");
  block.Add(Assign(s, Num(0)));
  For(block, i, Num(1), Num(n), Assign(s, Op(Read(s), '+', Read(i))));
  for (auto _ : state) {
    block.Calculate();
    benchmark::DoNotOptimize(s->value);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CountedLoop)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_Mandelbrot(benchmark::State& state) {
  const int size = int(state.range(0));
  const int maxIter = 50;
  XBlock block;
  Var* px = Declare(block, "px");
  Var* py = Declare(block, "py");
  Var* x = Declare(block, "x");
  Var* y = Declare(block, "y");
  Var* xt = Declare(block, "xt");
  Var* k = Declare(block, "k");
  Var* total = Declare(block, "total");
  const double step = 3.0 / size;

  auto* inner = new XBlock;
  inner->Add(Assign(xt, Op(Op(Op(Read(x), '*', Read(x)), '-', Op(Read(y), '*', Read(y))), '+',
                           Op(Op(Read(px), '*', Real(step)), '-', Real(2.0)))));
  inner->Add(Assign(y, Op(Op(Op(Real(2.0), '*', Read(x)), '*', Read(y)), '+',
                          Op(Op(Read(py), '*', Real(step)), '-', Real(1.5)))));
  inner->Add(Assign(x, Read(xt)));
  inner->Add(Assign(k, Op(Read(k), '+', Num(1))));
  auto* escape =
      new XBool2(new XComparison(Op(Op(Read(x), '*', Read(x)), '+', Op(Read(y), '*', Read(y))), '{',
                                 Real(4.0)),
                 '&', new XComparison(Read(k), '<', Num(maxIter)));

  auto* point = new XBlock;
  point->Add(Assign(x, Real(0.0)))->Add(Assign(y, Real(0.0)))->Add(Assign(k, Num(0)));
  point->Add(new XWhile(escape, inner, nullptr));
  point->Add(Assign(total, Op(Read(total), '+', Read(k))));
  auto* row = new XBlock;
  For(*row, px, Num(0), Num(size - 1), point);
  block.Add(Assign(total, Num(0)));
  For(block, py, Num(0), Num(size - 1), row);

  long passes = 0;
  for (auto _ : state) {
    block.Calculate();
    passes += int32_t(*static_cast<CLong*>(total->value));
  }
  state.SetItemsProcessed(passes);
  state.counters["iterations/point"] =
      double(int32_t(*static_cast<CLong*>(total->value))) / (double(size) * size);
}
BENCHMARK(BM_Mandelbrot)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SameSizeAssign(benchmark::State& state) {
  const int n = int(state.range(0));
  XBlock block;
  Var* i = Declare(block, "i");
  Var* s = Declare(block, "s");
  Var* t = Declare(block, "t");
  Var* v = Declare(block, "v");
  Var* w = Declare(block, "w");
  delete t->value;
  t->value = new CString("a text of some length");
  delete w->value;
  w->value = new CFVector(100);
  auto* body = new XBlock;
  body->Add(Assign(s, Read(t)))->Add(Assign(v, Read(w)));
  For(block, i, Num(1), Num(n), body);
  for (auto _ : state) {
    block.Calculate();
    benchmark::DoNotOptimize(s->value);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SameSizeAssign)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
