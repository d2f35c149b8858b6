// Adding an instrument to a song of many instruments: each in a group of its own, against all in one group,
// with only the groups' editing instruments selectable and with all of them.

#include "support/song.hpp"
#include "target.hpp"

#include <optional>

namespace wh {
namespace {

constexpr int64_t instrument_count = 40'000;

struct ManyGroups : test::Song {
    ManyGroups(bool group_each, bool all_selectable) {
        add_instruments_as_a_reader_does(instrument_count, group_each, all_selectable);
    }
};

void add_instrument_to_40000(benchmark::State& state) {
    std::optional<ManyGroups> song;
    for (auto _ : state) {
        state.PauseTiming();
        song.reset();
        song.emplace(state.range(0) != 0, state.range(1) != 0);
        state.ResumeTiming();
        add_instrument(true); // as the instruments panel adds one
    }
    state.SetLabel(state.range(0) ? "at most 1.5 times the row above" : "all in one group");
}

BENCHMARK(add_instrument_to_40000)
    ->ArgNames({"group_each", "all_selectable"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh
