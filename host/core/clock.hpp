// Control over the clock that Time reads. Any thread may call these.
#pragma once

#include <cstdint>

namespace host {

/// Stops the clock at this reading.
void set_clock(uint64_t usec);
/// Moves the clock on, whether it is stopped or running.
void advance_clock(uint64_t usec);
/// Lets the clock run in real time again, from its present reading.
void resume_clock();

} // namespace host
