/*
 * Checks the import and export of MIDI files, from events written in hexadecimal to whole songs
 * installed on the machine. A test imports bytes through in.mid, reads the song model, and exports
 * to out.mid, which midicsv lists for comparison. Both names are reused, so they hold the latest
 * import and export of a test. The later tests judge whole songs against readers of their own,
 * which work out when notes start in seconds and which strikes and releases belong together.
 */
#include "midi_fixture.hpp"

#include <deque>
#include <map>
#include <set>

namespace wh::test {
namespace {

using testing::ElementsAreArray;
using testing::EndsWith;
using testing::SizeIs;
using testing::StartsWith;

/// Position, pitch and length.
using Played = std::array<int64_t, 3>;

// Format 1 with two tracks and 0xC0 = 192 ticks per quarter note. The first track sets 0x07A120 =
// 500,000 microseconds per quarter, which is 120 bpm; the second sets program 0, volume 100 and
// pan 64, then plays key 60. The bytes 81 40 are one number in groups of seven bits, 1 * 128 + 64
// = 192 ticks. As the export must match byte for byte, it has to repeat the status byte of each
// event and leave 4/4 time unwritten.
const std::string one_note_file =
    hex("4D546864 00000006 0001 0002 00C0"
        "4D54726B 0000000B 00FF510307A120 00FF2F00"
        "4D54726B 00000018 00C000 00B00764 00B00A40 00903C64 8140803C64 00FF2F00");

struct Midi : FilesTest {
    void import(const std::string& bytes) {
        ASSERT_TRUE(files->import_midi(put("in.mid", bytes)));
        expect_sound_song();
    }

    std::string exported() {
        EXPECT_TRUE(files->export_midi(path("out.mid")));
        return get("out.mid");
    }

    /// The events of one kind in the export, each as its time and its numbers.
    std::vector<std::vector<int64_t>> exported(const std::string& kind) {
        exported();
        std::vector<std::vector<int64_t>> found;
        for (CsvEvent& event : midicsv(engine.temp_dir() / "out.mid")) {
            if (event.kind == kind) {
                // A row becomes the time and then the numbers, without the track: a tempo of
                // 600,000 at tick 96 gives {96, 600000}, and a note gives time, channel, key and
                // velocity.
                event.numbers.insert(event.numbers.begin(), event.time);
                found.push_back(event.numbers);
            }
        }
        return found;
    }

    /// When each note of the first instrument starts, in microseconds, as the song plays it.
    static std::vector<int64_t> note_usecs() {
        std::vector<int64_t> result;
        for (const Note& note : notes()) {
            result.push_back(ticks_to_usec(editing_page_get(), note.song_pos));
        }
        return result;
    }

    static std::vector<std::pair<int64_t, float>> tempo_changes() {
        std::vector<std::pair<int64_t, float>> result;
        for (const TempoChange& change : find_page(editing_page_get())->tempo_changes) {
            result.emplace_back(change.song_pos, change.bpm);
        }
        return result;
    }

    static std::vector<Played> played(size_t instrument) {
        std::vector<Played> result;
        for (const Note& note : notes(instrument)) {
            result.push_back({note.song_pos, note.pitch, note.length});
        }
        return result;
    }
};

using Rows = std::vector<std::vector<int64_t>>;

TEST_F(Midi, ImportsAndExportsOneNoteByteForByte) {
    static int framed = 0;
    file_hooks.set_camera_to_ideal_state = [] { ++framed; };
    current_song_path_set("earlier.wh");
    import(one_note_file);

    EXPECT_THAT(engine.log.printed(), ElementsAre("format: 1 num_tracks: 2 ticks_per_quarter: 192"));
    EXPECT_THAT(played(0), ElementsAre(Played{0, 60, 192}));
    EXPECT_EQ(song.pages[0].length, 192);
    EXPECT_EQ(song.stage_groups[0].y_midi_note_begin, 60);
    EXPECT_EQ(song.stage_groups[0].y_midi_note_end, 60);
    EXPECT_EQ(song.current_song_path, "");
    EXPECT_FALSE(has_unsaved_changes());
    EXPECT_EQ(debug_edits_count(), 0);
    EXPECT_EQ(framed, 1);
    EXPECT_EQ(exported(), one_note_file);
}

TEST_F(Midi, MakesAnInstrumentForEachChannelAndProgram) {
    import(midi_file({
        "00 B0 07 50  00 07 10  00 0A 20  00 99 24 7F  00 C0 05  00 90 3C 40  00 C0 05",
        "00 91 40 40  10 C1 06  00 91 41 40",
        "00 C2 01  00 02  00 03  00 04  00 05  00 06",
    }));
    // One for drums, one for channel 0, two for channel 1 and six for channel 2, whose programs
    // make instruments even without notes. Naming program 5 twice makes no second one.
    ASSERT_THAT(song.instruments, SizeIs(10));
    const auto settings = [&](size_t index) {
        const Instrument& each = song.instruments[index];
        return std::vector<uint64_t>{each.midi_channel,
                                     each.soundfont_bank,
                                     each.soundfont_program,
                                     static_cast<uint64_t>(each.volume),
                                     static_cast<uint64_t>(each.pan),
                                     notes(index).size()};
    };
    // Drums come first because a note or a program makes an instrument and a controller does not.
    // Volume and pan stay at 127 and 64 where the file sets none.
    EXPECT_THAT(settings(0), ElementsAre(9, 128, 0, 127, 64, 1));
    // Of the two volumes at tick 0, 0x50 and 0x10, the first one stands.
    EXPECT_THAT(settings(1), ElementsAre(0, 0, 5, 0x50, 0x20, 1));
    EXPECT_THAT(settings(2), ElementsAre(1, 0, 0, 127, 64, 1));
    // A second program on a channel needs a channel of its own: program 6 of channel 1 lands on
    // channel 2, which pushes the programs of channel 2 further up, the last one to 8.
    EXPECT_THAT(settings(3), ElementsAre(2, 0, 6, 127, 64, 1));
    EXPECT_THAT(settings(9), ElementsAre(8, 0, 6, 127, 64, 0));
    EXPECT_THAT(engine.log.printed(), Contains("program was never set for channel:9"));
    EXPECT_EQ(song.ticks_per_beat, 96);
}

TEST_F(Midi, ANoteEndsWhereItsKeyIsStruckAgainOrReleasedAlsoAcrossAProgramChange) {
    import(midi_file({
        "00 C0 01  00 90 3C 40  00 3E 40  10 3C 40  10 C0 02  00 90 3C 40  10 80 3E 00  00 3C 00  10 3C 00  "
        "00 90 40 40",
        "08 80 40 00",
    }));
    // Key 62 sounds from 0 to its release at 0x30, past the program change at 0x20. Key 60 is
    // struck at 0, 0x10 and 0x20, and each later strike ends the note before; the last one belongs
    // to the new program and ends at 0x30, so the release at 0x40 finds nothing.
    EXPECT_THAT(played(0), ElementsAre(Played{0, 62, 0x30}, Played{0, 60, 0x10}, Played{0x10, 60, 0x10}));
    EXPECT_THAT(played(1), ElementsAre(Played{0x20, 60, 0x10}, Played{0x40, 64, 0}));

    // The tracks play together, and two strikes at one tick end together.
    import(midi_file({"00 90 3C 40  60 80 3C 00", "30 90 3C 50  00 3C 60  60 80 3C 00"}));
    // The strikes at 0x30 cut the first note, and the release of the first track at 0x60 ends both
    // of them; the one at 0x90 finds nothing left.
    EXPECT_THAT(played(0), ElementsAre(Played{0, 60, 0x30}, Played{0x30, 60, 0x30}, Played{0x30, 60, 0x30}));
}

// At tick 0x60 of the first case the strike ends the old note, and the release that follows is
// counted as the old note's, so the new note lasts until 0xC0. Taken as the new note's release, it
// would leave a length of 0 there.
TEST_F(Midi, AReleaseAtTheTickOfANewStrikeEndsTheNoteThatTheStrikeCut) {
    const std::pair<std::vector<std::string>, std::vector<Played>> cases[] = {
        // One track strikes again, and another releases the older note at that tick, after the strike.
        {{"00 90 3C 40  60 3C 40  60 80 3C 00", "60 80 3C 00"}, {{0, 60, 0x60}, {0x60, 60, 0x60}}},
        // Two strikes cut at one tick: two releases there are theirs, and a third one later ends the new one.
        {{"00 90 3C 40  00 3C 40  60 3C 40  00 80 3C 00  00 3C 00  60 3C 00"},
         {{0, 60, 0x60}, {0, 60, 0x60}, {0x60, 60, 0x60}}},
        // A release before the strike at that tick is the older note's; a strike and a release with nothing
        // older sounding make a note of no length.
        {{"00 90 3C 40  60 80 3C 00  00 90 3C 40  60 80 3C 00", "30 91 3E 40  00 81 3E 00"},
         {{0, 60, 0x60}, {0x60, 60, 0x60}}},
    };
    for (const auto& [tracks, expected] : cases) {
        import(midi_file(tracks));
        EXPECT_THAT(played(0), ElementsAreArray(expected));
    }
    EXPECT_THAT(played(1), ElementsAre(Played{0x30, 62, 0}));
}

TEST_F(Midi, ANoteOfNoLengthIsWrittenSoThatItEndsNoOtherNote) {
    // Each note goes before those at its position: of 60 the longer note comes first, of 62 the shorter.
    add_note(0, 60, 96);
    add_note(96, 60, 0);
    add_note(96, 60, 96);
    add_note(96, 62, 48);
    add_note(96, 62, 0);
    // At tick 96 key 60 ends one note, holds one of no length and starts another, so the order of
    // these events decides what a reader pairs. The notes are compared without order, since those
    // at one position may change places on the way.
    const std::string file = exported();
    const std::vector<Played> song = played(0);
    import(file);
    EXPECT_THAT(played(0), testing::UnorderedElementsAreArray(song));
}

TEST_F(Midi, ImportsThePedalAndTheWheelInTheirOrderAndTheLastTempoAtATick) {
    import(midi_file({"00 FF5103 0F4240  00 FF5103 061A80  00 FF5103 000000",
                      "00 E0 00 C0  10 7F 7F  10 B0 40 00  00 40 7F  00 01 33"}));
    // Of the tempos at tick 0 the last one that can be played stands: 0x061A80 = 400,000
    // microseconds, or 60,000,000 / 400,000 = 150 bpm. The zero after it is skipped.
    EXPECT_EQ(song.global_bpm, 150.0f);
    EXPECT_THAT(song.pages[0].tempo_changes, IsEmpty());
    EXPECT_EQ(song.pages[0].length, 0x20);
    EXPECT_EQ(song.stage_groups[0].y_midi_note_begin, 30);
    // The data byte C0 keeps its lower seven bits, 0x40, which is the centre, 64 << 7 = 8192. The
    // 7F 7F that follows has no status byte and takes E0 from the event before.
    EXPECT_EQ(exported("Pitch_bend_c"), (Rows{{0, 0, 64 << 7}, {0x10, 0, 127 << 7}}));
    // Volume and pan are written although the file set neither. The pedal goes up and then down at
    // one tick, and swapping the two would leave it up; controller 1 is dropped.
    EXPECT_EQ(exported("Control_c"),
              (Rows{{0, 0, 7, 127}, {0, 0, 10, 64}, {0x20, 0, 64, 0}, {0x20, 0, 64, 127}}));
}

using Tempos = std::vector<std::pair<int64_t, float>>;

TEST_F(Midi, EachLaterTempoBecomesAChangeOnThePage) {
    // 100 bpm, 50 from the second beat and again at the third, 100 from the fourth.
    import(midi_file({"00 FF5103 0927C0  60 FF5103 124F80  60 FF5103 124F80  60 FF5103 0927C0",
                      "00 90 3C 40  60 3D 40  60 3E 40  60 3F 40  60 40 40"}));
    EXPECT_EQ(song.global_bpm, 100.0f);
    EXPECT_EQ(tempo_changes(), (Tempos{{96, 50.0f}, {288, 100.0f}}));
    // A beat is 96 ticks: 0.6 seconds for the first, 1.2 for each of the next two and 0.6 for the
    // last, which adds up to 3.6.
    EXPECT_THAT(note_usecs(), ElementsAre(0, 600'000, 1'800'000, 3'000'000, 3'600'000));
    EXPECT_EQ(exported("Tempo"), (Rows{{0, 600'000}, {96, 1'200'000}, {288, 600'000}}));
}

TEST_F(Midi, ATempoThatCanNotBePlayedIsDroppedWithOneLine) {
    const std::string notes = "00 90 3C 40  81 40 3D 40";
    // 100 and 60 bpm in turn, ending on 60. A repeated tempo replaces nothing.
    std::string at_one_tick = "60 FF5103 0927C0  00 FF5103 0927C0";
    // This makes 3001 tempos at one tick; the last has i = 2998, which is even, so 60 bpm stands.
    // The count of replaced ones is 2999, as the second 100 bpm event repeats the first.
    for (int i = 0; i < 2999; ++i) {
        at_one_tick += i % 2 == 0 ? " 00 FF5103 0F4240" : " 00 FF5103 0927C0";
    }
    // Before its first tempo, a file plays at 120 bpm.
    const std::tuple<std::string, float, Tempos, int64_t, std::vector<std::string>> cases[] = {
        {"00 FF5103 000000  60 FF5103 000000",
         120.0f,
         {},
         1'000'000,
         {"skipping 2 tempo events of 0 microseconds per quarter note"}},
        {"60 FF5103 0927C0", 120.0f, {{96, 100.0f}}, 1'100'000, {}},
        {at_one_tick,
         120.0f,
         {{96, 60.0f}},
         1'500'000,
         {"skipping 2999 tempo events that a later one at the same time replaces"}},
    };
    for (const auto& [tempo_track, global, changes, second_note_usec, lines] : cases) {
        SCOPED_TRACE(second_note_usec);
        engine.log.clear();
        import(midi_file({tempo_track, notes}));
        EXPECT_EQ(song.global_bpm, global);
        EXPECT_EQ(tempo_changes(), changes);
        // The second note is at 81 40 = 192 ticks, two beats. At 120 bpm they take 1,000,000
        // microseconds; with 100 bpm from the second beat, 500,000 + 600,000; with 60 bpm from
        // there, 500,000 + 1,000,000.
        EXPECT_THAT(note_usecs(), ElementsAre(0, second_note_usec));
        std::vector<std::string> tempo_lines;
        for (const std::string& line : engine.log.printed()) {
            if (line.find("tempo") != std::string::npos) {
                tempo_lines.push_back(line);
            }
        }
        EXPECT_EQ(tempo_lines, lines);
    }
}

TEST_F(Midi, TheTempoTrackFollowsTheArrangement) {
    const EntityId first = editing_page_get();
    Page_length_set(first, 1536);
    Page_tempo_changes_create_construct(first, 384, 60.0f);
    Page_time_signature_changes_create_construct(first, 200, 3, 4); // from the next bar line
    Song::append_page(768);                                         // at the song's tempo and metre
    const EntityId third = Song::append_page(768);
    Page_tempo_changes_create_construct(third, 0, 60.0f);
    Page_time_signature_changes_create_construct(third, -100, 6, 8);       // from the page's start
    Page_time_signature_changes_create_construct(third, 1000, 2, 4);       // only in its outro
    Page_tempo_changes_create_construct(Song::append_page(768), 0, 60.0f); // as the page before
    // The pages start at ticks 0, 1536, 2304 and 3072. The second has no tempo of its own and
    // returns to the song's 500,000 at its start. The fourth begins at the tempo that the third
    // ended with, so no event is written there.
    EXPECT_EQ(exported("Tempo"), (Rows{{0, 500'000}, {384, 1'000'000}, {1536, 500'000}, {2304, 1'000'000}}));
    // Each row holds the time, the numerator, the denominator as a power of two, the clocks per
    // click and the 32nd notes per quarter. The change at 200 waits for the bar line at 4 * 192 =
    // 768. The 2/4 at 1000 lies past the third page's 768 ticks and drops out, and 4/4 returns at
    // 3072.
    EXPECT_EQ(exported("Time_signature"),
              (Rows{{768, 3, 2, 24, 8}, {1536, 4, 2, 24, 8}, {2304, 6, 3, 24, 8}, {3072, 4, 2, 24, 8}}));
}

TEST_F(Midi, TheTempoTrackHoldsWhatTheFormatCan) {
    const EntityId page = editing_page_get();
    // In place, as the setter refuses a denominator of 0.
    model_state().global_time_signature_denom = 0;
    global_time_signature_num_set(3);
    // A change goes before those at its position, so the first one made is heard.
    Page_tempo_changes_create_construct(page, 384, 60.0f);
    for (int i = 1; i <= 3000; ++i) {
        Page_tempo_changes_create_construct(page, 384, static_cast<float>(i % 200) + 1);
    }
    Page_tempo_changes_create_construct(page, 768, 0.0f); // played at the default tempo
    Page_time_signature_changes_create_construct(page, 576, 300, 6);
    // One event stands for the 3001 changes at 384. A change to 0 bpm is written as 500,000
    // microseconds, 120 bpm.
    EXPECT_EQ(exported("Tempo"), (Rows{{0, 500'000}, {384, 1'000'000}, {768, 500'000}}));
    // The numerator has one byte, so 300 becomes 255, and a denominator that is no power of two
    // becomes 4.
    EXPECT_THAT(take_errors(),
                ElementsAre("A MIDI file has no time signature 3/0; it is written as 3/4",
                            "A MIDI file has no time signature 300/6; it is written as 255/4"));
    EXPECT_EQ(exported("Time_signature"), (Rows{{0, 3, 2, 24, 8}, {576, 255, 2, 24, 8}}));
    take_errors();
}

TEST_F(Midi, DrumsAreWrittenOnTheDrumChannel) {
    Instrument_soundfont_bank_set(instruments_at(0), percussion_bank);
    Instrument_midi_channel_set(add_instrument(false), percussion_channel);
    // The bank decides, and not the channel: the first instrument moves from channel 0 to 9, and
    // the one without the bank leaves 9 for 0.
    EXPECT_EQ(exported("Program_c"), (Rows{{0, 9, 0}, {0, 0, 0}}));

    // Claims the other fifteen channels, so that the melodic instrument set to 9 finds none free
    // and has to share channel 0.
    for (const uint64_t channel : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
        Instrument_midi_channel_set(add_instrument(false), channel);
    }
    const Rows programs = exported("Program_c");
    ASSERT_THAT(programs, SizeIs(17));
    EXPECT_EQ(Rows(programs.begin(), programs.begin() + 3), (Rows{{0, 9, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_THAT(take_errors(),
                ElementsAre("A MIDI file keeps channel 9 for drums, and no other is free; its instrument is "
                            "written on channel 0"));
}

TEST_F(Midi, TheWheelComesBackAsItCameIn) {
    import(midi_file({"00 E0 00 40  10 00 00  10 7F 7F  10 12 34  10 7F 3F  10 01 40"}));
    // The export writes the upper seven bits of the wheel and clears the lower ones: 12 34 reads
    // as 0x34 * 128 + 0x12 = 0x1A12 and comes out as 0x1A00.
    EXPECT_EQ(exported("Pitch_bend_c"), (Rows{{0x00, 0, 0x2000},
                                              {0x10, 0, 0},
                                              {0x20, 0, 0x3F80},
                                              {0x30, 0, 0x1A00},
                                              {0x40, 0, 0x1F80},
                                              {0x50, 0, 0x2000}}));
}

TEST_F(Midi, KeepsWhatComesBeforeDamage) {
    const std::string note = "00 C0 00  00 90 3C 40 ";
    const std::tuple<std::string, size_t, const char*> cases[] = {
        {midi_file({note + "05 FF0100  00 3D 40  00 90 3E 40", note}), 2, "(at time:5) unexpected status: 0"},
        {midi_file({note + "00 F2 00 00", note}), 1, "can't handle system event: 242"},
        {midi_file({note + "00 F002 01F7  00 FF5802 0402 " + note}), 2,
         "(at time:0) skipping meta event: 88"},
        {midi_file({"00 FF5804 06031808 " + note}) + "junk", 1,
         "(at time:0) time signature: num: 6 denom: 3 midi_clocks_in_tick: 24 notated 32nd notes: 8"},
        {midi_file({note + "00 3D 40"}).substr(0, 31), 1, "format: 1 num_tracks: 1 ticks_per_quarter: 96"},
    };
    // In the first case 3D follows a meta event, which ends running status, and is passed over
    // alone. The bytes after it are then read shifted, as delta times and more stray bytes, so key
    // 62 makes no note and the two notes are the 60 of each track. The kind 242 ends the reading,
    // so the second track is not reached there. In the last case 31 bytes stop after 3D, before
    // its velocity.
    for (const auto& [bytes, note_count, message] : cases) {
        engine.log.clear();
        import(bytes);
        EXPECT_THAT(notes(), SizeIs(note_count)) << message;
        EXPECT_THAT(engine.log.printed(), Contains(message));
    }
}

TEST_F(Midi, ReadsOnAfterAnEscapeOrAStrayDataByte) {
    import(midi_file(
        {"00 90 3C 40  10 F7 02 F3 01  10 80 3C 00  00 90 3E 40  10 80 3E 00", "00 91 40 40  20 81 40 00"}));
    // The escape at 0x10 is passed over with its two bytes and its time still counts, so key 60 is
    // released at 0x20.
    EXPECT_THAT(played(0), ElementsAre(Played{0, 60, 0x20}, Played{0x20, 62, 0x10}));
    EXPECT_THAT(played(1), ElementsAre(Played{0, 64, 0x20}));

    // A data byte after a meta event stands for no event, and on no channel.
    engine.log.clear();
    import(midi_file({"00 FF0100  00 3D  00 93 3C 40  10 83 3C 00"}));
    ASSERT_THAT(song.instruments, SizeIs(1));
    EXPECT_THAT(played(0), ElementsAre(Played{0, 60, 0x10}));
    EXPECT_THAT(engine.log.printed(), Contains("(at time:0) unexpected status: 0"));
}

TEST_F(Midi, ADamagedFileSaysWhatWasRead) {
    const std::vector<std::string> tracks = {"00 90 3C 40  10 80 3C 00", "00 90 3E 40  10 80 3E 00",
                                             "00 90 40 40  10 80 40 00", "00 90 41 40  10 80 41 00"};
    const std::string whole = midi_file(tracks);
    std::string giant = whole;
    giant.replace(18, 4, big_endian_u32(1 << 30)); // the length of the first track
    std::string dropped = whole;
    dropped.replace(10, 2, hex("0006"));
    const std::tuple<std::string, size_t, std::string> cases[] = {
        {whole.substr(0, whole.size() - 26), 3, "the file ends inside track 3 of 4: 2 tracks read"},
        {giant, 4, "the length of track 1 of 4 reaches past the end of the file: 4 tracks read"},
        {dropped, 4, "the file holds only 4 of its 6 tracks"},
        {midi_file({"00 90 3C 40  10 80 3C 00  00 F2 00 00"}), 1,
         "track 1 of 1 holds an event of the unknown kind 242: 0 tracks read"},
    };
    // A track takes 8 + 12 = 20 bytes here, so cutting 26 removes the fourth and the last 6 bytes
    // of the third. The strike of the third is still there and makes a note, but the track does
    // not count as read.
    for (const auto& [bytes, note_count, line] : cases) {
        engine.log.clear();
        import(bytes);
        EXPECT_THAT(notes(), SizeIs(note_count)) << line;
        EXPECT_THAT(engine.log.printed(), Contains(AllOf(StartsWith("Imported what could be read of "),
                                                         EndsWith("in.mid: " + line))));
    }
    engine.log.clear();
    import(whole);
    EXPECT_THAT(engine.log.printed(), Not(Contains(HasSubstr("could be read"))));
}

TEST_F(Midi, PassesOverChunksOfOtherKinds) {
    const std::string one_track = midi_file({"00 C0 00  00 90 3C 40"});
    const std::string header = one_track.substr(0, 14);
    const std::string track = one_track.substr(14);
    const std::string other = "XFIH" + hex("00000003 010203");
    const std::string longer_header = "MThd" + hex("00000008 0001 0001 0060 ABCD");
    const std::tuple<std::string, size_t, const char*> cases[] = {
        {header + track + other + track, 2, "skipping chunk of kind XFIH and 3 bytes"},
        {header + other + track, 1, "skipping chunk of kind XFIH and 3 bytes"},
        {header + track + "XFIH" + hex("00000000"), 1, "skipping chunk of kind XFIH and 0 bytes"},
        {longer_header + track + track, 2, "format: 1 num_tracks: 1 ticks_per_quarter: 96"},
    };
    // The header announces one track, and a second is read all the same; a chunk of another kind
    // is passed by its length.
    for (const auto& [bytes, note_count, message] : cases) {
        engine.log.clear();
        import(bytes);
        EXPECT_THAT(notes(), SizeIs(note_count)) << message;
        EXPECT_THAT(engine.log.printed(), Contains(message));
    }
    EXPECT_FALSE(files->import_midi(put("in.mid", header + other)));
    EXPECT_THAT(take_errors(), ElementsAre(HasSubstr("no track")));
}

TEST_F(Midi, WhatIsNoMidiFileLeavesTheOpenSongAlone) {
    add_note(0);
    const std::string before = open_song();
    // Replaces the two bytes at offset 12, the ticks per quarter, in a copy. A set top bit, as in
    // E7 28, means SMPTE frames instead of ticks.
    const auto with_division = [](const char* digits) {
        return std::string(one_note_file).replace(12, 2, hex(digits));
    };
    const std::pair<std::string, const char*> cases[] = {
        {"", "not a Standard MIDI File"},        {"RIFF and so on", "not a Standard MIDI File"},
        {one_note_file.substr(0, 13), "header"}, {one_note_file.substr(0, 14), "no track"},
        {with_division("0000"), "0 ticks"},      {with_division("E728"), "SMPTE"},
    };
    for (const auto& [bytes, reason] : cases) {
        EXPECT_FALSE(files->import_midi(put("in.mid", bytes)));
        EXPECT_THAT(take_errors(), ElementsAre(AllOf(HasSubstr("in.mid"), HasSubstr(reason))));
        EXPECT_EQ(open_song(), before);
    }
}

TEST_F(Midi, ANoteEndsBeforeTheNextBeginsAtTheSameTick) {
    add_note(0, 60, 96);
    add_note(48, 62, 48);
    add_note(96, 60, 0x4000);
    // At tick 96 both releases come before the strike of key 60; after it, the release would end
    // the new note at once. The length 0x4000 = 16,384 takes three bytes, 81 80 00.
    EXPECT_THAT(exported(), testing::EndsWith(hex("00 903C64  30 903E64  30 803C64  00 803E64  00 903C64"
                                                  "818000 803C64  00 FF2F00")));
}

TEST_F(Midi, TheExportBeginsWithTheEarliestEventOfTheArrangement) {
    const EntityId lane = add_controller_lane(instruments_at(0), 64);
    add_note(0);
    const EntityId opening = Song::append_page(768);
    page_arrangement_move(1, 0);
    editing_page_set_wrapped(opening);
    add_note(-96);
    // The opening page's note lies 96 ticks before its start and becomes tick 0 of the file, so
    // the note of the page after it falls on 96 + 768 = 864.
    EXPECT_EQ(exported("Note_on_c"), (Rows{{0, 0, 60, 100}, {864, 0, 60, 100}}));

    ControlChangeGraphContents_changes_create_construct(lane, opening, -100, 127, 0);
    // The change at -100 is now the earliest event and shifts both notes by 4 more ticks.
    EXPECT_EQ(exported("Note_on_c"), (Rows{{4, 0, 60, 100}, {868, 0, 60, 100}}));
}

TEST_F(Midi, ChannelsThatTheFormatLacksMoveToFreeMelodicOnes) {
    for (const uint64_t channel : {1, 2, 3, 4, 5, 6, 7, 8, 40, 16, 40}) {
        Instrument_midi_channel_set(add_instrument(false), channel);
    }
    const Rows programs = exported("Program_c");
    ASSERT_THAT(programs, SizeIs(12));
    // Channels 0 to 8 are in use and 9 is kept for drums, so 40 moves to 10 and 16 to 11. The
    // second 40 follows the first to 10, and the move is reported once per channel.
    EXPECT_EQ(Rows(programs.begin() + 9, programs.end()), (Rows{{0, 10, 0}, {0, 11, 0}, {0, 10, 0}}));
    EXPECT_THAT(take_errors(), ElementsAre(HasSubstr("channel 40"), HasSubstr("channel 16")));
}

TEST_F(Midi, TheExportKeepsEveryNumberWithinTheFormat) {
    add_note(0, 60, -5);
    add_note(highest_int64, 62, highest_int64);
    global_bpm_set(0.5f);
    // At 0.5 bpm a quarter would take 120,000,000 microseconds, past the three bytes of a tempo
    // event.
    EXPECT_EQ(exported("Tempo"), (Rows{{0, 0xFFFFFF}}));
    // A negative length ends the note where it starts, and a position past the largest delta time,
    // four groups of seven bits, stops at 0x0FFFFFFF.
    EXPECT_EQ(exported("Note_off_c"), (Rows{{0, 0, 60, 100}, {0x0FFFFFFF, 0, 62, 100}}));

    files->new_song();
    ticks_per_beat_set(100'000);
    add_note(100'000);
    // The ticks per quarter have 15 bits, so 100,000 becomes 32,767, and positions are scaled
    // along: one beat stays one beat.
    EXPECT_EQ(exported("Header"), (Rows{{0, 1, 2, 0x7FFF}}));
    EXPECT_EQ(exported("Note_on_c"), (Rows{{0x7FFF, 0, 60, 100}}));
}

/// The strikes and releases of a file, the tracks played together: by time, and at one time track by track.
std::vector<CsvEvent> key_events(const fs::path& file) {
    std::vector<CsvEvent> events = midicsv(file);
    std::erase_if(events, [](const CsvEvent& event) {
        return event.kind != "Note_on_c" && event.kind != "Note_off_c";
    });
    // midicsv lists track after track; the stable sort keeps that order within a tick, which
    // decides whether a release comes before or after a strike there.
    std::ranges::stable_sort(events, {}, &CsvEvent::time);
    return events;
}

bool is_strike(const CsvEvent& event) {
    // A strike of velocity 0 is a release by the MIDI standard.
    return event.kind == "Note_on_c" && event.numbers[2] > 0;
}

/// The notes of a file as a synthesizer plays its tracks together: a key of a channel sounds from a strike to
/// its next strike or release there, and strikes at one tick sound as one. A release at the tick where a
/// strike cut older notes short is one of theirs while they are owed one. A key that is never released ends
/// where it was struck, as an import makes it.
struct KeyTimes {
    explicit KeyTimes(const fs::path& file) {
        // All starts held for a key are of one tick, since a strike at another tick empties the
        // list first.
        std::map<std::pair<int64_t, int64_t>, std::vector<int64_t>> struck;
        std::map<std::pair<int64_t, int64_t>, std::pair<int64_t, size_t>> cut; // time, releases owed
        for (const CsvEvent& event : key_events(file)) {
            const auto& [track, time, kind, numbers] = event;
            const auto [channel, key, velocity] = std::array{numbers[0], numbers[1], numbers[2]};
            std::vector<int64_t>& starts = struck[{channel, key}];
            auto& [cut_time, owed] = cut[{channel, key}];
            const bool strike = is_strike(event);
            // With two strikes at 0 and one at 96, two releases are owed at 96. Both are swallowed
            // here, and the next release ends the new note. A debt from an earlier tick no longer
            // applies, as the time differs.
            if (!strike && owed > 0 && cut_time == time) {
                --owed;
                continue;
            }
            if (!strike || (!starts.empty() && starts.front() != time)) {
                if (strike) {
                    cut_time = time;
                    owed = starts.size();
                }
                for (const int64_t start : std::exchange(starts, {})) {
                    sounding.insert({key, start, time});
                }
            }
            if (strike) {
                starts.push_back(time);
                downs.insert({key, time, velocity});
            }
        }
        for (const auto& [channel_and_key, starts] : struck) {
            for (const int64_t start : starts) {
                sounding.insert({channel_and_key.second, start, start});
            }
        }
    }

    // Without the channel, because an import and export may move an instrument to another one.
    std::multiset<std::array<int64_t, 3>> downs;    ///< key, time and velocity
    std::multiset<std::array<int64_t, 3>> sounding; ///< key, start and end
};

using KeyAndTime = std::array<int64_t, 2>;

/// The notes of no length, as key and time, that pairing each release with the oldest strike that sounds on
/// its channel and key gives. A strike that is never released counts among them.
std::multiset<KeyAndTime> instant_notes_pairing_oldest(const fs::path& file) {
    std::map<std::pair<int64_t, int64_t>, std::deque<int64_t>> struck;
    std::multiset<KeyAndTime> instant;
    for (const CsvEvent& event : key_events(file)) {
        const int64_t key = event.numbers[1];
        // Unlike in KeyTimes, a strike cuts nothing here: strikes at 0 and 96, then two releases
        // at 96, give one note from 0 to 96 and one of no length at 96.
        std::deque<int64_t>& starts = struck[{event.numbers[0], key}];
        if (is_strike(event)) {
            starts.push_back(event.time);
        } else if (!starts.empty()) {
            if (starts.front() == event.time) {
                instant.insert({key, event.time});
            }
            starts.pop_front();
        }
    }
    for (const auto& [channel_and_key, starts] : struck) {
        for (const int64_t start : starts) {
            instant.insert({channel_and_key.second, start});
        }
    }
    return instant;
}

std::multiset<KeyAndTime> imported_instant_notes() {
    std::multiset<KeyAndTime> instant;
    for (const InstrumentContents& row : model_state().instrument_contents) {
        for (const Note& note : row.notes) {
            if (note.length == 0) {
                instant.insert({note.pitch, note.song_pos});
            }
        }
    }
    return instant;
}

const fs::path real_files = "/usr/share/games/openttd/baseset/openmsx";

/// Each file with changes of tempo plays its notes at the same seconds after an import and an export. Run
/// with --gtest_output=xml to see the largest difference of each file.
TEST_F(Midi, RealFilesKeepTheTimeOfEachNote) {
    std::set<std::string> changing_tempo;
    for (const auto& entry : fs::directory_iterator(real_files)) {
        if (entry.path().extension() != ".mid") {
            continue;
        }
        const NoteStarts source(entry.path());
        if (source.distinct_tempos.size() < 2) {
            continue;
        }
        SCOPED_TRACE(entry.path());
        changing_tempo.insert(entry.path().filename());
        import(bytes_of(entry.path()));
        exported();
        take_errors();
        const double difference = source.largest_difference(NoteStarts(engine.temp_dir() / "out.mid"));
        EXPECT_LT(difference, 1e-3);
        RecordProperty(entry.path().filename(), testing::PrintToString(difference));
    }
    // Guards the loop: were no file found to change its tempo, nothing above would have been
    // compared.
    EXPECT_TRUE(changing_tempo.contains("be_sharp_bw_redfarn.mid"));
    EXPECT_TRUE(changing_tempo.contains("chuggachugga.mid"));
}

TEST_F(Midi, RealFilesImportWithTheirTempos) {
    const std::pair<const char*, float> cases[] = {{"be_sharp_bw_redfarn.mid", 109.0f},
                                                   {"chuggachugga.mid", 180.0f}};
    for (const auto& [name, first_bpm] : cases) {
        SCOPED_TRACE(name);
        const NoteStarts source(real_files / name);
        import(bytes_of(real_files / name));
        EXPECT_NEAR(song.global_bpm, first_bpm, 0.5f);
        std::vector<std::pair<int64_t, double>> imported;
        for (size_t instrument = 0; instrument < song.instruments.size(); ++instrument) {
            for (const Note& note : notes(instrument)) {
                imported.emplace_back(
                    note.pitch, static_cast<double>(ticks_to_usec(editing_page_get(), note.song_pos)) / 1e6);
            }
        }
        std::ranges::sort(imported);
        ASSERT_EQ(imported.size(), source.by_key.size());
        for (size_t i = 0; i < imported.size(); ++i) {
            EXPECT_EQ(imported[i].first, source.by_key[i].first);
            EXPECT_NEAR(imported[i].second, source.by_key[i].second, 1e-3);
        }
    }
}

TEST_F(Midi, RealDrumsStayOnTheDrumChannel) {
    import(bytes_of(real_files / "keep_on_rolling.mid"));
    const Rows notes = exported("Note_on_c");
    EXPECT_EQ(std::ranges::count_if(notes, [](const std::vector<int64_t>& note) { return note[1] == 9; }),
              1268);
}

TEST_F(Midi, RealFilesKeepTheirNotesThroughImportAndExport) {
    int file_count = 0;
    for (const auto& entry : fs::directory_iterator(real_files)) {
        if (entry.path().extension() != ".mid") {
            continue;
        }
        SCOPED_TRACE(entry.path());
        ++file_count;
        import(bytes_of(entry.path()));
        exported();
        EXPECT_THAT(take_errors(), testing::Each(HasSubstr("has no channel")));

        const KeyTimes source(entry.path());
        const KeyTimes copy(engine.temp_dir() / "out.mid");
        EXPECT_FALSE(source.downs.empty());
        EXPECT_TRUE(copy.downs == source.downs);
        EXPECT_TRUE(copy.sounding == source.sounding);

        // Notes of no length only where the file gives them, in the song and in its export.
        const std::multiset<KeyAndTime> allowed = instant_notes_pairing_oldest(entry.path());
        // Both sides are multisets and so sorted, as includes requires, and duplicates count: two
        // instant notes at one key and time need two allowed ones.
        EXPECT_TRUE(std::ranges::includes(allowed, imported_instant_notes()));
        EXPECT_TRUE(
            std::ranges::includes(allowed, instant_notes_pairing_oldest(engine.temp_dir() / "out.mid")));
    }
    EXPECT_GT(file_count, 20);
}

/// When each note of the arrangement starts, in seconds, by key, as playback and the render play it: a page's
/// tick 0 falls on the end of the page before it.
KeyStarts arranged_note_starts() {
    KeyStarts starts;
    int64_t page_start = 0;
    for (const PageArrangeEntry& entry : model_state().page_arrangement) {
        const int64_t origin = ticks_to_usec(entry.page, 0);
        for (const InstrumentContents& row : model_state().instrument_contents) {
            if (row.page_id != entry.page) {
                continue;
            }
            for (const Note& note : row.notes) {
                // A note before tick 0 comes out earlier than page_start, within the page before
                // it.
                const int64_t usec = page_start + ticks_to_usec(entry.page, note.song_pos) - origin;
                starts.emplace_back(note.pitch, static_cast<double>(usec) / 1e6);
            }
        }
        page_start += ticks_to_usec(entry.page, Page_length_get(entry.page)) - origin;
    }
    std::ranges::sort(starts);
    return starts;
}

/// A split inside a bar after a change of tempo, and on a bar line; then the merge of the two pages.
TEST_F(Midi, RealFilesSoundAtTheirSecondsThroughASplitAndAMerge) {
    const std::pair<const char*, int64_t> cases[] = {{"chuggachugga.mid", 45800},
                                                     {"chuggachugga.mid", 46080},
                                                     {"be_sharp_bw_redfarn.mid", 63000},
                                                     {"midnight_snow_run.mid", 39000}};
    for (const auto& [name, split] : cases) {
        SCOPED_TRACE(testing::Message() << name << " at " << split);
        const NoteStarts source(real_files / name);
        import(bytes_of(real_files / name));
        EXPECT_LT(largest_start_difference(arranged_note_starts(), source.by_key), 1e-3);
        const std::vector<std::string> rows = tag_rows(editing_page_get());

        split_page(editing_page_get(), split);
        ASSERT_EQ(page_arrangement_count(), 2u);
        // A page starts at the song's tempo unless it has a change of its own, so the split must
        // give the second page the tempo that holds there.
        EXPECT_LT(largest_start_difference(arranged_note_starts(), source.by_key), 1e-3);

        join_with_previous_page(page_arrangement_at(1));
        ASSERT_EQ(page_arrangement_count(), 1u);
        EXPECT_LT(largest_start_difference(arranged_note_starts(), source.by_key), 1e-3);
        // The merge must also bring back the rows as they were before the split; the merged page
        // is the last in the list of pages.
        EXPECT_EQ(tag_rows(model_state().pages.back().id), rows);
    }
}

TEST_F(Midi, RealFilesKeepANoteStruckAgainAndANoteReleasedAtAStrike) {
    // The numbers meet: 35328 + 4608 = 39936 and 4778 + 86 = 4864, so the second note starts at
    // the tick where the first ends.
    const std::pair<const char*, std::vector<SongSpan>> cases[] = {
        {"chuggachugga.mid", {{35328, 4608}, {39936, 3024}}},
        {"slow_neasy_redfarn.mid", {{4778, 86}, {4864, 170}}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        import(bytes_of(real_files / name));
        bool found = false;
        for (const InstrumentContents& row : model_state().instrument_contents) {
            std::map<int64_t, std::vector<SongSpan>> by_pitch;
            for (const Note& note : row.notes) {
                by_pitch[note.pitch].push_back({note.song_pos, note.length});
            }
            for (const auto& [pitch, spans] : by_pitch) {
                found = found || std::ranges::search(spans, expected).begin() != spans.end();
            }
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
} // namespace wh::test
