/*
 * Calls the GData and GController singletons by method name, as a script does, and checks return
 * values, signals, error lines and undo steps. Script adds a signal recorder to the loaded
 * extension: listen() connects hear() to the signals, hear() appends one line per signal to the
 * shared list, and take_heard() empties that list. RecklessScript parses the class descriptions
 * into a table of methods and calls them with random arguments from a fixed seed. The ids that the
 * tests expect follow the order of creation, so reordering the calls in a test changes its
 * expected lines.
 */
#include "loaded_extension.hpp"
#include "support/song.hpp"

#include <godot_cpp/variant/vector2.hpp>

#include <cmath>
#include <limits>
#include <random>

namespace wh::test {
namespace {

using namespace godot;

// Lives outside the fixture because hear() is a free function. It therefore outlasts a single
// test, and listen() has to clear it before recording starts.
std::vector<std::string> heard;

// Takes four values and then the signal's name, so that one handler fits signals with zero to four
// arguments. A signal x that carries 1 and 2 is logged as "x 1 2".
void hear(const Variant& a, const Variant& b, const Variant& c, const Variant& d, const String& signal) {
    std::string line = host::to_utf8(signal);
    for (const Variant& argument : {a, b, c, d}) {
        // NIL is the padding that listen() binds. An argument of 0 is not NIL and is still logged.
        if (argument.get_type() != Variant::NIL) {
            line += ' ' + std::to_string(argument.operator int64_t());
        }
    }
    heard.push_back(line);
}

/// The types of the arguments in a member's description.
std::vector<std::string> argument_types(const std::string& member) {
    std::vector<std::string> types;
    // Each argument is written "name: type", so the type runs from behind ": " to the next comma
    // or bracket. "page_arrangement_create_at(page: int, index: int) -> int" gives two entries;
    // the return type has no colon in front and is left out. Without arguments the first search
    // fails and the list stays empty.
    for (size_t at = member.find(": "); at != std::string::npos; at = member.find(": ", at)) {
        at += 2;
        types.push_back(member.substr(at, member.find_first_of(",)", at) - at));
    }
    return types;
}

class Script : public LoadedExtension {
protected:
    /// Logs every signal but that of the undo cursor in `heard`.
    static void listen() {
        for (const std::string& signal : members("GData", "signal")) {
            const String name = name_of(signal).c_str();
            // Bound values go behind those that the signal passes, and a later bind goes in front
            // of an earlier one. The name is bound first and so arrives last, as hear() needs it.
            Callable handler = callable_mp_static(hear).bind(name);
            // A signal with one argument gets three NILs and reaches hear() as value, NIL, NIL,
            // NIL, name. One with more than four arguments would need a wider hear().
            for (size_t given = argument_types(signal).size(); given < 4; ++given) {
                handler = handler.bind(Variant());
            }
            if (!name.begins_with("on_debug")) {
                singleton("GData").connect(name, handler);
            }
        }
        heard.clear();
    }

    // Leaves the list empty, so each expectation covers just the signals since the previous call.
    static std::vector<std::string> take_heard() { return std::exchange(heard, {}); }
};

TEST_F(Script, TextAndVectorsCrossInBothDirections) {
    data("init");
    const Variant page = data("pages_create");
    EXPECT_EQ(text(data("Page_name_get", page)), "");
    data("Page_name_set", page, String::utf8("Prélude ♯"));
    // Reading once directly and once through the script call tells which direction spoiled the
    // text. The accent and the sharp sign need more than one byte in UTF-8.
    EXPECT_EQ(Page_name_get(page), "Prélude ♯");
    EXPECT_EQ(text(data("Page_name_get", page)), "Prélude ♯");
    data("current_song_path_set", "");
    EXPECT_EQ(current_song_path_get(), "");

    data("PanZoom_window_size_set", Vector2(3, 4));
    EXPECT_EQ(PanZoom_window_size_get(), (Vec2{3, 4}));
    EXPECT_TRUE(data("PanZoom_window_size_get") == Variant(Vector2(3, 4)));
    EXPECT_THAT(log.errors(), IsEmpty());
}

// The engine's error report would add a line naming this library's source, which tells a scripter nothing.
TEST_F(Script, AMissIsOneLineOfTheErrorStreamThatNamesTheCall) {
    data("init");
    data("Note_pitch_get", 5);
    data("instruments_at", 3);
    // ElementsAre compares the whole list, so an additional line from the engine fails the test
    // just as a wrong text does.
    EXPECT_THAT(log.errors(), ElementsAre("ERROR: Note_pitch_get: cannot find Note (trying to get pitch)",
                                          "ERROR: instruments_at: index 3 is outside the list (trying to at "
                                          "instruments)"));
}

TEST_F(Script, HearsEachEditWithItsKeysAndThenAnyEdit) {
    data("init");
    // Connected after init, which keeps the signals of init itself out of the list.
    listen();
    data("instruments_create");
    data("pages_create");
    // The instrument gets id 1 and the page id 2. Making a page is heard only as any_edit, hence
    // two of these in a row.
    EXPECT_THAT(take_heard(), ElementsAre("instruments_INSERTED 1", "any_edit", "any_edit"));

    data("instrument_contents_create", 1, 2);
    // The first two arguments are the keys of the row, instrument 1 and page 2. The new note gets
    // id 3, which the signal reports behind both keys.
    data("InstrumentContents_notes_create", 1, 2);
    data("Note_song_pos_set", 3, 96);
    data("Player_loop_set", true);
    EXPECT_THAT(take_heard(),
                ElementsAre("any_edit", "InstrumentContents_notes_INSERTED 1 2 3", "any_edit",
                            "Note_song_pos_CHANGED 3", "any_edit", "Player_loop_CHANGED", "any_edit"));

    data("Page_selected_tempo_changes_append", 2, 7);
    data("Page_selected_tempo_changes_append", 2, 8);
    data("Page_selected_tempo_changes_move", 2, 0, 1);
    // Drops the lines of the appends and the move; what follows is about undo.
    take_heard();
    // The list went from 7, 8 to 8, 7. The first undo is heard as a move from 1 back to 0, the
    // second as the removal of 8, so 7 stays.
    data("undo");
    data("undo");
    data("save", "");
    EXPECT_THAT(take_heard(), ElementsAre("Page_selected_tempo_changes_MOVED 2 1 0", "any_edit",
                                          "Page_selected_tempo_changes_REMOVED 2 8", "any_edit", "on_save"));
    EXPECT_FALSE(has_unsaved_changes());
}

TEST_F(Script, HearsOfANewSongOnlyOnce) {
    listen();
    // Made while the handlers are connected: setting up a whole song has to be heard as one
    // refresh and not as one line for each part.
    const Song song;
    EXPECT_THAT(take_heard(), ElementsAre("on_state_refresh"));
}

TEST_F(Script, ComposedOperationsAreOneUndoStepEach) {
    Song song;
    // Without a selected note, clear_selection, delete_selection and cut would have nothing to
    // change and the EXPECT_NE below would fail.
    song.add_selected_note(0);
    const EntityId second = add_instrument(false);
    const EntityId lane = controller("Instrument_control_change_graphs_create", second, 11);
    EXPECT_EQ(ControlChangeGraph_controller_get(lane), 11);

    const std::string before = snapshot(SnapshotOf::Undoable);
    // The first comparison proves that the operation changed something, the second that a single
    // undo takes all of it back. Since the song then equals its state in "before", the next
    // operation can start from the same snapshot.
    const auto expect_one_step = [&](const char* method, auto... arguments) {
        controller(method, arguments...);
        EXPECT_NE(snapshot(SnapshotOf::Undoable), before) << method;
        data("undo");
        EXPECT_EQ(snapshot(SnapshotOf::Undoable), before) << method;
    };
    expect_one_step("Instrument_control_change_graphs_destroy", second, lane);
    expect_one_step("instruments_destroy", second);
    expect_one_step("clear_selection");
    expect_one_step("delete_selection");
    expect_one_step("cut");
    // The undo brought the note back, but the copy that cut made is still there.
    EXPECT_TRUE(selection_copy_has_content());
    EXPECT_THAT(song.errors.take(), IsEmpty());
}

// Each of these makes nothing, and says why in one line that names the method.
TEST_F(Script, EachFailureIsOneLineThatNamesTheMethod) {
    Song song;
    const EntityId lane = add_controller_lane(song.instrument, 7);
    // Has no controller lane, so destroying the other instrument's lane through it must miss.
    const EntityId other_instrument = add_instrument(false);
    const std::string before = snapshot();
    // Compares the full snapshot, not just the undoable part, so a failed call may not leave a
    // trace anywhere in it.
    const auto expect_one_line = [&](const std::string& line) {
        EXPECT_THAT(song.errors.take(), ElementsAre(line));
        EXPECT_EQ(snapshot(), before);
    };
    data("instrument_contents_create", song.instrument, 0);
    expect_one_line("instrument_contents_create: there is no Page 0 (trying to create instrument_contents)");
    data("instrument_contents_create_at", song.instrument, song.page, 0);
    expect_one_line("instrument_contents_create_at: the row is there already (trying to create_at "
                    "instrument_contents)");
    data("control_change_graph_contents_create_construct", 99999, song.page);
    expect_one_line("control_change_graph_contents_create_construct: there is no ControlChangeGraph 99999 "
                    "(trying to create_construct control_change_graph_contents)");
    // A create that fails returns 0 in place of an id.
    EXPECT_EQ(data("page_arrangement_create", 99999), Variant(0));
    expect_one_line("page_arrangement_create: there is no Page 99999 (trying to create page_arrangement)");
    data("editing_page_set_wrapped", 99999);
    expect_one_line("editing_page_set_wrapped: there is no Page 99999 (trying to set_wrapped editing_page)");
    controller("Instrument_control_change_graphs_destroy", other_instrument, lane);
    expect_one_line(
        "Instrument_control_change_graphs_destroy: the list has no such element (trying to destroy "
        "control_change_graphs)");
    controller("Instrument_control_change_graphs_destroy", 99999, lane);
    expect_one_line("Instrument_control_change_graphs_destroy: cannot find Instrument (trying to destroy "
                    "control_change_graphs)");
    EXPECT_EQ(text(controller("WH_Command_string", 9999)), "");
    expect_one_line("WH_Command_string: there is no command 9999");
    EXPECT_EQ(text(controller("WH_Command_string", 38)), "Navigate/Beginning (of current page)");
    data("soundfont_path_set", "res://no such.sf2");
    expect_one_line("soundfont_path_set: there is no file res://no such.sf2 (trying to set soundfont_path)");
}

TEST_F(Script, MakesAWholeInstrumentAndAWholePage) {
    Song song;
    const EntityId instrument = controller("instruments_create");
    const EntityId page = controller("pages_create");
    // No call in this test makes a row, yet both notes need one. Their success shows that the page
    // came with a row for the new instrument, and the instrument with a row for the page that was
    // there before.
    data("InstrumentContents_notes_create_construct", instrument, page, 0, 60, 96, 100, false, false, 0.0,
         0.0);
    data("InstrumentContents_notes_create_construct", instrument, song.page, 0, 60, 96, 100, false, false,
         0.0, 0.0);
    EXPECT_THAT(song.errors.take(), IsEmpty());
    EXPECT_EQ(stage_group_listing(instrument), find_stage_group(song.group));
    // Two undos take back the notes and the third the page. The instrument was made first and goes
    // with the fourth.
    data("undo");
    data("undo");
    data("undo");
    EXPECT_FALSE(find_page(page));
    data("undo");
    EXPECT_FALSE(find_instrument(instrument));
}

/// Calls the methods of GData and GController with real ids, missing ones and extreme numbers. The sanitizers
/// judge the outcome.
class RecklessScript : public Script {
protected:
    // One parsed description. The object is a singleton that lives as long as the loaded
    // extension, and the types decide what any_value() draws.
    struct Method {
        Object* object;
        StringName name;
        std::vector<std::string> types;
    };

    // The base class has loaded the extension by the time this body runs, so the singletons are
    // there to be described.
    RecklessScript() {
        for (const char* class_name : {"GData", "GController"}) {
            for (const std::string& method : members(class_name, "method")) {
                methods.push_back({&singleton(class_name), name_of(method).c_str(), argument_types(method)});
            }
        }
    }

    ~RecklessScript() override {
        // Random calls can leave readers counted in the gate. This body runs before the base class
        // unloads the extension, so the count is back at zero by then.
        while (edit_context().gate.readers > 0) {
            other_thread_reading_end();
        }
    }

    /// Something of every kind, selected and copied. Its ids are small, so that guesses hit them.
    void fill(const Song& song) {
        song.add_selected_note(96);
        song.add_selected_note(101);
        const EntityId lane = add_controller_lane(song.instrument, 1);
        ControlChangeGraphContents_selected_changes_append(lane, song.page, song.add_change(lane, 0, 64));
        Page_selected_tempo_changes_append(song.page, Page_tempo_changes_create(song.page));
        Page_time_signature_changes_create(song.page);
        Page_pitch_guide_changes_create(song.page);
        Grid_swing_on_set_wrapped(true);
        add_instrument(false);
        // Has to follow the selecting above, or the copy would lack those elements.
        copy();
        // Two rows that exist in this song, keyed by instrument and page and by lane and page. The
        // ids belong to this song, so each call of fill() replaces them.
        row_keys = {{song.instrument, song.page}, {lane, song.page}};
    }

    template <class T>
    T any_of(std::initializer_list<T> choices) {
        // The list must not be empty, since its size is the divisor.
        return choices.begin()[random() % choices.size()];
    }

    Variant any_value(const std::string& type) {
        using Int = std::numeric_limits<int64_t>;
        // Drawn before the type is looked at, so each call advances the random sequence by this
        // draw even if another type is returned. Moving it would change every later call of the
        // run.
        const double number = any_of<double>({0, 0.5, -1, 1e38, -1e300, NAN, INFINITY});
        if (type == "float") {
            return number;
        }
        if (type == "Vector2") {
            return Vector2(any_of<float>({0, NAN}), any_of<float>({1, -INFINITY}));
        }
        if (type == "StringName") {
            return any_of({"", "no such file"});
        }
        if (type == "bool") {
            return any_of({false, true});
        }
        const auto id = static_cast<int64_t>(random() % 24);
        // Four of the ten choices are a guess from 0 to 23. The others include 2147483648, one
        // more than a signed 32-bit integer holds, and both 64-bit limits.
        return any_of<int64_t>({id, id, id, id, 0, 1, -1, int64_t{1} << 31, Int::max(), Int::min()});
    }

    void call(const Method& method) {
        std::vector<Variant> arguments;
        for (const std::string& type : method.types) {
            arguments.push_back(any_value(type));
        }
        // A pair of keys would hardly ever be guessed.
        if (method.types.size() >= 2 && String(method.name).contains("Contents_") && !row_keys.empty()) {
            // Takes either key, whatever the method is for, so a lane's id can also land where an
            // instrument's is wanted. Without a song the list is empty and the guesses stay.
            const RecordKey key = row_keys[random() % row_keys.size()];
            arguments[0] = key.id;
            arguments[1] = key.page_id;
        }
        // Looks only at the error of the call itself, not at the log, since many of the ids are
        // missing. A failed ASSERT leaves just this function; the loop around it goes on.
        ASSERT_EQ(text(host::try_call(*method.object, method.name, arguments).error), "");
    }

    void call_any() { call(methods[random() % methods.size()]); }

    std::vector<Method> methods;
    std::vector<RecordKey> row_keys;
    // The fixed seed repeats the same values in each run, and each test starts from the beginning
    // of the sequence with its own fixture.
    std::mt19937 random{1};
};

TEST_F(RecklessScript, CanCallEveryMethodWithoutASong) {
    for (const Method& method : methods) {
        // Repeated for each method, because the one called before may have set up a song; init is
        // in the table too.
        deinit();
        call(method);
    }
}

TEST_F(RecklessScript, CanCallEveryMethodWithAnyArguments) {
    for (const Method& method : methods) {
        // A new song for each method, since the previous one may have destroyed what fill() made.
        const Song song;
        fill(song);
        for (int attempt = 0; attempt < 60; ++attempt) {
            call(method);
        }
    }
}

// Kept outside the test because the connected function cannot capture anything. It is read at each
// signal, so a round can exchange it without connecting again.
std::function<void()> handler;

TEST_F(RecklessScript, CanCallAnythingInAnyOrderAndFromASignalHandler) {
    singleton("GData").connect("any_edit", callable_mp_static(+[] { handler(); }));
    int depth = 0;
    // fill() already makes edits that emit any_edit, and calling a std::function that holds
    // nothing throws.
    handler = [] {};
    for (int round = 0; round < 150; ++round) {
        const Song song;
        fill(song);
        // A call from here can edit and so emit any_edit again. Depths 1 and 2 make a call, depth
        // 3 only counts down, which ends the recursion. The decrement stands outside the condition
        // to keep the count balanced.
        handler = [&] {
            if (++depth <= 2) {
                random() % 8 == 0 ? undo() : call_any();
            }
            --depth;
        };
        for (int step = 0; step < 300; ++step) {
            call_any();
        }
        // The handler is still in place, so these undos are interrupted by further calls too.
        for (int step = 0; step < 100; ++step) {
            undo();
        }
        // The next round fills its song before it sets a handler of its own, and must not run
        // random calls while doing so.
        handler = [] {};
        // However deeply the calls were nested, each write that was opened must have been closed
        // again.
        ASSERT_EQ(edit_context().gate.writers, 0);
    }
}

} // namespace
} // namespace wh::test
