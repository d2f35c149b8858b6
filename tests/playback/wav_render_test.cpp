#include "core/paths.hpp"
#include "playback/wav_render.hpp"
#include "playback/wav_writer.hpp"
#include "rig.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <thread>
#include <vector>

using namespace testing;
using namespace std::string_literals;

namespace wh::test {
namespace {

constexpr size_t header_size = 44;
constexpr int64_t flute = 73;
constexpr int64_t beat = 192;
constexpr uint64_t reverb_controller = 91;
constexpr uint64_t chorus_controller = 93;

/// FluidSynth takes events every 64 frames, and the flute needs some five milliseconds to speak.
constexpr double timing_tolerance = 0.01;

/// The left channel of a file.
struct Sound {
    /// In seconds.
    double onset() const {
        return static_cast<double>(std::ranges::find_if(samples, [](int s) { return std::abs(s) > 2; }) -
                                   samples.begin()) /
               44100;
    }

    /// The MIDI key that is strongest in the tenth of a second from `seconds`.
    int key_at(double seconds) const {
        const auto strength = [&](int key) {
            const double step = 2 * std::numbers::pi * 440 * std::exp2((key - 69) / 12.0) / 44100;
            std::complex<double> sum;
            for (int i = 0; i < 4410; ++i) {
                sum += std::polar(1.0, step * i) * static_cast<double>(at(seconds, i));
            }
            return std::abs(sum);
        };
        int strongest = 66;
        double most = strength(strongest);
        for (int key = strongest + 1; key < 90; ++key) {
            if (const double heard = strength(key); heard > most) {
                strongest = key;
                most = heard;
            }
        }
        return strongest;
    }

    int loudest_at(double seconds) const {
        int peak = 0;
        for (int i = 0; i < 4410; ++i) {
            peak = std::max(peak, std::abs(at(seconds, i)));
        }
        return peak;
    }

    int at(double seconds, int offset) const {
        return samples.at(static_cast<size_t>(seconds * 44100 + offset));
    }

    std::vector<int> samples;
};

struct Render : Rig, Test {
    Render() {
        synth->setup(nullptr, {});
        synth->load_soundfont(small_soundfont);
        Page_length_set(page, 4 * beat);
        Instrument_soundfont_program_set(instrument, flute);
    }
    ~Render() override { host::set_free_disk_space(std::nullopt); }

    std::string bytes_of(const std::string& name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(engine.user_dir() / name, std::ios::binary).rdbuf();
        return bytes.str();
    }

    Sound render() const {
        synth->render_song("user://song.wav");
        const std::string bytes = bytes_of("song.wav");
        Sound sound;
        for (size_t at = header_size; at < bytes.size(); at += 4) {
            sound.samples.push_back(static_cast<int8_t>(bytes[at + 1]) * 256 +
                                    static_cast<uint8_t>(bytes[at]));
        }
        return sound;
    }

    void expect_failure(const godot::String& path, const std::string& reason) {
        engine.log.clear();
        synth->render_song(path);
        EXPECT_THAT(engine.log.errors(), Contains(HasSubstr(reason)));
        EXPECT_TRUE(std::filesystem::is_empty(engine.user_dir())) << reason;
    }
};

TEST_F(Render, WritesTheHeaderAndRoundsAndClipsTheSamples) {
    const StereoFrame frames[] = {
        {1.0f, -1.0f}, {0.5f, 1e9f}, {1.5f / 32768, -1.5f / 32768}, {NAN, -INFINITY}};
    WavWriter file;
    ASSERT_FALSE(file.open("user://four.wav", 4));
    ASSERT_FALSE(file.write(frames));
    ASSERT_FALSE(file.finish());

    EXPECT_EQ(bytes_of("four.wav"), "RIFF\x34\0\0\0WAVE"
                                    "fmt \x10\0\0\0\1\0\2\0\x44\xAC\0\0\x10\xB1\2\0\4\0\x10\0"
                                    "data\x10\0\0\0"
                                    "\xFF\x7F\0\x80\0\x40\xFF\x7F\2\0\xFF\xFF\0\0\0\x80"s);
}

TEST_F(Render, LastsFromTheFirstIntroToTheLastPagesEnd) {
    synth->render_song("user://plain");
    EXPECT_EQ(bytes_of("plain.wav").size(), header_size + 352800);

    Page_intro_length_set(page, beat);
    Page_outro_length_set(page, beat);
    add_note(3 * beat, 69, 100 * beat);
    synth->render_song("user://intro.WAV");
    EXPECT_EQ(bytes_of("intro.WAV.wav").size(), header_size + 441000);
}

TEST_F(Render, GoesAStepAtATimeAndReplacesTheFileOnlyAtItsEnd) {
    add_note(0, 69, beat);
    add_note(beat, 76, beat, 100, add_instrument(false));
    synth->render_song("user://in_one_piece.wav");
    engine.write_file("user/song.wav", "earlier");

    const std::unique_ptr<SongRender> render = synth->start_render("user://song.wav");
    int slices = 0;
    for (; render->is_running(); ++slices) {
        ASSERT_EQ(bytes_of("song.wav"), "earlier");
        render->step();
    }
    EXPECT_GT(slices, 10);
    EXPECT_EQ(render->progress(), 1);
    EXPECT_EQ(bytes_of("song.wav"), bytes_of("in_one_piece.wav"));
}

TEST_F(Render, ARenderGivenUpLeavesTheEarlierFileAndNothingBeside) {
    engine.write_file("user/song.wav", "earlier");
    synth->start_render("user://song.wav")->step();
    EXPECT_EQ(bytes_of("song.wav"), "earlier");
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(engine.user_dir())), 1);
}

TEST_F(Render, SoundsEachNoteAtItsTimeAndPitch) {
    Page_intro_length_set(page, beat);
    add_note(beat, 69, beat);
    // Neither a skipped entry nor a muted instrument is left out.
    const EntityId slow = append_page(2 * beat);
    Page_tempo_changes_create_construct(slow, 0, 60.0f);
    PageArrangeEntry_skip_set(page_arrangement_at(1), true);
    Instrument_mute_set_wrapped(instrument, true);
    add_note(beat, 76, beat, 100, instrument, slow);

    const Sound sound = render();
    EXPECT_NEAR(sound.onset(), 1.0, timing_tolerance);
    EXPECT_EQ(sound.key_at(1.2), 69);
    EXPECT_LT(sound.loudest_at(3.39), sound.loudest_at(3.55) / 100);
    EXPECT_EQ(sound.key_at(3.7), 76);
}

/// A tempo change in a page's intro, as a split inside a bar leaves one: the page's tick 0 still sounds where
/// the page before it ends, as playback plays it.
TEST_F(Render, StartsAPageAtTheEndOfTheOneBeforeWhateverTempoItsIntroHas) {
    const EntityId next = append_page(2 * beat);
    Page_intro_length_set(next, beat);
    Page_tempo_changes_create_construct(next, -beat, 60.0f);
    add_note(0, 69, beat, 100, instrument, next);

    const Sound sound = render();
    EXPECT_NEAR(sound.onset(), 2.0, timing_tolerance);
    EXPECT_EQ(sound.samples.size(), size_t{4 * 44100});
}

TEST_F(Render, KeepsTheOrderOfControllerChangesOnOneTick) {
    // These four widen the pitch wheel to seven semitones and push it up, but only in this order.
    const std::pair<uint64_t, int64_t> changes[] = {
        {101, 0}, {100, 0}, {6, 7}, {pitch_wheel_controller, 127}};
    for (const auto& [controller, value] : changes) {
        add_change(add_controller_lane(instrument, controller), beat, value);
    }
    add_note(beat, 69, beat);

    EXPECT_EQ(render().key_at(0.7), 76);
}

TEST_F(Render, RestartsAKeyThatEndsOnTheSameTickAndEndsANoteOfNoLength) {
    add_note(0, 69, beat);
    add_note(beat, 69, beat / 2);
    add_note(2 * beat, 76, 0);

    const Sound sound = render();
    EXPECT_GT(sound.loudest_at(0.65), sound.loudest_at(0.3) / 2);
    EXPECT_LT(sound.loudest_at(1.89), sound.loudest_at(0.3) / 50);
}

TEST_F(Render, SoundsWhatLiesBeforeTheFileAtItsStart) {
    add_note(-beat, 69, 2 * beat);
    const Sound alone = render();
    EXPECT_NEAR(alone.onset(), 0.0, timing_tolerance);

    // This one ends before the file starts, and must not take the other with it.
    add_note(-3 * beat, 69, beat);
    EXPECT_GT(render().loudest_at(0.35), alone.loudest_at(0.35) / 2);
}

TEST_F(Render, LeavesOutTheNotesThatAreOverBeforeTheFileStarts) {
    Page_intro_length_set(page, beat);
    add_note(beat, 69, beat);
    synth->render_song("user://without.wav");

    // Before the intro, as a count-in leaves them, and ending where the intro starts.
    add_note(-3 * beat, 76, beat);
    add_note(-2 * beat, 72, beat);
    synth->render_song("user://with.wav");
    EXPECT_EQ(bytes_of("with.wav"), bytes_of("without.wav"));
}

TEST_F(Render, SoundsTheSameWhetherOrNotChannelsShareTheirEffects) {
    int64_t song_pos = 0;
    for (const uint64_t channel : {0, 6, 9, 126, 126, 128}) {
        const EntityId added = add_instrument(false);
        Instrument_midi_channel_set(added, channel);
        add_note(song_pos += beat / 2, 60, beat, 100, added);
        add_change(add_controller_lane(added, reverb_controller), 0, 127);
        add_change(add_controller_lane(added, chorus_controller), 0, 127);
    }
    destroy_instrument(instrument);
    const Sound shared = render();

    // The delay is off, so these sends only keep the channels apart.
    for (const Instrument& each : model_state().instruments) {
        Instrument_delay_send_set(each.id, 1.0f / static_cast<float>(each.id));
    }
    const Sound apart = render();
    EXPECT_GT(apart.loudest_at(1.3), 1000);
    ASSERT_EQ(shared.samples.size(), apart.samples.size());
    for (size_t i = 0; i < apart.samples.size(); ++i) {
        ASSERT_NEAR(shared.samples[i], apart.samples[i], 1) << i;
    }
}

TEST_F(Render, EchoesOnTimeAndRestartsTheLiveEcho) {
    add_note(0, 69, beat / 2);
    const Sound dry = render();
    Instrument_delay_send_set(instrument, 1.0f);
    DelayUnit_time_set_wrapped(1.0f);
    DelayUnit_append_pos_set(1234);

    const Sound wet = render();
    for (size_t i = 0; i < wet.samples.size(); ++i) {
        ASSERT_NEAR(wet.samples[i], dry.samples[i] + (i < 44100 ? 0 : dry.samples[i - 44100]), 1) << i;
    }
    EXPECT_GT(wet.loudest_at(1.1), 1000);
    EXPECT_EQ(DelayUnit_append_pos_get(), 0);
    EXPECT_EQ(DelayUnit_playback_pos_get(), -44100);
}

/// Silences every sample of a soundfont file in place, and leaves its presets and its time of change as they
/// were, so that only a synthesizer that reads the samples again hears the silence.
void silence_the_samples(const std::filesystem::path& soundfont) {
    const auto changed = std::filesystem::last_write_time(soundfont);
    std::fstream file(soundfont, std::ios::binary | std::ios::in | std::ios::out);
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    const size_t chunk = bytes.find("smpl");
    ASSERT_NE(chunk, std::string::npos);
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + chunk + 4, sizeof(size));
    file.seekp(static_cast<std::streamoff>(chunk + 8));
    file << std::string(size, '\0');
    file.close();
    std::filesystem::last_write_time(soundfont, changed);
}

TEST_F(Render, UnpacksEachSampleOnceForAllRendersOfASoundfont) {
    std::filesystem::copy_file(small_soundfont, engine.user_dir() / "font.sf2");
    synth->load_soundfont("user://font.sf2");
    add_note(0, 72, beat);
    const Sound first = render();
    ASSERT_GT(first.loudest_at(0.2), 1000);

    silence_the_samples(engine.user_dir() / "font.sf2");
    EXPECT_EQ(render().samples, first.samples);
}

// The sample loader reads a soundfont beside the live synthesizer's load. When that fails, the loader has
// to take up again the one that the live one keeps, or a preset that it is asked for afterwards would be
// unpacked by no one but the live one, under the lock that the audio waits on. The loader is heard through
// FluidSynth's cache: once the file is silenced, only the samples that the loader unpacked still sound.
TEST(SampleLoader, TakesUpAgainTheSoundfontThatStaysWhenTheLiveOneFailsToLoadAnother) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "staying soundfont";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string font = (folder / "font.sf2").string();
    std::filesystem::copy_file(small_soundfont, font);
    const BareSynths synths;
    ASSERT_TRUE(synths.load_live(font));
    // The live one fails slowly enough for the loader to have begun.
    EXPECT_FALSE(synths.loader->replace_soundfont((folder / "missing.sf2").string(), [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return false;
    }));
    synths.loader->load(std::vector<PresetChoice>{{0, 0, 0}});
    ASSERT_TRUE(synths.loader->wait_until_loaded(std::chrono::seconds(30)));

    silence_the_samples(font);
    const BareSynths::Handle later = synths.make();
    ASSERT_NE(fluid_synth_sfload(later.get(), font.c_str(), 1), FLUID_FAILED);
    fluid_synth_noteon(later.get(), 0, 60, 127);
    const std::vector<float> sound = BareSynths::sound_of(later.get());
    EXPECT_GT(*std::ranges::max_element(sound), 0.01f);
}

TEST_F(Render, IsSilentWithoutASoundfont) {
    synth->shutdown();
    add_note(0);

    EXPECT_EQ(render().samples, std::vector<int>(88200, 0));
}

TEST_F(Render, ReportsWhatItCannotWriteAndLeavesNoFile) {
    expect_failure("user://missing/song.wav", "No file can be created");
    host::set_free_disk_space(100'000);
    expect_failure("user://song.wav", "could not be written completely");
    Page_length_set(page, 7 * 3600 * 2 * beat);
    expect_failure("user://song.wav", "too long");
    page_arrangement_destroy_all();
    expect_failure("user://song.wav", "arrangement is empty");
}

TEST_F(Render, AFailureLeavesTheEarlierRenderIntact) {
    engine.write_file("user/song.wav", "earlier");
    host::set_free_disk_space(100'000);
    synth->render_song("user://song.wav");
    EXPECT_THAT(engine.log.errors(), Contains(HasSubstr("disk may be full")));
    EXPECT_EQ(bytes_of("song.wav"), "earlier");
}

TEST_F(Render, StopsAtTheFirstWriteThatTheDiskDoesNotTake) {
    // A minute of sound, of which the disk takes about a second.
    Page_length_set(page, 120 * beat);
    host::set_free_disk_space(200'000);
    WavRender render("user://song.wav", small_soundfont);
    while (render.is_running()) {
        render.step();
    }
    EXPECT_TRUE(render.failure().has_value());
    EXPECT_LT(render.progress(), 0.05);
    EXPECT_THAT(engine.log.errors(),
                ElementsAre("Can't render " + (engine.user_dir() / "song.wav").string() +
                            ": It could not be written completely; the disk may be full"));
    EXPECT_TRUE(std::filesystem::is_empty(engine.user_dir()));
    engine.log.clear();
}

} // namespace
} // namespace wh::test
