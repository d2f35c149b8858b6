// How a benchmark states what it has to achieve, so that every figure is printed beside its target.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace wh::bench {

/// `target` reads as a limit on the row's time or on one of its counters: "at most 50 ms".
inline void set_target(benchmark::State& state, const std::string& target) {
    state.SetLabel(target);
}

} // namespace wh::bench
