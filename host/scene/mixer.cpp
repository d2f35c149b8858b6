/*
 * Carries frames from pushing threads to the sound output. A queue keeps two running totals: their
 * difference is the number of waiting frames, and masking one with the ring size gives its slot.
 * The mixer sums its queues under a mutex that guards the list, while pushing goes on without it.
 */
#include "scene/mixer.hpp"

#include <algorithm>
#include <bit>

using namespace godot;

namespace host {

// 1000 gives 1024 slots, of which `room` leaves one unused. The index masks below need the power
// of two.
FrameQueue::FrameQueue(size_t least_frames) : ring_(std::bit_ceil(least_frames + 1)) {}

size_t FrameQueue::room() const {
    const size_t waiting = pushed_.load(std::memory_order_relaxed) - drained_.load(std::memory_order_acquire);
    return ring_.size() - 1 - waiting;
}

bool FrameQueue::push(std::span<const Vector2> frames) {
    if (frames.size() > room()) {
        return false;
    }
    size_t next = pushed_.load(std::memory_order_relaxed);
    for (const Vector2& frame : frames) {
        ring_[next++ & (ring_.size() - 1)] = frame;
    }
    // Stored after the frames are written, so that the draining thread never reads a half-filled
    // slot.
    pushed_.store(next, std::memory_order_release);
    return true;
}

void FrameQueue::drain_onto(std::span<Vector2> output) {
    size_t next = drained_.load(std::memory_order_relaxed);
    const size_t count = std::min(output.size(), pushed_.load(std::memory_order_acquire) - next);
    for (Vector2& frame : output.first(count)) {
        frame += ring_[next++ & (ring_.size() - 1)];
    }
    drained_.store(next, std::memory_order_release);
    if (count < output.size()) {
        skips_.fetch_add(1, std::memory_order_relaxed);
    }
}

void Mixer::add(std::shared_ptr<FrameQueue> queue) {
    const std::lock_guard lock(mutex_);
    queues_.push_back(std::move(queue));
}

void Mixer::remove(const std::shared_ptr<FrameQueue>& queue) {
    const std::lock_guard lock(mutex_);
    std::erase(queues_, queue);
}

void Mixer::mix(std::span<Vector2> output) {
    std::ranges::fill(output, Vector2());
    const std::lock_guard lock(mutex_);
    for (const std::shared_ptr<FrameQueue>& queue : queues_) {
        queue->drain_onto(output);
    }
}

} // namespace host
