/*
 * Checks the path of sound from a generator's buffer through a player in the scene to what the
 * engine records. Test code pushes frames into the playback, and engine.frames() drains them into
 * engine.sound, so the tests decide how much time passes. The second test pushes from another
 * thread and stops the engine while that thread may still be at work.
 */
#include "spy.hpp"

#include <godot_cpp/classes/audio_stream_generator.hpp>
#include <godot_cpp/classes/audio_stream_generator_playback.hpp>
#include <godot_cpp/classes/audio_stream_player.hpp>

#include <atomic>
#include <thread>

using namespace godot;

namespace {

class Audio : public SceneTest {
protected:
    Audio() {
        Ref<AudioStreamGenerator> stream;
        stream.instantiate();
        stream->set_buffer_length(0.05f);
        player->set_stream(stream);
        player->set_autoplay(true);
        engine.root().add_child(player);
        // There is a playback only once the player plays, and autoplay starts it when it enters
        // the tree. So this has to follow add_child().
        playback = player->get_stream_playback();
        engine.records_sound = true;
    }

    AudioStreamPlayer* player = memnew(AudioStreamPlayer);
    Ref<AudioStreamGeneratorPlayback> playback;
};

TEST_F(Audio, HoldsItsBufferAndIsDrainedByTheClock) {
    // 0.05 seconds at the default 44,100 a second are 2205 frames. The next power of two is 4096,
    // and a ring buffer keeps one place free.
    EXPECT_EQ(playback->get_frames_available(), 4095);
    int pushed = 0;
    while (playback->push_frame({1, -1})) {
        ++pushed;
    }
    EXPECT_EQ(pushed, 4095);
    engine.frames();
    // One sixtieth of a second at that rate is 735 frames.
    EXPECT_NEAR(playback->get_frames_available(), 735, 1);
    EXPECT_EQ(playback->get_skips(), 0);

    engine.frames(5);
    // Six frames ask for 6 * 735 = 4410, more than the 4095 pushed. Index 4094 holds the last of
    // them, silence follows, and running dry counts as one skip.
    EXPECT_TRUE(engine.sound[4094] == Vector2(1, -1));
    EXPECT_TRUE(engine.sound[4095] == Vector2());
    EXPECT_EQ(playback->get_skips(), 1);
}

TEST_F(Audio, CarriesAnotherThreadsFramesInOrderAndOutlivesItsPlayer) {
    std::atomic<int> pushed = 0;
    // The thread keeps a reference of its own, so it can go on pushing when the player and
    // `playback` are gone.
    const std::jthread pusher([&, own = playback](std::stop_token stop) {
        while (!stop.stop_requested()) {
            // Frames are numbered from 1, and the number rises only when the push succeeds. A full
            // buffer thus makes the thread try the same number again.
            pushed += own->push_frame({static_cast<float>(pushed + 1), 0});
        }
    });
    constexpr int wanted = 20'000;
    std::vector<float> heard;
    while (heard.size() < wanted) {
        engine.frames();
        // Taking the recording away each time means that no frame is read twice. Zero is silence,
        // as no pushed frame has that value.
        for (const Vector2& frame : std::exchange(engine.sound, {})) {
            if (frame.x != 0) {
                heard.push_back(frame.x);
            }
        }
    }
    engine.stop();
    playback.unref();
    EXPECT_TRUE(std::ranges::is_sorted(heard));
    // In sorted order, the 20,000th value is 20,000 only if none was lost or repeated on the way.
    EXPECT_EQ(heard[wanted - 1], wanted);
}

} // namespace
