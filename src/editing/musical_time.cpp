/*
 * Converts page positions between ticks and microseconds and finds the bar and beat of a position,
 * by walking the page's tempo or time-signature changes in list order. The time conversions carry
 * a TempoStretch from change to change and add up what each one contributes; bar_beat_at lets
 * metre_at pick the Metre in force and reads its answer off that. Both walks start from the song's
 * global values at position 0 and stop once the changes pass the target, so they need lists sorted
 * by position.
 */
#include "editing/musical_time.hpp"

#include "editing/arithmetic.hpp"

#include <optional>

namespace wh {
namespace {

constexpr float seconds_per_minute = 60.0f;
constexpr double usec_per_second = 1e6;

// Far outside any music, and close enough that the arithmetic below stays finite.
constexpr float slowest_bpm = 1e-3f;
constexpr float fastest_bpm = 1e9f;

/// The product of two such counts fits in 64 bits.
int64_t usable_count(int64_t count) {
    return std::clamp<int64_t>(count, 1, std::numeric_limits<int32_t>::max());
}

/// A stretch of one tempo, from `start` to the next change.
struct TempoStretch {
    int64_t start = 0;
    float bpm = usable_bpm(model_state().global_bpm);

    // Negative for ticks before `start`. At 192 ticks to the beat and 120 bpm, 384 ticks are 2
    // beats at 2 beats a second, so 1 second.
    double seconds_until(int64_t ticks) const {
        const double beats =
            static_cast<double>(saturating_sub(ticks, start)) / static_cast<double>(usable_ticks_per_beat());
        return beats / (double{bpm} / seconds_per_minute);
    }
};

/// A run of bars of one time signature, the first of which starts at `start`.
struct Metre {
    int64_t start = 0;
    int64_t num = 0;
    int64_t denom = 0;
    int64_t first_bar = 0; ///< the index of the bar at `start`

    // `denom` plays no part: at 192 ticks to the beat, 3/4 and 3/8 both give bars of 576 ticks.
    int64_t bar_ticks() const { return usable_count(num) * usable_ticks_per_beat(); }
    int64_t ticks_into_bar(int64_t song_pos) const {
        return floor_mod(saturating_sub(song_pos, start), bar_ticks());
    }

    int64_t bar_line_at_or_after(int64_t song_pos) const {
        const int64_t into_bar = ticks_into_bar(song_pos);
        return into_bar == 0 ? song_pos : saturating_add(song_pos, bar_ticks() - into_bar);
    }

    int64_t bar_index_at(int64_t song_pos) const {
        return saturating_add(first_bar, floor_div(saturating_sub(song_pos, start), bar_ticks()));
    }

    /// The metre that follows this one from its first bar line at or after `song_pos`.
    Metre changed_at(int64_t song_pos, int64_t new_num, int64_t new_denom) const {
        const int64_t bar_line = bar_line_at_or_after(song_pos);
        return {bar_line, new_num, new_denom, bar_index_at(bar_line)};
    }
};

Metre metre_at(int64_t song_pos, const ModelList<TimeSignatureChange>& changes, Metre running) {
    // A change waits for the next bar line, and a later one in the same bar replaces it.
    std::optional<Metre> waiting;
    for (const TimeSignatureChange& change : changes) {
        if (change.song_pos > song_pos) {
            break;
        }
        // The waiting metre takes over only when the next change lies at or past its bar line.
        // With bars of 768 ticks, changes at 100 and 300 both wait for 768; the second is measured
        // against the old metre too, and wins.
        if (waiting && waiting->start <= change.song_pos) {
            running = *waiting;
        }
        waiting = running.changed_at(change.song_pos, change.num, change.denom);
    }
    // Between a change and its bar line the old metre still holds.
    return waiting && waiting->start <= song_pos ? *waiting : running;
}

} // namespace

int64_t usable_ticks_per_beat() {
    return usable_count(model_state().ticks_per_beat);
}

float usable_bpm(float bpm) {
    // NaN fails the comparison, so it never reaches the clamp.
    return bpm > 0 ? std::clamp(bpm, slowest_bpm, fastest_bpm) : default_bpm;
}

int64_t ticks_to_usec(EntityId page, int64_t ticks) {
    if (page == 0) {
        report_error("ticks_to_usec: page is 0");
        return 0;
    }
    const Page* found = find_page(page);
    return found ? page_ticks_to_usec(*found, ticks) : 0;
}

int64_t page_ticks_to_usec(const Page& page, int64_t ticks) {
    TempoStretch stretch;
    double seconds = 0;
    for (const TempoChange& change : page.tempo_changes) {
        if (change.song_pos >= ticks) {
            break;
        }
        seconds += stretch.seconds_until(change.song_pos);
        stretch = {change.song_pos, usable_bpm(change.bpm)};
    }
    // Rounded once, after the sum, so rounding errors don't add up over many changes.
    return saturating_round((seconds + stretch.seconds_until(ticks)) * usec_per_second);
}

// Spends the time stretch by stretch. At 192 ticks to the beat, with 120 bpm up to a change to 60
// at tick 384, 2,000,000 microseconds use up 2 beats in the first second and 1 in the next: 3
// beats.
float usec_to_beats(EntityId page, int64_t usec) {
    const Page* found = find_page(page);
    if (!found) {
        return 0;
    }
    const auto ticks_per_beat = static_cast<float>(usable_ticks_per_beat());
    auto usec_left = static_cast<float>(usec);
    TempoStretch stretch;
    float beats = 0;
    for (const TempoChange& change : found->tempo_changes) {
        const float stretch_beats =
            static_cast<float>(saturating_sub(change.song_pos, stretch.start)) / ticks_per_beat;
        const double stretch_usec =
            double{stretch_beats / stretch.bpm * seconds_per_minute} * usec_per_second;
        if (stretch_usec > usec_left) {
            break;
        }
        usec_left = static_cast<float>(usec_left - stretch_usec);
        beats += stretch_beats;
        stretch = {change.song_pos, usable_bpm(change.bpm)};
    }
    return stretch.bpm / seconds_per_minute * (usec_left / static_cast<float>(usec_per_second)) + beats;
}

int64_t usec_to_ticks(EntityId page, int64_t usec) {
    return saturating_round(static_cast<float>(usable_ticks_per_beat()) * usec_to_beats(page, usec));
}

BarBeat bar_beat_at(int64_t song_pos, EntityId page) {
    const ModelState& song = model_state();
    const Metre global{0, song.global_time_signature_num, song.global_time_signature_denom};
    const Page* found = find_page(page);
    // A missing page gets the song's global metre rather than zeros.
    const Metre metre = found ? metre_at(song_pos, found->time_signature_changes, global) : global;
    const int64_t into_bar = metre.ticks_into_bar(song_pos);
    // Limited just as `bar_ticks` limits it, so `beat` stays below `num`.
    return {.num = usable_count(metre.num),
            .denom = metre.denom,
            .bar_start = saturating_sub(song_pos, into_bar),
            .bar_index = metre.bar_index_at(song_pos),
            .beat = into_bar / usable_ticks_per_beat()};
}

} // namespace wh
