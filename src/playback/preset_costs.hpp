// What each preset of a soundfont costs to unpack, read from the file's own headers before any sample is:
// the bytes of the distinct samples that the preset's instruments play. A compressed sample counts its packed
// bytes, which follow its decoding time closely enough to say which of two presets is ready first.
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

namespace wh {

/// By bank and program.
using PresetCosts = std::map<std::pair<int32_t, int32_t>, uint64_t>;

/// Opens a file for reading by its UTF-8 path, on every system. Null if it doesn't open.
std::FILE* open_for_reading(const char* utf8_path);

/// Empty if the file can't be read or is not a soundfont as expected. Paths are UTF-8.
PresetCosts read_preset_costs(const std::string& utf8_path);

/// The same, of a whole file in memory.
PresetCosts preset_costs_of(std::span<const std::byte> file);

} // namespace wh
