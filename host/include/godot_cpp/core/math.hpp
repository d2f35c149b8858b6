// Scalar mathematics. Each function takes floats or doubles, but no mixture of them.
#pragma once

#include <godot_cpp/core/defs.hpp>

#include <cmath>
#include <concepts>

namespace godot::internal {

constexpr double radians_per_degree = 3.14159265358979323846 / 180;
constexpr double comparison_epsilon = 0.00001;

} // namespace godot::internal

namespace godot::Math {

template <std::floating_point T>
T floor(T x) {
    return std::floor(x);
}
template <std::floating_point T>
T ceil(T x) {
    return std::ceil(x);
}
template <std::floating_point T>
T round(T x) {
    return std::round(x);
}
template <std::floating_point T>
T sqrt(T x) {
    return std::sqrt(x);
}
template <std::floating_point T>
T sin(T x) {
    return std::sin(x);
}
template <std::floating_point T>
T cos(T x) {
    return std::cos(x);
}
template <std::floating_point T>
T exp(T x) {
    return std::exp(x);
}
template <std::floating_point T>
T log(T x) {
    return std::log(x);
}
template <std::floating_point T>
T atan2(T y, T x) {
    return std::atan2(y, x);
}
template <std::floating_point T>
T pow(T x, T y) {
    return std::pow(x, y);
}
template <std::floating_point T>
T fmod(T x, T y) {
    return std::fmod(x, y);
}
template <std::floating_point T>
bool is_nan(T x) {
    return std::isnan(x);
}
template <std::floating_point T>
bool is_inf(T x) {
    return std::isinf(x);
}
template <std::floating_point T>
bool is_finite(T x) {
    return std::isfinite(x);
}
template <std::floating_point T>
T lerp(T from, T to, T weight) {
    return from + (to - from) * weight;
}
template <std::floating_point T>
T inverse_lerp(T from, T to, T value) {
    return (value - from) / (to - from);
}
template <std::floating_point T>
T deg_to_rad(T x) {
    return x * static_cast<T>(internal::radians_per_degree);
}
template <std::floating_point T>
T rad_to_deg(T x) {
    return x / static_cast<T>(internal::radians_per_degree);
}
template <typename T>
T abs(T x) {
    return std::abs(x);
}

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
