#include "support/editor.hpp"
#include "support/song.hpp"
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

/// Of which some twenty show in the instruments panel, and a few groups on the stage.
constexpr int64_t many_instruments = 10'000;

/// Where the pointer is during the frames.
enum class Pointer { Still, OverPanel, OverStage };

/// The CPU time of a frame in which nothing happens, and of one that the pointer's move over the
/// instruments panel or over the stage rebuilds, with only the groups' editing instruments selectable or all.
void frames_of_many_instruments(benchmark::State& state) {
    test::Editor editor;
    const bool group_each = state.range(0) != 0;
    const bool all_selectable = state.range(1) != 0;
    test::add_instruments_as_a_reader_does(editing_page_get(), many_instruments, group_each, all_selectable);
    editor.window().run_gui_frame();
    editor.frames(120);
    const auto pointer = static_cast<Pointer>(state.range(2));
    const godot::Vector2 at =
        pointer == Pointer::OverStage ? godot::Vector2(900, 400) : godot::Vector2(100, 300);
    float wobble = 1;
    for (auto _ : state) {
        if (pointer != Pointer::Still) {
            editor.input().move({at.x + (wobble = -wobble), at.y});
        }
        editor.frames();
    }
    set_target(state, "at most 1 ms, as with 16 instruments");
}
BENCHMARK(frames_of_many_instruments)
    ->Name("window/frame of 10,000 instruments")
    ->ArgNames({"group_each", "all_selectable", "pointer"})
    ->ArgsProduct({{0, 1},
                   {0, 1},
                   {static_cast<int64_t>(Pointer::Still), static_cast<int64_t>(Pointer::OverPanel),
                    static_cast<int64_t>(Pointer::OverStage)}})
    ->MeasureProcessCPUTime() // the audio thread's too
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh::bench
