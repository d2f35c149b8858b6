// Writes a 16-bit stereo PCM WAV file of a known length, block by block.
#pragma once

#include "playback/audio.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <limits>
#include <span>

namespace wh {

/// A file is either complete or not there: unless finish succeeds, the writer removes what it wrote.
class WavWriter {
public:
    static constexpr int64_t header_bytes = 44;
    static constexpr int64_t bytes_per_frame = 4;
    /// The format's sizes have 32 bits, which is six and three quarter hours.
    static constexpr int64_t most_frames =
        (std::numeric_limits<uint32_t>::max() - header_bytes) / bytes_per_frame;

    WavWriter(const godot::String& path, int64_t frames);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();

    /// The other two calls need this to be true.
    bool is_open() const { return file_.is_valid(); }

    /// Clips at full scale.
    void write(std::span<const StereoFrame> frames);

    /// Closes the file. True if all of it has reached the disk.
    bool finish();

private:
    void write_header();

    godot::String path_;
    int64_t data_bytes_;
    godot::Ref<godot::FileAccess> file_;
    godot::PackedByteArray bytes_;
    bool complete_ = false;
};

} // namespace wh
