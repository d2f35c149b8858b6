// The unpacking costs read from a soundfont's headers, on a soundfont built here, whole and damaged.

#include "playback/preset_costs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wh::test {
namespace {

using Bytes = std::vector<std::byte>;

/// Little-endian; past eight bytes, zeros.
void put(Bytes& bytes, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::byte>(i < sizeof(value) ? (value >> (8 * i)) & 0xFF : 0));
    }
}

void put_text(Bytes& bytes, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::byte>(i < text.size() ? text[i] : 0));
    }
}

Bytes chunk(const std::string& kind, const Bytes& body, bool padded = true) {
    Bytes bytes;
    put_text(bytes, kind, 4);
    put(bytes, body.size(), 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (padded && body.size() % 2 != 0) {
        bytes.push_back(std::byte{0});
    }
    return bytes;
}

Bytes list(const std::string& kind, const std::vector<Bytes>& chunks, bool padded = true) {
    Bytes body;
    put_text(body, kind, 4);
    for (const Bytes& each : chunks) {
        body.insert(body.end(), each.begin(), each.end());
    }
    return chunk("LIST", body, padded);
}

/// Zones by what each names: an instrument's generator 53 gives a sample, a preset's 41 an instrument.
struct Owner {
    uint16_t bank = 0;
    uint16_t program = 0;
    std::vector<uint16_t> zones;
};

/// Three samples: A of 100 frames, B of 1,000, and C packed in 300 bytes. Instruments: 0 plays A and B, 1
/// plays B, 2 plays C. Presets: 0:0 plays 0 and 1, so B twice; 0:5 plays 1; 128:0 plays 2.
struct Soundfont {
    std::vector<Owner> instruments{{0, 0, {0, 1}}, {0, 0, {1}}, {0, 0, {2}}};
    std::vector<Owner> presets{{0, 0, {0, 1}}, {0, 5, {1}}, {128, 0, {2}}};
    /// Start, end and type.
    std::vector<std::array<uint32_t, 3>> samples{{0, 100, 1}, {200, 1200, 1}, {0, 300, 0x11}};
    /// Whether the sample data of an odd size keeps the pad byte after it, as some files don't.
    bool padded = true;

    Bytes file() const {
        Bytes phdr, pbag, pgen, inst, ibag, igen, shdr;
        const auto zones = [](const std::vector<Owner>& owners, uint16_t generator, Bytes& bags,
                              Bytes& gens) {
            size_t bag = 0;
            size_t gen = 0;
            std::vector<size_t> firsts;
            for (const Owner& owner : owners) {
                firsts.push_back(bag);
                for (const uint16_t zone : owner.zones) {
                    put(bags, gen, 2);
                    put(bags, 0, 2);
                    // A key range first, which the reader must pass over.
                    put(gens, 43, 2);
                    put(gens, 0x7F00, 2);
                    put(gens, generator, 2);
                    put(gens, zone, 2);
                    gen += 2;
                    ++bag;
                }
            }
            put(bags, gen, 2);
            put(bags, 0, 2);
            put(gens, 0, 4);
            firsts.push_back(bag);
            return firsts;
        };
        const std::vector<size_t> preset_bags = zones(presets, 41, pbag, pgen);
        const std::vector<size_t> instrument_bags = zones(instruments, 53, ibag, igen);
        for (size_t i = 0; i <= presets.size(); ++i) {
            put_text(phdr, i < presets.size() ? "preset" : "EOP", 20);
            put(phdr, i < presets.size() ? presets[i].program : 0, 2);
            put(phdr, i < presets.size() ? presets[i].bank : 0, 2);
            put(phdr, preset_bags[i], 2);
            put(phdr, 0, 12);
        }
        for (size_t i = 0; i <= instruments.size(); ++i) {
            put_text(inst, i < instruments.size() ? "instrument" : "EOI", 20);
            put(inst, instrument_bags[i], 2);
        }
        for (size_t i = 0; i <= samples.size(); ++i) {
            const std::array<uint32_t, 3> sample =
                i < samples.size() ? samples[i] : std::array<uint32_t, 3>{};
            put_text(shdr, i < samples.size() ? "sample" : "EOS", 20);
            put(shdr, sample[0], 4);
            put(shdr, sample[1], 4);
            put(shdr, 0, 4 * 3 + 2 + 2);
            put(shdr, sample[2], 2);
        }
        Bytes body;
        put_text(body, "sfbk", 4);
        for (const Bytes& each :
             {list("INFO", {chunk("ifil", Bytes(4))}),
              list("sdta", {chunk("smpl", Bytes(2401), padded)}, padded),
              list("pdta", {chunk("phdr", phdr), chunk("pbag", pbag), chunk("pmod", Bytes(10)),
                            chunk("pgen", pgen), chunk("inst", inst), chunk("ibag", ibag),
                            chunk("imod", Bytes(10)), chunk("igen", igen), chunk("shdr", shdr)})}) {
            body.insert(body.end(), each.begin(), each.end());
        }
        return chunk("RIFF", body);
    }
};

const PresetCosts whole_costs{{{0, 0}, 2200}, {{0, 5}, 2000}, {{128, 0}, 300}};

TEST(PresetCosts, counts_each_sample_of_a_preset_once_and_packed_ones_by_their_bytes) {
    EXPECT_EQ(preset_costs_of(Soundfont().file()), whole_costs);
    Soundfont unpadded;
    unpadded.padded = false;
    EXPECT_EQ(preset_costs_of(unpadded.file()), whole_costs);
}

// With the costs come the sample headers, which must lie in the file where the reader says.
TEST(PresetCosts, reads_a_file_without_its_samples) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "costs ♯.sf2";
    const auto read_file = [&](const Bytes& file) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        const SoundfontHeaders headers = read_soundfont_headers(path.string());
        EXPECT_EQ(headers.samples.sample_count(), 3u);
        EXPECT_LE(headers.samples.offset + headers.samples.records.size(), file.size());
        EXPECT_TRUE(std::equal(headers.samples.records.begin(), headers.samples.records.end(),
                               file.begin() + static_cast<std::ptrdiff_t>(headers.samples.offset)));
        return headers;
    };
    const Bytes file = Soundfont().file();
    EXPECT_EQ(read_file(file).costs, whole_costs);
    Soundfont unpadded;
    unpadded.padded = false;
    EXPECT_EQ(read_file(unpadded.file()).costs, whole_costs);
    std::filesystem::resize_file(path, file.size() - 10);
    EXPECT_EQ(read_soundfont_headers(path.string()).costs, PresetCosts{});
    EXPECT_TRUE(read_soundfont_headers(path.string()).samples.records.empty());
    EXPECT_EQ(read_soundfont_headers((path.parent_path() / "missing.sf2").string()).costs, PresetCosts{});
}

// Each gives no costs at all, read within bounds (the sanitizers' builds check that).
TEST(PresetCosts, gives_none_for_a_damaged_file) {
    const Bytes whole = Soundfont().file();
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_EQ(preset_costs_of(std::span(whole).first(length)), PresetCosts{}) << length;
    }
    const auto damaged = [](auto change) {
        Soundfont soundfont;
        change(soundfont);
        return preset_costs_of(soundfont.file());
    };
    EXPECT_EQ(damaged([](Soundfont& s) { s.presets[1].zones = {7}; }), PresetCosts{}) << "no such instrument";
    EXPECT_EQ(damaged([](Soundfont& s) { s.instruments[2].zones = {3}; }), PresetCosts{}) << "no such sample";
    // A size that says more than there is: the file's own is passed over, as the list in it is whole.
    const auto with_size_at = [&](const char* kind, ptrdiff_t from_kind) {
        Bytes bad = whole;
        const auto at = std::search(bad.begin(), bad.end(), kind, kind + 4, [](std::byte byte, char letter) {
            return byte == static_cast<std::byte>(letter);
        });
        std::memset(&*(at + from_kind), 0x7F, 4);
        return preset_costs_of(bad);
    };
    EXPECT_EQ(with_size_at("RIFF", 4), whole_costs);
    EXPECT_EQ(with_size_at("pdta", -4), PresetCosts{});
    EXPECT_EQ(with_size_at("pbag", 4), PresetCosts{});
}

} // namespace
} // namespace wh::test
