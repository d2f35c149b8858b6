// File > Render, which goes on over the window's frames, against Synth.render_song, which renders in one go.
// Both run in the whole editor on the same song and the same soundfont.

#include "editing/editing.hpp"
#include "files/file_io.hpp"
#include "playback/synth.hpp"
#include "support/editor.hpp"
#include "target.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>

namespace wh::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* default_soundfont = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
constexpr const char* real_song = "/usr/share/games/openttd/baseset/openmsx/tttheme2.mid";
constexpr int64_t large_song = 100'000;
constexpr int64_t instrument_count = 16;
constexpr double frame_limit = 0.016;

// Reads the steady clock, so a change of the system's time in the middle of a render can't distort
// a figure.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void import_real_song() {
    file_io->import_midi(real_song);
}

/// Four and a half minutes in which each of the instruments plays a note of a forty-eighth of a beat every
/// twelfth.
void make_large_song() {
    // Each instrument gets every sixteenth note, so its own notes start 16 ticks apart and, at 4
    // ticks long, never overlap, while about four instruments sound at once.
    constexpr int64_t step = 1;
    constexpr int64_t length = 4;
    while (instruments_count() < instrument_count) {
        add_instrument(false);
    }
    // The last note starts at tick 99,999 and ends at 100,003, inside the page's 100,004 ticks.
    Page_length_set(editing_page_get(), step * large_song + length);
    ModelState& song = model_state();
    for (int64_t i = 0; i < large_song; ++i) {
        InstrumentContents& row = song.instrument_contents[static_cast<size_t>(i % instrument_count)];
        // Positions only grow with `i`, so the notes appended to a row are in order of time. The
        // key is 30 plus the remainder of `i * 7` by 60, which stays within 30 to 89: note 10
        // gives 70, remainder 10, key 40.
        row.notes.push_back({new_entity_id(), i * step, 30 + i * 7 % 60, length, 100});
    }
}

// `make_song` runs once, after the editor exists and the soundfont is loaded, and outside the
// timing. Each iteration then renders the same song both ways to the same file.
void render_in_frames(benchmark::State& state, void (*make_song)()) {
    test::Editor editor;
    synth->load_soundfont(default_soundfont);
    make_song();
    editor.frames(2);
    const std::filesystem::path file = editor.user_dir() / "song.wav";
    const godot::String path = godot::String::utf8(file.c_str());

    double in_one_piece = 0;
    double in_frames = 0;
    double longest_frame = 0;
    int64_t frame_count = 0;
    int64_t frames_over_limit = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        synth->render_song(path);
        in_one_piece += seconds_since(start);

        double this_time = 0;
        bool starting = true;
        // The window shows the Cancel button for as long as the render runs.
        do {
            const Clock::time_point frame_start = Clock::now();
            // Starts the render inside the first timed frame, so that its cost counts towards that
            // frame and the total. The later frames only carry it on.
            if (std::exchange(starting, false)) {
                editor.window().start_render(path);
            }
            editor.frames();
            const double frame = seconds_since(frame_start);
            this_time += frame;
            longest_frame = std::max(longest_frame, frame);
            frames_over_limit += frame >= frame_limit ? 1 : 0;
            ++frame_count;
        } while (editor.shows("Cancel"));
        in_frames += this_time;
        // Only the window's frames make up the reported time, which is why the benchmarks use
        // manual time. The render in one go shows up in the counters alone.
        state.SetIterationTime(this_time);
    }
    // A second of sound takes 44100 frames of 4 bytes. The file's short header is counted too,
    // which hardly shows.
    state.counters["song_seconds"] = static_cast<double>(std::filesystem::file_size(file)) / (44100 * 4);
    state.counters["one_piece_seconds"] = in_one_piece / static_cast<double>(state.iterations());
    // A ratio of two sums over the same iterations, so it needs no division by their number. The
    // frame counts below are totals over all iterations.
    state.counters["times_one_piece"] = in_frames / in_one_piece;
    state.counters["longest_frame_ms"] = longest_frame * 1000;
    state.counters["frames"] = static_cast<double>(frame_count);
    state.counters["frames_over_16_ms"] = static_cast<double>(frames_over_limit);
    set_target(state, "times_one_piece at most 1.1, frames_over_16_ms 0");
}
// `real_song` here is only a label for the macro, not the path constant, and `Name` replaces it in
// the output.
BENCHMARK_CAPTURE(render_in_frames, real_song, import_real_song)
    ->Name("render/in the window's frames, a real song")
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render_in_frames, large_song, make_large_song)
    ->Name("render/in the window's frames, 100,000 notes")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh::bench
