// Page and instrument edits on songs of tens of thousands of instruments, which look up a row per instrument.

#include "support/song.hpp"
#include "target.hpp"

#include <ctime>

namespace wh {
namespace {

constexpr int64_t large_song = 40'000;
constexpr int64_t small_song = 10'000;

constexpr auto split_target = "at most 50 ms, and growth at most 5";

/// One page and the instruments, all in the first group, with nothing on the page: what a file of that many
/// instruments holds. The tables are filled as a file reader fills them, because adding the instruments one
/// by one would take most of the run.
struct ManyInstruments : test::Song {
    explicit ManyInstruments(int64_t instrument_count) {
        const WriteLock lock;
        ModelState& song = model_state();
        for (int64_t i = 1; i < instrument_count; ++i) {
            Instrument& added = song.instruments.push_back(new_record<Instrument>());
            added.midi_channel = static_cast<uint64_t>(i % 16);
            song.instrument_contents.push_back({added.id, page});
            song.stage_groups.front().instruments.push_back(added.id);
        }
        reindex_contents_rows();
    }
};

/// Each makes a row for every instrument, and the split looks up two for each.
void split_and_add(EntityId page) {
    split_page(page, Page_length_get(page) / 2);
    add_instrument(false);
}

/// The least CPU time of a few runs, each on a fresh song.
double seconds_for(int64_t instrument_count) {
    constexpr int runs = 3;
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const ManyInstruments song(instrument_count);
        const std::clock_t start = std::clock();
        split_and_add(song.page);
        least = std::min(least, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return least;
}

/// The counter `growth` is the time over that for a quarter of the instruments.
void split_and_add_instrument(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = seconds_for(large_song);
        state.SetIterationTime(seconds);
        state.counters["growth"] = seconds / seconds_for(small_song);
    }
    bench::set_target(state, split_target);
}

BENCHMARK(split_and_add_instrument)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh
