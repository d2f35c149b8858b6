/*
 * Checks how text is parsed into keys and values, and how instruments from such a text are added
 * to the open song. The grammar tests go through `parse`, which has `describe` turn the result
 * into a short notation that can be compared as a string. The song tests go through `load`, which
 * puts the header before the text, writes the file and loads it.
 */
#include "files/song_text.hpp"
#include "files/text_grammar.hpp"
#include "fixture.hpp"

namespace wh::test {
namespace {

using testing::EndsWith;

// Declared ahead because the two overloads call each other.
std::string describe(const std::vector<TextPair>& pairs);

// Words stand in quotes, objects in parentheses and lists in angle brackets. A numbered object has
// its key in front: `#12{b=1}` gives 12(b:'1'), and `##p:1,q:2{b=1}` gives p1q2(b:'1').
std::string describe(const TextValue& value) {
    const auto key = [](const TextKey& key) { return std::string(key.name) + std::to_string(key.number); };
    switch (value.kind) {
    case TextValue::Kind::Word:
        return "'" + std::string(value.text) + "'";
    case TextValue::Kind::Object:
        return "(" + describe(value.pairs) + ")";
    case TextValue::Kind::NumberedObject:
        return key(value.first_key) + "(" + describe(value.pairs) + ")";
    case TextValue::Kind::DoublyKeyedObject:
        return key(value.first_key) + key(value.second_key) + "(" + describe(value.pairs) + ")";
    case TextValue::Kind::List:
        break;
    }
    std::string items;
    for (const TextValue& item : value.items) {
        items += describe(item);
    }
    return "<" + items + ">";
}

std::string describe(const std::vector<TextPair>& pairs) {
    std::string text;
    for (const TextPair& pair : pairs) {
        text += std::string(pair.key) + ":" + describe(pair.value);
    }
    return text;
}

std::string parse(std::string_view text) {
    // A block of the exact size, so that the address sanitizer sees a read past its end.
    const std::vector<char> bytes(text.begin(), text.end());
    size_t position = 0;
    // The description owns its text, so it can outlive `bytes`.
    return describe(song_text_parse_pairs({bytes.data(), bytes.size()}, position));
}

TEST(TextGrammar, ParsesEveryKindOfValueAndStopsAtTheFirstFault) {
    // What was read before a fault is kept: in `a=1 b =2 c=3` the blank before the equals sign
    // ends the parse, and only `a` remains. A fault within a list ends just the list, so `b=3` is
    // still read after `[1 #x 2]`. A key without its value is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"a=1\x85 2_b= x=]\xA0=y", "a:'1'2_b:'x=]':'y'"},
        {"a={b=[1 [2]] c={}}", "a:(b:<'1'<'2'>>c:())"},
        {"a=[1 ] b= ", "a:<'1'''>b:''"},
        {"a=#12{b=1} c=#{}", "a:12(b:'1')c:0()"},
        {"a=##p:1,q:2{b=1}", "a:p1q2(b:'1')"},
        {"a={b=x{y} c=1} d=2", "a:(b:'x{y}'c:'1')d:'2'"},
        {"a={b=123", "a:(b:'12')"},
        {"a=[", "a:<>"},
        {"a=[1 #x 2] b=3", "a:<'1'>b:'3'"},
        {"a=1 b =2 c=3", "a:'1'"},
        {"a", ""},
        {"a=", ""},
        {"a=#", ""},
        {"a=#1{", ""},
        {"a=##p:1,", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parse(text), expected) << text;
    }
}

TEST(TextGrammar, BoundsItsNesting) {
    // Deep enough to exhaust the stack if every bracket led to another nested call.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    // The outermost list does not count towards the depth, hence the one more. The brackets beyond
    // the limit are passed over in pairs, since `b=1` is still found after them.
    const size_t kept = max_text_depth + 1;
    EXPECT_EQ(parse("a=" + deep + " b=1"), "a:" + std::string(kept, '<') + std::string(kept, '>') + "b:'1'");
}

struct SongText : FilesTest {
    // An empty text gives a file that holds the header alone.
    void load(const std::string& text) { song_text_load(put("söng.txt", "WRENHARMONIUM" + text)); }
};

TEST_F(SongText, AddsUsableInstrumentsWithoutAnEdit) {
    load("id_gen=40 instruments=[#7{midi_channel=0 volume=100 pan=64 "
         "control_change_graphs=[#8{controller=64}] "
         "solo=false mute=true}]");
    // A new song has an instrument of its own, so the loaded one comes second.
    ASSERT_EQ(song.instruments.size(), 2u);
    const Instrument& added = song.instruments[1];
    EXPECT_EQ(added.id, 7u);
    EXPECT_EQ(added.volume, 100);
    EXPECT_EQ(added.pan, 64);
    EXPECT_FALSE(added.solo);
    EXPECT_TRUE(added.mute);
    EXPECT_EQ(ControlChangeGraph_controller_get(8), 64u);
    EXPECT_EQ(edit_context().id_gen, 42);
    // Loading is not an edit: it can't be undone and leaves the song without unsaved changes.
    EXPECT_EQ(debug_edits_count(), 0);
    EXPECT_FALSE(has_unsaved_changes());
    expect_sound_song();
}

TEST_F(SongText, KeysAndTrueMayBeCutShort) {
    // A key matches if it is the beginning of the full name, and the first match wins: `volumes`
    // is too long, `vol=2` is taken, and `volume=3` comes too late. Even the empty key before `=9`
    // passes for the id. `tru` counts as true, but `yes` does not. The items `word` and `{}` are
    // skipped, as they have no number.
    load("=9 instr=[word #7{volumes=1 vol=2 volume=3 solo=tru mute=yes control=[{} #8{c=-1}]} ]");
    ASSERT_EQ(song.instruments.size(), 2u);
    const Instrument& added = song.instruments[1];
    EXPECT_EQ(added.volume, 2);
    EXPECT_EQ(added.pan, 0);
    EXPECT_TRUE(added.solo);
    EXPECT_FALSE(added.mute);
    ASSERT_EQ(added.control_change_graphs.size(), 1u);
    EXPECT_EQ(added.control_change_graphs[0].controller, pitch_wheel_controller);
}

TEST_F(SongText, IdsStayUniqueAlsoAgainstTheUndoHistory) {
    // After the undo this id is held only by the history. If an instrument took it, the redo would
    // bring back a note with the same id.
    const EntityId undone = add_note(0);
    undo();
    load("id=0 instruments=[#1{} #" + std::to_string(undone) +
         "{} #{} #90{} #90{} #99999999999999999999999{}]");
    redo();
    add_note(0, 60, 48, 6);
    // The song's own instrument is at 0, and those from the file follow as 1 to 4 in their order.
    // The first #90 therefore keeps its id, and the second has to get another.
    EXPECT_EQ(instruments_at(4), 90u);
    expect_sound_song();
}

TEST_F(SongText, GroupsBelowMakeRoomWhenTheFirstGrows) {
    all_selectable_set_wrapped(true);
    add_instrument_to_group(add_stage_group(), true);
    // Counted after the setup, whose own steps may be edits.
    const int64_t edits = debug_edits_count();
    load("id=0 instruments=[#70{control_change_graphs=[#71{controller=1} #72{controller=64}]}]");
    EXPECT_EQ(debug_edits_count(), edits);
    const int64_t loaded = song.stage_groups[1].y_pos;
    layout_stage_groups_from(0);
    // Laying out again moves nothing, so the load has already made room for the instrument and its
    // two lanes.
    EXPECT_EQ(song.stage_groups[1].y_pos, loaded);
    expect_sound_song();
}

TEST_F(SongText, AnotherKindOfFileIsReportedAndChangesNothing) {
    const std::string before = open_song();
    song_text_load(path("missing"));
    song_text_load(put("short", "WRENH"));
    load("");
    // The blank before the equals sign is a fault, so no id is read and the instrument is not
    // added either.
    load("id =4 instruments=[#7{}]");
    EXPECT_THAT(take_errors(), ElementsAre(HasSubstr("missing: "),
                                           EndsWith("short: load error: loading contents (WRENHARMONIUM)"),
                                           EndsWith("söng.txt: load error: loading contents (no id-gen)"),
                                           EndsWith("söng.txt: load error: loading contents (no id-gen)")));
    EXPECT_EQ(open_song(), before);
}

} // namespace
} // namespace wh::test
