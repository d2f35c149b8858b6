/*
 * Reads a WAV file into memory, finds its format and data chunks, and builds a sound from them.
 * Fields are read at fixed offsets, so sizes are checked before the reads. The ".import" settings
 * then decide whether the samples are copied or only the channels and rate are kept.
 */
#include "scene/wav_file.hpp"

#include "core/resource_text.hpp"

#include <godot_cpp/classes/file_access.hpp>

#include <algorithm>
#include <string_view>

using namespace godot;

namespace host {
namespace {

constexpr size_t tag_size = 4;
constexpr size_t chunk_header_size = 8;
constexpr size_t file_header_size = 12;
constexpr size_t format_chunk_size = 16;
constexpr uint32_t pcm_encoding = 1;
constexpr uint8_t unsigned_silence = 128;

// A number's place in bytes. `chunk_size_field` counts from the start of a chunk's header, the
// others from the start of the format chunk's contents.
struct Field {
    size_t offset;
    size_t size;
};
constexpr Field chunk_size_field{4, 4};
constexpr Field encoding_field{0, 2};
constexpr Field channels_field{2, 2};
constexpr Field rate_field{4, 4};
constexpr Field bits_field{14, 2};

uint32_t read_field(std::string_view bytes, Field field) {
    uint32_t value = 0;
    // WAV numbers are little-endian, so the last byte goes in first: 44 AC 00 00 in hex gives
    // 44100. The cast to `uint8_t` stops bytes above 127 from being sign-extended.
    for (size_t index = field.size; index-- > 0;) {
        value = value << 8 | static_cast<uint8_t>(bytes[field.offset + index]);
    }
    return value;
}

std::optional<std::string_view> find_chunk(std::string_view file, std::string_view tag) {
    for (size_t start = file_header_size; start + chunk_header_size <= file.size();) {
        const size_t size = read_field(file.substr(start), chunk_size_field);
        if (file.substr(start, tag_size) == tag) {
            // `substr` cuts a size that runs past the end of the file down to the bytes that are
            // there.
            return file.substr(start + chunk_header_size, size);
        }
        // Chunks are padded to an even length: one of 5 bytes puts the next header 8 + 5 + 1 = 14
        // bytes further on.
        start += chunk_header_size + size + size % 2;
    }
    return std::nullopt;
}

bool is_imported_uncompressed(const String& path) {
    const String import_path = path + String(".import");
    const auto settings = FileAccess::file_exists(import_path) ? read_settings(import_path) : std::nullopt;
    // Without an ".import" file, readable settings or a mode of 0, the sound counts as compressed.
    return settings && settings->get("params/compress/mode", Variant()) == Variant(0);
}

/// The engine's 8-bit samples are signed, and the file's are not.
PackedByteArray to_samples(std::string_view data, bool eight_bits) {
    PackedByteArray samples;
    samples.resize(static_cast<int64_t>(data.size()));
    // Flipping the top bit moves silence from 128 to 0, and the extremes 0 and 255 to -128 and
    // 127. 16-bit data is copied unchanged.
    std::ranges::transform(data, samples.ptrw(),
                           [&](uint8_t byte) { return eight_bits ? byte ^ unsigned_silence : byte; });
    return samples;
}

} // namespace

Ref<AudioStreamWAV> read_wav_file(const String& path) {
    const PackedByteArray bytes = FileAccess::get_file_as_bytes(path);
    // `file` and the chunks found in it are views into `bytes`, which must stay alive until the
    // samples are copied.
    const std::string_view file(reinterpret_cast<const char*>(bytes.ptr()),
                                static_cast<size_t>(bytes.size()));
    const std::optional<std::string_view> format = find_chunk(file, "fmt ");
    const std::optional<std::string_view> data = find_chunk(file, "data");
    // The bits field ends at byte 16, so a shorter format chunk can't be read.
    if (!file.starts_with("RIFF") || !format || format->size() < format_chunk_size || !data) {
        return {};
    }
    const uint32_t channels = read_field(*format, channels_field);
    const uint32_t bits = read_field(*format, bits_field);
    if (read_field(*format, encoding_field) != pcm_encoding || (channels != 1 && channels != 2) ||
        (bits != 8 && bits != 16)) {
        return {};
    }
    Ref<AudioStreamWAV> sound;
    sound.instantiate();
    sound->set_stereo(channels == 2);
    sound->set_mix_rate(static_cast<int32_t>(read_field(*format, rate_field)));
    if (is_imported_uncompressed(path)) {
        sound->set_format(bits == 8 ? AudioStreamWAV::FORMAT_8_BITS : AudioStreamWAV::FORMAT_16_BITS);
        sound->set_data(to_samples(*data, bits == 8));
    } else {
        sound->set_format(AudioStreamWAV::FORMAT_QOA);
    }
    return sound;
}

} // namespace host
