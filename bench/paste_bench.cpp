// How long a paste takes from the terminal's bytes to the field: 5,000 characters decoded, each typed
// into a calculator window's field as a key, and the one redraw after them.
#include <benchmark/benchmark.h>

#include <string>

#include "app/windows.h"
#include "replay/replay.h"
#include "terminal/decoder.h"
#include "terminal/input.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"

namespace {

void BM_PasteOf5000CharactersIntoAField(benchmark::State& state) {
  const std::string bytes = "\033[200~" + std::string(5000, 'a') + "\033[201~";
  kv::CellScreen screen;
  for (auto _ : state) {
    state.PauseTiming();
    kv::ReplayServices services;
    kv::Application app(services, kv::ProgramWindows());
    app.Start();
    kv::Form* form = app.Show("Z_O_I_M");
    form->Get("Text1", 2).SetFocus();
    state.ResumeTiming();
    kv::TerminalDecoder decoder;
    kv::InputTranslator translator;
    // As the terminal's reads deliver it.
    for (size_t at = 0; at < bytes.size(); at += 4096) {
      decoder.Feed(std::string_view(bytes).substr(at, 4096), 0);
      for (const kv::TermEvent& e : decoder.TakeEvents()) {
        kv::InputEvent out;
        if (translator.Translate(e, out) == kv::InputTranslator::Action::kEvent) app.desktop().Dispatch(out);
      }
    }
    app.desktop().Render(screen);
    benchmark::DoNotOptimize(screen.At(7, 50));
  }
}
BENCHMARK(BM_PasteOf5000CharactersIntoAField)->Unit(benchmark::kMillisecond);

}  // namespace
