// What a script may set. The song file is the judge: a setter takes a value exactly when saving the song and
// opening it again gives the value back, and refuses any other with one line that names it.

#include "editing/editing.hpp"
#include "fixture.hpp"

#include <cmath>
#include <functional>
#include <limits>

namespace wh::test {
namespace {

using testing::SizeIs;

/// The records that the cases set fields of, in a new song.
struct Ids {
    // Ids are only filled in by new_song_with_records; the zero defaults serve for the Ids{} that
    // field_case names inside decltype, where no lookup runs.
    EntityId note = 0;
    EntityId change = 0;
    EntityId lane = 0;
    EntityId tempo = 0;
    EntityId metre = 0;
    EntityId instrument = 0;
    EntityId page = 0;
    EntityId group = 0;
};

/// One field: its setter, given a number of any kind, and the field itself, to read it and to put a value
/// there behind the setter's back.
struct FieldCase {
    // Serves the trace message and also the check of the error line, which has to contain this
    // name followed by a colon and a space.
    const char* setter;
    std::function<void(const Ids&, double)> set;
    std::function<double(const Ids&)> read;
    // Writes the field with no check by the setter, so that a value the setter refused can still
    // be offered to the song file.
    std::function<void(const Ids&, double)> put;
    // Accepted and refused values stand mixed here without a mark, because the test works out the
    // expected answer from a save and an open.
    std::vector<double> values;
};

/// Whole numbers, unsigned ones too, go through a signed number as a song file stores them.
template <class T>
T from_number(double value) {
    // A negative double cast straight to an unsigned type is undefined, while the step through
    // int64_t wraps it in a defined way. Neither nan nor an infinity may reach this branch, so
    // list those only for floating-point fields.
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(static_cast<int64_t>(value));
    } else {
        // If T is float the value is rounded here, and the test later compares with ==. List
        // fractions that are exact in binary, such as 0.25 or 1.5; 0.1 would come back as a
        // different double.
        return static_cast<T>(value);
    }
}

// The reverse of from_number. With a 64-bit unsigned field, -1 is stored as the highest number and
// the signed step reads it back as -1, so it equals the listed value.
template <class T>
double to_number(T value) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<double>(static_cast<int64_t>(value));
    } else {
        return value;
    }
}

// Builds the three accessors from one lambda that returns a reference to the field. T is the type
// the field holds, so the setter and the direct write are given the same converted value.
template <class Field>
FieldCase field_case(const char* setter, auto set, Field field, std::vector<double> values) {
    using T = decltype(field(Ids{}).get());
    // The lambdas are captured by copy because the FieldCase outlives this call.
    return {setter, [set](const Ids& ids, double value) { set(ids, from_number<T>(value)); },
            [field](const Ids& ids) { return to_number(field(ids).get()); },
            [field](const Ids& ids, double value) { field(ids) = from_number<T>(value); }, std::move(values)};
}

// clang-format off
#define ON_RECORD(setter, key, find, member, ...)                                                            \
    field_case(#setter, [](const Ids& ids, auto value) { setter(ids.key, value); },                          \
               [](const Ids& ids) -> auto& { return find(ids.key)->member; }, __VA_ARGS__)
// For fields the song has once, so the ids are ignored. The state is looked up on every call,
// which lets the same case read the field after another song was opened. The auto& return matters:
// by value, put would change a copy. The values come as variadic arguments since the commas in a
// braced list split macro arguments.
#define ON_BLOCK(setter, block, ...)                                                                         \
    field_case(#setter, [](const Ids&, auto value) { setter(value); },                                       \
               [](const Ids&) -> auto& { return model_state().block; }, __VA_ARGS__)
// clang-format on

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// Needs more than 32 bits, yet is exact in a double; cut down to 32 bits it would become 0.
constexpr double two_to_the_40 = 1099511627776.0;
// One above the highest int32_t, so beyond_int32 - 1 is the last value that fits.
constexpr double beyond_int32 = 2147483648.0;

// The values sit mostly on both sides of a likely limit, such as 127 and 128 or 32767 and 32768. A
// new field needs just a line here, with no expected result.
std::vector<FieldCase> field_cases() {
    return {
        ON_RECORD(Note_song_pos_set, note, find_note, song_pos,
                  {-500, beyond_int32 - 1, beyond_int32, two_to_the_40, -two_to_the_40}),
        ON_RECORD(Note_pitch_set, note, find_note, pitch, {0, 300, -5, 32767, 32768, -32769}),
        ON_RECORD(Note_length_set, note, find_note, length, {0, 7, -1, -100}),
        ON_RECORD(Note_velocity_set, note, find_note, velocity, {0, 127, 128, 1000, -1}),
        ON_RECORD(ControlChange_value_set, change, find<ControlChange>, value, {127, 128, -1}),
        ON_RECORD(ControlChangeGraph_controller_set, lane, find<ControlChangeGraph>, controller,
                  {-1, -2, -3, 127, 128, 999}),
        ON_RECORD(TempoChange_bpm_set, tempo, find<TempoChange>, bpm, {0.5, 300, 0, -10, nan, inf}),
        ON_RECORD(TimeSignatureChange_num_set, metre, find<TimeSignatureChange>, num, {7, 0, -3}),
        ON_RECORD(TimeSignatureChange_denom_set, metre, find<TimeSignatureChange>, denom, {8, 0}),
        ON_RECORD(Instrument_midi_channel_set, instrument, find_instrument, midi_channel,
                  {0, 99, 127, 128, -1}),
        ON_RECORD(Instrument_soundfont_bank_set, instrument, find_instrument, soundfont_bank,
                  {9999, 65535, 65536}),
        ON_RECORD(Instrument_soundfont_program_set, instrument, find_instrument, soundfont_program,
                  {127, 128, 9999}),
        ON_RECORD(Instrument_volume_set, instrument, find_instrument, volume, {0, -5, 128}),
        ON_RECORD(Instrument_pan_set, instrument, find_instrument, pan, {127, 1000}),
        ON_RECORD(Instrument_delay_send_set, instrument, find_instrument, delay_send, {16, 17, -1, nan}),
        ON_RECORD(Page_length_set, page, find_page, length, {0, 960, -100}),
        ON_RECORD(Page_intro_length_set, page, find_page, intro_length, {96, -1}),
        ON_RECORD(StageGroup_y_pos_set, group, find_stage_group, y_pos, {1'000'000, 1'000'001, -1'000'001}),
        ON_RECORD(StageGroup_y_midi_note_end_set_unwrapped, group, find_stage_group, y_midi_note_end,
                  {127, 128}),
        ON_BLOCK(Player_playhead_start_ticks_set, player.playhead_start_ticks, {-500, two_to_the_40}),
        ON_BLOCK(Player_midi_input_channel_set, player.midi_input_channel, {3, 128}),
        ON_BLOCK(Grid_snap_denom_set, grid.snap_denom, {32, 0}),
        ON_BLOCK(Grid_swing_for_denom_set_wrapped, grid.swing_for_denom, {4, 0, -8}),
        ON_BLOCK(Grid_swing_amount_set_wrapped, grid.swing_amount, {0.5, 1.5, nan}),
        ON_BLOCK(DelayUnit_time_set_wrapped, synth.delay_unit.time, {1, 11}),
        ON_BLOCK(DelayUnit_feedback_set, synth.delay_unit.feedback, {0.25, 2}),
        ON_BLOCK(Synth_master_volume_set, synth.master_volume, {2, -1, inf}),
        ON_BLOCK(PanZoom_zoom_set, pan_zoom.zoom, {-3, 200}),
        ON_BLOCK(ticks_per_beat_set, ticks_per_beat, {96, 0, -1}),
        ON_BLOCK(global_bpm_set, global_bpm, {90, 0, -10, nan, inf}),
        ON_BLOCK(global_time_signature_num_set, global_time_signature_num, {3'000'000'000, 0}),
        ON_BLOCK(global_time_signature_denom_set, global_time_signature_denom, {8, 0}),
    };
}

class RefusedValues : public FilesTest {
protected:
    /// A new song with one record of each kind that the cases set.
    Ids new_song_with_records() {
        // Relies on a new song already having an instrument, an editing page and a stage group.
        // The lane must exist before the control change that is put on it.
        files->new_song();
        Ids ids;
        ids.instrument = instruments_at(0);
        ids.page = editing_page_get();
        ids.group = stage_groups_at(0);
        ids.note = add_note(0);
        ids.lane = add_controller_lane(ids.instrument, 7);
        ids.change = ControlChangeGraphContents_changes_create_construct(ids.lane, ids.page, 0, 64, 0);
        ids.tempo = Page_tempo_changes_create_construct(ids.page, 0, 120);
        ids.metre = Page_time_signature_changes_create_construct(ids.page, 0, 4, 4);
        // Shows that the setup reported nothing, so error lines seen later come from the call
        // under test.
        EXPECT_THAT(take_errors(), IsEmpty());
        return ids;
    }

    /// The value that the field has after a save and an open, if the song can be saved.
    std::optional<double> saved_and_opened(const FieldCase& field, const Ids& ids) {
        // A song that cannot be saved counts as not keeping the value. Its errors are taken away
        // here, or the next setup would find them.
        if (!files->save_song(path("song.wh"), false)) {
            take_errors();
            return std::nullopt;
        }
        // Replaces the song that holds the value, so that a load which did nothing could not pass
        // for one that brought it back. The ids from before the save are used after the load, so
        // records must keep their ids in the file.
        files->new_song();
        EXPECT_TRUE(files->load_song(path("song.wh"), false));
        return field.read(ids);
    }
};

TEST_F(RefusedValues, ASetterTakesWhatASongFileKeepsAndRefusesTheRestInOneLine) {
    for (const FieldCase& field : field_cases()) {
        for (const double value : field.values) {
            SCOPED_TRACE(testing::Message() << field.setter << "(" << value << ")");
            // A fresh song for each value, since the direct write below may leave the song in a
            // state that cannot be saved.
            const Ids ids = new_song_with_records();
            const std::string before = open_song();
            field.set(ids, value);
            const std::vector<std::string> errors = take_errors();
            // No error line is what counts as taking the value. A setter that quietly changed a
            // value the file does not keep would therefore fail the comparison at the end.
            const bool taken = errors.empty();
            if (!taken) {
                EXPECT_THAT(errors, ElementsAre(HasSubstr(std::string(field.setter) + ": ")));
                EXPECT_EQ(open_song(), before);
            }
            // The file's verdict on the value, however it got there.
            field.put(ids, value);
            const std::optional<double> kept = saved_and_opened(field, ids);
            // If the file turned 128 into 127, kept would differ from value and the setter must
            // have refused 128. As nan equals nothing, not even itself, a setter has to refuse it
            // whatever the file does.
            EXPECT_EQ(taken, kept && *kept == value) << "kept as " << kept.value_or(nan);
        }
    }
}

TEST_F(RefusedValues, AnIdOrAnEnumerationThatNamesNothingIsRefused) {
    const Ids ids = new_song_with_records();
    const EntityId other_group = stage_groups_create_construct(0, 0, 30, 90);
    const EntityId second_instrument = add_instrument_to_group(other_group, false);
    take_errors();
    const std::string before = open_song();
    // Runs one call and expects exactly one error line and an unchanged song. All calls share the
    // same earlier state, so one that slipped through would also fail those after it.
    const auto refused = [&](const char* method, auto call) {
        SCOPED_TRACE(method);
        call();
        EXPECT_THAT(take_errors(), ElementsAre(HasSubstr(std::string(method) + ": ")));
        EXPECT_EQ(open_song(), before);
    };
    refused("viewing_page_entry_set_wrapped", [] { viewing_page_entry_set_wrapped(99999); });
    refused("viewing_archived_page_set_wrapped", [] { viewing_archived_page_set_wrapped(99999); });
    refused("mouse_tool_set_wrapped", [] { mouse_tool_set_wrapped(static_cast<WH_MouseToolType>(77)); });
    // This instrument exists, but in the other group, so finding the id is not enough to accept
    // it.
    refused("StageGroup_editing_instrument_set_wrapped",
            [&] { StageGroup_editing_instrument_set_wrapped(ids.group, second_instrument); });
    EXPECT_EQ(mouse_tool_get(), WH_MouseToolType_Draw);
}

TEST_F(RefusedValues, AGroupKeepsItsLowestKeyBelowItsHighest) {
    const Ids ids = new_song_with_records();
    const int64_t lowest = StageGroup_y_midi_note_begin_get(ids.group);
    const int64_t highest = StageGroup_y_midi_note_end_get(ids.group);
    const std::string before = open_song();
    // Both limits are crossed by one key: with a range of 30 to 90 these would be 29 and 91. The
    // new group's range must not touch the first or last key, because a number outside the keys is
    // moved to the edge and would then meet the other limit instead of crossing it.
    StageGroup_y_midi_note_end_set_wrapped(ids.group, lowest - 1);
    StageGroup_y_midi_note_begin_set_wrapped_needs_commit(ids.group, highest + 1);
    EXPECT_THAT(take_errors(),
                ElementsAre("StageGroup_y_midi_note_end_set_wrapped: " + std::to_string(lowest - 1) +
                                " is below the group's lowest key " + std::to_string(lowest) +
                                " (trying to set_wrapped y_midi_note_end)",
                            HasSubstr("StageGroup_y_midi_note_begin_set_wrapped_needs_commit: ")));
    EXPECT_EQ(open_song(), before);

    // Out of the keys is still brought to their edge, and the range may close to a single key.
    StageGroup_y_midi_note_end_set_wrapped(ids.group, 1000);
    // The highest key has to be raised first; in the other order this lowest key could lie above
    // it and be refused.
    StageGroup_y_midi_note_begin_set_wrapped(ids.group, midi_key_count - 1);
    EXPECT_EQ(StageGroup_y_midi_note_begin_get(ids.group), midi_key_count - 1);
    EXPECT_EQ(StageGroup_y_midi_note_end_get(ids.group), midi_key_count - 1);
}

} // namespace
} // namespace wh::test
