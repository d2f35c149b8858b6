// What the window and the listener wait for while the samples of a compressed soundfont load: a song opened
// right after the start, Play right after that, and quitting in the middle of it.

#include "files/file_io.hpp"
#include "playback/rig.hpp"
#include "target.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace wh::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* compressed_soundfont = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
constexpr const char* real_song = "/usr/share/games/openttd/baseset/openmsx/tttheme2.mid";
constexpr int64_t preset_count = 16;
/// A sample above it is heard.
constexpr float audible = 1e-3f;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The window's start: the synthesizer and its soundfont.
struct Start : Rig {
    Start() : Rig(/*real_clock=*/true) {
        const Clock::time_point start = Clock::now();
        synth->setup(add_stream_player(), {});
        synth->load_soundfont(compressed_soundfont);
        start_ms = ms_since(start);
    }

    /// Sixteen instruments of as many presets, each with a note at the start, given to the synthesizer as
    /// a song load does.
    void open_song_of_many_presets() const {
        while (instruments_count() < preset_count) {
            add_instrument(false);
        }
        for (int64_t i = 0; i < preset_count; ++i) {
            const EntityId each = instruments_at(i);
            Instrument_midi_channel_set(each, i == 9 ? preset_count : i);
            Instrument_soundfont_program_set(each, i * 7);
            add_note(0, 60, 480, 100, each);
        }
        server->refresh_all_channels();
    }

    double start_ms = 0;
};

void import_right_after_the_start(benchmark::State& state) {
    double start_ms = 0;
    double import_ms = 0;
    for (auto _ : state) {
        const Start start;
        const Singleton<FileIO> files{file_io};
        const Clock::time_point before = Clock::now();
        files->import_midi(real_song);
        import_ms += ms_since(before);
        start_ms += start.start_ms;
    }
    state.counters["start_ms"] = start_ms / static_cast<double>(state.iterations());
    state.counters["import_ms"] = import_ms / static_cast<double>(state.iterations());
    bench::set_target(state, "import_ms at most 50");
}
BENCHMARK(import_right_after_the_start)
    ->Name("samples/import a real song right after the start")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// From Play to the first frame that is heard, with the song opened `settle` before.
void play_to_the_first_sound(benchmark::State& state, std::chrono::milliseconds settle) {
    double play_ms = 0;
    double first_sound_ms = 0;
    for (auto _ : state) {
        Start start;
        start.open_song_of_many_presets();
        std::this_thread::sleep_for(settle);
        start.engine.records_sound = true;
        const Clock::time_point before = Clock::now();
        start.transport->play();
        play_ms += ms_since(before);
        bool heard = false;
        while (!heard && ms_since(before) < 30'000) {
            start.engine.sound.clear();
            start.engine.frames();
            heard = std::ranges::any_of(
                start.engine.sound, [](const godot::Vector2& frame) { return std::abs(frame.x) > audible; });
        }
        first_sound_ms += ms_since(before);
        start.transport->shutdown();
    }
    state.counters["play_ms"] = play_ms / static_cast<double>(state.iterations());
    state.counters["first_sound_ms"] = first_sound_ms / static_cast<double>(state.iterations());
    bench::set_target(state, "first_sound_ms at most 50 once loaded, play_ms at most 50");
}
BENCHMARK_CAPTURE(play_to_the_first_sound, right_after_the_song_opens, std::chrono::milliseconds(0))
    ->Name("samples/Play to the first sound, right after a song of 16 presets opens")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play_to_the_first_sound, five_seconds_after_it_opens, std::chrono::milliseconds(5000))
    ->Name("samples/Play to the first sound, five seconds after a song of 16 presets opens")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void quit_right_after_the_start(benchmark::State& state) {
    double quit_ms = 0;
    for (auto _ : state) {
        Start start;
        start.open_song_of_many_presets();
        const Clock::time_point before = Clock::now();
        start.transport->shutdown();
        synth->shutdown();
        quit_ms += ms_since(before);
    }
    state.counters["quit_ms"] = quit_ms / static_cast<double>(state.iterations());
    bench::set_target(state, "quit_ms at most 50");
}
BENCHMARK(quit_right_after_the_start)
    ->Name("samples/quit right after a song of 16 presets opens")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// From the start to the end of a render of the real song, against FluidSynth's own
/// render of the same song in a process of its own.
void render_from_the_start(benchmark::State& state) {
    double ours_ms = 0;
    double theirs_ms = 0;
    for (auto _ : state) {
        const Clock::time_point before = Clock::now();
        std::string song;
        {
            const Start start;
            const Singleton<FileIO> files{file_io};
            files->import_midi(real_song);
            synth->render_song("user://song.wav");
            ours_ms += ms_since(before);
            song = start.engine.user_dir() / "song.mid";
            files->export_midi(song.c_str());
            const std::string command =
                "fluidsynth -niq -F '" + song + ".wav' '" + compressed_soundfont + "' '" + song + "'";
            const Clock::time_point theirs = Clock::now();
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("fluidsynth failed");
            }
            theirs_ms += ms_since(theirs);
        }
    }
    state.counters["ours_ms"] = ours_ms / static_cast<double>(state.iterations());
    state.counters["times_fluidsynth"] = ours_ms / theirs_ms;
    bench::set_target(state, "times_fluidsynth at most 1");
}
BENCHMARK(render_from_the_start)
    ->Name("samples/start, import a real song and render it")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh::test
