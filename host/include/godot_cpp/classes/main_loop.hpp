// The base of whatever the engine runs frame by frame.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace godot {

class MainLoop : public Object {
    ENGINE_CLASS(MainLoop, Object)
};

} // namespace godot
