// The settings of project.godot, named "section/key", and the way from res:// and user:// to real paths.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace godot {

class ProjectSettings : public Object {
    ENGINE_CLASS(ProjectSettings, Object)

public:
    static ProjectSettings* get_singleton();

    void set_setting(const String& name, const Variant& value);
    Variant get_setting(const String& name, const Variant& default_value = nullptr) const;
    String globalize_path(const String& path) const;

private:
    Dictionary settings_;
};

} // namespace godot
