/*
 * Checks the extension's outward shape: which classes and singletons the engine knows, how the
 * singletons are linked, that unloading removes them, and what the methods, signals, constants and
 * commands are called. Names and counts come from the engine's own class descriptions, read
 * through members() of the fixture. None of the tests sets up a song. The first one unloads the
 * extension halfway through and may not call it after that.
 */
#include "loaded_extension.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/synth.hpp"

#include <map>

namespace wh::test {
namespace {

using Entry = LoadedExtension;

TEST_F(Entry, MakesAndLinksTheSingletonsAndTakesThemAwayAgain) {
    godot::Engine& engine = *godot::Engine::get_singleton();
    // The order matters only within the test: instances is filled in the same order, so index i
    // means the same singleton in both.
    const char* const names[] = {"Synth", "FileIO", "MIDIOutPlayer", "MIDIOutServer", "GData", "GController"};
    std::vector<uint64_t> instances;
    for (const char* name : names) {
        // ASSERT, because singleton() dereferences what it finds and the next line would use a
        // null pointer.
        ASSERT_TRUE(engine.has_singleton(name)) << name;
        EXPECT_EQ(text(singleton(name).get_class()), name);
        // Ids are kept in place of pointers, since an id can still be looked up once its object is
        // gone.
        instances.push_back(singleton(name).get_instance_id());
    }
    // These are registered as classes that can be made, but no instance of them is offered as a
    // singleton.
    for (const char* name : {"MIDIFileIO", "MyGui"}) {
        EXPECT_TRUE(godot::ClassDB::class_exists(name)) << name;
        EXPECT_FALSE(engine.has_singleton(name)) << name;
    }
    // Loading must also connect the singletons with each other, not just create them: the player
    // points at the server, and the server at the synth.
    EXPECT_EQ(midi_out_player->server, &singleton("MIDIOutServer"));
    EXPECT_EQ(midi_out_server->synth, &singleton("Synth"));

    // Unloads the extension. From here on only the engine may be asked.
    extension.reset();
    for (size_t i = 0; i < instances.size(); ++i) {
        EXPECT_FALSE(engine.has_singleton(names[i])) << names[i];
        // A singleton that was unregistered but not freed would pass the check above and fail this
        // one.
        EXPECT_EQ(godot::ObjectDB::get_instance(instances[i]), nullptr) << names[i];
    }
    EXPECT_THAT(log.errors(), IsEmpty());
}

using Interface = LoadedExtension;

// Scripts depend on the interface, so these counts change only on purpose.
TEST_F(Interface, HasEveryAccessorOfEveryOwnerAndOperation) {
    // The first 12 methods in the order of the listing follow no common naming pattern for the
    // tables and are skipped by position. A method added among them moves this number and the
    // total below.
    constexpr size_t hand_written = 12;
    const std::vector<std::string> methods = members("GData", "method");
    // Stops here on a wrong total, since the two tables could not match either.
    ASSERT_EQ(methods.size(), 673);
    EXPECT_EQ(members("GData", "signal").size(), 139);
    EXPECT_EQ(members("GData", "constant").size(), 45);

    // Each name counts for the longest of these that it ends in.
    const std::map<std::string, int> operations = {{"get", 97},
                                                   {"set", 81},
                                                   {"set_needs_commit", 19},
                                                   {"set_unwrapped", 15},
                                                   {"set_wrapped", 15},
                                                   {"set_unwrapped_needs_commit", 4},
                                                   {"set_wrapped_needs_commit", 4},
                                                   {"record", 23},
                                                   {"create", 20},
                                                   {"create_at", 14},
                                                   {"create_construct", 19},
                                                   {"destroy", 20},
                                                   {"destroy_all", 20},
                                                   {"append", 22},
                                                   {"insert", 22},
                                                   {"remove_all", 22},
                                                   {"at", 40},
                                                   {"count", 42},
                                                   {"contains", 42},
                                                   {"index_of", 42},
                                                   {"remove_at", 42},
                                                   {"move", 36}};
    // Sorts the same methods a second way. Each table adds up to 673 - 12 = 661, so a new accessor
    // has to be counted in both.
    const std::map<std::string, int> owners = {{"Note", 24},
                                               {"ControlChange", 10},
                                               {"ControlChangeGraph", 2},
                                               {"TempoChange", 8},
                                               {"TimeSignatureChange", 8},
                                               {"PitchGuideChange", 6},
                                               {"Instrument", 37},
                                               {"Page", 125},
                                               {"PageArrangeEntry", 3},
                                               {"InstrumentContents", 90},
                                               {"ControlChangeGraphContents", 45},
                                               {"Player", 32},
                                               {"StageGroup", 28},
                                               {"NotesOfInstrument", 13},
                                               {"ChangesOfGraph", 13},
                                               {"SelectionCopy", 55},
                                               {"Grid", 26},
                                               {"DelayUnit", 20},
                                               {"Synth", 6},
                                               {"PanZoom", 8},
                                               {"song", 102}};

    std::map<std::string, int> by_operation;
    std::map<std::string, int> by_owner;
    for (size_t i = hand_written; i < methods.size(); ++i) {
        const std::string name = name_of(methods[i]);
        std::string longest;
        for (const auto& [operation, count] : operations) {
            // "instrument_contents_create_at" ends in both "_at" and "_create_at" and counts for
            // create_at alone. The underscore in front keeps an operation from matching the tail
            // of a longer word.
            if (name.ends_with('_' + operation) && operation.size() > longest.size()) {
                longest = operation;
            }
        }
        // A name that fits no operation is counted under the empty string, a key the expected
        // table lacks, so it shows up as a difference.
        ++by_operation[longest];
        // A capital marks an owner, which ends at the first underscore: "Page_name_set" counts for
        // Page, "pages_create" for song.
        ++by_owner[std::isupper(name[0]) ? name.substr(0, name.find('_')) : "song"];
    }
    // The maps are compared whole, so an operation or owner that has vanished fails as well as one
    // with a wrong count.
    EXPECT_EQ(by_operation, operations);
    EXPECT_EQ(by_owner, owners);
}

TEST_F(Interface, NamesAndTypesItsArguments) {
    // Samples of the different forms of signature; further methods may exist beside them. Argument
    // names are compared along with the types.
    EXPECT_THAT(members("GData", "method"),
                testing::IsSupersetOf({
                    "debug_stored_edit_at(index: int) -> StringName",
                    "Page_name_set(id: int, new_value: StringName) -> void",
                    "PanZoom_window_size_get() -> Vector2",
                    "Grid_swing_amount_set_wrapped_needs_commit(new_value: float) -> void",
                    "StageGroup_instruments_insert(id: int, new_value: int, index: int) -> void",
                    "Page_selected_tempo_changes_contains(id: int, looking_for: int) -> bool",
                    "pages_create_construct(length: int, intro_length: int, outro_length: int, archived: "
                    "bool) -> int",
                    "page_arrangement_create_at(page: int, index: int) -> int",
                    "instrument_contents_create_at(instrument_id: int, page_id: int, index: int) -> void",
                    "instrument_contents_index_of(elm_instrument_id: int, elm_page_id: int) -> int",
                }));
    EXPECT_THAT(members("GData", "signal"),
                testing::IsSupersetOf({
                    "Note_pitch_CHANGED(id: int)",
                    "global_bpm_CHANGED()",
                    "InstrumentContents_notes_INSERTED(instrument_id: int, page_id: int, add: int)",
                    "instruments_REMOVED(remove: int)",
                    "StageGroup_instruments_MOVED(id: int, src_index: int, dst_index: int)",
                }));
    // The same number for which WH_Command_string returns "Player/Toggle Record" in the test
    // below.
    EXPECT_EQ(godot::ClassDB::class_get_integer_constant("GData", "Command_Player_ToggleRecord"), 26);
    EXPECT_EQ(godot::ClassDB::class_get_enum_constants("GData", "WH_MouseToolType").size(), 6);
}

TEST_F(Interface, NamesCommands) {
    EXPECT_EQ(text(controller("WH_Command_string", 0)), "None");
    EXPECT_EQ(text(controller("WH_Command_string", 26)), "Player/Toggle Record");
    // The numbers just past both ends of the commands give an empty text; 38 still has a name.
    EXPECT_EQ(text(controller("WH_Command_string", 39)), "");
    EXPECT_EQ(text(controller("WH_Command_string", -1)), "");
}

} // namespace
} // namespace wh::test
