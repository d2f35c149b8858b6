// Scalar mathematics. Each function takes floats or doubles, but no mixture of them.
#pragma once

#include <godot_cpp/core/defs.hpp>

#include <cmath>
#include <concepts>

namespace godot::internal {

constexpr double comparison_epsilon = 0.00001;

} // namespace godot::internal

namespace godot::Math {

template <std::floating_point T>
T fposmod(T x, T y) {
    const T rest = std::fmod(x, y);
    return (rest < 0 && y > 0) || (rest > 0 && y < 0) ? rest + y : rest;
}

template <std::floating_point T>
bool is_zero_approx(T x) {
    return std::abs(x) < static_cast<T>(internal::comparison_epsilon);
}

template <std::floating_point T>
bool is_equal_approx(T a, T b) {
    return a == b || is_zero_approx((a - b) / std::fmax(std::abs(a), T{1}));
}

} // namespace godot::Math
