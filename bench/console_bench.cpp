// The cost of a checkpoint with nothing pending, and of drawing the whole main menu into the screen model.
#include <benchmark/benchmark.h>

#include "menu/main_menu.h"
#include "program/program.h"
#include "quizfile/file_system.h"

namespace marvent {
namespace {

struct NullDisplay : Display {
    void present(const Screen&) override {}
    void beep() override {}
};
struct NullClock : Clock {
    float secondsSinceMidnight() override { return 0; }
};
struct NullPrinter : PrinterSink {
    ErrorCode write(std::string_view) override { return ErrorCode::None; }
    ErrorCode lineEnd() override { return ErrorCode::None; }
    ErrorCode flush() override { return ErrorCode::None; }
    ErrorCode finishRun() override { return ErrorCode::None; }
};
struct MenuDrawn {};

struct Bench {
    NullDisplay display;
    NullClock clock;
    NullPrinter printer;
    std::unique_ptr<FileSystem> files = openWorkingDirectory(".");
    Program program{Services{display, clock, printer, *files}, showMainMenu};
};

void BM_CheckpointNothingPending(benchmark::State& state) {
    Bench b;
    KeyTrap& traps = b.program.console.traps();
    traps.arm(TrapKey::F10, showMainMenu);
    traps.enable(TrapKey::F10);
    for (auto _ : state) {
        traps.checkpoint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CheckpointNothingPending);

void BM_DrawMainMenu(benchmark::State& state) {
    Bench b;
    b.program.colourMonitor = true;
    // The menu is drawn when it first waits for a key; the wait ends the run.
    b.program.console.keys().idleHook = [](WaitKind) { throw MenuDrawn{}; };
    for (auto _ : state) {
        try {
            showMainMenu(b.program);
        } catch (const MenuDrawn&) {
        }
        benchmark::DoNotOptimize(b.program.console.screen().cell(6, 24));
    }
}
BENCHMARK(BM_DrawMainMenu);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
