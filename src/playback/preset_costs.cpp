#include "playback/preset_costs.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace wh {

namespace {

constexpr size_t chunk_header_size = 8;
constexpr size_t list_kind_size = 4;

/// Sizes of the header records.
constexpr size_t preset_record = 38;
constexpr size_t bag_record = 4;
constexpr size_t generator_record = 4;
constexpr size_t instrument_record = 22;
constexpr size_t sample_record = SampleHeaders::sample_header_size;
constexpr size_t name_size = 20;

/// The generators that name what a zone plays.
constexpr uint16_t instrument_generator = 41;
constexpr uint16_t sample_generator = 53;

/// A sample of this type keeps its data packed, counted in bytes rather than in 16-bit frames.
constexpr uint16_t compressed_sample = 0x10;
constexpr uint64_t bytes_per_frame = 2;

uint16_t u16_at(std::span<const std::byte> bytes, size_t at) {
    return static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[at]) |
                                 (std::to_integer<uint16_t>(bytes[at + 1]) << 8U));
}

uint32_t u32_at(std::span<const std::byte> bytes, size_t at) {
    return static_cast<uint32_t>(u16_at(bytes, at)) | (static_cast<uint32_t>(u16_at(bytes, at + 2)) << 16U);
}

bool kind_is(std::span<const std::byte> bytes, size_t at, const char (&kind)[5]) {
    return std::memcmp(bytes.data() + at, kind, 4) == 0;
}

/// Where the chunk after one of `size` at `at` starts. Chunks keep an even size, but some files leave the
/// pad byte out after their samples, and then the next list starts at once.
size_t next_chunk(std::span<const std::byte> bytes, size_t at, uint64_t size) {
    const size_t unpadded = at + chunk_header_size + static_cast<size_t>(size);
    const bool unpadded_list =
        bytes.size() >= 4 && unpadded <= bytes.size() - 4 && kind_is(bytes, unpadded, "LIST");
    return (size & 1U) != 0 && unpadded_list ? unpadded : unpadded + (size & 1U);
}

/// The chunks of a list, by their four letters; each is checked to lie inside it.
std::optional<std::span<const std::byte>> sub_chunk(std::span<const std::byte> list, const char (&kind)[5]) {
    size_t at = 0;
    while (list.size() - at >= chunk_header_size) {
        const uint64_t size = u32_at(list, at + 4);
        if (size > list.size() - at - chunk_header_size) {
            return std::nullopt;
        }
        if (kind_is(list, at, kind)) {
            return list.subspan(at + chunk_header_size, static_cast<size_t>(size));
        }
        at = next_chunk(list, at, size);
        if (at > list.size()) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

/// A table of records, which must hold at least the closing one.
struct Table {
    std::span<const std::byte> bytes;
    size_t record;

    size_t count() const { return bytes.size() / record; }
    std::span<const std::byte> at(size_t index) const { return bytes.subspan(index * record, record); }
};

std::optional<Table> table(std::span<const std::byte> headers, const char (&kind)[5], size_t record) {
    const std::optional<std::span<const std::byte>> bytes = sub_chunk(headers, kind);
    if (!bytes || bytes->size() % record != 0 || bytes->size() < record) {
        return std::nullopt;
    }
    return Table{*bytes, record};
}

/// The generators of the zones of record `index` of `owners`, whose bag index sits at `bag_at`: each
/// `wanted` generator's amount, or nothing if an index leads outside its table.
std::optional<std::vector<uint16_t>> amounts(const Table& owners, size_t bag_at, size_t index,
                                             const Table& bags, const Table& generators, uint16_t wanted) {
    if (index + 1 >= owners.count()) {
        return std::nullopt;
    }
    const size_t first_bag = u16_at(owners.at(index), bag_at);
    const size_t end_bag = u16_at(owners.at(index + 1), bag_at);
    if (first_bag > end_bag || end_bag >= bags.count()) {
        return std::nullopt;
    }
    std::vector<uint16_t> found;
    for (size_t bag = first_bag; bag < end_bag; ++bag) {
        const size_t first = u16_at(bags.at(bag), 0);
        const size_t end = u16_at(bags.at(bag + 1), 0);
        if (first > end || end > generators.count()) {
            return std::nullopt;
        }
        for (size_t generator = first; generator < end; ++generator) {
            if (u16_at(generators.at(generator), 0) == wanted) {
                found.push_back(u16_at(generators.at(generator), 2));
            }
        }
    }
    return found;
}

/// The headers' list of a whole soundfont, or nothing.
std::optional<std::span<const std::byte>> header_list(std::span<const std::byte> file) {
    if (file.size() < chunk_header_size + list_kind_size || !kind_is(file, 0, "RIFF") ||
        !kind_is(file, chunk_header_size, "sfbk")) {
        return std::nullopt;
    }
    const size_t body_at = chunk_header_size + list_kind_size;
    std::span<const std::byte> body = file.subspan(body_at);
    body =
        body.first(std::min<size_t>(body.size(), u32_at(file, 4) - std::min<uint32_t>(u32_at(file, 4), 4)));
    size_t at = 0;
    while (body.size() - at >= chunk_header_size + list_kind_size) {
        const uint64_t size = u32_at(body, at + 4);
        if (size > body.size() - at - chunk_header_size) {
            return std::nullopt;
        }
        if (kind_is(body, at, "LIST") && size >= list_kind_size &&
            kind_is(body, at + chunk_header_size, "pdta")) {
            return body.subspan(at + chunk_header_size + list_kind_size,
                                static_cast<size_t>(size) - list_kind_size);
        }
        at = next_chunk(body, at, size);
        if (at > body.size()) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

/// The costs, and the table of sample headers that they were read with.
struct ReadHeaders {
    PresetCosts costs;
    std::span<const std::byte> samples;
};

ReadHeaders read_headers(std::span<const std::byte> headers) {
    const std::optional<Table> presets = table(headers, "phdr", preset_record);
    const std::optional<Table> preset_bags = table(headers, "pbag", bag_record);
    const std::optional<Table> preset_generators = table(headers, "pgen", generator_record);
    const std::optional<Table> instruments = table(headers, "inst", instrument_record);
    const std::optional<Table> instrument_bags = table(headers, "ibag", bag_record);
    const std::optional<Table> instrument_generators = table(headers, "igen", generator_record);
    const std::optional<Table> samples = table(headers, "shdr", sample_record);
    if (!presets || !preset_bags || !preset_generators || !instruments || !instrument_bags ||
        !instrument_generators || !samples) {
        return {};
    }
    // The last record of each table only closes the one before it.
    std::vector<uint64_t> sample_bytes(samples->count() - 1);
    for (size_t sample = 0; sample < sample_bytes.size(); ++sample) {
        const std::span<const std::byte> record = samples->at(sample);
        const uint64_t start = u32_at(record, name_size);
        const uint64_t end = u32_at(record, name_size + 4);
        const uint64_t length = end > start ? end - start : 0;
        const bool packed = (u16_at(record, sample_record - 2) & compressed_sample) != 0;
        sample_bytes[sample] = packed ? length : length * bytes_per_frame;
    }
    std::vector<std::vector<uint16_t>> samples_of_instrument(instruments->count() - 1);
    for (size_t instrument = 0; instrument < samples_of_instrument.size(); ++instrument) {
        std::optional<std::vector<uint16_t>> used = amounts(
            *instruments, name_size, instrument, *instrument_bags, *instrument_generators, sample_generator);
        if (!used) {
            return {};
        }
        samples_of_instrument[instrument] = std::move(*used);
    }
    constexpr size_t program_at = name_size;
    constexpr size_t bank_at = name_size + 2;
    constexpr size_t preset_bag_at = name_size + 4;
    PresetCosts costs;
    for (size_t preset = 0; preset + 1 < presets->count(); ++preset) {
        const std::optional<std::vector<uint16_t>> played =
            amounts(*presets, preset_bag_at, preset, *preset_bags, *preset_generators, instrument_generator);
        if (!played) {
            return {};
        }
        // A sample that several zones play unpacks once.
        std::vector<uint16_t> used;
        for (const uint16_t instrument : *played) {
            if (instrument >= samples_of_instrument.size()) {
                return {};
            }
            used.insert(used.end(), samples_of_instrument[instrument].begin(),
                        samples_of_instrument[instrument].end());
        }
        std::ranges::sort(used);
        used.erase(std::unique(used.begin(), used.end()), used.end());
        uint64_t cost = 0;
        for (const uint16_t sample : used) {
            if (sample >= sample_bytes.size()) {
                return {};
            }
            cost += sample_bytes[sample];
        }
        const std::span<const std::byte> record = presets->at(preset);
        costs[{u16_at(record, bank_at), u16_at(record, program_at)}] = cost;
    }
    return {std::move(costs), samples->bytes};
}

/// The costs and the sample headers of a whole file in memory.
ReadHeaders read_headers_of(std::span<const std::byte> file) {
    const std::optional<std::span<const std::byte>> headers = header_list(file);
    return headers ? read_headers(*headers) : ReadHeaders{};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::filesystem::path path_of(const char* utf8_path) {
    return std::u8string(reinterpret_cast<const char8_t*>(utf8_path));
}

bool read_at(std::FILE* file, uint64_t offset, std::span<std::byte> into) {
#ifdef _WIN32
    const bool placed = _fseeki64(file, static_cast<int64_t>(offset), SEEK_SET) == 0;
#else
    const bool placed = fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
    return placed && (into.empty() || std::fread(into.data(), into.size(), 1, file) == 1);
}

} // namespace

std::FILE* open_for_reading(const char* utf8_path) {
#ifdef _WIN32
    return _wfopen(path_of(utf8_path).c_str(), L"rb");
#else
    return std::fopen(utf8_path, "rb");
#endif
}

PresetCosts preset_costs_of(std::span<const std::byte> file) {
    return read_headers_of(file).costs;
}

// Reads the chunk headers of the top level only, and then the headers' list whole, leaving the samples,
// which may take most of a gigabyte, unread.
SoundfontHeaders read_soundfont_headers(const std::string& utf8_path) {
    const std::unique_ptr<std::FILE, FileCloser> file(open_for_reading(utf8_path.c_str()));
    if (!file) {
        return {};
    }
    std::array<std::byte, chunk_header_size + list_kind_size> top{};
    if (!read_at(file.get(), 0, top) || !kind_is(top, 0, "RIFF") ||
        !kind_is(top, chunk_header_size, "sfbk")) {
        return {};
    }
    // A damaged size may claim more than the file holds.
    std::error_code error;
    const uint64_t file_size = std::filesystem::file_size(path_of(utf8_path.c_str()), error);
    if (error) {
        return {};
    }
    const uint64_t end = std::min(file_size, chunk_header_size + static_cast<uint64_t>(u32_at(top, 4)));
    uint64_t at = top.size();
    std::array<std::byte, chunk_header_size + list_kind_size> chunk{};
    while (at + chunk.size() <= end && read_at(file.get(), at, chunk)) {
        const uint64_t size = u32_at(chunk, 4);
        if (kind_is(chunk, 0, "LIST") && kind_is(chunk, chunk_header_size, "pdta") &&
            size >= list_kind_size && size <= end - at - chunk_header_size) {
            // Laid out again as a file of that list alone, so that the one reader checks it.
            std::vector<std::byte> alone(top.size() + chunk_header_size + static_cast<size_t>(size));
            std::memcpy(alone.data(), top.data(), top.size());
            const auto body_size = static_cast<uint32_t>(alone.size() - chunk_header_size);
            for (size_t i = 0; i < 4; ++i) {
                alone[4 + i] = static_cast<std::byte>((body_size >> (8U * i)) & 0xFFU);
            }
            std::memcpy(alone.data() + top.size(), chunk.data(), chunk.size());
            const std::span<std::byte> rest = std::span(alone).subspan(top.size() + chunk.size());
            if (!read_at(file.get(), at + chunk.size(), rest)) {
                return {};
            }
            ReadHeaders read = read_headers_of(alone);
            if (read.costs.empty()) {
                return {};
            }
            // `rest` lies in the file just as it lies here.
            const auto offset_in_rest = static_cast<uint64_t>(read.samples.data() - rest.data());
            return {std::move(read.costs),
                    {at + chunk.size() + offset_in_rest, {read.samples.begin(), read.samples.end()}}};
        }
        at += chunk_header_size + size;
        std::array<std::byte, 4> kind{};
        // As `next_chunk` does.
        if ((size & 1U) != 0 && !(read_at(file.get(), at, kind) && kind_is(kind, 0, "LIST"))) {
            ++at;
        }
    }
    return {};
}

} // namespace wh
