// Definitions that every other header of the API needs.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#define GDE_EXPORT __declspec(dllexport)
#else
#define GDE_EXPORT __attribute__((visibility("default")))
#endif

namespace godot {

using real_t = float;

} // namespace godot
