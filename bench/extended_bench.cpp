// The cost of the extended arithmetic: each operation, and a key in the decibel window, whose every key
// computes a power and a logarithm.
#include <benchmark/benchmark.h>

#include "app/windows.h"
#include "base/extended.h"
#include "replay/replay.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"

namespace {

using kv::Extended;

// The function is a template argument, so each BENCHMARK line below times one operation under its
// own name.
template <Extended (*F)(Extended)>
void BM_ExtendedFunction(benchmark::State& state) {
  Extended x = 0.7351;
  for (auto _ : state) {
    benchmark::DoNotOptimize(F(x));
    // The argument creeps up so that no call repeats the last one: a million iterations take it
    // from 0.7351 to 0.7361. This addition is timed too.
    x = x + 1e-9;
  }
}
Extended Divide(Extended x) {
  return Extended(2.5) / x;
}
// 10 is no perfect square and the exponent starts near 2.426, so kv::Pow finds no exact power and
// goes through WideLog and WideExp.
Extended Pow(Extended x) {
  return kv::Pow(Extended(10), x * 3.3);
}
BENCHMARK(BM_ExtendedFunction<Divide>);
BENCHMARK(BM_ExtendedFunction<kv::Sqrt>);
BENCHMARK(BM_ExtendedFunction<kv::Exp>);
BENCHMARK(BM_ExtendedFunction<kv::Log>);
BENCHMARK(BM_ExtendedFunction<Pow>);
BENCHMARK(BM_ExtendedFunction<kv::Sin>);
BENCHMARK(BM_ExtendedFunction<kv::Tan>);
BENCHMARK(BM_ExtendedFunction<kv::Atan>);

void BM_KeyAndRedrawInDecibels(benchmark::State& state) {
  kv::ReplayServices services;
  kv::Application app(services, kv::ProgramWindows());
  app.Start();
  kv::Form* form = app.Show("D_I_N");
  form->Get("Text1", 1).SetFocus();
  kv::CellScreen screen;
  const kv::KeyInput digit = kv::KeyFromChar(U'7');
  const kv::KeyInput backspace = *kv::NamedKey("BS");
  // Typed before the timing, so the field has already taken a digit when the 7s and backspaces
  // begin.
  app.desktop().Dispatch(kv::InputEvent::Key(kv::KeyFromChar(U'3')));
  bool type = true;
  for (auto _ : state) {
    app.desktop().Dispatch(kv::InputEvent::Key(type ? digit : backspace));
    app.desktop().Render(screen);
    benchmark::DoNotOptimize(screen.At(5, 40));
    type = !type;
  }
}
BENCHMARK(BM_KeyAndRedrawInDecibels);

}  // namespace
