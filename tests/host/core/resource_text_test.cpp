/*
 * Checks the parser for Godot's text format: a visitor receives each section with its values
 * converted, a resolver supplies the values of resource references, and malformed text is reported
 * with file and line. A last test loads a project file into the project settings.
 */
#include "core/resource_text.hpp"
#include "host/core/core_test.hpp"

#include <godot_cpp/classes/project_settings.hpp>

using namespace godot;

namespace {

using ResourceText = CoreTest;

TEST_F(ResourceText, YieldsSectionsThatCanReferToEarlierOnes) {
    // The `tip` string runs over a line break, so the `[c]` on its second line is text and not a
    // section header.
    const String text = String::utf8(R"(; a comment
[sub_resource type="Font" id="1_a"]
names = PackedStringArray("Sans", "♯")

[node name="Main" parent="."]
fonts = Array[Font]([SubResource("1_a"), null])
theme/size = Vector2(34, -1.5e1) ; another
path = NodePath("../Bar")
tip = &"a\n\"b\"\u266f
[c]"
table = {
"on": true,
7: Color(1, 0.5, 0, 1),
}
)");
    std::vector<std::string> sections;
    Dictionary made;
    // Must run for a section before the next one's values are read: `resolve` can turn
    // `SubResource("1_a")` into "SubResource Font" only because `made` already maps that id to its
    // type.
    const auto visit = [&](const host::ResourceSection& section) {
        made[section.attributes.get("id", {})] = section.attributes.get("type", {});
        sections.push_back(
            host::to_utf8(vformat("%s %s %s", section.name, section.attributes, section.properties)));
        return true;
    };
    const auto resolve = [&](const String& kind, const String& id) {
        return vformat("%s %s", kind, made[id]);
    };
    EXPECT_TRUE(host::parse_resource_text(text, "main.tscn", visit, resolve));
    EXPECT_THAT(sections,
                testing::ElementsAre(
                    R"(sub_resource { "type": "Font", "id": "1_a" } { "names": ["Sans", "♯"] })",
                    R"(node { "name": "Main", "parent": "." } { "fonts": ["SubResource Font", <null>], )"
                    R"("theme/size": (34.0, -15.0), "path": ^"../Bar", "tip": &"a)"
                    "\n\"b\"♯\n"
                    R"([c]", "table": { "on": true, 7: (1.0, 0.5, 0.0, 1.0) } })"));
}

TEST_F(ResourceText, ReportsTheLineOfAMistake) {
    const std::pair<String, const char*> cases[] = {
        {"[node", "f:1: expected ']'"},
        {"a = 1\nb 2", "f:2: expected '='"},
        {"a = \"open\\", "f:1: expected '\"'"},
        {"a = [1 2]", "f:1: expected ']'"},
        {"a =", "f:1: expected a name or a value"},
        {"\n\na = yes", "f:3: unexpected 'yes'"},
        {"a = Vector2(1)", "f:1: cannot make a Vector2 of [1]"},
        {"a = ExtResource(\"x\")", "f:1: unknown ExtResource \"x\""},
        {"a = " + String("[").repeat(100'000), "nested too deeply"},
    };
    for (const auto& [text, error] : cases) {
        // No resolver is passed here, and the `ExtResource` case expects its reference to be
        // reported as unknown.
        EXPECT_FALSE(host::parse_resource_text(text, "f", [](const host::ResourceSection&) { return true; }));
        expect_error(error);
    }
}

TEST_F(ResourceText, FillsTheProjectSettings) {
    EXPECT_FALSE(host::load_project_settings());
    expect_error("Cannot open file 'res://project.godot'");

    // The carriage returns must not end up in the values. A key above any header keeps its bare
    // name, while the name under `[application]` becomes the last part of the user directory.
    write_file("project.godot", "config_version=5\r\n[application]\r\nconfig/name=\"My Project\"\r\n");
    ASSERT_TRUE(host::load_project_settings());
    EXPECT_EQ(ProjectSettings::get_singleton()->get_setting("config_version"), Variant(5));
    setenv("XDG_DATA_HOME", "/data", true);
    EXPECT_EQ(host::default_user_dir(), "/data/My Project");
}

} // namespace
