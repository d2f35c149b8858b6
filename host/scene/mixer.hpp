// The way from the streams that play to the sound output.
#pragma once

#include <godot_cpp/variant/vector2.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace host {

/// Stereo frames on their way from one pushing thread to one draining thread. Neither ever waits.
class FrameQueue {
public:
    /// Holds one frame less than the next power of two above `least_frames`.
    explicit FrameQueue(size_t least_frames);

    size_t room() const;
    /// Takes all the frames or none.
    bool push(std::span<const godot::Vector2> frames);
    /// Adds the waiting frames onto the start of `output`, and counts a skip when they don't fill it.
    void drain_onto(std::span<godot::Vector2> output);
    int32_t skips() const { return skips_.load(std::memory_order_relaxed); }

private:
    std::vector<godot::Vector2> ring_;
    /// Totals, each written by one of the two threads.
    std::atomic<size_t> pushed_ = 0;
    std::atomic<size_t> drained_ = 0;
    std::atomic<int32_t> skips_ = 0;
};

class Mixer {
public:
    /// Frames a second. Streams are not resampled.
    static constexpr int rate = 44100;

    void add(std::shared_ptr<FrameQueue> queue);
    void remove(const std::shared_ptr<FrameQueue>& queue);
    /// Fills `output` with the sum of the streams, x left and y right. Any thread may call it.
    void mix(std::span<godot::Vector2> output);

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<FrameQueue>> queues_;
};

} // namespace host
