/*
 * Turns float stereo frames into little-endian 16-bit samples behind a header that is written
 * first. The header holds the sizes, so the frame count given to `open` is a promise: `write` adds
 * blocks and checks the running total, and `finish` commits against the promised one.
 */
#include "playback/wav_writer.hpp"

#include "editing/arithmetic.hpp"

using namespace godot;

namespace wh {

namespace {

/// A chunk's tag and size, which the size does not count.
constexpr int64_t chunk_header_bytes = 8;
constexpr uint32_t format_chunk_bytes = 16;
constexpr uint16_t pcm_format = 1;
constexpr uint16_t channel_count = 2;
constexpr uint16_t bits_per_sample = 16;
constexpr int bits_per_byte = 8;
constexpr double full_scale = 32768.0;

uint8_t* put_sample(uint8_t* out, float value) {
    // Rounds to nearest and clips: 0.5 gives 16384, and 1.0 gives 32768, which saturates to 32767.
    // The unsigned cast keeps the bit pattern for the split into bytes, low byte first.
    const auto sample = static_cast<uint16_t>(saturating_floor<int16_t>(value * full_scale + 0.5));
    *out++ = static_cast<uint8_t>(sample);
    *out++ = static_cast<uint8_t>(sample >> bits_per_byte);
    return out;
}

} // namespace

Failure WavWriter::open(const String& path, int64_t frames) {
    if (Failure failure = file_.open(path)) {
        return failure;
    }
    data_bytes_ = frames * bytes_per_frame;
    write_header();
    bytes_written_ = header_bytes;
    return {};
}

void WavWriter::write_header() {
    file_->set_big_endian(false);
    file_->store_string("RIFF");
    // Counts all that follows this field: 1000 frames make 4000 data bytes and 4036 here. It fits
    // 32 bits only up to `most_frames`, which the caller has to check.
    file_->store_32(static_cast<uint32_t>(header_bytes - chunk_header_bytes + data_bytes_));
    file_->store_string("WAVE");

    file_->store_string("fmt ");
    file_->store_32(format_chunk_bytes);
    file_->store_16(pcm_format);
    file_->store_16(channel_count);
    file_->store_32(frames_per_second);
    file_->store_32(frames_per_second * bytes_per_frame);
    file_->store_16(bytes_per_frame);
    file_->store_16(bits_per_sample);

    file_->store_string("data");
    file_->store_32(static_cast<uint32_t>(data_bytes_));
}

Failure WavWriter::write(std::span<const StereoFrame> frames) {
    bytes_.resize(std::ssize(frames) * bytes_per_frame);
    uint8_t* out = bytes_.ptrw();
    for (const StereoFrame& frame : frames) {
        out = put_sample(put_sample(out, frame.left), frame.right);
    }
    file_->store_buffer(bytes_);
    bytes_written_ += bytes_.size();
    return file_.check_stored(bytes_written_);
}

Failure WavWriter::finish() {
    return file_.commit(header_bytes + data_bytes_);
}

} // namespace wh
