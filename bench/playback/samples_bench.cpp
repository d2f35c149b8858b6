// What the window and the listener wait for while the samples of a compressed soundfont load: a song opened
// right after the start, Play right after that, and quitting in the middle of it.

#include "files/file_io.hpp"
#include "playback/live_mix.hpp"
#include "playback/rig.hpp"
#include "playback/synthesizer.hpp"
#include "scene/widgets.hpp"
#include "support/editor.hpp"
#include "target.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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

void add_instruments_up_to(uint64_t count) {
    while (instruments_count() < count) {
        add_instrument(false);
    }
}

/// The channels of the song's instruments, leaving out the drums'.
int64_t melodic_channel(int64_t instrument) {
    return instrument == 9 ? preset_count : instrument;
}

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
    /// a song load does. The first plays the piano, unless told otherwise.
    void open_song_of_many_presets(int64_t first_program = 0) const {
        add_instruments_up_to(preset_count);
        for (int64_t i = 0; i < preset_count; ++i) {
            const EntityId each = instruments_at(i);
            Instrument_midi_channel_set(each, melodic_channel(i));
            Instrument_soundfont_program_set(each, i == 0 ? first_program : i * 7);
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

/// From Play to the first frame that is heard, with the song opened `opened` after the start and Play
/// `settle` after that. The sound output first plays what the stream held at Play, which is silence right
/// after the start: a full buffer, the same for any release. `mixed_ms` is the editor's own part, until the
/// first sound is mixed into the stream.
void play_to_the_first_sound(benchmark::State& state, std::chrono::milliseconds opened,
                             std::chrono::milliseconds settle) {
    double play_ms = 0;
    double mixed_ms = 0;
    double first_sound_ms = 0;
    for (auto _ : state) {
        Start start;
        std::this_thread::sleep_for(opened);
        start.open_song_of_many_presets();
        std::this_thread::sleep_for(settle);
        start.engine.records_sound = true;
        const Clock::time_point before = Clock::now();
        start.transport->play();
        play_ms += ms_since(before);
        std::optional<double> mixed;
        bool heard = false;
        while (!heard && ms_since(before) < 30'000) {
            start.engine.sound.clear();
            start.engine.frames();
            for (int64_t i = 0; i < preset_count && !mixed; ++i) {
                if (synth->get_output_peek_on_channel(melodic_channel(i)).x > audible) {
                    mixed = ms_since(before);
                }
            }
            heard = std::ranges::any_of(
                start.engine.sound, [](const godot::Vector2& frame) { return std::abs(frame.x) > audible; });
        }
        first_sound_ms += ms_since(before);
        mixed_ms += mixed.value_or(ms_since(before));
        start.transport->shutdown();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["play_ms"] = play_ms / iterations;
    state.counters["mixed_ms"] = mixed_ms / iterations;
    state.counters["first_sound_ms"] = first_sound_ms / iterations;
    bench::set_target(state, "mixed_ms at most 50, play_ms at most 50");
}
BENCHMARK_CAPTURE(play_to_the_first_sound, right_after_the_song_opens, std::chrono::milliseconds(0),
                  std::chrono::milliseconds(0))
    ->Name("samples/Play to the first sound, right after a song of 16 presets opens")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play_to_the_first_sound, right_after_it_opens_later, std::chrono::milliseconds(1000),
                  std::chrono::milliseconds(0))
    ->Name("samples/Play to the first sound, right after a song of 16 presets opens a second after the start")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(play_to_the_first_sound, five_seconds_after_it_opens, std::chrono::milliseconds(0),
                  std::chrono::milliseconds(5000))
    ->Name("samples/Play to the first sound, five seconds after a song of 16 presets opens")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// When each of the song's channels is first heard after Play, in milliseconds; -1 for one that never is.
std::vector<double> first_heard_ms(Start& start, const std::vector<int64_t>& channels) {
    const Clock::time_point before = Clock::now();
    start.transport->play();
    std::vector<double> heard(channels.size(), -1);
    while (std::ranges::find(heard, -1) != heard.end() && ms_since(before) < 30'000) {
        start.engine.frames();
        for (size_t i = 0; i < channels.size(); ++i) {
            if (heard[i] < 0 && synth->get_output_peek_on_channel(channels[i]).x > audible) {
                heard[i] = ms_since(before);
            }
        }
    }
    start.transport->shutdown();
    return heard;
}

/// Play at once after one instrument of a song of 16 presets, all unpacked, is given the piano, which is not:
/// its first note may wait the second that its samples take, and the other channels' may not.
void play_right_after_a_preset_changes(benchmark::State& state) {
    constexpr int64_t piano = 0;
    constexpr int64_t choir = 52;
    double changed_ms = 0;
    double others_ms = 0;
    int64_t unheard = 0;
    for (auto _ : state) {
        Start start;
        start.open_song_of_many_presets(choir);
        synth->synthesizer()->wait_for_presets(std::chrono::seconds(30));
        Instrument_soundfont_program_set(instruments_at(0), piano);
        start.server->refresh_all_channels();
        std::vector<int64_t> channels;
        for (int64_t i = 0; i < preset_count; ++i) {
            channels.push_back(melodic_channel(i));
        }
        const std::vector<double> heard = first_heard_ms(start, channels);
        unheard += std::ranges::count(heard, -1);
        changed_ms = std::max(changed_ms, heard[0]);
        others_ms = std::max(others_ms, *std::ranges::max_element(heard.begin() + 1, heard.end()));
    }
    state.counters["changed_ms"] = changed_ms;
    state.counters["others_ms"] = others_ms;
    state.counters["unheard"] = static_cast<double>(unheard);
    bench::set_target(state, "others_ms at most 50, unheard 0");
}
BENCHMARK(play_right_after_a_preset_changes)
    ->Name("samples/Play right after an instrument of 16 takes a preset not unpacked")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// Play at once after a song opens whose instruments come in a beat after the other, the last channel first,
/// and the last of them the piano, whose samples take longest: how late each channel's first note sounds
/// against its time in the song.
void play_as_the_instruments_come_in(benchmark::State& state) {
    constexpr int64_t beat = 192;
    double first_late_ms = 0;
    double worst_late_ms = 0;
    int64_t late_channels = 0;
    int64_t unheard_channels = 0;
    for (auto _ : state) {
        int64_t late_here = 0;
        Start start;
        add_instruments_up_to(preset_count);
        std::vector<double> due_ms;
        std::vector<int64_t> channels;
        for (int64_t i = 0; i < preset_count; ++i) {
            const EntityId each = instruments_at(i);
            channels.push_back(melodic_channel(preset_count - 1 - i));
            Instrument_midi_channel_set(each, channels.back());
            Instrument_soundfont_program_set(each, (preset_count - 1 - i) * 7);
            start.add_note(i * beat, 60, 4 * beat, 100, each);
            due_ms.push_back(static_cast<double>(ticks_to_usec(editing_page_get(), i * beat)) / 1000);
        }
        start.server->refresh_all_channels();
        const std::vector<double> heard_ms = first_heard_ms(start, channels);
        for (int64_t i = 0; i < preset_count; ++i) {
            if (heard_ms[i] < 0) {
                ++unheard_channels;
                continue;
            }
            const double late = std::max(0.0, heard_ms[i] - due_ms[i]);
            first_late_ms = i == 0 ? std::max(first_late_ms, late) : first_late_ms;
            worst_late_ms = std::max(worst_late_ms, late);
            late_here += late > 50 ? 1 : 0;
        }
        late_channels = std::max(late_channels, late_here);
    }
    state.counters["first_late_ms"] = first_late_ms;
    state.counters["worst_late_ms"] = worst_late_ms;
    state.counters["late_channels"] = static_cast<double>(late_channels);
    state.counters["unheard"] = static_cast<double>(unheard_channels);
    bench::set_target(state, "late_channels at most 1, the first, unheard 0");
}
BENCHMARK(play_as_the_instruments_come_in)
    ->Name("samples/Play right after a song opens whose 16 presets come in a beat apart")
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

/// Quit while the piano's samples unpack, which takes a second.
void quit_while_the_piano_unpacks(benchmark::State& state) {
    double quit_ms = 0;
    for (auto _ : state) {
        Start start;
        start.server->refresh_all_channels();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Clock::time_point before = Clock::now();
        start.transport->shutdown();
        synth->shutdown();
        quit_ms = std::max(quit_ms, ms_since(before));
    }
    state.counters["quit_ms"] = quit_ms;
    bench::set_target(state, "quit_ms at most 50");
}
BENCHMARK(quit_while_the_piano_unpacks)
    ->Name("samples/quit while the piano unpacks")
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

/// What the engine asks of the audio thread at a time: 11.6 ms of sound.
constexpr size_t engine_block_frames = 512;
constexpr Clock::duration engine_block_length =
    std::chrono::microseconds(1'000'000 * engine_block_frames / frames_per_second);
/// Of the project's generator.
constexpr Clock::duration stream_buffer_length = std::chrono::milliseconds(50);

/// The audio thread's work, one of the engine's blocks at a time, from the soundfont's load at the start on,
/// while a song of 16 presets plays at once: how long the mix of a block takes, how many blocks take longer
/// than they last, and how often the stream's buffer runs dry, so that the engine plays silence.
void audio_thread_while_samples_load(benchmark::State& state) {
    double longest_ms = 0;
    int64_t late = 0;
    int64_t underruns = 0;
    std::atomic<int64_t> blocks = 0;
    double all_heard_ms = 0;
    for (auto _ : state) {
        Rig rig(/*real_clock=*/true);
        std::unique_ptr<Synthesizer> synthesizer = Synthesizer::create_live();
        LiveMix mix(*synthesizer, {});
        add_instruments_up_to(preset_count);
        for (int64_t i = 0; i < preset_count; ++i) {
            Instrument_midi_channel_set(instruments_at(i), melodic_channel(i));
        }
        std::atomic<bool> done = false;
        std::thread audio([&] {
            // The sound mixed so far lasts until then. The stream keeps a buffer of it, as the project's
            // does.
            Clock::time_point heard_until = Clock::now() + engine_block_length;
            while (!done) {
                const Clock::time_point start = Clock::now();
                mix.follow_song();
                mix.render(engine_block_frames);
                const Clock::time_point end = Clock::now();
                longest_ms =
                    std::max(longest_ms, std::chrono::duration<double, std::milli>(end - start).count());
                late += end - start > engine_block_length ? 1 : 0;
                underruns += end > heard_until ? 1 : 0;
                heard_until = std::max(heard_until, end) + engine_block_length;
                ++blocks;
                std::this_thread::sleep_until(heard_until - stream_buffer_length);
            }
        });
        // Once the stream's buffer is full.
        const int64_t blocks_before = blocks + stream_buffer_length / engine_block_length + 1;
        while (blocks < blocks_before) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const Clock::time_point start = Clock::now();
        synthesizer->load_soundfont(compressed_soundfont);
        for (int64_t i = 0; i < preset_count; ++i) {
            synthesizer->program_change(melodic_channel(i), i * 7);
        }
        for (int64_t i = 0; i < preset_count; ++i) {
            synthesizer->note_on(melodic_channel(i), 60, 100);
        }
        ChannelSet heard;
        const auto all_heard = [&] {
            for (int64_t i = 0; i < preset_count; ++i) {
                const auto channel = static_cast<size_t>(melodic_channel(i));
                heard[channel] = heard[channel] || mix.output_peek_channels[channel].left > audible;
            }
            return heard.count() == preset_count;
        };
        while (!all_heard() && ms_since(start) < 30'000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        all_heard_ms += ms_since(start);
        done = true;
        audio.join();
    }
    state.counters["longest_block_ms"] = longest_ms;
    state.counters["block_ms"] = std::chrono::duration<double, std::milli>(engine_block_length).count();
    state.counters["late_blocks"] = static_cast<double>(late);
    state.counters["underruns"] = static_cast<double>(underruns);
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["all_heard_ms"] = all_heard_ms / static_cast<double>(state.iterations());
    bench::set_target(state, "underruns 0, late_blocks 0: longest_block_ms under block_ms");
}
BENCHMARK(audio_thread_while_samples_load)
    ->Name("samples/the audio thread from the start, as a song of 16 presets plays")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// The whole editor with the default soundfont, which takes seconds to unpack, and songs to open that it
/// saves beforehand where every run finds them.
class Studio : public Editor {
public:
    static constexpr int64_t million = 1'000'000;

    Studio() : Editor(false) {
        std::filesystem::remove(project_dir() / "Soundfonts/MS Basic.sf3");
        std::filesystem::create_symlink(compressed_soundfont, project_dir() / "Soundfonts/MS Basic.sf3");
    }

    /// Saves them once, with a small soundfont for speed; each names the default one as its soundfont.
    static void save_songs() {
        if (std::filesystem::exists(song_of_many_presets())) {
            return;
        }
        std::filesystem::create_directories(songs_folder());
        Editor editor;
        fill_with_presets(1);
        file_io->save_song(song_of_many_presets().c_str(), false);
        fill_with_presets(million / preset_count);
        file_io->save_song(song_of_a_million_notes().c_str(), false);
    }

    /// Beside the program, as another build may write another format.
    static std::filesystem::path songs_folder() {
        return std::filesystem::canonical("/proc/self/exe").parent_path() / "songs";
    }
    static std::filesystem::path song_of_many_presets() { return songs_folder() / "presets.wh"; }
    static std::filesystem::path song_of_a_million_notes() { return songs_folder() / "million.wh"; }

    /// Runs `action` and the frames that follow it, and keeps the longest of them, the action's time
    /// counted into the first.
    double longest_frame_of(const std::function<void()>& action, int frame_count = 5) {
        double longest = 0;
        for (int frame = 0; frame < frame_count; ++frame) {
            const Clock::time_point start = Clock::now();
            if (frame == 0) {
                action();
            }
            frames();
            longest = std::max(longest, ms_since(start));
        }
        return longest;
    }

    /// The same for a command of the menus that asks for a file.
    double longest_frame_of(WH_Command command, const std::filesystem::path& answer_path) {
        return longest_frame_of([&] {
            answer(answer_path);
            window().exe_command(command);
        });
    }

    /// The load time that the editor prints covers the same. It reads the engine's clock, which stands still
    /// here between frames.
    static double load_ms(const std::filesystem::path& song) {
        const Clock::time_point start = Clock::now();
        file_io->load_song(song.c_str(), false);
        return ms_since(start);
    }

private:
    /// Sixteen instruments of as many presets, each with a note every beat.
    static void fill_with_presets(int64_t notes_each) {
        add_instruments_up_to(preset_count);
        const EntityId page = editing_page_get();
        Page_length_set(page, notes_each * 192);
        const WriteLock lock;
        for (int64_t i = 0; i < preset_count; ++i) {
            const EntityId each = instruments_at(i);
            Instrument_midi_channel_set(each, melodic_channel(i));
            Instrument_soundfont_program_set(each, i * 7);
            InstrumentContents& row = *find_instrument_contents(each, page);
            for (int64_t note = static_cast<int64_t>(row.notes.size()); note < notes_each; ++note) {
                row.notes.push_back({new_entity_id(), note * 192, 60, 96, 100});
            }
        }
    }
};

/// The longest frame of each thing that a user may do right after the start, while the samples of the
/// first song, and then of the song opened, unpack.
void frames_right_after_the_start(benchmark::State& state) {
    Studio::save_songs();
    std::map<std::string, double> longest;
    const auto keep = [&](const char* name, double ms) { longest[name] = std::max(longest[name], ms); };
    for (auto _ : state) {
        Studio studio;
        const Clock::time_point start = Clock::now();
        studio.launch();
        keep("start_ms", ms_since(start));
        keep("open_ms", studio.longest_frame_of(WH_Command_File_Open, Studio::song_of_many_presets()));
        keep("play_ms",
             studio.longest_frame_of([] { window_pointer->exe_command(WH_Command_Player_TogglePlay); }));
        keep("stop_ms",
             studio.longest_frame_of([] { window_pointer->exe_command(WH_Command_Player_TogglePlay); }));
        keep("import_ms", studio.longest_frame_of(WH_Command_File_ImportMIDI, real_song));
        keep("render_ms", studio.longest_frame_of(WH_Command_File_Render, studio.user_dir() / "song.wav"));
        studio.key("Escape");
        studio.frames(2);
        keep("new_ms", studio.longest_frame_of([&] {
            window_pointer->exe_command(WH_Command_File_New);
            if (godot::AcceptDialog* question = studio.dialog()) {
                host::press_custom_button(*question, "discard");
            }
        }));
        const Clock::time_point quit = Clock::now();
        studio.stop();
        keep("quit_ms", ms_since(quit));
    }
    for (const auto& [name, ms] : longest) {
        state.counters[name] = ms;
    }
    bench::set_target(state, "each at most 50 but start_ms");
}
BENCHMARK(frames_right_after_the_start)
    ->Name("samples/longest frame right after the start")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

/// The load time that the editor prints for a song of a million notes, opened at once after the start and
/// again three seconds later.
void open_a_million_notes(benchmark::State& state) {
    Studio::save_songs();
    double at_once_ms = 0;
    double later_ms = 0;
    for (auto _ : state) {
        Studio studio;
        studio.launch();
        at_once_ms = std::max(at_once_ms, Studio::load_ms(Studio::song_of_a_million_notes()));
        std::this_thread::sleep_for(std::chrono::seconds(3));
        studio.frames();
        later_ms = std::max(later_ms, Studio::load_ms(Studio::song_of_a_million_notes()));
    }
    state.counters["at_once_ms"] = at_once_ms;
    state.counters["later_ms"] = later_ms;
    bench::set_target(state, "each under 500");
}
BENCHMARK(open_a_million_notes)
    ->Name("samples/open a song of a million notes right after the start")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace wh::test
