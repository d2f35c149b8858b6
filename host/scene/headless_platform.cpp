/*
 * Paces frames by a steady clock, works out text sizes from the font size alone, and reads image
 * sizes from the bytes of the file. `open` must come before `present`, as it supplies the mixer
 * and the point in time from which sound is due. Each `present` then mixes as much sound as the
 * engine's clock has advanced since the one before, and `sound_` holds it until the next.
 */
#include "scene/headless_platform.hpp"

#include "scene/mixer.hpp"

#include <godot_cpp/classes/time.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

using namespace godot;

namespace host {
namespace {

/// Of a longer pause between two frames, the rest is skipped.
constexpr int64_t longest_sound = 10 * Mixer::rate;

/// Shares of the font size, near those of a common sans-serif face.
constexpr float ascent_share = 0.93f;
constexpr float descent_share = 0.24f;
constexpr float advance_share = 0.56f;

/// Like a common sans-serif face, it sets a letter after T, V, W or Y, and those after A, closer by this
/// share of the size.
constexpr float kerning_share = -0.1f;

// The order of the pair matters: "To" is kerned, "oT" is not.
bool kerns(char32_t left, char32_t right) {
    const std::u32string_view overhanging = U"TVWY";
    return (overhanging.find(left) != std::u32string_view::npos &&
            std::u32string_view(U"aeo").find(right) != std::u32string_view::npos) ||
           (left == U'A' && overhanging.find(right) != std::u32string_view::npos);
}

constexpr float largest_image_side = 16384;

// Converts the whole reading, not a difference, so that rounding doesn't add up over many frames.
// At a rate of 48000, 20,000 microseconds make 960 frames.
int64_t clock_in_audio_frames() {
    return static_cast<int64_t>(Time::get_singleton()->get_ticks_usec()) * Mixer::rate / 1'000'000;
}

/// 0 when the root element has no such attribute.
float svg_length(const std::string& file, const std::string& attribute) {
    const size_t root = file.find("<svg");
    // The leading space keeps `width` from matching inside `stroke-width`.
    const std::string lead = " " + attribute + "=\"";
    const size_t found = file.find(lead, root);
    // A missing attribute gives `npos`, which is below nothing, so the result is 0. `strtof` stops
    // at a unit: "24px" gives 24.
    return found < file.find('>', root) ? std::strtof(file.c_str() + found + lead.size(), nullptr) : 0;
}

float png_length(const std::string& file, size_t offset) {
    uint32_t value = 0;
    // Big-endian: the bytes 0, 0, 1, 0 give 256. The offset is clamped because `substr` throws
    // beyond the end; a file that is too short gives 0 or a partial value.
    for (const char byte : file.substr(std::min(offset, file.size()), sizeof value)) {
        value = value << 8 | static_cast<uint8_t>(byte);
    }
    return static_cast<float>(value);
}

} // namespace

void HeadlessPlatform::open(Runtime&, Mixer& mixer) {
    mixer_ = &mixer;
    drained_until_ = clock_in_audio_frames();
    next_frame_ = std::chrono::steady_clock::now();
}

void HeadlessPlatform::wait_for_frame() {
    // After a late frame the schedule restarts from now, so that no burst of frames follows to
    // catch up.
    next_frame_ = std::max(next_frame_ + frame_time, std::chrono::steady_clock::now());
    std::this_thread::sleep_until(next_frame_);
}

void HeadlessPlatform::present(const Canvas&, bool changed) {
    shown_.redraws += changed;
    const int64_t now = clock_in_audio_frames();
    sound_.resize(static_cast<size_t>(std::clamp<int64_t>(now - drained_until_, 0, longest_sound)));
    drained_until_ = now;
    mixer_->mix(sound_);
}

FontMetrics HeadlessPlatform::font_metrics(const FontFace&, int size) {
    return {std::ceil(static_cast<float>(size) * ascent_share),
            std::ceil(static_cast<float>(size) * descent_share)};
}

// At size 16 an advance is 9 and the kerning -2, so "To" is 18 - 2 = 16 wide.
float HeadlessPlatform::text_width(const FontFace&, int size, const String& text) {
    const float kerning = std::round(static_cast<float>(size) * kerning_share);
    float width = std::round(static_cast<float>(size) * advance_share) * static_cast<float>(text.length());
    for (int64_t index = 1; index < text.length(); ++index) {
        width += kerns(text[index - 1], text[index]) ? kerning : 0;
    }
    return width;
}

std::optional<Vector2i> HeadlessPlatform::image_size(const std::filesystem::path& file) {
    constexpr size_t png_width_offset = 16;
    constexpr size_t png_height_offset = 20;
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(stream), {});
    const bool is_png = bytes.starts_with("\x89PNG");
    const float width = is_png ? png_length(bytes, png_width_offset) : svg_length(bytes, "width");
    const float height = is_png ? png_length(bytes, png_height_offset) : svg_length(bytes, "height");
    const auto is_sane = [](float side) { return side >= 1 && side <= largest_image_side; };
    // A missing or zero side fails the check, and so gives no size.
    return is_sane(width) && is_sane(height) ? std::optional<Vector2i>(Vector2(width, height)) : std::nullopt;
}

void HeadlessPlatform::show_file_dialog(const NativeFileDialog& dialog, FileDialogDone done) {
    shown_.file_dialogs.push_back(dialog);
    // The empty answer arrives before this method returns, so whatever `done` relies on must be in
    // place before the call.
    done({});
}

} // namespace host
