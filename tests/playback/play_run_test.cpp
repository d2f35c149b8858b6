/*
 * Drives a playback run with clock times chosen by the test and compares what reaches the MIDI
 * device, message by message, with the expected log. The fixture sets the song up so that ticks
 * and milliseconds coincide, which lets song positions be read straight from the log. The run is
 * created at the first pass, so a test makes its starting settings before that, and edits made
 * afterwards test how a run under way takes them. play_to steps through every millisecond, while
 * jump_to makes one late pass. Both carry on from the same run, time and end flag.
 */
#include "playback/play_run.hpp"
#include "rig.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace wh::test {
namespace {

/// With the tempo and resolution below, a tick lasts a millisecond and a beat 500 of them.
constexpr int64_t usec_per_tick = 1000;
constexpr int64_t clock_at_start = 5'000'000;

/// Steps a run with a set clock and logs each message behind its time in milliseconds: "250 on 0 60 100".
struct RunLoop : Rig, testing::Test {
    // At 120 beats a minute a beat takes 500 ms, so 500 ticks a beat make a tick of 1 ms. The page
    // then lasts 1000 ms, or two beats.
    RunLoop() {
        ticks_per_beat_set(500);
        Page_length_set(page, 1000);
        player.playing_arrange_entry = entry;
    }

    void pass_at(int64_t msec, Messages& log) {
        if (!run) {
            // The run starts at the time of the first pass, so playhead, count-in and loop
            // settings must be in place by then.
            run.emplace(*midi_out_server, editing_page_get(), clock_at_start + msec * usec_per_tick);
        }
        now = msec;
        ended = !run->pass(clock_at_start + msec * usec_per_tick);
        Messages sent = device.take();
        // The metronome raises a flag instead of sending a message. It is read and cleared after
        // each pass, so a click is logged once, behind the device messages of that pass, whatever
        // their real order.
        if (player.signal_play_metronome) {
            player.signal_play_metronome = false;
            sent.push_back("click");
        }
        if (ended) {
            sent.push_back("end");
        }
        for (const std::string& message : sent) {
            log.push_back(std::to_string(msec) + ' ' + message);
        }
    }

    /// One pass, however far off.
    Messages jump_to(int64_t msec) {
        Messages log;
        pass_at(msec, log);
        return log;
    }

    /// A pass every millisecond.
    Messages play_to(int64_t msec) {
        Messages log;
        // The time starts at -1, which makes the first pass fall at 0. Later calls go on from the
        // last pass, and nothing more is passed once the run has ended.
        while (now < msec && !ended) {
            pass_at(now + 1, log);
        }
        return log;
    }

    EntityId add_note_on_page(EntityId on_page, int64_t song_pos, int64_t pitch) {
        return add_note(song_pos, pitch, 50, 100, instrument, on_page);
    }

    Player& player = model_state().player;
    std::optional<PlayRun> run;
    int64_t now = -1;
    bool ended = false;
};

TEST_F(RunLoop, SendsNoteOffsThenEachInstrumentsNotesAndLanes) {
    const EntityId second = add_instrument(false);
    add_note(100, 60, 200);
    add_note(300, 60, 100, 90);
    add_note(0, 40, 300, 80, second);
    add_note(300, 41, 5000, 80, second);
    add_change(add_controller_lane(instrument, pitch_wheel_controller), 300, 127);
    add_change(add_controller_lane(instrument, 11), 300, 33);
    Page_outro_length_set(page, 200);

    // At 300 both note offs come before anything new, so key 60 can be struck again without its
    // own off cutting it short. The run ends at 1000 + 200 of outro, with key 41 still down.
    EXPECT_EQ(play_to(2000),
              (Messages{"0 cc 0 121 0", "0 cc 1 121 0", "0 on 1 40 80", "100 on 0 60 100", "300 off 1 40 80",
                        "300 off 0 60 100", "300 on 0 60 90", "300 wheel 0 127 127", "300 cc 0 11 33",
                        "300 on 1 41 80", "400 off 0 60 90", "1200 end"}));
    // The run doesn't release sounding notes when it ends; flush does that. The message has no
    // time in front because it is read from the device directly.
    run->flush();
    EXPECT_EQ(device.take(), Messages{"off 1 41 80"});
}

TEST_F(RunLoop, EndsWithNoSustainPedalDown) {
    const EntityId held = add_controller_lane(instrument, 64);
    const EntityId lifted = add_controller_lane(add_instrument(false), 64);
    add_change(held, 100, 127);
    add_change(lifted, 100, 127);
    add_change(lifted, 200, 0);

    play_to(500);
    run->flush();
    // The second lane has already lifted its pedal at 200, so flush sends a release for channel 0
    // alone.
    EXPECT_EQ(device.take(), Messages{"cc 0 64 0"});
}

TEST_F(RunLoop, StartsAtThePlayheadAndFollowsTheTempoMap) {
    add_note(199, 59);
    add_note(200, 60, 200);
    add_note(500, 62, 10);
    Page_tempo_changes_create_construct(page, 300, 60.0f);
    Player_playhead_start_ticks_set(200);

    // From tick 300 on, a tick takes 2 ms. The first note covers ticks 200 to 400, which is 100 +
    // 100 * 2 = 300 ms, and the page ends after 100 + 700 * 2 = 1500 ms. The note at 199 lies
    // before the playhead and is left out.
    EXPECT_EQ(play_to(2000), (Messages{"0 cc 0 121 0", "0 on 0 60 100", "300 off 0 60 100", "500 on 0 62 100",
                                       "520 off 0 62 100", "1500 end"}));
}

TEST_F(RunLoop, FlagsNotesWhileTheySoundAndKnowsWhenTheNextEventIsDue) {
    const Note& note = *find_note(add_note(100, 60, 50));
    const auto next_due_msec = [this] { return (run->next_due_usec() - clock_at_start) / usec_per_tick; };

    play_to(99);
    EXPECT_FALSE(note.started_playing);
    EXPECT_EQ(next_due_msec(), 100);
    play_to(100);
    EXPECT_TRUE(note.playing);
    EXPECT_EQ(next_due_msec(), 150);
    play_to(150);
    EXPECT_TRUE(note.started_playing && !note.playing);
    // With no notes left, the end of the page is the next event. Turning the metronome on brings
    // that forward to the beat at 500, but the test makes another pass before it asks.
    EXPECT_EQ(next_due_msec(), 1000);
    Player_metronome_set(true);
    play_to(151);
    EXPECT_EQ(next_due_msec(), 500);
}

TEST_F(RunLoop, RepeatsTheInnerLoopOnceItGetsThere) {
    add_note(100, 60, 10);
    add_note(200, 62, 10);
    add_note(400, 64, 10);
    Player_inner_loop_start_ticks_set(200);
    Player_inner_loop_end_ticks_set(400);

    // Playback starts ahead of the loop and runs into it. The end is exclusive: at 400 the run
    // goes back to tick 200, so the note at 400 isn't heard and a turn takes 200 ms.
    EXPECT_EQ(play_to(600),
              (Messages{"0 cc 0 121 0", "100 on 0 60 100", "110 off 0 60 100", "200 on 0 62 100",
                        "210 off 0 62 100", "400 cc 0 121 0", "400 on 0 62 100", "410 off 0 62 100",
                        "600 cc 0 121 0", "600 on 0 62 100"}));

    Player_solo_page_set(true);
    Player_inner_loop_start_ticks_set(0);
    Player_inner_loop_end_ticks_set(0);
    // The run stands at tick 200 when the loop is cleared at 600 ms. The note at tick 400
    // therefore comes at 800, and the page ends at 600 + 800 = 1400.
    EXPECT_EQ(play_to(2000),
              (Messages{"610 off 0 62 100", "800 on 0 64 100", "810 off 0 64 100", "1400 end"}));
}

TEST_F(RunLoop, LoopsASoloPageWithoutItsOutroOrTheNextPage) {
    add_note(0, 60, 50);
    add_note(1000, 70, 50);
    Page_outro_length_set(page, 200);
    add_note_on_page(append_page(1000), 0, 80);
    Player_solo_page_set(true);
    Player_loop_set(true);

    // The note at 1000 belongs to the outro, which a looping solo page leaves out, so the page
    // starts over at exactly 1000.
    EXPECT_EQ(play_to(1100), (Messages{"0 cc 0 121 0", "0 on 0 60 100", "50 off 0 60 100", "1000 cc 0 121 0",
                                       "1000 on 0 60 100", "1050 off 0 60 100"}));
}

TEST_F(RunLoop, OverlapsIntrosAndOutrosAndPassesOverSkippedEntries) {
    Page_outro_length_set(page, 200);
    add_note_on_page(page, 1100, 61);
    add_note_on_page(page, 1200, 62);
    add_note_on_page(append_page(300), 0, 70);
    PageArrangeEntry_skip_set(page_arrangement_at(1), true);
    const EntityId last = append_page(500);
    Page_intro_length_set(last, 100);
    add_note_on_page(last, -100, 80);
    add_note_on_page(last, 0, 81);

    // The last page begins at 1000, right where the first one ends, as the skipped entry takes no
    // time. Its intro note at -100 sounds at 900, and the outro of the first page goes on beneath
    // it until 1200, where the note at 1200 is already outside.
    EXPECT_EQ(play_to(2000), (Messages{"0 cc 0 121 0", "900 on 0 80 100", "950 off 0 80 100",
                                       "1000 cc 0 121 0", "1000 on 0 81 100", "1050 off 0 81 100",
                                       "1100 on 0 61 100", "1150 off 0 61 100", "1500 end"}));
    EXPECT_EQ(player.playing_arrange_entry, page_arrangement_at(2));
    EXPECT_EQ(run->take_new_entry(), page_arrangement_at(2));
    // Taking the new entry clears it, so a change of entry is reported once and 0 stands for no
    // change.
    EXPECT_EQ(run->take_new_entry(), 0u);
}

TEST_F(RunLoop, LoopsAnArrangementOfOneEntryOverItself) {
    Page_intro_length_set(page, 100);
    Page_outro_length_set(page, 100);
    add_note(-10, 59, 5);
    add_note(1010, 61, 5);
    Player_loop_set(true);
    play_to(1500);

    // The second turn ends at 2000. The intro of the third starts before that, and the outro of
    // the second lasts beyond it: -10 gives 1990 and 1010 gives 2010.
    EXPECT_EQ(play_to(2500), (Messages{"1990 on 0 59 100", "1995 off 0 59 100", "2000 cc 0 121 0",
                                       "2010 on 0 61 100", "2015 off 0 61 100"}));
}

// A page of length 0 ends where it begins.
TEST_F(RunLoop, PlaysALoopThatTakesNoTimeOnce) {
    // Going round such a loop again would never move time forward, so a pass could not finish. The
    // run plays it once instead and ends with the outro at 100.
    Page_length_set(page, 0);
    Page_outro_length_set(page, 100);
    add_note(0, 60, 50);
    Player_loop_set(true);
    for (const bool solo_page : {false, true}) {
        SCOPED_TRACE(solo_page ? "the page alone" : "the arrangement");
        Player_solo_page_set(solo_page);
        run.reset();
        now = -1;
        ended = false;

        EXPECT_EQ(play_to(1000), (Messages{"0 cc 0 121 0", "0 on 0 60 100", "50 off 0 60 100", "100 end"}));
    }
}

TEST_F(RunLoop, MovesOverAPageThatTakesNoTimeInTheSamePass) {
    const EntityId empty = append_page(0);
    Page_outro_length_set(empty, 100);
    add_note_on_page(empty, 20, 70);
    add_note_on_page(append_page(500), 0, 80);

    // The three controller resets are the start, the empty page and the page after it, the last
    // two in one pass. The outro of the empty page still runs, so its note at 20 is due at 1020.
    EXPECT_EQ(play_to(1000),
              (Messages{"0 cc 0 121 0", "1000 cc 0 121 0", "1000 cc 0 121 0", "1000 on 0 80 100"}));
    EXPECT_EQ(run->next_due_usec(), clock_at_start + 1020 * usec_per_tick);
    EXPECT_EQ(player.playing_arrange_entry, page_arrangement_at(2));
}

TEST_F(RunLoop, DoesNotPlayOnFromAnIntroWhoseTurnNeverCame) {
    const EntityId next = append_page(500);
    Page_intro_length_set(next, 100);
    add_note_on_page(next, 0, 81);
    play_to(0);
    // The next page was to begin at 1000, with its intro from 900. The edit moves the end of this
    // page to 1500, and the next page has to wait for that.
    Page_length_set(page, 1500);

    EXPECT_EQ(play_to(1500), (Messages{"1500 cc 0 121 0", "1500 on 0 81 100"}));
}

TEST_F(RunLoop, CountsInFourBeatsWhenRecording) {
    Player_metronome_set(true);
    Player_count_in_set(true);
    Player_arm_record_set(true);
    add_note(0, 60, 10);

    // Four beats of 500 ms pass before position 0, so the first note sounds at 2000.
    EXPECT_EQ(play_to(2600),
              (Messages{"0 cc 0 121 0", "0 click", "1 click", "501 click", "1001 click", "1501 click",
                        "2000 on 0 60 100", "2000 click", "2010 off 0 60 100", "2500 click"}));
}

TEST_F(RunLoop, WaitsForTheNextBeatWhenItStartsBetweenTwo) {
    Player_metronome_set(true);
    Player_playhead_start_ticks_set(1);

    // The next beat is at tick 500, which is 499 ms from a start at tick 1.
    EXPECT_EQ(play_to(600), (Messages{"0 cc 0 121 0", "499 click"}));
}

TEST_F(RunLoop, NeitherRepeatsNorLosesANoteAcrossAnEdit) {
    add_note(100, 60, 500);
    add_note(150, 62, 500);
    play_to(100);

    // One note was sent at this very time, and the other comes due before the edit is seen.
    add_note(20, 50);
    EXPECT_EQ(jump_to(100), Messages{});
    add_note(30, 51);
    add_note(160, 63, 500);
    // The late pass plays what lies between ticks 100 and 170. The notes added at 20 and 30 are
    // already behind the run and stay silent.
    EXPECT_EQ(jump_to(170), (Messages{"170 on 0 62 100", "170 on 0 63 100"}));

    global_bpm_set(60.0f);
    // A tempo change must keep the position. Worked out anew from the start, 170 ms at the new
    // tempo would be tick 85, and the notes from 100 on would sound twice.
    EXPECT_EQ(play_to(599), Messages{});
}

TEST_F(RunLoop, ALatePassStillPlaysTheLastNotesBeforeThePageEnds) {
    Page_intro_length_set(page, 100);
    add_note(-5, 59, 500);
    add_note(990, 60, 500);
    add_note(1000, 61, 500);
    Player_loop_set(true);
    play_to(980);

    // The pass jumps over the page end at 1000. It first plays the rest of the old turn, then the
    // intro note due at 995, and then resets the controllers for the new turn. The note at 1000 is
    // past the end and is left out.
    EXPECT_EQ(jump_to(1020), (Messages{"1020 on 0 60 100", "1020 on 0 59 100", "1020 cc 0 121 0"}));
    Player_solo_page_set(true);
    play_to(1600);
    EXPECT_EQ(jump_to(2030), (Messages{"2030 on 0 60 100", "2030 on 0 59 100", "2030 cc 0 121 0"}));
}

TEST_F(RunLoop, ALatePassStillPlaysTheLastNotesOfAnOutro) {
    Page_outro_length_set(page, 100);
    add_note(1095, 60, 500);
    add_note(1100, 61, 500);
    append_page(1000);
    play_to(1090);

    // The outro ends at 1100, exclusive, so of the two notes jumped over just the one at 1095
    // sounds.
    EXPECT_EQ(jump_to(1110), Messages{"1110 on 0 60 100"});
}

TEST_F(RunLoop, HonoursMuteAndSoloAtOnceButEndsWhatSounds) {
    const EntityId second = add_instrument(false);
    for (const int64_t song_pos : {0, 100, 200}) {
        add_note(song_pos, 60, 50);
        add_note(song_pos, 70, 50, 100, second);
    }
    play_to(0);

    Instrument_mute_set_wrapped(instrument, true);
    // Muting holds back new notes, but the off at 50 still goes out for the note begun before it.
    // Otherwise that key would hang.
    EXPECT_EQ(play_to(150),
              (Messages{"50 off 0 60 100", "50 off 1 70 100", "100 on 1 70 100", "150 off 1 70 100"}));
    Instrument_mute_set_wrapped(instrument, false);
    Instrument_solo_set_wrapped(instrument, true);
    EXPECT_EQ(play_to(200), Messages{"200 on 0 60 100"});
}

TEST_F(RunLoop, PassesOverAVanishedInstrumentAndEndsWithAVanishedPage) {
    const EntityId second = add_instrument(false);
    add_note(0, 70, 50, 100, second);
    add_note(20, 71, 50, 100, second);
    append_page(1000);
    play_to(10);

    destroy_instrument(second);
    // The note off needs no instrument any more, so key 70 is released on time. Key 71, due at 20,
    // is never struck.
    EXPECT_EQ(play_to(100), Messages{"50 off 1 70 100"});
    page_arrangement_remove_entry(entry);
    // Without its entry the run has no place to go on from, so it ends at the next pass and
    // doesn't move to the appended page.
    EXPECT_EQ(play_to(200), Messages{"101 end"});
    EXPECT_EQ(errors.take(), Messages{});
}

TEST_F(RunLoop, SurvivesTheMostExtremeNumbers) {
    add_note(0, 60, highest_int64);
    add_note(highest_int64, 61, highest_int64);
    add_note(lowest_int64, 62, lowest_int64);
    Page_length_set(page, highest_int64);
    Page_intro_length_set(page, highest_int64);
    Player_loop_set(true);
    // Each pairing gets a fresh run and one enormous jump, so sums of positions, lengths and times
    // are pushed to the limits of int64.
    for (const float bpm : {0.0f, 1e-30f, 1e30f}) {
        for (const int64_t playhead : {lowest_int64, int64_t{0}, highest_int64}) {
            global_bpm_set(bpm);
            Player_playhead_start_ticks_set(playhead);
            run.reset();
            jump_to(0);
            jump_to(1'000'000);
            // At the fastest tempo the page takes no time, and its loop plays once.
            EXPECT_EQ(ended, bpm == 1e30f) << bpm << " bpm from " << playhead;
        }
    }
}

} // namespace
} // namespace wh::test
