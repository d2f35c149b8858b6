// Waiting for another thread in a test.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace wh::test {

/// Gives up, with false, only after far longer than another thread should ever need.
inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace wh::test
