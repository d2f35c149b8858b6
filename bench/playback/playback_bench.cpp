#include "files/file_io.hpp"
#include "playback/rig.hpp"
#include "target.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace wh::test {
namespace {

constexpr const char* default_soundfont = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";
constexpr const char* real_song = "/usr/share/games/openttd/baseset/openmsx/tttheme2.mid";

/// Leaves start-up out of the figure.
constexpr int settling_frames = 90;

double seconds_on(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double seconds_taken_by(const std::function<void()>& work) {
    const double start = seconds_on(CLOCK_MONOTONIC);
    work();
    return seconds_on(CLOCK_MONOTONIC) - start;
}

double processor_seconds_of_other_threads() {
    return seconds_on(CLOCK_PROCESS_CPUTIME_ID) - seconds_on(CLOCK_THREAD_CPUTIME_ID);
}

struct Studio : Rig {
    explicit Studio(const char* soundfont) : Rig(/*real_clock=*/true) {
        synth->setup(add_stream_player(), {});
        synth->load_soundfont(soundfont);
    }

    /// Imports the real song, and exports it again to show another program exactly what we kept of it.
    std::string import_real_song() const {
        const std::string exported = engine.user_dir() / "song.mid";
        const Singleton<FileIO> files{file_io};
        files->import_midi(real_song);
        files->export_midi(exported.c_str());
        return exported;
    }
};

void audio_thread_of_a_silent_song(benchmark::State& state) {
    Studio studio(default_soundfont);
    studio.engine.frames(settling_frames);
    const double before = processor_seconds_of_other_threads();
    const double wall = seconds_taken_by([&] {
        for (auto _ : state) {
            studio.engine.frames();
        }
    });
    state.counters["percent_of_core"] = 100 * (processor_seconds_of_other_threads() - before) / wall;
    bench::set_target(state, "percent_of_core at most 5");
}
BENCHMARK(audio_thread_of_a_silent_song)->Iterations(300)->Unit(benchmark::kMillisecond);

void render(benchmark::State& state, const char* soundfont) {
    Studio studio(soundfont);
    const std::string song = studio.import_real_song();
    const std::string command = "fluidsynth -niq -F '" + song + ".wav' '" + soundfont + "' '" + song + "'";
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double taken = seconds_taken_by([] { synth->render_song("user://song.wav"); });
        state.SetIterationTime(taken);
        ours += taken;
        theirs += seconds_taken_by([&] {
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("fluidsynth failed");
            }
        });
    }
    state.counters["times_fluidsynth"] = ours / theirs;
    bench::set_target(state, "times_fluidsynth at most 2");
}
BENCHMARK_CAPTURE(render, small_soundfont, small_soundfont)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render, default_soundfont, default_soundfont)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// Adding a note and undoing it both take the writer side, against the playback and audio threads.
void edit_during_playback(benchmark::State& state) {
    Studio studio(small_soundfont);
    studio.import_real_song();
    Player_loop_set(true);
    studio.transport->play();
    for (auto _ : state) {
        studio.engine.frames();
        state.SetIterationTime(seconds_taken_by([&] {
            studio.add_note(0, 60, 48, 100, instruments_at(0));
            undo();
        }));
    }
}
BENCHMARK(edit_during_playback)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace wh::test
