// The class reference that the engine's help shows: a description of every class, method, signal, property
// and constant that the two extensions register, and of nothing else.
#include "core/class_record.hpp"
#include "core/extension.hpp"
#include "core/text.hpp"
#include "model/limits.hpp"
#include "support/editor_test.hpp"

#include <map>
#include <set>
#include <string_view>

using namespace godot;

namespace wh::test {
namespace {

/// A class's members as the engine's documentation lists them, "method undo" and so on. As the engine's
/// own tool does, it leaves out methods whose names begin with "_" and the accessors of properties that take
/// no index.
std::set<std::string> registered_members(const host::ClassRecord& record) {
    std::set<std::string> members;
    std::set<std::string> accessors;
    for (const host::PropertyAccessors& property : record.accessors) {
        members.insert("member " + host::to_utf8(property.name));
        for (const MethodBind* method : {property.setter, property.getter}) {
            if (method && property.index < 0) {
                accessors.insert(host::to_utf8(method->name));
            }
        }
    }
    for (const MethodBind& method : record.methods) {
        if (const std::string name = host::to_utf8(method.name);
            !name.starts_with('_') && !accessors.contains(name)) {
            members.insert("method " + name);
        }
    }
    for (const MethodInfo& signal : record.signals) {
        members.insert("signal " + host::to_utf8(signal.name));
    }
    for (const host::Constant& constant : record.constants) {
        members.insert("constant " + host::to_utf8(constant.name));
    }
    return members;
}

/// The text between `from` and the next `to` after `at`, with the white space around it taken off.
std::string_view between(std::string_view xml, size_t at, std::string_view from, std::string_view to) {
    const size_t start = xml.find(from, at);
    if (start == std::string_view::npos) {
        return {};
    }
    std::string_view text = xml.substr(start + from.size());
    text = text.substr(0, text.find(to));
    const size_t first = text.find_first_not_of(" \t\n");
    return first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(" \t\n") + 1 - first);
}

/// Each member that the class's element describes, "method undo" and so on, with its description. The class
/// itself is "brief_description" and "description".
std::map<std::string, std::string> described_members(std::string_view xml) {
    std::map<std::string, std::string> described;
    described["brief_description"] = between(xml, 0, "<brief_description>", "</brief_description>");
    described["description"] =
        between(xml, xml.find("</brief_description>"), "<description>", "</description>");
    for (const std::string tag : {"method", "signal", "member", "constant"}) {
        const std::string opening = "<" + tag + " name=\"";
        for (size_t at = xml.find(opening); at != std::string_view::npos; at = xml.find(opening, at + 1)) {
            const size_t name_start = at + opening.size();
            const std::string name(xml.substr(name_start, xml.find('"', name_start) - name_start));
            const bool has_own_text = tag == "member" || tag == "constant";
            described[tag + " " + name] = has_own_text ? between(xml, at, ">", "</" + tag + ">")
                                                       : between(xml, at, "<description>", "</description>");
        }
    }
    return described;
}

using ClassReference = EditorTest;

TEST_F(ClassReference, DescribesEveryClassAndMemberThatIsRegisteredAndNothingElse) {
    const std::vector<String> classes = host::extension_classes();
    ASSERT_EQ(classes.size(), 13);
    for (const String& name : classes) {
        const std::string class_name = host::to_utf8(name);
        const std::optional<std::string> help = host::editor_help_of(name);
        ASSERT_TRUE(help) << class_name << " has no class reference";

        const std::map<std::string, std::string> described = described_members(*help);
        std::set<std::string> expected = registered_members(*host::find_class(name));
        expected.insert({"brief_description", "description"});
        std::vector<std::string> undescribed;
        for (const std::string& member : expected) {
            if (const auto text = described.find(member); text == described.end() || text->second.empty()) {
                undescribed.push_back(member);
            }
        }
        std::vector<std::string> unregistered;
        for (const auto& [member, text] : described) {
            if (!expected.contains(member)) {
                unregistered.push_back(member);
            }
        }
        EXPECT_THAT(undescribed, testing::IsEmpty()) << class_name;
        EXPECT_THAT(unregistered, testing::IsEmpty()) << class_name;
    }
}

TEST_F(ClassReference, DescribesEachAccessorAndSignalFromItsRowOfTheFieldTable) {
    const std::map<std::string, std::string> described = described_members(*host::editor_help_of("GData"));
    EXPECT_EQ(
        described.at("method Note_pitch_set"),
        "Sets a note's pitch, a MIDI key number (those that sound are 0 to 127). The change is one step "
        "of undo. It refuses a value outside -32768 to 32767.");
    EXPECT_EQ(described.at("method Page_selected_tempo_changes_count"),
              "Returns the number of elements in the ids of a page's selected tempo changes.");
    EXPECT_EQ(described.at("signal Note_pitch_CHANGED"),
              "Emitted on every change of a note's pitch, a MIDI key number (those that sound are 0 to 127), "
              "undo and redo included. The first arguments are the owner's key.");
    EXPECT_EQ(described.at("constant Command_File_SaveAs"),
              "The command File &gt; Save As..., which [method MyGui.exe_command] runs.");
}

/// The stem of the accessors of each field that has a range, such as "Note_velocity", with the range's text.
std::vector<std::pair<std::string, std::string>> ranged_fields() {
    // The owners that the table names by their accessors' prefix.
    using Song = ModelState;
    using Synth = SynthState;
    std::vector<std::pair<std::string, std::string>> fields;
    const auto add = [&](const char* stem, const auto& range) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(range)>, limits::Any>) {
            fields.emplace_back(stem, limits::describe(range));
        }
    };
#define WH_ROW(stem, Owner, name, ...) add(#stem, limits::of<&Owner::name>);
#include "model/fields.def"
    return fields;
}

TEST_F(ClassReference, GivesEachSetterTheRangeOutsideOfWhichItRefusesAValue) {
    const std::map<std::string, std::string> described = described_members(*host::editor_help_of("GData"));
    // A whole number, a gain, a pair, two ranges that run to the type's end, a setter of the editing layer,
    // which may bring a value in, and two accessors that say nothing of a range: a getter, and the setter of
    // a field without one.
    const std::pair<const char*, const char*> cases[] = {
        {"method Note_velocity_set",
         "Sets a note's velocity. The change is one step of undo. It refuses a value outside 0 to 127."},
        {"method Instrument_delay_send_set", "Sets how much of an instrument's sound goes to the delay, as a "
                                             "gain: 1 sends it as it is. The change "
                                             "is one step of undo. It refuses a value outside 0 to 16."},
        {"method PanZoom_window_size_set", "Sets the size of the stage, in pixels. The change is announced, "
                                           "but is no step of undo. It refuses a "
                                           "pair with a number outside 0 to 1e+06."},
        {"method StageGroup_y_midi_note_end_set_wrapped",
         "Sets the key just above the highest that a stage group shows, and with it what depends on it in "
         "the "
         "song and the editor. It sets no value outside 0 to 127."},
        {"method TempoChange_bpm_set",
         "Sets the tempo that a tempo change sets, in beats a minute. The change "
         "is one step of undo. It refuses a value outside the numbers above 0."},
        {"method TimeSignatureChange_num_set",
         "Sets the beats in a bar of a time-signature change. The change is "
         "one step of undo. It refuses a value outside the numbers from 1 up."},
        {"method Note_velocity_get", "Returns a note's velocity."},
        {"method Note_play_fade_set", "Sets how far the light of a note that played has faded, from 1 to 0. "
                                      "The change is neither announced "
                                      "nor a step of undo."},
    };
    for (const auto& [member, text] : cases) {
        EXPECT_EQ(described.at(member), text);
    }

    // Every setter of every such field says so, and no other accessor of it.
    const std::set<std::string> setters{"set",
                                        "set_unwrapped",
                                        "set_wrapped",
                                        "set_needs_commit",
                                        "set_unwrapped_needs_commit",
                                        "set_wrapped_needs_commit"};
    const std::vector<std::pair<std::string, std::string>> fields = ranged_fields();
    size_t range_rows = 0;
#define WH_RANGE(...) ++range_rows;
#include "model/field_ranges.def"
    EXPECT_EQ(fields.size(), range_rows) << "a range of a field that has no accessors";
    for (const auto& [stem, range] : fields) {
        const std::string prefix = "method " + stem + "_";
        size_t setters_found = 0;
        for (const auto& [member, text] : described) {
            const std::string suffix = member.starts_with(prefix) ? member.substr(prefix.size()) : "";
            if (setters.contains(suffix)) {
                ++setters_found;
                EXPECT_THAT(text, testing::EndsWith(" outside " + range + ".")) << member;
            } else if (suffix == "get" || suffix == "record") {
                EXPECT_THAT(text, testing::Not(testing::HasSubstr("outside"))) << member;
            }
        }
        EXPECT_GT(setters_found, 0) << stem;
    }
}

} // namespace
} // namespace wh::test
