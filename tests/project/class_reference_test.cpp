// The class reference that the engine's help shows: a description of every class, method, signal, property
// and constant that the two extensions register, and of nothing else.
#include "core/class_record.hpp"
#include "core/extension.hpp"
#include "core/text.hpp"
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
        "of undo.");
    EXPECT_EQ(described.at("method Page_selected_tempo_changes_count"),
              "Returns the number of elements in the ids of a page's selected tempo changes.");
    EXPECT_EQ(described.at("signal Note_pitch_CHANGED"),
              "Emitted on every change of a note's pitch, a MIDI key number (those that sound are 0 to 127), "
              "undo and redo included. The first arguments are the owner's key.");
    EXPECT_EQ(described.at("constant Command_File_SaveAs"),
              "The command File &gt; Save As..., which [method MyGui.exe_command] runs.");
}

} // namespace
} // namespace wh::test
