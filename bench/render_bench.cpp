// The terminal layer's costs: the real menu run headless through the real renderer (bytes per bar
// move, as a terminal would receive them), the renderer alone (time per bar move and per full repaint)
// and the key decoder (time per key).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/services.h"
#include "menu/main_menu.h"
#include "menu/title_screen.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"
#include "program/program.h"
#include "quizfile/file_system.h"

namespace marvent {
namespace {

struct StepClock : Clock {
    float t = 36000.0f;
    float secondsSinceMidnight() override { return t += 0.01f; }
};

struct NoPrinter : PrinterSink {
    ErrorCode write(std::string_view) override { return ErrorCode::None; }
    ErrorCode lineEnd() override { return ErrorCode::None; }
    ErrorCode flush() override { return ErrorCode::None; }
    ErrorCode finishRun() override { return ErrorCode::None; }
};

// Renders every present as the terminal would get it and keeps the frames and the byte counts.
struct RenderingDisplay : Display {
    Renderer renderer;
    std::string bytes;
    std::vector<Frame> frames;
    std::vector<std::size_t> sizes;
    void present(const Screen& screen) override {
        frames.push_back(Frame::of(screen));
        bytes.clear();
        renderer.render(frames.back(), bytes);
        sizes.push_back(bytes.size());
    }
    void beep() override {}
};

struct Stop {};

// The title screen, "Y", then `moves` presses of Down in the colour menu. Presents: title, menu, moves.
RenderingDisplay menuSession(int moves) {
    RenderingDisplay display;
    StepClock clock;
    NoPrinter printer;
    auto files = openWorkingDirectory(".");
    Program program(Services{display, clock, printer, *files}, showMainMenu);
    int left = moves;
    program.console.keys().idleHook = [&](WaitKind) {
        if (display.sizes.size() == 1) return program.console.keys().push(Key::character('Y'));
        if (left-- == 0) throw Stop{};
        program.console.keys().push(Key::extendedKey(scan::kDown));
    };
    try {
        runProgram(program, titleScreen);
    } catch (const Stop&) {
    }
    return display;
}

void BM_MenuBarMoveBytes(benchmark::State& state) {
    std::size_t bytes = 0, moves = 0, title = 0, menu = 0;
    for (auto _ : state) {
        RenderingDisplay d = menuSession(60);
        title = d.sizes[0];
        menu = d.sizes[1];
        for (std::size_t i = 2; i < d.sizes.size(); ++i, ++moves) bytes += d.sizes[i];
    }
    state.counters["bytes_per_move"] = static_cast<double>(bytes) / static_cast<double>(moves);
    state.counters["title_bytes"] = static_cast<double>(title);
    state.counters["menu_bytes"] = static_cast<double>(menu);
}
BENCHMARK(BM_MenuBarMoveBytes)->Unit(benchmark::kMillisecond);

void BM_RenderBarMove(benchmark::State& state) {
    const RenderingDisplay d = menuSession(2);
    Renderer renderer;
    std::string out;
    renderer.render(d.frames[1], out);
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        renderer.render(d.frames[2 + (i++ & 1)], out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RenderBarMove);

void BM_RenderFullRepaint(benchmark::State& state) {
    const RenderingDisplay d = menuSession(0);
    Renderer renderer;
    std::string out;
    for (auto _ : state) {
        out.clear();
        renderer.invalidate();
        renderer.render(d.frames[1], out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RenderFullRepaint);

void BM_DecodeKeys(benchmark::State& state) {
    const std::string input = "\x1b[A\x1b[B\x1bOA\x1b[15~\x1b[21;5~abc\xc3\xa9\x7f\r\x1b[1;5D\x1b[[E";
    constexpr int kKeys = 14;
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    for (auto _ : state) {
        out.clear();
        decoder.feed(input, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DecodeKeys);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
