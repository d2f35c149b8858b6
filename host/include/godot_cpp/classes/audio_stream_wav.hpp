// A sound held in memory. Its data is PCM only when the file was imported uncompressed.
#pragma once

#include <godot_cpp/classes/audio_stream.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>

namespace godot {

// Holds a sound's bytes beside the format, rate and channel layout needed to read them. Each
// setter changes its own field alone, so a new format or rate doesn't convert the data already
// held.
class AudioStreamWAV : public AudioStream {
    ENGINE_CLASS(AudioStreamWAV, AudioStream)

public:
    // The first two are plain samples; IMA ADPCM and QOA are compressed, so their bytes must be
    // decoded first.
    enum Format { FORMAT_8_BITS = 0, FORMAT_16_BITS = 1, FORMAT_IMA_ADPCM = 2, FORMAT_QOA = 3 };

    void set_data(const PackedByteArray& data) { data_ = data; }
    PackedByteArray get_data() const { return data_; }
    void set_format(Format format) { format_ = format; }
    Format get_format() const { return format_; }
    void set_mix_rate(int32_t hertz) { mix_rate_ = hertz; }
    int32_t get_mix_rate() const { return mix_rate_; }
    void set_stereo(bool stereo) { stereo_ = stereo; }
    bool is_stereo() const { return stereo_; }

private:
    PackedByteArray data_;
    Format format_ = FORMAT_8_BITS;
    int32_t mix_rate_ = 44100;
    bool stereo_ = false;
};

} // namespace godot

VARIANT_ENUM_CAST(AudioStreamWAV::Format);
