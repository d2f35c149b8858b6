/*
 * Tests the arithmetic under the song's time: saturating integers, the packed pitch guide,
 * snapping, world coordinates, and the conversion of ticks to microseconds, bars and beats. The
 * expected numbers rest on 192 ticks in a beat and, without changes, 120 beats a minute in 4/4.
 * Many cases sit just before and on a threshold or below zero, where truncating instead of
 * rounding down would show.
 */
#include "fixture.hpp"

namespace wh::test {
namespace {

// The cases lie right at the limits. -1 - lowest is exactly the highest value and fits, while 0 -
// lowest is one too many and stops there. NaN becomes 0, and a negative number becomes 0 in an
// unsigned type.
TEST(Arithmetic, StopsAtTheEndsOfTheType) {
    EXPECT_EQ(saturating_add(highest_int64, 1), highest_int64);
    EXPECT_EQ(saturating_add(lowest_int64, -1), lowest_int64);
    EXPECT_EQ(saturating_sub(0, lowest_int64), highest_int64);
    EXPECT_EQ(saturating_sub(-1, lowest_int64), highest_int64);
    EXPECT_EQ(saturating_sub(-2, highest_int64), lowest_int64);
    EXPECT_EQ(saturating_mul(lowest_int64, -1), highest_int64);
    EXPECT_EQ(saturating_mul(-1, lowest_int64), highest_int64);
    EXPECT_EQ(saturating_mul(-2, highest_int64), lowest_int64);
    EXPECT_EQ(saturating_mul(-3, int64_t{1} << 40), -(int64_t{3} << 40));
    EXPECT_EQ(saturating_cast<int32_t>(0x1p31f), INT32_MAX);
    EXPECT_EQ(saturating_cast<int64_t>(-INFINITY), lowest_int64);
    EXPECT_EQ(saturating_round(NAN), 0);
    EXPECT_EQ(saturating_cast<size_t>(-1), 0u);
}

// The root sits from bit 18 upwards, and pitch 69 gives 69 % 12 = 9. A minor has the notes of C
// major, so the two guides differ only by 9 << 18.
TEST(PitchGuide, EditsItsFieldsWithoutTouchingTheOthers) {
    EXPECT_EQ(pitch_guide_with_root(no_pitch_guide, 0), 131104);
    const int64_t a_minor =
        pitch_guide_with_scale(pitch_guide_with_root(c_major_pitch_guide, 69), minor_scale);
    EXPECT_EQ(a_minor, c_major_pitch_guide + (9 << 18));
    EXPECT_EQ(pitch_guide_root(a_minor), 9);
    // Pitches below zero wrap into the octave: -1 is pitch class 11, so clearing note 11 removes
    // it.
    EXPECT_TRUE(pitch_guide_has_note(a_minor, -1));
    EXPECT_FALSE(pitch_guide_has_note(pitch_guide_with_note(a_minor, 11, false), -1));
    // Even a value with every bit set must yield a root within the octave.
    EXPECT_LT(pitch_guide_root(-1), pitch_class_count);
}

struct Snapping : EditingTest {
    /// Points at 0, 101, 192, 293, ...
    static void swing_eighths() {
        Grid_snap_denom_set(8);
        Grid_swing_on_set_unwrapped(true);
    }

    // `down` is the point at or before the position, `lenient` the same call with its flag set,
    // and `nearest` the closer point.
    struct Case {
        int64_t song_pos, down, lenient, nearest;
    };

    static void expect_snaps(std::initializer_list<Case> cases) {
        for (const Case& each : cases) {
            SCOPED_TRACE(each.song_pos);
            EXPECT_EQ(whc_snap_song_pos_down(each.song_pos, false), each.down);
            EXPECT_EQ(whc_snap_song_pos_down(each.song_pos, true), each.lenient);
            EXPECT_EQ(whc_snap_song_pos_nearest(each.song_pos), each.nearest);
            // A position counts as snapped exactly when snapping down leaves it where it is.
            EXPECT_EQ(whc_song_pos_is_snapped(each.song_pos), each.song_pos == each.down);
        }
    }
};

// The points are 48 apart. Lenient snapping moves up from three quarters of a unit, at 36, and
// nearest from one half, at 24. Below zero the halves still go up: -24 gives 0 and -25 gives -48.
TEST_F(Snapping, FindsThePointsOfALinearGrid) {
    expect_snaps({{23, 0, 0, 0},
                  {24, 0, 0, 48},
                  {35, 0, 0, 48},
                  {36, 0, 48, 48},
                  {48, 48, 48, 48},
                  {-1, -48, 0, 0},
                  {-24, -48, -48, 0},
                  {-25, -48, -48, -48}});
    // A triplet takes two thirds of the unit, 48 to 32, but a whole note keeps its 768.
    Grid_triplet_on_set(true);
    EXPECT_EQ(whc_snap_unit_to_song_pos(1), 32);
    Grid_snap_denom_set(1);
    EXPECT_EQ(whc_snap_unit_to_song_pos(1), 768);
}

// Units alternate between 101 and 91 long, so thresholds differ by unit: lenient snapping has
// moved up by 76 in the first and by 170, which is 69 into the second.
TEST_F(Snapping, FindsThePointsOfASwungGrid) {
    swing_eighths();
    expect_snaps({{49, 0, 0, 0},
                  {50, 0, 0, 101},
                  {76, 0, 101, 101},
                  {96, 0, 101, 101},
                  {101, 101, 101, 101},
                  {146, 101, 101, 101},
                  {147, 101, 101, 192},
                  {170, 101, 192, 192},
                  {-91, -91, -91, -91}});
    // Pairs are 192 long, also below zero: unit -3 is the second point of the pair at -384, so
    // -384 + 101 = -283.
    EXPECT_EQ(whc_snap_unit_to_song_pos(-3), -283);
    EXPECT_EQ(whc_song_pos_to_snap_unit(96), (SnapUnitPos{1, 0}));
    EXPECT_EQ(whc_song_pos_to_snap_unit(150), (SnapUnitPos{1, 49}));
    // The rest is counted up from the point below, so it stays positive: -192 + 42 = -150.
    EXPECT_EQ(whc_song_pos_to_snap_unit(-150), (SnapUnitPos{-2, 42}));
    EXPECT_EQ(whc_snap_units_delta(1, 101), 91);
    EXPECT_EQ(move_by_snap_units(0, 101, 1), (SongSpan{101, 91}));
    // The start and the end move separately. The start goes from 10 to 106 and the end from 101 to
    // 192, so the length shrinks from 91 to 86.
    EXPECT_EQ(move_by_snap_units(10, 91, 1), (SongSpan{106, 86}));
}

// Swing is on but the grid is at sixteenths, so the unit stays 48. With eighths it would apply,
// yet triplets override it: 96 * 2 / 3 = 64.
TEST_F(Snapping, SwingsOnlyItsOwnNoteValueWithoutTriplets) {
    Grid_swing_on_set_unwrapped(true);
    EXPECT_EQ(whc_snap_unit_to_song_pos(1), 48);
    swing_eighths();
    Grid_triplet_on_set(true);
    EXPECT_EQ(whc_snap_unit_to_song_pos(1), 64);
}

// An off-grid position is reported and still gets an answer. The linear and the swung grid each
// have their own message.
TEST_F(Snapping, ReportsAPositionThatWasPromisedToBeOnTheGrid) {
    EXPECT_EQ(whc_song_pos_to_snap_unit_assume_snapped(50), 0);
    swing_eighths();
    EXPECT_EQ(whc_song_pos_to_snap_unit_assume_snapped(-150), -1);
    EXPECT_THAT(
        errors.take(),
        ElementsAre("whc_song_pos_to_snap_unit_assume_snapped: song_pos % linear_snap_unit_width != 0",
                    "whc_song_pos_to_snap_unit_assume_snapped: swing grid"));
}

// With 2 ticks in a beat, a sixteenth is half a tick, so every position counts as a point.
TEST_F(Snapping, AUnitBelowOneTickLeavesPositionsAlone) {
    ticks_per_beat_set(2);
    expect_snaps({{7, 7, 7, 7}, {-3, -3, -3, -3}});
}

using World = EditingTest;

// 192 ticks are 80 wide and a key is 16 high. Just left of zero is tick -1, not 0, and the edge
// between two keys goes to the higher: 16 gives 90, 16.5 gives 89.
TEST_F(World, ConvertsPositionsAndPitches) {
    EXPECT_EQ(song_pos_to_world_x(-288), -120.0f);
    EXPECT_EQ(world_x_to_song_pos(-0.1f), -1);
    EXPECT_EQ(pitch_to_world_y(88, 30, 90), 32.0f);
    EXPECT_EQ(world_y_to_pitch(0, 30, 90), 91);
    EXPECT_EQ(world_y_to_pitch(16, 30, 90), 90);
    EXPECT_EQ(world_y_to_pitch(16.5f, 30, 90), 89);
    EXPECT_EQ(pitch_to_note_and_octave(127).note, 7);
    EXPECT_EQ(pitch_to_note_and_octave(127).octave, 9);
}

using MusicalTime = EditingTest;

// A beat lasts 500,000 microseconds at first, 1,000,000 from tick 768 and 250,000 from 1152. Tick
// 1344 is thus 2,000,000 + 2,000,000 + 250,000. The way back must return the same tick even where
// the time was rounded, as with 2604.
TEST_F(MusicalTime, FollowsTempoChangesInBothDirections) {
    Page_tempo_changes_create_construct(page, 768, 60);
    Page_tempo_changes_create_construct(page, 1152, 240);
    const std::pair<int64_t, int64_t> cases[] = {
        {-192, -500'000}, {1, 2604}, {768, 2'000'000}, {960, 3'000'000}, {1344, 4'250'000}};
    for (const auto& [ticks, usec] : cases) {
        EXPECT_EQ(ticks_to_usec(page, ticks), usec);
        EXPECT_EQ(usec_to_ticks(page, usec), ticks);
    }
    EXPECT_EQ(usec_to_beats(page, 3'000'000), 5.0f);
}

// Time is counted from the start of the intro at the default tempo: tick -192 is at -500,000, and
// the slower beat after it takes 1,000,000, so tick 0 falls at 500,000.
TEST_F(MusicalTime, AChangeInTheIntroMovesTheOrigin) {
    Page_tempo_changes_create_construct(page, -192, 60);
    EXPECT_EQ(ticks_to_usec(page, 0), 500'000);
    EXPECT_EQ(usec_to_ticks(page, 500'000), 0);
}

TEST_F(MusicalTime, AnImpossibleTempoPlaysAtTheDefault) {
    // Written in place, as the setter refuses them.
    for (const float bpm : {0.0f, -60.0f, NAN}) {
        model_state().global_bpm = bpm;
        EXPECT_EQ(ticks_to_usec(page, 192), 500'000);
    }
}

// The change at 1000 lies inside the bar from 768 to 1536, so that bar ends in 4/4 first. In the
// expected values, the third number is the start of the bar, then come its index and the beat,
// both from 0.
TEST_F(MusicalTime, ATimeSignatureWaitsForTheNextBarLine) {
    EXPECT_EQ(bar_beat_at(-100, page), (BarBeat{4, 4, -768, -1, 3}));
    Page_time_signature_changes_create_construct(page, 1000, 3, 4);
    EXPECT_EQ(bar_beat_at(1535, page), (BarBeat{4, 4, 768, 1, 3}));
    EXPECT_EQ(bar_beat_at(1536, page), (BarBeat{3, 4, 1536, 2, 0}));

    // Also waits for 1536, and being the later of the two it replaces the 3/4 there.
    Page_time_signature_changes_create_construct(page, 1200, 2, 8);
    EXPECT_EQ(bar_beat_at(2000, page), (BarBeat{2, 8, 1920, 3, 0}));
    // Lies on a bar line already and so applies at once.
    Page_time_signature_changes_create_construct(page, 1920, 5, 4);
    EXPECT_EQ(bar_beat_at(2879, page), (BarBeat{5, 4, 1920, 3, 4}));
}

// The index runs on across changes of bar length: one bar of 768, four of 576, then bars of 384.
// The change at 2600 waits for 3072, so 2880 is still in bar 4, at beat (2880 - 2496) / 192 = 2.
TEST_F(MusicalTime, BarsAreCountedInTheTimeSignatureOfEach) {
    Page_time_signature_changes_create_construct(page, 768, 3, 4);
    Page_time_signature_changes_create_construct(page, 2600, 2, 4);
    // The bars start at 0, 768, 1344, 1920, 2496, then 2 beats long at 3072.
    const std::pair<int64_t, int64_t> cases[] = {{-1, -1},  {767, 0},  {768, 1}, {2880, 4},
                                                 {3071, 4}, {3072, 5}, {3456, 6}};
    for (const auto& [song_pos, bar_index] : cases) {
        EXPECT_EQ(bar_beat_at(song_pos, page).bar_index, bar_index) << song_pos;
    }
    EXPECT_EQ(bar_beat_at(2880, page).beat, 2);
}

// Each call reports once. The times fall back to 0, while the bar is still worked out in 4/4,
// which puts 800 in the bar at 768.
TEST_F(MusicalTime, ReportsAMissingPage) {
    EXPECT_EQ(ticks_to_usec(0, 192), 0);
    EXPECT_EQ(usec_to_ticks(missing, 1000), 0);
    EXPECT_EQ(bar_beat_at(800, missing).bar_start, 768);
    EXPECT_THAT(errors.take(), ElementsAre("ticks_to_usec: page is 0", "Can't find Page", "Can't find Page"));
}

} // namespace
} // namespace wh::test
