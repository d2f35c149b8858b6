// MIDI files for tests: small ones written by hand, and any file as midicsv, an independent reader, sees it.
#pragma once

#include "fixture.hpp"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace wh::test {

inline std::string big_endian_u32(size_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(value >> shift);
    }
    return bytes;
}

/// A file of 96 ticks per beat and fewer than 256 tracks. Each track is given as its events in hexadecimal.
inline std::string midi_file(const std::vector<std::string>& tracks) {
    std::string file = "MThd" + hex("00000006 0001 00") + static_cast<char>(tracks.size()) + hex("0060");
    for (const std::string& track : tracks) {
        const std::string events = hex(track + "00 FF2F00");
        file += "MTrk" + big_endian_u32(events.size()) + events;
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

/// Notes by key, each with the second at which it starts.
using KeyStarts = std::vector<std::pair<int64_t, double>>;

/// The largest difference between the start of a note in one and of the same note in the other. Both must
/// hold the same notes, sorted.
inline double largest_start_difference(const KeyStarts& one, const KeyStarts& other) {
    EXPECT_EQ(one.size(), other.size());
    double largest = 0;
    for (size_t i = 0; i < std::min(one.size(), other.size()); ++i) {
        EXPECT_EQ(one[i].first, other[i].first);
        largest = std::max(largest, std::abs(one[i].second - other[i].second));
    }
    return largest;
}

/// The notes of a file by key, each with the second at which it starts: the file's ticks timed by its tempo
/// events, which hold from their tick on, the last of several at one tick standing.
struct NoteStarts {
    explicit NoteStarts(const fs::path& file) {
        std::vector<std::pair<int64_t, double>> tempos{{0, default_usec_per_quarter}};
        std::vector<std::pair<int64_t, int64_t>> notes; // tick and key
        double ticks_per_quarter = 1;
        for (const auto& [track, time, kind, numbers] : midicsv(file)) {
            if (kind == "Header") {
                ticks_per_quarter = static_cast<double>(numbers[2]);
            } else if (kind == "Tempo") {
                tempos.emplace_back(time, static_cast<double>(numbers[0]));
                distinct_tempos.insert(numbers[0]);
            } else if (kind == "Note_on_c" && numbers[2] > 0) {
                notes.emplace_back(time, numbers[1]);
            }
        }
        std::ranges::stable_sort(tempos, {}, &std::pair<int64_t, double>::first);
        std::ranges::sort(notes);

        size_t next_tempo = 0;
        int64_t tick = 0;
        double seconds = 0;
        double usec_per_quarter = default_usec_per_quarter;
        const auto advance_to = [&](int64_t to) {
            seconds += static_cast<double>(to - tick) / ticks_per_quarter * usec_per_quarter / 1e6;
            tick = to;
        };
        for (const auto& [note_tick, key] : notes) {
            for (; next_tempo < tempos.size() && tempos[next_tempo].first <= note_tick; ++next_tempo) {
                advance_to(tempos[next_tempo].first);
                usec_per_quarter = tempos[next_tempo].second;
            }
            advance_to(note_tick);
            by_key.emplace_back(key, seconds);
        }
        std::ranges::sort(by_key);
    }

    /// The largest difference between the start of a note here and of the same note there. Both files must
    /// hold the same notes at the same ticks.
    double largest_difference(const NoteStarts& other) const {
        return largest_start_difference(by_key, other.by_key);
    }

    static constexpr double default_usec_per_quarter = 500'000;

    KeyStarts by_key;                  ///< Sorted.
    std::set<int64_t> distinct_tempos; ///< In microseconds per quarter note.
};

} // namespace wh::test
