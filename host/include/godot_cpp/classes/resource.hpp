// Data that is loaded from the project and shared by reference.
#pragma once

#include <godot_cpp/classes/ref.hpp>

namespace godot {

class Resource : public RefCounted {
    ENGINE_CLASS(Resource, RefCounted)

public:
    void set_path(const String& path) { resource_path_ = path; }
    String get_path() const { return resource_path_; }
    void set_name(const String& name) { resource_name_ = name; }
    String get_name() const { return resource_name_; }
    void emit_changed();

protected:
    static void _bind_methods();

private:
    String resource_path_;
    String resource_name_;
};

} // namespace godot
