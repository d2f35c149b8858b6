#include "core/clock.hpp"
#include "files/file_io.hpp"
#include "playback/pacer.hpp"
#include "playback/play_run.hpp"
#include "playback/rig.hpp"
#include "target.hpp"

#include <godot_cpp/classes/time.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>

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

/// With `unpacked`, a first render that is not timed unpacks the samples, as the previous release did at the
/// start.
void render(benchmark::State& state, const char* soundfont, bool unpacked = false) {
    Studio studio(soundfont);
    const std::string song = studio.import_real_song();
    if (unpacked) {
        synth->render_song("user://song.wav");
    }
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
BENCHMARK_CAPTURE(render, default_soundfont_unpacked, default_soundfont, true)
    ->Name("render/default_soundfont, its samples unpacked")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// More strikes at once than the synthesizer has voices: it refuses most of them, and says so each time.
void strikes_of_one_key_at_once(benchmark::State& state) {
    constexpr int64_t strikes = 20'000;
    Studio studio(default_soundfont);
    studio.engine.frames(settling_frames);
    for (auto _ : state) {
        for (int64_t strike = 0; strike < strikes; ++strike) {
            midi_out_server->note_on(0, 60, 100);
        }
        midi_out_server->note_off(0, 60, 0);
        studio.engine.log.clear();
    }
    bench::set_target(state, "at most 1000 ms");
}
BENCHMARK(strikes_of_one_key_at_once)->Iterations(5)->Unit(benchmark::kMillisecond);

/// A note every 4 ticks at 120 beats a minute, each 2 ticks long: an event every 5.2 ms, for ten seconds.
struct DenseSong {
    static constexpr int64_t note_every = 4;
    static constexpr int64_t note_length = 2;
    static constexpr int64_t length = 3840;

    explicit DenseSong(const Song& song) : page(song.page) {
        Page_length_set(page, length);
        for (int64_t song_pos = 0; song_pos < length; song_pos += note_every) {
            song.add_note(song_pos, 60, note_length);
        }
    }

    /// Of the nth note-on or note-off since the start.
    int64_t due_usec(int64_t nth, bool on) const {
        return page_ticks_to_usec(*find_page(page), nth * note_every + (on ? 0 : note_length));
    }

    EntityId page;
};

/// Writes down when each note-on and note-off leaves, on the engine's clock.
class TimingDriver : public MidiOutDriver {
public:
    TimingDriver() { midi_out_driver = this; }
    ~TimingDriver() override { midi_out_driver = nullptr; }

    std::vector<std::string> device_names() const override { return {"Timed"}; }

    void short_message(uint32_t, uint32_t message) override {
        const int64_t now = static_cast<int64_t>(godot::Time::get_singleton()->get_ticks_usec());
        const std::lock_guard lock(mutex_);
        if ((message & 0xF0) == 0x90) {
            ons_.push_back(now);
        } else if ((message & 0xF0) == 0x80) {
            offs_.push_back(now);
        }
    }

    /// How late each event due `from_usec` or later left, taking the first note-on, which starts the run, as
    /// on time.
    std::vector<int64_t> lateness_usec(const DenseSong& song, int64_t from_usec = 0) {
        const std::lock_guard lock(mutex_);
        std::vector<int64_t> lateness;
        for (const auto& [times, on] : {std::pair{&ons_, true}, std::pair{&offs_, false}}) {
            for (size_t nth = 0; nth < times->size(); ++nth) {
                const int64_t due = song.due_usec(static_cast<int64_t>(nth), on);
                if (due >= from_usec) {
                    lateness.push_back((*times)[nth] - ons_.front() - due);
                }
            }
        }
        return lateness;
    }

private:
    std::mutex mutex_;
    std::vector<int64_t> ons_;
    std::vector<int64_t> offs_;
};

void report_lateness(benchmark::State& state, std::vector<int64_t> lateness) {
    std::ranges::sort(lateness);
    state.counters["events"] = static_cast<double>(lateness.size());
    state.counters["latest_usec"] = lateness.empty() ? 0 : static_cast<double>(lateness.back());
    state.counters["late_over_1ms"] =
        static_cast<double>(lateness.end() - std::ranges::upper_bound(lateness, int64_t{1000}));
    bench::set_target(state, "percent_of_core at most 5, latest_usec at most 1000");
}

/// The playback thread, on the real clock, during five seconds of the densest song.
void pacer_of_a_dense_song(benchmark::State& state) {
    Rig rig(/*real_clock=*/true);
    const DenseSong song(rig);
    TimingDriver timing;
    rig.transport->play();
    const double before = processor_seconds_of_other_threads();
    const double wall = seconds_taken_by([&] {
        for (auto _ : state) {
            rig.engine.frames();
        }
    });
    rig.transport->shutdown();
    state.counters["percent_of_core"] = 100 * (processor_seconds_of_other_threads() - before) / wall;
    report_lateness(state, timing.lateness_usec(song));
}
BENCHMARK(pacer_of_a_dense_song)->Iterations(300)->Unit(benchmark::kMillisecond);

/// The pacer on a clock of its own, stopped but for what the pacer does. Each reading of it takes a
/// microsecond, and a nap wakes up as late as it does on a busy machine: 75 to 120 us, and one time in fifty
/// up to 2 ms. Until `loaded_until_usec` the machine is loaded, and a nap wakes 3 to 6 ms late.
class SimulatedTimer : public Pacer {
public:
    static constexpr int64_t loaded_oversleep_min_usec = 3000;
    static constexpr int64_t loaded_oversleep_max_usec = 6000;

    explicit SimulatedTimer(int64_t loaded_until_usec) : loaded_until_usec_(loaded_until_usec) {}

    int64_t awake_usec() const { return awake_usec_; }

protected:
    int64_t now_usec() const override {
        ++awake_usec_;
        host::advance_clock(1);
        return Pacer::now_usec();
    }

    void nap(int64_t usec) override { host::advance_clock(static_cast<uint64_t>(usec + oversleep_usec())); }

private:
    int64_t oversleep_usec() {
        if (Pacer::now_usec() < loaded_until_usec_) {
            return std::uniform_int_distribution(loaded_oversleep_min_usec,
                                                 loaded_oversleep_max_usec)(random_);
        }
        const bool stalls = std::uniform_int_distribution(1, 50)(random_) == 1;
        return std::uniform_int_distribution<int64_t>(75, stalls ? 800 : 120)(random_);
    }

    int64_t loaded_until_usec_;
    mutable int64_t awake_usec_ = 0;
    std::minstd_rand random_;
};

/// The same five seconds, with the run and the pacer on the simulated clock, the machine loaded for the first
/// `loaded_usec` of them. No time passes in a pass. Lateness counts once a nap that began under the load has
/// woken.
void pacer_of_a_dense_song_on_a_fake_clock(benchmark::State& state, int64_t loaded_usec) {
    Rig rig;
    const DenseSong song(rig);
    TimingDriver timing;
    const auto now = [] { return static_cast<int64_t>(godot::Time::get_singleton()->get_ticks_usec()); };
    const int64_t start = now();
    SimulatedTimer pacer(start + loaded_usec);
    for (auto _ : state) {
        PlayRun run(*midi_out_server, song.page, start);
        while (now() < start + 5'000'000 && run.pass(now())) {
            pacer.rest_until(run.next_due_usec());
        }
        run.flush();
    }
    state.counters["percent_of_core"] =
        100.0 * static_cast<double>(pacer.awake_usec()) / static_cast<double>(now() - start);
    const int64_t quiet_usec = loaded_usec == 0 ? 0 : loaded_usec + SimulatedTimer::loaded_oversleep_max_usec;
    report_lateness(state, timing.lateness_usec(song, quiet_usec));
}
BENCHMARK_CAPTURE(pacer_of_a_dense_song_on_a_fake_clock, quiet, 0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pacer_of_a_dense_song_on_a_fake_clock, loaded_for_a_second, 1'000'000)
    ->Iterations(1)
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
