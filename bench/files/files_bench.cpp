// Saving, loading, importing and exporting a large song while the audio thread runs.

#include "editing/editing.hpp"
#include "files/disk.hpp"
#include "files/song_keys.hpp"
#include "support/file_rig.hpp"
#include "target.hpp"

#include <godot_cpp/classes/audio_stream_generator.hpp>
#include <godot_cpp/classes/audio_stream_player.hpp>

#include <malloc.h>

#include <fstream>
#include <string>

namespace wh::bench {
namespace {

using namespace godot;

constexpr int64_t target_note_count = 100'000;
constexpr int64_t instrument_count = 15;
constexpr int64_t tempo_change_count = 10'000;

/// A song with that many notes and changes of tempo, saved as "song.wh" and "song.mid".
struct LargeSong : test::FileRig {
    LargeSong(int64_t note_count, int64_t tempo_changes) {
        for (int64_t i = 1; i < instrument_count; ++i) {
            add_instrument(false);
        }
        for (int64_t i = 0; i < note_count; ++i) {
            InstrumentContents& row =
                model_state().instrument_contents[static_cast<size_t>(i % instrument_count)];
            row.notes.push_back({new_entity_id(), i * 3, 30 + i * 7 % 60, 40 + i % 200, 100});
        }
        for (int64_t i = 0; i < tempo_changes; ++i) {
            const int64_t song_pos = i * note_count * 3 / tempo_changes;
            model_state().pages[0].tempo_changes.push_back(
                {new_entity_id(), song_pos, 60.0f + static_cast<float>(i % 120)});
        }
        files->save_song(path("song.wh"), false);
        files->export_midi(path("song.mid"));

        AudioStreamPlayer* output = engine.add<AudioStreamPlayer>();
        Ref<AudioStreamGenerator> stream;
        stream.instantiate();
        output->set_stream(stream);
        output->play();
        synthesizer->setup(output, {});
    }
};

using Operation = bool (*)(LargeSong&);

constexpr int64_t largest_song = 10 * target_note_count;

void measure(benchmark::State& state, Operation operation, const std::string& target) {
    LargeSong song(state.range(0), state.range(1));
    for (auto _ : state) {
        if (!operation(song)) {
            state.SkipWithError("the operation failed");
        }
        state.PauseTiming();
        song.engine.frames(); // Drains the stream, so that the audio thread has blocks to render.
        // Otherwise only the small song would find its memory still mapped, and the sizes would not compare.
        malloc_trim(0);
        state.ResumeTiming();
    }
    set_target(state, target);
}

void measure_at_target(benchmark::State& state, Operation operation, const char* limit) {
    measure(state, operation, state.range(0) == target_note_count ? limit : "at most 15 times the row above");
}

/// Saving and loading have their limit at the largest song, and grow in proportion to it.
void measure_song_file(benchmark::State& state, Operation operation) {
    measure(state, operation, state.range(0) == largest_song ? "at most 500 ms" : "a tenth of the row below");
}

/// A field of /proc/self/status, in bytes.
double process_status(const std::string& field) {
    constexpr double bytes_per_kib = 1024;
    std::ifstream status("/proc/self/status");
    for (std::string name; status >> name;) {
        double kib = 0;
        if (name == field + ":" && status >> kib) {
            return kib * bytes_per_kib;
        }
    }
    return 0;
}

/// What an open of the song takes at its peak, beyond what the empty song before it held, against what the
/// song keeps once it is open: bytes per note, as the process's resident memory shows them.
void open_memory(benchmark::State& state) {
    LargeSong song(state.range(0), 0);
    double peak = 0;
    double kept = 0;
    for (auto _ : state) {
        song.files->new_song();
        malloc_trim(0);
        const double start = process_status("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5"; // Sets the peak back to what is resident now.
        if (!song.files->load_song(song.path("song.wh"), false)) {
            state.SkipWithError("the operation failed");
        }
        peak = process_status("VmHWM") - start;
        malloc_trim(0);
        kept = process_status("VmRSS") - start;
    }
    const auto notes = static_cast<double>(state.range(0));
    state.counters["peak_per_note"] = peak / notes;
    state.counters["kept_per_note"] = kept / notes;
    state.counters["peak_to_kept"] = peak / kept;
    set_target(state, "peak_to_kept below 2");
}

/// A song of that many empty instruments and as many empty pages, each given as `{}`, saved as "empty.wh", in
/// the current layout or in the older one.
struct EmptyRecords : test::FileRig {
    EmptyRecords(int64_t count, bool older) {
        files->save_song(path("empty.wh"), false);
        Dictionary song;
        written = !read_dictionary_file(path("empty.wh"), song);
        Array records;
        for (int64_t i = 0; i < count; ++i) {
            records.push_back(Dictionary());
        }
        song[pages_key] = records;
        song["instruments"] = records.duplicate();
        song.erase(instrument_contents_key);
        if (older) {
            song.erase(file_version_key);
        }
        written = written && !write_dictionary_file(path("empty.wh"), song);
    }

    bool written = false;
};

/// What opening a song of empty records takes at its peak, in bytes per contents row: one for each
/// instrument on each page.
void open_memory_of_empty_records(benchmark::State& state) {
    EmptyRecords song(state.range(0), state.range(1) != 0);
    if (!song.written) {
        state.SkipWithError("the song was not written");
    }
    double peak = 0;
    for (auto _ : state) {
        song.files->new_song();
        malloc_trim(0);
        const double start = process_status("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5";
        if (!song.files->load_song(song.path("empty.wh"), false)) {
            state.SkipWithError("the song did not load");
        }
        peak = process_status("VmHWM") - start;
    }
    state.counters["peak_per_row"] = peak / static_cast<double>(state.range(0) * state.range(0));
    set_target(state, state.range(1) != 0 ? "older layout" : "current layout");
}

/// The number of notes, and of changes of tempo.
void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({target_note_count, 0})
        ->Args({10 * target_note_count, 0})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

/// From ten thousand notes to a million.
void song_file_sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({target_note_count / 10, 0});
    sizes(benchmark);
}

void sizes_and_tempo_changes(benchmark::internal::Benchmark* benchmark) {
    sizes(benchmark);
    benchmark->Args({target_note_count, tempo_change_count});
}

void save(benchmark::State& state) {
    measure_song_file(state,
                      [](LargeSong& song) { return song.files->save_song(song.path("song.wh"), false); });
}

void load(benchmark::State& state) {
    measure_song_file(state,
                      [](LargeSong& song) { return song.files->load_song(song.path("song.wh"), false); });
}

/// What the autosave copies of the song under the reader side, for which the main thread may have to wait
/// when it changes a list meanwhile.
void copy_for_autosave(benchmark::State& state) {
    measure(
        state,
        [](LargeSong&) {
            const ModelState copy = model_state();
            benchmark::DoNotOptimize(&copy);
            return true;
        },
        state.range(0) == largest_song ? "at most 50 ms" : "a tenth of the row below");
}

/// The release before the strikes and releases were kept until all tracks were read took 12.5 ms for
/// 100,000 notes and 147 ms for a million, measured beside this one.
void import_midi(benchmark::State& state) {
    measure_at_target(
        state, [](LargeSong& song) { return song.files->import_midi(song.path("song.mid")); },
        "at most 250 ms, and no slower than the release before (12.5 ms; 147 ms at a million)");
}

void export_midi(benchmark::State& state) {
    measure_at_target(
        state, [](LargeSong& song) { return song.files->export_midi(song.path("song.mid")); },
        "at most 250 ms");
}

BENCHMARK(save)->Apply(song_file_sizes);
BENCHMARK(load)->Apply(song_file_sizes);
BENCHMARK(copy_for_autosave)->Apply(song_file_sizes);
BENCHMARK(open_memory)->Apply(song_file_sizes)->Iterations(1);
BENCHMARK(open_memory_of_empty_records)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(import_midi)->Apply(sizes_and_tempo_changes);
BENCHMARK(export_midi)->Apply(sizes_and_tempo_changes);

} // namespace
} // namespace wh::bench
