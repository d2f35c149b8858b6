// The way from the mixer to a sound device, or to none.

#include "desktop/sound_output.hpp"
#include "display.hpp"

using namespace godot;

namespace {

class Sound : public DisplayTest {
protected:
    // Fills the queue to the brim with one frame, whose two channels differ in size and sign so
    // that a swap or a change of volume would show.
    Sound() {
        mixer.add(queue);
        queue->push(std::vector<Vector2>(queue->room(), frame));
    }

    const Vector2 frame{0.25f, -0.5f};
    std::shared_ptr<host::FrameQueue> queue = std::make_shared<host::FrameQueue>(8000);
    host::Mixer mixer;
};

TEST_F(Sound, ReachesTheDeviceUnchanged) {
    // SDL's disk driver writes the samples to a file instead of playing them. Both variables have
    // to be set before the output is opened.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path("sound").c_str(), 1);
    const host::SoundOutput output(mixer);
    EXPECT_EQ(output.driver_name(), "ALSA") << "as the engine would name a device that is not PulseAudio's";
    const std::vector<Vector2> pushed(8000, frame);
    const std::string bytes(reinterpret_cast<const char*>(pushed.data()), std::span(pushed).size_bytes());
    // The bytes may lie anywhere in the file, with silence before or after, but all 8000 frames
    // have to be in one piece.
    EXPECT_TRUE(eventually([&] { return contents("sound").find(bytes) != std::string::npos; }));
}

TEST_F(Sound, DrainsNoFasterThanRealTimeWithoutADevice) {
    const auto start = std::chrono::steady_clock::now();
    const host::SoundOutput output(mixer);
    EXPECT_EQ(output.driver_name(), "Dummy");
    // A skip means that the queue ran dry. At 44,100 frames a second, 8000 last about 181 ms, so
    // 150 ms leaves some room.
    EXPECT_TRUE(eventually([&] { return queue->skips() > 0; }));
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

} // namespace
