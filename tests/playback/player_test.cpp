/*
 * Runs the transport with its real playback thread, on a clock that stands still until the test
 * moves it. A test presses play or record, advances the clock and waits for the messages or
 * position that follow, since the thread passes in its own time. The main thread's share, such as
 * following the view, growing recorded notes and tidying up after a stop, happens in update, which
 * the tests call themselves. Holding a WriteLock keeps the thread from passing, which shows what
 * the calling thread does alone. The stress test at the end uses the real clock and edits the song
 * during playback.
 */
#include "rig.hpp"

#include <gmock/gmock.h>

#include <random>

using namespace godot;
using testing::IsEmpty;

namespace wh::test {
namespace {

constexpr int64_t beat = 192;
// 120 beats a minute, so a beat of 192 ticks lasts half a second.
constexpr int64_t usec_per_beat = 500'000;

/// The real playback thread, on a clock that only the test moves.
struct Transport : Rig, testing::Test {
    /// Waits for the messages, which may come in several passes.
    void expect_sent(const Messages& expected) {
        Messages sent;
        // Messages are gathered until there are enough of them, then compared as a whole, so a
        // surplus or a wrong order fails as well as a message that never comes.
        eventually([&] {
            std::ranges::copy(device.take(), std::back_inserter(sent));
            return sent.size() >= expected.size();
        });
        EXPECT_EQ(sent, expected);
    }

    void start(void (MIDIOutPlayer::*how)() = &MIDIOutPlayer::play) {
        (midi_out_player->*how)();
        // The program change comes from the play call and the controller reset from the thread's
        // first pass. Waiting for both makes sure the run has begun before a test moves the clock.
        expect_sent({"program 0 0 0", "cc 0 121 0"});
    }

    /// Moves the clock on and waits for the pass that sees it.
    void advance(int64_t usec, int64_t expected_position) {
        // The position counts from the start of the page that is playing, so it drops back to 0
        // when a page ends or loops.
        engine.advance(static_cast<uint64_t>(usec));
        ASSERT_TRUE(
            eventually([&] { return transport->microseconds_into_main_play_page() == expected_position; }));
    }

    void await_idle() {
        // A run that has ended still counts as playing until update notices it, so update has to
        // be called while waiting.
        ASSERT_TRUE(eventually([this] {
            transport->update();
            return !Player_playing_get();
        }));
    }

    /// Records from beat 15 with key 60 held for two beats, which crosses the end of a page of 16.
    void hold_a_key_across_the_end() {
        Player_playhead_start_ticks_set(15 * beat);
        start(&MIDIOutPlayer::record);
        input(MIDI_MESSAGE_NOTE_ON, 60, 90);
        // One beat takes the run from beat 15 to the end of the page, position 0 of the next turn
        // or page. The second beat leads one beat into it.
        advance(usec_per_beat, 0);
        advance(usec_per_beat, usec_per_beat);
        transport->update();
    }

    void input(MIDIMessage message, int32_t pitch, int32_t velocity = 0) {
        Ref<InputEventMIDI> event;
        event.instantiate();
        // No test expects this channel: input goes out on the input channel set in the player.
        // Pitch and velocity double as controller number and value.
        event->set_channel(9);
        event->set_message(message);
        event->set_pitch(pitch);
        event->set_velocity(velocity);
        event->set_controller_number(pitch);
        event->set_controller_value(velocity);
        transport->call("process_midi_event", event);
    }

    /// Position, pitch and length.
    using Notes = std::vector<std::array<int64_t, 3>>;

    static Notes describe(const ModelList<Note>& notes) {
        Notes result;
        for (const Note& note : notes) {
            result.push_back({note.song_pos, note.pitch, note.length});
        }
        // Sorting makes the comparison independent of the order in which the notes were stored.
        std::ranges::sort(result);
        return result;
    }
};

TEST_F(Transport, FollowsTheArrangementAndPutsTheViewBackAfterAStop) {
    add_note(0, 60, 8 * beat, 100, instrument, append_page(8 * beat));
    Player_playhead_start_ticks_set(15 * beat);

    start(&MIDIOutPlayer::toggle_play);
    EXPECT_TRUE(engine.shown().screen_kept_on);
    advance(usec_per_beat, 0);
    expect_sent({"cc 0 121 0", "on 0 60 100"});
    EXPECT_TRUE(eventually([this] {
        transport->update();
        return viewing_page_entry_get() == page_arrangement_at(1);
    }));

    // Moving the playhead during the run doesn't last: after the stop it is back at beat 15, where
    // the run began.
    Player_playhead_start_ticks_set(5);
    transport->toggle_play();
    expect_sent({"off 0 60 100"});
    // The thread has released the note, but the run isn't over for the main thread until its next
    // update.
    EXPECT_TRUE(Player_playing_get());
    await_idle();
    EXPECT_FALSE(engine.shown().screen_kept_on);
    EXPECT_EQ(viewing_page_entry_get(), entry);
    EXPECT_EQ(Player_playhead_start_ticks_get(), 15 * beat);
}

TEST_F(Transport, EndsWithTheSongAndKeepsItsPositionBeyondThirtyTwoBits) {
    Page_length_set(page, 10'000 * beat);
    start();
    // 9999 beats are 4,999,500,000 microseconds, more than the 4,294,967,295 that 32 unsigned bits
    // can hold.
    advance(9'999 * usec_per_beat, 9'999 * usec_per_beat);
    EXPECT_EQ(transport->call("microseconds_into_main_play_page"), Variant(int64_t{4'999'500'000}));

    engine.advance(usec_per_beat);
    await_idle();
}

TEST_F(Transport, PlayDuringARunEndsThatRunEvenUnderTheWriterSide) {
    add_note(0, 60, beat);
    transport->record();
    expect_sent({"program 0 0 0", "cc 0 121 0", "on 0 60 100"});

    {
        // The thread can't see this request before the next run is set up.
        const WriteLock lock;
        transport->stop();
        transport->play();
        // The note off is there although the thread can't pass, so the calling thread itself ends
        // the old run. The new run has sent its program change, while its first pass waits for the
        // lock.
        EXPECT_EQ(device.take(), (Messages{"off 0 60 100", "program 0 0 0"}));
        EXPECT_FALSE(Player_arm_record_get());
    }
    expect_sent({"cc 0 121 0", "on 0 60 100"});
    advance(1000, 1000);
    transport->update();
    EXPECT_TRUE(Player_playing_get());

    const WriteLock lock;
    // Shutdown must also release the sounding note without waiting for a pass, which could not
    // come while this lock is held.
    transport->shutdown();
    EXPECT_EQ(device.take(), Messages{"off 0 60 100"});
}

TEST_F(Transport, TheEndOfARunLeavesTheSongThatReplacedItsOwnAlone) {
    start();
    transport->stop();
    reset_song_to_defaults();
    // The old run would put its own starting playhead back when it is tidied up. That must not
    // overwrite the position set here for the new song.
    Player_playhead_start_ticks_set(beat);
    finish_song_load();

    EXPECT_TRUE(eventually([this] {
        transport->update();
        return !engine.shown().screen_kept_on;
    }));
    EXPECT_EQ(Player_playhead_start_ticks_get(), beat);
}

TEST_F(Transport, OnlyThePlaybackThreadPlaysWhereverTheMainThreadReads) {
    add_note(beat);
    start(&MIDIOutPlayer::record);
    engine.advance(usec_per_beat);
    {
        // The thread can't pass now, so the note that has come due waits for it.
        const WriteLock lock;
        // Position and playhead follow the clock even though no pass has seen it move. A key
        // pressed now is recorded at beat 1 for the same reason, and goes to the device at once,
        // ahead of the note that is due.
        EXPECT_EQ(transport->microseconds_into_main_play_page(), usec_per_beat);
        EXPECT_EQ(transport->playhead_ticks(), beat);
        input(MIDI_MESSAGE_NOTE_ON, 62, 90);
        transport->update();
        EXPECT_EQ(device.take(), Messages{"on 0 62 90"});
        EXPECT_EQ(describe(row().recording_notes), (Notes{{beat, 62, 1}}));
    }
    expect_sent({"on 0 60 100"});
}

TEST_F(Transport, AnEditWakesTheThreadForWhatItBringsDue) {
    hooks().midi_out_player_notice_edit = [this] { transport->notice_edit(); };
    Page_length_set(page, 1000 * beat);
    start();
    // Nothing is due before the page ends, and the clock stands still but for this.
    engine.advance(usec_per_beat);
    // The note lies one tick behind the clock, yet it still plays, because the last pass was at
    // the start. Without the wake the thread would rest until the page ends.
    add_note(beat - 1, 64);
    expect_sent({"on 0 64 100"});
    // The hook holds a pointer to this fixture, so it must not stay set after the test.
    hooks().midi_out_player_notice_edit = nullptr;
}

TEST_F(Transport, RestsAndEndsAfterALoopThatTakesNoTime) {
    Page_length_set(page, 0);
    Page_outro_length_set(page, beat);
    Player_loop_set(true);
    start();
    // A loop without length must not keep the thread busy for ever. It catches up, rests through
    // the outro of one beat, and then ends.
    EXPECT_TRUE(eventually([this] { return transport->has_caught_up(); }));

    engine.advance(usec_per_beat);
    await_idle();
    EXPECT_THAT(device.take(), IsEmpty());
}

TEST_F(Transport, PassesInputThroughOnTheInputChannel) {
    Player_midi_input_channel_set(2);
    input(MIDI_MESSAGE_NOTE_ON, 60, 90);
    input(MIDI_MESSAGE_NOTE_OFF, 60, 30);
    input(MIDI_MESSAGE_CONTROL_CHANGE, 64, 127);
    // 8193 is 64 * 128 + 1, so the wheel message carries 1 as its low seven bits and 64 as its
    // high ones. The program change is not passed on.
    input(MIDI_MESSAGE_PITCH_BEND, 8193);
    input(MIDI_MESSAGE_PROGRAM_CHANGE, 5);
    EXPECT_EQ(device.take(), (Messages{"on 2 60 90", "off 2 60 30", "cc 2 64 127", "wheel 2 1 64"}));

    // No instrument is on that channel, and then recording is not armed.
    start(&MIDIOutPlayer::record);
    input(MIDI_MESSAGE_NOTE_ON, 61, 90);
    Player_midi_input_channel_set(0);
    Player_arm_record_set(false);
    input(MIDI_MESSAGE_NOTE_ON, 62, 90);
    // Both keys are heard, but neither is recorded: the first finds no instrument on channel 2,
    // the second comes with recording disarmed.
    EXPECT_EQ(device.take(), (Messages{"on 2 61 90", "on 0 62 90"}));
    EXPECT_TRUE(row().recording_notes.empty());
}

TEST_F(Transport, RecordsATakeAsOneUndoStep) {
    Player_playhead_start_ticks_set(beat);
    transport->record();
    input(MIDI_MESSAGE_NOTE_ON, 60, 90);
    EXPECT_EQ(describe(row().recording_notes), (Notes{{beat, 60, 1}}));

    advance(usec_per_beat, 2 * usec_per_beat);
    // Key 60 goes down again without having been released. The first note stays open, and both go
    // on growing.
    input(MIDI_MESSAGE_NOTE_ON, 60, 90);
    input(MIDI_MESSAGE_NOTE_ON, 64, 90);
    transport->update();
    EXPECT_EQ(describe(row().recording_notes),
              (Notes{{beat, 60, beat}, {2 * beat, 60, 1}, {2 * beat, 64, 1}}));

    advance(usec_per_beat, 3 * usec_per_beat);
    input(MIDI_MESSAGE_NOTE_OFF, 60);
    // A note on with velocity 0 counts as a note off, so key 64 ends here after one beat.
    input(MIDI_MESSAGE_NOTE_ON, 64, 0);
    advance(usec_per_beat, 4 * usec_per_beat);
    transport->stop();
    await_idle();
    // The release of key 60 at beat 3 ended the older of its two notes, from beat 1 to 3. The
    // newer one lasted until the stop at beat 4.
    EXPECT_EQ(describe(row().notes),
              (Notes{{beat, 60, 2 * beat}, {2 * beat, 60, 2 * beat}, {2 * beat, 64, beat}}));
    EXPECT_FALSE(Player_arm_record_get());

    undo();
    EXPECT_TRUE(row().notes.empty() && row().recording_notes.empty());
    EXPECT_EQ(edit_context().undo_cursor, 0);
}

TEST_F(Transport, ANoteHeldAcrossALoopGoesOnGrowing) {
    Player_loop_set(true);
    hold_a_key_across_the_end();
    // The note keeps its start and grows past the page end, from beat 15 to 17 on a page of 16,
    // instead of being cut or wrapped.
    EXPECT_EQ(describe(row().recording_notes), (Notes{{15 * beat, 60, 2 * beat}}));
}

TEST_F(Transport, ATakeAcrossAPageChangeIsOneUndoStep) {
    const EntityId second = append_page(4 * beat);
    hold_a_key_across_the_end();
    EXPECT_EQ(describe(row(page).recording_notes), (Notes{{15 * beat, 60, 2 * beat}}));
    // The next key goes to the page that plays now.
    input(MIDI_MESSAGE_NOTE_ON, 62, 90);
    advance(usec_per_beat, 2 * usec_per_beat);
    input(MIDI_MESSAGE_NOTE_OFF, 60);
    input(MIDI_MESSAGE_NOTE_OFF, 62);
    transport->stop();
    await_idle();
    // Key 60 is released three beats after its start, and its note stays whole on the page where
    // it began. Key 62 was pressed one beat into the second page and is stored there.
    EXPECT_EQ(describe(row(page).notes), (Notes{{15 * beat, 60, 3 * beat}}));
    EXPECT_EQ(describe(row(second).notes), (Notes{{beat, 62, beat}}));
    undo();
    EXPECT_TRUE(row(page).notes.empty() && row(second).notes.empty());
}

TEST_F(Transport, APreviewLastsASecondUnlessTheNextCutsItShort) {
    transport->preview_note(0, 60, 100);
    engine.frames(30);
    transport->preview_note(0, 62, 90);
    // At 60 frames a second the first preview would have ended at frame 60 of the test. The second
    // began at frame 30 and has 2 of its own 60 frames left here, so no off for key 62 has come
    // yet.
    engine.frames(58);
    EXPECT_EQ(device.take(),
              (Messages{"program 0 0 0", "on 0 60 100", "off 0 60 100", "program 0 0 0", "on 0 62 90"}));

    engine.frames(3);
    EXPECT_EQ(device.take(), Messages{"off 0 62 90"});
    transport->stop_preview();
    EXPECT_THAT(engine.log.errors(), IsEmpty());
}

/// All three threads at once, for the sanitizers to watch.
struct Stress : Rig, testing::Test {
    Stress() : Rig(/*real_clock=*/true) {}

    void fill_song() {
        // A beat takes 25 ms at this tempo, so a page of 16 beats loops every 400 ms and the notes
        // are 12.5 ms apart.
        global_bpm_set(2400.0f);
        Player_loop_set(true);
        Player_metronome_set(true);
        for (int64_t song_pos = 0; song_pos < 16 * beat; song_pos += beat / 2) {
            add_note(song_pos);
        }
    }

    void replace_song(const String& soundfont) {
        transport->stop();
        // The lock is held from the reset to the end of the load, so the playback thread can't
        // pass over a half-built song. The page and instrument ids are renewed because the reset
        // took the old ones away.
        const WriteLock lock;
        reset_song_to_defaults();
        page = add_page();
        viewing_page_entry_set_wrapped(page_arrangement_create(page));
        instrument = add_instrument(true);
        fill_song();
        EXPECT_TRUE(synth->load_soundfont(soundfont));
        finish_song_load();
    }

    void edit() {
        const int64_t song_pos = static_cast<int64_t>(random() % (16 * beat));
        const auto& notes = row(page).notes;
        // Undo has two of the eight cases and redo one, so edits are taken back and made again
        // throughout the run.
        switch (random() % 8) {
        case 0:
            return Note_song_pos_set(notes[random() % notes.size()].id, song_pos);
        case 1:
            return Note_pitch_set(notes[random() % notes.size()].id, song_pos % 128);
        case 2:
            add_change(add_controller_lane(add_instrument(false), 11), song_pos, 64);
            return;
        case 3:
            return Page_intro_length_set(append_page(beat), beat);
        case 4:
            Page_tempo_changes_create_construct(page, song_pos, 3000.0f);
            return DelayUnit_time_set_wrapped(static_cast<float>(song_pos) / 10'000);
        case 5:
            return redo();
        default:
            return undo();
        }
    }

    // The default seed gives the same series of edits every time, while the timing between the
    // threads still varies.
    std::minstd_rand random;
};

TEST_F(Stress, EditsUndoesAndReplacesTheSongWhileItPlays) {
    // A second name for the same file, so that successive rounds load the soundfont from different
    // paths.
    std::filesystem::create_symlink(small_soundfont, engine.user_dir() / "same.sf2");
    synth->setup(add_stream_player(), {});

    for (int round = 0; round < 4; ++round) {
        replace_song(round % 2 ? "user://same.sf2" : small_soundfont);
        transport->play();
        // The last note lies at beat 15.5, so the edits begin once playback has gone through
        // nearly the whole page.
        ASSERT_TRUE(eventually([this] { return row(page).notes.back().started_playing.get(); }));
        for (int step = 0; step < 400; ++step) {
            edit();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (step % 50 == 0) {
                transport->update();
                engine.frames();
            }
        }
    }
    EXPECT_THAT(errors.take(), IsEmpty());
    EXPECT_THAT(engine.log.errors(), IsEmpty());
}

} // namespace
} // namespace wh::test
