// The skin step of start-up on the real main window, offscreen: reading skin 20, writing the
// library file on a first start, and attaching the skin to the open window until it is repainted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/skin_attachment.h"
#include "assets/skins/built_in_skins.h"
#include "skin_engine/skin_format.h"
#include "support/temp_program_dir.h"
#include "support/window_fixture.h"
#include "ui/main_window.h"

namespace {

void parse_skin_20(benchmark::State& state) {
    const ByteView bytes = built_in_skin(20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(skin::parse_skin(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(parse_skin_20);

// A first start: the carried library written under a temporary name, flushed and renamed.
void write_library_on_first_start(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<TempProgramDir>();
        state.ResumeTiming();
        ensure_skin_library(folder->text());
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(write_library_on_first_start)->Unit(benchmark::kMillisecond);

// Attaching skin 20 while the main window is open, until the window has been drawn again.
void attach_to_open_window(benchmark::State& state) {
    WindowFixture fixture;
    MainWindow& window = *fixture.window;
    window.grab();
    TempProgramDir folder;
    SkinAttacher attacher;
    // The library is loaded before timing starts.
    if (!attacher.apply(folder.text(), 0)) {
        state.SkipWithError("the engine could not be bound");
        return;
    }
    for (auto _ : state) {
        if (!attacher.apply(folder.text(), 20)) {
            state.SkipWithError("the engine could not be bound");
            break;
        }
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(attach_to_open_window)->Unit(benchmark::kMillisecond);

}  // namespace
