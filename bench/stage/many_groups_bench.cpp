// The stage's frame over a song of many instruments: each in a group of its own, against all in one group,
// with only the groups' editing instruments selectable and with all of them.
#include "support/stage_rig.hpp"
#include "target.hpp"

namespace wh::test {
namespace {

constexpr int64_t instrument_count = 10'000;

struct ManyGroups : StageRig {
    ManyGroups(bool group_each, bool all_selectable) {
        add_instruments_as_a_reader_does(instrument_count, group_each, all_selectable);
    }
};

void frame_of_10000_instruments(benchmark::State& state) {
    ManyGroups song(state.range(0) != 0, state.range(1) != 0);
    float wobble = 1;
    for (auto _ : state) {
        song.move({900 + (wobble = -wobble), 500});
        stage_process(song.stage, song.window, 0.016);
        song.draw();
    }
    state.SetLabel(state.range(0) ? "at most 1.5 times the row above" : "all in one group");
}

BENCHMARK(frame_of_10000_instruments)
    ->ArgNames({"group_each", "all_selectable"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// A note selected in the first group and one in the last, far off the stage.
void select_a_note_at_each_end(const ManyGroups& song) {
    const ModelList<StageGroup>& groups = model_state().stage_groups;
    for (const StageGroup* group : {&groups.front(), &groups.back()}) {
        const EntityId instrument = group->editing_instrument;
        InstrumentContents_selected_notes_append(instrument, song.page,
                                                 song.add_note(384, 60, 48, 100, instrument));
    }
}

void velocity_frame_of_10000_instruments(benchmark::State& state) {
    ManyGroups song(true, state.range(0) != 0);
    select_a_note_at_each_end(song);
    mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity);
    float wobble = 1;
    for (auto _ : state) {
        song.move({900 + (wobble = -wobble), 500});
        stage_process(song.stage, song.window, 0.016);
        song.draw();
    }
}

BENCHMARK(velocity_frame_of_10000_instruments)
    ->ArgNames({"all_selectable"})
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// A motion of a box that adds to what is selected at the ends of the stack.
void box_drag_over_10000_groups(benchmark::State& state) {
    ManyGroups song(true, state.range(0) != 0);
    select_a_note_at_each_end(song);
    song.held.shift = true;
    song.pull({300, 200}, {700, 400}, godot::MOUSE_BUTTON_RIGHT);
    float wobble = 1;
    for (auto _ : state) {
        song.move({700, 400 + (wobble = -wobble) * 30});
    }
    song.release(godot::MOUSE_BUTTON_RIGHT);
}

BENCHMARK(box_drag_over_10000_groups)
    ->ArgNames({"all_selectable"})
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh::test
