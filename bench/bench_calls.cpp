// libs: zelt
// Call overhead of the script engine over hand-built trees: 10^6 calls of a small script
// function inside a counted loop, 10^6 calls of a host function that does nothing, and the
// doubly recursive fib(25) (242785 calls, each nested one saving and restoring what the
// interrupted activation still needs on the recursion stack). Reported as calls per second.
//
// Measured (Release, on a shared 8-core virtual machine at load 1-2): 7.9 million script
// calls/s and 9.8 million host calls/s, loop included; fib(25) at 2.3 million calls/s when a
// nested call saved the whole function subtree. Saving only the function's result, parameters,
// inner variables, the call's arguments and the operands pending on the path to the call halves
// the instructions of the fib.zlt script (callgrind, fib(18): 63.5 M -> 31.9 M, 5.3 M of them
// start-up: about 6,960 -> 3,180 instructions per call).
#include <benchmark/benchmark.h>

#include "script/tree/FunctionRegistry.h"
#include "script/values/Values.h"
#include "script/tree/Var.h"
#include "script/tree/XBlock.h"
#include "script/tree/XCall.h"
#include "script/tree/XControl.h"
#include "script/tree/XFunction.h"
#include "script/tree/XImmediate.h"
#include "script/tree/XOperators.h"
#include "script/tree/XVariable.h"

#include "ZeltTrees.h"

namespace {

using namespace zelt_bench;

Expression* Call(XFunction* f, Expression* arg) {
  auto* call = new XCall(f);
  call->Add(arg);
  return call;
}
// A function of one parameter declared in the root block, its body a block of its own.
XFunction* Function(XBlock& root, const char* name, XBlock*& body) {
  auto* f = new XFunction(0, name);
  f->AddLocal("n", 301);
  body = new XBlock;
  f->Add(body);
  f->parent = &root;
  root.funcs.Add(new LexFunc(name, 302, f));
  return f;
}
// FOR i := 1 TO n DO s := e
void Loop(XBlock& root, Var* i, int n, Expression* e) {
  Var* s = Declare(root, "s");
  root.Add(Assign(i, Num(1)));
  root.Add(new XWhile(new XComparison(Read(i), '{', Num(n)), Assign(s, e),
                      Assign(i, Op(Read(i), '+', Num(1)))));
}

constexpr int kCalls = 1000000;

void BM_ScriptFunctionCall(benchmark::State& state) {
  XBlock root;
  XBlock* body = nullptr;
  XFunction* add1 = Function(root, "add1", body);  // RETURN n + 1
  body->Add(new XReturn(Op(Read(add1->Param(0)), '+', Num(1))));
  Var* i = Declare(root, "i");
  Loop(root, i, kCalls, Call(add1, Read(i)));
  for (auto _ : state) {
    root.Calculate();
    benchmark::DoNotOptimize(root.flags);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ScriptFunctionCall)->Unit(benchmark::kMillisecond);

int Nothing(XUserFunction*) {
  return 0;
}

void BM_HostFunctionCall(benchmark::State& state) {
  RegFunc("bench_nothing", Nothing, 1, 0);
  auto* host = static_cast<LexFunc*>(XUserFunction::funcs("bench_nothing"))->func;
  XBlock root;
  Loop(root, Declare(root, "i"), kCalls, Call(host, Num(1)));
  for (auto _ : state) {
    root.Calculate();
    benchmark::DoNotOptimize(root.flags);
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_HostFunctionCall)->Unit(benchmark::kMillisecond);

void BM_Fib25(benchmark::State& state) {
  // FUNCTION fib(n) IF n < 2 THEN RETURN n ELSE RETURN fib(n - 1) + fib(n - 2)
  XBlock root;
  XBlock* body = nullptr;
  XFunction* fib = Function(root, "fib", body);
  Var* n = fib->Param(0);
  body->Add(new XConditional(new XComparison(Read(n), '<', Num(2)), new XReturn(Read(n)),
                             new XReturn(Op(Call(fib, Op(Read(n), '-', Num(1))), '+',
                                            Call(fib, Op(Read(n), '-', Num(2)))))));
  auto* top = new XCall(fib);
  top->Add(Num(25));
  root.Add(top);
  for (auto _ : state) {
    root.Calculate();
    if (root.flags || top->value->value() != 75025) state.SkipWithError("fib(25) is not 75025");
  }
  state.SetItemsProcessed(state.iterations() * 242785);
}
BENCHMARK(BM_Fib25)->Unit(benchmark::kMillisecond);

}  // namespace
