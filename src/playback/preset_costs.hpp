// What each preset of a soundfont costs to unpack, read from the file's own headers before any sample is:
// the bytes of the distinct samples that the preset's instruments play. A compressed sample counts its packed
// bytes, which follow its decoding time closely enough to say which of two presets is ready first. The same
// read gives where the sample headers lie in the file, so that a loader can share the unpacking out.
//
// The reader trusts no size or index in the file: whatever doesn't fit gives no costs at all, and the
// caller keeps the order it had.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace wh {

/// By bank and program.
using PresetCosts = std::map<std::pair<int32_t, int32_t>, uint64_t>;

/// Opens a file for reading by its UTF-8 path, on every system. Null if it doesn't open.
std::FILE* open_for_reading(const char* utf8_path);

/// The table of sample headers in a soundfont file: a record of `sample_header_size` bytes for each sample,
/// and one that closes the table.
struct SampleHeaders {
    static constexpr size_t sample_header_size = 46;

    /// Where the first record starts in the file.
    uint64_t offset = 0;
    std::vector<std::byte> records;

    size_t sample_count() const { return records.empty() ? 0 : records.size() / sample_header_size - 1; }
};

/// What is read of a soundfont's headers. Both are empty if the file can't be read or is not a soundfont as
/// expected.
struct SoundfontHeaders {
    PresetCosts costs;
    SampleHeaders samples;
};

/// Paths are UTF-8.
SoundfontHeaders read_soundfont_headers(const std::string& utf8_path);

/// The same, of a whole file in memory.
PresetCosts preset_costs_of(std::span<const std::byte> file);

} // namespace wh
