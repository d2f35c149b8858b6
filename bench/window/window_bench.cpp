#include "support/editor.hpp"
#include "target.hpp"

namespace wh::bench {
namespace {

void fill_song() {
    while (instruments_count() < 16) {
        add_instrument(false);
    }
    while (pages_count() < 32) {
        page_arrangement_create(add_page());
    }
}

/// The time includes the stand-in engine's share of each call, so the library's own is less.
void rebuild_and_draw(benchmark::State& state) {
    test::Editor editor;
    fill_song();
    for (auto _ : state) {
        editor.window().run_gui_frame();
        editor.frames();
    }
    set_target(state, "at most 2 ms");
}
BENCHMARK(rebuild_and_draw)
    ->Name("window/rebuild and draw, 16 instruments, 32 pages")
    ->Unit(benchmark::kMillisecond);

void undo_window(benchmark::State& state) {
    test::Editor editor;
    fill_song();
    while (debug_edits_count() < 100'000) {
        Grid_snap_on_set(!Grid_snap_on_get());
    }
    editor.command(WH_Command_DebugUndoWindow_Toggle);
    for (auto _ : state) {
        editor.window().run_gui_frame();
        editor.frames();
    }
}
BENCHMARK(undo_window)
    ->Name("window/the same with 100,000 records in the undo window")
    ->Unit(benchmark::kMillisecond);

void idle_frame(benchmark::State& state) {
    test::Editor editor;
    fill_song();
    editor.frames(120);
    const int64_t redraws = editor.shown().redraws;
    for (auto _ : state) {
        editor.frames();
    }
    state.counters["redraws"] = static_cast<double>(editor.shown().redraws - redraws);
    set_target(state, "no redraws");
}
BENCHMARK(idle_frame)->Name("window/idle frame")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh::bench
