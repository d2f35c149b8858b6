// The reader of the engine's text resources: project.godot, *.gdextension, *.import, *.tscn and *.tres.
// They all are sections, "[name attribute=value ...]", each followed by lines of "key = value".
#pragma once

#include <godot_cpp/variant/variant.hpp>

#include <functional>
#include <optional>

namespace host {

struct ResourceSection {
    /// Empty for the keys that stand before the first heading.
    godot::String name;
    godot::Dictionary attributes;
    godot::Dictionary properties;
};

/// Gives the value of ExtResource("id") or SubResource("id"), by that word and the id; no value if there is
/// none.
using ResourceResolver =
    std::function<std::optional<godot::Variant>(const godot::String& kind, const godot::String& id)>;
/// Returns false to stop the reading.
using SectionVisitor = std::function<bool(const ResourceSection& section)>;

/// Visits each section before it reads the next, so that later ones can refer to what the visitor has made.
/// False if the visitor stopped it, or after an error, which is reported with `origin` and the line.
bool parse_resource_text(const godot::String& text, const godot::String& origin, const SectionVisitor& visit,
                         const ResourceResolver& resolve = {});
bool read_resource_text(const godot::String& path, const SectionVisitor& visit,
                        const ResourceResolver& resolve = {});

/// A file of settings as one dictionary with the keys "section/key".
std::optional<godot::Dictionary> read_settings(const godot::String& path);

} // namespace host
