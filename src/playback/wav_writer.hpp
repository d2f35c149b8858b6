// Writes a 16-bit stereo PCM WAV file of a known length, block by block.
#pragma once

#include "common/file_replacement.hpp"
#include "playback/audio.hpp"

#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <limits>
#include <span>

namespace wh {

/// Unless `finish` succeeds, the file that was at the path stays as it was.
class WavWriter {
public:
    static constexpr int64_t header_bytes = 44;
    static constexpr int64_t bytes_per_frame = 4;
    /// The format's sizes have 32 bits, which is six and three quarter hours.
    static constexpr int64_t most_frames =
        (std::numeric_limits<uint32_t>::max() - header_bytes) / bytes_per_frame;

    /// The other two calls need this to have succeeded.
    [[nodiscard]] Failure open(const godot::String& path, int64_t frames);

    /// Clips at full scale. Fails as soon as the disk takes no more, after which only the destructor may
    /// follow.
    [[nodiscard]] Failure write(std::span<const StereoFrame> frames);

    /// Fails unless all the frames have reached the disk.
    [[nodiscard]] Failure finish();

private:
    void write_header();

    FileReplacement file_;
    int64_t data_bytes_ = 0;
    int64_t bytes_written_ = 0; ///< Header included.
    godot::PackedByteArray bytes_;
};

} // namespace wh
