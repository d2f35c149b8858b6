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

} // namespace
} // namespace wh::test
