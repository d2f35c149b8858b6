// MIDI files for tests: small ones written by hand, and any file as midicsv, an independent reader, sees it.
#pragma once

#include "fixture.hpp"

#include <cstdlib>
#include <sstream>

namespace wh::test {

/// A file of 96 ticks per beat. Each track is given as its events in hexadecimal, and is shorter than 256
/// bytes.
inline std::string midi_file(const std::vector<std::string>& tracks) {
    std::string file = "MThd" + hex("00000006 0001 00") + static_cast<char>(tracks.size()) + hex("0060");
    for (const std::string& track : tracks) {
        const std::string events = hex(track + "00 FF2F00");
        file += "MTrk" + hex("000000") + static_cast<char>(events.size()) + events;
    }
    return file;
}

struct CsvEvent {
    int64_t track = 0;
    int64_t time = 0;
    std::string kind;
    std::vector<int64_t> numbers;
};

inline std::vector<CsvEvent> midicsv(const fs::path& file) {
    const fs::path listing = host::native_path("user://listing.csv");
    EXPECT_EQ(std::system(("midicsv '" + file.string() + "' '" + listing.string() + "'").c_str()), 0);
    std::vector<CsvEvent> events;
    std::ifstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::ranges::replace(line, ',', ' ');
        std::istringstream words(line);
        CsvEvent& event = events.emplace_back();
        words >> event.track >> event.time >> event.kind;
        event.numbers.assign(std::istream_iterator<int64_t>(words), {});
    }
    return events;
}

} // namespace wh::test
