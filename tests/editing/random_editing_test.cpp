/*
 * Runs long random sequences of edits and checks that the song holds together. One test edits a
 * sound song and compares snapshots along its undo history, one spoils numbers and references
 * between steps, and one edits from inside the change notification. The damage is drawn through
 * the same editor as the operations, so the seed decides both. In the last two tests only
 * survival, a few limits and the closing state are checked, not what the song contains.
 */
#include "fixture.hpp"
#include "random_editor.hpp"
#include "support/sound_song.hpp"

#include <map>

namespace wh::test {
namespace {

const ModelState& song() {
    return model_state();
}

struct RandomEditing : EditingTest, testing::WithParamInterface<uint32_t> {
    RandomEditor editor{GetParam()};
};

TEST_P(RandomEditing, KeepsTheSongSoundAndEveryStepUndoable) {
    // Maps a cursor of the undo history to the song as it was there. The state before the first
    // step is put in by hand.
    std::map<int32_t, std::string> song_at_cursor = {{0, snapshot(SnapshotOf::Undoable)}};
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        const std::string operation = editor.step();
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << operation);
        if (operation == "paste") {
            // The clipboard may outlive the instrument or lane that it came from.
            errors.take();
        }
        expect_sound_song();
        expect_stacked_groups();
        expect_kept_listings();
        // Taking the errors also empties them, so each step answers only for its own.
        EXPECT_THAT(errors.take(), IsEmpty());
        song_at_cursor[debug_undo_stack_cursor()] = snapshot(SnapshotOf::Undoable);
    }

    // Moves until the cursor reaches destination and compares wherever a step of the run had
    // ended. Cursors that are not in the map are passed over.
    const auto walk_history = [&](void (*move)(), int32_t destination) {
        while (debug_undo_stack_cursor() != destination && !HasFailure()) {
            const int32_t from = debug_undo_stack_cursor();
            move();
            // A move that leaves the cursor in place would keep the loop going for ever.
            ASSERT_NE(debug_undo_stack_cursor(), from);
            if (const auto known = song_at_cursor.find(debug_undo_stack_cursor());
                known != song_at_cursor.end()) {
                EXPECT_EQ(snapshot(SnapshotOf::Undoable), known->second);
                expect_sound_contents();
                expect_sound_view();
            }
        }
    };
    walk_history(undo, 0);
    walk_history(redo, debug_edits_count());
    EXPECT_EQ(edit_context().gate.writers, 0);
}

/// What a damaged file or a careless script can do to the song.
class Vandal {
public:
    explicit Vandal(RandomEditor& editor) : editor_(editor) {}

    // Values at the edges of the arithmetic: lowest_int64 has no positive counterpart, and 2^61
    // fits but four times it is 2^63, one more than the highest.
    int64_t number() {
        static constexpr int64_t numbers[] = {
            lowest_int64, lowest_int64 + 1, INT32_MIN,         -7,           -1, 0, 1, 3, 1000,
            INT32_MAX,    int64_t{1} << 61, highest_int64 - 1, highest_int64};
        return editor_.one_of(numbers);
    }

    // Beside NaN and the infinities, 1e-40 is below the smallest normal float and its reciprocal
    // overflows, while 3e38 is finite but twice as much is not.
    float real() {
        static constexpr float reals[] = {NAN, -INFINITY, -2.0f, 0.0f, 1e-40f, 1.0f, 2.0f, 3e38f, INFINITY};
        return editor_.one_of(reals);
    }

    void spoil_numbers() {
        for (const auto set : {ticks_per_beat_set, global_time_signature_num_set, Grid_snap_denom_set,
                               DelayUnit_append_pos_set}) {
            set(number());
        }
        for (const auto set : {global_bpm_set, Grid_swing_amount_set_wrapped, Grid_beat_world_width_set,
                               Grid_cell_world_height_set, DelayUnit_time_set_wrapped}) {
            set(real());
        }
        Grid_swing_for_denom_set_wrapped(Grid_snap_denom_get());
        Grid_triplet_on_set(editor_.between(0, 2) == 0);
        const EntityId page = editor_.id_in(song().pages);
        Page_length_set(page, number());
        Page_tempo_changes_create_construct(page, number(), real());
        Page_time_signature_changes_create_construct(page, number(), number(), number());
        const EntityId instrument = editor_.id_in(song().instruments);
        // The spoiled note is selected as well, so that later operations on the selection meet its
        // numbers.
        InstrumentContents_selected_notes_append(
            instrument, page,
            InstrumentContents_notes_create_construct(instrument, page, number(), number(), number(), 1,
                                                      false, false, 0, 0));
        const EntityId group = editor_.id_in(song().stage_groups);
        StageGroup_y_pos_set(group, number());
        StageGroup_y_midi_note_begin_set_unwrapped(group, number());
    }

    void spoil_structure() {
        const EntityId page = editor_.id_in(song().pages);
        const EntityId instrument = editor_.id_in(song().instruments);
        const EntityId group = editor_.id_in(song().stage_groups);
        // Drawn from the range of ids handed out so far, so it may belong to something of another
        // kind, to something destroyed or to nothing.
        const auto some_id = static_cast<EntityId>(editor_.between(0, edit_context().id_gen));
        const std::function<void()> damage[] = {
            [&] { instrument_contents_destroy(instrument, page); },
            [&] { instrument_contents_create(instrument, page); },
            [&] { control_change_graph_contents_remove_at(0); },
            [&] { instruments_destroy(instrument); },
            [&] { pages_destroy(page); },
            [&] { stage_groups_destroy(group); },
            [&] { stage_groups_create(); },
            [&] { page_arrangement_create(some_id); },
            [&] { viewing_page_entry_set_unwrapped(some_id); },
            [&] { StageGroup_instruments_append(group, instrument); },
            [&] { StageGroup_instruments_append(group, some_id); },
            [&] { InstrumentContents_selected_notes_append(instrument, page, some_id); },
            [&] { edit_context().id_gen /= 2; },
        };
        // Runs just one of the entries; the others are only built. Halving id_gen lets later ids
        // repeat those already in use.
        editor_.one_of(damage)();
    }

private:
    RandomEditor& editor_;
};

void expect_sane_arithmetic(Vandal& vandal) {
    const int64_t song_pos = vandal.number();
    // Clamps to the range of int32, so 2^61 becomes INT32_MAX, where keeping the low 32 bits would
    // give 0.
    const auto steps = saturating_cast<int32_t>(vandal.number());
    const EntityId page = song().editing_page;
    EXPECT_LT(whc_snap_unit_to_song_pos(1), whc_snap_unit_to_song_pos(2));
    EXPECT_LT(whc_snap_unit_to_song_pos(2), whc_snap_unit_to_song_pos(3));
    EXPECT_GE(whc_song_pos_to_snap_unit(song_pos).ticks_past, 0);
    EXPECT_GE(quantize_span(song_pos, vandal.number()).length, 0);
    EXPECT_LE(ticks_to_usec(page, song_pos), ticks_to_usec(page, highest_int64));
    EXPECT_TRUE(std::isfinite(usec_to_beats(page, vandal.number())));
    const BarBeat bar = bar_beat_at(song_pos, page);
    // beat counts from 0, so in 3/4 it is 0, 1 or 2. The check thereby also rules out a num of 0.
    EXPECT_TRUE(bar.bar_start <= song_pos && bar.beat >= 0 && bar.beat < bar.num);

    // These have no right answer here; the sanitizers watch them.
    whc_snap_units_delta(steps, whc_snap_song_pos_down(song_pos, true));
    move_by_snap_units(song_pos, vandal.number(), steps);
    usec_to_ticks(page, vandal.number());
    world_x_to_song_pos(vandal.real());
    world_y_to_pitch(pitch_to_world_y(song_pos, vandal.number(), vandal.number()), vandal.number(), song_pos);
    earliest_note_pos();
    for (const Instrument& instrument : song().instruments) {
        InstrumentEventCursor cursor;
        instrument_event_cursor_init(cursor, instrument);
        // The body is empty because reaching the end is the test: the cursor has to run out even
        // with spoiled lengths.
        while (instrument_event_cursor_next(cursor)) {
        }
    }
}

TEST_P(RandomEditing, SurvivesADamagedSong) {
    Vandal vandal(editor);
    // From here on the operations themselves get extreme positions too.
    editor.position = [&] { return vandal.number(); };
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        // Spoils numbers in 75 of the 300 steps. The structure's turns, 1, 11, 21 and so on, are
        // odd and so never a multiple of 4, and the else drops none of those 30.
        if (step % 4 == 0) {
            vandal.spoil_numbers();
        } else if (step % 10 == 1) {
            vandal.spoil_structure();
        }
        // The operation runs while this message is built, so the trace covers only the arithmetic
        // checks after it.
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << editor.step());
        expect_sane_arithmetic(vandal);
    }
    for (const auto move : {undo, redo}) {
        // Counts moves instead of waiting for the cursor, so a move that does nothing cannot hang
        // the test.
        for (int32_t left = debug_edits_count(); left > 0; --left) {
            move();
        }
    }
    EXPECT_EQ(edit_context().gate.writers, 0);
    // Complaints are expected about a damaged song, so they are taken without being judged.
    errors.take();
}

TEST_P(RandomEditing, SurvivesAListenerThatEditsMidOperation) {
    bool answering = false;
    hooks().gdata_notify_edit_applied = [&](const EditRecord&) {
        // A step made from here causes edits that call the hook again. Without the flag, steps
        // could nest without limit.
        if (!answering && editor.between(1, 20) == 1) {
            answering = true;
            editor.step();
            answering = false;
        }
    };
    for (int step = 0; step < 200; ++step) {
        editor.step();
    }
    // The hook refers to a local of this test, so it has to go before the test returns.
    hooks().gdata_notify_edit_applied = nullptr;
    // A step begun in the middle of another must not leave an undo group open once both are done.
    EXPECT_FALSE(undo_group_is_open());
    EXPECT_EQ(edit_context().gate.writers, 0);
    errors.take();
}

// Range leaves out its end, so the seeds are 1 to 8 and each of the three tests runs eight times.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, testing::Range(1u, 9u));

} // namespace
} // namespace wh::test
