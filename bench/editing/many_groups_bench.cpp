// Adding an instrument to a song of many instruments: each in a group of its own, against all in one group,
// with only the groups' editing instruments selectable and with all of them. The first instrument added after
// the song was read lists the groups' members once, as reading them did; those added after it need not.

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
        if (state.range(2) == 0) {
            add_instrument(true);
        }
        state.ResumeTiming();
        add_instrument(true); // as the instruments panel adds one
    }
    if (state.range(0) == 0) {
        state.SetLabel("all in one group");
    } else {
        state.SetLabel(state.range(2) ? "the row above and a walk of the groups"
                                      : "at most 1.5 times the row above");
    }
}

BENCHMARK(add_instrument_to_40000)
    ->ArgNames({"group_each", "all_selectable", "first"})
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->Iterations(50) // each makes a song of 40,000 instruments first
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh
