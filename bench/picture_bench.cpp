// How long showing a circuit picture takes, from the key on "Показать схему" to the last byte written
// to the terminal (the picture drawn, turned into the terminal's image or cells, written), then a key
// that ends it and the windows drawn again. Each way of showing it, at the sizes of usual terminals.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "app/windows.h"
#include "replay/replay.h"
#include "terminal/picture_output.h"
#include "toolkit/cell_screen.h"
#include "toolkit/desktop.h"

namespace {

// Presses Enter on the focused button while the benchmark runs; answers each picture with its
// bytes, written to /dev/null, and a key.
class PictureSource : public kv::EventSource {
 public:
  PictureSource(benchmark::State& state, const kv::TerminalAbilities& terminal)
      : state_(state), terminal_(terminal), sink_(open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
  ~PictureSource() override { close(sink_); }

  kv::InputEvent Next(kv::Desktop& desktop) override {
    if (const kv::GraphicsScreen* picture = desktop.picture()) {
      std::string why;
      const std::string bytes = kv::PictureOutput(*picture, terminal_, why);
      if (bytes.empty()) state_.SkipWithError(why.c_str());
      if (write(sink_, bytes.data(), bytes.size()) < 0) state_.SkipWithError("no /dev/null");
      return kv::InputEvent::Key(*kv::NamedKey("Esc"));
    }
    desktop.Render(screen_);  // the windows, back after the picture
    if (state_.KeepRunning()) return kv::InputEvent::Key(*kv::NamedKey("Enter"));
    desktop.Quit();
    return {};
  }
  void Present(kv::Desktop&) override {}

 private:
  benchmark::State& state_;
  kv::TerminalAbilities terminal_;
  int sink_;
  kv::CellScreen screen_;
};

void ShowPicture(benchmark::State& state, kv::GraphicsWay way, int cols, int rows, int cell_width,
                 int cell_height) {
  kv::ReplayServices services;
  kv::Application app(services, kv::ProgramWindows());
  app.Start();
  kv::Form* form = app.Show("P_F");
  for (int i = 0; i < 3; ++i) form->Get("Text1", i).SetText(i == 2 ? ".1" : "1000");
  form->Get("Command1", 0).SetFocus();
  kv::TerminalAbilities terminal;
  terminal.way = way;
  terminal.cols = cols;
  terminal.rows = rows;
  terminal.cell_width = cell_width;
  terminal.cell_height = cell_height;
  // A first picture before the clock runs (libpng is loaded by the first kitty or iTerm2 picture).
  std::string why;
  kv::PictureOutput(kv::GraphicsScreen(), terminal, why);
  PictureSource source(state, terminal);
  app.desktop().Run(source);
}

BENCHMARK_CAPTURE(ShowPicture, cells_80x25, kv::GraphicsWay::kCells, 80, 25, 8, 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowPicture, sixel_80x25_8x16, kv::GraphicsWay::kSixel, 80, 25, 8, 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowPicture, sixel_160x50_10x20, kv::GraphicsWay::kSixel, 160, 50, 10, 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowPicture, kitty_120x40_9x18, kv::GraphicsWay::kKitty, 120, 40, 9, 18)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowPicture, iterm_120x40_9x18, kv::GraphicsWay::kIterm, 120, 40, 9, 18)
    ->Unit(benchmark::kMillisecond);

}  // namespace
