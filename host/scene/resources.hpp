// Reads the project's files into resources, and hands out the same one again while it is in use.
#pragma once

#include "scene/handle.hpp"

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/variant/string.hpp>

#include <map>
#include <set>

namespace host {

class Resources {
public:
    /// Null, and an error, when the file is missing or can't be read.
    godot::Ref<godot::Resource> load(const godot::String& path, bool reuse = true);

private:
    static godot::Ref<godot::Resource> read(const godot::String& path);
    static godot::Ref<godot::Resource> read_texture(const godot::String& path);
    static godot::Ref<godot::Resource> read_scene(const godot::String& path);

    std::map<godot::String, Handle<godot::Resource>> loaded_;
    /// To notice a file that needs itself.
    std::set<godot::String> loading_;
};

} // namespace host
