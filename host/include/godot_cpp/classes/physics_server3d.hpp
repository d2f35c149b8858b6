// There is no physics here: the server can only be switched off.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace godot {

class PhysicsServer3D : public Object {
    ENGINE_CLASS(PhysicsServer3D, Object)

public:
    static PhysicsServer3D* get_singleton();
    void set_active(bool /*active*/) {}
};

} // namespace godot
