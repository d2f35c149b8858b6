// Binds the model's accessors and enumerations on GData.
#include "common/class_reference.hpp"
#include "common/engine_text.hpp"
#include "editing/editing.hpp"
#include "model/accessors.hpp"
#include "model/limits.hpp"
#include "model/rows.hpp"
#include "playback/synth.hpp"
#include "scripting/gdata.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

// The engine takes the enumeration's name from this spelling, which must therefore have no namespace.
using wh::WH_MouseToolType;
VARIANT_ENUM_CAST(WH_MouseToolType);

using namespace godot;

namespace wh {
namespace {

/// How a type of the model crosses into the engine and back. Most cross as they are.
template <class T>
struct Crossing {
    using EngineType = T;
    static T to_model(T value) { return value; }
};

template <>
struct Crossing<void> {
    using EngineType = void;
};

template <>
struct Crossing<Vec2> {
    using EngineType = Vector2;
    static Vec2 to_model(Vector2 value) { return {static_cast<float>(value.x), static_cast<float>(value.y)}; }
    static Vector2 to_engine(Vec2 value) { return Vector2(value.x, value.y); }
};

template <>
struct Crossing<Text> {
    using EngineType = StringName;
    static Text to_model(const StringName& value) { return string_to_c_string(String(value)); }
    static StringName to_engine(const Text& value) { return c_string_to_string(value); }
};

template <class T>
using EngineType = typename Crossing<T>::EngineType;

template <auto accessor, class Result, class... Args>
EngineType<Result> call_converting(EngineType<Args>... args) {
    if constexpr (std::is_void_v<Result>) {
        accessor(Crossing<Args>::to_model(args)...);
    } else {
        return Crossing<Result>::to_engine(accessor(Crossing<Args>::to_model(args)...));
    }
}

/// The accessor itself if the engine knows all its types, else a function that converts them.
template <auto accessor, class Result, class... Args>
constexpr auto for_engine(Result (*)(Args...)) {
    if constexpr (std::is_same_v<Result(Args...), EngineType<Result>(EngineType<Args>...)>) {
        return accessor;
    } else {
        return &call_converting<accessor, Result, Args...>;
    }
}

/// A script's soundfont must exist, as the next open would put the default one in the place of a missing
/// file; it is loaded at once, so that the song sounds as it will when opened again.
void set_soundfont_path(const StringName& path) {
    const String text(path);
    if (!FileAccess::file_exists(text)) {
        report_refused_value("soundfont_path_set", "set", "soundfont_path",
                             "there is no file " + string_to_c_string(text));
        return;
    }
    if (synth == nullptr || synth->load_soundfont(text)) {
        soundfont_path_set(string_to_c_string(text));
    }
}

// A contents row or an arrangement entry that a script makes must belong to records that the song has, and a
// row must be the only one with its keys, as a song file's reader drops the others; the editing page must be
// one of the song's. Native code, which builds a song in its own order and keeps the view valid as records
// go, is not held to this.

/// For a row of `owner`, a record of the kind `owner_kind`, on `page`.
std::string refusal_of_row_of(std::string_view owner_kind, bool has_owner, EntityId owner, EntityId page,
                              bool has_row) {
    if (!has_owner) {
        return no_such_record(owner_kind, owner);
    }
    if (!try_find<Page>(page)) {
        return no_such_record("Page", page);
    }
    return has_row ? "the row is there already" : std::string();
}

std::string refusal_of_row(EntityId instrument, EntityId page) {
    return refusal_of_row_of("Instrument", try_find<Instrument>(instrument), instrument, page,
                             try_find_instrument_contents(instrument, page));
}

std::string refusal_of_lane_row(EntityId lane, EntityId page) {
    return refusal_of_row_of("ControlChangeGraph", try_find<ControlChangeGraph>(lane), lane, page,
                             try_find_control_change_graph_contents(lane, page));
}

std::string refusal_of_entry(EntityId page) {
    return try_find<Page>(page) ? std::string() : no_such_record("Page", page);
}

/// The editing page is one of the song's, or none.
std::string refusal_of_editing_page(EntityId page) {
    return page == 0 ? std::string() : refusal_of_entry(page);
}

/// Calls `accessor` unless `refusal`, given the leading keys, says why not; `name` is the accessor's,
/// "<table>_create..." or "<field>_set...".
template <auto accessor, auto refusal, const char* name>
struct Checked;

template <class Result, class... Args, Result (*accessor)(Args...), auto refusal, const char* name>
struct Checked<accessor, refusal, name> {
    static Result call(Args... args) {
        const std::string why = std::apply(refusal, leading_keys(std::tuple(args...)));
        if (why.empty()) {
            return accessor(args...);
        }
        const std::string_view full(name);
        const size_t split = std::min(full.find("_create"), full.find("_set"));
        report_refused_value(full, full.substr(split + 1), full.substr(0, split), why);
        return Result();
    }

private:
    /// As many of the arguments as `refusal` takes.
    template <class... All>
    static auto leading_keys(const std::tuple<All...>& all) {
        if constexpr (std::is_invocable_v<decltype(refusal), EntityId, EntityId>) {
            return std::tuple(std::get<0>(all), std::get<1>(all));
        } else {
            return std::tuple(std::get<0>(all));
        }
    }
};

/// What a script calls for an accessor: the accessor itself, converting what the engine does not know, or
/// a stand-in that checks what the model does not.
template <auto accessor>
struct ScriptForm {
    static constexpr auto function = for_engine<accessor>(accessor);
};

template <>
struct ScriptForm<&soundfont_path_set> {
    static constexpr auto function = &set_soundfont_path;
};

#define WH_CHECKED(accessor, refusal)                                                                        \
    constexpr char accessor##_name[] = #accessor;                                                            \
    template <>                                                                                              \
    struct ScriptForm<&accessor> {                                                                           \
        static constexpr auto function = &Checked<&accessor, &refusal, accessor##_name>::call;               \
    };
WH_CHECKED(instrument_contents_create, refusal_of_row)
WH_CHECKED(instrument_contents_create_at, refusal_of_row)
WH_CHECKED(instrument_contents_create_construct, refusal_of_row)
WH_CHECKED(control_change_graph_contents_create, refusal_of_lane_row)
WH_CHECKED(control_change_graph_contents_create_at, refusal_of_lane_row)
WH_CHECKED(control_change_graph_contents_create_construct, refusal_of_lane_row)
WH_CHECKED(page_arrangement_create, refusal_of_entry)
WH_CHECKED(page_arrangement_create_at, refusal_of_entry)
WH_CHECKED(page_arrangement_create_construct, refusal_of_entry)
WH_CHECKED(editing_page_set_wrapped, refusal_of_editing_page)
#undef WH_CHECKED

using Names = std::initializer_list<const char*>;

MethodDefinition define_method(const char* name, Names arguments) {
    MethodDefinition definition{StringName(name)};
    for (const char* argument : arguments) {
        definition.args.push_back(StringName(argument));
    }
    return definition;
}

template <class Function>
void bind_accessor(Function function, const char* name, Names arguments) {
    ClassDB::bind_static_method(GData::get_class_static(), define_method(name, arguments), function);
}

/// What a change by an accessor of that path leaves behind.
const char* path_note(WritePath path) {
    switch (path) {
    case WritePath::Undoable:
        return " The change is one step of undo.";
    case WritePath::Applied:
        return " The change is announced, but is no step of undo.";
    case WritePath::Direct:
        break;
    }
    return " The change is neither announced nor a step of undo.";
}

/// The accessor's description, from what its row holds (`about`) and what the operation does with it.
std::string accessor_text(std::string_view stem, std::string_view suffix, std::string_view args,
                          const std::string& about, WritePath path) {
    const std::string wrapped = "[method " + std::string(stem) + "_set_wrapped]";
    const auto changes = [&](std::string text) { return text + path_note(path); };
    const auto during_drag = [&](std::string text) {
        return text +
               " during a drag: the change is announced at once, and the whole drag becomes one step "
               "of undo, from the value that [method " +
               std::string(stem) + "_record] kept, when it is committed.";
    };
    if (suffix == "get")
        return "Returns " + about + ".";
    if (suffix == "set")
        return changes("Sets " + about + ".");
    if (suffix == "set_unwrapped")
        return changes("Sets " + about + " alone, without what " + wrapped + " changes with it.");
    if (suffix == "set_wrapped")
        return "Sets " + about + ", and with it what depends on it in the song and the editor.";
    if (suffix == "record")
        return "Keeps " + about + " as it stands, as the start of a drag.";
    if (suffix == "set_needs_commit")
        return during_drag("Sets " + about);
    if (suffix == "set_unwrapped_needs_commit")
        return during_drag("Sets " + about + " alone");
    if (suffix == "set_wrapped_needs_commit")
        return during_drag("Sets " + about + " and what depends on it");
    if (suffix == "append")
        return changes("Appends a value to " + about + ".");
    if (suffix == "insert")
        return changes("Inserts a value into " + about + " at an index.");
    if (suffix == "remove_all")
        return changes("Removes every value from " + about + ".");
    if (suffix == "at")
        return "Returns the element of " + about + " at an index.";
    if (suffix == "count")
        return "Returns the number of elements in " + about + ".";
    if (suffix == "contains")
        return "Returns whether the given element is one of " + about + ".";
    if (suffix == "index_of")
        return "Returns the index of the given element in " + about +
               ", or the number of elements if it is not there.";
    if (suffix == "remove_at")
        return changes("Removes the element at an index from " + about + ".");
    if (suffix == "move")
        return changes("Moves an element of " + about + " from one index to another.");
    if (suffix == "destroy")
        return changes("Destroys the given element of " + about + ".");
    if (suffix == "destroy_all")
        return changes("Destroys every element of " + about + ".");
    const std::string where = suffix == "create_at" ? " at an index" : " at the end";
    if (args.starts_with("page"))
        return changes("Adds an entry for the given page to " + about + where + ", and returns its id.");
    if (args.starts_with("row"))
        return changes("Adds the row of the given pair of ids to " + about + where + ".");
    if (suffix == "create_construct")
        return changes("Adds an element to " + about +
                       ", made of the given field values, and returns its id.");
    return changes("Adds a blank element to " + about + where + ", and returns its id.");
}

/// What a setter of the row's field says of the values that it takes: the field's range in field_ranges.def,
/// outside of which the model's setters refuse a value. The editing layer's setters set none outside it
/// either, though one of them brings a value in where the model's would refuse it.
template <class Row>
std::string range_text(std::string_view suffix) {
    constexpr auto range = limits::of<Row::member>;
    if constexpr (std::is_same_v<std::remove_const_t<decltype(range)>, limits::Any>) {
        return {};
    } else {
        if (!suffix.starts_with("set")) {
            return {};
        }
        const std::string values =
            std::is_same_v<typename Row::Type, Vec2> ? "a pair with a number" : "a value";
        const bool is_wrapped = suffix.starts_with("set_wrapped");
        return (is_wrapped ? " It sets no value outside " : " It refuses " + values + " outside ") +
               limits::describe(range) + ".";
    }
}

template <class Row>
void describe_accessor(const char* name, std::string_view stem, std::string_view suffix,
                       std::string_view args) {
    describe_method(GData::get_class_static(), name,
                    accessor_text(stem, suffix, args, Row::description, Row::path) + range_text<Row>(suffix));
}

} // namespace

void GData::bind_enumerations() {
    const auto bind = [](const char* enumeration, const char* constant, int64_t value, std::string text) {
        ClassDB::bind_integer_constant(get_class_static(), enumeration, constant, value);
        describe_constant(get_class_static(), enumeration, constant, value, std::move(text));
    };
#define BIND_TOOL(constant, text) bind("WH_MouseToolType", #constant, WH_##constant, text)
    BIND_TOOL(MouseToolType_Draw, "The pointer draws notes and changes, and moves and stretches them.");
    BIND_TOOL(MouseToolType_Erase, "The pointer erases the notes and changes that it passes over.");
    BIND_TOOL(MouseToolType_MovePlayhead, "The pointer places the playhead.");
    BIND_TOOL(MouseToolType_EditVelocity, "The pointer sets the velocities of notes.");
    BIND_TOOL(MouseToolType_Loop, "The pointer marks the loop within the page.");
    BIND_TOOL(MouseToolType_PageSplit, "The pointer splits the page in two where it clicks.");

    // The menu's path of the command, "File/Save As...", reads as "File > Save As...".
    const auto command_text = [](std::string path) {
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash)) {
            path.replace(slash, 1, " > ");
        }
        return path == "None" ? std::string("No command: running it does nothing.")
                              : "The command " + path + ", which [method MyGui.exe_command] runs.";
    };
#define WH_COMMAND(value, constant, display_name)                                                            \
    bind("WH_Command", #constant, value, command_text(display_name));
#include "model/commands.def"
}

void GData::bind_model_accessors() {
#define BIND_ACCESSOR(name, ...)                                                                             \
    bind_accessor(ScriptForm<&name>::function, #name, {WH_SIGNATURE(WH_AS_NAME, __VA_ARGS__)});
#define DESCRIBE_ACCESSOR(stem, suffix, args)                                                                \
    describe_accessor<rows::stem>(#stem "_" #suffix, #stem, #suffix, #args);
#define WH_ACCESSOR(Result, suffix, operation, args, stem, Owner, T)                                         \
    BIND_ACCESSOR(stem##_##suffix, Owner, args, T)                                                           \
    DESCRIBE_ACCESSOR(stem, suffix, args)
#define WH_WRAPPED_SETTER(suffix, stem, Owner, T)                                                            \
    BIND_ACCESSOR(stem##_##suffix, Owner, value, T)                                                          \
    DESCRIBE_ACCESSOR(stem, suffix, value)
#include "model/accessors.def"
}

} // namespace wh
