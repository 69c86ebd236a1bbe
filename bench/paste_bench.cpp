// How long a paste takes from the terminal's bytes to the field: 5,000 characters decoded, each typed
// into a calculator window's field as a key, and the one redraw after them; pastes of digits of two
// lengths into the calculator and a field, whose cost per digit must not grow with the length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/windows.h"
#include "replay/replay.h"
#include "terminal/decoder.h"
#include "terminal/input.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"

namespace {

// Pastes `bytes` into control `focus` of window `form`, as the terminal's reads deliver them, and draws
// the screen once at the end or, with `draw_each_read`, after every read as the input loop does.
void Paste(benchmark::State& state, const std::string& bytes, const char* form, const char* focus, int index,
           bool draw_each_read) {
  kv::CellScreen screen;
  for (auto _ : state) {
    state.PauseTiming();
    kv::ReplayServices services;
    kv::Application app(services, kv::ProgramWindows());
    app.Start();
    app.Show(form)->Get(focus, index).SetFocus();
    state.ResumeTiming();
    kv::TerminalDecoder decoder;
    kv::InputTranslator translator;
    for (size_t at = 0; at < bytes.size(); at += 4096) {
      decoder.Feed(std::string_view(bytes).substr(at, 4096), 0);
      for (const kv::TermEvent& e : decoder.TakeEvents()) {
        kv::InputEvent out;
        if (translator.Translate(e, out) == kv::InputTranslator::Action::kEvent) app.desktop().Dispatch(out);
      }
      if (draw_each_read) app.desktop().Render(screen);
    }
    app.desktop().Render(screen);
    benchmark::DoNotOptimize(screen.At(7, 50));
  }
}

void BM_PasteOf5000CharactersIntoAField(benchmark::State& state) {
  Paste(state, "\033[200~" + std::string(5000, 'a') + "\033[201~", "Z_O_I_M", "Text1", 2, false);
}
BENCHMARK(BM_PasteOf5000CharactersIntoAField)->Unit(benchmark::kMillisecond);

// A paste of N digits into the calculator's display and into the Ohm's law field of R; the time per
// digit is the figure to compare between the two lengths. The field takes zeros (R stays 0, in range:
// other digits would be beyond a double after 309 of them, and an "Overflow" box would take the rest).
void PasteDigits(benchmark::State& state, const char* form, const char* focus, int index, char digit = 0) {
  const size_t digits = static_cast<size_t>(state.range(0));
  std::string bytes = "\033[200~";
  for (size_t i = 0; i < digits; ++i) bytes.push_back(digit ? digit : static_cast<char>('1' + i % 9));
  Paste(state, bytes + "\033[201~", form, focus, index, true);
  state.counters["per digit"] =
      benchmark::Counter(static_cast<double>(digits),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PasteOfDigitsIntoTheCalculator(benchmark::State& state) {
  PasteDigits(state, "C_A_L_C", "pctKeyTrap", -1);
}
BENCHMARK(BM_PasteOfDigitsIntoTheCalculator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PasteOfDigitsIntoOhmsLaw(benchmark::State& state) {
  PasteDigits(state, "Z_O_I_M", "Text1", 2, '0');
}
BENCHMARK(BM_PasteOfDigitsIntoOhmsLaw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Backspace at the end of Ohm's law's field of R holding N zeros, with the redraw after each key: the
// time per key is the figure to compare between the lengths.
void BM_BackspaceAtTheEndOfAField(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  constexpr int kKeys = 64;
  kv::CellScreen screen;
  kv::ReplayServices services;
  // Made and dropped while the clock is stopped: a long field costs its length to build and to free.
  std::unique_ptr<kv::Application> app;
  for (auto _ : state) {
    state.PauseTiming();
    app.reset();
    app = std::make_unique<kv::Application>(services, kv::ProgramWindows());
    app->Start();
    kv::Control& field = app->Show("Z_O_I_M")->Get("Text1", 2);
    field.SetFocus();
    for (size_t i = 0; i < length; ++i) field.TypeChar(U'0');
    // As typed: the window has read the field after its last key.
    benchmark::DoNotOptimize(field.Number());
    app->desktop().Render(screen);
    state.ResumeTiming();
    for (int i = 0; i < kKeys; ++i) {
      app->desktop().Dispatch(kv::InputEvent::Key(kv::KeyInput{kv::key::kBackspace, 8, 0}));
      app->desktop().Render(screen);
    }
    benchmark::DoNotOptimize(screen.At(7, 50));
  }
  state.counters["per key"] =
      benchmark::Counter(kKeys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BackspaceAtTheEndOfAField)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
