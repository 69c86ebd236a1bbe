// How long one key takes: the whole handling of a key in a calculator window and the redraw of the
// screen that follows it.
#include <benchmark/benchmark.h>

#include "app/windows.h"
#include "replay/replay.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"

namespace {

void BM_KeyAndRedrawInOhmsLaw(benchmark::State& state) {
  kv::ReplayServices services;
  kv::Application app(services, kv::ProgramWindows());
  app.Start();
  kv::Form* form = app.Show("Z_O_I_M");
  form->Get("Text1", 2).SetFocus();
  kv::CellScreen screen;
  const kv::KeyInput digit = kv::KeyFromChar(U'7');
  const kv::KeyInput backspace = *kv::NamedKey("BS");
  bool type = true;
  for (auto _ : state) {
    app.desktop().Dispatch(kv::InputEvent::Key(type ? digit : backspace));
    app.desktop().Render(screen);
    benchmark::DoNotOptimize(screen.At(5, 40));
    // Digit and backspace take turns so that the text does not grow with the number of iterations;
    // the reported time averages the two keys.
    type = !type;
  }
}
BENCHMARK(BM_KeyAndRedrawInOhmsLaw);

void BM_RedrawMainWindowWithMenuOpen(benchmark::State& state) {
  kv::ReplayServices services;
  kv::Application app(services, kv::ProgramWindows());
  app.Start();
  // The Cyrillic letter after the & in "&Радиоэлементы"; with Alt it is sent once, before the
  // loop, which then times redraws alone.
  kv::KeyInput alt = kv::KeyFromChar(U'р');
  alt.shift |= kv::kAltMask;
  app.desktop().Dispatch(kv::InputEvent::Key(alt));
  kv::CellScreen screen;
  for (auto _ : state) {
    app.desktop().Render(screen);
    benchmark::DoNotOptimize(screen.At(3, 30));
  }
}
BENCHMARK(BM_RedrawMainWindowWithMenuOpen);

}  // namespace

// Defines main, which runs the benchmarks registered in the program, so only one bench file linked
// into it may have this line.
BENCHMARK_MAIN();
