// Edits of 10,000 selected notes in a song of 100,000.

#include "support/song.hpp"
#include "target.hpp"

#include <malloc.h>

#include <ctime>

namespace wh {
namespace {

constexpr int64_t instrument_count = 16;
constexpr int64_t large_song = 100'000;
constexpr int64_t notes_per_selected_note = 10;

/// Off the grid, so that quantizing moves nearly every note.
constexpr int64_t note_spacing = 37;

constexpr auto in_place_target = "at most 50 ms, and growth at most 20";
constexpr auto shifting_target = "at most 300 ms";

struct LargeSong : test::Song {
    explicit LargeSong(int64_t note_count) {
        const SuppressRecording loading;
        all_selectable_set_wrapped(true);
        for (int64_t i = 0; i < instrument_count; ++i) {
            const EntityId owner = i == 0 ? instrument : add_instrument(false);
            for (int64_t n = 0; n < note_count / instrument_count; ++n) {
                const EntityId note = add_note(n * note_spacing, 40 + n % 40, 50, 100, owner);
                if (n % notes_per_selected_note == 0) {
                    InstrumentContents_selected_notes_append(owner, page, note);
                }
            }
        }
        copy();
    }
};

enum class Timed { Edit, Undo };

/// The least CPU time of a few runs, each on a fresh song.
double seconds_for(void (*edit)(), Timed timed, int64_t note_count) {
    constexpr int runs = 5;
    double least = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const LargeSong song(note_count);
        if (timed == Timed::Undo) {
            edit();
        }
        // Otherwise only the small song would find memory ready for it, left over from the run before.
        malloc_trim(0);
        const std::clock_t start = std::clock();
        (timed == Timed::Undo ? undo : edit)();
        least = std::min(least, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return least;
}

/// The counter `growth` is the time over that for a tenth of the song and selection.
void bulk_edit(benchmark::State& state, void (*edit)(), Timed timed, const char* target) {
    for (auto _ : state) {
        const double seconds = seconds_for(edit, timed, large_song);
        state.SetIterationTime(seconds);
        state.counters["growth"] = seconds / seconds_for(edit, timed, large_song / 10);
    }
    bench::set_target(state, target);
}

void add_row(const std::string& name, void (*edit)(), Timed timed, const char* target) {
    benchmark::RegisterBenchmark(name.c_str(), bulk_edit, edit, timed, target)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

void add_rows(const std::string& name, void (*edit)(), const char* target) {
    add_row(name, edit, Timed::Edit, target);
    add_row("undo_" + name, edit, Timed::Undo, target);
}

/// The notes of one page, all at one tick, as a file can have them.
struct OnePageOfNotes : test::Song {
    OnePageOfNotes() {
        const SuppressRecording loading;
        for (int64_t n = 0; n < large_song; ++n) {
            add_note(0, 40 + n % 40, 50, 100);
        }
    }
};

/// Reports the bytes that the song and its history grow by for each note of the page, and the time.
void duplicate_page_of_notes(benchmark::State& state) {
    for (auto _ : state) {
        const OnePageOfNotes song;
        malloc_trim(0);
        const size_t bytes_before = mallinfo2().uordblks;
        const std::clock_t start = std::clock();
        duplicate_page(song.page);
        state.SetIterationTime(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
        state.counters["bytes_per_note"] =
            static_cast<double>(mallinfo2().uordblks - bytes_before) / static_cast<double>(large_song);
    }
    bench::set_target(state, "bytes_per_note near those of a note and its edits");
}

const bool registered = [] {
    benchmark::RegisterBenchmark("duplicate_page", duplicate_page_of_notes)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    add_rows(
        "transpose", [] { transpose_selected_notes(1); }, in_place_target);
    add_rows("quantize", quantize_selected_notes, in_place_target);
    add_row("copy", copy, Timed::Edit, in_place_target);
    add_rows(
        "paste", [] { paste(0, 0); }, shifting_target);
    add_rows("delete", delete_selection, shifting_target);
    return true;
}();

} // namespace
} // namespace wh
