// Page and instrument edits on songs of tens of thousands of instruments, which look up or remove a row per
// instrument.

#include "support/song.hpp"
#include "target.hpp"

#include <ctime>

namespace wh {
namespace {

constexpr int64_t large_song = 40'000;

constexpr auto under_50_ms = "at most 50 ms";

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
    }
};

/// Each makes a row for every instrument, and the split looks up two for each.
void split_and_add(EntityId page) {
    split_page(page, Page_length_get(page) / 2);
    add_instrument(false);
}

/// Three more pages, each with its rows behind those of the pages before it. The rows of the one that is
/// deleted have rows of other pages on both sides.
struct ThreePages : ManyInstruments {
    ThreePages() : ManyInstruments(large_song) {
        page_arrangement_create(add_page());
        middle = page_arrangement_create(add_page());
        page_arrangement_create(add_page());
    }
    EntityId middle = 0;
};

double cpu_seconds_since(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

enum class Timed { Edit, Undo };

/// The least CPU time of a few runs, each on a fresh song.
template <class Song>
double seconds_for(void (*edit)(const Song&), Timed timed) {
    constexpr int runs = 3;
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const Song song;
        std::clock_t start = std::clock();
        edit(song);
        if (timed == Timed::Undo) {
            start = std::clock();
            undo();
        }
        least = std::min(least, cpu_seconds_since(start));
    }
    return least;
}

struct LargeSong : ManyInstruments {
    LargeSong() : ManyInstruments(large_song) {}
};

template <class Song>
void many_instruments(benchmark::State& state, void (*edit)(const Song&), Timed timed) {
    for (auto _ : state) {
        state.SetIterationTime(seconds_for(edit, timed));
    }
    bench::set_target(state, under_50_ms);
}

template <class Song>
void add_row(const char* name, void (*edit)(const Song&), Timed timed) {
    benchmark::RegisterBenchmark(name, many_instruments<Song>, edit, timed)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
    add_row<LargeSong>(
        "split_and_add_instrument", [](const LargeSong& song) { split_and_add(song.page); }, Timed::Edit);
    const auto delete_middle_page = [](const ThreePages& song) {
        page_arrangement_remove_entry(song.middle);
    };
    add_row<ThreePages>("delete_page", delete_middle_page, Timed::Edit);
    add_row<ThreePages>("undo_delete_page", delete_middle_page, Timed::Undo);
    return true;
}();

} // namespace
} // namespace wh
