#include "playback/synthesizer.hpp"
#include "rig.hpp"

#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <fluidsynth.h>
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using namespace godot;
using namespace testing;

namespace wh::test {
namespace {

int soundfonts_announced = 0;

void count_soundfont() {
    ++soundfonts_announced;
}

struct SynthHost : Rig, Test {
    SynthHost() {
        soundfonts_announced = 0;
        synth->connect("soundfont_loaded", callable_mp_static(&count_soundfont));
    }

    static std::vector<Vector2i> listing() {
        std::vector<Vector2i> found;
        synth->iterate_available_instruments_start();
        for (Vector2i next; (next = synth->iterate_available_instruments_next()) != Vector2i(-1, -1);) {
            found.push_back(next);
        }
        EXPECT_EQ(synth->iterate_available_instruments_next(), Vector2i(-1, -1));
        return found;
    }

    /// Plays a note and runs frames until it comes out of the engine.
    bool is_heard() {
        engine.records_sound = true;
        return eventually([this] {
            server->note_on(0, 60, 127);
            engine.sound.clear();
            synth->follow_stream_player();
            engine.frames();
            return std::ranges::any_of(engine.sound, [](const Vector2& frame) { return frame.x > 0.01f; });
        });
    }
};

TEST_F(SynthHost, NamesAndListsTheGeneralMidiSetWithoutASoundfont) {
    EXPECT_STREQ(synth->instrument_name_cstr(0, 0), "Acoustic Grand Piano");
    EXPECT_STREQ(synth->instrument_name_cstr(3, 127), "Gunshot");
    EXPECT_STREQ(synth->instrument_name_cstr(128, 0), "Percussion");
    EXPECT_STREQ(synth->instrument_name_cstr(0, 128), "Error");
    EXPECT_STREQ(synth->instrument_name_cstr(0, -1), "Error");

    const std::vector<Vector2i> all = listing();
    ASSERT_EQ(all.size(), 128u);
    EXPECT_EQ(all.back(), Vector2i(0, 127));
    EXPECT_EQ(listing(), all);
}

TEST_F(SynthHost, TakesOverNamesAndMidiFromSetupToShutdown) {
    EXPECT_FALSE(synth->load_soundfont(small_soundfont));
    ASSERT_TRUE(synth->setup(nullptr, {}));
    ASSERT_TRUE(synth->load_soundfont(small_soundfont));

    EXPECT_EQ(synth->call("get_instrument_name", 0, 0), Variant("Piano 1"));
    EXPECT_STREQ(synth->instrument_name_cstr(5, 3), "ERROR");
    EXPECT_THAT(listing(), AllOf(SizeIs(136), Contains(Vector2i(128, 0))));
    EXPECT_EQ(synth->get("current_loaded_soundfont_file_path"), Variant(small_soundfont));
    server->note_on(0, 60, 100);

    synth->shutdown();
    server->note_on(0, 61, 100);
    EXPECT_EQ(device.take(), Messages{"on 0 61 100"});
    EXPECT_STREQ(synth->instrument_name_cstr(0, 0), "Acoustic Grand Piano");
    EXPECT_EQ(synth->get_current_loaded_soundfont_file_path(), String());
}

TEST_F(SynthHost, LoadsEveryKindOfPathOnce) {
    std::filesystem::create_symlink(small_soundfont, engine.project_dir() / "Flöte ♯.sf2");
    std::filesystem::create_symlink(small_soundfont, engine.user_dir() / "mine.sf2");
    synth->setup(nullptr, {});

    for (const char* path : {"./Flöte ♯.sf2", "res://Flöte ♯.sf2", "user://mine.sf2"}) {
        engine.log.clear();
        EXPECT_TRUE(synth->load_soundfont(String::utf8(path))) << path;
        EXPECT_TRUE(synth->load_soundfont(String::utf8(path))) << path;
        EXPECT_THAT(engine.log.printed(), Contains(std::string("loading soundfont: ") + path).Times(1));
    }
    EXPECT_EQ(soundfonts_announced, 3);
}

TEST_F(SynthHost, PrintsAWarningThatComesInABurstOnceAndThenHowOftenItCame) {
    synth->setup(add_stream_player(), {});
    engine.log.clear();
    constexpr const char* full = "Ringbuffer full, try increasing synth.polyphony!";
    for (int i = 0; i < 20'000; ++i) {
        fluid_log(FLUID_WARN, full);
    }
    fluid_log(FLUID_WARN, "another");
    fluid_log(FLUID_ERR, full);
    fluid_log(FLUID_ERR, full);
    fluid_log(FLUID_ERR, full);
    EXPECT_EQ(engine.log.printed().size(), 4u);
    synth->shutdown(); // as at quit
    const std::string warning = std::string("[fluidsynth] [level=2] ") + full;
    const std::string error = std::string("[fluidsynth] [level=1] ") + full;
    EXPECT_THAT(engine.log.printed(),
                ElementsAre(warning, warning + " (19999 more times)", "[fluidsynth] [level=2] another", error,
                            error + " (2 more times)"));
}

TEST_F(SynthHost, KeepsSoundingWithItsSoundfontWhenAnotherFailsToLoad) {
    synth->setup(add_stream_player(), {});
    synth->load_soundfont(small_soundfont);
    engine.write_file("user/broken.sf2", "RIFF and nothing more");
    engine.log.clear();

    EXPECT_FALSE(synth->load_soundfont("user://missing.sf2"));
    EXPECT_THAT(engine.log.printed(), IsEmpty());
    EXPECT_FALSE(synth->load_soundfont("user://broken.sf2"));
    EXPECT_THAT(engine.log.printed(), Contains(StartsWith("[fluidsynth] [level=1] ")));

    EXPECT_EQ(synth->get_current_loaded_soundfont_file_path(), String(small_soundfont));
    EXPECT_EQ(soundfonts_announced, 1);
    EXPECT_TRUE(is_heard());
    EXPECT_GT(synth->get_output_peek_on_channel(0).x, 0.0f);
    EXPECT_EQ(synth->get_output_peek_on_channel(-1), Vector2());
    EXPECT_EQ(synth->get_output_peek_on_channel(128), Vector2());
}

int selected_program(int64_t channel) {
    fluid_preset_t* preset =
        fluid_synth_get_channel_preset(synth->synthesizer()->handle(), static_cast<int>(channel));
    return preset ? fluid_preset_get_num(preset) : -1;
}

TEST_F(SynthHost, LoadsAnInstrumentsSamplesOnlyOnceItIsToSound) {
    constexpr int64_t channel = 3;
    constexpr int violin = 40;
    const auto selected_program = [] { return test::selected_program(channel); };
    std::filesystem::create_symlink(small_soundfont, engine.user_dir() / "another.sf2");
    Instrument_midi_channel_set(instrument, channel);
    Instrument_soundfont_program_set(instrument, violin);
    synth->setup(nullptr, {});

    // Neither the soundfont nor the program change unpacks a sample.
    for (const char* soundfont : {small_soundfont, "user://another.sf2"}) {
        ASSERT_TRUE(synth->load_soundfont(soundfont)) << soundfont;
        server->program_change(channel, violin);
        EXPECT_NE(selected_program(), violin) << soundfont;
        // Playback has it selected meanwhile, so that its first note need not wait long.
        transport->play();
        EXPECT_TRUE(eventually([&] { return selected_program() == violin; })) << soundfont;
        transport->stop();
        transport->update();
    }
    // A channel that has sounded selects its program from the next soundfont by itself, once the loader has
    // unpacked it: when is the loader's affair, so only that it comes is certain.
    ASSERT_TRUE(synth->load_soundfont(small_soundfont));
    EXPECT_TRUE(eventually([&] { return selected_program() == violin; }));
    // One that has not waits for a song's instruments to be sent.
    constexpr int64_t unsounded = 6;
    Instrument_midi_channel_set(instrument, unsounded);
    ASSERT_TRUE(synth->load_soundfont(small_soundfont));
    EXPECT_EQ(test::selected_program(unsounded), -1);
    server->refresh_all_channels();
    EXPECT_TRUE(eventually([&] { return test::selected_program(unsounded) == violin; }));

    // A note is heard with the program that its channel was last given.
    server->program_change(0, violin);
    server->note_on(0, 60, 127);
    EXPECT_TRUE(
        eventually([] { return test::selected_program(0) == violin && synth->synthesizer()->has_voices(); }));
}

// A render sets each of its instruments up itself; a preset selected on every other channel would unpack
// its samples on the window's thread, which takes a second for a piano.
TEST(RenderSynthesizer, SelectsNoPresetWithItsSoundfont) {
    const std::unique_ptr<Synthesizer> offline = Synthesizer::create_offline(2);
    ASSERT_TRUE(offline->load_soundfont(small_soundfont));
    for (int channel = 0; channel < static_cast<int>(synth_channel_count); ++channel) {
        EXPECT_EQ(fluid_synth_get_channel_preset(offline->handle(), channel), nullptr) << channel;
    }
    offline->program_change(3, 40);
    EXPECT_NE(fluid_synth_get_channel_preset(offline->handle(), 3), nullptr);
}

// A soundfont of compressed samples takes long to unpack a piano: long enough to see who waits for it.
TEST_F(SynthHost, WaitsForSamplesOnlyOnTheChannelThatNeedsThem) {
    constexpr int64_t other_channel = 5;
    constexpr int64_t woodblock = 115;
    constexpr int64_t strings = 48;
    synth->setup(add_stream_player(), {});
    ASSERT_TRUE(synth->load_soundfont(compressed_soundfont));
    Synthesizer& live = *synth->synthesizer();
    server->program_change(other_channel, woodblock);
    live.load_presets(ChannelSet().set(other_channel));
    ASSERT_TRUE(eventually([&] { return live.wait_for_presets(std::chrono::milliseconds(0)); }));

    // The song's instrument, on channel 0, starts to load; a note on another channel sounds meanwhile, even
    // after its program is sent again, as Play does, and one on channel 0, with its note-off, sounds once its
    // samples are there.
    server->refresh_all_channels();
    server->note_on(0, 60, 127);
    server->note_off(0, 60, 0);
    server->program_change(other_channel, woodblock);
    server->note_on(other_channel, 64, 127);
    EXPECT_EQ(selected_program(0), -1);
    EXPECT_TRUE(live.has_voices());
    server->note_off(other_channel, 64, 0);
    EXPECT_TRUE(eventually([] { return selected_program(0) == 0; }));
    EXPECT_TRUE(live.wait_for_presets(std::chrono::seconds(30)));

    // Quitting during a load says nothing of it.
    engine.log.clear();
    server->program_change(0, strings);
    server->note_on(0, 60, 127);
    synth->shutdown();
    EXPECT_THAT(engine.log.printed(), IsEmpty());
}

// Quitting gives up the piano's load halfway; what the loader had yet to read must not stay behind as
// silence.
TEST_F(SynthHost, LeavesThePianoWholeForTheNextStartWhenItQuitsDuringItsLoad) {
    for (const bool quit_halfway : {true, false}) {
        synth->setup(add_stream_player(), {});
        ASSERT_TRUE(synth->load_soundfont(compressed_soundfont));
        server->refresh_all_channels();
        if (quit_halfway) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            synth->shutdown();
        }
    }
    ASSERT_TRUE(synth->synthesizer()->wait_for_presets(std::chrono::seconds(30)));
    EXPECT_TRUE(is_heard());
}

// The piano's samples take a second to unpack, a woodblock's a moment.
TEST_F(SynthHost, UnpacksFirstTheSamplesThatPlaybackNeedsFirst) {
    constexpr int64_t woodblock = 115;
    constexpr int64_t woodblock_channel = 5;
    constexpr int64_t beat = 192;
    synth->setup(nullptr, {});
    ASSERT_TRUE(synth->load_soundfont(compressed_soundfont));
    // On the lower channel, the piano comes in after the woodblock and after the playhead.
    add_note(8 * beat);
    const EntityId woodblock_player = add_instrument(false);
    Instrument_midi_channel_set(woodblock_player, woodblock_channel);
    Instrument_soundfont_program_set(woodblock_player, woodblock);
    add_note(2 * beat, 60, 48, 100, woodblock_player);
    add_note(0, 60, 48, 100, instrument);
    Player_playhead_start_ticks_set(beat);

    server->refresh_all_channels();
    EXPECT_TRUE(eventually([] { return selected_program(woodblock_channel) == woodblock; }));
    EXPECT_EQ(selected_program(0), -1);
    EXPECT_TRUE(synth->synthesizer()->wait_for_presets(std::chrono::seconds(30)));
    EXPECT_EQ(selected_program(0), 0);
}

// The loader's helpers each unpack a share of the piano's samples; the piano must sound as when a synthesizer
// unpacks it alone. That one reads the soundfont by another name, which FluidSynth's cache keeps apart.
TEST(SampleLoader, UnpacksWithItsHelpersWhatSoundsAsWhenOneSynthesizerUnpacksItAlone) {
    const std::filesystem::path other_name = std::filesystem::path(testing::TempDir()) / "same soundfont.sf3";
    std::filesystem::remove(other_name);
    std::filesystem::create_symlink(compressed_soundfont, other_name);
    const BareSynths synths;
    // Every key at two strengths, to reach every sample of the preset.
    const auto keyboard = [](fluid_synth_t* synth, const auto& note_on) {
        for (int key = 21; key <= 108; ++key) {
            note_on(key, key % 2 == 0 ? 30 : 127);
        }
        return BareSynths::sound_of(synth);
    };

    const BareSynths::Handle alone = synths.make();
    ASSERT_NE(fluid_synth_sfload(alone.get(), other_name.string().c_str(), 0), FLUID_FAILED);
    fluid_synth_program_change(alone.get(), 0, 0);
    const std::vector<float> expected = keyboard(
        alone.get(), [&](int key, int velocity) { fluid_synth_noteon(alone.get(), 0, key, velocity); });

    ASSERT_TRUE(synths.load_live(compressed_soundfont));
    synths.loader->program_change(0, 0);
    const std::vector<float> heard = keyboard(synths.live.get(), [&](int key, int velocity) {
        synths.loader->send({ChannelMessage::Kind::NoteOn, 0, key, velocity});
        if (key == 21) {
            ASSERT_TRUE(synths.loader->wait_until_loaded(std::chrono::seconds(60)));
        }
    });
    EXPECT_EQ(heard, expected);
    EXPECT_GT(*std::ranges::max_element(heard), 0.01f);
}

// Of instruments that come in together, the one that unpacks soonest is ready first, and only the piano
// waits for itself.
TEST_F(SynthHost, UnpacksFirstTheCheapestOfTheSamplesNeededAtOnce) {
    constexpr int64_t woodblock = 115;
    constexpr int64_t woodblock_channel = 5;
    synth->setup(nullptr, {});
    ASSERT_TRUE(synth->load_soundfont(compressed_soundfont));
    const EntityId woodblock_player = add_instrument(false);
    Instrument_midi_channel_set(woodblock_player, woodblock_channel);
    Instrument_soundfont_program_set(woodblock_player, woodblock);
    add_note(0, 60, 48, 100, woodblock_player);
    add_note(0, 60, 48, 100, instrument);

    server->refresh_all_channels();
    server->note_on(0, 60, 127);
    server->note_on(woodblock_channel, 60, 127);
    EXPECT_TRUE(eventually([] { return selected_program(woodblock_channel) == woodblock; }));
    EXPECT_EQ(selected_program(0), -1);
    EXPECT_TRUE(synth->synthesizer()->wait_for_presets(std::chrono::seconds(30)));
    EXPECT_EQ(selected_program(0), 0);
}

TEST_F(SynthHost, FollowsAStreamPlayerThatStartsLateAndOutlivesIt) {
    AudioStreamPlayer* node = add_stream_player();
    node->stop();
    synth->setup(node, {});
    synth->load_soundfont(small_soundfont);
    node->play();
    EXPECT_TRUE(is_heard());

    memdelete(node);
    // The audio thread takes the beat at the start of a pass, so after two it has made a whole one.
    for (int pass = 0; pass < 2; ++pass) {
        Player_signal_play_metronome_set(true);
        EXPECT_TRUE(eventually([] { return !Player_signal_play_metronome_get(); }));
    }
    synth->follow_stream_player();
    EXPECT_THAT(engine.log.errors(), IsEmpty());
}

} // namespace
} // namespace wh::test
